/*
 * Builds the app's router from a table of paths and screen factories, with a redirect callback
 * over the authentication controller's status, and keeps the router following that status.
 */
#include "app/app_routes.h"

#include "app/account_entries.h"
#include "app/auth_redirect.h"
#include "core/router/splash_screen.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/presentation/screens/forgot_password_screen.h"
#include "features/auth/presentation/screens/login_screen.h"
#include "features/auth/presentation/screens/register_screen.h"
#include "features/auth/presentation/screens/verify_email_screen.h"
#include "features/home/presentation/home_screen.h"
#include "features/profile/presentation/screens/profile_screen.h"

namespace {

template<typename Screen>
AppRouter::ScreenFactory build(AppScope &scope)
{
    // The factory captures the scope by reference, so the scope must outlive the router; each call
    // builds a new screen and ignores the URL.
    return [&scope](const QUrl &) { return new Screen(scope); };
}

QList<AppRouter::Route> routes(AppScope &scope)
{
    return {
        {RoutePaths::splash, [](const QUrl &) { return new SplashScreen; }},
        {RoutePaths::login, build<LoginScreen>(scope)},
        {RoutePaths::registration, build<RegisterScreen>(scope)},
        {RoutePaths::forgotPassword, build<ForgotPasswordScreen>(scope)},
        {RoutePaths::verifyEmail,
         [&scope](const QUrl &location) {
             // The verify-email screen receives the email query parameter of the location it was
             // opened at.
             return new VerifyEmailScreen(scope, AppRouter::queryParameter(location, QStringLiteral("email")));
         }},
        {RoutePaths::home, build<HomeScreen>(scope)},
        {RoutePaths::profile, build<ProfileScreen>(scope)},
    };
}

} // namespace

std::unique_ptr<AppRouter> createAppRouter(AppScope &scope)
{
    AuthController &auth = scope.read(authControllerProvider);
    // Connected before the router's own handler, and Qt calls slots in connection order, so old
    // account entries are discarded before the router builds screens for the new session.
    discardAccountEntriesOnSignIn(scope, auth);
    auto router = std::make_unique<AppRouter>(
        routes(scope), [&auth](const QString &path) { return authRedirect(auth.state().status(), path); },
        RoutePaths::login);
    // Each status change makes the router re-apply the redirect callback to its current path.
    QObject::connect(&auth, &AuthController::stateChanged, router.get(), &AppRouter::refreshRedirect);
    return router;
}
