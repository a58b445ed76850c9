#include "core/utils/run_unawaited.h"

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
