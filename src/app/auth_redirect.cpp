/*
 * Maps an authentication status and a path to a redirect, treating login, registration,
 * forgot-password and verify-email as the signed-out screens.
 */
#include "app/auth_redirect.h"

#include "core/router/route_paths.h"

#include <QStringList>

namespace {

bool isSignedOutPath(const QString &path)
{
    static const QStringList signedOut{RoutePaths::login, RoutePaths::registration, RoutePaths::forgotPassword,
                                       RoutePaths::verifyEmail};
    return signedOut.contains(path);
}

} // namespace

std::optional<QString> authRedirect(AuthStatus status, const QString &path)
{
    switch (status) {
    case AuthStatus::Unknown:
        // Until the stored session is known, every path but the splash goes to the splash.
        return path == RoutePaths::splash ? std::nullopt : std::optional<QString>(RoutePaths::splash);
    case AuthStatus::Unauthenticated:
        return isSignedOutPath(path) ? std::nullopt : std::optional<QString>(RoutePaths::login);
    case AuthStatus::Authenticated:
        // Signed in, login or splash goes to home, for example, while profile is shown as asked.
        return isSignedOutPath(path) || path == RoutePaths::splash ? std::optional<QString>(RoutePaths::home)
                                                                   : std::nullopt;
    }
    // Reached only for a status value outside the three listed cases.
    return std::nullopt;
}
