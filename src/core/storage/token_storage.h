#pragma once

#include "core/scope/app_scope.h"
#include "core/storage/secure_store.h"
#include "core/utils/operation_queue.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

// Typed access to everything the client keeps in the secure store. Store failures never
// reach the caller: reads then give an absent value, writes and deletes do nothing. Only
// clear() tells whether the token went, for a sign-out must not claim what did not happen.
// The store answers in the order it was asked, so a write nobody awaits still comes before
// every later read or delete.
class TokenStorage
{
public:
    explicit TokenStorage(std::shared_ptr<SecureStore> store);

    QCoro::Task<> saveAccessToken(QString token);
    QCoro::Task<std::optional<QString>> readAccessToken();

    QCoro::Task<> saveUser(QJsonObject user);
    // Absent also when the stored text is not a JSON object.
    QCoro::Task<std::optional<QJsonObject>> readUser();

    QCoro::Task<> saveAvatar(QString base64);
    QCoro::Task<std::optional<QString>> readAvatar();

    QCoro::Task<> saveLocaleCode(QString code);
    QCoro::Task<std::optional<QString>> readLocaleCode();
    QCoro::Task<> clearLocaleCode();

    QCoro::Task<> saveThemeMode(QString mode);
    QCoro::Task<std::optional<QString>> readThemeMode();

    // Removes the session: the token, the cached user and the avatar, in that order, each
    // tried also when one before it failed. Language, theme mode and device identifier stay.
    // False when the token is still stored, so the next start would sign in with it again.
    QCoro::Task<bool> clear();

private:
    QCoro::Task<std::optional<QString>> read(QString key);
    QCoro::Task<> write(QString key, QString value);
    QCoro::Task<bool> remove(QString key);

    std::shared_ptr<SecureStore> m_store;
    OperationQueue m_queue;
};

// The signed-in session's store. Has no default: start-up builds it over the platform's secure
// store, tests over a store of their own.
extern const Provider<TokenStorage> tokenStorageProvider;
