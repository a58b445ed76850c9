// Locations, with their queries, through the router and the app's sign-in redirect.
//
// Input: one byte choosing the authentication status, then the location as UTF-8. The shown
// location is always one the redirect leaves where it is, or the redirect-loop error view;
// going back never empties the stack.

#include "client_input.h"
#include "fuzz_expect.h"

#include "app/auth_redirect.h"
#include "core/router/app_router.h"

#include <QUrl>

namespace {

const QList<AppRouter::Route> &appRoutes()
{
    static const QList<AppRouter::Route> routes = [] {
        QList<AppRouter::Route> table;
        for (QLatin1StringView path : {RoutePaths::splash, RoutePaths::login, RoutePaths::registration,
                                       RoutePaths::forgotPassword, RoutePaths::verifyEmail, RoutePaths::home,
                                       RoutePaths::profile})
            table.append({path, [](const QUrl &) { return nullptr; }});
        return table;
    }();
    return routes;
}

bool settled(AuthStatus status, const QString &location)
{
    return !authRedirect(status, QUrl(location).path()) || location == RoutePaths::redirectLoop;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const auto status = static_cast<AuthStatus>(data[0] % 3);
    const QString location = QString::fromUtf8(Fuzz::bytes(data + 1, size - 1));

    AppRouter router(appRoutes(), [status](const QString &path) { return authRedirect(status, path); }, location);
    FUZZ_EXPECT(settled(status, router.location()));
    router.push(location);
    FUZZ_EXPECT(router.stack().size() == 2);
    FUZZ_EXPECT(settled(status, router.location()));
    if (const AppRouter::Route *route = router.routeFor(router.location()))
        FUZZ_EXPECT(route->path == QUrl(router.location()).path());
    AppRouter::queryParameter(QUrl(router.location()), QStringLiteral("email"));
    router.pop();
    router.pop();
    FUZZ_EXPECT(router.stack().size() == 1);
    router.go(location);
    FUZZ_EXPECT(router.stack().size() == 1);
    return 0;
}
