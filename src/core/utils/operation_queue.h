#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <utility>

// Lets asynchronous operations on one resource run one at a time, in the order they asked,
// so that work nobody waits for still comes before whatever is asked after it.
class OperationQueue : public QObject
{
    Q_OBJECT

public:
    // Held while an operation runs; the next one starts once it goes.
    class Turn
    {
    public:
        explicit Turn(OperationQueue *queue)
            : m_queue(queue)
        {
        }
        Turn(Turn &&other) noexcept
            : m_queue(std::exchange(other.m_queue, nullptr))
        {
        }
        Turn &operator=(Turn &&) = delete;
        ~Turn()
        {
            if (m_queue)
                m_queue->finishTurn();
        }

    private:
        QPointer<OperationQueue> m_queue;
    };

    // Resolves once every operation that asked before has finished.
    QCoro::Task<Turn> waitForTurn();

signals:
    void turnFinished();

private:
    void finishTurn();

    quint64 m_issued = 0;
    quint64 m_finished = 0;
};
