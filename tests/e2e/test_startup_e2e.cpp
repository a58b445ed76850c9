#include "app/app_startup.h"
#include "core/device/network_info_service.h"
#include "core/router/app_router.h"
#include "in_memory_secure_store.h"
#include "stub_http_server.h"

#include <QtTest>

using namespace std::chrono_literals;
using Reply = StubHttpServer::Reply;

Q_DECLARE_METATYPE(StubHttpServer::Reply)

// Start-up as main() runs it, against address-echo services that misbehave: a launch window is
// up while the lookup runs, the root window takes its place once the lookup gives up, and the
// app lives on.
class TestStartupEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void startsWhateverTheEchoServicesDo_data()
    {
        QTest::addColumn<Reply>("jsonReply");
        QTest::addColumn<Reply>("textReply");
        QTest::addColumn<QString>("address");
        // What the user does to the launch window while the lookup runs.
        QTest::addColumn<bool>("minimise");

        QTest::newRow("both silent") << Reply::hang() << Reply::hang() << "0.0.0.0" << false;
        QTest::newRow("only the json one silent") << Reply::hang() << Reply::text(200, "198.51.100.2\n") << "198.51.100.2"
                                                  << false;
        QTest::newRow("both trickle") << Reply::trickle(100ms) << Reply::trickle(100ms) << "0.0.0.0" << false;
        QTest::newRow("both silent, launch window minimised") << Reply::hang() << Reply::hang() << "0.0.0.0" << true;
    }

    void startsWhateverTheEchoServicesDo()
    {
        QFETCH(Reply, jsonReply);
        QFETCH(Reply, textReply);
        QFETCH(QString, address);
        QFETCH(bool, minimise);

        StubHttpServer echo;
        echo.on("GET", "/json", jsonReply);
        echo.on("GET", "/text", textReply);
        const TransferTimeouts timeouts{500ms, 500ms};

        RunningApp app;
        QElapsedTimer clock;
        clock.start();
        QCoro::Task<> startup = startApp(
            StartupSettings{
                .store = std::make_shared<InMemorySecureStore>(),
                .jsonEchoUrl = echo.url("/json"),
                .textEchoUrl = echo.url("/text"),
                .echoTimeouts = timeouts,
            },
            app);

        // A window is up at once, while the lookup runs; the user may move, resize or minimise it.
        QVERIFY(app.launch && app.launch->isVisible());
        QVERIFY(!app.root);
        QTest::qWait(100);
        QVERIFY(!app.root);
        const QPointer<LaunchWindow> launch = app.launch.get();
        launch->setGeometry(QRect(40, 30, 700, 650));
        if (minimise)
            launch->showMinimized();

        // Two requests, each bounded by its connect and receive limits together, and room to
        // spare for a loaded machine; a limit that restarted on every byte would never end.
        const auto bound = 2 * (timeouts.connect + timeouts.receive);
        QTRY_VERIFY_WITH_TIMEOUT(app.root && app.root->isVisible(), int(4 * bound.count()));
        QCOMPARE(app.scope->read(ipAddressProvider), address);
        // The root window took the launch window's place, which is gone: one window is left.
        QCOMPARE(app.root->geometry(), QRect(40, 30, 700, 650));
        QCOMPARE(app.root->isMinimized(), minimise);
        QTRY_VERIFY(!launch);
        const QWidgetList windows = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(windows.cbegin(), windows.cend(), [](const QWidget *window) { return window->isVisible(); }),
                 1);
        QTRY_COMPARE(app.scope->read(routerProvider).location(), QStringLiteral("/login"));
        // What the ended requests left behind (their events, deferred deletions) runs, and the
        // window keeps drawing.
        QTest::qWait(200);
        app.root->grab();
        QVERIFY(app.root->isVisible());
    }
};

QTEST_MAIN(TestStartupEndToEnd)
#include "test_startup_e2e.moc"
