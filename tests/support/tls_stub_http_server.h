#pragma once

#include "stub_http_server.h"

#include <QSslConfiguration>

// The scripted stub over HTTPS, with the throw-away certificate in tests/support/tls (valid for
// localhost and 127.0.0.1). A client trusts it only through trustingConfiguration().
class TlsStubHttpServer : public StubHttpServer
{
    Q_OBJECT

public:
    explicit TlsStubHttpServer(QObject *parent = nullptr);
    // Serves another certificate of tests/support/tls, with its key.
    TlsStubHttpServer(const char *certificateFile, const char *keyFile, QObject *parent = nullptr);

    // The process default TLS configuration plus a CA of tests/support/tls, by default the
    // stub's own.
    static QSslConfiguration trustingConfiguration(const char *caFile = "test_ca.crt");

protected:
    QString scheme() const override { return QStringLiteral("https"); }
};
