#include "accessibility_check.h"
#include "core/ui/transient_message_host.h"

#include <QAccessible>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>

using namespace std::chrono_literals;

// One window's queue of short messages at its bottom edge.
class TestTransientMessageHost : public QObject
{
    Q_OBJECT

private:
    static constexpr auto duration = 150ms;

private slots:
    void queuedMessagesFollowEachOtherAndReplacingKeepsTheQueue()
    {
        // Hears each message as it appears, however briefly a busy machine lets the test see it.
        AccessibilityCheck check;
        QWidget window;
        window.resize(400, 300);
        TransientMessageHost host(&window, duration);
        window.show();

        host.enqueue(QStringLiteral("one"));
        host.enqueue(QStringLiteral("two"));
        QCOMPARE(host.currentMessage(), QStringLiteral("one"));
        QCOMPARE(host.pendingCount(), 1);

        host.showReplacing(QStringLiteral("now"));
        QCOMPARE(host.currentMessage(), QStringLiteral("now"));
        QCOMPARE(host.pendingCount(), 1);

        QTRY_VERIFY(host.currentMessage().isEmpty());
        QCOMPARE(check.announcements(), (QStringList{"one", "now", "two"}));
        QVERIFY(host.isHidden());
    }

    void eachMessageGetsItsFullTime()
    {
        QWidget window;
        TransientMessageHost host(&window, duration);
        window.show();
        host.showReplacing(QStringLiteral("first"));

        // Timed on the event loop the host's own timer runs on, which fires due timers in the
        // order of their deadlines however late a busy machine lets it run: "second" comes
        // halfway through the time of "first" and is still there a quarter past its end. The
        // reading is scheduled first, so its deadline cannot fall behind the replacement's.
        std::optional<QString> shownAfterTheFirstsTime;
        QTimer::singleShot(duration * 5 / 4, Qt::PreciseTimer, &host,
                           [&] { shownAfterTheFirstsTime = host.currentMessage(); });
        QTimer::singleShot(duration / 2, Qt::PreciseTimer, &host,
                           [&] { host.showReplacing(QStringLiteral("second")); });

        QTRY_VERIFY(shownAfterTheFirstsTime.has_value());
        QCOMPARE(*shownAfterTheFirstsTime, QStringLiteral("second"));
    }

    // Screen readers hear each message the moment it appears, once, as a notification that
    // is the message itself; a message leaving and the host going quiet are not news.
    void eachMessageIsAnnouncedOnceAsItAppears()
    {
        AccessibilityCheck check;
        QWidget window;
        window.resize(400, 300);
        TransientMessageHost host(&window, duration);
        window.show();
        QVERIFY(check.announcements().isEmpty());

        host.enqueue(QStringLiteral("one"));
        host.enqueue(QStringLiteral("two"));
        QCOMPARE(check.announcements(), QStringList{QStringLiteral("one")});
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&host);
        QCOMPARE(accessible->role(), QAccessible::Notification);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("one"));
        // The label inside is not heard a second time.
        QCOMPARE(accessible->childCount(), 0);
        VERIFY_ACCESSIBLE(check, &window);

        // A message taking the place of one on show is news of its own.
        host.showReplacing(QStringLiteral("now"));
        QCOMPARE(check.announcements(), (QStringList{"one", "now"}));

        QTRY_VERIFY(host.isHidden());
        QCOMPARE(check.announcements(), (QStringList{"one", "now", "two"}));
        QTest::qWait(2 * duration.count());
        QCOMPARE(check.announcements().size(), 3);
        // Where Qt's bridge forwards no notification, the announcer speaks for it: the same messages.
        QCOMPARE(check.announcerHeard(), check.announcements());
    }

    void ofFindsTheHostOfTheWidgetsWindowAndMakesOneWhenMissing()
    {
        QWidget window;
        auto *inner = new QWidget(new QWidget(&window));
        auto *host = new TransientMessageHost(&window);
        QCOMPARE(TransientMessageHost::of(inner), host);

        QWidget otherWindow;
        TransientMessageHost *made = TransientMessageHost::of(&otherWindow);
        QCOMPARE(made->parentWidget(), &otherWindow);
        QCOMPARE(TransientMessageHost::of(&otherWindow), made);
    }

    void sitsAtTheBottomCentreAboveTheWindowsContent()
    {
        QWidget window;
        window.resize(700, 500);
        TransientMessageHost host(&window, duration);
        window.show();
        host.showReplacing(QStringLiteral("A message long enough to wrap when the window is narrow enough for it"));
        auto *content = new QWidget(&window);
        content->show();

        const QRect placed = host.geometry();
        QCOMPARE(placed.bottom() + 1, window.height() - 24);
        // Centred, to the pixel that an odd width leaves over.
        QVERIFY(qAbs(placed.left() - (window.width() - 1 - placed.right())) <= 1);
        QVERIFY(placed.width() <= 560);
        QCOMPARE(window.children().constLast(), &host);

        window.resize(300, 500);
        QCOMPARE(host.width(), 300 - 2 * 24);
        QCOMPARE(host.geometry().bottom() + 1, window.height() - 24);
    }
};

QTEST_MAIN(TestTransientMessageHost)
#include "test_transient_message_host.moc"
