/*
 * Each caller takes the next ticket and waits on turnFinished until the finished count reaches
 * that ticket.
 */
#include "core/utils/operation_queue.h"

#include <QCoroSignal>

QCoro::Task<OperationQueue::Turn> OperationQueue::waitForTurn()
{
    const quint64 ticket = m_issued++;
    // Every finish wakes all waiters, so each one checks again, and only the holder of the next
    // ticket goes on.
    while (m_finished != ticket)
        co_await qCoro(this, &OperationQueue::turnFinished);
    co_return Turn(this);
}

void OperationQueue::finishTurn()
{
    ++m_finished;
    emit turnFinished();
}
