#include "app/startup_info.h"

#include <QDebug>

namespace {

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

} // namespace

QCoro::Task<StartupInfo> StartupInfo::collect(QCoro::Task<DeviceData> device, QCoro::Task<QString> ipAddress)
{
    // Both are awaited before either result is taken: the lookups may use what their caller
    // owns until they finish.
    std::exception_ptr failure;
    StartupInfo found;
    try {
        found.device = co_await device;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        found.ipAddress = co_await ipAddress;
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
