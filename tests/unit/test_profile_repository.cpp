/*
 * Drives ProfileRepository against a stub HTTP server, through an ApiClient that ClientFixture
 * builds over a store already holding an access token, and checks both the requests each operation
 * sends and how each reply is read. Every test slot gets a fresh fixture, client and repository
 * from init, which also registers a success reply for every route; a test may re-register a route
 * before awaiting. perform maps an operation name to one repository call, so data-driven tests can
 * share the rows from addOperationRows. Failed exchanges are expected as ApiException carrying the
 * service's status and message, while replies of the wrong shape must fail with some other
 * exception.
 */
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "features/profile/data/profile_repository.h"

#include "await_failure.h"
#include "await_task.h"
#include "client_fixture.h"
#include "test_scope.h"

#include <QtTest>

using namespace std::chrono_literals;
using Reply = StubHttpServer::Reply;

// Registers Reply with the meta-type system so it can be a QTest data column and a QFETCH target.
Q_DECLARE_METATYPE(StubHttpServer::Reply)

namespace {

// Plain HTTP on loopback, where connecting is instant.
constexpr TransferTimeouts quickTimeouts{.connect = 500ms, .receive = 500ms};

// User object served by default for PATCH /users/me and compared with User::fromJson in
// updateProfileReadsTheReplyAsAUser.
const QJsonObject anna{{"id", 7}, {"email", "anna@obralin.hu"}, {"full_name", "Kiss Anna"}};

// A reply declared as JSON whose body is exactly these bytes.
Reply jsonBytes(const QByteArray &body)
{
    // Skips JSON serialisation, so rows can send bodies no QJsonObject would produce, such as an
    // empty body, a bare number or an integer beyond any date.
    return {Reply::Action::Respond, 200, {{"Content-Type", "application/json"}}, body};
}

// QJsonDocument yields an empty object for text that is not a JSON object, so each literal passed
// here must be a valid object for its row to mean anything.
QJsonObject parsed(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Names match those in addOperationRows, and any other name reaches the last branch. The arguments
// carry outer spaces, doubled spaces and mixed case so the rows can check that they reach the
// request unchanged.
QCoro::Task<> perform(ProfileRepository &repository, QString operation)
{
    if (operation == "updateProfile")
        co_await repository.updateProfile(" Kiss  Anna ");
    else if (operation == "changePassword")
        co_await repository.changePassword(" régi jelszó ", "Új jelszó 1");
    else if (operation == "changeEmail")
        co_await repository.changeEmail(" régi jelszó ", " Anna@Obralin.hu ");
    else if (operation == "setupTwoFactor")
        co_await repository.setupTwoFactor();
    else if (operation == "enableTwoFactor")
        co_await repository.enableTwoFactor(" 123456");
    else if (operation == "disableTwoFactor")
        co_await repository.disableTwoFactor("ab12-cd34");
    else if (operation == "regenerateRecoveryCodes")
        co_await repository.regenerateRecoveryCodes("654321");
    else if (operation == "sessions")
        co_await repository.sessions();
    else if (operation == "revokeSession")
        co_await repository.revokeSession("a1b2");
    else
        co_await repository.revokeOtherSessions();
}

// Every operation, with the request it sends.
void addOperationRows()
{
    // requestLine is the method and path as requestLine() builds it; body is the exact expected
    // body text, with empty meaning no body.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("requestLine");
    QTest::addColumn<QByteArray>("body");

    // The expected body keeps the outer and doubled inner spaces, so the repository must send the
    // name untrimmed.
    QTest::newRow("update profile") << "updateProfile" << QByteArray("PATCH /users/me")
                                    << QByteArray(R"({"full_name":" Kiss  Anna "})");
    QTest::newRow("change password") << "changePassword" << QByteArray("POST /auth/change-password")
                                     << QByteArray(R"({"current_password":" régi jelszó ","new_password":"Új jelszó 1"})");
    // The body is compared as exact text, so member order counts: new_email comes before
    // current_password even though the password is the first argument.
    QTest::newRow("change e-mail") << "changeEmail" << QByteArray("POST /auth/change-email")
                                   << QByteArray(R"({"new_email":" Anna@Obralin.hu ","current_password":" régi jelszó "})");
    // Calls without arguments must send an empty body, not an empty JSON object.
    QTest::newRow("set up two-factor") << "setupTwoFactor" << QByteArray("POST /auth/2fa/setup") << QByteArray();
    QTest::newRow("enable two-factor") << "enableTwoFactor" << QByteArray("POST /auth/2fa/enable")
                                       << QByteArray(R"({"code":" 123456"})");
    QTest::newRow("disable two-factor") << "disableTwoFactor" << QByteArray("POST /auth/2fa/disable")
                                        << QByteArray(R"({"code":"ab12-cd34"})");
    QTest::newRow("new recovery codes") << "regenerateRecoveryCodes" << QByteArray("POST /auth/2fa/recovery-codes")
                                        << QByteArray(R"({"code":"654321"})");
    QTest::newRow("sessions") << "sessions" << QByteArray("GET /auth/sessions") << QByteArray();
    // The session id becomes a path segment; revokeSendsTheIdAsOnePathSegment checks how it is
    // escaped.
    QTest::newRow("revoke a session") << "revokeSession" << QByteArray("DELETE /auth/sessions/a1b2") << QByteArray();
    QTest::newRow("revoke the others") << "revokeOtherSessions" << QByteArray("POST /auth/sessions/revoke-others")
                                       << QByteArray();
}

} // namespace

// Test slots run in QTest order, each between init and cleanup, so no state carries over between
// slots or rows.
class TestProfileRepository : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ClientFixture> fixture;
    std::unique_ptr<ApiClient> client;
    // Built over *client and holding it by reference, so it must go before the client; cleanup
    // resets the members in that order.
    std::unique_ptr<ProfileRepository> repository;

