/*
 * Tests the backend client against a scripted local HTTP stub and its HTTPS variant. It covers the
 * device and language headers, the method, path and JSON body written, reply decoding, the error
 * kinds for failing statuses and transport faults, bearer-token handling and the clearing of a
 * stored session on a 401. Each test function gets a fresh ClientFixture seeded with signed-in
 * store entries. It builds a client through the fixture with chosen timeouts, TLS trust and device
 * data, drives requests with awaitTask or transportFailure, and then inspects the stub's recorded
 * requests and the store's entries.
 */
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/network/transport_error.h"

#include "await_failure.h"
#include "await_task.h"
#include "client_fixture.h"
#include "test_scope.h"
#include "tls_stub_http_server.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;
using Reply = StubHttpServer::Reply;
using Kind = TransportError::Kind;

// Registered so the data-driven tests can carry these types in QTest columns and QFETCH them.
Q_DECLARE_METATYPE(StubHttpServer::Reply)
Q_DECLARE_METATYPE(TransportError::Kind)
Q_DECLARE_METATYPE(DeviceData)
Q_DECLARE_METATYPE(TransferTimeouts)
Q_DECLARE_METATYPE(JsonBody)

namespace {

// Unhurried enough for a TLS handshake on a busy machine or in a sanitizer build.
constexpr TransferTimeouts patient{.connect = 10s, .receive = 10s};
// A peer that never answers, or never completes the handshake, fails the test quickly.
constexpr TransferTimeouts impatientReceive{.connect = 10s, .receive = 300ms};
// Only the connect phase is short, so a handshake that never completes is reported as a connection
// time-out and not a receive time-out.
constexpr TransferTimeouts impatientConnect{.connect = 300ms, .receive = 10s};

// All five keys are present, so the first header row expects each value and no "unknown".
const DeviceData device{
    {"platform", "windows"},
    {"model", "Contoso Laptop 7"},
    {"os_version", "Windows 11 Pro 23H2 (22631)"},
    {"app_version", "1.0.0+1"},
    {"device_id", "0123456789abcdef0123456789abcdef"},
};

// Keeps the headers whose names begin with "X-" in the order they arrived, so the comparison
// checks order as well as values.
QList<StubHttpServer::Header> deviceHeadersOf(const StubHttpServer::Request &request)
{
    QList<StubHttpServer::Header> found;
    for (const StubHttpServer::Header &header : request.headers) {
        if (header.first.startsWith("X-"))
            found.append(header);
    }
    return found;
}

// How the client saw a request fail, as the ApiException it throws keeps it; absent when the
// request succeeded.
std::optional<TransportError> transportFailure(QCoro::Task<QJsonValue> request)
{
    // Empty both when the request succeeds and when the thrown ApiException carries no transport
    // error.
    const std::optional<ApiException> failure = awaitFailure<ApiException>(std::move(request));
    return failure ? failure->transportError() : std::nullopt;
}

// What the store keeps after a session and the user's preferences were saved.
QMap<QString, QString> signedInEntries()
{
    // On a refused session the token, user and avatar entries are cleared while locale_code and
    // device_id stay, as unauthorizedAuthorisedRequestEndsTheStoredSession expects.
    return {
        {"access_token", "token-1"},
        {"auth_user", R"({"id":"7"})"},
        {"avatar_image", "aGk="},
        {"locale_code", "hu"},
        {"device_id", "0123456789abcdef0123456789abcdef"},
    };
}

} // namespace

class TestApiClient : public QObject
{
    Q_OBJECT

private:
    // Replaced in init() before every test function and every data row, so each starts from the
    // signed-in entries with an empty request log.
    std::unique_ptr<ClientFixture> fixture;

    std::unique_ptr<ApiClient> clientOf(const QUrl &baseUrl, TransferTimeouts timeouts = patient,
                                        std::optional<QSslConfiguration> tls = std::nullopt,
                                        const DeviceData &deviceData = device)
    {
        return fixture->clientOf(baseUrl, deviceData, timeouts, std::move(tls));
    }

private slots:
    // Runs before each row, so entries a row changes never leak into the next.
    void init() { fixture = std::make_unique<ClientFixture>(signedInEntries()); }

