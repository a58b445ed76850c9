#include "accessibility_check.h"
#include "await_task.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_fonts.h"
#include "core/theme/current_theme.h"
#include "core/ui/elided_label.h"
#include "core/ui/transient_message_host.h"
#include "features/profile/application/sessions_controller.h"
#include "features/profile/presentation/widgets/sessions_section.h"
#include "in_memory_secure_store.h"
#include "stub_http_server.h"
#include "test_scope.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using Reply = StubHttpServer::Reply;

Q_DECLARE_METATYPE(StubHttpServer::Reply)

namespace {

const QDateTime now(QDate(2024, 4, 4), QTime(10, 30));

QJsonObject session(const QString &id, const QString &device, bool current)
{
    return {{"id", id}, {"device", device}, {"platform", "Windows"}, {"ip_address", "203.0.113.7"},
            {"last_seen", now.addSecs(-120).toString(Qt::ISODate)}, {"current", current}};
}

} // namespace

// The signed-in devices through their real widgets, against a scripted service.
class TestSessionsSection : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StubHttpServer> server;
    std::shared_ptr<InMemorySecureStore> store;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<QWidget> window;

    void show(const Reply &sessions)
    {
        server->on("GET", "/auth/sessions", sessions);
        scope = createSignedInScope(*server, store, QJsonObject{{"id", 7}, {"email", "anna@example.hu"}});
        window = std::make_unique<QWidget>();
        window->resize(640, 600);
        auto *column = new QVBoxLayout(window.get());
        column->addWidget(new SessionsSection(*scope, [] { return now; }));
        column->addStretch();
        window->show();
    }

    template<typename Widget = QWidget>
    QList<Widget *> visible(const QString &name) const
    {
        QList<Widget *> found;
        for (Widget *widget : window->findChildren<Widget *>(name)) {
            if (widget->isVisible())
                found.append(widget);
        }
        return found;
    }

    QString message() const { return TransientMessageHost::of(window.get())->currentMessage(); }

