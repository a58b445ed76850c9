/*
 * Tests AuthRepository against a stub HTTP server that records every request and a store whose
 * entries each test sets and inspects. Before each test, init() builds a fresh ClientFixture
 * seeded with a signed-in session, and connectTo() builds an ApiClient and a repository over it
 * with short timeouts and a fixed clock. Each test drives the coroutine API through awaitTask or
 * awaitFailure. It then checks the recorded request lines, headers and bodies, and the store
 * entries left behind. Data-driven cases cover sign-in, one-time-code refusals, registration,
 * password reset, session restore, local sign-out, session revocation and reading expiry from
 * tokens, some of them made by PyJWT in a separate Python process.
 */
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/network/api_messages.h"
#include "core/network/format_error.h"
#include "features/auth/data/auth_repository.h"

#include "await_failure.h"
#include "await_task.h"
#include "client_fixture.h"
#include "test_scope.h"
#include "tls_stub_http_server.h"

#include <QJsonArray>
#include <QProcess>
#include <QtTest>

using namespace std::chrono_literals;
using Reply = StubHttpServer::Reply;
using Entries = QMap<QString, QString>;

// Registering these types lets them serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(StubHttpServer::Reply)
Q_DECLARE_METATYPE(DeviceData)

namespace {

// The stub is plain HTTP on loopback, where connecting is instant: a peer that never answers
// fails the test quickly.
constexpr TransferTimeouts quickTimeouts{.connect = 500ms, .receive = 500ms};
// Every repository built by connectTo reads this fixed instant as its clock, so the expiry rows
// below are judged against exactly 1700000000 seconds.
const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
// The repository adds this value as the "ip_address" member of the anonymous sign-in and
// registration bodies, as the expected bodies below show.
const QString ipAddress = QStringLiteral("203.0.113.7");

// The expected request bodies serialise these members in this order, and the five X- headers are
// checked in the matching order.
const DeviceData device{
    {"platform", "windows"},
    {"model", "Contoso Laptop 7"},
    {"os_version", "Windows 11 Pro 23H2 (22631)"},
    {"app_version", "1.0.0+1"},
    {"device_id", "0123456789abcdef0123456789abcdef"},
};

// The service's answer to GET /auth/autologin.
const QJsonObject anna{
    {"id", 7},
    {"email", "anna@obralin.hu"},
    {"full_name", "Kiss Anna"},
    {"avatar_url", QJsonValue()},
    {"two_factor_enabled", false},
    {"created_at", "2024-05-01T14:03:22Z"},
};

// Compact JSON of User::toJson is the exact text the tests expect in the "auth_user" entry, so
// comparing against it checks the cached user member by member.
QString cachedText(const User &user)
{
    return QString::fromUtf8(QJsonDocument(user.toJson()).toJson(QJsonDocument::Compact));
}

// A signed-in session, the user's preferences and the device identifier.
Entries signedInEntries()
{
    // The cached user has only three members and a shorter name than the service's reply, so a
    // restore that replaces it with the fetched user shows up as a changed entry.
    return {
        {"access_token", "stored-token"},
        {"auth_user", cachedText(User::fromJson(QJsonObject{{"id", 7}, {"email", "anna@obralin.hu"}, {"full_name", "Anna"}}))},
        {"avatar_image", "aGk="},
        {"locale_code", "hu"},
        {"theme_mode", "dark"},
        {"device_id", "0123456789abcdef0123456789abcdef"},
    };
}

// Drops the three session keys and keeps the preferences and device id: this is the state a
// sign-out or a rejected token must leave. The map is taken by value, so the caller's copy is
// untouched.
Entries withoutSession(Entries entries)
{
    entries.remove("access_token");
    entries.remove("auth_user");
    entries.remove("avatar_image");
    return entries;
}

// Base64url without trailing "=" is the form JWT segments use; the "padded payload" row relies on
// the padded variant too.
QString base64Url(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString tokenWithPayload(const QByteArray &payload)
{
    // Builds a three-part token with a fixed header, the given payload and a fixed signature
    // segment. Because the signature is never valid, every expected result of isExpired on these
    // tokens depends on the payload alone.
    return base64Url(R"({"alg":"HS256","typ":"JWT"})") + '.' + base64Url(payload) + ".c2ln";
}

// Tokens signed by PyJWT from Debian's python3-jwt, one for each payload.
QStringList pyJwtTokens(const QList<QJsonObject> &payloads)
{
    // The script reads one compact JSON payload per stdin line and prints one signed token per
    // line, so tokens come back in the same order as the payloads.
    QProcess python;
    // Debian's interpreter, the one python3-jwt installs into.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, sys, jwt\n"
                                 "for line in sys.stdin:\n"
                                 "    print(jwt.encode(json.loads(line), 'test-secret', algorithm='HS256'))\n")});
    for (const QJsonObject &payload : payloads)
        python.write(QJsonDocument(payload).toJson(QJsonDocument::Compact) + '\n');
    // Closing stdin ends the script's read loop. Without it the process would never exit, and
    // waitForFinished would run into its limit.
    python.closeWriteChannel();
    // With a 10 s limit, a missing interpreter, a missing jwt module or a script error aborts the
    // whole run through qFatal, printing the process's stderr.
    if (!python.waitForFinished(10000) || python.exitCode() != 0)
        qFatal("PyJWT failed: %s", python.readAllStandardError().constData());
    // SkipEmptyParts drops the empty piece after the final newline, so a successful run yields
    // exactly one string per payload.
    return QString::fromLatin1(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Maps a data-row operation name to one repository call. Any name not listed falls through to
// me(). The password's leading and trailing spaces let the body rows check that it is sent
// unchanged.
QCoro::Task<> perform(AuthRepository &repository, QString operation)
{
    if (operation == "login")
        co_await repository.login("anna@obralin.hu", " titok 123 ");
    else if (operation == "loginWithCode")
        co_await repository.login("anna@obralin.hu", " titok 123 ", "123456");
    else if (operation == "register")
        co_await repository.registerAccount("anna@obralin.hu", "Kiss Anna", " titok 123 ");
    else if (operation == "forgotPassword")
        co_await repository.forgotPassword("anna@obralin.hu");
    else if (operation == "checkSession") {
        // The owner lives on the coroutine frame until checkSession finishes, so the pointer stays
        // valid throughout the await.
        QObject owner;
        co_await repository.checkSession(&owner);
    } else
        co_await repository.me();
}

} // namespace