    StubHttpServer &server() { return fixture->server; }

    // Joins the method and percent-encoded target with a space, e.g. "DELETE
    // /auth/sessions/a%2Fb"; index 0 is the first request the stub recorded.
    QByteArray requestLine(qsizetype index = 0) const
    {
        const StubHttpServer::Request &request = fixture->server.requests().at(index);
        return request.method + ' ' + request.target.toEncoded();
    }

    // Fails the test unless the call fails with something other than an ApiException.
    template<typename T>
    static void verifyFailsAsMalformed(QCoro::Task<T> task)
    {
        // awaitTask runs the coroutine to its end, so any exception thrown by the call surfaces
        // here.
        try {
            awaitTask(std::move(task));
        } catch (const ApiException &failure) {
            // The ApiException handler comes first, so an exchange failure is reported even if
            // that type derives from std::exception.
            QFAIL(qPrintable("failed as an exchange: " + failure.message()));
        } catch (const std::exception &) {
            return;
        }
        // Reached only when the task returned normally.
        QFAIL("did not fail");
    }

private slots:
    // Failures are worded from the catalogue in force.
    void initTestCase() { useCatalogue(QStringLiteral("hu")); }

    void init()
    {
        // The stored token is what every request must send as its bearer credential.
        fixture = std::make_unique<ClientFixture>(QMap<QString, QString>{{"access_token", "stored-token"}});
        client = fixture->clientOf(server().url(), DeviceData(), quickTimeouts);
        repository = std::make_unique<ProfileRepository>(*client);
        // Default replies make every operation succeed, so sendsEachCallAsTheServiceExpects needs
        // no setup of its own and other tests override just the route they study.
        server().on("PATCH", "/users/me", Reply::json(200, anna));
        server().on("POST", "/auth/change-password", Reply::json(200, QJsonObject{{"message", "ok"}}));
        // A 202 here lets the change-email row also show that a non-200 success status is
        // accepted.
        server().on("POST", "/auth/change-email", Reply::json(202, QJsonObject{{"message", "ok"}}));
        server().on("POST", "/auth/2fa/setup", Reply::json(200, QJsonObject{{"secret", "S"}, {"otpauth_uri", "U"}}));
        server().on("POST", "/auth/2fa/enable", Reply::json(200, QJsonObject{{"recovery_codes", QJsonArray{"a"}}}));
        server().on("POST", "/auth/2fa/disable", Reply::json(200, QJsonObject{{"message", "ok"}}));
        server().on("POST", "/auth/2fa/recovery-codes", Reply::json(200, QJsonObject{{"recovery_codes", QJsonArray{"b"}}}));
        server().on("GET", "/auth/sessions", Reply::json(200, QJsonArray()));
        // A 204 with an empty text body, as a delete reply has no content to parse.
        server().on("DELETE", "/auth/sessions/a1b2", Reply::text(204, ""));
        server().on("POST", "/auth/sessions/revoke-others", Reply::json(200, QJsonObject{{"revoked", 2}}));
    }

