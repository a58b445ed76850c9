/*
 * Fetches image bytes by URL through the loader's own network manager and keeps each successful
 * result in its hash, so a repeated URL is answered without a request.
 */
#include "core/network/network_image_loader.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QScopedPointer>

namespace {

constexpr int transferTimeoutMs = 15000;

} // namespace

const Provider<NetworkImageLoader> networkImageLoaderProvider("networkImageLoaderProvider", [](AppScope &) {
    return std::make_unique<NetworkImageLoader>();
});

QCoro::Task<std::optional<QByteArray>> NetworkImageLoader::load(QUrl url)
{
    if (const auto found = m_loaded.constFind(url); found != m_loaded.cend())
        co_return *found;

    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeoutMs);
    const QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(co_await m_network.get(request));
    if (reply->error() != QNetworkReply::NoError)
        co_return std::nullopt;
    const QByteArray bytes = reply->readAll();
    // Only successes are stored, so a failed URL is requested again next time, and two overlapping
    // loads of one URL both reach the network.
    m_loaded.insert(url, bytes);
    co_return bytes;
}
