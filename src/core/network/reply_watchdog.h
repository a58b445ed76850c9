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
// A reply is connecting from the moment Qt opens a connection for it until the first sign that
// the connection works: TLS is up, the body is being written, or the reply starts to arrive.
// A request that goes out on a connection already open never connects. Otherwise the receive
// limit runs, restarting whenever the transfer moves. Qt 6.4 gives no sign when a request
// without a body has been written over plain HTTP, so there a silent peer counts as never
// having connected; the service itself is only ever reached over HTTPS.
class ReplyWatchdog : public QObject
{
    Q_OBJECT

public:
    // Becomes a child of the reply.
    ReplyWatchdog(QNetworkReply *reply, TransferTimeouts timeouts);

    // The time-out that aborted the reply, if one did.
    std::optional<TransportError::Kind> firedTimeout() const { return m_fired; }

private:
    void awaitConnection();
    void awaitReply();
    void expire();

    QNetworkReply *m_reply;
    TransferTimeouts m_timeouts;
    QTimer m_timer;
    TransportError::Kind m_phase = TransportError::Kind::ReceiveTimeout;
    std::optional<TransportError::Kind> m_fired;
};
