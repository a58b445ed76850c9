#pragma once

#include "core/network/transfer_timeouts.h"
#include "core/network/transport_error.h"

#include <QObject>
#include <QTimer>

#include <optional>

class QNetworkReply;

// Enforces the connect and receive time-outs on one reply and remembers which of them fired.
// Qt 6.4 has no connect time-out, and its transfer time-out ends a reply as "cancelled", which
// the user would be shown instead of the time-out message.
//
// Connecting lasts until the request has been written: the client's bodies are small JSON
// objects, so writing one is part of getting through. From then on the timer restarts
// whenever a piece of the reply arrives.
class ReplyWatchdog : public QObject
{
    Q_OBJECT

public:
    // Becomes a child of the reply.
    ReplyWatchdog(QNetworkReply *reply, TransferTimeouts timeouts);

    // The time-out that aborted the reply, if one did.
    std::optional<TransportError::Kind> firedTimeout() const { return m_fired; }

private:
    void awaitReply();
    void expire();

    QNetworkReply *m_reply;
    TransferTimeouts m_timeouts;
    QTimer m_timer;
    TransportError::Kind m_phase = TransportError::Kind::ConnectionTimeout;
    std::optional<TransportError::Kind> m_fired;
};