// Each private slot is a test or its _data table. QTest runs init() before every test, so no state
// carries over from one test to the next.
class TestAuthRepository : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order: the repository goes first, then the client it
    // references, then the fixture whose storage both use.
    std::unique_ptr<ClientFixture> fixture;
    std::unique_ptr<ApiClient> client;
    std::unique_ptr<AuthRepository> repository;

    // Rebuilds the client and repository, for example against another URL, with other device data
    // or with a TLS configuration. The stub server and store in the fixture stay the same.
    void connectTo(const QUrl &baseUrl, const DeviceData &deviceData = device,
                   std::optional<QSslConfiguration> tls = std::nullopt)
    {
        // The old repository holds a reference to the old client, so it is destroyed before the
        // client is replaced.
        repository.reset();
        client = fixture->clientOf(baseUrl, deviceData, quickTimeouts, std::move(tls));
        repository = std::make_unique<AuthRepository>(*client, fixture->storage, deviceData, ipAddress, [] { return now; });
    }

    // One "METHOD target" line per recorded request, in arrival order. A whole call sequence such
    // as sign-in followed by the user fetch can then be compared as one list.
    QList<QByteArray> requestLines() const
    {
        QList<QByteArray> lines;
        for (const StubHttpServer::Request &request : fixture->server.requests())
            lines.append(request.method + ' ' + request.target.toEncoded());
        return lines;
    }

