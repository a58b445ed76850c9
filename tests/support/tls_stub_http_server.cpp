#include "tls_stub_http_server.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>

#include <stdexcept>

namespace {

QByteArray tlsFile(const char *name)
{
    QFile file(QStringLiteral(OBRALIN_TEST_TLS_DIR "/") + QLatin1StringView(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("cannot read test TLS file ") + name);
    return file.readAll();
}

QTcpServer *tlsListener()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(tlsFile("test_server.crt")));
    configuration.setPrivateKey(QSslKey(tlsFile("test_server.key"), QSsl::Ec));
    auto *listener = new QSslServer;
    listener->setSslConfiguration(configuration);
    return listener;
}

} // namespace

TlsStubHttpServer::TlsStubHttpServer(QObject *parent)
    : StubHttpServer(tlsListener(), parent)
{
}

QSslConfiguration TlsStubHttpServer::trustingConfiguration()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QSslCertificate::fromData(tlsFile("test_ca.crt")));
    return configuration;
}
