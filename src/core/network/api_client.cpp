#include "core/network/api_client.h"

#include "app_config.h"
#include "core/localization/app_localizations.h"
#include "core/network/api_exception.h"
#include "core/network/json_reply_body.h"
#include "core/network/reply_watchdog.h"
#include "core/network/transport_error.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>

#include <array>

namespace {

// Header name and the DeviceData key it carries, in the order they are sent.
constexpr std::array<std::pair<const char *, QStringView>, 5> deviceHeaderKeys{{
    {"X-Device-Platform", u"platform"},
    {"X-Device-Model", u"model"},
    {"X-OS-Version", u"os_version"},
    {"X-App-Version", u"app_version"},
    {"X-Device-Id", u"device_id"},
}};

QList<std::pair<QByteArray, QByteArray>> deviceHeaders(const DeviceData &device)
{
    QList<std::pair<QByteArray, QByteArray>> headers;
    for (const auto &[header, key] : deviceHeaderKeys)
        headers.append({header, device.value(key).value_or(QStringLiteral("unknown")).toLatin1()});
    return headers;
}

bool declaresJson(const QNetworkReply &reply)
{
    const QString contentType = reply.header(QNetworkRequest::ContentTypeHeader).toString();
    const QString mimeType = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    return mimeType == QLatin1StringView("application/json") || mimeType == QLatin1StringView("text/json")
        || mimeType.endsWith(QLatin1StringView("+json"));
}

QJsonValue decodedBody(QNetworkReply &reply)
{
    const QByteArray bytes = reply.readAll();
    return declaresJson(reply) ? jsonReplyBody(bytes) : QJsonValue(QString::fromUtf8(bytes));
}

TransportError::Kind failureKind(QNetworkReply::NetworkError error)
{
    using Kind = TransportError::Kind;
    switch (error) {
    // Qt reports any failed TLS handshake this way, a certificate that does not verify included.
    case QNetworkReply::SslHandshakeFailedError:
        return Kind::BadCertificate;
    // UnknownNetworkError is what an unreachable host or network comes out as.
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return Kind::ConnectionFailed;
    case QNetworkReply::OperationCanceledError:
        return Kind::Cancelled;
    default:
        return Kind::Other;
    }
}

// Qt may finish a reply without an error when the peer closed the connection before the body
// it announced had arrived; a body cut short is a broken transfer, not an answer.
bool endedShort(const QNetworkReply &reply)
{
    // A reply without a body (204, 304) may announce a length all the same, and a body Qt has
    // decompressed no longer has the length announced for the wire.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 204 || status == 304 || reply.hasRawHeader("Content-Encoding"))
        return false;
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() && reply.bytesAvailable() < length.toLongLong();
}

// Everything is copied out of the reply: it is deleted once control returns to the event loop.
std::optional<TransportError> failureOf(QNetworkReply &reply, std::optional<TransportError::Kind> timedOut)
{
    if (timedOut)
        return TransportError(*timedOut, reply.errorString());

    // Qt reports an error status as a protocol or content error; the status is what counts.
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        return TransportError(TransportError::Kind::BadStatus, reply.errorString(),
                              ApiReply{status.toInt(), reply.rawHeaderPairs(), decodedBody(reply)});
    }
    if (reply.error() != QNetworkReply::NoError)
        return TransportError(failureKind(reply.error()), reply.errorString());
    if (endedShort(reply))
        return TransportError(TransportError::Kind::ConnectionFailed,
                              QStringLiteral("the reply ended before its body"));
    return std::nullopt;
}

} // namespace

