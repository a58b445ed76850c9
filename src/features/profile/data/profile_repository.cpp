/*
 * Sends the account's profile and security requests through the shared ApiClient and turns the
 * JSON replies into model values. Each method builds its body, starts the exchange, awaits it and
 * then parses the reply. Methods that return nothing still await the exchange, so a failed request
 * reaches the caller as an exception. objectReply rejects replies that must be objects, and
 * recoveryCodesOf collects the code strings. The provider builds the repository from the scope's
 * ApiClient.
 */
#include "features/profile/data/profile_repository.h"

#include "core/network/api_client.h"
#include "core/network/format_error.h"
#include "core/network/json_fields.h"

#include <QUrl>

namespace {

QJsonObject objectReply(const QJsonValue &reply, const char *what)
{
    // The message names the call, for example "the profile reply is not an object".
    if (!reply.isObject())
        throw FormatError(std::string("the ") + what + " reply is not an object");
    return reply.toObject();
}

// The codes of a reply that hands out recovery codes, in the service's order.
QStringList recoveryCodesOf(const QJsonValue &reply)
{
    QStringList codes;
    // A reply that is not an object reads as an empty QJsonObject here, and the codes are taken
    // from its "recovery_codes" member.
    for (const QJsonValue &recoveryCode : JsonFields::list(reply.toObject(), {u"recovery_codes"}))
        codes.append(JsonFields::textForm(recoveryCode));
    return codes;
}

} // namespace

// Unlike the sessions controller's provider, no lifetime is given here.
const Provider<ProfileRepository> profileRepositoryProvider("profileRepositoryProvider", [](AppScope &scope) {
    return std::make_unique<ProfileRepository>(scope.read(apiClientProvider));
});

ProfileRepository::ProfileRepository(ApiClient &client)
    : m_client(client)
{
}

// Each exchange is started in a statement of its own before it is awaited: GCC 12 destroys the
// temporaries of a call made inside a co_await expression twice.

QCoro::Task<User> ProfileRepository::updateProfile(QString fullName)
{
    const JsonBody body{{QStringLiteral("full_name"), fullName}};
    QCoro::Task<QJsonValue> exchange = m_client.patch(QStringLiteral("/users/me"), body);
    const QJsonValue reply = co_await exchange;
    co_return User::fromJson(objectReply(reply, "profile"));
}

QCoro::Task<> ProfileRepository::changePassword(QString currentPassword, QString newPassword)
{
    const JsonBody body{
        {QStringLiteral("current_password"), currentPassword},
        {QStringLiteral("new_password"), newPassword},
    };
    QCoro::Task<QJsonValue> exchange = m_client.post(QStringLiteral("/auth/change-password"), body);
    // The reply body is ignored; only a failure matters, and it propagates from this await.
    co_await exchange;
}

QCoro::Task<> ProfileRepository::changeEmail(QString currentPassword, QString newEmail)
{
    const JsonBody body{
        {QStringLiteral("new_email"), newEmail},
        {QStringLiteral("current_password"), currentPassword},
    };
    QCoro::Task<QJsonValue> exchange = m_client.post(QStringLiteral("/auth/change-email"), body);
    co_await exchange;
}

QCoro::Task<TwoFactorSetup> ProfileRepository::setupTwoFactor()
{
    // Sent without a body.
    QCoro::Task<QJsonValue> exchange = m_client.post(QStringLiteral("/auth/2fa/setup"));
    const QJsonValue reply = co_await exchange;
    co_return TwoFactorSetup::fromJson(objectReply(reply, "two-factor setup"));
}

QCoro::Task<QStringList> ProfileRepository::enableTwoFactor(QString code)
{
    const JsonBody body{{QStringLiteral("code"), code}};
    QCoro::Task<QJsonValue> exchange = m_client.post(QStringLiteral("/auth/2fa/enable"), body);
    const QJsonValue reply = co_await exchange;
    co_return recoveryCodesOf(reply);
}

QCoro::Task<> ProfileRepository::disableTwoFactor(QString code)
{
    const JsonBody body{{QStringLiteral("code"), code}};
    QCoro::Task<QJsonValue> exchange = m_client.post(QStringLiteral("/auth/2fa/disable"), body);
    co_await exchange;
}

QCoro::Task<QStringList> ProfileRepository::regenerateRecoveryCodes(QString code)
{
    const JsonBody body{{QStringLiteral("code"), code}};
    QCoro::Task<QJsonValue> exchange = m_client.post(QStringLiteral("/auth/2fa/recovery-codes"), body);
    const QJsonValue reply = co_await exchange;
    co_return recoveryCodesOf(reply);
}

QCoro::Task<QList<ActiveSession>> ProfileRepository::sessions()
{
    QCoro::Task<QJsonValue> exchange = m_client.get(QStringLiteral("/auth/sessions"));
    const QJsonValue reply = co_await exchange;
    // The list may come bare or wrapped, so it is handed on as a QJsonValue rather than forced
    // into an object.
    co_return ActiveSession::listFromJson(reply);
}

QCoro::Task<> ProfileRepository::revokeSession(QString id)
{
    // One path segment whatever the id holds: everything but the unreserved characters is encoded.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(id));
    // For example, the id "a/b" becomes "a%2Fb", so the request goes to "/auth/sessions/a%2Fb" and
    // not to a deeper path.
    QCoro::Task<QJsonValue> exchange = m_client.deleteResource(QStringLiteral("/auth/sessions/") + segment);
    co_await exchange;
}

QCoro::Task<> ProfileRepository::revokeOtherSessions()
{
    QCoro::Task<QJsonValue> exchange = m_client.post(QStringLiteral("/auth/sessions/revoke-others"));
    // The service decides which session counts as this client's; no id is sent.
    co_await exchange;
}
