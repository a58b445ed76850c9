/*
 * Throttles the check of the stored session: runIfDue asks the repository only while somebody is
 * signed in, and at most once per interval, measured with the injected steady clock. The provider
 * builds it on the app's controller and repository.
 */
#include "features/auth/application/session_check.h"

#include "core/utils/run_unawaited.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/data/auth_repository.h"

const Provider<SessionCheck> sessionCheckProvider("sessionCheckProvider", [](AppScope &scope) {
    return std::make_unique<SessionCheck>(scope.read(authControllerProvider), scope.read(authRepositoryProvider));
});

SessionCheck::SessionCheck(AuthController &auth, AuthRepository &repository, Clock clock, QObject *parent)
    : QObject(parent)
    , m_auth(auth)
    , m_repository(repository)
    , m_clock(std::move(clock))
{
}

void SessionCheck::runIfDue()
{
    if (m_auth.state().status() != AuthStatus::Authenticated)
        return;
    const std::chrono::steady_clock::time_point now = m_clock();
    if (m_lastRun && now - *m_lastRun < interval)
        return;
    // Recorded before the request starts, so a check that fails or hangs still holds the next one
    // off for a full interval.
    m_lastRun = now;
    // Owned by the check, so that the request ends with it.
    runUnawaited(m_repository.checkSession(this), logFailureAs(QStringLiteral("The session check failed")));
}
