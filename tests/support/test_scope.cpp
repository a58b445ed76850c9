/*
 * Builds provider registries for tests the way start-up does, with fixed device data, a fixed IP
 * address, a supplied secure store and a backend client pointed at a test URL. It also puts in
 * force the process-wide fonts, theme and language catalogue. createTestScope assembles the
 * override list, and apiClientAt supplies its client override. createSignedInScope seeds a token,
 * scripts the autologin reply and waits until the auth controller reports Authenticated.
 * prepareAsStartUp and useCatalogue change global state that screens and requests read later, so
 * tests call them before building anything that depends on it.
 */
#include "test_scope.h"

#include "await_task.h"
#include "app/app_routes.h"
#include "app/backend_entries.h"
#include "core/device/device_info_service.h"
#include "core/device/network_info_service.h"
#include "core/localization/app_localizations.h"
#include "core/localization/app_localizations_delegate.h"
#include "core/network/api_client.h"
#include "core/storage/secure_store_provider.h"
#include "core/storage/token_storage.h"
#include "core/theme/app_fonts.h"
#include "core/theme/current_theme.h"
#include "core/theme/system_color_scheme_provider.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/data/auth_repository.h"
#include "platform/system_color_scheme.h"

#include <QtTest>

std::unique_ptr<AppScope> createTestScope(const QUrl &baseUrl, std::shared_ptr<SecureStore> store,
                                          std::optional<QSslConfiguration> tls,
                                          std::vector<ProviderOverride> moreOverrides)
{
    // Fixed device data and a fixed IP keep headers and bodies predictable. The colour scheme and
    // router still come from their real factories.
    std::vector<ProviderOverride> overrides{
        deviceInfoProvider.overrideWithValue(DeviceData{
            {QStringLiteral("platform"), QStringLiteral("linux")},
            {QStringLiteral("model"), QStringLiteral("Test Machine")},
            {QStringLiteral("os_version"), QStringLiteral("Linux 6.1")},
            {QStringLiteral("app_version"), QStringLiteral("1.0.0+1")},
            {QStringLiteral("device_id"), QStringLiteral("0123456789abcdef0123456789abcdef")},
        }),
        ipAddressProvider.overrideWithValue(QStringLiteral("203.0.113.7")),
        secureStoreProvider.overrideWithValue(std::move(store)),
        systemColorSchemeProvider.overrideWith([](AppScope &) { return createSystemColorScheme(); }),
        routerProvider.overrideWith(createAppRouter),
    };
    // The backend entries follow the fixed overrides, the client override comes after them, and
    // the caller's extra overrides are moved in last.
    const std::vector<ProviderOverride> backend = backendEntries();
    overrides.insert(overrides.end(), backend.begin(), backend.end());
    // Default transfer timeouts; the optional TLS configuration lets a client trust the TLS stub's
    // test CA.
    overrides.push_back(apiClientAt(baseUrl, TransferTimeouts{}, std::move(tls)));
    std::move(moreOverrides.begin(), moreOverrides.end(), std::back_inserter(overrides));
    return std::make_unique<AppScope>(std::move(overrides));
}

std::unique_ptr<AppScope> createSignedInScope(StubHttpServer &server, std::shared_ptr<InMemorySecureStore> store,
                                              const QJsonObject &user, std::vector<ProviderOverride> moreOverrides)
{
    // A stored token makes the session restore call autologin, which the stub answers with the
    // given user.
    store->entries.insert(QStringLiteral("access_token"), QStringLiteral("header.payload.signature"));
    server.on("GET", QStringLiteral("/auth/autologin"), StubHttpServer::Reply::json(200, user));
    std::unique_ptr<AppScope> scope = createTestScope(server.url(), std::move(store), std::nullopt, std::move(moreOverrides));
    // The router is read before the auth controller, in the order the root window reads them.
    scope->read(routerProvider);
    const AuthController &auth = scope->read(authControllerProvider);
    // QTRY_COMPARE returns from its enclosing function on failure, so it cannot sit directly in a
    // function that returns a pointer; the immediately called void lambda holds it. It keeps
    // processing events until the status matches or the macro's time-out passes.
    [&auth] { QTRY_COMPARE(auth.state().status(), AuthStatus::Authenticated); }();
    return scope;
}

ProviderOverride apiClientAt(const QUrl &baseUrl, TransferTimeouts timeouts, std::optional<QSslConfiguration> tls)
{
    // The URL, timeouts and TLS configuration are captured by value. Device data and token storage
    // come from the same scope, so that scope's overrides reach the client.
    return apiClientProvider.overrideWith([baseUrl, timeouts, tls](AppScope &scope) {
        return std::make_unique<ApiClient>(baseUrl, scope.read(deviceInfoProvider), scope.read(tokenStorageProvider),
                                           timeouts, tls);
    });
}

bool prepareAsStartUp()
{
    // The font result is kept and returned only after the theme, languages and catalogue are set,
    // so missing fonts still leave the rest in force.
    const bool fontsLoaded = AppFonts::load();
    CurrentTheme::apply(AppTheme::light());
    // The offered languages must be loaded before a catalogue is chosen from them.
    awaitTask(AppLocalizations::loadSupportedLanguages());
    useCatalogue(QStringLiteral("en"));
    return fontsLoaded;
}

void useCatalogue(const QString &languageCode)
{
    // Blocks on the delegate's load for the locale, then makes the loaded catalogue current for
    // the whole process.
    AppLocalizations::setCurrent(awaitTask(AppLocalizationsDelegate().load(QLocale(languageCode))));
}
