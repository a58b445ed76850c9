/*
 * Keeps the account's signed-in sessions as an asynchronous state and emits stateChanged on every
 * change. Refreshing, revoking one session and revoking the others all end in load, which asks the
 * profile repository for the list and replaces the state. Each coroutine checks, after every wait,
 * that the controller still exists before touching it.
 */
#include "features/profile/application/sessions_controller.h"

#include "features/profile/data/profile_repository.h"

#include <QPointer>

const Provider<SessionsController> sessionsControllerProvider(
    "sessionsControllerProvider", [](AppScope &scope) { return std::make_unique<SessionsController>(scope); },
    EntryLifetime::Account);

SessionsController::SessionsController(AppScope &scope, QObject *parent)
    : StateNotifier(parent)
    , m_scope(scope)
{
    // The task is not awaited: the constructor returns at once and the state stays loading until
    // the reply or the failure arrives.
    load();
}

QCoro::Task<> SessionsController::refresh()
{
    // Marking the state as refreshing keeps the list already held, so it stays visible during the
    // reload.
    setState(m_state.refreshing());
    co_await load();
}

QCoro::Task<> SessionsController::revoke(QString id)
{
    const QPointer<SessionsController> self(this);
    co_await repository().revokeSession(std::move(id));
    if (self)
        co_await refresh();
}

QCoro::Task<> SessionsController::revokeOthers()
{
    const QPointer<SessionsController> self(this);
    co_await repository().revokeOtherSessions();
    if (self)
        co_await refresh();
}

QCoro::Task<> SessionsController::load()
{
    // Checked after the wait because the controller may have been destroyed while the request ran;
    // setting m_state then would touch a dead object.
    const QPointer<SessionsController> self(this);
    try {
        QList<ActiveSession> sessions = co_await repository().sessions();
        if (self)
            setState(State::data(std::move(sessions)));
    } catch (...) {
        if (self)
            setState(m_state.failed(std::current_exception()));
    }
}

void SessionsController::setState(State state)
{
    m_state = std::move(state);
    emit stateChanged();
}

ProfileRepository &SessionsController::repository()
{
    return m_scope.read(profileRepositoryProvider);
}
