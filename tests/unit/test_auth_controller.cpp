/*
 * Drives AuthController end to end, over a StubHttpServer for the service and an
 * InMemorySecureStore for the stored session. Both are wired into an AppScope built from
 * backendEntries plus test overrides. init seeds a signed-in store and default replies, then
 * builds the scope. The controller is created on its first read from the scope, and the tests
 * treat that as the start of the session restore. Tests then compare the controller's state, its
 * stateChanged and signedOutByService signals, the store's entries and the requests the stub
 * recorded. They cover restore, sign-in, registration, sign-out with background session
 * revocation, user updates, and sign-out after the service refuses the token.
 */
#include "core/device/device_info_service.h"
#include "core/device/network_info_service.h"
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/network/api_request.h"
#include "core/storage/secure_store.h"
#include "core/storage/secure_store_provider.h"
#include "core/storage/token_storage.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/session_revoker.h"
#include "features/auth/data/auth_repository.h"
#include "app/backend_entries.h"

#include "await_failure.h"
#include "await_task.h"
#include "in_memory_secure_store.h"
#include "stub_http_server.h"
#include "test_scope.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;
using Reply = StubHttpServer::Reply;
using Entries = QMap<QString, QString>;

// Lets AuthStatus be a QTest data column.
Q_DECLARE_METATYPE(AuthStatus)

namespace {

// The stub is plain HTTP on loopback, where connecting is instant.
constexpr TransferTimeouts requestTimeouts{.connect = 500ms, .receive = 500ms};
// Longer than any wait of a test: whatever ends a request then, it is not its time-out.
constexpr TransferTimeouts endlessTimeouts{.connect = 10min, .receive = 10min};

// The user as the service sends it, with a numeric id.
const QJsonObject anna{{"id", 7}, {"email", "anna@obralin.hu"}, {"full_name", "Kiss Anna"}, {"two_factor_enabled", false}};
// The cached user's full name differs from the service's, so a test can tell whether the state
// came from the cache or from the service.
const QString cachedAnna = QStringLiteral(R"({"id":"7","email":"anna@obralin.hu","full_name":"Anna"})");

// A signed-in device: token, cached user and avatar, plus a locale setting that is not part of the
// session.
Entries signedInEntries()
{
    return {{"access_token", "stored-token"}, {"auth_user", cachedAnna}, {"avatar_image", "aGk="}, {"locale_code", "hu"}};
}

// Removes only the three session keys; locale_code stays, as every sign-out test expects.
Entries withoutSession(Entries entries)
{
    entries.remove("access_token");
    entries.remove("auth_user");
    entries.remove("avatar_image");
    return entries;
}

} // namespace

class TestAuthController : public QObject
{
    Q_OBJECT

private:
    // Shared with the scope through secureStoreProvider, so the test can seed, inspect and break
    // the entries the controller uses.
    std::shared_ptr<InMemorySecureStore> store;
    std::unique_ptr<StubHttpServer> server;
    // Held by pointer so it can be destroyed, together with the controller and every entry it
    // built, in useService and cleanup.
    std::unique_ptr<AppScope> scope;

    // The first call builds the controller through the scope.
    AuthController &controller() { return scope->read(authControllerProvider); }

    // Creates the controller and waits until the restore has decided.
    AuthController &restoredController()
    {
        AuthController &auth = controller();
        // QTRY_VERIFY issues a bare return on failure, which cannot compile in a function
        // returning a reference, hence the lambda.
        [&] { QTRY_VERIFY(auth.state().status() != AuthStatus::Unknown); }();
        return auth;
    }

private slots:
    // Failures are worded from the catalogue in force.
    void initTestCase() { useCatalogue(QStringLiteral("hu")); }

    // A registry like the app's, talking to the service at baseUrl.
    void useService(const QUrl &baseUrl, TransferTimeouts timeouts = requestTimeouts, std::vector<ProviderOverride> more = {})
    {
        // Destroys the previous scope, and its controller, before a new one is built over the same
        // store.
        scope.reset();
        std::vector<ProviderOverride> overrides = backendEntries();
        // The device and address providers are startup entries that fail when read without an
        // override, so fixed values are given here.
        overrides.insert(overrides.end(), {
            deviceInfoProvider.overrideWithValue(DeviceData()),
            ipAddressProvider.overrideWithValue(QStringLiteral("0.0.0.0")),
            secureStoreProvider.overrideWithValue(std::shared_ptr<SecureStore>(store)),
            apiClientAt(baseUrl, timeouts),
        });
        // Test-specific overrides go after the app's and the defaults above.
        std::move(more.begin(), more.end(), std::back_inserter(overrides));
        scope = std::make_unique<AppScope>(std::move(overrides));
    }

