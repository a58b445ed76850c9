/*
 * Tests SessionsController against a stub HTTP server: the first load of the session list, a
 * refresh that fails, and revoking one session or all the others. Each test gets a fresh server
 * whose default reply to GET /auth/sessions is two sessions, and a scope whose secure store
 * already holds an access token. The controller is made the first time the scope is read, and
 * loadedSessions waits for its first load to end. requestsAfterTheFirstLoad drops that load's
 * request, so a test can check exactly which requests a revocation sent.
 */
#include "core/network/api_exception.h"
#include "features/profile/application/sessions_controller.h"

#include "await_failure.h"
#include "await_task.h"
#include "in_memory_secure_store.h"
#include "stub_http_server.h"
#include "test_scope.h"

#include <QtTest>

using Reply = StubHttpServer::Reply;

// Lets Reply be a column type in the data-driven tests.
Q_DECLARE_METATYPE(StubHttpServer::Reply)

namespace {

// s1 is marked current; s2 carries no current key at all.
const QJsonArray twoSessions{QJsonObject{{"id", "s1"}, {"current", true}}, QJsonObject{{"id", "s2"}}};
const Reply serviceDown = Reply::text(503, "Service Unavailable");

// An absent list yields an empty QStringList, so a failed first load compares equal to
// QStringList().
QStringList idsOf(const std::optional<QList<ActiveSession>> &sessions)
{
    QStringList ids;
    for (const ActiveSession &session : sessions.value_or(QList<ActiveSession>()))
        ids.append(session.id());
    return ids;
}

} // namespace

class TestSessionsController : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StubHttpServer> server;
    std::unique_ptr<AppScope> scope;

    // The entry created, once its first load has ended.
    SessionsController &loadedSessions()
    {
        SessionsController &controller = scope->read(sessionsControllerProvider);
        // QTRY_VERIFY returns from its enclosing function on failure; inside a void lambda it can
        // be used in a function that returns a reference.
        [&] { QTRY_VERIFY(!controller.state().isLoading()); }();
        return controller;
    }

    QList<QByteArray> requestsAfterTheFirstLoad() const
    {
        QList<QByteArray> lines;
        // The first recorded request is the first load's GET; each remaining request becomes
        // "METHOD /path", ignoring any query.
        for (const StubHttpServer::Request &request : server->requests().mid(1))
            lines.append(request.method + ' ' + request.target.path().toUtf8());
        return lines;
    }