    void sendsTheDeviceHeadersInOrder_data()
    {
        QTest::addColumn<DeviceData>("deviceData");
        QTest::addColumn<QList<StubHttpServer::Header>>("headers");

        // The three rows show a fixed header order whatever the map order, and "unknown" for each
        // missing key: the third row lacks os_version, so X-OS-Version is "unknown".
        QTest::newRow("full device map") << device
                                         << QList<StubHttpServer::Header>{
                                                {"X-Device-Platform", "windows"},
                                                {"X-Device-Model", "Contoso Laptop 7"},
                                                {"X-OS-Version", "Windows 11 Pro 23H2 (22631)"},
                                                {"X-App-Version", "1.0.0+1"},
                                                {"X-Device-Id", "0123456789abcdef0123456789abcdef"},
                                            };
        QTest::newRow("empty device map") << DeviceData()
                                          << QList<StubHttpServer::Header>{
                                                 {"X-Device-Platform", "unknown"},
                                                 {"X-Device-Model", "unknown"},
                                                 {"X-OS-Version", "unknown"},
                                                 {"X-App-Version", "unknown"},
                                                 {"X-Device-Id", "unknown"},
                                             };
        QTest::newRow("device map in another order, one key missing")
            << DeviceData{{"device_id", "d1"}, {"platform", "windows"}, {"app_version", "2.0.0+9"}, {"model", "M"}}
            << QList<StubHttpServer::Header>{
                   {"X-Device-Platform", "windows"},
                   {"X-Device-Model", "M"},
                   {"X-OS-Version", "unknown"},
                   {"X-App-Version", "2.0.0+9"},
                   {"X-Device-Id", "d1"},
               };
    }

    void sendsTheDeviceHeadersInOrder()
    {
        QFETCH(DeviceData, deviceData);
        QFETCH(QList<StubHttpServer::Header>, headers);
        fixture->server.on("GET", "/auth/autologin", Reply::json(200, QJsonObject{}));

        // Only the first request the stub recorded is compared.
        awaitTask(clientOf(fixture->server.url(), patient, std::nullopt, deviceData)->get("/auth/autologin"));

        QCOMPARE(deviceHeadersOf(fixture->server.requests().first()), headers);
    }

