/*
 * Defines the sheet that edits the display name, prefilled with the current one, and the function
 * that opens it; submit validates the single field, trims it and hands it to the SheetFrame send
 * helper under the key full_name.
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

constexpr int buttonGap = 24;

// The display name; an unchanged name is sent like any other.
class EditNameSheet : public SheetFrame
{
public:
    EditNameSheet(AppScope &scope, const QString &currentName)
        : SheetFrame(QStringLiteral("editNameSheet"))
        , m_scope(scope)
        , m_name(new AuthTextField(QStringLiteral("nameField"), Icon::Badge))
        , m_save(new LoadingButton(QStringLiteral("saveNameButton")))
    {
        m_name->setText(currentName);
        // The field label used in the error message is looked up at each validation, so it follows
        // a language change made while the sheet is open.
        m_name->setValidator([](const QString &value) {
            return Validators::requiredField(value, AppLocalizations::of().t(u"auth.nameFieldLabel"));
        });

        addToForm(m_name);
        addToForm(m_save, buttonGap);

        connect(m_name, &AuthTextField::submitted, this, &EditNameSheet::submit);
        connect(m_save, &QPushButton::clicked, this, &EditNameSheet::submit);
        retranslate();
    }

protected:
    void retranslate() override
    {
        const AppLocalizations &l10n = AppLocalizations::of();
        setHeading(l10n.t(u"sheets.editNameTitle"));
        m_name->setLabel(l10n.t(u"auth.fullName"));
        m_save->setLabel(l10n.t(u"common.save"));
    }

private:
    QCoro::Task<> submit()
    {
        // With only one field, validate() stands in for validateAll; a running request makes
        // further submits no-ops.
        if (m_save->isBusy() || !m_name->validate())
            co_return;
        ProfileController &profile = m_scope.read(profileControllerProvider);
        // Trimmed only here, after validation has seen the text as typed.
        const QString name = m_name->text().trimmed();
        QCoro::Task<> sending =
            send(m_save, m_name, AppLocalizations::of().t(u"sheets.nameSaveError"),
                 [&profile, name] { return profile.changeName(name); }, {m_name->sentAs(QStringLiteral("full_name"))});
        co_await sending;
    }

    AppScope &m_scope;
    AuthTextField *m_name;
    LoadingButton *m_save;
};

} // namespace

// Opens the sheet through ModalHost::showSheet and returns its task.
QCoro::Task<std::optional<bool>> showEditNameSheet(QWidget *opener, AppScope &scope, QString currentName)
{
    return ModalHost::showSheet(opener, new EditNameSheet(scope, currentName));
}
