#pragma once

#include "core/device/device_data.h"
#include "core/network/api_client.h"
#include "core/storage/token_storage.h"
#include "in_memory_secure_store.h"
#include "stub_http_server.h"

#include <QMap>
#include <QSslConfiguration>

#include <memory>
#include <optional>

// What tests of the backend client and the repositories stand on: a store holding the given
// entries, the token storage over it, and a scripted service.
struct ClientFixture
{
    explicit ClientFixture(QMap<QString, QString> storedEntries);

    // A backend client of the service at baseUrl, reading its token from the store.
    std::unique_ptr<ApiClient> clientOf(const QUrl &baseUrl, const DeviceData &device, TransferTimeouts timeouts,
                                        std::optional<QSslConfiguration> tls = std::nullopt);

    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    TokenStorage storage{store};
    StubHttpServer server;
};
