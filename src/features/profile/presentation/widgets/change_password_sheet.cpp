/*
 * Defines the sheet for changing the password and the function that opens it. Three secret fields
 * are chained so Enter moves from current to new to confirmation. Enter in the last one, or the
 * button, runs submit, which validates all three and hands the current and new password to the
 * SheetFrame send helper.
 */
#include "features/profile/presentation/widgets/profile_sheets.h"

#include "core/localization/app_localizations.h"
#include "core/ui/auth_text_field.h"
#include "core/ui/loading_button.h"
#include "core/ui/modal_host.h"
#include "core/utils/validators.h"
#include "features/profile/application/profile_controller.h"
#include "features/profile/presentation/widgets/sheet_frame.h"

namespace {

// Gaps passed to addToForm: 16 between the fields, 24 before the button.
constexpr int fieldGap = 16;
constexpr int buttonGap = 24;

// The current password and a new one typed twice; the repetition is only checked here, never
// sent. The current one is held to the same rule as a new password.
class ChangePasswordSheet : public SheetFrame
{
public:
    explicit ChangePasswordSheet(AppScope &scope)
        : SheetFrame(QStringLiteral("changePasswordSheet"))
        , m_scope(scope)
        , m_current(new AuthTextField(QStringLiteral("currentPasswordField"), Icon::LockOutline))
        , m_new(new AuthTextField(QStringLiteral("newPasswordField"), Icon::LockReset))
        , m_confirmation(new AuthTextField(QStringLiteral("confirmPasswordField"), Icon::LockReset))
        , m_change(new LoadingButton(QStringLiteral("changePasswordButton")))
    {
        for (AuthTextField *field : {m_current, m_new, m_confirmation})
            field->setSecret(true);
        const auto password = [](const QString &value) { return Validators::password(value); };
        m_current->setValidator(password);
        m_new->setValidator(password);
        // The confirmation is checked against m_new's text at the moment of validation, so a new
        // password edited after the confirmation was typed is caught on submit.
        m_confirmation->setValidator(
            [this](const QString &value) { return Validators::confirmPassword(value, m_new->text()); });
        m_current->setNextField(m_new);
        m_new->setNextField(m_confirmation);

        addToForm(m_current);
        addToForm(m_new, fieldGap);
        addToForm(m_confirmation, fieldGap);
        addToForm(m_change, buttonGap);

        connect(m_confirmation, &AuthTextField::submitted, this, &ChangePasswordSheet::submit);
        connect(m_change, &QPushButton::clicked, this, &ChangePasswordSheet::submit);
        retranslate();
    }

protected:
    // The heading and the button share the profile.changePassword text.
    void retranslate() override
    {
        const AppLocalizations &l10n = AppLocalizations::of();
        setHeading(l10n.t(u"profile.changePassword"));
        m_current->setLabel(l10n.t(u"sheets.currentPassword"));
        m_new->setLabel(l10n.t(u"sheets.newPassword"));
        m_confirmation->setLabel(l10n.t(u"sheets.confirmNewPassword"));
        m_change->setLabel(l10n.t(u"profile.changePassword"));
    }

private:
    QCoro::Task<> submit()
    {
        // Dropped while a request is running; validateAll checks every field, the confirmation
        // included.
        if (m_change->isBusy() || !AuthTextField::validateAll({m_current, m_new, m_confirmation}))
            co_return;
        ProfileController &profile = m_scope.read(profileControllerProvider);
        const QString current = m_current->text();
        const QString chosen = m_new->text();
        // A refusal most often means a mistyped current password.
        QCoro::Task<> sending = send(
            m_change, m_current, AppLocalizations::of().t(u"sheets.passwordChangeError"),
            [&profile, current, chosen] { return profile.changePassword(current, chosen); },
            {m_current->sentAs(QStringLiteral("current_password")), m_new->sentAs(QStringLiteral("new_password"))});
        // The lambda holds copies of both passwords, so edits made while the request runs do not
        // change what is sent.
        co_await sending;
    }

    AppScope &m_scope;
    AuthTextField *m_current;
    AuthTextField *m_new;
    AuthTextField *m_confirmation;
    LoadingButton *m_change;
};

} // namespace

// Opens the sheet through ModalHost::showSheet; ProfileContent tests the awaited optional<bool>
// for true before it reports the change.
QCoro::Task<std::optional<bool>> showChangePasswordSheet(QWidget *opener, AppScope &scope)
{
    return ModalHost::showSheet(opener, new ChangePasswordSheet(scope));
}
