#include "app/auth_redirect.h"

#include <QStringList>

namespace {

bool isSignedOutPath(const QString &path)
{
    static const QStringList signedOut{QStringLiteral("/login"), QStringLiteral("/register"),
                                       QStringLiteral("/forgot-password"), QStringLiteral("/verify-email")};
    return signedOut.contains(path);
}

} // namespace

std::optional<QString> authRedirect(AuthStatus status, const QString &path)
{
    switch (status) {
    case AuthStatus::Unknown:
        return path == QLatin1StringView("/splash") ? std::nullopt : std::optional(QStringLiteral("/splash"));
    case AuthStatus::Unauthenticated:
        return isSignedOutPath(path) ? std::nullopt : std::optional(QStringLiteral("/login"));
    case AuthStatus::Authenticated:
        return isSignedOutPath(path) || path == QLatin1StringView("/splash") ? std::optional(QStringLiteral("/"))
                                                                             : std::nullopt;
    }
    return std::nullopt;
}
