#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <utility>

// A scripted HTTP/1.1 server on a loopback port, for tests that need exact replies: odd
// bodies, error statuses, a peer that never answers or drops the connection. It records
// every request it receives. Unscripted requests get a 404.
class StubHttpServer : public QObject
{
    Q_OBJECT

public:
    using Header = std::pair<QByteArray, QByteArray>;

    struct Reply
    {
        enum class Action { Respond, Hang, Close, Trickle, EndMidBody, ResetMidBody };

        Action action = Action::Respond;
        int status = 200;
        QList<Header> headers;
        QByteArray body;
        std::chrono::milliseconds interval{};

        static Reply json(int status, const QJsonValue &body);
        static Reply text(int status, const QByteArray &body);
        // Accepts the request and never answers.
        static Reply hang();
        // Drops the connection without a reply.
        static Reply close();
        // Starts a long reply and sends one byte of its body every interval, never finishing.
        static Reply trickle(std::chrono::milliseconds interval);
        // Promises the whole body, sends its first half, then closes the connection in order.
        static Reply endMidBody(int status, const QByteArray &body);
        // Promises the whole body, sends its first half, then resets the connection.
        static Reply resetMidBody(int status, const QByteArray &body);
    };

    struct Request
    {
        QByteArray method;
        QUrl target; // path and query, as sent
        QList<Header> headers;
        QByteArray body;

        // The first header of that name, compared without case; empty when absent.
        QByteArray header(const QByteArray &name) const;
        bool hasHeader(const QByteArray &name) const;
    };

    explicit StubHttpServer(QObject *parent = nullptr);

    // Answers every request for this method and path (query ignored) with the reply.
    void on(const QByteArray &method, const QString &path, Reply reply);

    QUrl url(const QString &path = QStringLiteral("/")) const;
    const QList<Request> &requests() const { return m_requests; }
    // How many requests came for this method and path (query ignored).
    qsizetype requestCount(const QByteArray &method, const QString &path) const;

    // A loopback address on which nothing listens.
    static QUrl closedPortUrl();

protected:
    // Lets a subclass serve over another transport (TLS) with the same script.
    explicit StubHttpServer(QTcpServer *listener, QObject *parent = nullptr);
    virtual QString scheme() const { return QStringLiteral("http"); }

private:
    void serve(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);
    static void trickle(QTcpSocket *socket, std::chrono::milliseconds interval);
    static void breakOff(QTcpSocket *socket, const Reply &reply);

    QTcpServer *m_listener;
    QHash<QString, Reply> m_script;
    QList<Request> m_requests;
};
