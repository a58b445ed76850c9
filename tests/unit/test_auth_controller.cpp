#include "core/device/device_info_service.h"
#include "core/device/network_info_service.h"
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/storage/secure_store.h"
#include "core/storage/secure_store_provider.h"
#include "core/storage/token_storage.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/data/auth_repository.h"

#include "await_failure.h"
#include "await_task.h"
#include "in_memory_secure_store.h"
#include "stub_http_server.h"
#include "test_scope.h"

#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;
using Reply = StubHttpServer::Reply;
using Entries = QMap<QString, QString>;

Q_DECLARE_METATYPE(AuthStatus)

namespace {

// The stub is plain HTTP on loopback, where connecting is instant.
constexpr TransferTimeouts requestTimeouts{.connect = 500ms, .receive = 500ms};

const QJsonObject anna{{"id", 7}, {"email", "anna@obralin.hu"}, {"full_name", "Kiss Anna"}, {"two_factor_enabled", false}};
const QString cachedAnna = QStringLiteral(R"({"id":"7","email":"anna@obralin.hu","full_name":"Anna"})");

Entries signedInEntries()
{
    return {{"access_token", "stored-token"}, {"auth_user", cachedAnna}, {"avatar_image", "aGk="}, {"locale_code", "hu"}};
}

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
    std::shared_ptr<InMemorySecureStore> store;
    std::unique_ptr<StubHttpServer> server;
    std::unique_ptr<AppScope> scope;

    AuthController &controller() { return scope->read(authControllerProvider); }

    // Creates the controller and waits until the restore has decided.
    AuthController &restoredController()
    {
        AuthController &auth = controller();
        [&] { QTRY_VERIFY(auth.state().status() != AuthStatus::Unknown); }();
        return auth;
    }

private slots:
    // Failures are worded from the catalogue in force.
    void initTestCase() { useCatalogue(QStringLiteral("hu")); }

    void init()
    {
        store = std::make_shared<InMemorySecureStore>();
        store->entries = signedInEntries();
        server = std::make_unique<StubHttpServer>();
        server->on("GET", "/auth/autologin", Reply::json(200, anna));
        server->on("POST", "/auth/login", Reply::json(200, QJsonObject{{"access_token", "new-token"}}));
        server->on("POST", "/auth/register", Reply::json(201, anna));
        const QUrl baseUrl = server->url();
        scope = std::make_unique<AppScope>(std::vector{
            deviceInfoProvider.overrideWithValue(DeviceData()),
            ipAddressProvider.overrideWithValue(QStringLiteral("0.0.0.0")),
            secureStoreProvider.overrideWithValue(std::shared_ptr<SecureStore>(store)),
            apiClientAt(baseUrl, requestTimeouts),
        });
    }

    void cleanup()
    {
        scope.reset();
    }

    void startsUnknownAndRestoresTheSession_data()
    {
        QTest::addColumn<Entries>("stored");
        QTest::addColumn<AuthStatus>("status");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<Entries>("left");

        Entries fresh = signedInEntries();
        fresh.insert("auth_user", QString::fromUtf8(QJsonDocument(User::fromJson(anna).toJson()).toJson(QJsonDocument::Compact)));
        Entries unreadable = signedInEntries();
        unreadable.insert("auth_user", R"({"email":5})");
        Entries expired = signedInEntries();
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

        QCOMPARE(auth.state(), AuthState::unknown());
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
        server->on("GET", "/auth/autologin", Reply::hang());
        auto auth = std::make_unique<AuthController>(*scope);
        QTRY_COMPARE(server->requests().size(), 1);

        auth.reset();

        // The request times out after its controller is gone; nothing may touch it then.
        QTest::qWait(2 * requestTimeouts.connect.count());
    }

    void signInAuthenticates()
    {
        store->entries = withoutSession(signedInEntries());
        AuthController &auth = restoredController();
        QSignalSpy changes(&auth, &AuthController::stateChanged);

        awaitTask(auth.login("anna@obralin.hu", "titok123"));

        QCOMPARE(auth.state(), AuthState::authenticated(User::fromJson(anna)));
        QCOMPARE(changes.size(), 1);
    }

    void failedSignInChangesNothing()
    {
        store->entries = withoutSession(signedInEntries());
        server->on("POST", "/auth/login", Reply::json(401, QJsonObject{{"detail", "Hibás adatok."}}));
        AuthController &auth = restoredController();
        QSignalSpy changes(&auth, &AuthController::stateChanged);

        const std::optional<ApiException> failure = awaitFailure<ApiException>(auth.login("anna@obralin.hu", "rossz"));

        QVERIFY(failure);
        QCOMPARE(failure->message(), QStringLiteral("Hibás adatok."));
        QCOMPARE(auth.state(), AuthState::unauthenticated());
        QCOMPARE(changes.size(), 0);
    }

    void registrationLeavesTheStateAlone_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("fails");

        QTest::newRow("registered") << Reply::json(201, anna) << false;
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
        const AuthState signedIn = auth.state();
        QCOMPARE(signedIn.status(), AuthStatus::Authenticated);
        QSignalSpy changes(&auth, &AuthController::stateChanged);
        store->failingDeletes = failingDeletes;
        const qsizetype requestsBefore = server->requests().size();

        const std::optional<SecureStoreError> failure = awaitFailure<SecureStoreError>(auth.logout());

        QCOMPARE(!failure, signedOut);
        QCOMPARE(auth.state(), signedOut ? AuthState::unauthenticated() : signedIn);
        QCOMPARE(changes.size(), signedOut ? 1 : 0);
        QCOMPARE(store->entries.keys(), left);
        QCOMPARE(server->requests().size(), requestsBefore);
    }

    void appliesANewerUserOnlyWhileSignedIn()
    {
        AuthController &auth = restoredController();
        QSignalSpy changes(&auth, &AuthController::stateChanged);
        const User renamed = User::fromJson(anna).copyWith(true);

        auth.applyUser(renamed);

        QCOMPARE(auth.state(), AuthState::authenticated(renamed));
        QCOMPARE(changes.size(), 1);
        QTRY_COMPARE(store->entries.value("auth_user"),
                     QString::fromUtf8(QJsonDocument(renamed.toJson()).toJson(QJsonDocument::Compact)));

        awaitTask(auth.logout());
        changes.clear();
        auth.applyUser(User::fromJson(anna));

        QCOMPARE(auth.state(), AuthState::unauthenticated());
        QCOMPARE(changes.size(), 0);
        QVERIFY(!store->entries.contains("auth_user"));
    }

    void applyingAUserBeforeTheRestoreDecidesChangesNothing()
    {
        server->on("GET", "/auth/autologin", Reply::hang());
        AuthController &auth = controller();

        auth.applyUser(User::fromJson(anna));

        QCOMPARE(auth.state(), AuthState::unknown());
        QTRY_COMPARE(auth.state().status(), AuthStatus::Authenticated);
        QCOMPARE(auth.state().user()->fullName(), QStringLiteral("Anna"));
    }

    void rejectedTokenDoesNotSignOut()
    {
        AuthController &auth = restoredController();
        server->on("GET", "/auth/autologin", Reply::json(401, QJsonObject{}));

        QVERIFY(awaitFailure<ApiException>(scope->read(authRepositoryProvider).me()));

        QCOMPARE(store->entries, withoutSession(signedInEntries()));
        QCOMPARE(auth.state().status(), AuthStatus::Authenticated);
    }
};

QTEST_GUILESS_MAIN(TestAuthController)
#include "test_auth_controller.moc"
