/*
 * Collects and submits a two-factor code. submit checks the field with Validators::isCompleteCode,
 * and an incomplete code only gets an error and the focus, with nothing sent. A complete code runs
 * the operation through submitWhileBusy, whose busy switch also disables cancel. The result then
 * emits succeeded or selects the refused code. Cancel only emits cancelled, and the surrounding
 * dialog decides what that means.
 */
#include "features/profile/presentation/widgets/two_factor_code_form.h"

#include "core/localization/app_localizations.h"
#include "core/ui/code_field.h"
#include "core/ui/error_banner.h"
#include "core/ui/form_submission.h"
#include "core/ui/loading_button.h"
#include "core/utils/validators.h"

#include <QPointer>
#include <QVBoxLayout>

TwoFactorCodeForm::TwoFactorCodeForm(const QString &actionName, const QString &actionLabel, QString fallback,
                                     int codeLength, Operation operation, QWidget *parent)
    : QWidget(parent)
    , m_field(new CodeField(codeLength))
    , m_error(new ErrorBanner)
    , m_action(new LoadingButton(actionName))
    , m_cancel(new FormButton(QStringLiteral("twoFactorCancelButton"), FormButton::Look::Text))
    , m_fallback(std::move(fallback))
    , m_operation(std::move(operation))
{
    setObjectName(QStringLiteral("twoFactorCodeForm"));
    m_error->setObjectName(QStringLiteral("twoFactorError"));
    m_action->setLabel(actionLabel);
    m_cancel->setLabel(AppLocalizations::of().t(u"common.cancel"));
    // The click starts submit() at once; its task is not awaited here.
    connect(m_action, &QPushButton::clicked, this, [this] { submit(); });
    connect(m_cancel, &QPushButton::clicked, this, &TwoFactorCodeForm::cancelled);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_field);
    column->addSpacing(8);
    column->addWidget(m_error);
    column->addSpacing(16);
    column->addWidget(m_action);
    column->addWidget(m_cancel);
}

void TwoFactorCodeForm::focusCode()
{
    m_field->setFocus();
}

QAbstractButton *TwoFactorCodeForm::cancelButton() const
{
    return m_cancel;
}

QCoro::Task<> TwoFactorCodeForm::submit()
{
    const QString code = m_field->code();
    if (!Validators::isCompleteCode(code)) {
        m_field->setFocus();
        m_error->setMessage(AppLocalizations::of().t(u"twoFactor.codeRequired"));
        co_return;
    }
    // The busy switch wraps the action button's own and also disables cancel, so the request
    // cannot be cancelled halfway. Cancel is held through a QPointer because the switch may run
    // after the form is gone.
    const BusySwitch actionBusy = m_action->busySwitch();
    const QPointer<FormButton> cancel(m_cancel);
    const BusySwitch busy = [actionBusy, cancel](bool isBusy) {
        actionBusy(isBusy);
        if (cancel)
            cancel->setEnabled(!isBusy);
    };
    // self tells, after the await, whether the form was deleted meanwhile, for example by its
    // dialog closing.
    const QPointer<TwoFactorCodeForm> self(this);
    QCoro::Task<bool> submitting = submitWhileBusy(this, busy, m_error, m_field, m_fallback,
                                                   [operation = m_operation, code] { return operation(code); });
    const bool succeeded = co_await std::move(submitting);
    // Past this point the form is reached only through self.
    if (!self)
        co_return;
    if (succeeded) {
        emit self->succeeded();
    } else {
        // The refused code stays, selected, so that the next one is typed over it.
        self->m_field->selectAll();
    }
}
