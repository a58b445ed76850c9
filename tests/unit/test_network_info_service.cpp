#include "core/device/network_info_service.h"
#include "stub_http_server.h"

#include "await_task.h"
#include <QtTest>

using Reply = StubHttpServer::Reply;

Q_DECLARE_METATYPE(StubHttpServer::Reply)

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
};

QTEST_GUILESS_MAIN(TestNetworkInfoService)
#include "test_network_info_service.moc"