private slots:
    void initTestCase() { QVERIFY(prepareAsStartUp()); }

    void init()
    {
        server = std::make_unique<StubHttpServer>();
        store = std::make_shared<InMemorySecureStore>();
    }

    void cleanup()
    {
        window.reset();
        scope.reset();
    }

    void showsWhatTheListHolds_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("badges");
        QTest::addColumn<int>("revokeButtons");
        QTest::addColumn<bool>("revokeOthers");
        QTest::addColumn<QString>("text");

        QTest::newRow("only this device") << Reply::json(200, QJsonArray{session("s1", "Laptop", true)}) << 1 << 1 << 0 << false << "";
        QTest::newRow("none marked current")
            << Reply::json(200, QJsonArray{session("s1", "Laptop", false), session("s2", "Phone", false)}) << 2 << 0 << 2 << true << "";
        QTest::newRow("empty") << Reply::json(200, QJsonArray{}) << 0 << 0 << 0 << false << "sessionsEmpty";
        QTest::newRow("service error") << Reply::json(500, QJsonObject{{"detail", "Hiba"}}) << 0 << 0 << 0 << false << "sessionsError";
    }

    void showsWhatTheListHolds()
    {
        QFETCH(Reply, reply);
        QFETCH(int, rows);
        QFETCH(int, badges);
        QFETCH(int, revokeButtons);
        QFETCH(bool, revokeOthers);
        QFETCH(QString, text);
        show(reply);
        QTRY_VERIFY(!scope->read(sessionsControllerProvider).state().isLoading());
        QVERIFY(visible("sessionsLoading").isEmpty());
        QCOMPARE(visible("sessionTile").size(), rows);
        QCOMPARE(visible("currentDeviceBadge").size(), badges);
        QCOMPARE(visible("revokeSessionButton").size(), revokeButtons);
        QCOMPARE(visible("revokeOthersButton").size(), revokeOthers ? 1 : 0);
        if (!text.isEmpty())
            QCOMPARE(visible(text).size(), 1);
        if (rows > 0) {
            const QString details = visible<QLabel>("sessionDetails").first()->text();
            QCOMPARE(details, QStringLiteral("203.0.113.7 • ") + AppLocalizations::of().format(u"sessions.minutesAgo", {{"count", 2}}));
        }
        VERIFY_ACCESSIBLE(AccessibilityCheck(), window.get());
    }

    // A device's name is cut where its row ends, whatever the window's width, and read out whole.
    void aLongDeviceNameIsCutWhereItsRowEnds()
    {
        const QString device = QStringLiteral("Kovács Ödön munkahelyi laptopja a harmadik emeleti tárgyalóban");
        show(Reply::json(200, QJsonArray{session("s1", "Laptop", true), session("s2", device, false)}));
        window->resize(1000, 600);
        QTRY_COMPARE(visible("sessionTile").size(), 2);
        auto *name = qobject_cast<ElidedLabel *>(visible("sessionDevice").last());
        QVERIFY(name);
        QVERIFY(name->fontMetrics().horizontalAdvance(device) > 360);
        QTRY_COMPARE(name->shownText(), device);

        window->resize(420, 600);
        QTRY_VERIFY(name->shownText() != device);
        QVERIFY(name->shownText().endsWith(QChar(0x2026)));
        QVERIFY(name->fontMetrics().horizontalAdvance(name->shownText()) <= name->width());
        // It ends where the row's gap before the revoke button begins.
        const auto *revoke = name->parentWidget()->findChild<QToolButton *>("revokeSessionButton");
        const int gap = revoke->x() - name->mapTo(name->parentWidget(), QPoint(name->width(), 0)).x();
        QVERIFY2(gap >= 14 && gap <= 16, qPrintable(QString::number(gap)));
        QCOMPARE(QAccessible::queryAccessibleInterface(name)->text(QAccessible::Name), device);
    }

    // One press signs one device out without asking, and the message names it.
    void revokingOneNamesTheDevice()
    {
        AccessibilityCheck check;
        show(Reply::json(200, QJsonArray{session("s1", "Laptop", true), session("s2", "Phone", false)}));
        server->on("DELETE", "/auth/sessions/s2", Reply::json(204, QJsonValue()));
        QTRY_COMPARE(visible("revokeSessionButton").size(), 1);
        QTest::mouseClick(visible<QToolButton>("revokeSessionButton").first(), Qt::LeftButton);
        const QString confirmation = AppLocalizations::of().format(u"sessions.revokeSuccessNamed", {{"device", "Phone"}});
        QTRY_COMPARE(message(), confirmation);
        QCOMPARE(check.announcements(), QStringList{confirmation});
        QCOMPARE(server->requestCount("DELETE", "/auth/sessions/s2"), 1);
    }

    void revokingOthersAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("sent");
        QTest::newRow("cancel") << "confirmationCancelButton" << 0;
        QTest::newRow("confirm") << "confirmationConfirmButton" << 1;
    }

    void revokingOthersAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(int, sent);
        show(Reply::json(200, QJsonArray{session("s1", "Laptop", true), session("s2", "Phone", false), session("s3", "Tablet", false)}));
        server->on("POST", "/auth/sessions/revoke-others", Reply::json(200, QJsonObject{}));
        QTRY_COMPARE(visible("revokeOthersButton").size(), 1);
        QTest::mouseClick(visible<QPushButton>("revokeOthersButton").first(), Qt::LeftButton);
        QTRY_COMPARE(visible("confirmationDialog").size(), 1);
        // The answer that signs the devices out is the filled button.
        const QImage confirmFace = visible<QPushButton>("confirmationConfirmButton").first()->grab().toImage();
        QCOMPARE(confirmFace.pixelColor(12, confirmFace.height() / 2), appColors().primary);
        // The question says how many devices it concerns.
        QCOMPARE(visible<QLabel>("confirmationText").first()->text(),
                 AppLocalizations::of().format(u"sessions.revokeOthersBodyCount", {{"count", 2}}));
        QTest::mouseClick(visible<QPushButton>(answer).first(), Qt::LeftButton);
        QTRY_COMPARE(visible("confirmationDialog").size(), 0);
        QTRY_COMPARE(server->requestCount("POST", "/auth/sessions/revoke-others"), sent);
        if (sent)
            QTRY_COMPARE(message(), AppLocalizations::of().t(u"sessions.revokeOthersSuccess"));
    }

    // While the refresh button's reload runs, the old list stays, without an indicator.
    void refreshKeepsTheListUntilTheAnswer()
    {
        show(Reply::json(200, QJsonArray{session("s1", "Laptop", true)}));
        QTRY_COMPARE(visible("sessionTile").size(), 1);
        server->on("GET", "/auth/sessions", Reply::hang());
        QTest::mouseClick(visible<QToolButton>("refreshSessionsButton").first(), Qt::LeftButton);
        QTRY_COMPARE(server->requestCount("GET", "/auth/sessions"), 2);
        QCOMPARE(visible("sessionTile").size(), 1);
        QVERIFY(visible("sessionsLoading").isEmpty());
    }

    void rendersInBothThemesAndLanguages()
    {
        QVERIFY(QDir().mkpath(QStringLiteral(OBRALIN_SCREENSHOT_DIR)));
        show(Reply::json(200, QJsonArray{session("s1", "Contoso Laptop 7", true), session("s2", "Pixel 8", false)}));
        QTRY_COMPARE(visible("sessionTile").size(), 2);
        for (const QString language : {"hu", "en"}) {
            useCatalogue(language);
            for (const auto &[name, theme] : {std::pair{"light", AppTheme::light()}, std::pair{"dark", AppTheme::dark()}}) {
                CurrentTheme::apply(theme);
                QCoreApplication::processEvents();
                QVERIFY(window->grab().save(QStringLiteral(OBRALIN_SCREENSHOT_DIR "/sessions-%1-%2.png").arg(language, QLatin1StringView(name))));
            }
        }
        useCatalogue("en");
        CurrentTheme::apply(AppTheme::light());
    }
};

QTEST_MAIN(TestSessionsSection)
#include "test_sessions_section.moc"
