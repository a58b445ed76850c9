/*
 * Defines the sheet that asks for a new email address and the current password, and the function
 * that opens it. On submit it validates both fields and refuses an address equal to the current
 * one apart from letter case. It then hands the request, the error text and the field-to-key pairs
 * to the SheetFrame send helper and awaits its end. Texts are set in retranslate, which the
 * constructor calls once so the sheet opens already labelled.
 */
#include "features/profile/presentation/widgets/profile_sheets.h"

#include "core/localization/app_localizations.h"
#include "core/theme/theme_properties.h"
#include "core/ui/auth_text_field.h"
#include "core/ui/error_banner.h"
#include "core/ui/loading_button.h"
#include "core/ui/modal_host.h"
#include "core/utils/validators.h"
#include "features/profile/application/profile_controller.h"
#include "features/profile/presentation/widgets/sheet_frame.h"

#include <QLabel>

namespace {

// Gaps passed to addToForm: 16 between the fields, 24 before the button; the info label gets the
// default.
constexpr int fieldGap = 16;
constexpr int buttonGap = 24;

// Starts a change of address, confirmed with the current password. The address the user
// already has is refused here, before anything is sent.
class ChangeEmailSheet : public SheetFrame
{
public:
    ChangeEmailSheet(AppScope &scope, const QString &currentEmail)
        : SheetFrame(QStringLiteral("changeEmailSheet"))
        , m_scope(scope)
        , m_currentEmail(currentEmail)
        , m_info(new QLabel)
        , m_newEmail(new AuthTextField(QStringLiteral("newEmailField"), Icon::AlternateEmail))
        , m_password(new AuthTextField(QStringLiteral("currentPasswordField"), Icon::LockOutline))
        , m_send(new LoadingButton(QStringLiteral("sendConfirmationButton")))
    {
        m_info->setObjectName(QStringLiteral("emailChangeInfo"));
        m_info->setTextFormat(Qt::PlainText);
        m_info->setWordWrap(true);
        ThemeProperties::setTextStyle(m_info, TextStyle::BodySmall);
        ThemeProperties::setThemeRole(m_info, "muted");

        // Enter in the address field moves on to the password field; only the password field's
        // submitted signal starts the request, as the button does.
        m_newEmail->setInputKind(AuthTextField::InputKind::Email);
        m_newEmail->setValidator([](const QString &value) { return Validators::email(value); });
        m_newEmail->setNextField(m_password);
        m_password->setSecret(true);
        m_password->setValidator([](const QString &value) { return Validators::password(value); });

        addToForm(m_info);
        addToForm(m_newEmail, fieldGap);
        addToForm(m_password, fieldGap);
        addToForm(m_send, buttonGap);

        connect(m_password, &AuthTextField::submitted, this, &ChangeEmailSheet::submit);
        connect(m_send, &QPushButton::clicked, this, &ChangeEmailSheet::submit);
        retranslate();
    }

protected:
    void retranslate() override
    {
        const AppLocalizations &l10n = AppLocalizations::of();
        setHeading(l10n.t(u"sheets.editEmailTitle"));
        m_info->setText(l10n.t(u"sheets.emailChangeInfo"));
        m_newEmail->setLabel(l10n.t(u"sheets.newEmail"));
        m_password->setLabel(l10n.t(u"sheets.currentPassword"));
        m_send->setLabel(l10n.t(u"sheets.sendConfirmation"));
    }

private:
    QCoro::Task<> submit()
    {
        // A second click or Enter while the request is running is dropped, and validateAll checks
        // both fields before anything else runs.
        if (m_send->isBusy() || !AuthTextField::validateAll({m_newEmail, m_password}))
            co_return;
        const AppLocalizations &l10n = AppLocalizations::of();
        // Letters keep the case typed; only the comparison ignores it. The current address is
        // compared as the caller gave it.
        const QString newEmail = m_newEmail->text().trimmed();
        if (newEmail.toLower() == m_currentEmail.toLower()) {
            m_newEmail->setFocus();
            banner()->setMessage(l10n.t(u"sheets.emailAlreadyCurrent"));
            co_return;
        }
        ProfileController &profile = m_scope.read(profileControllerProvider);
        const QString password = m_password->text();
        // A refusal most often means a mistyped current password.
        QCoro::Task<> sending = send(
            m_send, m_password, l10n.t(u"sheets.emailChangeError"),
            [&profile, password, newEmail] { return profile.changeEmail(password, newEmail); },
            {m_newEmail->sentAs(QStringLiteral("new_email")), m_password->sentAs(QStringLiteral("current_password"))});
        // The lambda holds copies of the password and address taken above, so edits to the fields
        // while the request runs do not change what is sent.
        co_await sending;
    }

    AppScope &m_scope;
    const QString m_currentEmail;
    QLabel *m_info;
    AuthTextField *m_newEmail;
    AuthTextField *m_password;
    LoadingButton *m_send;
};

} // namespace

// Returns the task of ModalHost::showSheet for a new sheet; ProfileContent::confirmSuccess tests
// its optional<bool> result for true.
QCoro::Task<std::optional<bool>> showChangeEmailSheet(QWidget *opener, AppScope &scope, QString currentEmail)
{
    return ModalHost::showSheet(opener, new ChangeEmailSheet(scope, currentEmail));
}
