#include "features/profile/data/profile_repository.h"

#include "core/network/api_client.h"
#include "core/network/format_error.h"
#include "core/network/guarded_exchange.h"
#include "core/network/json_fields.h"
#include "features/auth/data/auth_repository.h"

#include <QUrl>

namespace {

QJsonObject objectReply(const QJsonValue &reply, const char *what)
{
    if (!reply.isObject())
        throw FormatError(std::string("the ") + what + " reply is not an object");
    return reply.toObject();
}

// The codes of a reply that hands out recovery codes, in the service's order.
QStringList recoveryCodesOf(const QJsonValue &reply)
{
    QStringList codes;
    for (const QJsonValue &recoveryCode : JsonFields::list(reply.toObject(), {u"recovery_codes"}))
        codes.append(JsonFields::textForm(recoveryCode));
    return codes;
}

} // namespace

const Provider<ProfileRepository> profileRepositoryProvider("profileRepositoryProvider", [](AppScope &scope) {
    return std::make_unique<ProfileRepository>(scope.read(apiClientProvider));
});

ProfileRepository::ProfileRepository(ApiClient &client)
    : m_client(client)
{
}

QCoro::Task<User> ProfileRepository::updateProfile(QString fullName)
{
    const JsonBody body{{QStringLiteral("full_name"), fullName}};
    const QJsonValue reply = co_await guardedExchange(m_client.patch(QStringLiteral("/users/me"), body));
    co_return User::fromJson(objectReply(reply, "profile"));
}

QCoro::Task<> ProfileRepository::changePassword(QString currentPassword, QString newPassword)
{
    const JsonBody body{
        {QStringLiteral("current_password"), currentPassword},
        {QStringLiteral("new_password"), newPassword},
    };
    co_await guardedExchange(m_client.post(QStringLiteral("/auth/change-password"), body));
}

QCoro::Task<> ProfileRepository::changeEmail(QString currentPassword, QString newEmail)
{
    const JsonBody body{
        {QStringLiteral("new_email"), newEmail},
        {QStringLiteral("current_password"), currentPassword},
    };
    co_await guardedExchange(m_client.post(QStringLiteral("/auth/change-email"), body));
}

QCoro::Task<TwoFactorSetup> ProfileRepository::setupTwoFactor()
{
    const QJsonValue reply = co_await guardedExchange(m_client.post(QStringLiteral("/auth/2fa/setup")));
    co_return TwoFactorSetup::fromJson(objectReply(reply, "two-factor setup"));
}

QCoro::Task<QStringList> ProfileRepository::enableTwoFactor(QString code)
{
    const JsonBody body{{QStringLiteral("code"), code}};
    const QJsonValue reply = co_await guardedExchange(m_client.post(QStringLiteral("/auth/2fa/enable"), body));
    co_return recoveryCodesOf(reply);
}

QCoro::Task<> ProfileRepository::disableTwoFactor(QString code)
{
    const JsonBody body{{QStringLiteral("code"), code}};
    co_await guardedExchange(m_client.post(QStringLiteral("/auth/2fa/disable"), body));
}

QCoro::Task<QStringList> ProfileRepository::regenerateRecoveryCodes(QString code)
{
    const JsonBody body{{QStringLiteral("code"), code}};
    const QJsonValue reply = co_await guardedExchange(m_client.post(QStringLiteral("/auth/2fa/recovery-codes"), body));
    co_return recoveryCodesOf(reply);
}

QCoro::Task<QList<ActiveSession>> ProfileRepository::sessions()
{
    const QJsonValue reply = co_await guardedExchange(m_client.get(QStringLiteral("/auth/sessions")));
    co_return ActiveSession::listFromJson(reply);
}

QCoro::Task<> ProfileRepository::revokeSession(QString id)
{
    // One path segment whatever the id holds: everything but the unreserved characters is encoded.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(id));
    co_await guardedExchange(m_client.deleteResource(QStringLiteral("/auth/sessions/") + segment));
}

QCoro::Task<> ProfileRepository::revokeOtherSessions()
{
    co_await guardedExchange(m_client.post(QStringLiteral("/auth/sessions/revoke-others")));
}
