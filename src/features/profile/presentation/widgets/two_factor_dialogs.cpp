/*
 * Builds the disable and new-recovery-codes dialogs on the shared two-factor shell, and opens them
 * and the setup dialog through the modal host. Each body is an info label above a code form. The
 * form's submit runs a controller call, its signals end the dialog through finish, and its cancel
 * button goes to setBody so Esc can press it where Esc cancels. The new-codes dialog does not
 * finish on success: it swaps in the recovery codes, and only their done button closes it.
 */
#include "features/profile/presentation/widgets/two_factor_dialogs.h"

#include "core/localization/app_localizations.h"
#include "core/ui/code_field.h"
#include "core/ui/modal_host.h"
#include "core/ui/secret_clipboard.h"
#include "features/profile/application/profile_controller.h"
#include "features/profile/presentation/widgets/two_factor_code_form.h"
#include "features/profile/presentation/widgets/two_factor_dialog_shell.h"
#include "features/profile/presentation/widgets/two_factor_setup_content.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Takes a one-time code or, for a user whose phone is gone, a recovery code.
class TwoFactorDisableContent : public TwoFactorDialogShell
{
public:
    // Esc keeps the shell's default and dismisses, so a dismissed disable dialog gives none rather
    // than false.
    explicit TwoFactorDisableContent(AppScope &scope)
        : TwoFactorDialogShell(AppLocalizations::of().t(u"twoFactor.disableTitle"))
    {
        setObjectName(QStringLiteral("twoFactorDisableDialog"));
        const AppLocalizations &texts = AppLocalizations::of();
        auto *form = new TwoFactorCodeForm(
            QStringLiteral("twoFactorDisableButton"), texts.t(u"twoFactor.disable"), texts.t(u"twoFactor.disableError"),
            CodeField::recoveryCodeLength,
            [&scope](QString code) { return scope.read(profileControllerProvider).disableTwoFactor(std::move(code)); });
        // Success closes with true at once, since turning the feature off leaves no codes to show.
        connect(form, &TwoFactorCodeForm::succeeded, this, [this] { finish(true); });
        connect(form, &TwoFactorCodeForm::cancelled, this, [this] { finish(false); });

        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        column->addWidget(infoLabel(QStringLiteral("twoFactorDisableInfo"), texts.t(u"twoFactor.disableInfo")));
        column->addWidget(form);
        setBody(body, form->cancelButton());
    }
};

// Takes a current code from the authenticator app, never a recovery code, and then shows the
// new set of codes.
class NewRecoveryCodesContent : public TwoFactorDialogShell
{
public:
    // With Escape::Cancels, Esc presses the form's cancel button while the form shows and does
    // nothing once the new codes are up.
    explicit NewRecoveryCodesContent(AppScope &scope)
        : TwoFactorDialogShell(AppLocalizations::of().t(u"profile.newRecoveryCodes"), Escape::Cancels)
        , m_scope(scope)
    {
        setObjectName(QStringLiteral("newRecoveryCodesDialog"));
        const AppLocalizations &texts = AppLocalizations::of();
        auto *form = new TwoFactorCodeForm(QStringLiteral("newRecoveryCodesButton"), texts.t(u"twoFactor.newCodes"),
                                           texts.t(u"twoFactor.newCodesError"), CodeField::oneTimeCodeLength,
                                           [this](QString code) { return regenerate(std::move(code)); });
        connect(form, &TwoFactorCodeForm::cancelled, this, [this] { finish(false); });

        auto *body = new QWidget;
        body->setObjectName(QStringLiteral("newRecoveryCodesForm"));
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        column->addWidget(infoLabel(QStringLiteral("newRecoveryCodesInfo"), texts.t(u"twoFactor.newCodesInfo")));
        column->addWidget(form);
        setBody(body, form->cancelButton());
    }

private:
    // Shows the codes that take the place of the old ones.
    QCoro::Task<> regenerate(QString code)
    {
        // The dialog may be destroyed while the call is awaited, and the guard keeps the codes
        // from being shown on a deleted widget.
        const QPointer<NewRecoveryCodesContent> self(this);
        QCoro::Task<QStringList> regenerating =
            m_scope.read(profileControllerProvider).regenerateRecoveryCodes(std::move(code));
        // A failure of the controller call is not caught here and leaves through the returned
        // task.
        const QStringList recoveryCodes = co_await regenerating;
        if (self)
            showRecoveryCodes(m_scope.read(secretClipboardProvider), recoveryCodes);
    }

    // Held by reference, so the scope must outlive the dialog.
    AppScope &m_scope;
};

} // namespace

QCoro::Task<std::optional<bool>> showTwoFactorSetupDialog(QWidget *opener, AppScope &scope)
{
    // Outside clicks are ignored so a stray click cannot drop a half-done setup.
    return ModalHost::showDialog(opener, new TwoFactorSetupContent(scope), ModalHost::OutsideClick::Ignored);
}

QCoro::Task<std::optional<bool>> showTwoFactorDisableDialog(QWidget *opener, AppScope &scope)
{
    // An outside click dismisses and gives none, since closing this dialog loses nothing.
    return ModalHost::showDialog(opener, new TwoFactorDisableContent(scope), ModalHost::OutsideClick::Dismisses);
}

QCoro::Task<std::optional<bool>> showNewRecoveryCodesDialog(QWidget *opener, AppScope &scope)
{
    // Ignored as in setup: once made, the new codes are the only ones that work.
    return ModalHost::showDialog(opener, new NewRecoveryCodesContent(scope), ModalHost::OutsideClick::Ignored);
}