    void init()
    {
        // A fresh store and server for each test; the scope from the last test was already reset
        // in cleanup.
        store = std::make_shared<InMemorySecureStore>();
        store->entries = signedInEntries();
        server = std::make_unique<StubHttpServer>();
        // Default replies. A test changes one by calling on() again for the same method and path
        // before the controller is created.
        server->on("GET", "/auth/autologin", Reply::json(200, anna));
        server->on("POST", "/auth/login", Reply::json(200, QJsonObject{{"access_token", "new-token"}}));
        server->on("POST", "/auth/register", Reply::json(201, anna));
        useService(server->url());
    }

    void cleanup()
    {
        // Destroys the controller and its requests while the server still exists.
        scope.reset();
    }

    void startsUnknownAndRestoresTheSession_data()
    {
        QTest::addColumn<Entries>("stored");
        QTest::addColumn<AuthStatus>("status");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<Entries>("left");

        Entries fresh = signedInEntries();
        // After a successful restore the store holds the service's user, rewritten in its compact
        // JSON form.
        fresh.insert("auth_user", QString::fromUtf8(QJsonDocument(User::fromJson(anna).toJson()).toJson(QJsonDocument::Compact)));
        Entries unreadable = signedInEntries();
        // A cached user with an email of the wrong type leaves the store exactly as it was.
        unreadable.insert("auth_user", R"({"email":5})");
        Entries expired = signedInEntries();
        // An expired token is not accepted: the row expects the session keys removed and the state
        // signed out.
        expired.insert("access_token", "eyJhbGciOiJIUzI1NiJ9.eyJleHAiOjF9.c2ln"); // {"exp":1}

        QTest::newRow("valid token, service answers") << signedInEntries() << AuthStatus::Authenticated << "Kiss Anna" << fresh;
        QTest::newRow("no token") << withoutSession(signedInEntries()) << AuthStatus::Unauthenticated << ""
                                  << withoutSession(signedInEntries());
        QTest::newRow("expired token") << expired << AuthStatus::Unauthenticated << "" << withoutSession(signedInEntries());
        QTest::newRow("unreadable cached user") << unreadable << AuthStatus::Unauthenticated << "" << unreadable;
    }

    void startsUnknownAndRestoresTheSession()
    {
        QFETCH(Entries, stored);
        QFETCH(AuthStatus, status);
        QFETCH(QString, fullName);
        QFETCH(Entries, left);
        store->entries = stored;

        AuthController &auth = controller();
        QSignalSpy changes(&auth, &AuthController::stateChanged);

        // Right after construction, before the event loop runs, the state is still unknown.
        QCOMPARE(auth.state(), AuthState::unknown());
        // Returns once the restore reports its decision; the check below allows exactly one
        // change.
        QVERIFY(changes.wait());
        QCOMPARE(auth.state().status(), status);
        QCOMPARE(auth.state().user().has_value(), status == AuthStatus::Authenticated);
        if (auth.state().user())
            QCOMPARE(auth.state().user()->fullName(), fullName);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(store->entries, left);
    }

    void restoreSurvivesItsController()
    {
        // The restore's request is never answered, so it can only end by timing out.
        server->on("GET", "/auth/autologin", Reply::hang());
        // Built directly, outside the scope, so it can be destroyed while its request is still
        // open.
        auto auth = std::make_unique<AuthController>(*scope);
        // Waits until the restore request has actually reached the server.
        QTRY_COMPARE(server->requests().size(), 1);

        auth.reset();

        // The request times out after its controller is gone; nothing may touch it then.
        QTest::qWait(2 * requestTimeouts.connect.count());
    }

