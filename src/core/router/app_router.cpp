/*
 * Keeps a stack of location strings and runs every new entry through the redirect before storing
 * it. A chain that does not settle stores the redirect-loop path, which has no route. Screens are
 * looked up by path alone, and the query is ignored.
 */
#include "core/router/app_router.h"

#include <QUrlQuery>

namespace {

QString pathOf(const QString &location)
{
    return QUrl(location).path();
}

} // namespace

const Provider<AppRouter> routerProvider("routerProvider", [](AppScope &) -> std::unique_ptr<AppRouter> {
    throw NotImplementedError("routerProvider is given by start-up.");
});

AppRouter::AppRouter(QList<Route> routes, Redirect redirect, const QString &initialLocation, QObject *parent)
    : QObject(parent)
    , m_routes(std::move(routes))
    , m_redirect(std::move(redirect))
    , m_stack{resolve(initialLocation).value_or(RoutePaths::redirectLoop)}
{
}

void AppRouter::refreshRedirect()
{
    // Leaving a screen because of a redirect replaces the whole stack.
    const std::optional<QString> target = resolve(location());
    // A redirect loop gives no target, which never equals the location, so the shown screen
    // becomes the error path.
    if (target != location())
        go(target.value_or(RoutePaths::redirectLoop));
}

void AppRouter::go(const QString &location)
{
    m_stack = {resolve(location).value_or(RoutePaths::redirectLoop)};
    emit stackChanged();
}

void AppRouter::push(const QString &location)
{
    m_stack.append(resolve(location).value_or(RoutePaths::redirectLoop));
    emit stackChanged();
}

void AppRouter::pop()
{
    // The bottom entry is never removed, so location() always has an entry to return.
    if (!canPop())
        return;
    m_stack.removeLast();
    emit stackChanged();
}

const AppRouter::Route *AppRouter::routeFor(const QString &location) const
{
    const QString path = pathOf(location);
    const auto found =
        std::find_if(m_routes.cbegin(), m_routes.cend(), [&path](const Route &route) { return route.path == path; });
    return found == m_routes.cend() ? nullptr : &*found;
}

QString AppRouter::queryParameter(const QUrl &location, const QString &name)
{
    return QUrlQuery(location).queryItemValue(name, QUrl::FullyDecoded);
}

std::optional<QString> AppRouter::resolve(QString location) const
{
    // The redirect sees only the path, with the query dropped, and is asked up to six times: "/"
    // to "/login" settles on the second call, while a sixth redirect in a row gives none.
    for (int redirects = 0; redirects <= maxRedirects; ++redirects) {
        const std::optional<QString> target = m_redirect(pathOf(location));
        if (!target)
            return location;
        location = *target;
    }
    return std::nullopt;
}
