/*
 * Runs a loopback HTTP/1.1 server that answers from a script keyed by method and path. Each
 * accepted socket collects bytes until parseRequest finds a whole request, which is recorded and
 * then answered in one of several ways: a full reply and an orderly close, silence, an abort, an
 * endless trickle, or half a body followed by a close or a reset. Keys with no script get a JSON
 * 404.
 */
#include "stub_http_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace {

// Makes closing the socket send a reset instead of the orderly end: a zero linger time.
void resetOnClose(qintptr descriptor)
{
    // l_onoff 1 with l_linger 0: on close, unsent data is dropped and a reset is sent instead of a
    // FIN.
    const linger immediately{1, 0};
#ifdef Q_OS_WIN
    setsockopt(static_cast<SOCKET>(descriptor), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char *>(&immediately),
               sizeof immediately);
#else
    setsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_LINGER, &immediately, sizeof immediately);
#endif
}

QString scriptKey(const QByteArray &method, const QString &path)
{
    // For example, GET with /items gives "GET /items"; only the path goes in, never the query.
    return QString::fromLatin1(method) + QLatin1Char(' ') + path;
}

// Parses one complete request from the buffer; absent until all of it has arrived.
std::optional<StubHttpServer::Request> parseRequest(const QByteArray &buffer)
{
    // Until the blank line that ends the headers arrives, nothing is parsed and the buffer keeps
    // growing.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return std::nullopt;

    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() < 2)
        return std::nullopt;

    StubHttpServer::Request request;
    request.method = requestLine[0];
    request.target = QUrl::fromEncoded(requestLine[1]);
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0)
            continue;
        StubHttpServer::Header header{lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()};
        if (header.first.compare("content-length", Qt::CaseInsensitive) == 0)
            contentLength = header.second.toLongLong();
        request.headers.append(std::move(header));
    }
    const qsizetype bodyStart = headerEnd + 4;
    // Example: the headers end at index 100, so the body starts at 104; with Content-Length 10,
    // the request is complete once the buffer holds 114 bytes.
    if (buffer.size() - bodyStart < contentLength)
        return std::nullopt;
    request.body = buffer.mid(bodyStart, contentLength);
    return request;
}

// The status line and the headers, announcing the whole body.
QByteArray head(const StubHttpServer::Reply &reply)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // Content-Length is the whole body's size even when breakOff sends only half; Connection:
    // close marks the socket as not to be reused.
    return head + "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
}

} // namespace

StubHttpServer::Reply StubHttpServer::Reply::json(int status, const QJsonValue &body)
{
    // Any value that is not an array is wrapped as an object; a scalar's toObject() is empty, so
    // it goes out as {}.
    const QJsonDocument document = body.isArray() ? QJsonDocument(body.toArray()) : QJsonDocument(body.toObject());
    return {Action::Respond, status, {{"Content-Type", "application/json"}}, document.toJson(QJsonDocument::Compact)};
}

StubHttpServer::Reply StubHttpServer::Reply::text(int status, const QByteArray &body)
{
    return {Action::Respond, status, {{"Content-Type", "text/plain; charset=utf-8"}}, body};
}

StubHttpServer::Reply StubHttpServer::Reply::hang()
{
    return {Action::Hang, 0, {}, {}};
}

StubHttpServer::Reply StubHttpServer::Reply::close()
{
    return {Action::Close, 0, {}, {}};
}

StubHttpServer::Reply StubHttpServer::Reply::trickle(std::chrono::milliseconds interval)
{
    // The status and headers here go unused: trickle() writes its own fixed head.
    return {Action::Trickle, 200, {{"Content-Type", "text/plain; charset=utf-8"}}, {}, interval};
}

StubHttpServer::Reply StubHttpServer::Reply::endMidBody(int status, const QByteArray &body)
{
    return {Action::EndMidBody, status, {{"Content-Type", "application/json"}}, body};
}

StubHttpServer::Reply StubHttpServer::Reply::resetMidBody(int status, const QByteArray &body)
{
    return {Action::ResetMidBody, status, {{"Content-Type", "application/json"}}, body};
}

