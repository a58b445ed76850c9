#pragma once

#include "core/network/transfer_timeouts.h"
#include "core/scope/app_scope.h"
#include "core/storage/secure_store.h"

#include <QSslConfiguration>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

// A registry as start-up makes it, but talking to a test service at baseUrl and keeping its
// secrets in the given store. A store shared by two scopes stands for a restart of the app.
std::unique_ptr<AppScope> createTestScope(const QUrl &baseUrl, std::shared_ptr<SecureStore> store,
                                          std::optional<QSslConfiguration> tls = std::nullopt,
                                          std::vector<ProviderOverride> moreOverrides = {});

// The backend client start-up makes, but talking to a test service at baseUrl.
ProviderOverride apiClientAt(const QUrl &baseUrl, TransferTimeouts timeouts = {},
                             std::optional<QSslConfiguration> tls = std::nullopt);

// Puts the shipped catalogue of a language in force, as the root window does.
void useCatalogue(const QString &languageCode);