private slots:
    // Failures are worded from the catalogue in force.
    void initTestCase() { useCatalogue(QStringLiteral("hu")); }

    void init()
    {
        // A new server per test starts with empty handlers and an empty request log.
        server = std::make_unique<StubHttpServer>();
        server->on("GET", "/auth/sessions", Reply::json(200, twoSessions));
        auto store = std::make_shared<InMemorySecureStore>();
        store->entries.insert("access_token", "stored-token");
        scope = createTestScope(server->url(), store);
    }

    void cleanup()
    {
        // The scope goes before the server, so the controller and its client end before the server
        // they talk to.
        scope.reset();
        server.reset();
    }

    void firstLoadGivesTheListOrTheFailure_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("hasError");

        QTest::newRow("list") << Reply::json(200, twoSessions) << QStringList{"s1", "s2"} << false;
        QTest::newRow("service down") << serviceDown << QStringList() << true;
        // A current flag given as text makes the whole list malformed, so no ids are shown and an
        // error is set.
        QTest::newRow("malformed session") << Reply::json(200, QJsonArray{QJsonObject{{"current", "yes"}}})
                                           << QStringList() << true;
    }

    void firstLoadGivesTheListOrTheFailure()
    {
        QFETCH(Reply, reply);
        QFETCH(QStringList, ids);
        QFETCH(bool, hasError);
        // Replacing the handler before the controller is first read makes its first load get this
        // reply.
        server->on("GET", "/auth/sessions", reply);

        const SessionsController::State &state = loadedSessions().state();

        QCOMPARE(idsOf(state.currentValue()), ids);
        QCOMPARE(state.hasError(), hasError);
    }

    void failedRefreshKeepsThePreviousList()
    {
        SessionsController &controller = loadedSessions();
        server->on("GET", "/auth/sessions", serviceDown);

        // The refresh task is held unawaited so the state can be checked while the request is in
        // flight: refreshing, yet still showing the loaded data.
        QCoro::Task<> refresh = controller.refresh();
        QVERIFY(controller.state().isRefreshing());
        QCOMPARE(controller.state().view(), SessionsController::State::View::Data);
        awaitTask(std::move(refresh));

        QVERIFY(controller.state().hasError());
        // A failed refresh sets the error but keeps the list from the first load.
        QCOMPARE(idsOf(controller.state().currentValue()), (QStringList{"s1", "s2"}));
    }

    void revokingReloadsTheList_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("revocation");
        QTest::addColumn<Reply>("reload");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("hasError");

        // The reload after a revocation lists only s1.
        const Reply oneLeft = Reply::json(200, QJsonArray{twoSessions.first()});
        QTest::newRow("revoke one") << "revoke" << QByteArray("DELETE /auth/sessions/s2") << oneLeft << QStringList{"s1"}
                                    << false;
        QTest::newRow("revoke the others") << "revokeOthers" << QByteArray("POST /auth/sessions/revoke-others") << oneLeft
                                           << QStringList{"s1"} << false;
        QTest::newRow("revoke one, reload fails") << "revoke" << QByteArray("DELETE /auth/sessions/s2") << serviceDown
                                                  << QStringList{"s1", "s2"} << true;
        QTest::newRow("revoke the others, reload fails")
            << "revokeOthers" << QByteArray("POST /auth/sessions/revoke-others") << serviceDown << QStringList{"s1", "s2"}
            << true;
    }

    void revokingReloadsTheList()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, revocation);
        QFETCH(Reply, reload);
        QFETCH(QStringList, ids);
        QFETCH(bool, hasError);
        SessionsController &controller = loadedSessions();
        // Both revocation endpoints answer with success, so either operation reaches its reload.
        server->on("DELETE", "/auth/sessions/s2", Reply::text(204, ""));
        server->on("POST", "/auth/sessions/revoke-others", Reply::json(200, QJsonObject{{"revoked", 1}}));
        server->on("GET", "/auth/sessions", reload);

        awaitTask(operation == "revoke" ? controller.revoke("s2") : controller.revokeOthers());

        // Exactly the revocation, then one reload of the list, in that order.
        QCOMPARE(requestsAfterTheFirstLoad(), (QList<QByteArray>{revocation, "GET /auth/sessions"}));
        // When the reload fails, the list from before the revocation stays, with the error set;
        // loading has ended in every row.
        QCOMPARE(idsOf(controller.state().currentValue()), ids);
        QCOMPARE(controller.state().hasError(), hasError);
        QVERIFY(!controller.state().isLoading());
    }

    void failedRevocationReloadsNothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("revoke one") << "revoke";
        QTest::newRow("revoke the others") << "revokeOthers";
    }

    void failedRevocationReloadsNothing()
    {
        QFETCH(QString, operation);
        SessionsController &controller = loadedSessions();
        // A refusal with a detail text, used for both revocation endpoints.
        const Reply refused = Reply::json(422, QJsonObject{{"detail", "Ez a munkamenet nem vonható vissza."}});
        server->on("DELETE", "/auth/sessions/s2", refused);
        server->on("POST", "/auth/sessions/revoke-others", refused);
        QSignalSpy changes(&controller, &SessionsController::stateChanged);

        // awaitFailure gives the ApiException the task ended with, or nothing if it succeeded.
        const std::optional<ApiException> failure =
            awaitFailure<ApiException>(operation == "revoke" ? controller.revoke("s2") : controller.revokeOthers());

        QVERIFY(failure);
        QCOMPARE(failure->statusCode(), std::optional(422));
        // Only the revocation was sent; a refused revocation triggers no reload.
        QCOMPARE(requestsAfterTheFirstLoad().size(), 1);
        // No stateChanged signal: the refused revocation leaves the state untouched.
        QCOMPARE(changes.size(), 0);
        QCOMPARE(idsOf(controller.state().currentValue()), (QStringList{"s1", "s2"}));
    }
};

QTEST_GUILESS_MAIN(TestSessionsController)
#include "test_sessions_controller.moc"
