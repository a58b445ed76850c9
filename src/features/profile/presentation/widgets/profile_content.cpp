/*
 * Builds the profile page: a pull-to-refresh scroll area whose column, at most 720 wide and
 * centred, holds the header, the account, security, sessions and appearance sections, and a
 * sign-out row. setUser stores the user and fills the rows through showUser. retranslate sets
 * every title and then calls showUser again, so the subtitles follow the language too. Tapping a
 * row opens a sheet or dialog, and confirmSuccess awaits its result and shows a transient message
 * only when it ends with true. The pull gesture is passed on as refreshRequested, and
 * setRefreshing is handed to the area.
 */
#include "features/profile/presentation/widgets/profile_content.h"

#include "core/localization/app_localizations.h"
#include "core/ui/pull_to_refresh_area.h"
#include "core/ui/run_showing_failures.h"
#include "core/ui/scroll_area_name.h"
#include "core/ui/toggle_switch.h"
#include "core/ui/transient_message_host.h"
#include "features/auth/application/auth_controller.h"
#include "features/profile/presentation/widgets/appearance_section.h"
#include "features/profile/presentation/widgets/profile_header.h"
#include "features/profile/presentation/widgets/profile_section.h"
#include "features/profile/presentation/widgets/profile_sheets.h"
#include "features/profile/presentation/widgets/sessions_section.h"
#include "features/profile/presentation/widgets/two_factor_dialogs.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Maximum width of the content column; on a wider window the row layout keeps it centred.
constexpr int widestColumn = 720;
// As many recovery codes left as make the row a warning to get new ones.
constexpr int fewRecoveryCodes = 2;

} // namespace

ProfileContent::ProfileContent(AppScope &scope, QWidget *parent)
    : TranslatedWidget(parent)
    , m_scope(scope)
    , m_area(new PullToRefreshArea(this))
    , m_header(new ProfileHeader(scope))
{
    setObjectName(QStringLiteral("profileContent"));
    auto *column = new QVBoxLayout;
    column->setContentsMargins(16, 20, 16, 20);
    column->setSpacing(16);
    column->addWidget(m_header);
    // The create helpers assign the row pointers that openEditRows and retranslate use, so both
    // run only after the column is built.
    column->addWidget(createAccountSection());
    column->addWidget(createSecuritySection());
    column->addWidget(new SessionsSection(scope));
    column->addWidget(new AppearanceSection(scope));
    column->addWidget(createSignOutSection(scope));
    column->addStretch();

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("profilePage"));
    auto *centred = new QHBoxLayout(page);
    centred->setContentsMargins(0, 0, 0, 0);
    auto *limited = new QWidget(page);
    limited->setMaximumWidth(widestColumn);
    limited->setLayout(column);
    centred->addWidget(limited);
    m_area->setWidget(page);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
    connect(m_area, &PullToRefreshArea::refreshRequested, this, &ProfileContent::refreshRequested);
    openEditRows();
    retranslate();
}

void ProfileContent::openEditRows()
{
    m_name->setTapAction([this] {
        // Each tap reads m_user at that moment, so the sheet opens with the latest stored name or
        // address.
        confirmSuccess(showEditNameSheet(m_name, m_scope, m_user->fullName()),
                       AppLocalizations::of().t(u"profile.nameUpdated"));
    });
    m_email->setTapAction([this] {
        confirmSuccess(showChangeEmailSheet(m_email, m_scope, m_user->email()),
                       AppLocalizations::of().t(u"profile.emailChangeSent"));
    });
    m_password->setTapAction([this] {
        confirmSuccess(showChangePasswordSheet(m_password, m_scope),
                       AppLocalizations::of().t(u"profile.passwordChanged"));
    });
    // The switch only asks: turning it on opens the setup dialog and turning it off opens the
    // disable dialog, while its checked state is set from the user in showUser.
    connect(m_twoFactorSwitch, &ToggleSwitch::changeRequested, this, [this](bool on) {
        if (on)
            confirmSuccess(showTwoFactorSetupDialog(m_twoFactorSwitch, m_scope),
                           AppLocalizations::of().t(u"profile.twoFactorEnabled"));
        else
            confirmSuccess(showTwoFactorDisableDialog(m_twoFactorSwitch, m_scope),
                           AppLocalizations::of().t(u"profile.twoFactorDisabled"));
    });
    m_recoveryCodes->setTapAction([this] {
        confirmSuccess(showNewRecoveryCodesDialog(m_recoveryCodes, m_scope),
                       AppLocalizations::of().t(u"profile.recoveryCodesRenewed"));
    });
}

QCoro::Task<> ProfileContent::confirmSuccess(QCoro::Task<std::optional<bool>> modal, QString message)
{
    // The page may be destroyed while the modal is open, so the guard is checked after the await.
    const QPointer<ProfileContent> self(this);
    const std::optional<bool> result = co_await modal;
    // An empty result and false both show nothing; only true shows the message.
    if (result == true && self)
        TransientMessageHost::of(self)->showReplacing(message);
}

QWidget *ProfileContent::createAccountSection()
{
    m_account = new ProfileSection(QStringLiteral("accountSection"), Icon::PersonOutline);
    m_name = new ProfileActionTile(QStringLiteral("nameRow"), Icon::Badge);
    m_email = new ProfileActionTile(QStringLiteral("emailRow"), Icon::AlternateEmail);
    m_account->addRow(m_name);
    m_account->addRow(new ProfileTileDivider);
    m_account->addRow(m_email);
    return m_account;
}

