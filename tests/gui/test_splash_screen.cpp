#include "accessibility_check.h"
#include "core/router/splash_screen.h"
#include "core/ui/brand_logo.h"
#include "core/ui/circular_progress.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <QVariantAnimation>
#include <QtTest>

// The splash screen's two clocks: the entrance and the pulse of the logo.
class TestSplashScreen : public QObject
{
    Q_OBJECT

private:
    static QVariantAnimation *clock(const SplashScreen &splash, const char *name)
    {
        return splash.findChild<QVariantAnimation *>(QString::fromLatin1(name));
    }

private slots:
    void clocksStartWhenShownAndRestWhileHidden()
    {
        SplashScreen splash;
        QVariantAnimation *intro = clock(splash, "intro");
        QVariantAnimation *pulse = clock(splash, "pulse");
        auto *spinner = splash.findChild<CircularProgress *>();
        QCOMPARE(pulse->state(), QAbstractAnimation::Stopped);

        splash.resize(400, 600);
        splash.show();
        QCOMPARE(intro->state(), QAbstractAnimation::Running);
        QCOMPARE(pulse->state(), QAbstractAnimation::Running);
        QVERIFY(spinner->isSpinning());

        splash.hide();
        QCOMPARE(intro->state(), QAbstractAnimation::Paused);
        QCOMPARE(pulse->state(), QAbstractAnimation::Paused);
        QVERIFY(!spinner->isSpinning());

        splash.show();
        QCOMPARE(intro->state(), QAbstractAnimation::Running);
        QCOMPARE(pulse->state(), QAbstractAnimation::Running);
    }

    // A minimised window gets no hide event: its change of state rests the clocks all the same.
    void clocksRestWhileTheWindowIsMinimised()
    {
        QWidget window;
        auto *splash = new SplashScreen(&window);
        window.resize(400, 600);
        splash->resize(window.size());
        window.show();
        QVariantAnimation *pulse = clock(*splash, "pulse");
        auto *spinner = splash->findChild<CircularProgress *>();
        QCOMPARE(pulse->state(), QAbstractAnimation::Running);

        window.showMinimized();
        QTRY_COMPARE(pulse->state(), QAbstractAnimation::Paused);
        QCOMPARE(clock(*splash, "intro")->state(), QAbstractAnimation::Paused);
        QVERIFY(!spinner->isSpinning());

        window.showNormal();
        QTRY_COMPARE(pulse->state(), QAbstractAnimation::Running);
        QVERIFY(spinner->isSpinning());
    }

    void aSplashTakingAnothersPlaceCarriesOnFromIt_data()
    {
        QTest::addColumn<bool>("firstEnters");
        QTest::addColumn<int>("shownFor");
        QTest::addColumn<bool>("entranceOver");

        QTest::newRow("during the entrance") << true << 200 << false;
        QTest::newRow("after the entrance") << true << 900 << true;
        QTest::newRow("from a splash without an entrance") << false << 200 << true;
    }

    void aSplashTakingAnothersPlaceCarriesOnFromIt()
    {
        QFETCH(bool, firstEnters);
        QFETCH(int, shownFor);
        QFETCH(bool, entranceOver);

        SplashScreen first(nullptr, firstEnters ? SplashScreen::Entrance::Animated : SplashScreen::Entrance::None);
        first.resize(400, 600);
        first.show();
        QTest::qWait(shownFor);
        SplashScreen second;
        second.resize(first.size());
        second.show();
        second.continueFrom(first);

        for (const char *name : {"intro", "pulse"}) {
            QCOMPARE(clock(second, name)->state(), clock(first, name)->state());
            QVERIFY2(std::abs(clock(second, name)->currentTime() - clock(first, name)->currentTime()) < 50, name);
        }
        QCOMPARE(clock(second, "intro")->state() == QAbstractAnimation::Stopped, entranceOver);
        const auto columnOf = [](const SplashScreen &splash) { return splash.findChild<BrandLogo *>()->parentWidget(); };
        QVERIFY(std::abs(columnOf(second)->y() - columnOf(first)->y()) <= 2);
        if (entranceOver)
            QCOMPARE(columnOf(second)->y(), (second.height() - columnOf(second)->height()) / 2);
        QVERIFY(std::abs(second.findChild<BrandLogo *>()->scale() - first.findChild<BrandLogo *>()->scale()) < 0.01);
    }

    void entranceEndsCentredAndThePulseStaysInItsRange()
    {
        SplashScreen splash;
        splash.resize(400, 600);
        splash.show();
        auto *logo = splash.findChild<BrandLogo *>();
        auto *word = splash.findChild<QLabel *>(QStringLiteral("brandWord"));
        const int startTop = word->mapTo(&splash, QPoint(0, 0)).y();

        QTRY_COMPARE(clock(splash, "intro")->state(), QAbstractAnimation::Stopped);
        // It rose into place: the column is centred now, and was lower at the start.
        QWidget *column = logo->parentWidget();
        QCOMPARE(column->y(), (splash.height() - column->height()) / 2);
        QVERIFY(startTop > word->mapTo(&splash, QPoint(0, 0)).y());

        qreal smallest = 2;
        qreal largest = 0;
        QElapsedTimer watched;
        watched.start();
        while (watched.elapsed() < 400) {
            QTest::qWait(20);
            smallest = std::min(smallest, logo->scale());
            largest = std::max(largest, logo->scale());
        }
        QVERIFY(smallest >= 0.97 - 1e-9);
        QVERIFY(largest <= 1.03 + 1e-9);
        QVERIFY(largest > smallest);
    }

    // The wait is not silent: screen readers find a named progress indicator, busy while shown.
    void theWaitIsABusyProgressIndicator()
    {
        AccessibilityCheck check;
        QWidget window;
        auto *splash = new SplashScreen(&window);
        window.resize(400, 600);
        splash->resize(window.size());
        window.show();
        QAccessibleInterface *progress = QAccessible::queryAccessibleInterface(splash->findChild<CircularProgress *>());
        QCOMPARE(progress->role(), QAccessible::ProgressBar);
        QVERIFY(!progress->text(QAccessible::Name).isEmpty());
        QVERIFY(progress->state().busy);
        VERIFY_ACCESSIBLE(check, &window);

        window.hide();
        QVERIFY(!progress->state().busy);
    }
};

QTEST_MAIN(TestSplashScreen)
#include "test_splash_screen.moc"