    void signInAuthenticates()
    {
        store->entries = withoutSession(signedInEntries());
        // No token is stored, so the restore settles on unauthenticated first.
        AuthController &auth = restoredController();
        QSignalSpy changes(&auth, &AuthController::stateChanged);

        // awaitTask spins the event loop until the sign-in task finishes.
        awaitTask(auth.login("anna@obralin.hu", "titok123"));

        // One change, straight to an authenticated state holding the service's user.
        QCOMPARE(auth.state(), AuthState::authenticated(User::fromJson(anna)));
        QCOMPARE(changes.size(), 1);
    }

    void failedSignInChangesNothing()
    {
        store->entries = withoutSession(signedInEntries());
        // The service's detail text is what the ApiException carries as its message.
        server->on("POST", "/auth/login", Reply::json(401, QJsonObject{{"detail", "Hibás adatok."}}));
        AuthController &auth = restoredController();
        QSignalSpy changes(&auth, &AuthController::stateChanged);

        // awaitFailure yields the ApiException the task ended with.
        const std::optional<ApiException> failure = awaitFailure<ApiException>(auth.login("anna@obralin.hu", "rossz"));

        QVERIFY(failure);
        QCOMPARE(failure->message(), QStringLiteral("Hibás adatok."));
        QCOMPARE(auth.state(), AuthState::unauthenticated());
        QCOMPARE(changes.size(), 0);
    }

    // The password alone does not sign in an account with two-factor authentication on: the
    // caller hears that a code is needed, in the service's words, and nobody is signed in.
    void signInThatNeedsACodeReportsItAndChangesNothing()
    {
        store->entries = withoutSession(signedInEntries());
        // A refusal with an otp_code error is reported as OneTimeCodeRequired, and its reason
        // comes from that error rather than from the detail.
        server->on("POST", "/auth/login",
                   Reply::json(401, QJsonObject{{"detail", "Kód szükséges."},
                                                {"errors", QJsonObject{{"otp_code", "Írd be a kódot."}}}}));
        AuthController &auth = restoredController();
        QSignalSpy changes(&auth, &AuthController::stateChanged);

        // This outcome is a returned result, not an exception.
        const SignInResult result = awaitTask(auth.login("anna@obralin.hu", "titok123"));

        QVERIFY(std::holds_alternative<OneTimeCodeRequired>(result));
        QCOMPARE(std::get<OneTimeCodeRequired>(result).reason, QStringLiteral("Írd be a kódot."));
        QCOMPARE(auth.state(), AuthState::unauthenticated());
        QCOMPARE(changes.size(), 0);
        // No token or user is written for a sign-in that needs a code.
        QCOMPARE(store->entries, withoutSession(signedInEntries()));
    }

    void registrationLeavesTheStateAlone_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("fails");

