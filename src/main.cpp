#include "app/language_follower.h"
#include "app/startup_info.h"
#include "app/tamrel_app.h"
#include "app_config.h"
#include "core/device/device_info_service.h"
#include "core/device/network_info_service.h"
#include "core/localization/app_localizations.h"
#include "core/network/certificate_trust.h"
#include "core/scope/app_scope.h"
#include "core/theme/app_fonts.h"
#include "core/theme/theme_follower.h"
#include "platform/platform_secure_store.h"

#include <QApplication>

#include <memory>

namespace {

QCoro::Task<StartupInfo> collectStartupInfo()
{
    DeviceInfoService deviceInfo(createPlatformSecureStore());
    NetworkInfoService networkInfo(QUrl(QString::fromUtf8(AppConfig::ipEchoJsonUrl)),
                                   QUrl(QString::fromUtf8(AppConfig::ipEchoTextUrl)));
    co_return co_await StartupInfo::collect(deviceInfo.collect(), networkInfo.fetchPublicIp());
}

QCoro::Task<> start(std::unique_ptr<AppScope> &scope, std::unique_ptr<TamrelApp> &root)
{
    co_await AppLocalizations::loadSupportedLanguages();
    StartupInfo info = co_await collectStartupInfo();

    scope = std::make_unique<AppScope>(std::vector{
        deviceInfoProvider.overrideWithValue(std::move(info.device)),
        ipAddressProvider.overrideWithValue(std::move(info.ipAddress)),
    });
    // The theme is in force before the first window shows, and follows every change after.
    scope->read(themeFollowerProvider);
    // Every view reads its texts from the catalogue in force.
    co_await scope->read(languageFollowerProvider).ready();
    root = std::make_unique<TamrelApp>(*scope);
    root->show();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Obralin"));
    QApplication::setOrganizationName(QStringLiteral("Obralin"));
    QApplication::setApplicationVersion(DeviceInfoService::appVersion());
    AppFonts::load();

    if (const QString authorities = QString::fromUtf8(AppConfig::trustedCaFile); !authorities.isEmpty())
        trustCertificateAuthorities(authorities);

    // The root window is destroyed before the scope it reads from.
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<TamrelApp> root;
    QCoro::Task<> startup = start(scope, root);
    return QApplication::exec();
}
