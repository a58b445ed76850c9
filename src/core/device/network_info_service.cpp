#include "core/device/network_info_service.h"

#include "core/network/reply_watchdog.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopedPointer>
#include <QTimer>

#include <optional>

namespace {

using Network = std::shared_ptr<QNetworkAccessManager>;

// A time-out ends a reply from inside the network stack's own call, and whoever awaited the
// reply resumes there and may drop the last owner of the manager. Deleting the manager only
// once control is back in the event loop keeps that call's objects alive until it returns.
Network createNetwork()
{
    return Network(new QNetworkAccessManager, [](QNetworkAccessManager *network) { network->deleteLater(); });
}

// The body of a 2xx reply; absent on any failure.
QCoro::Task<std::optional<QByteArray>> get(Network network, QUrl url, TransferTimeouts timeouts)
{
    const QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(network->get(QNetworkRequest(url)));
    new ReplyWatchdog(reply.get(), timeouts);
    // The watchdog's receive limit restarts whenever a byte arrives; a peer that trickles
    // its reply is cut off here.
    QTimer::singleShot(timeouts.connect + timeouts.receive, reply.get(), &QNetworkReply::abort);
    co_await reply.get();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        co_return std::nullopt;
    co_return reply->readAll();
}

QCoro::Task<std::optional<QString>> askJsonEcho(Network network, QUrl url, TransferTimeouts timeouts)
{
    url.setQuery(QStringLiteral("format=json"));
    const std::optional<QByteArray> body = co_await get(std::move(network), url, timeouts);
    if (!body)
        co_return std::nullopt;
    const QJsonValue ip = QJsonDocument::fromJson(*body).object().value(QLatin1StringView("ip"));
    // Taken as it comes: an empty text is an answer too.
    if (!ip.isString())
        co_return std::nullopt;
    co_return ip.toString();
}

QCoro::Task<std::optional<QString>> askTextEcho(Network network, QUrl url, TransferTimeouts timeouts)
{
    const std::optional<QByteArray> body = co_await get(std::move(network), std::move(url), timeouts);
    if (!body)
        co_return std::nullopt;
    const QString address = QString::fromUtf8(*body).trimmed();
    if (address.isEmpty())
        co_return std::nullopt;
    co_return address;
}

QCoro::Task<QString> lookUpPublicIp(Network network, QUrl jsonEchoUrl, QUrl textEchoUrl, TransferTimeouts timeouts)
{
    if (std::optional<QString> address = co_await askJsonEcho(network, std::move(jsonEchoUrl), timeouts))
        co_return *address;
    if (std::optional<QString> address = co_await askTextEcho(network, std::move(textEchoUrl), timeouts))
        co_return *address;
    co_return QStringLiteral("0.0.0.0");
}

} // namespace

const Provider<QString> ipAddressProvider("ipAddressProvider", [](AppScope &) -> std::unique_ptr<QString> {
    throw NotImplementedError("Az ipAddressProvider-t a main()-ben override-olni kell.");
});

NetworkInfoService::NetworkInfoService(QUrl jsonEchoUrl, QUrl textEchoUrl, TransferTimeouts timeouts)
    : m_network(createNetwork())
    , m_jsonEchoUrl(std::move(jsonEchoUrl))
    , m_textEchoUrl(std::move(textEchoUrl))
    , m_timeouts(timeouts)
{
}

QCoro::Task<QString> NetworkInfoService::fetchPublicIp() const
{
    return lookUpPublicIp(m_network, m_jsonEchoUrl, m_textEchoUrl, m_timeouts);
}
