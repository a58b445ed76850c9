#pragma once

#include "core/scope/app_scope.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QUrl>

#include <optional>

// Finds this machine's public address by asking two address-echo services in turn: one
// that answers {"ip": ...} to "?format=json", then one that answers the bare address.
class NetworkInfoService
{
public:
    NetworkInfoService(QUrl jsonEchoUrl, QUrl textEchoUrl);

    // Never fails: "0.0.0.0" when neither service gives an address.
    QCoro::Task<QString> fetchPublicIp();

private:
    QCoro::Task<std::optional<QString>> askJsonEcho();
    QCoro::Task<std::optional<QString>> askTextEcho();
    // The body of a 2xx reply; absent on any failure.
    QCoro::Task<std::optional<QByteArray>> get(QUrl url);

    QNetworkAccessManager m_network;
    QUrl m_jsonEchoUrl;
    QUrl m_textEchoUrl;
};

// Has no default: start-up provides it.
extern const Provider<QString> ipAddressProvider;
