#include "features/auth/data/auth_repository.h"

#include "core/device/device_info_service.h"
#include "core/device/network_info_service.h"
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/network/format_error.h"
#include "core/network/json_fields.h"
#include "core/storage/secure_store.h"
#include "core/storage/token_storage.h"
#include "core/utils/run_unawaited.h"
#include "features/profile/data/models/active_session.h"

#include <QJsonDocument>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace {

// A record made on this side before the service has described the account.
User undescribedUser(QString id, QString fullName, QString email)
{
    return User({
        .id = std::move(id),
        .fullName = std::move(fullName),
        .email = std::move(email),
        .avatarUrl = std::nullopt,
        .twoFactorEnabled = false,
        .createdAt = std::nullopt,
    });
}

// The device facts in the order the service reads them; a fact the map lacks goes as null.
JsonBody devicePayloadOf(const DeviceData &device)
{
    JsonBody payload;
    for (const QStringView key : {u"platform", u"model", u"os_version", u"app_version", u"device_id"}) {
        const std::optional<QString> value = device.value(key);
        payload.append({key.toString(), value ? QJsonValue(*value) : QJsonValue()});
    }
    return payload;
}

// The member of a sign-in that carries the code, and of a refusal that speaks of it.
const QString oneTimeCodeField = QStringLiteral("otp_code");

// The signed-in user's record; also the cheapest call that needs a valid token.
const QString currentUserPath = QStringLiteral("/auth/autologin");

// The service's word on the one-time code of a sign-in it refused because the account needs a
// right code; none for any other failure.
std::optional<QString> signInCodeRefusal(const ApiException &failure)
{
    if (failure.statusCode() != 401 || !failure.errors() || !failure.errors()->contains(oneTimeCodeField))
        return std::nullopt;
    return failure.errors()->value(oneTimeCodeField);
}

} // namespace

const Provider<AuthRepository> authRepositoryProvider("authRepositoryProvider", [](AppScope &scope) {
    return std::make_unique<AuthRepository>(scope.read(apiClientProvider), scope.read(tokenStorageProvider),
                                            scope.read(deviceInfoProvider), scope.read(ipAddressProvider));
});

AuthRepository::AuthRepository(ApiClient &client, TokenStorage &storage, DeviceData device, QString ipAddress,
                               Clock clock)
    : m_client(client)
    , m_storage(storage)
    , m_device(std::move(device))
    , m_ipAddress(std::move(ipAddress))
    , m_clock(std::move(clock))
{
}

QCoro::Task<SignInResult> AuthRepository::login(QString email, QString password, std::optional<QString> oneTimeCode)
{
    JsonBody body{
        {QStringLiteral("email"), email},
        {QStringLiteral("password"), password},
    };
    if (oneTimeCode)
        body.append({oneTimeCodeField, *oneTimeCode});
    body.append({QStringLiteral("device_data"), devicePayloadOf(m_device)});
    body.append({QStringLiteral("ip_address"), m_ipAddress});
    // Each exchange is started in a statement of its own before it is awaited: GCC 12 destroys
    // the temporaries of a call made inside a co_await expression twice.
    QCoro::Task<QJsonValue> exchange = m_client.post(QStringLiteral("/auth/login"), body, ApiRequest::anonymous());
    QJsonValue reply;
    std::optional<QString> codeRefusal;
    try {
        reply = co_await exchange;
    } catch (const ApiException &failure) {
        codeRefusal = signInCodeRefusal(failure);
        if (!codeRefusal)
            throw;
    }
    if (codeRefusal)
        co_return OneTimeCodeRequired{*codeRefusal};
    const std::optional<QString> token = JsonFields::text(reply.toObject(), {u"access_token", u"accessToken"});
    if (!token)
        throw FormatError("the sign-in reply holds no access token");
    // The user is fetched with the token while it is stored, and home need not wait for either
    // write: the store takes them in this order, before anything asked of it later.
    runUnawaited(m_storage.saveAccessToken(*token), logFailureAs(QStringLiteral("Storing the token failed")));
    QCoro::Task<User> fetch = fetchUser(ApiRequest::withToken(*token));
    std::optional<User> user;
    try {
        user = co_await fetch;
    } catch (...) {
        // The account is signed in all the same; the next restore fetches the real record.
        user = undescribedUser(email, QString(), email);
    }
    runUnawaited(m_storage.saveUser(user->toJson()), logFailureAs(QStringLiteral("Storing the user failed")));
    co_return *std::move(user);
}

QCoro::Task<User> AuthRepository::registerAccount(QString email, QString fullName, QString password)
{
    const JsonBody body{
        {QStringLiteral("email"), email},
        {QStringLiteral("full_name"), fullName},
        {QStringLiteral("password"), password},
        {QStringLiteral("device_data"), devicePayloadOf(m_device)},
        {QStringLiteral("ip_address"), m_ipAddress},
    };
    QCoro::Task<QJsonValue> exchange = m_client.post(QStringLiteral("/auth/register"), body, ApiRequest::anonymous());
    const QJsonValue reply = co_await exchange;
    const QJsonObject account = reply.toObject();
    co_return undescribedUser(email, JsonFields::text(account, {u"full_name"}).value_or(fullName),
                              JsonFields::text(account, {u"email"}).value_or(email));
}