        QTest::newRow("registered") << Reply::json(201, anna) << false;
        // A conflict reply makes registerAccount throw; in both rows nobody gets signed in.
        QTest::newRow("address taken") << Reply::json(409, QJsonObject{{"detail", "Foglalt cím."}}) << true;
    }

    void registrationLeavesTheStateAlone()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, fails);
        store->entries = withoutSession(signedInEntries());
        server->on("POST", "/auth/register", reply);
        AuthController &auth = restoredController();
        QSignalSpy changes(&auth, &AuthController::stateChanged);

        const std::optional<ApiException> failure =
            awaitFailure<ApiException>(auth.registerAccount("anna@obralin.hu", "Kiss Anna", "titok123"));

        QCOMPARE(failure.has_value(), fails);
        QCOMPARE(auth.state(), AuthState::unauthenticated());
        QCOMPARE(changes.size(), 0);
        QCOMPARE(store->entries, withoutSession(signedInEntries()));
    }

    // Only a token left in the store keeps the user signed in, as the next start would: the
    // sign-out then fails and says so. The other keys go whenever they can.
    void signOutFailsOnlyWhenTheTokenStays_data()
    {
        // Keys the store refuses to delete; the row that passes "*" expects every key to stay.
        QTest::addColumn<QStringList>("failingDeletes");
        QTest::addColumn<bool>("signedOut");
        QTest::addColumn<QStringList>("left");

        QTest::newRow("store works") << QStringList() << true << QStringList{"locale_code"};
        QTest::newRow("avatar delete fails") << QStringList{"avatar_image"} << true
                                             << QStringList{"avatar_image", "locale_code"};
        QTest::newRow("cached user delete fails") << QStringList{"auth_user"} << true
                                                  << QStringList{"auth_user", "locale_code"};
        QTest::newRow("token delete fails") << QStringList{"access_token"} << false
                                            << QStringList{"access_token", "locale_code"};
        QTest::newRow("every delete fails") << QStringList{"*"} << false
                                            << QStringList{"access_token", "auth_user", "avatar_image", "locale_code"};
    }

    void signOutFailsOnlyWhenTheTokenStays()
    {
        QFETCH(QStringList, failingDeletes);
        QFETCH(bool, signedOut);
        QFETCH(QStringList, left);
        AuthController &auth = restoredController();
        // The state to expect back when the sign-out fails.
        const AuthState signedIn = auth.state();
        QCOMPARE(signedIn.status(), AuthStatus::Authenticated);
        QSignalSpy changes(&auth, &AuthController::stateChanged);
        // Set after the restore, so only the sign-out's deletes fail.
        store->failingDeletes = failingDeletes;
        // A baseline, so the check at the end counts only requests made because of the sign-out.
        const qsizetype requestsBefore = server->requests().size();

        // The sign-out throws SecureStoreError only when the token cannot be removed.
        const std::optional<SecureStoreError> failure = awaitFailure<SecureStoreError>(auth.logout());

        QCOMPARE(!failure, signedOut);
        QCOMPARE(auth.state(), signedOut ? AuthState::unauthenticated() : signedIn);
        QCOMPARE(changes.size(), signedOut ? 1 : 0);
        // QMap keys come sorted, so the lists in the rows are in key order; locale_code is never
        // removed.
        QCOMPARE(store->entries.keys(), left);
        // A token that stays keeps its session on the service too.
        if (!signedOut)
            QCOMPARE(scope->read(sessionRevokerProvider).pending(), 0);
        // A completed sign-out starts exactly one request to the service; it happens in the
        // background, hence the wait.
        QTRY_COMPARE(server->requests().size(), requestsBefore + (signedOut ? 1 : 0));
    }

    // Signing out does not wait for the service: the state and the store are as they would be
    // without it as soon as the sign-out ends. The service is then asked, with the token the
    // session had, to end it; whatever it answers, or if it never does, changes nothing here,
    // even for a user who has signed in again meanwhile.
    void signOutEndsTheSessionOnTheServiceInTheBackground_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<Reply>("sessionsReply");
        QTest::addColumn<QList<QByteArray>>("requests");

        // The current session is s-2, so only that one is expected to be deleted.
        const QJsonArray listed{QJsonObject{{"id", "s-1"}, {"current", false}}, QJsonObject{{"id", "s-2"}, {"current", true}}};
        const QList<QByteArray> asked{"GET /auth/sessions"};
        QTest::newRow("service ends it") << true << Reply::json(200, QJsonObject{{"sessions", listed}})
                                         << (asked + QList<QByteArray>{"DELETE /auth/sessions/s-2"});
        QTest::newRow("service without the call") << true << Reply::json(404, QJsonObject{{"detail", "Not Found"}}) << asked;
        QTest::newRow("token refused already") << true << Reply::json(401, QJsonObject{{"detail", "Could not validate credentials"}})
                                               << asked;
        // Only the time budget of the revocation can end it.
        QTest::newRow("service never answers") << true << Reply::hang() << asked;
        // Nothing reaches the stub at a closed port, so no requests are expected and the reply is
        // never used.
        QTest::newRow("service unreachable") << false << Reply() << QList<QByteArray>();
    }

    void signOutEndsTheSessionOnTheServiceInTheBackground()
    {
        QFETCH(bool, reachable);
        QFETCH(Reply, sessionsReply);
        QFETCH(QList<QByteArray>, requests);
        server->on("GET", "/auth/sessions", sessionsReply);
        server->on("DELETE", "/auth/sessions/s-2", Reply::text(204, ""));
        // Endless transfer time-outs, so in the hang row only the revoker's 300 ms budget can end
        // the revocation.
        useService(reachable ? server->url() : StubHttpServer::closedPortUrl(), endlessTimeouts,
                   {sessionRevokerProvider.overrideWith([](AppScope &scope) {
                       return std::make_unique<SessionRevoker>(scope.read(authRepositoryProvider), 300ms);
                   })});
        AuthController &auth = restoredController();
        QCOMPARE(auth.state().status(), AuthStatus::Authenticated);
        QSignalSpy signedOutByService(&auth, &AuthController::signedOutByService);
        // Skips the restore's request when collecting the revocation's requests below.
        const qsizetype restoreRequests = server->requests().size();

        awaitTask(auth.logout());

        // Signed out and cleared as soon as logout returns, before the service has answered.
        QCOMPARE(auth.state(), AuthState::unauthenticated());
        QCOMPARE(store->entries, withoutSession(signedInEntries()));
        // Signed in again before the service has answered.
        store->entries.insert("access_token", "next-token");
        SessionRevoker &revoker = scope->read(sessionRevokerProvider);
        // Waits until the revoker has nothing in flight.
        QTRY_COMPARE(revoker.pending(), 0);

        QList<QByteArray> sent;
        for (const StubHttpServer::Request &request : server->requests().mid(restoreRequests)) {
            sent.append(request.method + ' ' + request.target.toEncoded());
            // Every revocation request uses the token of the ended session, not the one stored
            // since.
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer stored-token"));
        }
        QCOMPARE(sent, requests);
        Entries signedInAgain = withoutSession(signedInEntries());
        signedInAgain.insert("access_token", "next-token");
        // The revocation leaves the new sign-in's token in place.
        QCOMPARE(store->entries, signedInAgain);
        QCOMPARE(auth.state(), AuthState::unauthenticated());
        // The service's answers never count as this device being signed out by it.
        QCOMPARE(signedOutByService.size(), 0);
    }

    // The app may close while the service has not answered; the request ends with it.
    void revocationUnderWayEndsWithTheApp()
    {
        // The session list request hangs, and the endless time-outs keep it open.
        server->on("GET", "/auth/sessions", Reply::hang());
        useService(server->url(), endlessTimeouts);
        AuthController &auth = restoredController();

        awaitTask(auth.logout());
        QTRY_COMPARE(server->requestCount("GET", "/auth/sessions"), 1);
        // One revocation is still open when the scope is destroyed below.
        QCOMPARE(scope->read(sessionRevokerProvider).pending(), 1);

        // Destroying the scope with the request open is the whole check.
        scope.reset();
    }

    void appliesANewerUserOnlyWhileSignedIn()
    {
        AuthController &auth = restoredController();
        QSignalSpy changes(&auth, &AuthController::stateChanged);
        // A changed copy of the signed-in user.
        const User renamed = User::fromJson(anna).copyWith(true);

        auth.applyUser(renamed);

        QCOMPARE(auth.state(), AuthState::authenticated(renamed));
        QCOMPARE(changes.size(), 1);
        // The store may be written after applyUser returns, hence the wait.
        QTRY_COMPARE(store->entries.value("auth_user"),
                     QString::fromUtf8(QJsonDocument(renamed.toJson()).toJson(QJsonDocument::Compact)));

        awaitTask(auth.logout());
        changes.clear();
        // Applied after signing out, the user is ignored and no auth_user is written.
        auth.applyUser(User::fromJson(anna));

        QCOMPARE(auth.state(), AuthState::unauthenticated());
        QCOMPARE(changes.size(), 0);
        QVERIFY(!store->entries.contains("auth_user"));
    }

    void applyingAUserBeforeTheRestoreDecidesChangesNothing()
    {
        // The restore request never gets an answer, so the restore decides only when the request
        // times out. It then falls back to the cached user, whose full name differs from the
        // service's.
        server->on("GET", "/auth/autologin", Reply::hang());
        AuthController &auth = controller();

        // A user applied while the state is unknown does not change it.
        auth.applyUser(User::fromJson(anna));

        QCOMPARE(auth.state(), AuthState::unknown());
        QTRY_COMPARE(auth.state().status(), AuthStatus::Authenticated);
        QCOMPARE(auth.state().user()->fullName(), QStringLiteral("Anna"));
    }

    // A device signed out elsewhere leaves the account at once: whoever was signed in is signed
    // out, and hears why after the state has changed. A refusal of a sign-in (anonymous) or of a
    // session ended here already (its own token) is not this device's session being ended.
    void refusedTokenSignsOut_data()
    {
        // Request options passed with the call; an empty map means an ordinary authorised request.
        QTest::addColumn<QVariantMap>("extra");
        QTest::addColumn<bool>("signsOut");

        QTest::newRow("authorised request") << QVariantMap() << true;
        QTest::newRow("anonymous request") << ApiRequest::anonymous() << false;
        QTest::newRow("request with its own token") << ApiRequest::withToken("stored-token") << false;
    }

    void refusedTokenSignsOut()
    {
        QFETCH(QVariantMap, extra);
        QFETCH(bool, signsOut);
        AuthController &auth = restoredController();
        const AuthState signedIn = auth.state();
        // Every row's request is refused with 401.
        server->on("GET", "/users/me", Reply::json(401, QJsonObject{{"detail", "Could not validate credentials"}}));
        QStringList events;
        // Records both signals in the order they arrive.
        connect(&auth, &AuthController::stateChanged, this, [&] { events.append("stateChanged"); });
        connect(&auth, &AuthController::signedOutByService, this, [&] { events.append("signedOutByService"); });

        // The request goes through the scope's ApiClient and fails in every row; what differs is
        // whether the controller signs out.
        QVERIFY(awaitFailure<ApiException>(scope->read(apiClientProvider).get("/users/me", extra)));

        QCOMPARE(auth.state(), signsOut ? AuthState::unauthenticated() : signedIn);
        // The state change comes before the notice of why.
        QCOMPARE(events, (signsOut ? QStringList{"stateChanged", "signedOutByService"} : QStringList()));
        // The restore may have cached the user anew, in the record's current form.
        const QMap<QString, QString> expected = signsOut ? withoutSession(signedInEntries()) : signedInEntries();
        QCOMPARE(store->entries.keys(), expected.keys());
        QCOMPARE(store->entries.value("access_token"), expected.value("access_token"));
    }

    // The restore keeps the cached user while the service cannot be asked, but not when it
    // refuses the token.
    void restoreOfARefusedTokenSignsOut()
    {
        // The service refuses the stored token outright during the restore.
        server->on("GET", "/auth/autologin", Reply::json(401, QJsonObject{{"detail", "Could not validate credentials"}}));
        AuthController &auth = controller();
        QSignalSpy changes(&auth, &AuthController::stateChanged);
        QSignalSpy signedOutByService(&auth, &AuthController::signedOutByService);

        // The notice is emitted after the state change, so waiting for it also covers the change.
        QVERIFY(signedOutByService.wait());

        QCOMPARE(auth.state(), AuthState::unauthenticated());
        // A single change, from unknown straight to unauthenticated.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(store->entries, withoutSession(signedInEntries()));
    }

    // A screen asks for several things at once: one sign-out, one notice.
    void concurrentRefusalsSignOutOnce()
    {
        AuthController &auth = restoredController();
        // An empty body is still a refusal.
        server->on("GET", "/users/me", Reply::json(401, QJsonObject{}));
        QSignalSpy changes(&auth, &AuthController::stateChanged);
        QSignalSpy signedOutByService(&auth, &AuthController::signedOutByService);
        ApiClient &client = scope->read(apiClientProvider);

        // Both tasks are started before either is awaited, so both refusals arrive while signed
        // in.
        QCoro::Task<QJsonValue> first = client.get("/users/me");
        QCoro::Task<QJsonValue> second = client.get("/users/me");
        QVERIFY(awaitFailure<ApiException>(std::move(first)));
        QVERIFY(awaitFailure<ApiException>(std::move(second)));

        // Both requests reached the service, yet only one sign-out and one notice follow.
        QCOMPARE(server->requestCount("GET", "/users/me"), 2);
        QCOMPARE(auth.state(), AuthState::unauthenticated());
        QCOMPARE(changes.size(), 1);
        QCOMPARE(signedOutByService.size(), 1);
    }
};

// Runs without a GUI application; the moc include supplies the Q_OBJECT code for this .cpp file.
QTEST_GUILESS_MAIN(TestAuthController)
#include "test_auth_controller.moc"
