/*
 * Wraps a SecureStore with one method pair for each stored item. Each pair goes through the
 * private read, write and remove, which wait their turn in m_queue, call the store, and turn
 * SecureStoreError into an absent value, a no-op or false.
 */
#include "core/storage/token_storage.h"

#include "core/storage/storage_keys.h"

#include <QJsonDocument>

// Reading this entry from a scope without an override throws, so start-up must supply it.
const Provider<TokenStorage>
    tokenStorageProvider("tokenStorageProvider", [](AppScope &) -> std::unique_ptr<TokenStorage> {
        throw NotImplementedError("tokenStorageProvider is given by start-up.");
    });

TokenStorage::TokenStorage(std::shared_ptr<SecureStore> store)
    : m_store(std::move(store))
{
}

QCoro::Task<> TokenStorage::saveAccessToken(QString token)
{
    co_await write(StorageKeys::accessToken, std::move(token));
}

QCoro::Task<std::optional<QString>> TokenStorage::readAccessToken()
{
    co_return co_await read(StorageKeys::accessToken);
}

QCoro::Task<> TokenStorage::saveUser(QJsonObject user)
{
    // The user is kept as compact JSON text; readUser parses it back.
    co_await write(StorageKeys::authUser, QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact)));
}

QCoro::Task<std::optional<QJsonObject>> TokenStorage::readUser()
{
    const std::optional<QString> text = co_await read(StorageKeys::authUser);
    if (!text)
        co_return std::nullopt;
    // Text that does not parse, or that parses to something other than an object, gives absent,
    // just as having no stored user does.
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isObject())
        co_return std::nullopt;
    co_return document.object();
}

QCoro::Task<> TokenStorage::saveAvatar(QString base64)
{
    co_await write(StorageKeys::avatarImage, std::move(base64));
}

QCoro::Task<std::optional<QString>> TokenStorage::readAvatar()
{
    co_return co_await read(StorageKeys::avatarImage);
}

QCoro::Task<> TokenStorage::saveLocaleCode(QString code)
{
    co_await write(StorageKeys::localeCode, std::move(code));
}

QCoro::Task<std::optional<QString>> TokenStorage::readLocaleCode()
{
    co_return co_await read(StorageKeys::localeCode);
}

QCoro::Task<> TokenStorage::clearLocaleCode()
{
    co_await remove(StorageKeys::localeCode);
}

QCoro::Task<> TokenStorage::saveThemeMode(QString mode)
{
    co_await write(StorageKeys::themeMode, std::move(mode));
}

QCoro::Task<std::optional<QString>> TokenStorage::readThemeMode()
{
    co_return co_await read(StorageKeys::themeMode);
}

QCoro::Task<bool> TokenStorage::clear()
{
    // Only the token's result is reported. The user and avatar removals below run even if the
    // token removal failed, because remove returns false instead of throwing on a store failure.
    const bool tokenRemoved = co_await remove(StorageKeys::accessToken);
    for (const QLatin1StringView key : {StorageKeys::authUser, StorageKeys::avatarImage})
        co_await remove(key);
    co_return tokenRemoved;
}

QCoro::Task<std::optional<QString>> TokenStorage::read(QString key)
{
    QCoro::Task<OperationQueue::Turn> waiting = m_queue.waitForTurn();
    // The turn is kept until the coroutine returns, so it covers the store call below, also when
    // that call throws.
    const OperationQueue::Turn turn = co_await waiting;
    try {
        // A store failure reads as if nothing were stored.
        co_return co_await m_store->read(std::move(key));
    } catch (const SecureStoreError &) {
        co_return std::nullopt;
    }
}

QCoro::Task<> TokenStorage::write(QString key, QString value)
{
    QCoro::Task<OperationQueue::Turn> waiting = m_queue.waitForTurn();
    const OperationQueue::Turn turn = co_await waiting;
    try {
        // A failed write is dropped; the caller cannot tell it apart from a success.
        co_await m_store->write(std::move(key), std::move(value));
    } catch (const SecureStoreError &) {
    }
}

QCoro::Task<bool> TokenStorage::remove(QString key)
{
    QCoro::Task<OperationQueue::Turn> waiting = m_queue.waitForTurn();
    const OperationQueue::Turn turn = co_await waiting;
    try {
        co_await m_store->remove(std::move(key));
        co_return true;
    } catch (const SecureStoreError &) {
        co_return false;
    }
}
