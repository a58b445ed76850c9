#include "features/auth/application/session_revoker.h"

#include "core/utils/run_unawaited.h"
#include "features/auth/data/auth_repository.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

namespace {

// The deadline owns the requests: once it is gone, whatever request is still out is cancelled.
QCoro::Task<> revokeBefore(AuthRepository &repository, QString token, QPointer<QTimer> deadline)
{
    const auto finished = qScopeGuard([deadline] { delete deadline.data(); });
    co_await repository.revokeSession(std::move(token), deadline.data());
}

} // namespace

const Provider<SessionRevoker> sessionRevokerProvider("sessionRevokerProvider", [](AppScope &scope) {
    return std::make_unique<SessionRevoker>(scope.read(authRepositoryProvider));
});

SessionRevoker::SessionRevoker(AuthRepository &repository, std::chrono::milliseconds budget, QObject *parent)
    : QObject(parent)
    , m_repository(repository)
    , m_budget(budget)
{
}

void SessionRevoker::revoke(QString token)
{
    // A child, so that destroying the revoker cancels the revocation too.
    auto *deadline = new QTimer(this);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, deadline, &QObject::deleteLater);
    deadline->start(m_budget);
    // Nobody waits for the answer: the device is signed out already.
    runUnawaited(revokeBefore(m_repository, std::move(token), deadline),
                 logFailureAs(QStringLiteral("The session could not be ended on the service")));
}

qsizetype SessionRevoker::pending() const
{
    return findChildren<QTimer *>(Qt::FindDirectChildrenOnly).size();
}
