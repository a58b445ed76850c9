#include "app/app_startup.h"
#include "app_config.h"
#include "core/device/device_info_service.h"
#include "core/theme/app_fonts.h"
#include "platform/platform_secure_store.h"

#include <QApplication>

#ifdef Q_OS_WIN
#include "core/ui/accessible_notice.h"
#include "platform/windows/uia_announcer.h"
#endif

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Obralin"));
    QApplication::setOrganizationName(QStringLiteral("Obralin"));
    QApplication::setApplicationVersion(DeviceInfoService::appVersion());
    // Only the face the first window draws; the others follow once it is on screen.
    AppFonts::load(AppFonts::splashAssetPaths());
#ifdef Q_OS_WIN
    // Qt's UI Automation bridge drops notifications; on Linux AT-SPI carries them by itself.
    AccessibleNotice::setAnnouncer(windows::announceThroughUiAutomation);
#endif

    RunningApp app;
    QCoro::Task<> startup = startApp(
        StartupSettings{
            .store = createPlatformSecureStore(),
            .jsonEchoUrl = QUrl(QString::fromUtf8(AppConfig::ipEchoJsonUrl)),
            .textEchoUrl = QUrl(QString::fromUtf8(AppConfig::ipEchoTextUrl)),
            .trustedCaFile = QString::fromUtf8(AppConfig::trustedCaFile),
        },
        app);
    return QApplication::exec();
}
