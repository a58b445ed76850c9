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
    // Whether the form gives up the keyboard focus as it turns busy.
    bool takesFocusAway;
    // Runs as the form turns busy.
    std::function<void()> clear;
    std::function<void(const QString &message)> show;
    // Shown for a failure other than an ApiException; without it such a failure is rethrown.
    std::optional<QString> fallback;
};

QCoro::Task<bool> submit(QWidget *form, BusySwitch setBusy, SubmitOperation operation, FailureDisplay failures)
{
    if (QWidget *focused = QApplication::focusWidget(); failures.takesFocusAway && focused && form->isAncestorOf(focused))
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
                  {.takesFocusAway = true,
                   .clear = [] {},
                   .show = [form](const QString &message) { TransientMessageHost::of(form)->showReplacing(message); },
                   .fallback = std::nullopt});
}

QCoro::Task<bool> submitWhileBusy(QWidget *form, BusySwitch setBusy, ErrorBanner *banner, QWidget *fieldToFix,
                                  QString fallback, SubmitOperation operation)
{
    const QPointer<ErrorBanner> shownBanner(banner);
    const auto show = [shownBanner](const QString &message) {
        if (shownBanner)
            shownBanner->setMessage(message);
    };
    return submit(form, std::move(setBusy), std::move(operation),
                  {.takesFocusAway = false,
                   .clear = [show] { show(QString()); },
                   // Focus first: screen readers cut short what they are saying when the focus
                   // moves, so the message is announced after it.
                   .show = [show, field = QPointer(fieldToFix)](const QString &message) {
                       if (field)
                           field->setFocus();
                       show(message);
                   },
                   .fallback = std::move(fallback)});
}
