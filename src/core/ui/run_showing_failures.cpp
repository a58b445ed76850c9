/*
 * Hands the work to runUnawaited with a handler that turns a failure into a user message and shows
 * it over the window's current transient message.
 */
#include "core/ui/run_showing_failures.h"

#include "core/network/api_exception.h"
#include "core/network/api_messages.h"
#include "core/ui/transient_message_host.h"
#include "core/utils/run_unawaited.h"

#include <QPointer>

void runShowingFailures(QWidget *view, QCoro::Task<> work, std::optional<QString> fallback)
{
    // The QPointer becomes null once the view is destroyed, so a failure that ends after the view
    // closes is dropped unseen.
    runUnawaited(std::move(work), [shownView = QPointer<QWidget>(view), fallback](const std::exception_ptr &failure) {
        if (shownView)
            TransientMessageHost::of(shownView)->showReplacing(
                userMessage(failure, fallback.value_or(ApiMessages::unknownError())));
    });
}
