/*
 * Arms one single-shot timer per reply and switches it between the connect and receive limits as
 * the reply's signals show progress. Each signal restarts the count and finishing stops it. An
 * expiry records the limit in force and aborts the reply.
 */
#include "core/network/reply_watchdog.h"

#include <QNetworkReply>

ReplyWatchdog::ReplyWatchdog(QNetworkReply *reply, TransferTimeouts timeouts)
    : QObject(reply)
    , m_reply(reply)
    , m_timeouts(timeouts)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ReplyWatchdog::expire);
    connect(reply, &QNetworkReply::socketStartedConnecting, this, &ReplyWatchdog::awaitConnection);
    connect(reply, &QNetworkReply::encrypted, this, &ReplyWatchdog::awaitReply);
    connect(reply, &QNetworkReply::uploadProgress, this, &ReplyWatchdog::awaitReply);
    connect(reply, &QNetworkReply::requestSent, this, &ReplyWatchdog::awaitReply);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyWatchdog::awaitReply);
    connect(reply, &QNetworkReply::readyRead, this, &ReplyWatchdog::awaitReply);
    connect(reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
    // The receive limit runs until Qt starts connecting, which covers a request sent on an open
    // connection.
    awaitReply();
}

void ReplyWatchdog::awaitConnection()
{
    m_phase = TransportError::Kind::ConnectionTimeout;
    m_timer.start(m_timeouts.connect);
}

void ReplyWatchdog::awaitReply()
{
    m_phase = TransportError::Kind::ReceiveTimeout;
    m_timer.start(m_timeouts.receive);
}

void ReplyWatchdog::expire()
{
    // Recorded before the abort, because aborting ends the reply.
    m_fired = m_phase;
    m_reply->abort();
}
