#include "core/device/network_info_service.h"
#include "stub_http_server.h"

#include "await_task.h"
#include <QtTest>

using namespace std::chrono_literals;
using Reply = StubHttpServer::Reply;

Q_DECLARE_METATYPE(StubHttpServer::Reply)

namespace {

// Short enough for a test, long enough that a loaded machine connects in time.
constexpr TransferTimeouts quickTimeouts{300ms, 300ms};

// The shape of start-up: the service lives in the frame of the coroutine that awaits it, so
// it goes while the reply that just gave up is still ending.
QCoro::Task<QString> lookUpWithServiceInFrame(QUrl jsonEchoUrl, QUrl textEchoUrl)
{
    const NetworkInfoService service(std::move(jsonEchoUrl), std::move(textEchoUrl), quickTimeouts);
    co_return co_await service.fetchPublicIp();
}

} // namespace

class TestNetworkInfoService : public QObject
{
    Q_OBJECT

private slots:
    void asksTheServicesInTurn_data()
    {
        QTest::addColumn<Reply>("jsonReply");
        QTest::addColumn<Reply>("textReply");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("textServiceAsked");

        const Reply textAnswer = Reply::text(200, "198.51.100.2\n");
        QTest::newRow("json text ip") << Reply::json(200, QJsonObject{{"ip", "203.0.113.7"}}) << textAnswer << "203.0.113.7" << false;
        QTest::newRow("json empty ip is an answer") << Reply::json(200, QJsonObject{{"ip", ""}}) << textAnswer << "" << false;
        QTest::newRow("json ip untouched") << Reply::json(200, QJsonObject{{"ip", " not-an-ip "}}) << textAnswer << " not-an-ip " << false;
        QTest::newRow("json number ip") << Reply::json(200, QJsonObject{{"ip", 42}}) << textAnswer << "198.51.100.2" << true;
        QTest::newRow("json array") << Reply::json(200, QJsonArray{"203.0.113.7"}) << textAnswer << "198.51.100.2" << true;
        QTest::newRow("json without ip") << Reply::json(200, QJsonObject{{"address", "203.0.113.7"}}) << textAnswer << "198.51.100.2" << true;
        QTest::newRow("json service error") << Reply::json(500, QJsonObject{{"ip", "203.0.113.7"}}) << textAnswer << "198.51.100.2" << true;
        QTest::newRow("json service drops") << Reply::close() << textAnswer << "198.51.100.2" << true;
        QTest::newRow("text blank") << Reply::close() << Reply::text(200, " \r\n") << "0.0.0.0" << true;
        QTest::newRow("text error status") << Reply::close() << Reply::text(503, "198.51.100.2") << "0.0.0.0" << true;
        QTest::newRow("both down") << Reply::close() << Reply::close() << "0.0.0.0" << true;
    }

    void asksTheServicesInTurn()
    {
        QFETCH(Reply, jsonReply);
        QFETCH(Reply, textReply);
        QFETCH(QString, address);
        QFETCH(bool, textServiceAsked);

        StubHttpServer server;
        server.on("GET", "/json", jsonReply);
        server.on("GET", "/text", textReply);
        NetworkInfoService service(server.url("/json"), server.url("/text"));

        QCOMPARE(awaitTask(service.fetchPublicIp()), address);
        QCOMPARE(server.requests().first().target.path(), QStringLiteral("/json"));
        QCOMPARE(server.requests().first().target.query(), QStringLiteral("format=json"));
        // Qt's HTTP layer itself re-sends a request once when the connection drops before a
        // reply, so a dropped service may be asked twice on the wire; the order still holds.
        const bool textAsked = server.requests().last().target.path() == QStringLiteral("/text");
        QCOMPARE(textAsked, textServiceAsked);
    }

    void nothingListeningGivesTheFallback()
    {
        const QUrl closed = StubHttpServer::closedPortUrl();
        NetworkInfoService service(closed, closed);
        QCOMPARE(awaitTask(service.fetchPublicIp()), QStringLiteral("0.0.0.0"));
    }

    // Each request is bounded as a whole, even when its peer keeps the transfer moving.
    void peersThatNeverFinishAreGivenUpOn_data()
    {
        QTest::addColumn<Reply>("jsonReply");
        QTest::addColumn<Reply>("textReply");
        QTest::addColumn<QString>("address");

        QTest::newRow("both silent") << Reply::hang() << Reply::hang() << "0.0.0.0";
        QTest::newRow("both trickle") << Reply::trickle(50ms) << Reply::trickle(50ms) << "0.0.0.0";
        QTest::newRow("json silent, text answers") << Reply::hang() << Reply::text(200, "198.51.100.2") << "198.51.100.2";
    }

    void peersThatNeverFinishAreGivenUpOn()
    {
        QFETCH(Reply, jsonReply);
        QFETCH(Reply, textReply);
        QFETCH(QString, address);

        StubHttpServer server;
        server.on("GET", "/json", jsonReply);
        server.on("GET", "/text", textReply);
        const NetworkInfoService service(server.url("/json"), server.url("/text"), quickTimeouts);

        QCoro::Task<QString> lookup = service.fetchPublicIp();
        std::optional<QString> found;
        auto collect = [&]() -> QCoro::Task<> { found = co_await lookup; };
        QCoro::Task<> collecting = collect();
        // Far beyond two requests' limits; a request that restarts its limit on every byte
        // would still be running.
        const auto bound = 4 * 2 * (quickTimeouts.connect + quickTimeouts.receive);
        QTRY_VERIFY_WITH_TIMEOUT(found.has_value(), int(bound.count()));
        QCOMPARE(*found, address);
    }

    void survivesItsOwnersGoingAway_data()
    {
        QTest::addColumn<bool>("keepTask");
        QTest::newRow("service goes, lookup awaited") << true;
        QTest::newRow("service and lookup go") << false;
    }

    // A lookup whose service (and task) is dropped while a request is pending runs to its end
    // on its own, and touches nothing that went.
    void survivesItsOwnersGoingAway()
    {
        QFETCH(bool, keepTask);

        StubHttpServer server;
        server.on("GET", "/json", Reply::hang());
        server.on("GET", "/text", Reply::hang());
        auto service = std::make_unique<NetworkInfoService>(server.url("/json"), server.url("/text"), quickTimeouts);
        std::optional<QCoro::Task<QString>> lookup = service->fetchPublicIp();
        service.reset();
        if (keepTask) {
            QCOMPARE(awaitTask(*std::move(lookup)), QStringLiteral("0.0.0.0"));
        } else {
            lookup.reset();
            QTRY_COMPARE(server.requests().size(), 2);
        }
        // Let the requests' own events and deferred deletions run.
        QTest::qWait(int(2 * (quickTimeouts.connect + quickTimeouts.receive).count()));
    }

    void survivesItsServiceGoingAsTheLookupTimesOut()
    {
        StubHttpServer server;
        server.on("GET", "/json", Reply::hang());
        server.on("GET", "/text", Reply::hang());
        QCOMPARE(awaitTask(lookUpWithServiceInFrame(server.url("/json"), server.url("/text"))), QStringLiteral("0.0.0.0"));
        QTest::qWait(100);
    }
};

QTEST_GUILESS_MAIN(TestNetworkInfoService)
#include "test_network_info_service.moc"
