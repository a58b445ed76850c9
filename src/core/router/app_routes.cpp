/*
 * Builds the app's route table, one factory per screen path, and the router provider that passes
 * the authentication status to the router. Each factory makes a new screen on every call, most of
 * them passing the scope. The verify-email factory also hands over the decoded "email" query
 * parameter.
 */
#include "core/router/app_router.h"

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
    // The scope is captured by reference, so it must outlive every factory in the table.
    return [&scope](const QUrl &) { return new Screen(scope); };
}

QList<AppRouter::Route> routes(AppScope &scope)
{
    return {
        {QStringLiteral("/splash"), [](const QUrl &) { return new SplashScreen; }},
        {QStringLiteral("/login"), build<LoginScreen>(scope)},
        {QStringLiteral("/register"), build<RegisterScreen>(scope)},
        {QStringLiteral("/forgot-password"), build<ForgotPasswordScreen>(scope)},
        {QStringLiteral("/verify-email"),
         [&scope](const QUrl &location) {
             return new VerifyEmailScreen(scope, AppRouter::queryParameter(location, QStringLiteral("email")));
         }},
        {QStringLiteral("/"), build<HomeScreen>(scope)},
        {QStringLiteral("/profile"), build<ProfileScreen>(scope)},
    };
}

} // namespace

const Provider<AppRouter> routerProvider("routerProvider", [](AppScope &scope) {
    auto router = std::make_unique<AppRouter>(routes(scope));
    // Follow the authentication state with immediate delivery; reading the controller creates
    // it, which starts the restore of the stored session.
    AuthController &auth = scope.read(authControllerProvider);
    // The current status is applied before connecting, so the router starts from it instead of
    // waiting for the first change.
    router->setStatus(auth.state().status());
    // With the router as context, the connection ends when the router is destroyed.
    QObject::connect(&auth, &AuthController::stateChanged, router.get(),
                     [router = router.get(), &auth] { router->setStatus(auth.state().status()); });
    return router;
});