QByteArray StubHttpServer::Request::header(const QByteArray &name) const
{
    for (const auto &[headerName, value] : headers) {
        if (headerName.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool StubHttpServer::Request::hasHeader(const QByteArray &name) const
{
    return std::any_of(headers.cbegin(), headers.cend(), [&name](const Header &header) {
        return header.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

StubHttpServer::StubHttpServer(QObject *parent)
    : StubHttpServer(new QTcpServer, parent)
{
}

StubHttpServer::StubHttpServer(QTcpServer *listener, QObject *parent)
    : QObject(parent)
    , m_listener(listener)
{
    // Made a child, so the listener dies with the server, whether it was made here or passed in by
    // a subclass.
    m_listener->setParent(this);
    connect(m_listener, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_listener->nextPendingConnection())
            serve(socket);
    });
    // No port is given, so the system picks a free one; url() reads it back.
    m_listener->listen(QHostAddress::LocalHost);
}

void StubHttpServer::on(const QByteArray &method, const QString &path, Reply reply)
{
    m_script.insert(scriptKey(method, path), std::move(reply));
}

QUrl StubHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme()).arg(m_listener->serverPort()).arg(path));
}

qsizetype StubHttpServer::requestCount(const QByteArray &method, const QString &path) const
{
    return std::count_if(m_requests.cbegin(), m_requests.cend(), [&](const Request &request) {
        return request.method == method && request.target.path() == path;
    });
}

QUrl StubHttpServer::closedPortUrl()
{
    // Takes a port from the system and frees it at once, so nothing listens there unless another
    // socket claims it meanwhile.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
}

void StubHttpServer::serve(QTcpSocket *socket)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Each socket keeps its own buffer in the mutable capture. It is cleared once a request is
    // parsed, which also drops any bytes that arrived past that request.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer = QByteArray()]() mutable {
        buffer += socket->readAll();
        if (const std::optional<Request> request = parseRequest(buffer)) {
            buffer.clear();
            m_requests.append(*request);
            answer(socket, *request);
        }
    });
}

void StubHttpServer::answer(QTcpSocket *socket, const Request &request)
{
    const auto scripted = m_script.constFind(scriptKey(request.method, request.target.path()));
    // A method and path with no script get a 404 with body {"detail":"Not Found"}.
    const Reply reply = scripted != m_script.cend() ? *scripted : Reply::json(404, QJsonObject{{"detail", "Not Found"}});

    switch (reply.action) {
    case Reply::Action::Hang:
        // The socket stays open with no reply until the peer disconnects or the server is
        // destroyed.
        return;
    case Reply::Action::Close:
        socket->abort();
        return;
    case Reply::Action::Trickle:
        trickle(socket, reply.interval);
        return;
    case Reply::Action::EndMidBody:
    case Reply::Action::ResetMidBody:
        breakOff(socket, reply);
        return;
    case Reply::Action::Respond:
        break;
    }

    socket->write(head(reply) + reply.body);
    socket->disconnectFromHost();
}

void StubHttpServer::breakOff(QTcpSocket *socket, const Reply &reply)
{
    // Example: for a 10-byte body, the head announces 10 and the first 5 bytes are sent; an odd
    // size rounds the half down.
    socket->write(head(reply) + reply.body.left(reply.body.size() / 2));
    // The client has the first half before the connection ends.
    QTimer::singleShot(100, socket, [socket, reset = reply.action == Reply::Action::ResetMidBody] {
        if (!reset) {
            socket->disconnectFromHost();
            return;
        }
        // The zero linger is set just before the abort, so the peer sees a reset rather than an
        // orderly end.
        resetOnClose(socket->socketDescriptor());
        socket->abort();
    });
}

void StubHttpServer::trickle(QTcpSocket *socket, std::chrono::milliseconds interval)
{
    // Announces a million-byte body that never finishes, so the client keeps waiting for more.
    socket->write("HTTP/1.1 200 Scripted\r\nContent-Length: 1000000\r\n\r\n");
    // The timer is a child of the socket, so dripping stops when the socket is deleted.
    auto *drip = new QTimer(socket);
    connect(drip, &QTimer::timeout, socket, [socket] { socket->write("0"); });
    drip->start(interval);
}
