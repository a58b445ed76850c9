#include "accessibility_check.h"
#include "await_task.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_fonts.h"
#include "core/theme/current_theme.h"
#include "core/ui/elided_label.h"
#include "core/ui/transient_message_host.h"
#include "features/profile/application/sessions_controller.h"
#include "gui_fixture.h"
#include "required_child.h"
#include "sessions_section_fixture.h"
#include "stub_http_server.h"
#include "test_scope.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using Reply = StubHttpServer::Reply;

Q_DECLARE_METATYPE(StubHttpServer::Reply)

namespace {

enum class SecondPress { DoubleClick, Click, Space };

} // namespace

// The signed-in devices through their real widgets, against a scripted service.
class TestSessionsSection : public QObject
{
    Q_OBJECT

private:
    GuiFixture fixture;

    void show(const Reply &sessions) { showSessionsSection(fixture, sessions); }

    // How many widgets of that name are on show.
    qsizetype shown(const QString &name) const { return shownChildren(fixture.window.get(), name).size(); }

    // The widgets of that name on show, in the window's order.
    template<typename T>
    QList<T *> shownNamed(const QString &name) const
    {
        return shownChildren<T>(fixture.window.get(), name);
    }

    // Whether the device's shown button can be pressed; none shown counts as not.
    bool canRevoke(const QString &device) const
    {
        const QToolButton *button = revokeButtonOf(device);
        return button && button->isEnabled();
    }

    QString message() const { return TransientMessageHost::of(fixture.window.get())->currentMessage(); }

    // Laptop is this device; Phone and Tablet can be signed out.
    void showThreeDevices()
    {
        show(Reply::json(200, QJsonArray{session("s1", "Laptop", true), session("s2", "Phone", false), session("s3", "Tablet", false)}));
        QTRY_COMPARE(shown("sessionTile"), 3);
    }

    void answerListWith(const QStringList &devices)
    {
        QJsonArray sessions{session("s1", "Laptop", true)};
        if (devices.contains("Phone"))
            sessions.append(session("s2", "Phone", false));
        if (devices.contains("Tablet"))
            sessions.append(session("s3", "Tablet", false));
        fixture.server->on("GET", "/auth/sessions", Reply::json(200, sessions));
    }

    // The shown button that signs the device out, found as a screen reader finds it.
    QToolButton *revokeButtonOf(const QString &device) const
    {
        const QString name = AppLocalizations::of().t(u"sessions.revoke") + QStringLiteral(": ") + device;
        for (QToolButton *button : shownNamed<QToolButton>(QStringLiteral("revokeSessionButton"))) {
            if (button->accessibleName() == name)
                return button;
        }
        return nullptr;
    }

    SessionsController &sessions() const { return fixture.scope->read(sessionsControllerProvider); }

    // Requests reach the service in the order they were made: once a reload asked for now has
    // arrived, so has every request made before it.
    void waitForTheRequestsMadeSoFar()
    {
        const qsizetype loads = fixture.server->requestCount("GET", "/auth/sessions");
        sessions().refresh();
        QTRY_COMPARE(fixture.server->requestCount("GET", "/auth/sessions"), loads + 1);
        QTRY_VERIFY(!sessions().state().isLoading());
    }

private slots:
    void initTestCase() { QVERIFY(prepareAsStartUp()); }

