/*
 * Holds the profile's user in an asynchronous state. Account changes go through the profile
 * repository and fetches of the user through the authentication repository. Every new user record
 * passes through apply, which also informs the authentication controller. Construction starts
 * build, which prefers the service's user, then the user signed in at that moment, then the
 * failure. The two-factor operations edit the current user locally instead of fetching it again.
 * After each wait, a guarded pointer confirms the controller still exists before the state is
 * touched.
 */
#include "features/profile/application/profile_controller.h"

#include "features/auth/application/auth_controller.h"
#include "features/auth/data/auth_repository.h"
#include "features/profile/data/profile_repository.h"

#include <QPointer>

namespace {

// A set of codes just handed out: none of it used yet.
User::RecoveryCodeCount allLeft(const QStringList &recoveryCodes)
{
    // The list's size type is narrowed to the count's int; for example, 10 new codes give left 10
    // and total 10.
    const auto count = static_cast<int>(recoveryCodes.size());
    return {.left = count, .total = count};
}

} // namespace

const Provider<ProfileController> profileControllerProvider(
    "profileControllerProvider", [](AppScope &scope) { return std::make_unique<ProfileController>(scope); },
    EntryLifetime::Account);

ProfileController::ProfileController(AppScope &scope, QObject *parent)
    : StateNotifier(parent)
    , m_scope(scope)
{
    // Read once, not followed: the profile is of the account signed in when it was opened.
    build(scope.read(authControllerProvider).state().user());
}

QCoro::Task<> ProfileController::refresh()
{
    const QPointer<ProfileController> self(this);
    // Refreshing comes from the current state, so the shown user can stay in view during the
    // fetch.
    setState(m_state.refreshing());
    try {
        User user = co_await authRepository().me();
        if (self)
            apply(std::move(user));
    } catch (...) {
        // Every exception ends here as a failed state, which is how refresh never throws.
        if (self)
            setState(m_state.failed(std::current_exception()));
    }
}

QCoro::Task<> ProfileController::changeName(QString fullName)
{
    const QPointer<ProfileController> self(this);
    // No catch here: a failure propagates and apply is skipped, leaving the state alone.
    User user = co_await repository().updateProfile(std::move(fullName));
    if (self)
        apply(std::move(user));
}

QCoro::Task<> ProfileController::changePassword(QString currentPassword, QString newPassword)
{
    // Success changes nothing in the user record, so the state is not touched.
    co_await repository().changePassword(std::move(currentPassword), std::move(newPassword));
}

QCoro::Task<> ProfileController::changeEmail(QString currentPassword, QString newEmail)
{
    co_await repository().changeEmail(std::move(currentPassword), std::move(newEmail));
}

QCoro::Task<TwoFactorSetup> ProfileController::beginTwoFactorSetup()
{
    co_return co_await repository().setupTwoFactor();
}

QCoro::Task<QStringList> ProfileController::enableTwoFactor(QString code)
{
    const QPointer<ProfileController> self(this);
    QStringList recoveryCodes = co_await repository().enableTwoFactor(std::move(code));
    // The codes are returned even when the controller has gone, so the caller can still show them.
    if (self)
        setTwoFactor(true, allLeft(recoveryCodes));
    co_return recoveryCodes;
}

QCoro::Task<> ProfileController::disableTwoFactor(QString code)
{
    const QPointer<ProfileController> self(this);
    co_await repository().disableTwoFactor(std::move(code));
    if (self)
        setTwoFactor(false, std::nullopt);
}

QCoro::Task<QStringList> ProfileController::regenerateRecoveryCodes(QString code)
{
    const QPointer<ProfileController> self(this);
    QStringList recoveryCodes = co_await repository().regenerateRecoveryCodes(std::move(code));
    if (self)
        setTwoFactor(true, allLeft(recoveryCodes));
    co_return recoveryCodes;
}

QCoro::Task<> ProfileController::build(std::optional<User> signedInUser)
{
    const QPointer<ProfileController> self(this);
    std::optional<User> user;
    std::exception_ptr failure;
    // The failure is kept rather than thrown, because a signed-in user may still stand in for it.
    try {
        user = co_await authRepository().me();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Not handed to the authentication state: that restores its own user.
    if (user)
        setState(State::data(*std::move(user)));
    else if (signedInUser)
        setState(State::data(*std::move(signedInUser)));
    else
        setState(m_state.failed(failure));
}

void ProfileController::setTwoFactor(bool enabled, std::optional<User::RecoveryCodeCount> recoveryCodes)
{
    // Without a current user there is nothing to edit, and the service's success leaves no trace
    // in the state.
    if (const std::optional<User> &user = m_state.currentValue())
        apply(user->copyWith(enabled).copyWithRecoveryCodes(recoveryCodes));
}

void ProfileController::apply(User user)
{
    // The authentication controller gets the user before this state changes and stateChanged
    // fires.
    m_scope.read(authControllerProvider).applyUser(user);
    setState(State::data(std::move(user)));
}

void ProfileController::setState(State state)
{
    m_state = std::move(state);
    emit stateChanged();
}

ProfileRepository &ProfileController::repository()
{
    return m_scope.read(profileRepositoryProvider);
}

AuthRepository &ProfileController::authRepository()
{
    return m_scope.read(authRepositoryProvider);
}
