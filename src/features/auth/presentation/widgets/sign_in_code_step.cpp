/*
 * Shows one of two code fields at a time and sends the shown field's code through the operation
 * given at construction. The sign-in button and Return in either field all lead to submit. Submit
 * checks that the code is complete, runs the operation while the buttons are disabled, and on a
 * refusal puts the service's message in the error banner. Switching codes, restart and
 * construction all go through useRecoveryCode, which clears the error and retranslates, so the
 * info text and the switch label follow the mode.
 */
#include "features/auth/presentation/widgets/sign_in_code_step.h"

#include "core/localization/app_localizations.h"
#include "core/ui/code_field.h"
#include "core/ui/error_banner.h"
#include "core/ui/form_button.h"
#include "core/ui/form_submission.h"
#include "core/ui/loading_button.h"
#include "core/ui/transient_message_host.h"
#include "core/utils/validators.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int infoGap = 16;
constexpr int errorGap = 8;
constexpr int buttonGap = 16;

} // namespace

SignInCodeStep::SignInCodeStep(Operation signIn, QWidget *parent)
    : TranslatedWidget(parent)
    , m_signIn(std::move(signIn))
    , m_info(new QLabel)
    , m_oneTimeCode(new CodeField(CodeField::oneTimeCodeLength))
    , m_recoveryCode(new CodeField(CodeField::recoveryCodeLength))
    , m_error(new ErrorBanner)
    , m_switchCode(new FormButton(QStringLiteral("signInCodeSwitchButton"), FormButton::Look::Text))
    , m_signInButton(new LoadingButton(QStringLiteral("signInCodeButton")))
    , m_back(new FormButton(QStringLiteral("signInCodeBackButton"), FormButton::Look::Text))
{
    setObjectName(QStringLiteral("signInCodeStep"));
    m_info->setObjectName(QStringLiteral("signInCodeInfo"));
    m_info->setWordWrap(true);
    m_oneTimeCode->setObjectName(QStringLiteral("signInOneTimeCodeField"));
    m_recoveryCode->setObjectName(QStringLiteral("signInRecoveryCodeField"));
    m_error->setObjectName(QStringLiteral("signInCodeError"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_info);
    column->addSpacing(infoGap);
    column->addWidget(m_oneTimeCode);
    column->addWidget(m_recoveryCode);
    column->addSpacing(errorGap);
    column->addWidget(m_error);
    column->addWidget(m_switchCode, 0, Qt::AlignRight);
    column->addSpacing(buttonGap);
    column->addWidget(m_signInButton);
    column->addWidget(m_back);
    // The hidden code field takes no focus, so Tab goes from the shown field straight to the
    // switch.
    setTabOrder(m_oneTimeCode, m_recoveryCode);
    setTabOrder(m_recoveryCode, m_switchCode);
    setTabOrder(m_switchCode, m_signInButton);
    setTabOrder(m_signInButton, m_back);

    for (CodeField *field : {m_oneTimeCode, m_recoveryCode})
        connect(field, &QLineEdit::returnPressed, this, &SignInCodeStep::submit);
    connect(m_signInButton, &QPushButton::clicked, this, &SignInCodeStep::submit);
    // The field that had the focus is now hidden, so the focus moves to the newly shown one.
    connect(m_switchCode, &QPushButton::clicked, this, [this] {
        useRecoveryCode(!m_recovery);
        activeField()->setFocus();
    });
    connect(m_back, &QPushButton::clicked, this, &SignInCodeStep::backRequested);
    // useRecoveryCode ends in retranslate, so the labels and the info text get their first texts
    // here.
    useRecoveryCode(false);
}

void SignInCodeStep::restart()
{
    m_oneTimeCode->clear();
    m_recoveryCode->clear();
    m_error->setMessage(QString());
    useRecoveryCode(false);
}

CodeField *SignInCodeStep::activeField() const
{
    return m_recovery ? m_recoveryCode : m_oneTimeCode;
}

QCoro::Task<> SignInCodeStep::submit()
{
    // Without this, Return in a field during a running sign-in would start a second one.
    if (m_signInButton->isBusy())
        co_return;
    const AppLocalizations &texts = AppLocalizations::of();
    const QString code = activeField()->code();
    // An incomplete code never reaches the service. The message names the kind of code asked for,
    // for example the recovery code when that field is shown.
    if (!Validators::isCompleteCode(code)) {
        m_error->setMessage(texts.t(m_recovery ? u"auth.recoveryCodeRequired" : u"twoFactor.codeRequired"));
        co_return;
    }

    // A successful sign-in takes this screen away; the notice belongs to the window.
    const QPointer<QWidget> window(this->window());
    // Copied before the wait, because after a successful sign-in the step may no longer exist to
    // read m_recovery from.
    const bool recovery = m_recovery;
    const QPointer<SignInCodeStep> self(this);
    // Filled by the operation when the service refuses the code and left empty on success. The
    // lambda captures it by reference, which holds because this frame awaits the submission below.
    std::optional<QString> refusal;
    QCoro::Task<bool> submission = submitWhileBusy(
        this,
        [self](bool busy) {
            if (self)
                self->setBusy(busy);
        },
        m_error, activeField(), texts.t(u"errors.unknown"),
        [signIn = m_signIn, code, &refusal]() -> QCoro::Task<> {
            QCoro::Task<std::optional<QString>> signingIn = signIn(code);
            refusal = co_await signingIn;
        });
    // True only while the step is still shown.
    const bool answered = co_await submission;
    if (answered && refusal) {
        // The focus first, so that a screen reader announces the message after it.
        activeField()->setFocus();
        m_error->setMessage(*refusal);
    } else if (answered && recovery && window) {
        TransientMessageHost::of(window)->enqueue(AppLocalizations::of().t(u"auth.recoveryCodeUsed"));
    }
}

void SignInCodeStep::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of();
    // The info text depends on the mode, which is why useRecoveryCode calls this on every switch.
    m_info->setText(texts.t(m_recovery ? u"auth.recoveryCodeInfo" : u"auth.oneTimeCodeInfo"));
    m_oneTimeCode->setAccessibleName(texts.t(u"twoFactor.codeLabel"));
    m_recoveryCode->setAccessibleName(texts.t(u"auth.recoveryCodeLabel"));
    for (CodeField *field : {m_oneTimeCode, m_recoveryCode})
        field->setAccessibleDescription(m_info->text());
    // The switch always names the other kind of code.
    m_switchCode->setLabel(texts.t(m_recovery ? u"auth.useOneTimeCode" : u"auth.useRecoveryCode"));
    m_signInButton->setLabel(texts.t(u"auth.login"));
    m_back->setLabel(texts.t(u"common.back"));
}

void SignInCodeStep::useRecoveryCode(bool recovery)
{
    m_recovery = recovery;
    m_oneTimeCode->setVisible(!recovery);
    m_recoveryCode->setVisible(recovery);
    // An error about one kind of code would mislead once the other field is shown.
    m_error->setMessage(QString());
    retranslate();
}

void SignInCodeStep::setBusy(bool busy)
{
    // The button disables itself. The switch and back are disabled too, so that neither the mode
    // nor the screen changes under a running sign-in.
    m_signInButton->setBusy(busy);
    m_switchCode->setEnabled(!busy);
    m_back->setEnabled(!busy);
}
