#pragma once

#include "core/scope/app_scope.h"
#include "core/scope/async_state.h"
#include "core/scope/state_notifier.h"
#include "features/profile/data/models/active_session.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class ProfileRepository;

// The devices on which the account is signed in, and signing them out. Overlapping calls are
// not serialised: the last to finish sets the list.
class SessionsController : public StateNotifier
{
    Q_OBJECT

public:
    using State = AsyncState<QList<ActiveSession>>;

    // Starts loading the list at once.
    explicit SessionsController(AppScope &scope, QObject *parent = nullptr);

    const State &state() const { return m_state; }

    // Refreshing, then the list or the failure (keeping the list shown before). Never throws.
    QCoro::Task<> refresh();
    // Refresh after the service has signed the session out; throws what that call throws, and
    // then nothing is reloaded.
    QCoro::Task<> revoke(QString id);
    // The same for every session but this client's.
    QCoro::Task<> revokeOthers();

private:
    QCoro::Task<> load();
    void setState(State state);
    ProfileRepository &repository();

    AppScope &m_scope;
    State m_state = State::loading();
};

extern const Provider<SessionsController> sessionsControllerProvider;
