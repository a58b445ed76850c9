#include "features/auth/application/auth_controller.h"

#include "core/network/api_client.h"
#include "features/auth/application/session_revoker.h"
#include "features/auth/data/auth_repository.h"

#include <QPointer>
#include <QTimer>

const Provider<AuthController> authControllerProvider("authControllerProvider", [](AppScope &scope) {
    return std::make_unique<AuthController>(scope);
});

AuthController::AuthController(AppScope &scope, QObject *parent)
    : QObject(parent)
    , m_scope(scope)
{
    connect(&scope.read(apiClientProvider), &ApiClient::sessionRefused, this, &AuthController::endRefusedSession);
    // Deferred, so that whoever created the controller sees unknown first and then a change,
    // even when the store answers at once.
    QTimer::singleShot(0, this, [this] { loadSession(); });
}

QCoro::Task<SignInResult> AuthController::login(QString email, QString password, std::optional<QString> oneTimeCode)
{
    QPointer<AuthController> self(this);
    QCoro::Task<SignInResult> signIn =
        repository().login(std::move(email), std::move(password), std::move(oneTimeCode));
    SignInResult result = co_await signIn;
    if (const User *user = std::get_if<User>(&result); user && self)
        setState(AuthState::authenticated(*user));
    co_return result;
}

QCoro::Task<> AuthController::registerAccount(QString email, QString fullName, QString password)
{
    co_await repository().registerAccount(std::move(email), std::move(fullName), std::move(password));
}

QCoro::Task<> AuthController::logout()
{
    QPointer<AuthController> self(this);
    const std::optional<QString> token = co_await repository().logout();
    if (!self)
        co_return;
    setState(AuthState::unauthenticated());
    if (token)
        m_scope.read(sessionRevokerProvider).revoke(*token);
}

void AuthController::applyUser(User user)
{
    if (m_state.status() != AuthStatus::Authenticated)
        return;
    setState(AuthState::authenticated(user));
    // Not awaited: the state is what the screens need now.
    repository().cacheUser(std::move(user));
}

QCoro::Task<> AuthController::loadSession()
{
    QPointer<AuthController> self(this);
    std::optional<User> user;
    try {
        user = co_await repository().currentUser();
    } catch (...) {
        // A cached record that no longer reads: signed out, and the store is left as it is.
    }
    // A refused token has signed the user out already, whatever was cached.
    if (self && m_state.status() == AuthStatus::Unknown)
        setState(user ? AuthState::authenticated(*std::move(user)) : AuthState::unauthenticated());
}

void AuthController::endRefusedSession()
{
    if (m_state.status() == AuthStatus::Unauthenticated)
        return;
    setState(AuthState::unauthenticated());
    emit signedOutByService();
}

AuthRepository &AuthController::repository()
{
    return m_scope.read(authRepositoryProvider);
}

void AuthController::setState(AuthState state)
{
    m_state = std::move(state);
    emit stateChanged();
}
