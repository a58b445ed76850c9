#include "core/utils/run_unawaited.h"

#include <QDebug>

namespace {

QCoro::Task<> awaitReporting(QCoro::Task<> task, FailureHandler onFailure)
{
    try {
        co_await task;
    } catch (...) {
        onFailure(std::current_exception());
    }
}

} // namespace

void runUnawaited(QCoro::Task<> task, FailureHandler onFailure)
{
    // Let go at once: a QCoro task runs on by itself and frees itself when it ends.
    awaitReporting(std::move(task), std::move(onFailure));
}

FailureHandler logFailureAs(QString whatFailed)
{
    return [whatFailed = std::move(whatFailed)](const std::exception_ptr &failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &error) {
            qDebug().noquote() << whatFailed + QStringLiteral(": ") + QString::fromUtf8(error.what());
        } catch (...) {
            qDebug().noquote() << whatFailed;
        }
    };
}