    void init() { fixture.setUp(); }
    void cleanup() { fixture.tearDown(); }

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
        QTRY_VERIFY(!fixture.scope->read(sessionsControllerProvider).state().isLoading());
        QCOMPARE(shown("sessionsLoading"), 0);
        QCOMPARE(shown("sessionTile"), rows);
        QCOMPARE(shown("currentDeviceBadge"), badges);
        QCOMPARE(shown("revokeSessionButton"), revokeButtons);
        QCOMPARE(shown("revokeOthersButton"), revokeOthers ? 1 : 0);
        if (!text.isEmpty())
            QCOMPARE(shown(text), 1);
        if (rows > 0) {
            REQUIRE_CHILD(QLabel, details, fixture.window.get(), QStringLiteral("sessionDetails"), Among::Shown);
            QCOMPARE(details->text(), QStringLiteral("203.0.113.7 • ") + AppLocalizations::of().format(u"sessions.minutesAgo", {{"count", 2}}));
        }
        VERIFY_ACCESSIBLE(AccessibilityCheck(), fixture.window.get());
    }

    // A device's name is cut where its row ends, whatever the window's width, and read out whole.
    void aLongDeviceNameIsCutWhereItsRowEnds()
    {
        const QString device = QStringLiteral("Kovács Ödön munkahelyi laptopja a harmadik emeleti tárgyalóban");
        show(Reply::json(200, QJsonArray{session("s1", "Laptop", true), session("s2", device, false)}));
        fixture.window->resize(1000, 600);
        QTRY_COMPARE(shown("sessionTile"), 2);
        const QList<ElidedLabel *> names = shownNamed<ElidedLabel>(QStringLiteral("sessionDevice"));
        QCOMPARE(names.size(), 2);
        ElidedLabel *name = names.last();
        QVERIFY(name->fontMetrics().horizontalAdvance(device) > 360);
        QTRY_COMPARE(name->shownText(), device);

        fixture.window->resize(420, 600);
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
        fixture.server->on("DELETE", "/auth/sessions/s2", Reply::json(204, QJsonValue()));
        QTRY_COMPARE(shown("revokeSessionButton"), 1);
        REQUIRE_CHILD(QToolButton, revoke, fixture.window.get(), QStringLiteral("revokeSessionButton"), Among::Shown);
        QTest::mouseClick(revoke, Qt::LeftButton);
        const QString confirmation = AppLocalizations::of().format(u"sessions.revokeSuccessNamed", {{"device", "Phone"}});
        QTRY_COMPARE(message(), confirmation);
        QCOMPARE(check.announcements(), QStringList{confirmation});
        QCOMPARE(fixture.server->requestCount("DELETE", "/auth/sessions/s2"), 1);
    }

    void aSecondPressSignsOutNothingMore_data()
    {
        QTest::addColumn<SecondPress>("press");
        QTest::newRow("double click") << SecondPress::DoubleClick;
        QTest::newRow("second click") << SecondPress::Click;
        // Where the keyboard focus is after the first press.
        QTest::newRow("Space again") << SecondPress::Space;
    }

    // While its sign-out runs the device's button is busy, also in a list rebuilt meanwhile, and
    // no second press reaches it or the device below.
    void aSecondPressSignsOutNothingMore()
    {
        QFETCH(SecondPress, press);
        showThreeDevices();
        QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
        fixture.server->on("DELETE", "/auth/sessions/s2", Reply::hang());
        QToolButton *phone = revokeButtonOf("Phone");
        QVERIFY(phone);

        switch (press) {
        case SecondPress::DoubleClick:
            // Press and release, then the second press as a double click and its release: a
            // widget's mouseDClick is that second press alone.
            QTest::mouseClick(phone, Qt::LeftButton);
            QTest::mouseDClick(phone, Qt::LeftButton);
            QTest::mouseRelease(phone, Qt::LeftButton);
            break;
        case SecondPress::Click:
            QTest::mouseClick(phone, Qt::LeftButton);
            QTest::mouseClick(phone, Qt::LeftButton);
            break;
        case SecondPress::Space: {
            phone->setFocus();
            QTest::keyClick(phone, Qt::Key_Space);
            QWidget *focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : fixture.window.get(), Qt::Key_Space);
            break;
        }
        }
        QVERIFY(!phone->isEnabled());

        waitForTheRequestsMadeSoFar();
        QCOMPARE(fixture.server->requestCount("DELETE", "/auth/sessions/s2"), 1);
        QCOMPARE(fixture.server->requestCount("DELETE", "/auth/sessions/s3"), 0);
        QVERIFY(revokeButtonOf("Phone"));
        QVERIFY(!canRevoke("Phone"));
        QVERIFY(canRevoke("Tablet"));
    }

    // The list reloads between the two presses of a double click and moves the tablet's row up
    // under the pointer: the second press is still the phone's, and the tablet stays signed in.
    void aDoubleClickAcrossAReloadSignsOutOnlyThePressedDevice()
    {
        showThreeDevices();
        QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
        fixture.server->on("DELETE", "/auth/sessions/s2", Reply::json(204, QJsonValue()));
        fixture.server->on("DELETE", "/auth/sessions/s3", Reply::json(204, QJsonValue()));
        QToolButton *phone = revokeButtonOf("Phone");
        QVERIFY(phone);
        const QPoint where = phone->mapTo(fixture.window.get(), phone->rect().center());
        answerListWith({"Tablet"});

        QTest::mouseClick(fixture.window->windowHandle(), Qt::LeftButton, {}, where);
        QTRY_COMPARE(shown("sessionTile"), 2);
        QToolButton *tablet = revokeButtonOf("Tablet");
        QVERIFY(tablet);
        QTRY_COMPARE(fixture.window->childAt(where), tablet);
        // The second press of the same double click, on the clock the events carry.
        QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
        QTest::mouseClick(fixture.window->windowHandle(), Qt::LeftButton, {}, where);

        waitForTheRequestsMadeSoFar();
        QCOMPARE(fixture.server->requestCount("DELETE", "/auth/sessions/s2"), 1);
        QCOMPARE(fixture.server->requestCount("DELETE", "/auth/sessions/s3"), 0);
    }

    // Rows stay still under a press: the new list comes once the button is let go, and the
    // press acts on the device of its own row.
    void aReloadWaitsForTheButtonHeldDown()
    {
        showThreeDevices();
        fixture.server->on("DELETE", "/auth/sessions/s2", Reply::hang());
        const QPointer<QToolButton> phone = revokeButtonOf("Phone");
        QVERIFY(phone);
        answerListWith({"Tablet"});

        QTest::mousePress(phone, Qt::LeftButton);
        sessions().refresh();
        QTRY_VERIFY(!sessions().state().isLoading());
        QVERIFY(phone);
        QCOMPARE(shown("sessionTile"), 3);

        QTest::mouseRelease(phone, Qt::LeftButton);
        QTRY_COMPARE(shown("sessionTile"), 2);
        QTRY_COMPARE(fixture.server->requestCount("DELETE", "/auth/sessions/s2"), 1);
        QCOMPARE(fixture.server->requestCount("DELETE", "/auth/sessions/s3"), 0);
    }

    // The service refuses: its message shows, nothing is reloaded, and the button is free again.
    void aRefusedSignOutKeepsTheList()
    {
        showThreeDevices();
        fixture.server->on("DELETE", "/auth/sessions/s2", Reply::json(404, QJsonObject{{"detail", "No such session."}}));
        QToolButton *phone = revokeButtonOf("Phone");
        QVERIFY(phone);
        QTest::mouseClick(phone, Qt::LeftButton);
        QTRY_COMPARE(message(), QStringLiteral("No such session."));
        QVERIFY(!sessions().state().isLoading());
        QCOMPARE(fixture.server->requestCount("GET", "/auth/sessions"), 1);
        QCOMPARE(shown("sessionTile"), 3);
        QTRY_VERIFY(canRevoke("Phone"));
    }

    void theListAfterASignOutHoldsTheOthers()
    {
        showThreeDevices();
        fixture.server->on("DELETE", "/auth/sessions/s2", Reply::json(204, QJsonValue()));
        answerListWith({"Tablet"});
        QToolButton *phone = revokeButtonOf("Phone");
        QVERIFY(phone);
        QTest::mouseClick(phone, Qt::LeftButton);
        QTRY_COMPARE(message(), AppLocalizations::of().format(u"sessions.revokeSuccessNamed", {{"device", "Phone"}}));
        QTRY_COMPARE(shown("sessionTile"), 2);
        QStringList devices;
        for (QLabel *device : shownNamed<QLabel>(QStringLiteral("sessionDevice")))
            devices.append(device->text());
        QCOMPARE(devices, (QStringList{"Laptop", "Tablet"}));
        QVERIFY(!revokeButtonOf("Phone"));
        QVERIFY(canRevoke("Tablet"));
        QCOMPARE(shown("revokeOthersButton"), 1);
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
        fixture.server->on("POST", "/auth/sessions/revoke-others", Reply::json(200, QJsonObject{}));
        QTRY_COMPARE(shown("revokeOthersButton"), 1);
        REQUIRE_CHILD(QPushButton, revokeOthers, fixture.window.get(), QStringLiteral("revokeOthersButton"), Among::Shown);
        QTest::mouseClick(revokeOthers, Qt::LeftButton);
        QTRY_COMPARE(shown("confirmationDialog"), 1);
        // The answer that signs the devices out is the filled button.
        REQUIRE_CHILD(QPushButton, confirmButton, fixture.window.get(), QStringLiteral("confirmationConfirmButton"), Among::Shown);
        const QImage confirmFace = confirmButton->grab().toImage();
        QCOMPARE(confirmFace.pixelColor(12, confirmFace.height() / 2), appColors().primary);
        // The question says how many devices it concerns.
        REQUIRE_CHILD(QLabel, question, fixture.window.get(), QStringLiteral("confirmationText"), Among::Shown);
        REQUIRE_CHILD(QPushButton, answerButton, fixture.window.get(), answer, Among::Shown);
        QCOMPARE(question->text(), AppLocalizations::of().format(u"sessions.revokeOthersBodyCount", {{"count", 2}}));
        QTest::mouseClick(answerButton, Qt::LeftButton);
        QTRY_COMPARE(shown("confirmationDialog"), 0);
        QTRY_COMPARE(fixture.server->requestCount("POST", "/auth/sessions/revoke-others"), sent);
        if (sent)
            QTRY_COMPARE(message(), AppLocalizations::of().t(u"sessions.revokeOthersSuccess"));
    }

    // While the refresh button's reload runs, the old list stays, without an indicator.
    void refreshKeepsTheListUntilTheAnswer()
    {
        show(Reply::json(200, QJsonArray{session("s1", "Laptop", true)}));
        QTRY_COMPARE(shown("sessionTile"), 1);
        fixture.server->on("GET", "/auth/sessions", Reply::hang());
        REQUIRE_CHILD(QToolButton, refresh, fixture.window.get(), QStringLiteral("refreshSessionsButton"), Among::Shown);
        QTest::mouseClick(refresh, Qt::LeftButton);
        QTRY_COMPARE(fixture.server->requestCount("GET", "/auth/sessions"), 2);
        QCOMPARE(shown("sessionTile"), 1);
        QCOMPARE(shown("sessionsLoading"), 0);
    }
};

QTEST_MAIN(TestSessionsSection)
#include "test_sessions_section.moc"