ApiClient::ApiClient(QUrl baseUrl, const DeviceData &device, TokenStorage &tokenStorage, TransferTimeouts timeouts,
                     std::optional<QSslConfiguration> tlsConfiguration, QObject *parent)
    : QObject(parent)
    , m_baseUrl(std::move(baseUrl))
    , m_deviceHeaders(deviceHeaders(device))
    , m_timeouts(timeouts)
    , m_tlsConfiguration(std::move(tlsConfiguration))
    , m_authInterceptor(tokenStorage)
{
    m_network.setAutoDeleteReplies(true);
    m_network.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

ApiClient::~ApiClient()
{
    // A reply deleted with the network manager never finishes, and the coroutines awaiting it
    // would stay suspended for good, frames and all. Aborted, it finishes as cancelled.
    for (QNetworkReply *reply : m_network.findChildren<QNetworkReply *>())
        reply->abort();
}

QCoro::Task<QJsonValue> ApiClient::get(QString path, QVariantMap extra)
{
    return send({"GET", std::move(path), std::nullopt, std::move(extra)});
}

QCoro::Task<QJsonValue> ApiClient::post(QString path, std::optional<JsonBody> body, QVariantMap extra)
{
    return send({"POST", std::move(path), std::move(body), std::move(extra)});
}

QCoro::Task<QJsonValue> ApiClient::patch(QString path, std::optional<JsonBody> body, QVariantMap extra)
{
    return send({"PATCH", std::move(path), std::move(body), std::move(extra)});
}

QCoro::Task<QJsonValue> ApiClient::deleteResource(QString path, QVariantMap extra)
{
    return send({"DELETE", std::move(path), std::nullopt, std::move(extra)});
}

QCoro::Task<QJsonValue> ApiClient::send(ApiRequest request)
{
    const QNetworkRequest outgoing = co_await m_authInterceptor.onRequest(request, networkRequest(request));
    const QByteArray payload = request.body ? request.body->toJson() : QByteArray();

    QNetworkReply *reply = m_network.sendCustomRequest(outgoing, request.method, payload);
    const auto *watchdog = new ReplyWatchdog(reply, m_timeouts);
    if (request.owner) {
        // Aborting finishes the reply, so that whoever awaits it ends rather than waits forever.
        if (QObject *owner = *request.owner)
            connect(owner, &QObject::destroyed, reply, &QNetworkReply::abort);
        else
            reply->abort();
    }
    co_await reply;

    std::optional<TransportError> failure = failureOf(*reply, watchdog->firedTimeout());
    if (!failure)
        co_return decodedBody(*reply);
    // Awaited in a statement of its own: GCC 12 leaks the frame of a coroutine that awaits a
    // temporary task in an if's condition.
    const bool sessionGone = co_await m_authInterceptor.onFailure(std::move(request), outgoing, *failure);
    if (sessionGone)
        emit sessionRefused();
    throw ApiException::fromTransportError(*failure);
}

QNetworkRequest ApiClient::networkRequest(const ApiRequest &request) const
{
    // The path is appended to the base path as it stands, so that no path can name another host.
    // Both are taken as encoded, so a segment the caller encoded (an id holding "/") stays one
    // segment and is not encoded a second time.
    QUrl url = m_baseUrl;
    QString basePath = url.path(QUrl::FullyEncoded);
    if (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + request.path, QUrl::TolerantMode);

    QNetworkRequest outgoing(url);
    for (const auto &[name, value] : m_deviceHeaders)
        outgoing.setRawHeader(name, value);
    outgoing.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // The service words its messages in the language the user reads.
    if (const std::optional<QString> language = AppLocalizations::languageInForce())
        outgoing.setRawHeader(QByteArrayLiteral("Accept-Language"), language->toLatin1());
    if (m_tlsConfiguration)
        outgoing.setSslConfiguration(*m_tlsConfiguration);
    return outgoing;
}

const Provider<ApiClient> apiClientProvider("apiClientProvider", [](AppScope &) -> std::unique_ptr<ApiClient> {
    throw NotImplementedError("apiClientProvider is given by start-up.");
});

std::unique_ptr<ApiClient> createApiClient(TokenStorage &storage, const DeviceData &device)
{
    return std::make_unique<ApiClient>(QUrl(QString::fromUtf8(AppConfig::apiBaseUrl)), device, storage);
}
