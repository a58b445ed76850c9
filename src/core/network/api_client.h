#pragma once

#include "core/device/device_data.h"
#include "core/network/api_request.h"
#include "core/network/auth_interceptor.h"
#include "core/network/transfer_timeouts.h"
#include "core/scope/app_scope.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslConfiguration>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

class TokenStorage;

// The one configured client of the account service. Every request goes to the base URL with
// the five device headers, the language of the catalogue in force as Accept-Language, a JSON
// body when it has one, and the user's token unless it is anonymous. A 2xx reply gives its decoded body: a JSON object or list when the reply says it
// is JSON, otherwise the text. Anything else fails with the ApiException the user is shown,
// which keeps the TransportError it was made from.
//
// Paths are given percent-encoded, so a caller encodes whatever must stay within one segment.
//
// Certificates are always verified. Redirects are followed only within the service's own
// origin, so the token never travels to another host.
class ApiClient : public QObject
{
    Q_OBJECT

public:
    // `tlsConfiguration` replaces the process default for every request (tests trust a private
    // CA through it).
    ApiClient(QUrl baseUrl, const DeviceData &device, TokenStorage &tokenStorage, TransferTimeouts timeouts = {},
              std::optional<QSslConfiguration> tlsConfiguration = std::nullopt, QObject *parent = nullptr);
    // Requests still under way end as cancelled, so whoever awaits them unwinds.
    ~ApiClient() override;

    QCoro::Task<QJsonValue> get(QString path, QVariantMap extra = {});
    QCoro::Task<QJsonValue> post(QString path, std::optional<JsonBody> body = std::nullopt, QVariantMap extra = {});
    QCoro::Task<QJsonValue> patch(QString path, std::optional<JsonBody> body = std::nullopt, QVariantMap extra = {});
    QCoro::Task<QJsonValue> deleteResource(QString path, QVariantMap extra = {});

    QCoro::Task<QJsonValue> send(ApiRequest request);

signals:
    // The service refused the stored token, and the stored session is gone: this device has
    // been signed out, elsewhere or by the token's expiry. Emitted before the failure reaches
    // the caller.
    void sessionRefused();

private:
    QNetworkRequest networkRequest(const ApiRequest &request) const;

    QUrl m_baseUrl;
    QList<std::pair<QByteArray, QByteArray>> m_deviceHeaders;
    TransferTimeouts m_timeouts;
    std::optional<QSslConfiguration> m_tlsConfiguration;
    AuthInterceptor m_authInterceptor;
    QNetworkAccessManager m_network;
};

// The client of the configured service address, trusting what the process trusts.
std::unique_ptr<ApiClient> createApiClient(TokenStorage &storage, const DeviceData &device);

// The one backend client both repositories use. Has no default: start-up builds it, tests one
// of their own.
extern const Provider<ApiClient> apiClientProvider;