QCoro::Task<> AuthRepository::forgotPassword(QString email)
{
    const JsonBody body{{QStringLiteral("email"), email}};
    QCoro::Task<QJsonValue> exchange =
        m_client.post(QStringLiteral("/auth/forgot-password"), body, ApiRequest::anonymous());
    co_await exchange;
}

QCoro::Task<User> AuthRepository::me()
{
    QCoro::Task<User> fetch = fetchUser({});
    co_return co_await fetch;
}

QCoro::Task<User> AuthRepository::fetchUser(QVariantMap extra)
{
    QCoro::Task<QJsonValue> exchange = m_client.get(currentUserPath, std::move(extra));
    const QJsonValue reply = co_await exchange;
    if (!reply.isObject())
        throw FormatError("the user reply is not an object");
    co_return User::fromJson(reply.toObject());
}

QCoro::Task<std::optional<User>> AuthRepository::currentUser()
{
    const std::optional<QString> token = co_await m_storage.readAccessToken();
    if (!token || isExpired(*token)) {
        // A token that stays is found expired again, and deleted again, at the next start.
        co_await m_storage.clear();
        co_return std::nullopt;
    }

    // Read before asking the service: a cached record that no longer parses fails the restore.
    std::optional<User> cached;
    if (const std::optional<QJsonObject> stored = co_await m_storage.readUser())
        cached = User::fromJson(*stored);

    std::optional<User> fresh;
    try {
        fresh = co_await me();
    } catch (...) {
        // Offline or refused: the cached user stands here; a refusal has already cleared the
        // store, and the client has reported it.
        co_return cached;
    }
    co_await m_storage.saveUser(fresh->toJson());
    co_return fresh;
}

QCoro::Task<> AuthRepository::cacheUser(User user)
{
    co_await m_storage.saveUser(user.toJson());
}

QCoro::Task<std::optional<QString>> AuthRepository::logout()
{
    std::optional<QString> token = co_await m_storage.readAccessToken();
    // Awaited in a statement of its own: with the awaited task a temporary of the if's condition,
    // GCC 12 never freed this coroutine's frame.
    const bool tokenRemoved = co_await m_storage.clear();
    if (!tokenRemoved)
        throw SecureStoreError("the access token could not be deleted");
    co_return token;
}

QCoro::Task<> AuthRepository::revokeSession(QString token, QPointer<QObject> owner)
{
    const QVariantMap withToken = ApiRequest::withToken(token);
    // Each exchange is started before it is awaited: GCC 12 destroys the temporaries of a
    // request built inside a co_await expression twice.
    QCoro::Task<QJsonValue> listing =
        m_client.send({"GET", QStringLiteral("/auth/sessions"), std::nullopt, withToken, owner});
    const QJsonValue listed = co_await listing;
    const QList<ActiveSession> sessions = ActiveSession::listFromJson(listed);
    const auto current = std::find_if(sessions.cbegin(), sessions.cend(), [](const ActiveSession &session) {
        return session.isCurrent() && !session.id().isEmpty();
    });
    if (current == sessions.cend())
        throw FormatError("the sessions reply names no current session");
    // One path segment whatever the id holds.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(current->id()));
    QCoro::Task<QJsonValue> revocation =
        m_client.send({"DELETE", QStringLiteral("/auth/sessions/") + segment, std::nullopt, withToken, owner});
    co_await revocation;
}

QCoro::Task<> AuthRepository::checkSession(QPointer<QObject> owner)
{
    QCoro::Task<QJsonValue> check = m_client.send({"GET", currentUserPath, std::nullopt, {}, std::move(owner)});
    co_await check;
}

bool AuthRepository::isExpired(const QString &token) const
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return false;

    QByteArray encodedPayload = parts[1].toLatin1();
    while (encodedPayload.size() % 4 != 0)
        encodedPayload.append('=');
    const auto payload = QByteArray::fromBase64Encoding(
        encodedPayload, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!payload || !QUtf8StringView(*payload).isValidUtf8())
        return false;
    // Anything but a JSON object reads as an object without "exp".
    const QJsonObject claims = QJsonDocument::fromJson(*payload).object();
    const std::optional<qint64> expiry = JsonFields::integer(claims.value(QLatin1StringView("exp")));
    if (!expiry)
        return false;

    qint64 expiryMs = 0;
    if (qMulOverflow(*expiry, qint64(1000), &expiryMs))
        return *expiry < 0;
    return m_clock().toMSecsSinceEpoch() > expiryMs;
}
