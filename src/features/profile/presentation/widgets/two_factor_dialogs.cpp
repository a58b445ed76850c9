#include "features/profile/presentation/widgets/two_factor_dialogs.h"

#include "core/localization/app_localizations.h"
#include "core/ui/code_field.h"
#include "core/ui/modal_host.h"
#include "features/profile/application/profile_controller.h"
#include "features/profile/presentation/widgets/two_factor_code_form.h"
#include "features/profile/presentation/widgets/two_factor_dialog_shell.h"
#include "features/profile/presentation/widgets/two_factor_setup_content.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Takes a one-time code or, for a user whose phone is gone, a recovery code.
class TwoFactorDisableContent : public TwoFactorDialogShell
{
public:
    explicit TwoFactorDisableContent(AppScope &scope)
        : TwoFactorDialogShell(AppLocalizations::of().t(u"twoFactor.disableTitle"))
    {
        setObjectName(QStringLiteral("twoFactorDisableDialog"));
        const AppLocalizations &texts = AppLocalizations::of();
        auto *form = new TwoFactorCodeForm(QStringLiteral("twoFactorDisableButton"), texts.t(u"twoFactor.disable"),
                                           texts.t(u"twoFactor.disableError"), CodeField::recoveryCodeLength,
                                           [&scope](QString code) { return scope.read(profileControllerProvider).disableTwoFactor(std::move(code)); });
        connect(form, &TwoFactorCodeForm::succeeded, this, [this] { finish(true); });
        connect(form, &TwoFactorCodeForm::cancelled, this, [this] { finish(false); });

        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        column->addWidget(infoLabel(QStringLiteral("twoFactorDisableInfo"), texts.t(u"twoFactor.disableInfo")));
        column->addWidget(form);
        setBody(body);
    }
};

} // namespace

QCoro::Task<std::optional<bool>> showTwoFactorSetupDialog(QWidget *opener, AppScope &scope)
{
    return ModalHost::showDialog(opener, new TwoFactorSetupContent(scope), ModalHost::OutsideClick::Ignored);
}

QCoro::Task<std::optional<bool>> showTwoFactorDisableDialog(QWidget *opener, AppScope &scope)
{
    return ModalHost::showDialog(opener, new TwoFactorDisableContent(scope), ModalHost::OutsideClick::Dismisses);
}
