#include "core/ui/form_submission.h"

#include "core/network/api_exception.h"
#include "core/ui/error_banner.h"
#include "core/ui/transient_message_host.h"

#include <QApplication>
#include <QMap>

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
    // Takes the focus after a failure that names none of the fields; none leaves it alone.
    QPointer<QWidget> fieldToFix;
    // Shown for a failure other than an ApiException; without it such a failure is rethrown.
    std::optional<QString> fallback;
};

// The focus first, then the message: screen readers cut short what they are saying when the
// focus moves, so the message is announced after it.
void showFailure(const FailureDisplay &failures, QWidget *focus, const QString &message)
{
    if (focus)
        focus->setFocus();
    failures.show(message);
}

// The service's messages for members of the request; none for a failure it did not word.
QMap<QString, QString> fieldMessagesOf(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &refusal) {
        return refusal.errors().value_or(QMap<QString, QString>());
    } catch (...) {
        return {};
    }
}

// Each named field shows its message before the first of them takes the focus, as a screen
// reader reads the message with the field; the form's general place keeps what the message
// says beyond those, if anything.
void showRefusal(const FailureDisplay &failures, const QString &message, const QMap<QString, QString> &fieldMessages,
                 const RequestFields &fields)
{
    QWidget *firstNamed = nullptr;
    QStringList linesShown;
    for (const RequestField &field : fields) {
        if (!fieldMessages.contains(field.member) || !field.field)
            continue;
        const QString fieldMessage = fieldMessages.value(field.member);
        field.showMessage(fieldMessage);
        linesShown += fieldMessage.split(QLatin1Char('\n'));
        if (!firstNamed)
            firstNamed = field.field;
    }
    if (!firstNamed) {
        showFailure(failures, failures.fieldToFix, message);
        return;
    }
    QStringList rest = message.split(QLatin1Char('\n'));
    rest.removeIf([&linesShown](const QString &line) { return line.trimmed().isEmpty() || linesShown.contains(line); });
    firstNamed->setFocus();
    if (!rest.isEmpty())
        failures.show(rest.join(QLatin1Char('\n')));
}

QCoro::Task<bool> submit(QWidget *form, BusySwitch setBusy, SubmitOperation operation, FailureDisplay failures,
                         RequestFields fields)
{
    if (QWidget *focused = QApplication::focusWidget();
        failures.takesFocusAway && focused && form->isAncestorOf(focused))
        focused->clearFocus();
    setBusy(true);
    failures.clear();

    const QPointer<QWidget> shownForm(form);
    std::exception_ptr failure;
    try {
        QCoro::Task<> running = operation();
        co_await running;
    } catch (...) {
        failure = std::current_exception();
    }
    std::exception_ptr unexpected;
    if (failure) {
        const std::optional<QString> message =
            failures.fallback ? userMessage(failure, *failures.fallback) : userMessage(failure);
        if (!message)
            unexpected = failure;
        else if (shownForm)
            showRefusal(failures, *message, fieldMessagesOf(failure), fields);
    }
    const bool succeeded = !failure;

    setBusy(false);
    if (unexpected)
        std::rethrow_exception(unexpected);
    co_return (succeeded && shownForm);
}

} // namespace

QCoro::Task<bool> submitWhileBusy(QWidget *form, BusySwitch setBusy, SubmitOperation operation, RequestFields fields)
{
    return submit(form, std::move(setBusy), std::move(operation),
                  {.takesFocusAway = true,
                   .clear = [] {},
                   .show = [form](const QString &message) { TransientMessageHost::of(form)->showReplacing(message); },
                   .fieldToFix = nullptr,
                   .fallback = std::nullopt},
                  std::move(fields));
}

QCoro::Task<bool> submitWhileBusy(QWidget *form, BusySwitch setBusy, ErrorBanner *banner, QWidget *fieldToFix,
                                  QString fallback, SubmitOperation operation, RequestFields fields)
{
    const QPointer<ErrorBanner> shownBanner(banner);
    const auto show = [shownBanner](const QString &message) {
        if (shownBanner)
            shownBanner->setMessage(message);
    };
    return submit(form, std::move(setBusy), std::move(operation),
                  {.takesFocusAway = false,
                   .clear = [show] { show(QString()); },
                   .show = show,
                   .fieldToFix = fieldToFix,
                   .fallback = std::move(fallback)},
                  std::move(fields));
}
