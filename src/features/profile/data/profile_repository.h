#pragma once

#include "core/scope/app_scope.h"
#include "features/auth/data/models/user.h"
#include "features/profile/data/models/active_session.h"
#include "features/profile/data/models/two_factor_setup.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

class ApiClient;

// The signed-in account's calls to the service: name, password, e-mail address, two-factor
// authentication and signed-in devices. Values are sent exactly as given. Keeps nothing.
//
// Every operation throws ApiException for a failed exchange; a reply of the wrong shape fails
// with FormatError (or std::range_error for a time no date can hold).
class ProfileRepository
{
public:
    explicit ProfileRepository(ApiClient &client);

    QCoro::Task<User> updateProfile(QString fullName);
    QCoro::Task<> changePassword(QString currentPassword, QString newPassword);
    // Only asks: the address changes once the user confirms it from the mail the service sends.
    QCoro::Task<> changeEmail(QString currentPassword, QString newEmail);
    QCoro::Task<TwoFactorSetup> setupTwoFactor();
    // The recovery codes; possibly none.
    QCoro::Task<QStringList> enableTwoFactor(QString code);
    QCoro::Task<> disableTwoFactor(QString code);
    // A new set of recovery codes for a current authenticator code; the old set stops working.
    QCoro::Task<QStringList> regenerateRecoveryCodes(QString code);
    // In the service's order.
    QCoro::Task<QList<ActiveSession>> sessions();
    QCoro::Task<> revokeSession(QString id);
    QCoro::Task<> revokeOtherSessions();

private:
    ApiClient &m_client;
};

extern const Provider<ProfileRepository> profileRepositoryProvider;
