#pragma once

#include "core/network/transfer_timeouts.h"
#include "core/scope/app_scope.h"
#include "core/storage/secure_store.h"
#include "in_memory_secure_store.h"
#include "stub_http_server.h"

#include <QJsonObject>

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

// A registry signed in as the user through the restore of a stored session, as a restart of
// the app is, against the scripted service; the restore has decided when it returns. The
// router is read, as the root window does.
std::unique_ptr<AppScope> createSignedInScope(StubHttpServer &server, std::shared_ptr<InMemorySecureStore> store,
                                              const QJsonObject &user, std::vector<ProviderOverride> moreOverrides = {});

// The backend client start-up makes, but talking to a test service at baseUrl.
ProviderOverride apiClientAt(const QUrl &baseUrl, TransferTimeouts timeouts = {},
                             std::optional<QSslConfiguration> tls = std::nullopt);

// What start-up puts in force before any screen is built: the fonts, the light theme, the
// offered languages and, for the tests, the English catalogue. False when the fonts are missing.
bool prepareAsStartUp();

// Puts the shipped catalogue of a language in force, as the root window does.
void useCatalogue(const QString &languageCode);
