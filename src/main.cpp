#include "app/app_startup.h"
#include "app_config.h"
#include "core/device/device_info_service.h"
#include "core/theme/app_fonts.h"
#include "core/utils/run_unawaited.h"
#include "platform/platform_secure_store.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <exception>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef Q_OS_WIN
#include "core/ui/accessible_notice.h"
#include "platform/windows/uia_announcer.h"
#endif

namespace {

// glibc raises its threshold for giving a large block pages of its own to the largest such
// block freed. Once the logo's decoded pictures (1 MiB each) are freed, blocks of up to that
// size come from the heap, which keeps their pages after they are freed: 2 MiB for good by
// the sign-in screen. A fixed threshold keeps large blocks in pages returned when freed.
void keepLargeBlocksReturnable()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

// Start-up has no window to speak in yet: its failure goes to the log, and the app ends
// rather than leave the launch window up for good.
void endAfterFailedStartUp(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        qCritical("Start-up failed: %s", error.what());
    } catch (...) {
        qCritical("Start-up failed");
    }
    // From the event loop: start-up may fail before it runs, and exit() ends only a running one.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(EXIT_FAILURE); });
}

} // namespace

int main(int argc, char *argv[])
{
    keepLargeBlocksReturnable();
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
    runUnawaited(startApp(
                     StartupSettings{
                         .store = createPlatformSecureStore(),
                         .jsonEchoUrl = QUrl(QString::fromUtf8(AppConfig::ipEchoJsonUrl)),
                         .textEchoUrl = QUrl(QString::fromUtf8(AppConfig::ipEchoTextUrl)),
                         .trustedCaFile = QString::fromUtf8(AppConfig::trustedCaFile),
                     },
                     app),
                 endAfterFailedStartUp);
    return QApplication::exec();
}
