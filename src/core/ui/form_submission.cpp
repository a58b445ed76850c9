#include "core/ui/form_submission.h"

#include "core/network/api_exception.h"
#include "core/ui/error_banner.h"
#include "core/ui/transient_message_host.h"

#include <QApplication>
#include <QPointer>

#include <exception>
#include <optional>

namespace {

// Where a form shows why its submission failed.
struct FailureDisplay
{
    // Runs as the form turns busy.
    std::function<void()> clear;
    std::function<void(const QString &message)> show;
    // Shown for a failure other than an ApiException; without it such a failure is rethrown.
    std::optional<QString> fallback;
};

QCoro::Task<bool> submit(QWidget *form, BusySwitch setBusy, SubmitOperation operation, FailureDisplay failures)
{
    if (QWidget *focused = QApplication::focusWidget(); focused && form->isAncestorOf(focused))
        focused->clearFocus();
    setBusy(true);
    failures.clear();

    const QPointer<QWidget> shownForm(form);
    bool succeeded = false;
    std::exception_ptr unexpected;
    try {
        co_await operation();
        succeeded = true;
    } catch (const ApiException &failure) {
        if (shownForm)
            failures.show(failure.message());
    } catch (...) {
        if (!failures.fallback)
            unexpected = std::current_exception();
        else if (shownForm)
            failures.show(*failures.fallback);
    }

    setBusy(false);
    if (unexpected)
        std::rethrow_exception(unexpected);
    co_return succeeded && shownForm;
}

} // namespace

QCoro::Task<bool> submitWhileBusy(QWidget *form, BusySwitch setBusy, SubmitOperation operation)
{
    return submit(form, std::move(setBusy), std::move(operation),
                  {.clear = [] {},
                   .show = [form](const QString &message) { TransientMessageHost::of(form)->showReplacing(message); },
                   .fallback = std::nullopt});
}

QCoro::Task<bool> submitWhileBusy(QWidget *form, BusySwitch setBusy, ErrorBanner *banner, QString fallback,
                                  SubmitOperation operation)
{
    const QPointer<ErrorBanner> shownBanner(banner);
    const auto show = [shownBanner](const QString &message) {
        if (shownBanner)
            shownBanner->setMessage(message);
    };
    return submit(form, std::move(setBusy), std::move(operation),
                  {.clear = [show] { show(QString()); },
                   .show = show,
                   .fallback = std::move(fallback)});
}
