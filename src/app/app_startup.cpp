#include "app/app_startup.h"

#include "app/app_routes.h"
#include "app/language_follower.h"
#include "app/startup_info.h"
#include "core/device/device_info_service.h"
#include "core/device/network_info_service.h"
#include "core/localization/app_localizations.h"
#include "core/storage/secure_store_provider.h"
#include "core/theme/system_color_scheme_provider.h"
#include "core/theme/theme_follower.h"
#include "platform/operating_system_info.h"
#include "platform/system_color_scheme.h"

QCoro::Task<> startApp(StartupSettings settings, RunningApp &app)
{
    co_await AppLocalizations::loadSupportedLanguages();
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
    std::move(settings.overrides.begin(), settings.overrides.end(), std::back_inserter(overrides));
    app.scope = std::make_unique<AppScope>(std::move(overrides));
    // The theme is in force before the first window shows, and follows every change after.
    app.scope->read(themeFollowerProvider);
    // Every view reads its texts from the catalogue in force.
    co_await app.scope->read(languageFollowerProvider).ready();
    app.root = std::make_unique<TamrelApp>(*app.scope);
    app.root->show();
}
