#pragma once

#include "core/scope/app_scope.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QNetworkAccessManager>
#include <QUrl>

#include <optional>

// Loads pictures from addresses the service hands out (a user's avatar URL), which may be on
// any host: a plain request on a client of its own, so neither the bearer token nor the
// device headers ever leave with it. Keeps what it loaded for the life of the process.
class NetworkImageLoader
{
public:
    // The reply's bytes; none on any failure.
    QCoro::Task<std::optional<QByteArray>> load(QUrl url);

private:
    QNetworkAccessManager m_network;
    QHash<QUrl, QByteArray> m_loaded;
};

extern const Provider<NetworkImageLoader> networkImageLoaderProvider;