    // The service words its messages in the language of the interface, which may change at any time.
    void sendsTheLanguageInForce()
    {
        fixture->server.on("GET", "/auth/me", Reply::json(200, QJsonObject{}));
        const std::unique_ptr<ApiClient> client = clientOf(fixture->server.url());

        // The catalogue changes between two requests on the same client, so each request must take
        // the language in force when it is sent, not when the client was built.
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("hu")}) {
            useCatalogue(language);
            awaitTask(client->get("/auth/me"));
            QCOMPARE(fixture->server.requests().constLast().header("Accept-Language"), language.toLatin1());
        }
    }

    void sendsMethodPathAndJsonBody_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<JsonBody>("body");
        QTest::addColumn<QByteArray>("written");

        QTest::newRow("GET") << QByteArray("GET") << JsonBody() << QByteArray();
        QTest::newRow("POST") << QByteArray("POST") << JsonBody{{"email", "anna@obralin.hu"}, {"n", 1}}
                              << QByteArray(R"({"email":"anna@obralin.hu","n":1})");
        QTest::newRow("PATCH") << QByteArray("PATCH") << JsonBody{{"full_name", "Kiss Anna"}}
                               << QByteArray(R"({"full_name":"Kiss Anna"})");
        QTest::newRow("DELETE") << QByteArray("DELETE") << JsonBody() << QByteArray();
    }

    void sendsMethodPathAndJsonBody()
    {
        QFETCH(QByteArray, method);
        QFETCH(JsonBody, body);
        QFETCH(QByteArray, written);
        const QString path = QStringLiteral("/auth/sessions/abc");
        fixture->server.on(method, path, Reply::json(200, QJsonObject{{"ok", true}}));
        const auto client = clientOf(fixture->server.url());

        // Picks the call by method; any method other than GET, POST or PATCH goes through
        // deleteResource.
        QCoro::Task<QJsonValue> exchange = method == "GET"     ? client->get(path)
                                         : method == "POST"    ? client->post(path, body)
                                         : method == "PATCH"   ? client->patch(path, body)
                                                               : client->deleteResource(path);
        QCOMPARE(awaitTask(std::move(exchange)), QJsonValue(QJsonObject{{"ok", true}}));

        const StubHttpServer::Request &request = fixture->server.requests().first();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target.toString(), path);
        // Content-Type is application/json on every row, including GET and DELETE, whose bodies
        // are written empty.
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.body, written);
    }

    void writesBodyMembersInTheirOrderAndEscaped_data()
    {
        QTest::addColumn<JsonBody>("body");
        QTest::addColumn<QString>("written");

        // Not a raw string: moc misreads an escaped quote inside one and skips the whole file.
        QTest::newRow("quotes, backslashes and control characters")
            << JsonBody{{"pass\"word", "a\"b\\c\nd\te\x01"}} << "{\"pass\\\"word\":\"a\\\"b\\\\c\\nd\\te\\u0001\"}";
        QTest::newRow("non-ASCII") << JsonBody{{"név", "Őrző Ünő ✓"}} << R"({"név":"Őrző Ünő ✓"})";
        // Members keep insertion order, not sorted key order: z, b, then a.
        QTest::newRow("numbers, booleans and null") << JsonBody{{"z", 1.5}, {"b", false}, {"a", QJsonValue()}}
                                                    << R"({"z":1.5,"b":false,"a":null})";
        QTest::newRow("nested object keeps its order")
            << JsonBody{{"device_data", JsonBody{{"platform", "linux"}, {"model", "M"}}}, {"ip_address", "::1"}}
            << R"({"device_data":{"platform":"linux","model":"M"},"ip_address":"::1"})";
        // An empty body is still written as an empty object.
        QTest::newRow("empty") << JsonBody() << "{}";
    }

    void writesBodyMembersInTheirOrderAndEscaped()
    {
        QFETCH(JsonBody, body);
        QFETCH(QString, written);
        fixture->server.on("POST", "/x", Reply::json(200, QJsonObject{}));

        awaitTask(clientOf(fixture->server.url())->post("/x", body));

        QCOMPARE(QString::fromUtf8(fixture->server.requests().first().body), written);
    }

    void appendsPathsToTheBasePath_data()
    {
        QTest::addColumn<QString>("basePath");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("target");

        // A trailing slash of the base path is not doubled. "?" and "#" in the path are
        // percent-encoded as part of the path, and parts already encoded are kept as given, not
        // encoded a second time.
        QTest::newRow("root") << "" << "/auth/login" << "/auth/login";
        QTest::newRow("root with slash") << "/" << "/auth/login" << "/auth/login";
        QTest::newRow("prefix") << "/api/v1" << "/auth/login" << "/api/v1/auth/login";
        QTest::newRow("prefix with slash") << "/api/v1/" << "/auth/login" << "/api/v1/auth/login";
        QTest::newRow("query characters stay in the path") << "" << "/auth/sessions/a?b#c" << "/auth/sessions/a%3Fb%23c";
        QTest::newRow("encoded prefix and encoded segment")
            << "/my%20api/v%2F1/" << "/auth/sessions/a%2Fb%25" << "/my%20api/v%2F1/auth/sessions/a%2Fb%25";
    }

    void appendsPathsToTheBasePath()
    {
        QFETCH(QString, basePath);
        QFETCH(QString, path);
        QFETCH(QString, target);

        // No route is scripted, so the request may fail; transportFailure absorbs that, and only
        // the target the stub recorded matters.
        transportFailure(clientOf(fixture->server.url(basePath))->get(path));

        // FullyEncoded makes the comparison check the exact percent-encoding.
        QCOMPARE(fixture->server.requests().first().target.toString(QUrl::FullyEncoded), target);
    }

    void carriesTheStoredTokenUnlessAnonymous_data()
    {
        QTest::addColumn<std::optional<QString>>("storedToken");
        QTest::addColumn<QVariantMap>("extra");
        QTest::addColumn<std::optional<QByteArray>>("authorization");

        // Only a boolean true skipAuth drops the token; text and a number leave it in place.
        // ApiRequest::withToken sends its own token even with nothing stored, but skipAuth true
        // drops that too. An empty stored token still produces a "Bearer" header.
        const std::optional<QString> token("eyJ.a-b_c.sig");
        QTest::newRow("token") << token << QVariantMap() << std::optional<QByteArray>("Bearer eyJ.a-b_c.sig");
        QTest::newRow("no token") << std::optional<QString>() << QVariantMap() << std::optional<QByteArray>();
        QTest::newRow("skipAuth true") << token << QVariantMap{{"skipAuth", true}} << std::optional<QByteArray>();
        QTest::newRow("skipAuth false") << token << QVariantMap{{"skipAuth", false}}
                                        << std::optional<QByteArray>("Bearer eyJ.a-b_c.sig");
        QTest::newRow("skipAuth as text") << token << QVariantMap{{"skipAuth", "true"}}
                                          << std::optional<QByteArray>("Bearer eyJ.a-b_c.sig");
        QTest::newRow("skipAuth as number") << token << QVariantMap{{"skipAuth", 1}}
                                            << std::optional<QByteArray>("Bearer eyJ.a-b_c.sig");
        // The stub trims header values, so the trailing space of "Bearer " does not show.
        QTest::newRow("empty token") << std::optional<QString>("") << QVariantMap() << std::optional<QByteArray>("Bearer");
        QTest::newRow("own token") << token << ApiRequest::withToken("ended-session") << std::optional<QByteArray>("Bearer ended-session");
        QTest::newRow("own token, nothing stored") << std::optional<QString>() << ApiRequest::withToken("ended-session")
                                                   << std::optional<QByteArray>("Bearer ended-session");
        QTest::newRow("own token but anonymous") << token << QVariantMap{{"skipAuth", true}, {"token", "ended-session"}}
                                                 << std::optional<QByteArray>();
    }

    void carriesTheStoredTokenUnlessAnonymous()
    {
        QFETCH(std::optional<QString>, storedToken);
        QFETCH(QVariantMap, extra);
        QFETCH(std::optional<QByteArray>, authorization);
        // The fixture stores token-1, so the entry is cleared before a row sets its own or none.
        fixture->store->entries.remove("access_token");
        if (storedToken)
            fixture->store->entries.insert("access_token", *storedToken);
        fixture->server.on("POST", "/auth/login", Reply::json(200, QJsonObject{}));

        awaitTask(clientOf(fixture->server.url())->post("/auth/login", JsonBody{{"email", "a@b.hu"}}, extra));

        const StubHttpServer::Request &request = fixture->server.requests().first();
        // hasHeader separates a missing Authorization header from an empty one.
        QCOMPARE(request.hasHeader("Authorization") ? std::optional(request.header("Authorization")) : std::nullopt,
                 authorization);
        // The extra values travel with the request, never on the wire.
        for (const StubHttpServer::Header &header : request.headers)
            QVERIFY2(!header.first.contains("skip") && !header.second.contains("skip") && !header.first.contains("token"),
                     header.first.constData());
        // The extra values stay out of the body as well; it holds only the posted member.
        QCOMPARE(QJsonDocument::fromJson(request.body).object(), QJsonObject({{"email", "a@b.hu"}}));
    }

    void readsTheTokenForEveryRequest()
    {
        fixture->server.on("GET", "/auth/autologin", Reply::json(200, QJsonObject{}));
        const auto client = clientOf(fixture->server.url());

        awaitTask(client->get("/auth/autologin"));
        // The store changes between requests on one client: each request reads the token afresh,
        // and with none stored sends no Authorization header.
        fixture->store->entries.insert("access_token", "token-2");
        awaitTask(client->get("/auth/autologin"));
        fixture->store->entries.remove("access_token");
        awaitTask(client->get("/auth/autologin"));

        QCOMPARE(fixture->server.requests().at(0).header("Authorization"), QByteArray("Bearer token-1"));
        QCOMPARE(fixture->server.requests().at(1).header("Authorization"), QByteArray("Bearer token-2"));
        QVERIFY(!fixture->server.requests().at(2).hasHeader("Authorization"));
    }

    void decodesReplies_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QJsonValue>("body");

        // A 200 reply with a chosen Content-Type and a raw body, for the decoding rows that
        // Reply::json and Reply::text cannot express.
        const auto withType = [](QByteArray contentType, QByteArray body) {
            return Reply{Reply::Action::Respond, 200, {{"Content-Type", contentType}}, body};
        };
        QTest::newRow("json object") << Reply::json(200, QJsonObject{{"a", 1}}) << QJsonValue(QJsonObject{{"a", 1}});
        QTest::newRow("json list") << Reply::json(200, QJsonArray{1, "b"}) << QJsonValue(QJsonArray{1, "b"});
        // A body is parsed as JSON when its type is application/json, also with parameters or a
        // +json suffix. Other types, and JSON that does not parse, come back as a string. An empty
        // JSON body gives null, and an empty 204 gives the empty string.
        QTest::newRow("json with charset") << withType("application/json; charset=utf-8", R"({"n":"Ő"})")
                                           << QJsonValue(QJsonObject{{"n", "Ő"}});
        QTest::newRow("json suffix type") << withType("application/problem+json", R"({"detail":"x"})")
                                          << QJsonValue(QJsonObject{{"detail", "x"}});
        QTest::newRow("created, status 201") << Reply::json(201, QJsonObject{{"id", 3}}) << QJsonValue(QJsonObject{{"id", 3}});
        QTest::newRow("text") << Reply::text(200, "árvíztűrő") << QJsonValue("árvíztűrő");
        QTest::newRow("json-looking text") << Reply::text(200, R"({"a":1})") << QJsonValue(R"({"a":1})");
        QTest::newRow("json that does not parse") << withType("application/json", "{oops") << QJsonValue("{oops");
        QTest::newRow("empty json") << withType("application/json", "") << QJsonValue(QJsonValue::Null);
        QTest::newRow("no content") << Reply{Reply::Action::Respond, 204, {}, {}} << QJsonValue("");
    }

    void decodesReplies()
    {
        QFETCH(Reply, reply);
        QFETCH(QJsonValue, body);
        fixture->server.on("GET", "/x", reply);

        QCOMPARE(awaitTask(clientOf(fixture->server.url())->get("/x")), body);
    }

    void failsWithTheReplyOnAnErrorStatus_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QJsonValue>("body");

        QTest::newRow("422 json") << Reply::json(422, QJsonObject{{"detail", QJsonArray{QJsonObject{{"msg", "bad"}}}}})
                                  << QJsonValue(QJsonObject{{"detail", QJsonArray{QJsonObject{{"msg", "bad"}}}}});
        QTest::newRow("500 text") << Reply::text(500, "Internal Server Error") << QJsonValue("Internal Server Error");
        QTest::newRow("404 json") << Reply::json(404, QJsonObject{{"detail", "Not Found"}})
                                  << QJsonValue(QJsonObject{{"detail", "Not Found"}});
        // A 3xx status fails as a bad status rather than counting as success.
        QTest::newRow("302 is no success") << Reply{Reply::Action::Respond, 302, {{"X-Extra", "yes"}}, {}} << QJsonValue("");
        Reply challenge = Reply::json(401, QJsonObject{{"detail", "Token expired"}});
        challenge.headers.append(StubHttpServer::Header("WWW-Authenticate", "Bearer"));
        QTest::newRow("401 with a bearer challenge") << challenge << QJsonValue(QJsonObject{{"detail", "Token expired"}});
    }

    void failsWithTheReplyOnAnErrorStatus()
    {
        QFETCH(Reply, reply);
        QFETCH(QJsonValue, body);
        // Added to every row to show that the reply's headers are kept on the failure along with
        // its status and body.
        reply.headers.append(StubHttpServer::Header("X-Request-Id", "r-42"));
        fixture->server.on("GET", "/x", reply);

        const std::optional<TransportError> failure = transportFailure(clientOf(fixture->server.url())->get("/x"));

        // A bad status carries the reply, so callers can read the service's status code and
        // detail.
        QVERIFY(failure);
        QCOMPARE(failure->kind(), Kind::BadStatus);
        QVERIFY(failure->reply());
        QCOMPARE(failure->reply()->statusCode, reply.status);
        QCOMPARE(failure->reply()->body, body);
        QVERIFY(failure->reply()->headers.contains(StubHttpServer::Header("X-Request-Id", "r-42")));
    }

    void classifiesTransportFailures_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<TransferTimeouts>("timeouts");
        QTest::addColumn<Kind>("kind");

        QTest::newRow("refused") << "closed port" << QByteArray("GET") << "/x" << patient << Kind::ConnectionFailed;
        QTest::newRow("dropped without a reply") << "plain" << QByteArray("GET") << "/drops" << patient
                                                 << Kind::ConnectionFailed;
        QTest::newRow("never answers over TLS") << "trusted TLS" << QByteArray("GET") << "/hangs" << impatientReceive
                                                << Kind::ReceiveTimeout;
        QTest::newRow("never answers a posted body") << "plain" << QByteArray("POST") << "/hangs" << impatientReceive
                                                     << Kind::ReceiveTimeout;
        QTest::newRow("never completes the TLS handshake") << "silent TLS" << QByteArray("GET") << "/x"
                                                           << impatientConnect << Kind::ConnectionTimeout;
        QTest::newRow("certificate from an untrusted CA") << "untrusted TLS" << QByteArray("GET") << "/x" << patient
                                                          << Kind::BadCertificate;
    }

    void classifiesTransportFailures()
    {
        QFETCH(QString, peer);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(TransferTimeouts, timeouts);
        QFETCH(Kind, kind);
        // A TLS stub is built for every row, and both stubs script the dropping and hanging
        // routes, so whichever peer a row picks finds them.
        TlsStubHttpServer tlsServer;
        for (StubHttpServer *stub : std::initializer_list<StubHttpServer *>{&fixture->server, &tlsServer}) {
            stub->on(method, "/drops", Reply::close());
            stub->on(method, "/hangs", Reply::hang());
        }
        QUrl baseUrl = fixture->server.url();
        std::optional<QSslConfiguration> tls;
        // "closed port" uses a URL nobody listens on, and "silent TLS" speaks HTTPS to the plain
        // stub. The trusted and untrusted TLS peers use the TLS stub and are skipped under Wine.
        if (peer == "closed port")
            baseUrl = StubHttpServer::closedPortUrl();
        else if (peer == "silent TLS")
            baseUrl.setScheme("https"); // the plain listener never sends a server hello
        else if (peer != "plain") {
            SKIP_TLS_STUB_UNDER_WINE();
            baseUrl = tlsServer.url();
        }
        // Only the trusted row adds the test CA; the untrusted row keeps the defaults, so the
        // stub's certificate is rejected as BadCertificate.
        if (peer == "trusted TLS")
            tls = TlsStubHttpServer::trustingConfiguration();
        const auto client = clientOf(baseUrl, timeouts, tls);
        const std::optional<TransportError> failure = transportFailure(
            method == "GET" ? client->get(path) : client->post(path, JsonBody{{"email", "a@b.hu"}}));

        QVERIFY(failure);
        QCOMPARE(failure->kind(), kind);
        // Transport failures carry no reply, unlike the bad statuses above.
        QVERIFY(!failure->reply());
    }

    void trustsAnInjectedCertificateAuthority()
    {
        SKIP_TLS_STUB_UNDER_WINE();
        TlsStubHttpServer tlsServer;
        tlsServer.on("GET", "/auth/autologin", Reply::json(200, QJsonObject{{"id", 7}}));

        const auto client = clientOf(tlsServer.url(), patient, TlsStubHttpServer::trustingConfiguration());

        QCOMPARE(awaitTask(client->get("/auth/autologin")), QJsonValue(QJsonObject{{"id", 7}}));
        // The stored token travels over TLS just as it does over plain HTTP.
        QCOMPARE(tlsServer.requests().first().header("Authorization"), QByteArray("Bearer token-1"));
    }

    void leavesTheTokenWithTheServiceOnARedirect()
    {
        // The 302 points at a second stub. The request fails there and the second stub records
        // nothing, so the bearer token never reaches another host.
        StubHttpServer elsewhere;
        elsewhere.on("GET", "/collect", Reply::json(200, QJsonObject{}));
        fixture->server.on("GET", "/auth/autologin",
                   Reply{Reply::Action::Respond, 302, {{"Location", elsewhere.url("/collect").toEncoded()}}, {}});

        const std::optional<TransportError> failure =
            transportFailure(clientOf(fixture->server.url())->get("/auth/autologin"));

        QVERIFY(failure);
        QVERIFY(elsewhere.requests().isEmpty());
    }

    void unauthorizedAuthorisedRequestEndsTheStoredSession_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QVariantMap>("extra");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("sessionCleared");

        // Only a 401 to a request that used the stored token clears the session. An anonymous
        // request, one with its own token, a 403, a 500 and transport failures all leave the store
        // alone.
        const QVariantMap anonymous{{"skipAuth", true}};
        QTest::newRow("401 authorised") << Reply::json(401, QJsonObject{{"detail", "x"}}) << QVariantMap() << Kind::BadStatus << true;
        QTest::newRow("401 anonymous") << Reply::json(401, QJsonObject{{"detail", "x"}}) << anonymous << Kind::BadStatus << false;
        // The token of a session already ended here, such as the one a sign-out revokes.
        QTest::newRow("401 to its own token") << Reply::json(401, QJsonObject{{"detail", "x"}}) << ApiRequest::withToken("token-1")
                                              << Kind::BadStatus << false;
        QTest::newRow("403 authorised") << Reply::json(403, QJsonObject{{"detail", "x"}}) << QVariantMap() << Kind::BadStatus << false;
        QTest::newRow("500 authorised") << Reply::text(500, "boom") << QVariantMap() << Kind::BadStatus << false;
        QTest::newRow("time-out authorised") << Reply::hang() << QVariantMap() << Kind::ReceiveTimeout << false;
        QTest::newRow("dropped authorised") << Reply::close() << QVariantMap() << Kind::ConnectionFailed << false;
    }

    void unauthorizedAuthorisedRequestEndsTheStoredSession()
    {
        QFETCH(Reply, reply);
        QFETCH(QVariantMap, extra);
        QFETCH(Kind, kind);
        QFETCH(bool, sessionCleared);
        SKIP_TLS_STUB_UNDER_WINE();
        TlsStubHttpServer tlsServer;
        tlsServer.on("GET", "/auth/sessions", reply);
        // Only the hanging row needs the short receive time-out; with the patient one the test
        // would wait ten seconds.
        const TransferTimeouts timeouts = reply.action == Reply::Action::Hang ? impatientReceive : patient;
        const auto client = clientOf(tlsServer.url(), timeouts, TlsStubHttpServer::trustingConfiguration());
        QList<QByteArray> events;
        // Records the refusal signal in the same list as the failure, so their order can be
        // checked.
        connect(client.get(), &ApiClient::sessionRefused, this, [&] { events.append("refused"); });

        // Named: a lambda coroutine reads its captures through the closure object.
        const auto request = [&]() -> QCoro::Task<QJsonValue> {
            try {
                // The failure is appended before it is rethrown, so the list shows whether
                // sessionRefused came first.
                co_return co_await client->get("/auth/sessions", extra);
            } catch (const ApiException &) {
                events.append("failed");
                throw;
            }
        };

        const std::optional<TransportError> failure = transportFailure(request());

        QVERIFY(failure);
        QCOMPARE(failure->kind(), kind);
        // A cleared session loses the token, user and avatar; locale_code and device_id remain.
        QMap<QString, QString> expected = signedInEntries();
        if (sessionCleared) {
            expected.remove("access_token");
            expected.remove("auth_user");
            expected.remove("avatar_image");
        }
        QCOMPARE(fixture->store->entries, expected);
        // Whoever follows the session hears of the refusal before the caller of its failure.
        QCOMPARE(events, (sessionCleared ? QList<QByteArray>{"refused", "failed"} : QList<QByteArray>{"failed"}));
    }

    // The user signed out, or in again, while the request was out: the refusal is of a session
    // that is gone here already, and the one stored now stays.
    void refusalOfATokenNoLongerStoredLeavesTheStore_data()
    {
        QTest::addColumn<std::optional<QString>>("storedMeanwhile");

        QTest::newRow("signed in again") << std::optional<QString>("token-2");
        QTest::newRow("signed out") << std::optional<QString>();
    }

    void refusalOfATokenNoLongerStoredLeavesTheStore()
    {
        QFETCH(std::optional<QString>, storedMeanwhile);
        fixture->server.on("GET", "/auth/sessions", Reply::json(401, QJsonObject{{"detail", "x"}}));
        const auto client = clientOf(fixture->server.url());
        QSignalSpy refusals(client.get(), &ApiClient::sessionRefused);

        // The in-memory store answers at once, so the request has gone out with token-1 here.
        QCoro::Task<QJsonValue> request = client->get("/auth/sessions");
        // The store is replaced while the request is out: its token is now token-2, or there is
        // none.
        QMap<QString, QString> meanwhile = signedInEntries();
        meanwhile.remove("access_token");
        if (storedMeanwhile)
            meanwhile.insert("access_token", *storedMeanwhile);
        fixture->store->entries = meanwhile;

        QVERIFY(transportFailure(std::move(request)));

        // The refused token was token-1, yet the store stays as set meanwhile and no
        // sessionRefused signal is emitted.
        QCOMPARE(fixture->server.requests().first().header("Authorization"), QByteArray("Bearer token-1"));
        QCOMPARE(fixture->store->entries, meanwhile);
        QCOMPARE(refusals.size(), 0);
    }

    // Work nobody waits for ends with whoever started it, rather than wait for its time-out.
    void requestEndsWithItsOwner_data()
    {
        QTest::addColumn<bool>("ownerGoneBefore");

        QTest::newRow("owner destroyed while the request waits") << false;
        QTest::newRow("owner gone before the request") << true;
    }

    void requestEndsWithItsOwner()
    {
        QFETCH(bool, ownerGoneBefore);
        fixture->server.on("GET", "/auth/sessions", Reply::hang());
        const auto client = clientOf(fixture->server.url());
        auto owner = std::make_unique<QObject>();
        // The request is given this QPointer, which becomes null when the owner is destroyed. When
        // ownerGoneBefore is set, it is already null when passed.
        const QPointer<QObject> ownerPointer(owner.get());
        if (ownerGoneBefore)
            owner.reset();

        // A raw request: method, path, no body, no extra values, and the owner.
        QCoro::Task<QJsonValue> request = client->send({"GET", "/auth/sessions", std::nullopt, {}, ownerPointer});
        if (!ownerGoneBefore) {
            // Waits until the stub holds the request, so the owner is destroyed while the request
            // is waiting on the hanging reply.
            QTRY_COMPARE(fixture->server.requests().size(), 1);
            owner.reset();
        }
        const std::optional<TransportError> failure = transportFailure(std::move(request));

        QVERIFY(failure);
        // The request ends as Cancelled, not as a receive time-out, and the stored session is left
        // intact.
        QCOMPARE(failure->kind(), Kind::Cancelled);
        QCOMPARE(fixture->store->entries, signedInEntries());
    }
};

QTEST_GUILESS_MAIN(TestApiClient)
#include "test_api_client.moc"
