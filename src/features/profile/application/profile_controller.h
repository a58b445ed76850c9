#pragma once

#include "core/scope/app_scope.h"
#include "core/scope/async_state.h"
#include "core/scope/state_notifier.h"
#include "features/auth/data/models/user.h"
#include "features/profile/data/models/two_factor_setup.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

class AuthRepository;
class ProfileRepository;

// The signed-in user as the profile screen shows it, and the account operations run from
// there. Every newer user record goes to AuthController::applyUser before this state changes,
// so the rest of the app shows the same user.
//
// Overlapping calls are not serialised: each changes the state when it gets there, so the last
// to finish wins.
class ProfileController : public StateNotifier
{
    Q_OBJECT

public:
    using State = AsyncState<User>;

    // Starts loading the user at once. When the service cannot give it, the user signed in at
    // this moment stands in; with nobody signed in the failure is the state.
    explicit ProfileController(AppScope &scope, QObject *parent = nullptr);

    const State &state() const { return m_state; }

    // Refreshing, then the service's user or the failure (keeping the user shown before).
    // Never throws.
    QCoro::Task<> refresh();

    // The operations below throw what the service call throws and then leave the state alone.

    // The name as it is to be stored (callers trim it).
    QCoro::Task<> changeName(QString fullName);
    QCoro::Task<> changePassword(QString currentPassword, QString newPassword);
    // The profile keeps the old address: the new one counts once the user confirms it.
    QCoro::Task<> changeEmail(QString currentPassword, QString newEmail);
    QCoro::Task<TwoFactorSetup> beginTwoFactorSetup();
    // Marks two-factor on, with all of the recovery codes left, when there is a user to mark, and
    // gives the recovery codes either way.
    QCoro::Task<QStringList> enableTwoFactor(QString code);
    QCoro::Task<> disableTwoFactor(QString code);
    // Replaces the recovery codes with a new set, all of it left on the user, and gives it.
    QCoro::Task<QStringList> regenerateRecoveryCodes(QString code);

private:
    QCoro::Task<> build(std::optional<User> signedInUser);
    // On the current value, also one a loading or error state keeps; nothing without one.
    void setTwoFactor(bool enabled, std::optional<User::RecoveryCodeCount> recoveryCodes);
    void apply(User user);
    void setState(State state);
    ProfileRepository &repository();
    AuthRepository &authRepository();

    AppScope &m_scope;
    State m_state = State::loading();
};

extern const Provider<ProfileController> profileControllerProvider;
