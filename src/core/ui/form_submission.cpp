#include "core/ui/form_submission.h"

#include "core/network/api_exception.h"
#include "core/ui/transient_message_host.h"

#include <QApplication>
#include <QPointer>

#include <exception>

QCoro::Task<bool> submitWhileBusy(QWidget *form, BusySwitch setBusy, std::function<QCoro::Task<>()> operation)
{
    if (QWidget *focused = QApplication::focusWidget(); focused && form->isAncestorOf(focused))
        focused->clearFocus();
    setBusy(true);

    const QPointer<QWidget> shownForm(form);
    bool succeeded = false;
    std::exception_ptr unexpected;
    try {
        co_await operation();
        succeeded = true;
    } catch (const ApiException &failure) {
        if (shownForm)
            TransientMessageHost::of(shownForm)->showReplacing(failure.message());
    } catch (...) {
        unexpected = std::current_exception();
    }

    setBusy(false);
    if (unexpected)
        std::rethrow_exception(unexpected);
    co_return succeeded && shownForm;
}
