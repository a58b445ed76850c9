#pragma once

#include "core/scope/app_scope.h"
#include "features/auth/application/auth_state.h"
#include "features/auth/data/sign_in_result.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

class AuthRepository;

// Holds the app-wide authentication state and is the only place it changes: the restore of
// the stored session when the controller is created, sign-in, sign-out, the replacement of
// the signed-in user after a profile change, and the end of a session the service refused.
// Every replacement emits stateChanged().
//
// When the service refuses the stored token (a 401 that clears the store), whoever was signed
// in, or being restored, is signed out at once: a device signed out elsewhere must not go on
// showing the account.
class AuthController : public QObject
{
    Q_OBJECT

public:
    // Starts with the status unknown; the restore runs from the event loop.
    explicit AuthController(AppScope &scope, QObject *parent = nullptr);

    const AuthState &state() const { return m_state; }

    // Signs in with the user the repository gives; a request for a one-time code, or what the
    // repository throws, leaves the state as it was.
    QCoro::Task<SignInResult> login(QString email, QString password, std::optional<QString> oneTimeCode = std::nullopt);
    // Leaves the state alone either way: a new account signs in separately.
    QCoro::Task<> registerAccount(QString email, QString fullName, QString password);
    // Ends once the store is cleared, and then ends the session on the service in the
    // background, without waiting for it. Throws what the repository throws when the token
    // stays stored; the state then stays signed in, as the next start would be, and the
    // service is not asked.
    QCoro::Task<> logout();
    // Takes a newer record of the signed-in user and caches it. Ignored unless somebody is
    // signed in, so a late profile reply cannot sign anybody in again.
    void applyUser(User user);

signals:
    void stateChanged();
    // The service refused the session and the user has been signed out; follows the
    // stateChanged() of that.
    void signedOutByService();

private:
    QCoro::Task<> loadSession();
    void endRefusedSession();
    AuthRepository &repository();
    void setState(AuthState state);

    AppScope &m_scope;
    AuthState m_state = AuthState::unknown();
};

extern const Provider<AuthController> authControllerProvider;
