#include "core/localization/app_localizations.h"
#include "core/network/api_client.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/session_check.h"
#include "features/auth/data/auth_repository.h"

#include "await_task.h"
#include "in_memory_secure_store.h"
#include "stub_http_server.h"
#include "test_scope.h"

#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;
using Reply = StubHttpServer::Reply;

namespace {

const QJsonObject anna{{"id", 7}, {"email", "anna@obralin.hu"}, {"full_name", "Kiss Anna"}};

} // namespace

// The check of the session when the user comes back to the window: at most once a minute, by
// the clock the check reads, and only while somebody is signed in.
class TestSessionCheck : public QObject
{
    Q_OBJECT

private:
    StubHttpServer server;
    std::shared_ptr<InMemorySecureStore> store;
    std::unique_ptr<AppScope> scope;
    std::chrono::steady_clock::time_point now;
    std::unique_ptr<SessionCheck> check;
    qsizetype restoreRequests = 0;

    void startSignedIn()
    {
        scope = createSignedInScope(server, store, anna);
        restoreRequests = server.requestCount("GET", "/auth/autologin");
        check = std::make_unique<SessionCheck>(scope->read(authControllerProvider), scope->read(authRepositoryProvider),
                                               [this] { return now; });
    }

    qsizetype checks() const { return server.requestCount("GET", "/auth/autologin") - restoreRequests; }

    // Once this answered request is through, every request sent before it has arrived.
    void settle()
    {
        server.on("GET", "/ping", Reply::json(200, QJsonObject{}));
        awaitTask(scope->read(apiClientProvider).get("/ping"));
    }

private slots:
    void init()
    {
        store = std::make_shared<InMemorySecureStore>();
        now = std::chrono::steady_clock::time_point(10h);
    }

    void cleanup()
    {
        check.reset();
        scope.reset();
    }

    void checksAtMostOnceAMinute()
    {
        startSignedIn();

        check->runIfDue();
        QTRY_COMPARE(checks(), 1);
        now += SessionCheck::interval - 1s;
        check->runIfDue();
        now += 1s;
        check->runIfDue();
        QTRY_COMPARE(checks(), 2);
        now += 30s;
        check->runIfDue();
        settle();

        QCOMPARE(checks(), 2);
        QCOMPARE(scope->read(authControllerProvider).state().status(), AuthStatus::Authenticated);
    }

    void asksNothingWhileNobodyIsSignedIn()
    {
        startSignedIn();
        awaitTask(scope->read(authControllerProvider).logout());

        check->runIfDue();
        settle();

        QCOMPARE(checks(), 0);
    }

    // A device signed out elsewhere: the check is the request the service refuses.
    void refusedSessionSignsOut()
    {
        startSignedIn();
        AuthController &auth = scope->read(authControllerProvider);
        QSignalSpy signedOutByService(&auth, &AuthController::signedOutByService);
        server.on("GET", "/auth/autologin", Reply::json(401, QJsonObject{{"detail", "Could not validate credentials"}}));

        check->runIfDue();

        QVERIFY(signedOutByService.wait());
        QCOMPARE(auth.state(), AuthState::unauthenticated());
        QVERIFY(!store->entries.contains("access_token"));
    }

    // The window may close while the service has not answered; the request ends with the check.
    void checkUnderWayEndsWithTheApp()
    {
        startSignedIn();
        server.on("GET", "/auth/autologin", Reply::hang());

        check->runIfDue();
        QTRY_COMPARE(checks(), 1);

        check.reset();
        scope.reset();
    }
};

QTEST_GUILESS_MAIN(TestSessionCheck)
#include "test_session_check.moc"
