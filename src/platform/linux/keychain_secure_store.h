#pragma once

#include "core/storage/secure_store.h"

// The Secret Service (GNOME Keyring, KWallet) through QtKeychain. Never falls back to
// storing values in the clear: without a reachable Secret Service every call fails.
class KeychainSecureStore : public SecureStore
{
public:
    explicit KeychainSecureStore(QString service);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};