QWidget *ProfileContent::createSecuritySection()
{
    m_security = new ProfileSection(QStringLiteral("securitySection"), Icon::Shield);
    m_password = new ProfileActionTile(QStringLiteral("passwordRow"), Icon::LockOutline);
    m_twoFactor = new ProfileActionTile(QStringLiteral("twoFactorRow"), Icon::Security);
    // The switch is the row's trailing widget and is parented to it.
    m_twoFactorSwitch = new ToggleSwitch(QStringLiteral("twoFactorSwitch"), m_twoFactor);
    m_twoFactor->setTrailing(m_twoFactorSwitch);
    // Offered whenever two-factor is on, also by a service that does not count the codes.
    m_recoveryCodesDivider = new ProfileTileDivider;
    m_recoveryCodes = new ProfileActionTile(QStringLiteral("recoveryCodesRow"), Icon::Key);
    m_security->addRow(m_password);
    m_security->addRow(new ProfileTileDivider);
    m_security->addRow(m_twoFactor);
    m_security->addRow(m_recoveryCodesDivider);
    m_security->addRow(m_recoveryCodes);
    return m_security;
}

QWidget *ProfileContent::createSignOutSection(AppScope &scope)
{
    m_session = new ProfileSection(QStringLiteral("sessionSection"), Icon::Power);
    m_signOut = new ProfileActionTile(QStringLiteral("signOutRow"), Icon::Logout, ProfileActionTile::Look::Destructive);
    // At once, without asking: the router then leaves for the sign-in screen. A sign-out that
    // left the token stored stays here and says so.
    m_signOut->setTapAction([this, &scope] {
        runShowingFailures(this, scope.read(authControllerProvider).logout(),
                           AppLocalizations::of().t(u"auth.signOutFailed"));
    });
    m_session->addRow(m_signOut);
    return m_session;
}

void ProfileContent::setUser(const User &user)
{
    // m_user stays empty until the first call; showUser and the tap actions read it.
    m_user = user;
    m_header->setUser(user);
    showUser();
}

void ProfileContent::setRefreshing(bool refreshing)
{
    m_area->setRefreshing(refreshing);
}

void ProfileContent::retranslate()
{
    const AppLocalizations &texts = AppLocalizations::of();
    nameScrollArea(m_area, texts.t(u"profile.title"));
    m_account->setTitle(texts.t(u"profile.account"));
    m_name->setTitle(texts.t(u"profile.name"));
    m_email->setTitle(texts.t(u"profile.emailAddress"));
    m_security->setTitle(texts.t(u"profile.security"));
    m_password->setTitle(texts.t(u"profile.changePassword"));
    m_password->setSubtitle(texts.t(u"profile.changePasswordHint"));
    m_twoFactor->setTitle(texts.t(u"profile.twoFactor"));
    m_twoFactorSwitch->setAccessibleName(texts.t(u"profile.twoFactor"));
    m_recoveryCodes->setTitle(texts.t(u"profile.newRecoveryCodes"));
    m_session->setTitle(texts.t(u"profile.session"));
    m_signOut->setTitle(texts.t(u"home.logout"));
    // Subtitles built from the user hold translated texts too, so they are rebuilt here; before
    // any user is set this returns at once.
    showUser();
}

void ProfileContent::showUser()
{
    if (!m_user)
        return;
    const AppLocalizations &texts = AppLocalizations::of();
    // An empty name shows the profile.nameEmpty text instead of a blank subtitle.
    m_name->setSubtitle(m_user->fullName().isEmpty() ? texts.t(u"profile.nameEmpty") : m_user->fullName());
    m_email->setSubtitle(m_user->email());
    const bool twoFactor = m_user->twoFactorEnabled();
    m_twoFactor->setIcon(twoFactor ? Icon::VerifiedUser : Icon::Security);
    m_twoFactor->setSubtitle(texts.t(twoFactor ? u"profile.enabled" : u"profile.disabled"));
    // The switch shows the stored state; a change only appears here once a new user is set.
    m_twoFactorSwitch->setChecked(twoFactor);
    showRecoveryCodes();
}

void ProfileContent::showRecoveryCodes()
{
    // Called only from showUser after its check, so m_user is set here; the row and its divider
    // hide together when two-factor is off.
    const bool twoFactor = m_user->twoFactorEnabled();
    m_recoveryCodesDivider->setVisible(twoFactor);
    m_recoveryCodes->setVisible(twoFactor);
    const AppLocalizations &texts = AppLocalizations::of();
    const std::optional<User::RecoveryCodeCount> &count = m_user->recoveryCodes();
    // Example: a total of 10 with 2 left gives the plural text for 10 with left filled in as 2,
    // plus the warning, as 2 is at most fewRecoveryCodes; with no count both are empty.
    m_recoveryCodes->setSubtitle(
        count ? texts.plural(u"profile.recoveryCodesLeft", count->total, {{QStringLiteral("left"), count->left}})
              : QString());
    m_recoveryCodes->setWarning(count && count->left <= fewRecoveryCodes ? texts.t(u"profile.recoveryCodesLow")
                                                                         : QString());
}
