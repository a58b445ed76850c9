#include "app/tamrel_app.h"
#include "app_config.h"
#include "core/device/device_info_service.h"
#include "core/device/network_info_service.h"
#include "core/localization/app_localizations.h"
#include "core/network/certificate_trust.h"
#include "core/scope/app_scope.h"
#include "platform/platform_secure_store.h"

#include <QApplication>
#include <QDebug>

#include <memory>

namespace {

struct StartupInfo
{
    DeviceData device;
    QString ipAddress = QStringLiteral("0.0.0.0");
};

QString describe(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Both lookups run at the same time and fall back on their own; the failure branch is a last
// safety net. Both are awaited before anything is taken, since they use the services here.
QCoro::Task<StartupInfo> collectStartupInfo()
{
    DeviceInfoService deviceInfo(createPlatformSecureStore());
    NetworkInfoService networkInfo(QUrl(QString::fromUtf8(AppConfig::ipEchoJsonUrl)),
                                   QUrl(QString::fromUtf8(AppConfig::ipEchoTextUrl)));
    QCoro::Task<DeviceData> deviceTask = deviceInfo.collect();
    QCoro::Task<QString> addressTask = networkInfo.fetchPublicIp();

    std::exception_ptr failure;
    StartupInfo found;
    try {
        found.device = co_await deviceTask;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        found.ipAddress = co_await addressTask;
    } catch (...) {
        failure = failure ? failure : std::current_exception();
    }
    if (!failure)
        co_return found;

    // C++ exceptions carry no stack trace; the error's own text is all there is.
    qDebug().noquote() << QStringLiteral("Startup info collection failed: ") + describe(failure)
                              + QStringLiteral("\n(no stack trace)");
    co_return StartupInfo{};
}

QCoro::Task<> start(std::unique_ptr<AppScope> &scope, std::unique_ptr<TamrelApp> &root)
{
    co_await AppLocalizations::loadSupportedLanguages();
    StartupInfo info = co_await collectStartupInfo();

    scope = std::make_unique<AppScope>(std::vector{
        deviceInfoProvider.overrideWithValue(std::move(info.device)),
        ipAddressProvider.overrideWithValue(std::move(info.ipAddress)),
    });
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

    if (const QString authorities = QString::fromUtf8(AppConfig::trustedCaFile); !authorities.isEmpty())
        trustCertificateAuthorities(authorities);

    // The root window is destroyed before the scope it reads from.
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<TamrelApp> root;
    QCoro::Task<> startup = start(scope, root);
    const int exitCode = QApplication::exec();
    root.reset();
    return exitCode;
}
