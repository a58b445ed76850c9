#pragma once

#include "core/ui/translated_widget.h"
#include "features/auth/data/models/user.h"

#include <QCoroTask>

#include <optional>

class AppScope;
class ProfileActionTile;
class ProfileHeader;
class ProfileSection;
class ProfileTileDivider;
class PullToRefreshArea;
class ToggleSwitch;

// The profile screen's content for one user: a column at most 720 wide, centred, of the
// header, the account and security sections, the signed-in devices, appearance and sign-out,
// that can be pulled down at its top to refresh.
class ProfileContent : public TranslatedWidget
{
    Q_OBJECT

public:
    explicit ProfileContent(AppScope &scope, QWidget *parent = nullptr);

    // A new user redraws the rows; the header keeps its entrance.
    void setUser(const User &user);
    void setRefreshing(bool refreshing);

signals:
    void refreshRequested();

protected:
    void retranslate() override;

private:
    QWidget *createAccountSection();
    QWidget *createSecuritySection();
    QWidget *createSignOutSection(AppScope &scope);
    void showUser();
    void showRecoveryCodes();
    void openEditRows();
    // After a sheet or dialog: only a result of exactly true, with the content still shown,
    // is confirmed, and the message on show makes way for it.
    QCoro::Task<> confirmSuccess(QCoro::Task<std::optional<bool>> modal, QString message);

    AppScope &m_scope;
    PullToRefreshArea *m_area;
    ProfileHeader *m_header;
    ProfileSection *m_account;
    ProfileActionTile *m_name;
    ProfileActionTile *m_email;
    ProfileSection *m_security;
    ProfileActionTile *m_password;
    ProfileActionTile *m_twoFactor;
    ToggleSwitch *m_twoFactorSwitch;
    ProfileTileDivider *m_recoveryCodesDivider;
    ProfileActionTile *m_recoveryCodes;
    ProfileSection *m_session;
    ProfileActionTile *m_signOut;
    std::optional<User> m_user;
};
