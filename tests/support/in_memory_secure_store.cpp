/*
 * Serves reads, writes and deletes from the public entries map, throwing SecureStoreError when the
 * matching failure switch is set; no call ever suspends.
 */
#include "in_memory_secure_store.h"

QCoro::Task<std::optional<QString>> InMemorySecureStore::read(QString key)
{
    if (failReads)
        throw SecureStoreError("read refused");
    const auto found = entries.constFind(key);
    co_return found == entries.cend() ? std::nullopt : std::optional(*found);
}

QCoro::Task<> InMemorySecureStore::write(QString key, QString value)
{
    if (failWrites)
        throw SecureStoreError("write refused");
    entries.insert(key, value);
    co_return;
}

QCoro::Task<> InMemorySecureStore::remove(QString key)
{
    // Logged before the failure check, so a refused delete is recorded too.
    deleteLog.append(key);
    if (failingDeletes.contains(key) || failingDeletes.contains(QStringLiteral("*")))
        throw SecureStoreError("delete refused");
    entries.remove(key);
    co_return;
}
