#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/network/transport_error.h"

#include "await_failure.h"
#include "client_fixture.h"
#include "test_scope.h"
#include "tls_stub_http_server.h"

#include <QtTest>

using namespace std::chrono_literals;
using Reply = StubHttpServer::Reply;
using Kind = TransportError::Kind;

namespace {

// Who answers the sign-in.
enum class Peer {
    // The scripted service over plain HTTP.
    Service,
    // Nothing listens on the port.
    ClosedPort,
    // The name does not resolve.
    UnknownHost,
    // A listener that takes the connection and never answers the TLS hello.
    SilentTls,
    // The scripted service over HTTPS with the row's certificate, the client trusting the fault CA.
    Tls,
};

} // namespace

Q_DECLARE_METATYPE(Peer)
Q_DECLARE_METATYPE(StubHttpServer::Reply)
Q_DECLARE_METATYPE(TransportError::Kind)
Q_DECLARE_METATYPE(TransferTimeouts)

namespace {

// Unhurried enough for a TLS handshake on a busy machine or in a sanitizer build.
constexpr TransferTimeouts patient{.connect = 10s, .receive = 10s};
constexpr TransferTimeouts impatientConnect{.connect = 300ms, .receive = 10s};
constexpr TransferTimeouts impatientReceive{.connect = 10s, .receive = 300ms};

const QString signIn = QStringLiteral("/auth/login");
const QString password = QStringLiteral("Titkos jelszó 1");

// The fixed Hungarian texts the user sees.
const QString connectionFailed = QStringLiteral("Nem sikerült elérni a szervert.");
const QString badCertificate = QStringLiteral("Érvénytelen szervertanúsítvány.");
const QString timeout = QStringLiteral("Időtúllépés. Ellenőrizd a kapcsolatot.");
const QString unknownError = QStringLiteral("Ismeretlen hiba történt.");

const QByteArray signedInReply =
    R"({"access_token":"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiI3In0.c2lnbmF0dXJl","token_type":"bearer",)"
    R"("user":{"id":"7","email":"anna@obralin.hu","full_name":"Kiss Anna","two_factor_enabled":false}})";

} // namespace

// Every way the network fails a sign-in, through the real backend client: what the user is told,
// that the request went out at most once, so no sign-in or registration is sent twice, and that
// nothing, the token least of all, reaches another host.
class TestNetworkFaults : public QObject
{
    Q_OBJECT

private:
    StubHttpServer elsewhere;

private slots:
    void initTestCase() { useCatalogue(QStringLiteral("hu")); }

    void signInMeetsAFault_data()
    {
        QTest::addColumn<Peer>("peer");
        QTest::addColumn<QByteArray>("certificate");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<TransferTimeouts>("timeouts");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("message");
        // How many sign-in requests the service received.
        QTest::addColumn<int>("received");

        const Reply none = Reply::hang();
        QTest::newRow("connection refused")
            << Peer::ClosedPort << QByteArray() << none << patient << Kind::ConnectionFailed << connectionFailed << 0;
        QTest::newRow("unknown host")
            << Peer::UnknownHost << QByteArray() << none << patient << Kind::ConnectionFailed << connectionFailed << 0;
        QTest::newRow("certificate of another host") << Peer::Tls << QByteArray("other_host.crt") << none << patient
                                                     << Kind::BadCertificate << badCertificate << 0;
        QTest::newRow("expired certificate") << Peer::Tls << QByteArray("expired.crt") << none << patient
                                             << Kind::BadCertificate << badCertificate << 0;
        QTest::newRow("self-signed certificate") << Peer::Tls << QByteArray("self_signed.crt") << none << patient
                                                 << Kind::BadCertificate << badCertificate << 0;
        QTest::newRow("reset in the middle of the body")
            << Peer::Service << QByteArray() << Reply::resetMidBody(200, signedInReply) << patient
            << Kind::ConnectionFailed << connectionFailed << 1;
        QTest::newRow("reply that stops half-way")
            << Peer::Service << QByteArray() << Reply::endMidBody(200, signedInReply) << patient
            << Kind::ConnectionFailed << connectionFailed << 1;
        QTest::newRow("hang past the connect time-out") << Peer::SilentTls << QByteArray() << none << impatientConnect
                                                        << Kind::ConnectionTimeout << timeout << 0;
        QTest::newRow("hang past the receive time-out") << Peer::Service << QByteArray() << Reply::hang()
                                                        << impatientReceive << Kind::ReceiveTimeout << timeout << 1;
        QTest::newRow("500 with a text body") << Peer::Service << QByteArray()
                                              << Reply::text(500, "Internal Server Error") << patient
                                              << Kind::BadStatus << unknownError << 1;
        Reply throttled = Reply::json(429, QJsonObject{{"detail", "Túl sok próbálkozás. Próbáld újra később."}});
        throttled.headers.append(StubHttpServer::Header("Retry-After", "1"));
        QTest::newRow("429 with Retry-After") << Peer::Service << QByteArray() << throttled << patient << Kind::BadStatus
                                              << QStringLiteral("Túl sok próbálkozás. Próbáld újra később.") << 1;
        const Reply redirect{Reply::Action::Respond, 307, {{"Location", elsewhere.url(signIn).toEncoded()}}, {}};
        QTest::newRow("redirect to another host")
            << Peer::Service << QByteArray() << redirect << patient << Kind::BadStatus << unknownError << 1;
    }

    void signInMeetsAFault()
    {
        QFETCH(Peer, peer);
        QFETCH(QByteArray, certificate);
        QFETCH(Reply, reply);
        QFETCH(TransferTimeouts, timeouts);
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        QFETCH(int, received);
        ClientFixture fixture(QMap<QString, QString>{{QStringLiteral("access_token"), QStringLiteral("token-1")}});
        std::optional<TlsStubHttpServer> tlsServer;
        StubHttpServer *service = &fixture.server;
        QUrl baseUrl = fixture.server.url();
        switch (peer) {
        case Peer::Service:
            break;
        case Peer::ClosedPort:
            baseUrl = StubHttpServer::closedPortUrl();
            break;
        case Peer::UnknownHost:
            baseUrl = QUrl(QStringLiteral("https://service.obralin.invalid/"));
            break;
        case Peer::SilentTls:
            baseUrl.setScheme(QStringLiteral("https"));
            break;
        case Peer::Tls:
            SKIP_TLS_STUB_UNDER_WINE();
            tlsServer.emplace(certificate.constData(), "fault_server.key");
            service = &*tlsServer;
            baseUrl = tlsServer->url();
            break;
        }
        service->on("POST", signIn, reply);
        elsewhere.on("POST", signIn, Reply::json(200, QJsonObject{}));
        const auto client = fixture.clientOf(baseUrl, {}, timeouts, TlsStubHttpServer::trustingConfiguration("fault_ca.crt"));

        const std::optional<ApiException> failure = awaitFailure<ApiException>(
            client->post(signIn, JsonBody{{"email", "anna@obralin.hu"}, {"password", password}}));

        QVERIFY(failure);
        QVERIFY(failure->transportError());
        QCOMPARE(failure->transportError()->kind(), kind);
        QCOMPARE(failure->message(), message);
        // Given time for a silent re-send to arrive.
        QTest::qWait(200);
        QCOMPARE(service->requestCount("POST", signIn), received);
        QCOMPARE(service->requests().size(), received);
        QVERIFY(elsewhere.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNetworkFaults)
#include "test_network_faults.moc"
