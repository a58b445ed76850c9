#include "app/app_startup.h"

#include "app/app_routes.h"
#include "app/backend_entries.h"
#include "app/language_follower.h"
#include "app/startup_info.h"
#include "core/device/device_info_service.h"
#include "core/device/network_info_service.h"
#include "core/localization/app_localizations.h"
#include "core/network/certificate_trust.h"
#include "core/storage/secure_store_provider.h"
#include "core/storage/storage_keys.h"
#include "core/theme/app_fonts.h"
#include "core/theme/system_color_scheme_provider.h"
#include "core/theme/theme_follower.h"
#include "platform/operating_system_info.h"
#include "platform/system_color_scheme.h"

#include <QCoroFuture>

namespace {

using namespace std::chrono_literals;

// How long start-up waits for a window's first frame; a window shown minimised draws none.
constexpr std::chrono::milliseconds launchFrameWait = 250ms;
constexpr std::chrono::milliseconds rootFrameWait = 1s;

} // namespace

QCoro::Task<> startApp(StartupSettings settings, RunningApp &app)
{
    // Before the registry exists no theme is in force: the device's choice stands for it.
    app.launch = std::make_unique<LaunchWindow>(createSystemColorScheme()->prefersDark());
    app.launch->show();
    // The address lookup below needs the TLS library: it loads on a thread of its own meanwhile.
    QFuture<void> tlsPrepared = prepareTls(settings.trustedCaFile);
    // What the first window does not draw waits until it is on screen.
    co_await app.launch->firstFrame(launchFrameWait);
    AppFonts::load(AppFonts::remainingAssetPaths());
    // Every key that start-up reads, or deletes when no session is stored, in one pass.
    settings.store->prefetch({QString(StorageKeys::deviceId), QString(StorageKeys::themeMode),
                              QString(StorageKeys::localeCode), QString(StorageKeys::accessToken),
                              QString(StorageKeys::authUser), QString(StorageKeys::avatarImage)});

    co_await AppLocalizations::loadSupportedLanguages();
    co_await tlsPrepared;
    DeviceInfoService deviceInfo(settings.store, readOperatingSystemInfo);
    const NetworkInfoService networkInfo(settings.jsonEchoUrl, settings.textEchoUrl, settings.echoTimeouts);
    StartupInfo info = co_await StartupInfo::collect(deviceInfo.collect(), networkInfo.fetchPublicIp());

    std::vector<ProviderOverride> overrides{
        deviceInfoProvider.overrideWithValue(std::move(info.device)),
        ipAddressProvider.overrideWithValue(std::move(info.ipAddress)),
        secureStoreProvider.overrideWithValue(std::move(settings.store)),
        systemColorSchemeProvider.overrideWith([](AppScope &) { return createSystemColorScheme(); }),
        routerProvider.overrideWith(createAppRouter),
    };
    const std::vector<ProviderOverride> backend = backendEntries();
    overrides.insert(overrides.end(), backend.begin(), backend.end());
    std::move(settings.overrides.begin(), settings.overrides.end(), std::back_inserter(overrides));
    app.scope = std::make_unique<AppScope>(std::move(overrides));
    // The theme is in force before the root window shows, and follows every change after.
    app.scope->read(themeFollowerProvider);
    // Every view reads its texts from the catalogue in force.
    co_await app.scope->read(languageFollowerProvider).ready();
    app.root = std::make_unique<TamrelApp>(*app.scope);
    co_await app.launch->handOverTo(*app.root, rootFrameWait);
    app.launch.reset();
}
