/*
 * Provides the HTTPS variant of the scripted stub. It reads the certificate and key from the test
 * TLS directory and hands a QSslServer configured with them to the StubHttpServer base. It also
 * offers a client configuration that adds a test CA to the process defaults. An unreadable file
 * throws std::runtime_error instead of yielding an empty certificate or key.
 */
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

QTcpServer *tlsListener(const char *certificateFile, const char *keyFile)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(tlsFile(certificateFile)));
    // The key file is read as an elliptic-curve key in the PEM format QSslKey takes by default.
    configuration.setPrivateKey(QSslKey(tlsFile(keyFile), QSsl::Ec));
    auto *listener = new QSslServer;
    listener->setSslConfiguration(configuration);
    return listener;
}

} // namespace

TlsStubHttpServer::TlsStubHttpServer(QObject *parent)
    : TlsStubHttpServer("test_server.crt", "test_server.key", parent)
{
}

TlsStubHttpServer::TlsStubHttpServer(const char *certificateFile, const char *keyFile, QObject *parent)
    : StubHttpServer(tlsListener(certificateFile, keyFile), parent)
{
}

QSslConfiguration TlsStubHttpServer::trustingConfiguration(const char *caFile)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // fromData yields every certificate in the file. They are added on top of the default CAs, not
    // in place of them.
    configuration.addCaCertificates(QSslCertificate::fromData(tlsFile(caFile)));
    return configuration;
}
