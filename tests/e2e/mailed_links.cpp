/*
 * Lets tests act on the account service's mail. trustingService adds the service's CA to the
 * default TLS configuration. followMailedLink looks up the newest matching link, fetches it with a
 * GET, and blocks until the HTTP status arrives.
 */
#include "mailed_links.h"

#include "await_task.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>

#include <memory>

namespace {

// The link and the configuration are taken by value, so they stay alive across the co_await.
QCoro::Task<int> open(QUrl link, QSslConfiguration tls)
{
    QNetworkAccessManager network;
    QNetworkRequest request(link);
    request.setSslConfiguration(tls);
    // The reply is owned here and deleted when the coroutine ends. The status is 0 when the reply
    // carries no HTTP status, as on a connection failure.
    const std::unique_ptr<QNetworkReply> reply(co_await network.get(request));
    co_return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

QSslConfiguration trustingService(const obralin::testing::LocalAccountService &service)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromPath(QString::fromStdString(service.caCertificatePath().string())));
    return tls;
}

int followMailedLink(const obralin::testing::LocalAccountService &service, const QString &address,
                     obralin::testing::LocalAccountService::MailKind kind)
{
    const std::optional<std::string> link = service.newestOutboxLink(address.toStdString(), kind);
    if (!link)
        return 0;
    return awaitTask(open(QUrl(QString::fromStdString(*link)), trustingService(service)));
}
