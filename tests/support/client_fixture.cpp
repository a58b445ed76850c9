/*
 * Fills the fixture's in-memory store with the given entries and builds backend clients that take
 * their token from the token storage over that store.
 */
#include "client_fixture.h"

ClientFixture::ClientFixture(QMap<QString, QString> storedEntries)
{
    store->entries = std::move(storedEntries);
}

std::unique_ptr<ApiClient> ClientFixture::clientOf(const QUrl &baseUrl, const DeviceData &device,
                                                   TransferTimeouts timeouts, std::optional<QSslConfiguration> tls)
{
    return std::make_unique<ApiClient>(baseUrl, device, storage, timeouts, std::move(tls));
}
