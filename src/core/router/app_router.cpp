#include "core/router/app_router.h"

#include <QUrlQuery>

namespace {

// A location no route matches: the redirects of one navigation did not settle.
const QString redirectLoopLocation = QStringLiteral("/redirect-loop");

bool isSignedOutPath(const QString &path)
{
    static const QStringList signedOut{QStringLiteral("/login"), QStringLiteral("/register"),
                                       QStringLiteral("/forgot-password"), QStringLiteral("/verify-email")};
    return signedOut.contains(path);
}

QString pathOf(const QString &location)
{
    return QUrl(location).path();
}

} // namespace

AppRouter::AppRouter(QList<Route> routes, const QString &initialLocation, QObject *parent)
    : QObject(parent)
    , m_routes(std::move(routes))
    , m_stack{resolve(initialLocation).value_or(redirectLoopLocation)}
{
}

void AppRouter::setStatus(AuthStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    // Leaving a screen because of the status replaces the whole stack.
    const std::optional<QString> target = resolve(location());
    if (target != location())
        go(target.value_or(redirectLoopLocation));
}

void AppRouter::go(const QString &location)
{
    m_stack = {resolve(location).value_or(redirectLoopLocation)};
    emit stackChanged();
}

void AppRouter::push(const QString &location)
{
    m_stack.append(resolve(location).value_or(redirectLoopLocation));
    emit stackChanged();
}

void AppRouter::pop()
{
    if (!canPop())
        return;
    m_stack.removeLast();
    emit stackChanged();
}

const AppRouter::Route *AppRouter::routeFor(const QString &location) const
{
    const QString path = pathOf(location);
    const auto found = std::find_if(m_routes.cbegin(), m_routes.cend(), [&path](const Route &route) {
        return route.path == path;
    });
    return found == m_routes.cend() ? nullptr : &*found;
}

QString AppRouter::queryParameter(const QUrl &location, const QString &name)
{
    return QUrlQuery(location).queryItemValue(name, QUrl::FullyDecoded);
}

std::optional<QString> AppRouter::redirect(AuthStatus status, const QString &path)
{
    switch (status) {
    case AuthStatus::unknown:
        return path == QLatin1StringView("/splash") ? std::nullopt : std::optional(QStringLiteral("/splash"));
    case AuthStatus::unauthenticated:
        return isSignedOutPath(path) ? std::nullopt : std::optional(QStringLiteral("/login"));
    case AuthStatus::authenticated:
        return isSignedOutPath(path) || path == QLatin1StringView("/splash") ? std::optional(QStringLiteral("/"))
                                                                             : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> AppRouter::resolve(QString location) const
{
    for (int redirects = 0; redirects <= maxRedirects; ++redirects) {
        const std::optional<QString> target = redirect(m_status, pathOf(location));
        if (!target)
            return location;
        location = *target;
    }
    return std::nullopt;
}
