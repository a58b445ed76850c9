#pragma once

#include "core/network/transfer_timeouts.h"
#include "core/scope/app_scope.h"

#include <QCoroTask>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

// Finds this machine's public address by asking two address-echo services in turn: one
// that answers {"ip": ...} to "?format=json", then one that answers the bare address.
class NetworkInfoService
{
public:
    static constexpr TransferTimeouts defaultTimeouts{std::chrono::seconds(8), std::chrono::seconds(8)};

    // Each request may take timeouts.connect to connect and timeouts.receive for each further
    // piece of the reply, and no longer than both together in all.
    NetworkInfoService(QUrl jsonEchoUrl, QUrl textEchoUrl, TransferTimeouts timeouts = defaultTimeouts);

    // Never fails: "0.0.0.0" when neither service gives an address. The lookup keeps what
    // it uses, so the service may be destroyed while it runs.
    QCoro::Task<QString> fetchPublicIp() const;

private:
    std::shared_ptr<QNetworkAccessManager> m_network;
    QUrl m_jsonEchoUrl;
    QUrl m_textEchoUrl;
    TransferTimeouts m_timeouts;
};

// Has no default: start-up provides it.
extern const Provider<QString> ipAddressProvider;