private slots:
    // Runs once before all tests. The literal message texts that failedSignInTouchesNothing
    // expects depend on the catalogue chosen here.
    void initTestCase() { useCatalogue(QStringLiteral("hu")); }

    // Default routes for every test; tests that need another answer call on() again for the same
    // method and path.
    void init()
    {
        fixture = std::make_unique<ClientFixture>(signedInEntries());
        connectTo(fixture->server.url());
        // A successful sign-in yields "new-token", which later assertions look for in the store
        // and in the follow-up request.
        fixture->server.on("POST", "/auth/login", Reply::json(200, QJsonObject{{"access_token", "new-token"}, {"token_type", "bearer"}}));
        fixture->server.on("POST", "/auth/register", Reply::json(201, anna));
        fixture->server.on("POST", "/auth/forgot-password", Reply::json(202, QJsonObject{{"message", "ok"}}));
        fixture->server.on("GET", "/auth/autologin", Reply::json(200, anna));
    }

    // The authorization column is empty for calls that must send no Authorization header at all.
    void sendsEachCallAsTheServiceExpects_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<DeviceData>("deviceData");
        QTest::addColumn<QByteArray>("requestLine");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("authorization");

        const QByteArray devicePayload = R"json({"platform":"windows","model":"Contoso Laptop 7",)json"
                                         R"json("os_version":"Windows 11 Pro 23H2 (22631)","app_version":"1.0.0+1",)json"
                                         R"json("device_id":"0123456789abcdef0123456789abcdef"})json";
        // With an empty DeviceData every device member is sent as JSON null, while the headers
        // carry "unknown", as the test body checks.
        const QByteArray nullDevicePayload =
            R"({"platform":null,"model":null,"os_version":null,"app_version":null,"device_id":null})";
        // The anonymous calls' own members, then the device payload and the address.
        const auto withDevice = [](const QByteArray &members, const QByteArray &payload) {
            // For example, withDevice(signIn, devicePayload) yields
            // {"email":…,"password":…,"device_data":{…},"ip_address":…}. The body is compared as
            // exact text, so member order and spacing matter.
            return '{' + members + R"(,"device_data":)" + payload + R"(,"ip_address":"203.0.113.7"})";
        };
        const QByteArray signIn = R"("email":"anna@obralin.hu","password":" titok 123 ")";
        const QByteArray registration = R"("email":"anna@obralin.hu","full_name":"Kiss Anna","password":" titok 123 ")";

        QTest::newRow("sign-in") << "login" << device << QByteArray("POST /auth/login")
                                 << withDevice(signIn, devicePayload) << QByteArray();
        QTest::newRow("sign-in with a code") << "loginWithCode" << device << QByteArray("POST /auth/login")
                                             << withDevice(signIn + R"(,"otp_code":"123456")", devicePayload)
                                             << QByteArray();
        QTest::newRow("sign-in without device facts") << "login" << DeviceData() << QByteArray("POST /auth/login")
                                                      << withDevice(signIn, nullDevicePayload) << QByteArray();
        QTest::newRow("registration") << "register" << device << QByteArray("POST /auth/register")
                                      << withDevice(registration, devicePayload) << QByteArray();
        // The password-reset body carries only the email, with no device payload or address.
        QTest::newRow("password reset") << "forgotPassword" << device << QByteArray("POST /auth/forgot-password")
                                        << QByteArray(R"({"email":"anna@obralin.hu"})") << QByteArray();
        // Only these two authorised calls send the stored token as a bearer credential.
        QTest::newRow("current user") << "me" << device << QByteArray("GET /auth/autologin") << QByteArray()
                                      << QByteArray("Bearer stored-token");
        QTest::newRow("session check") << "checkSession" << device << QByteArray("GET /auth/autologin") << QByteArray()
                                       << QByteArray("Bearer stored-token");
    }

    void sendsEachCallAsTheServiceExpects()
    {
        QFETCH(QString, operation);
        QFETCH(DeviceData, deviceData);
        QFETCH(QByteArray, requestLine);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, authorization);
        // Rebuilds the repository so the row's device data reaches both the headers and the body.
        connectTo(fixture->server.url(), deviceData);

        awaitTask(perform(*repository, operation));

        // Only the first request is checked, because a successful sign-in also issues a follow-up
        // user fetch.
        QCOMPARE(requestLines().first(), requestLine);
        const StubHttpServer::Request &request = fixture->server.requests().first();
        QList<QByteArray> deviceHeaderNames;
        // Collects the X- header names in order. Every call, anonymous or authorised, must carry
        // exactly these five device headers, and with empty device data each value must be
        // "unknown".
        for (const StubHttpServer::Header &header : request.headers) {
            if (!header.first.startsWith("X-"))
                continue;
            deviceHeaderNames.append(header.first);
            if (deviceData.isEmpty())
                QCOMPARE(header.second, QByteArray("unknown"));
        }
        QCOMPARE(deviceHeaderNames, (QList<QByteArray>{"X-Device-Platform", "X-Device-Model", "X-OS-Version",
                                                       "X-App-Version", "X-Device-Id"}));
        // Checking presence as well as value tells an absent header apart from one sent with an
        // empty value.
        QCOMPARE(request.header("Authorization"), authorization);
        QCOMPARE(request.hasHeader("Authorization"), !authorization.isEmpty());
        // Exact text comparison: a reordered or reformatted JSON body fails.
        QCOMPARE(QString::fromUtf8(request.body), QString::fromUtf8(body));
    }

    void signInStoresTheTokenAndTheUser()
    {
        // The store starts without a session, so the token and user found afterwards can only have
        // been written by login.
        fixture->store->entries = withoutSession(signedInEntries());

        // login yields a SignInResult variant. std::get throws if it holds a code request instead
        // of a User.
        const User user = std::get<User>(awaitTask(repository->login("anna@obralin.hu", "titok123")));

        QCOMPARE(user, User::fromJson(anna));
        // A sign-in is two calls: the credential POST, then the user fetch authorised with the
        // token just issued.
        QCOMPARE(requestLines(), (QList<QByteArray>{"POST /auth/login", "GET /auth/autologin"}));
        QCOMPARE(fixture->server.requests().at(1).header("Authorization"), QByteArray("Bearer new-token"));
        QCOMPARE(fixture->store->entries.value("access_token"), QStringLiteral("new-token"));
        QCOMPARE(fixture->store->entries.value("auth_user"), cachedText(user));
    }

    // The issued token goes with the user fetch as it is, not read back from the store.
    void signInFetchesTheUserWithTheIssuedToken()
    {
        fixture->store->failReads = true;

        // Store reads fail here, yet the second request must still carry "new-token".
        awaitTask(repository->login("anna@obralin.hu", "titok123"));

        QCOMPARE(fixture->server.requests().at(1).header("Authorization"), QByteArray("Bearer new-token"));
    }

    // The rows show the token rules. access_token wins over accessToken. A null access_token falls
    // back to accessToken. An empty string still counts as a token. A missing or non-string token,
    // or a reply that is not an object, gives a null expected token.
    void signInReadsTheTokenLeniently_data()
    {
        QTest::addColumn<QJsonValue>("reply");
        QTest::addColumn<QString>("token");

        QTest::newRow("access_token") << QJsonValue(QJsonObject{{"access_token", "a"}, {"accessToken", "b"}}) << "a";
        QTest::newRow("accessToken") << QJsonValue(QJsonObject{{"accessToken", "b"}}) << "b";
        QTest::newRow("null access_token") << QJsonValue(QJsonObject{{"access_token", QJsonValue()}, {"accessToken", "b"}}) << "b";
        QTest::newRow("empty token is a token") << QJsonValue(QJsonObject{{"access_token", ""}}) << "";
        QTest::newRow("no token") << QJsonValue(QJsonObject{{"token", "t"}}) << QString();
        QTest::newRow("numeric token") << QJsonValue(QJsonObject{{"access_token", 5}}) << QString();
        QTest::newRow("list reply") << QJsonValue(QJsonArray{"a"}) << QString();
    }

    void signInReadsTheTokenLeniently()
    {
        QFETCH(QJsonValue, reply);
        QFETCH(QString, token);
        fixture->server.on("POST", "/auth/login", Reply::json(200, reply));

        // A null expected token marks the rows where sign-in must fail with FormatError and leave
        // the stored session exactly as it was.
        if (token.isNull()) {
            QVERIFY(awaitFailure<FormatError>(repository->login("anna@obralin.hu", "titok123")));
            QCOMPARE(fixture->store->entries, signedInEntries());
        } else {
            awaitTask(repository->login("anna@obralin.hu", "titok123"));
            QCOMPARE(fixture->store->entries.value("access_token"), token);
        }
    }

    // Each row breaks the user fetch that follows a successful token reply: a server error, a
    // non-object reply, a wrongly typed member, or a dropped connection.
    void signInWithoutTheUserKeepsAProvisionalOne_data()
    {
        QTest::addColumn<Reply>("userReply");

        QTest::newRow("500") << Reply::text(500, "Internal Server Error");
        QTest::newRow("not an object") << Reply::json(200, QJsonArray{anna});
        QTest::newRow("wrong member type") << Reply::json(200, QJsonObject{{"email", 5}});
        QTest::newRow("dropped") << Reply::close();
    }

    void signInWithoutTheUserKeepsAProvisionalOne()
    {
        QFETCH(Reply, userReply);
        fixture->server.on("GET", "/auth/autologin", userReply);

        const User user = std::get<User>(awaitTask(repository->login("anna@obralin.hu", "titok123")));

        // The provisional user is built from the sign-in email alone: it serves as both id and
        // email, with an empty name, no second factor and no creation time.
        const User provisional({
            .id = "anna@obralin.hu",
            .fullName = "",
            .email = "anna@obralin.hu",
            .avatarUrl = std::nullopt,
            .twoFactorEnabled = false,
            .createdAt = std::nullopt,
        });
        QCOMPARE(user, provisional);
        // Both the provisional user and the new token are stored, so the session survives the
        // failed fetch.
        QCOMPARE(fixture->store->entries.value("auth_user"), cachedText(provisional));
        QCOMPARE(fixture->store->entries.value("access_token"), QStringLiteral("new-token"));
    }

    // peer chooses what the client talks to: the stub, a closed port or a TLS server with an
    // untrusted certificate. statusCode is set only when an HTTP reply actually arrived.
    void failedSignInTouchesNothing_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<std::optional<int>>("statusCode");

        // The reply routed for rows whose client never reaches the stub.
        const Reply unused = Reply::json(200, QJsonObject{});
        // A 401 with an empty body maps to the generic wrong-credentials message. A "detail"
        // member is passed through verbatim, and so is the 403's.
        QTest::newRow("401 without a body") << "stub" << Reply::text(401, "") << ApiMessages::wrongCredentials()
                                            << std::optional(401);
        QTest::newRow("401 with detail") << "stub" << Reply::json(401, QJsonObject{{"detail", "Hibás adatok."}})
                                         << "Hibás adatok." << std::optional(401);
        QTest::newRow("403 unconfirmed") << "stub" << Reply::json(403, QJsonObject{{"detail", "Erősítsd meg a címed."}})
                                         << "Erősítsd meg a címed." << std::optional(403);
        QTest::newRow("500") << "stub" << Reply::text(500, "boom") << ApiMessages::unknownError() << std::optional(500);
        // A hanging stub trips the 500 ms receive timeout, giving the timeout message and no
        // status code.
        QTest::newRow("hanging server") << "stub" << Reply::hang() << ApiMessages::timeout() << std::optional<int>();
        QTest::newRow("refused port") << "closed port" << unused << "Nem sikerült elérni a szervert."
                                      << std::optional<int>();
        QTest::newRow("untrusted certificate") << "untrusted TLS" << unused << "Érvénytelen szervertanúsítvány."
                                               << std::optional<int>();
    }

    void failedSignInTouchesNothing()
    {
        QFETCH(QString, peer);
        QFETCH(Reply, reply);
        QFETCH(QString, message);
        QFETCH(std::optional<int>, statusCode);
        fixture->server.on("POST", "/auth/login", reply);
        // Constructed for every row, but only the untrusted-TLS row connects to it.
        TlsStubHttpServer tlsServer;
        if (peer == "closed port")
            connectTo(StubHttpServer::closedPortUrl());
        else if (peer == "untrusted TLS") {
            SKIP_TLS_STUB_UNDER_WINE();
            connectTo(tlsServer.url());
        }

        const std::optional<ApiException> failure =
            awaitFailure<ApiException>(repository->login("anna@obralin.hu", "titok123"));

        QVERIFY(failure);
        QCOMPARE(failure->message(), message);
        QCOMPARE(failure->statusCode(), statusCode);
        QCOMPARE(fixture->store->entries, signedInEntries());
        // Only rows that talk to the stub leave a recorded request; the closed port and TLS rows
        // never reach it.
        QCOMPARE(requestLines().size(), peer == "stub" ? 1 : 0);
    }

    // Only a refused sign-in that names the code asks for one: a wrong current code elsewhere is a 400.
    void signInReportsTheRequestForACode_data()
    {
        // refusal is the reason text expected when login returns OneTimeCodeRequired instead of
        // throwing. An empty optional means login must throw.
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<std::optional<QString>>("refusal");

        // The reported reason is the otp_code member of "errors", not the top-level detail.
        const QJsonObject asked{{"detail", "Kód szükséges."}, {"errors", QJsonObject{{"otp_code", "Írd be a kódot."}}}};
        QTest::newRow("code asked") << 401 << asked << std::optional<QString>("Írd be a kódot.");
        QTest::newRow("wrong password") << 401 << QJsonObject{{"detail", "Hibás email vagy jelszó."}}
                                        << std::optional<QString>();
        QTest::newRow("another field") << 401 << QJsonObject{{"errors", QJsonObject{{"email", "x"}}}}
                                       << std::optional<QString>();
        // The same body with status 400 must throw instead of being reported as a code request.
        QTest::newRow("not a sign-in refusal") << 400 << asked << std::optional<QString>();
    }

    void signInReportsTheRequestForACode()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(std::optional<QString>, refusal);
        fixture->server.on("POST", "/auth/login", Reply::json(status, body));

        std::optional<QString> reported;
        std::optional<ApiException> failure;
        // Exactly one outcome is recorded: a code-request value or an ApiException. A User result
        // fails the QVERIFY.
        try {
            const SignInResult result = awaitTask(repository->login("anna@obralin.hu", "titok123", "123456"));
            QVERIFY(std::holds_alternative<OneTimeCodeRequired>(result));
            reported = std::get<OneTimeCodeRequired>(result).reason;
        } catch (const ApiException &exception) {
            failure = exception;
        }

        QCOMPARE(reported, refusal);
        // An expected refusal means no exception; no expected refusal means an exception was
        // thrown.
        QCOMPARE(failure.has_value(), !refusal.has_value());
        QCOMPARE(fixture->store->entries, signedInEntries());
        // A code request stops the sign-in: no user fetch follows and nothing is stored.
        QCOMPARE(requestLines(), (QList<QByteArray>{"POST /auth/login"}));
    }

    // Only the 401 row expects the session keys removed; 403 and 500 throw but keep the session.
    void authorisedCallsOnlyA401EndsTheSession_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("statusCode");
        QTest::addColumn<bool>("sessionCleared");

        QTest::newRow("401") << Reply::json(401, QJsonObject{{"detail", "Could not validate credentials"}}) << 401 << true;
        QTest::newRow("403") << Reply::json(403, QJsonObject{{"detail", "Forbidden"}}) << 403 << false;
        QTest::newRow("500") << Reply::text(500, "boom") << 500 << false;
    }

    void authorisedCallsOnlyA401EndsTheSession()
    {
        QFETCH(Reply, reply);
        QFETCH(int, statusCode);
        QFETCH(bool, sessionCleared);
        fixture->server.on("GET", "/auth/autologin", reply);

        const std::optional<ApiException> failure = awaitFailure<ApiException>(repository->me());

        QVERIFY(failure);
        QCOMPARE(failure->statusCode(), std::optional(statusCode));
        // A cleared session keeps the preferences and device id, exactly as withoutSession leaves
        // them.
        QCOMPARE(fixture->store->entries, sessionCleared ? withoutSession(signedInEntries()) : signedInEntries());
    }

    void anonymousCallsLeaveTheSessionOnA401_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");

        QTest::newRow("registration") << "register" << "/auth/register";
        QTest::newRow("password reset") << "forgotPassword" << "/auth/forgot-password";
    }

    // An anonymous call answered with 401 must throw yet leave the stored session untouched,
    // unlike me().
    void anonymousCallsLeaveTheSessionOnA401()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        fixture->server.on("POST", path, Reply::json(401, QJsonObject{}));

        QVERIFY(awaitFailure<ApiException>(perform(*repository, operation)));

        QCOMPARE(fixture->store->entries, signedInEntries());
    }

    // Reply members are used only when they are strings. Missing or null members, a text reply or
    // a list reply fall back to the arguments. The id is the email in every row, even when the
    // reply carries a numeric id.
    void registrationReturnsTheNewAccount_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("email");

        QTest::newRow("account echoed") << Reply::json(201, QJsonObject{{"full_name", "Kiss Anna Mária"}, {"email", "anna@obralin.hu"}})
                                        << "Kiss Anna Mária" << "anna@obralin.hu";
        QTest::newRow("reply without full_name") << Reply::json(201, QJsonObject{{"id", 3}}) << "Kiss Anna" << "anna@obralin.hu";
        QTest::newRow("null members") << Reply::json(201, QJsonObject{{"full_name", QJsonValue()}, {"email", QJsonValue()}})
                                      << "Kiss Anna" << "anna@obralin.hu";
        QTest::newRow("text reply") << Reply::text(201, "Created") << "Kiss Anna" << "anna@obralin.hu";
        QTest::newRow("list reply") << Reply::json(201, QJsonArray{QJsonObject{{"full_name", "X"}}}) << "Kiss Anna"
                                    << "anna@obralin.hu";
    }

    void registrationReturnsTheNewAccount()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, fullName);
        QFETCH(QString, email);
        fixture->server.on("POST", "/auth/register", reply);
        // Starting without a session shows that registration stores nothing: the entries must
        // match this state afterwards.
        fixture->store->entries = withoutSession(signedInEntries());

        const User user = awaitTask(repository->registerAccount("anna@obralin.hu", "Kiss Anna", "titok123"));

        QCOMPARE(user.id(), QStringLiteral("anna@obralin.hu"));
        QCOMPARE(user.fullName(), fullName);
        QCOMPARE(user.email(), email);
        QVERIFY(!user.twoFactorEnabled());
        QCOMPARE(fixture->store->entries, withoutSession(signedInEntries()));
    }

    // A wrongly typed member fails with FormatError instead of falling back, unlike a null or
    // missing member.
    void registrationRejectsMembersOfTheWrongType()
    {
        fixture->server.on("POST", "/auth/register", Reply::json(201, QJsonObject{{"full_name", 5}}));

        QVERIFY(awaitFailure<FormatError>(repository->registerAccount("anna@obralin.hu", "Kiss Anna", "titok123")));
    }

    void restoresTheStoredSession_data()
    {
        QTest::addColumn<Entries>("stored");
        QTest::addColumn<Reply>("userReply");
        QTest::addColumn<std::optional<QJsonObject>>("restored");
        QTest::addColumn<QList<QByteArray>>("requests");
        QTest::addColumn<Entries>("left");

        const QList<QByteArray> asked{"GET /auth/autologin"};
        const Entries signedIn = signedInEntries();
        // The stored cached user as it reads back, with its id held as the string "7".
        const QJsonObject cachedAnna{{"id", "7"}, {"email", "anna@obralin.hu"}, {"full_name", "Anna"}};
        Entries refreshed = signedIn;
        refreshed.insert("auth_user", cachedText(User::fromJson(anna)));
        Entries withoutCachedUser = signedIn;
        withoutCachedUser.remove("auth_user");
        Entries expired = signedIn;
        // exp is one second before the fixed clock, so this token counts as expired.
        expired.insert("access_token", tokenWithPayload(R"({"exp":1699999999})"));
        Entries opaque = signedIn;
        opaque.insert("access_token", "0pAqUe-r4nd0m");
        Entries opaqueRefreshed = refreshed;
        opaqueRefreshed.insert("access_token", "0pAqUe-r4nd0m");

        // The rows trace restore. A good answer replaces the cached user. A hang or a 500 falls
        // back to the cached user and keeps every entry. A 401 still returns the cached user but
        // clears the session. No token, or an expired one, sends nothing and clears the session
        // keys.
        QTest::newRow("service answers") << signedIn << Reply::json(200, anna) << std::optional(anna) << asked << refreshed;
        QTest::newRow("opaque token is never expired") << opaque << Reply::json(200, anna) << std::optional(anna) << asked
                                                       << opaqueRefreshed;
        QTest::newRow("service unreachable, cached user") << signedIn << Reply::hang() << std::optional(cachedAnna) << asked
                                                   << signedIn;
        QTest::newRow("service unreachable, nothing cached") << withoutCachedUser << Reply::hang() << std::optional<QJsonObject>()
                                                      << asked << withoutCachedUser;
        QTest::newRow("service error keeps the session") << signedIn << Reply::text(500, "boom") << std::optional(cachedAnna)
                                                         << asked << signedIn;
        QTest::newRow("token rejected") << signedIn << Reply::json(401, QJsonObject{}) << std::optional(cachedAnna)
                                        << asked << withoutSession(signedIn);
        QTest::newRow("no token") << withoutSession(signedIn) << Reply::json(200, anna) << std::optional<QJsonObject>()
                                  << QList<QByteArray>() << withoutSession(signedIn);
        // A cached user and avatar without a token are both session keys, so nothing at all is
        // left.
        QTest::newRow("cached user without a token is cleared") << Entries{{"auth_user", "{}"}, {"avatar_image", "aGk="}}
                                                                << Reply::json(200, anna) << std::optional<QJsonObject>()
                                                                << QList<QByteArray>() << Entries();
        QTest::newRow("expired token") << expired << Reply::json(200, anna) << std::optional<QJsonObject>()
                                       << QList<QByteArray>() << withoutSession(signedIn);
    }

    void restoresTheStoredSession()
    {
        QFETCH(Entries, stored);
        QFETCH(Reply, userReply);
        QFETCH(std::optional<QJsonObject>, restored);
        QFETCH(QList<QByteArray>, requests);
        QFETCH(Entries, left);
        fixture->store->entries = stored;
        fixture->server.on("GET", "/auth/autologin", userReply);

        const std::optional<User> user = awaitTask(repository->currentUser());

        // A set restored column is compared through User::fromJson, so it must read back equal to
        // the user that currentUser returns.
        QCOMPARE(user, restored ? std::optional(User::fromJson(*restored)) : std::nullopt);
        QCOMPARE(requestLines(), requests);
        QCOMPARE(fixture->store->entries, left);
    }

    void unreadableCachedUserFailsTheRestore()
    {
        // A wrongly typed cached email makes restore fail before any request and leaves every
        // entry, including the bad one, in place.
        fixture->store->entries.insert("auth_user", R"({"email": 5})");

        QVERIFY(awaitFailure<FormatError>(repository->currentUser()));

        QVERIFY(fixture->server.requests().isEmpty());
        Entries unchanged = signedInEntries();
        unchanged.insert("auth_user", R"({"email": 5})");
        QCOMPARE(fixture->store->entries, unchanged);
    }

    void cachesAndSignsOutLocally()
    {
        // A user that differs from the stored one, so the cached write is visible.
        const User user = User::fromJson(anna).copyWith(true);

        awaitTask(repository->cacheUser(user));
        QCOMPARE(fixture->store->entries.value("auth_user"), cachedText(user));

        // logout returns the token it removed, makes no request and leaves the preferences. A
        // second call finds no token and returns an empty optional.
        QCOMPARE(awaitTask(repository->logout()), std::optional<QString>("stored-token"));
        QCOMPARE(fixture->store->entries, withoutSession(signedInEntries()));
        QVERIFY(fixture->server.requests().isEmpty());
        QCOMPARE(awaitTask(repository->logout()), std::optional<QString>());
    }

    // The session of a sign-out is ended with the token it had, which the store no longer holds:
    // the one stored now, if any, is neither sent nor touched.
    void revokesTheCurrentSessionOfTheGivenToken_data()
    {
        // requests lists the expected calls. revoked marks the one row where a DELETE is sent and
        // no exception is thrown.
        QTest::addColumn<Reply>("sessionsReply");
        QTest::addColumn<QList<QByteArray>>("requests");
        QTest::addColumn<bool>("revoked");

        const QJsonObject other{{"id", "s-1"}, {"device", "Office PC"}, {"current", false}};
        const QJsonObject current{{"id", "s-2"}, {"device", "Contoso Laptop 7"}, {"current", true}};
        const QList<QByteArray> listed{"GET /auth/sessions"};
        // The session marked current supplies the id for the DELETE path; "s-2" matches the route
        // set up in the test.
        QTest::newRow("current session listed") << Reply::json(200, QJsonObject{{"sessions", QJsonArray{other, current}}})
                                                << (listed + QList<QByteArray>{"DELETE /auth/sessions/s-2"}) << true;
        QTest::newRow("no current session") << Reply::json(200, QJsonObject{{"sessions", QJsonArray{other}}}) << listed << false;
        // This reply is a bare array instead of a "sessions" object. Either way the current entry
        // has no id, so nothing is deleted.
        QTest::newRow("current session without an id")
            << Reply::json(200, QJsonArray{QJsonObject{{"device", "Contoso Laptop 7"}, {"current", true}}}) << listed << false;
        // A 404 or a 401 from the listing ends revocation after one call.
        QTest::newRow("service without the call") << Reply::json(404, QJsonObject{{"detail", "Not Found"}}) << listed << false;
        QTest::newRow("token refused already") << Reply::json(401, QJsonObject{{"detail", "Could not validate credentials"}})
                                               << listed << false;
    }

    void revokesTheCurrentSessionOfTheGivenToken()
    {
        QFETCH(Reply, sessionsReply);
        QFETCH(QList<QByteArray>, requests);
        QFETCH(bool, revoked);
        fixture->server.on("GET", "/auth/sessions", sessionsReply);
        // Only session "s-2" can be deleted; any other DELETE target would go unanswered.
        fixture->server.on("DELETE", "/auth/sessions/s-2", Reply::text(204, ""));
        QObject owner;

        bool failed = false;
        try {
            awaitTask(repository->revokeSession("ended-token", &owner));
        } catch (const std::exception &) {
            failed = true;
        }

        // Every row that revokes nothing throws some std::exception; the successful row throws
        // none.
        QCOMPARE(failed, !revoked);
        QCOMPARE(requestLines(), requests);
        // Every request, the listing and the DELETE alike, carries the given token and never the
        // stored one.
        for (const StubHttpServer::Request &request : fixture->server.requests())
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer ended-token"));
        // Even a 401 leaves the store untouched here, unlike an authorised call such as me().
        QCOMPARE(fixture->store->entries, signedInEntries());
    }

    // A token is expired only if its payload is a Base64url JSON object whose exp is an integer
    // strictly before the clock. Fractional, textual or null exp values, non-object or non-JSON
    // payloads, a wrong alphabet and the wrong part count all read as not expired.
    void expiryOfHandMadeTokens_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("expired");

        // The clock stands at 1700000000 seconds.
        QTest::newRow("exp passed") << tokenWithPayload(R"({"exp":1699999999})") << true;
        // Equal to the clock is not yet expired: expiry needs exp strictly in the past.
        QTest::newRow("exp is now") << tokenWithPayload(R"({"exp":1700000000})") << false;
        QTest::newRow("exp ahead") << tokenWithPayload(R"({"exp":1700000001})") << false;
        // Extreme values, positive and negative, must still compare by sign: the far-future exp
        // stays valid and the far-past exp expires.
        QTest::newRow("exp far ahead") << tokenWithPayload(R"({"exp":9223372036854775807})") << false;
        QTest::newRow("exp far behind") << tokenWithPayload(R"({"exp":-9223372036854775807})") << true;
        // The payload keeps its trailing "=" padding and must still be read, so exp 1 is expired.
        QTest::newRow("padded payload") << base64Url("h") + '.' + QString::fromLatin1(QByteArray(R"({"exp":1})").toBase64(QByteArray::Base64UrlEncoding)) + ".s"
                                        << true;
        QTest::newRow("UTF-8 payload") << tokenWithPayload(R"({"name":"Árvíztűrő tükörfúrógép","exp":1})") << true;
        // 1.5 is long past, yet a non-integer exp is ignored and the token stays valid.
        QTest::newRow("exp with a fraction") << tokenWithPayload(R"({"exp":1.5})") << false;
        QTest::newRow("exp as text") << tokenWithPayload(R"({"exp":"1"})") << false;
        QTest::newRow("exp null") << tokenWithPayload(R"({"exp":null})") << false;
        QTest::newRow("no exp") << tokenWithPayload(R"({"sub":"7"})") << false;
        QTest::newRow("payload is a list") << tokenWithPayload(R"([{"exp":1}])") << false;
        QTest::newRow("payload is not JSON") << tokenWithPayload("exp=1") << false;
        // The invalid UTF-8 byte makes the payload unreadable, so the token counts as not expired.
        QTest::newRow("payload is not UTF-8") << tokenWithPayload("{\"exp\":1,\"n\":\"\xff\"}") << false;
        // Standard Base64 of {"exp":1,"n":"?~"} holds "/".
        QTest::newRow("standard alphabet is not Base64url") << "a.eyJleHAiOjEsIm4iOiI/fiJ9.s" << false;
        // Differs from the row above only in the Base64url character, and here exp 1 is read and
        // expired.
        QTest::newRow("same payload in Base64url") << "a.eyJleHAiOjEsIm4iOiI_fiJ9.s" << true;
        QTest::newRow("not Base64 at all") << "a.***.s" << false;
        QTest::newRow("two parts") << "a." + base64Url(R"({"exp":1})") << false;
        QTest::newRow("four parts") << tokenWithPayload(R"({"exp":1})") + ".x" << false;
        QTest::newRow("opaque") << "0pAqUe-r4nd0m" << false;
        // An empty string has no parts, so it reads as not expired.
        QTest::newRow("empty") << "" << false;
    }

    void expiryOfHandMadeTokens()
    {
        QFETCH(QString, token);
        QFETCH(bool, expired);

        // isExpired decodes the token locally; no request reaches the stub.
        QCOMPARE(repository->isExpired(token), expired);
    }

    void expiryCountsMilliseconds()
    {
        const QString token = tokenWithPayload(R"({"exp":1700000000})");
        // A repository whose clock is one millisecond past the instant. The comparison works in
        // milliseconds: 1700000000000 < 1700000000001 means expired, although whole seconds are
        // equal.
        const AuthRepository justAfter(*client, fixture->storage, device, ipAddress, [] { return now.addMSecs(1); });

        QVERIFY(justAfter.isExpired(token));
    }

    void expiryOfTokensSignedByPyJwt()
    {
#ifdef Q_OS_WIN
        // The token generator needs the /usr/bin/python3 interpreter, which this platform does not
        // provide.
        QSKIP("PyJWT runs in Debian's python3, which a Windows program cannot start and read");
#endif
        // The payloads are: past, equal to the clock, an hour ahead with a non-ASCII name,
        // fractional and past, and no exp at all.
        const QStringList tokens = pyJwtTokens({
            QJsonObject{{"sub", "7"}, {"exp", 1699999999}},
            QJsonObject{{"sub", "7"}, {"exp", 1700000000}},
            QJsonObject{{"sub", "7"}, {"exp", 1700003600}, {"name", "Kiss Ánna"}},
            QJsonObject{{"sub", "7"}, {"exp", 1699999999.5}},
            QJsonObject{{"sub", "7"}, {"name", "Őrző"}},
        });

        // One token per payload, or the script dropped or merged lines.
        QCOMPARE(tokens.size(), 5);
        QCOMPARE(repository->isExpired(tokens[0]), true);
        QCOMPARE(repository->isExpired(tokens[1]), false);
        QCOMPARE(repository->isExpired(tokens[2]), false);
        // PyJWT keeps the fractional exp as a number, and like the hand-made row it is ignored.
        QCOMPARE(repository->isExpired(tokens[3]), false);
        QCOMPARE(repository->isExpired(tokens[4]), false);
    }
};

// A test main without a GUI application. The moc include compiles the Q_OBJECT class defined in
// this source file.
QTEST_GUILESS_MAIN(TestAuthRepository)
#include "test_auth_repository.moc"
