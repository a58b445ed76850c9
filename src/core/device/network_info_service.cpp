#include "core/device/network_info_service.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QScopedPointer>
#include <QUrlQuery>


namespace {

// Connecting and each wait for more of the reply are bounded alike: Qt's transfer time-out
// restarts whenever data moves.
constexpr int requestTimeoutMs = 8000;

} // namespace

const Provider<QString> ipAddressProvider("ipAddressProvider", [](AppScope &) -> std::unique_ptr<QString> {
    throw NotImplementedError("Az ipAddressProvider-t a main()-ben override-olni kell.");
});

NetworkInfoService::NetworkInfoService(QUrl jsonEchoUrl, QUrl textEchoUrl)
    : m_jsonEchoUrl(std::move(jsonEchoUrl))
    , m_textEchoUrl(std::move(textEchoUrl))
{
}

QCoro::Task<QString> NetworkInfoService::fetchPublicIp()
{
    if (std::optional<QString> address = co_await askJsonEcho())
        co_return *address;
    if (std::optional<QString> address = co_await askTextEcho())
        co_return *address;
    co_return QStringLiteral("0.0.0.0");
}

QCoro::Task<std::optional<QString>> NetworkInfoService::askJsonEcho()
{
    QUrl url = m_jsonEchoUrl;
    url.setQuery(QStringLiteral("format=json"));
    const std::optional<QByteArray> body = co_await get(url);
    if (!body)
        co_return std::nullopt;
    const QJsonValue ip = QJsonDocument::fromJson(*body).object().value(QLatin1StringView("ip"));
    // Taken as it comes: an empty text is an answer too.
    if (!ip.isString())
        co_return std::nullopt;
    co_return ip.toString();
}

QCoro::Task<std::optional<QString>> NetworkInfoService::askTextEcho()
{
    const std::optional<QByteArray> body = co_await get(m_textEchoUrl);
    if (!body)
        co_return std::nullopt;
    const QString address = QString::fromUtf8(*body).trimmed();
    if (address.isEmpty())
        co_return std::nullopt;
    co_return address;
}

QCoro::Task<std::optional<QByteArray>> NetworkInfoService::get(QUrl url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(requestTimeoutMs);
    const QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(co_await m_network.get(request));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        co_return std::nullopt;
    co_return reply->readAll();
}