    // Resets in reverse order of dependence: the repository refers to the client, and the client
    // works over the fixture's server and store.
    void cleanup()
    {
        repository.reset();
        client.reset();
        fixture.reset();
    }

    void sendsEachCallAsTheServiceExpects_data() { addOperationRows(); }

    void sendsEachCallAsTheServiceExpects()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, requestLine);
        QFETCH(QByteArray, body);

        awaitTask(perform(*repository, operation));

        // Exactly one request, so no operation retries or makes a preliminary call.
        QCOMPARE(server().requests().size(), 1);
        QCOMPARE(this->requestLine(), requestLine);
        const StubHttpServer::Request &request = server().requests().first();
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer stored-token"));
        // Only presence is checked, as the id's value comes from the fixture's device data.
        QCOMPARE(request.hasHeader("X-Device-Id"), true);
        // Compared as QString so a mismatch prints readable non-ASCII text.
        QCOMPARE(QString::fromUtf8(request.body), QString::fromUtf8(body));
    }

    void failedExchangesFailWithTheServicesMessage_data() { addOperationRows(); }

    void failedExchangesFailWithTheServicesMessage()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, requestLine);
        // Rows hold exactly one space, e.g. "POST /auth/2fa/setup" splits into "POST" and
        // "/auth/2fa/setup", so at(1) is the whole path.
        const QList<QByteArray> methodAndPath = requestLine.split(' ');
        // Overrides the default success with a 422 whose detail is a list of items; the expected
        // message is the msg of its single item.
        server().on(methodAndPath.at(0), QString::fromLatin1(methodAndPath.at(1)),
                    Reply::json(422, QJsonObject{{"detail", QJsonArray{QJsonObject{{"msg", "Túl rövid."}}}}}));

        const std::optional<ApiException> failure = awaitFailure<ApiException>(perform(*repository, operation));

        QVERIFY(failure);
        // statusCode is optional, as failures without an HTTP reply carry no status.
        QCOMPARE(failure->statusCode(), std::optional(422));
        QCOMPARE(failure->message(), QStringLiteral("Túl rövid."));
    }

    void rejectedTokenFailsAndEndsTheStoredSession()
    {
        // A string detail rather than a list, as an authentication failure sends it.
        server().on("GET", "/auth/sessions", Reply::json(401, QJsonObject{{"detail", "Could not validate credentials"}}));

        const std::optional<ApiException> failure = awaitFailure<ApiException>(repository->sessions());

        QVERIFY(failure);
        QCOMPARE(failure->statusCode(), std::optional(401));
        // A rejected token must also remove the stored access token, not only fail the call.
        QVERIFY(!fixture->store->entries.contains("access_token"));
    }

    void readsTheSessionsReplyInEachShape_data()
    {
        // Each reply is served for GET /auth/sessions; ids are the session ids expected, in order.
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QStringList>("ids");

        const QJsonObject first{{"id", "s1"}};
        const QJsonObject second{{"id", "s2"}};
        QTest::newRow("empty list") << Reply::json(200, QJsonArray()) << QStringList();
        QTest::newRow("list in the service's order") << Reply::json(200, QJsonArray{second, first})
                                                     << QStringList{"s2", "s1"};
        // Strings, numbers, null and a nested array are skipped, leaving only the object s1.
        QTest::newRow("non-objects skipped")
            << Reply::json(200, QJsonArray{"text", 5, first, QJsonValue(), QJsonArray{second}}) << QStringList{"s1"};
        // A present sessions list wins even when empty, so the items list is never read.
        QTest::newRow("object with an empty sessions list")
            << Reply::json(200, QJsonObject{{"sessions", QJsonArray()}, {"items", QJsonArray{first}}}) << QStringList();
        QTest::newRow("sessions before items")
            << Reply::json(200, QJsonObject{{"sessions", QJsonArray{first}}, {"items", QJsonArray{second}}})
            << QStringList{"s1"};
        // A null sessions member counts as absent, so items is used.
        QTest::newRow("null sessions falls to items")
            << Reply::json(200, QJsonObject{{"sessions", QJsonValue()}, {"items", QJsonArray{first, second}}})
            << QStringList{"s1", "s2"};
        // Bodies that are neither a list nor an object holding one, including unparseable and
        // empty ones, read as no sessions instead of failing.
        QTest::newRow("object with neither") << Reply::json(200, QJsonObject{{"count", 0}}) << QStringList();
        QTest::newRow("bare text") << Reply::text(200, "no sessions") << QStringList();
        QTest::newRow("JSON number") << jsonBytes("42") << QStringList();
        QTest::newRow("JSON null") << jsonBytes("null") << QStringList();
        QTest::newRow("empty body") << jsonBytes("") << QStringList();
    }

    void readsTheSessionsReplyInEachShape()
    {
        QFETCH(Reply, reply);
        QFETCH(QStringList, ids);
        server().on("GET", "/auth/sessions", reply);

        QStringList read;
        // Each session's id is collected in reply order, so the comparison checks both filtering
        // and order.
        for (const ActiveSession &session : awaitTask(repository->sessions()))
            read.append(session.id());

        QCOMPARE(read, ids);
    }

    void repliesOfTheWrongShapeFailAsMalformed_data()
    {
        // method and path say which route the broken reply replaces, so the other routes keep
        // their defaults.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Reply>("reply");

        const QJsonObject session{{"id", "s1"}};
        QTest::newRow("profile reply a list") << "updateProfile" << QByteArray("PATCH") << "/users/me"
                                              << Reply::json(200, QJsonArray{anna});
        QTest::newRow("profile reply a text") << "updateProfile" << QByteArray("PATCH") << "/users/me"
                                              << Reply::text(200, "ok");
        // A member of the wrong JSON type fails the whole reply rather than reading as absent.
        QTest::newRow("profile member of the wrong type") << "updateProfile" << QByteArray("PATCH") << "/users/me"
                                                          << Reply::json(200, QJsonObject{{"email", 5}});
        QTest::newRow("setup reply a list") << "setupTwoFactor" << QByteArray("POST") << "/auth/2fa/setup"
                                            << Reply::json(200, QJsonArray{QJsonObject{{"secret", "S"}}});
        QTest::newRow("setup reply empty") << "setupTwoFactor" << QByteArray("POST") << "/auth/2fa/setup" << jsonBytes("");
        QTest::newRow("recovery codes a text") << "enableTwoFactor" << QByteArray("POST") << "/auth/2fa/enable"
                                               << Reply::json(200, QJsonObject{{"recovery_codes", "a b c"}});
        QTest::newRow("new recovery codes an object") << "regenerateRecoveryCodes" << QByteArray("POST") << "/auth/2fa/recovery-codes"
                                                      << Reply::json(200, QJsonObject{{"recovery_codes", QJsonObject{{"0", "a"}}}});
        // Unlike the bare-text rows of readsTheSessionsReplyInEachShape, a sessions or items
        // member that is present but not a list fails.
        QTest::newRow("sessions member an object")
            << "sessions" << QByteArray("GET") << "/auth/sessions"
            << Reply::json(200, QJsonObject{{"sessions", QJsonObject{{"0", session}}}});
        QTest::newRow("items member a text") << "sessions" << QByteArray("GET") << "/auth/sessions"
                                             << Reply::json(200, QJsonObject{{"items", "s1"}});
        // current must be a JSON boolean: 1 and "true" both fail, and so does a non-boolean
        // is_current.
        QTest::newRow("current given as 1") << "sessions" << QByteArray("GET") << "/auth/sessions"
                                            << Reply::json(200, QJsonArray{session, QJsonObject{{"current", 1}}});
        QTest::newRow("current given as \"true\"")
            << "sessions" << QByteArray("GET") << "/auth/sessions"
            << Reply::json(200, QJsonArray{QJsonObject{{"current", "true"}}, session});
        QTest::newRow("is_current given as a text") << "sessions" << QByteArray("GET") << "/auth/sessions"
                                                    << Reply::json(200, QJsonArray{QJsonObject{{"is_current", "yes"}}});
        // Sent as raw bytes so the huge negative integer reaches the parser as written; a
        // last_seen that fits no date fails the reply rather than being dropped.
        QTest::newRow("last seen beyond any date") << "sessions" << QByteArray("GET") << "/auth/sessions"
                                                   << jsonBytes(R"([{"last_seen": -9000000000000000000}])");
    }

    void repliesOfTheWrongShapeFailAsMalformed()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(Reply, reply);
        server().on(method, path, reply);

        verifyFailsAsMalformed(perform(*repository, operation));
    }

    void readsEachSessionFieldFromItsKeys_data()
    {
        // One object is read by ActiveSession::fromJson directly, without the server.
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QStringList>("texts"); // id, device, platform, address
        QTest::addColumn<QDateTime>("lastSeen"); // invalid for none
        QTest::addColumn<bool>("isCurrent");

        // Values for absent keys: empty id, the device fallback from the catalogue set in
        // initTestCase, "unknown" platform and "-" address.
        const QStringList defaults{"", "Ismeretlen eszköz", "unknown", "-"};
        const QDateTime noTime;
        // A fixed instant, reached by rows that give it in seconds and in milliseconds.
        const QDateTime november = QDateTime::fromSecsSinceEpoch(1700000000);

        QTest::newRow("no known keys") << parsed(R"({"name": "x"})") << defaults << noTime << false;
        // The platform is lower-cased, "Windows" becoming "windows"; the other texts keep their
        // case.
        QTest::newRow("service keys")
            << parsed(R"({"id": "s1", "device": "Contoso Laptop", "platform": "Windows", "ip_address": "203.0.113.7",
                         "last_seen": 1700000000, "current": true})")
            << QStringList{"s1", "Contoso Laptop", "windows", "203.0.113.7"} << november << true;
        // In each key list the first present key wins: id over session_id, device over model,
        // device_name and user_agent, platform over os, ip_address over ip, last_seen over
        // last_active and updated_at, current over is_current, so a false current beats a true
        // is_current.
        QTest::newRow("first keys win")
            << parsed(R"({"id": "i", "session_id": "s", "device": "d", "model": "m", "device_name": "n",
                         "user_agent": "u", "platform": "Linux", "os": "Windows", "ip_address": "1.1.1.1", "ip": "2.2.2.2",
                         "last_seen": 1700000000, "last_active": 1, "updated_at": 2, "current": false, "is_current": true})")
            << QStringList{"i", "d", "linux", "1.1.1.1"} << november << false;
        // The numeric id 42 becomes "42", and last_active 1700000000000 is read as milliseconds,
        // giving the same instant as 1700000000 seconds.
        QTest::newRow("second keys")
            << parsed(R"({"session_id": 42, "model": "m", "os": "Windows", "ip": "2.2.2.2",
                         "last_active": 1700000000000, "is_current": true})")
            << QStringList{"42", "m", "windows", "2.2.2.2"} << november << true;
        // A null value counts as absent, so the next key in the list is tried, down to updated_at
        // for the time.
        QTest::newRow("nulls fall through")
            << parsed(R"({"id": null, "session_id": "s", "device": null, "model": null, "device_name": "n",
                         "platform": null, "os": "macOS", "ip_address": null, "ip": "::1",
                         "last_seen": null, "last_active": null, "updated_at": 1700000000, "current": null, "is_current": true})")
            << QStringList{"s", "n", "macos", "::1"} << november << true;
        // user_agent is the last key tried for the device.
        QTest::newRow("user agent last") << parsed(R"({"user_agent": "Mozilla/5.0"})")
                                         << QStringList{"", "Mozilla/5.0", "unknown", "-"} << noTime << false;
        // Numbers become their decimal text in every text field.
        QTest::newRow("numbers as text") << parsed(R"({"id": 42, "device": 7, "platform": 1, "ip_address": 0})")
                                         << QStringList{"42", "7", "1", "0"} << noTime << false;
        // Empty strings are kept as values; the defaults apply only to absent or null keys.
        QTest::newRow("empty texts are values") << parsed(R"({"id": "", "device": "", "platform": "", "ip_address": ""})")
                                                << QStringList{"", "", "", ""} << noTime << false;
        // Exactly 10^12 still counts as seconds, so together with the 1700000000000 row the switch
        // to milliseconds lies above 10^12.
        QTest::newRow("10^12 is seconds") << parsed(R"({"last_seen": 1000000000000})") << defaults
                                          << QDateTime::fromSecsSinceEpoch(1000000000000) << false;
        QTest::newRow("UTC text to local time") << parsed(R"({"last_seen": "2024-05-01T10:00:00Z"})") << defaults
                                                << QDateTime(QDate(2024, 5, 1), QTime(12, 0)) << false;
        QTest::newRow("text without zone is local")
            << parsed(R"({"last_seen": "2024-05-01 10:00:00"})") << defaults << QDateTime(QDate(2024, 5, 1), QTime(10, 0))
            << false;
        // An unparseable last_seen gives no time at all; last_active is not consulted, so only
        // absent or null keys fall through.
        QTest::newRow("text that is no date") << parsed(R"({"last_seen": "yesterday", "last_active": 1700000000})")
                                              << defaults << noTime << false;
    }

    void readsEachSessionFieldFromItsKeys()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QStringList, texts);
        QFETCH(QDateTime, lastSeen);
        QFETCH(bool, isCurrent);

        const ActiveSession session = ActiveSession::fromJson(json);

        QCOMPARE((QStringList{session.id(), session.device(), session.platform(), session.ipAddress()}), texts);
        // An invalid expected QDateTime means the session must have no last-seen time.
        QCOMPARE(session.lastSeen().has_value(), lastSeen.isValid());
        if (session.lastSeen()) {
            QCOMPARE(*session.lastSeen(), lastSeen);
            // Times must be converted to local time, not left in UTC or with an offset.
            QCOMPARE(session.lastSeen()->timeSpec(), Qt::LocalTime);
        }
        QCOMPARE(session.isCurrent(), isCurrent);
    }

    void readsTheRecoveryCodes_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QStringList>("codes");

        // Raw bytes so that 1e3 reaches the parser as written: numbers become decimal text, with
        // 1e3 giving "1000", while the text "0042" keeps its zeros.
        QTest::newRow("texts and numbers in order")
            << jsonBytes(R"({"recovery_codes": ["b7k2-9x", 12345678, "0042", 1e3]})")
            << QStringList{"b7k2-9x", "12345678", "0042", "1000"};
        QTest::newRow("empty list") << Reply::json(200, QJsonObject{{"recovery_codes", QJsonArray()}}) << QStringList();
        // A missing or null member and replies that are not objects give no codes; a member of
        // another type fails instead, as the malformed rows show.
        QTest::newRow("member missing") << Reply::json(200, QJsonObject{{"message", "ok"}}) << QStringList();
        QTest::newRow("member null") << Reply::json(200, QJsonObject{{"recovery_codes", QJsonValue()}}) << QStringList();
        QTest::newRow("reply a list") << Reply::json(200, QJsonArray{"a", "b"}) << QStringList();
        QTest::newRow("reply a text") << Reply::text(200, "ok") << QStringList();
    }

    // Turning two-factor on and renewing the codes read the codes alike.
    void readsTheRecoveryCodes()
    {
        QFETCH(Reply, reply);
        QFETCH(QStringList, codes);
        // The same reply is served on both routes so one row checks both calls.
        server().on("POST", "/auth/2fa/enable", reply);
        server().on("POST", "/auth/2fa/recovery-codes", reply);

        QCOMPARE(awaitTask(repository->enableTwoFactor("123456")), codes);
        QCOMPARE(awaitTask(repository->regenerateRecoveryCodes("123456")), codes);
    }

    void readsTheTwoFactorSetup_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("otpauthUri");

        QTest::newRow("service keys") << QJsonObject{{"secret", "JBSWY3DP"}, {"otpauth_uri", "otpauth://totp/a"}}
                                      << "JBSWY3DP" << "otpauth://totp/a";
        // secret wins over key, and otpauth_uri over otpauthUri over uri.
        QTest::newRow("first keys win")
            << parsed(R"({"secret": "S", "key": "K", "otpauth_uri": "U1", "otpauthUri": "U2", "uri": "U3"})") << "S"
            << "U1";
        QTest::newRow("camel-case URI") << parsed(R"({"otpauthUri": "U2", "uri": "U3"})") << "" << "U2";
        QTest::newRow("alternative keys") << parsed(R"({"key": "K", "uri": "U3"})") << "K" << "U3";
        // Null counts as absent here too, so key and uri are used.
        QTest::newRow("nulls fall through") << parsed(R"({"secret": null, "key": "K", "otpauth_uri": null, "uri": "U3"})")
                                            << "K" << "U3";
        QTest::newRow("numbers as text") << parsed(R"({"secret": 123456})") << "123456" << "";
        // An empty object gives empty texts instead of failing.
        QTest::newRow("neither") << QJsonObject() << "" << "";
    }

    void readsTheTwoFactorSetup()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, secret);
        QFETCH(QString, otpauthUri);
        server().on("POST", "/auth/2fa/setup", Reply::json(200, reply));

        const TwoFactorSetup setup = awaitTask(repository->setupTwoFactor());

        QCOMPARE(setup.secret(), secret);
        QCOMPARE(setup.otpauthUri(), otpauthUri);
    }

    void updateProfileReadsTheReplyAsAUser()
    {
        // Uses the default PATCH reply set up in init.
        const User user = awaitTask(repository->updateProfile("Kiss Anna"));

        QCOMPARE(user, User::fromJson(anna));
    }

    void revokeSendsTheIdAsOnePathSegment_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("target");

        QTest::newRow("letters and digits") << "a1b2" << QByteArray("/auth/sessions/a1b2");
        // Unreserved characters pass through unescaped.
        QTest::newRow("unreserved marks") << "Az09-_.~" << QByteArray("/auth/sessions/Az09-_.~");
        // The slash is escaped so the id stays a single path segment.
        QTest::newRow("slash") << "a/b" << QByteArray("/auth/sessions/a%2Fb");
        QTest::newRow("query and fragment marks") << "a?b#c" << QByteArray("/auth/sessions/a%3Fb%23c");
        // The percent sign becomes %25 and the space %20, so the id cannot be read back as an
        // escape.
        QTest::newRow("percent and space") << "50% off" << QByteArray("/auth/sessions/50%25%20off");
        QTest::newRow("non-ASCII") << "é" << QByteArray("/auth/sessions/%C3%A9");
    }

    void revokeSendsTheIdAsOnePathSegment()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, target);
        // The route uses the raw id, which may not match the escaped target the repository sends,
        // so the call below is allowed to fail.
        server().on("DELETE", "/auth/sessions/" + id, Reply::text(204, ""));

        try {
            awaitTask(repository->revokeSession(id));
        } catch (const ApiException &) {
            // The comparison below says what was sent instead.
        }

        QCOMPARE(server().requests().size(), 1);
        QCOMPARE(requestLine(), "DELETE " + target);
    }
};

// Builds main with a QCoreApplication; the .moc include is needed because the Q_OBJECT class lives
// in this .cpp.
QTEST_GUILESS_MAIN(TestProfileRepository)
#include "test_profile_repository.moc"
