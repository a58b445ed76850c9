#pragma once

#include "stub_http_server.h"
#include "wine_check.h"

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

// Wine's Schannel cannot load a certificate and key for the serving side ("Failed to load
// certificate chain"): the TLS stub cannot answer there, only on Linux and on Windows.
#define SKIP_TLS_STUB_UNDER_WINE()                                                                  \
    do {                                                                                           \
        if (runsUnderWine())                                                                       \
            QSKIP("Wine's Schannel cannot serve the TLS stub's certificate");                      \
    } while (false)
