#pragma once

#include "core/storage/secure_store.h"

#include <QHash>

#include <memory>

class PrefetchedKeychainRead;

// The Secret Service (GNOME Keyring, KWallet) through QtKeychain. Never falls back to
// storing values in the clear: without a reachable Secret Service every call fails.
//
// Every call is a few D-Bus round trips, and QtKeychain runs one job at a time. Prefetched keys
// are read back to back at once; the first read of each takes the prefetched answer, and a key
// found absent is not deleted again until it is written.
class KeychainSecureStore : public SecureStore
{
public:
    explicit KeychainSecureStore(QString service);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    void prefetch(const QList<QString> &keys) override;

private:
    QString m_service;
    QHash<QString, std::shared_ptr<PrefetchedKeychainRead>> m_prefetched;
};
