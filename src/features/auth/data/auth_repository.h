#pragma once

#include "core/device/device_data.h"
#include "core/scope/app_scope.h"
#include "features/auth/data/models/user.h"
#include "features/auth/data/sign_in_result.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class ApiClient;
class TokenStorage;

// Sign-in, registration, password reset, the signed-in user and the restore of a stored
// session, with the rules for what each leaves in the secure store. The repository keeps
// nothing in memory: the session lives in the store.
//
// Operations that talk to the service throw ApiException for a failed exchange; a reply of the
// wrong shape fails with FormatError.
class AuthRepository
{
public:
    using Clock = std::function<QDateTime()>;

    AuthRepository(ApiClient &client, TokenStorage &storage, DeviceData device, QString ipAddress,
                   Clock clock = &QDateTime::currentDateTimeUtc);

    // Stores the token and the user; the store finishes the writes after the result, before
    // anything asked of it later. When the user cannot be fetched after the token was issued,
    // a provisional one is made from the address given. An account with two-factor
    // authentication also needs a one-time or recovery code: without a right one the result
    // asks for it, and nothing is stored.
    QCoro::Task<SignInResult> login(QString email, QString password, std::optional<QString> oneTimeCode = std::nullopt);
    // Stores nothing: a new account confirms its address before it signs in.
    QCoro::Task<User> registerAccount(QString email, QString fullName, QString password);
    QCoro::Task<> forgotPassword(QString email);
    QCoro::Task<User> me();

    // The user of the stored session, refreshed from the service when it answers, else as
    // cached (possibly absent; the token stays). Without a token, or with an expired one, the
    // store is cleared and the result is absent.
    QCoro::Task<std::optional<User>> currentUser();
    QCoro::Task<> cacheUser(User user);
    // Removes the session from the store and gives the token it held, if any, so that the
    // session can be ended on the service too (see revokeSession()). Throws SecureStoreError
    // when the token stays stored, where the next start would find it and sign in again; the
    // cached user and the avatar are removed all the same.
    QCoro::Task<std::optional<QString>> logout();

    // Ends the session of the token on the service: finds it among the account's sessions as
    // the current one and revokes it. Both requests carry that token whatever the store holds,
    // and a refusal of it leaves the store alone. They end as cancelled once owner is destroyed.
    // Fails with FormatError when the service lists no current session with an id.
    QCoro::Task<> revokeSession(QString token, QPointer<QObject> owner);
    // Asks the service whether it still takes the stored token, with the cheapest authorised
    // call; a refusal clears the store, as every refused request does. Ends as cancelled once
    // owner is destroyed.
    QCoro::Task<> checkSession(QPointer<QObject> owner);

    // True only for a well-formed JWT whose payload holds an integer "exp" that now lies
    // strictly after. The signature is not examined: the service judges validity.
    bool isExpired(const QString &token) const;

private:
    // The user record, with the request's extra values (see ApiRequest).
    QCoro::Task<User> fetchUser(QVariantMap extra);

    ApiClient &m_client;
    TokenStorage &m_storage;
    DeviceData m_device;
    QString m_ipAddress;
    Clock m_clock;
};

extern const Provider<AuthRepository> authRepositoryProvider;
