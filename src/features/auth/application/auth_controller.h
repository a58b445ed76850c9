#pragma once

#include "core/scope/app_scope.h"
#include "features/auth/application/auth_state.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

class AuthRepository;

// Holds the app-wide authentication state and is the only place it changes: the restore of
// the stored session when the controller is created, sign-in, sign-out and the replacement of
// the signed-in user after a profile change. Every replacement emits stateChanged().
//
// A 401 that clears the stored session does not change the state: the user stays signed in
// here until they sign out or the app restarts.
class AuthController : public QObject
{
    Q_OBJECT

public:
    // Starts with the status unknown; the restore runs from the event loop.
    explicit AuthController(AppScope &scope, QObject *parent = nullptr);

    const AuthState &state() const { return m_state; }

    // Throws what the repository throws; the state then stays as it was.
    QCoro::Task<> login(QString email, QString password, std::optional<QString> oneTimeCode = std::nullopt);
    // Leaves the state alone either way: a new account signs in separately.
    QCoro::Task<> registerAccount(QString email, QString fullName, QString password);
    // Throws what the repository throws when the token stays stored; the state then stays
    // signed in, as the next start would be.
    QCoro::Task<> logout();
    // Takes a newer record of the signed-in user and caches it. Ignored unless somebody is
    // signed in, so a late profile reply cannot sign anybody in again.
    void applyUser(User user);

signals:
    void stateChanged();

private:
    QCoro::Task<> loadSession();
    AuthRepository &repository();
    void setState(AuthState state);

    AppScope &m_scope;
    AuthState m_state = AuthState::unknown();
};

extern const Provider<AuthController> authControllerProvider;
