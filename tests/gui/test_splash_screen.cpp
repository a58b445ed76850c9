/*
 * Exercises SplashScreen through children found by object name: the "intro" entrance animation,
 * the "pulse" animation that scales the logo, and a CircularProgress spinner. The tests show, hide
 * and minimise the splash and check that these clocks pause and resume with visibility but not
 * with application focus. A second splash set to continue from a first must match its animation
 * states and times, column position and logo scale. The entrance must end with the column centred,
 * and the pulse must keep the logo's scale between 0.97 and 1.03. The spinner must also be exposed
 * to screen readers as a busy progress bar.
 */
#include "accessibility_check.h"
#include "core/router/splash_screen.h"
#include "core/ui/brand_logo.h"
#include "core/ui/circular_progress.h"
#include "required_child.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QVariantAnimation>
#include <QtTest>

// The splash screen's two clocks: the entrance and the pulse of the logo.
class TestSplashScreen : public QObject
{
    Q_OBJECT

private slots:
    void clocksStartWhenShownAndRestWhileHidden()
    {
        // Built but not yet shown: the pulse must not run before the first show.
        SplashScreen splash;
        REQUIRE_CHILD(QVariantAnimation, intro, &splash, QStringLiteral("intro"));
        REQUIRE_CHILD(QVariantAnimation, pulse, &splash, QStringLiteral("pulse"));
        REQUIRE_CHILD(CircularProgress, spinner, &splash, QString());
        QCOMPARE(pulse->state(), QAbstractAnimation::Stopped);

        splash.resize(400, 600);
        splash.show();
        QCOMPARE(intro->state(), QAbstractAnimation::Running);
        QCOMPARE(pulse->state(), QAbstractAnimation::Running);
        QVERIFY(spinner->isSpinning());

        splash.hide();
        // Paused, not Stopped, so the next show resumes from the current time instead of
        // restarting; the checks after the second show rely on this.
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
        // The window parents the splash and deletes it, so the raw pointer needs no cleanup.
        auto *splash = new SplashScreen(&window);
        window.resize(400, 600);
        splash->resize(window.size());
        window.show();
        REQUIRE_CHILD(QVariantAnimation, intro, splash, QStringLiteral("intro"));
        REQUIRE_CHILD(QVariantAnimation, pulse, splash, QStringLiteral("pulse"));
        REQUIRE_CHILD(CircularProgress, spinner, splash, QString());
        QCOMPARE(pulse->state(), QAbstractAnimation::Running);

        window.showMinimized();
        // QTRY because the change of window state arrives as a later event, not during
        // showMinimized().
        QTRY_COMPARE(pulse->state(), QAbstractAnimation::Paused);
        QCOMPARE(intro->state(), QAbstractAnimation::Paused);
        QVERIFY(!spinner->isSpinning());

        window.showNormal();
        QTRY_COMPARE(pulse->state(), QAbstractAnimation::Running);
        QVERIFY(spinner->isSpinning());
    }

    // Start-up is under way whether or not the application has the focus: the splash stays alive.
    void clocksRunOnWhileAnotherProgramHasTheFocus()
    {
        SplashScreen splash;
        splash.resize(400, 600);
        splash.show();
        REQUIRE_CHILD(QVariantAnimation, pulse, &splash, QStringLiteral("pulse"));
        REQUIRE_CHILD(CircularProgress, spinner, &splash, QString());
        QCOMPARE(pulse->state(), QAbstractAnimation::Running);

        // The offscreen platform never deactivates the application itself.
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        // An inactive application leaves the pulse and spinner running.
        QCOMPARE(pulse->state(), QAbstractAnimation::Running);
        QVERIFY(spinner->isSpinning());
        // Restores the active state so later tests in the same application start from it.
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
    }

    void aSplashTakingAnothersPlaceCarriesOnFromIt_data()
    {
        QTest::addColumn<bool>("firstEnters");
        QTest::addColumn<int>("shownFor");
        QTest::addColumn<bool>("entranceOver");

        // The rows bracket the entrance: still running after 200 ms, over by 900 ms. A splash
        // built without an entrance counts as over at once.
        QTest::newRow("during the entrance") << true << 200 << false;
        QTest::newRow("after the entrance") << true << 900 << true;
        QTest::newRow("from a splash without an entrance") << false << 200 << true;
    }

    void aSplashTakingAnothersPlaceCarriesOnFromIt()
    {
        QFETCH(bool, firstEnters);
        QFETCH(int, shownFor);
        QFETCH(bool, entranceOver);

        // Entrance::None builds the first splash without the rise, for the last row.
        SplashScreen first(nullptr, firstEnters ? SplashScreen::Entrance::Animated : SplashScreen::Entrance::None);
        first.resize(400, 600);
        first.show();
        QTest::qWait(shownFor);
        SplashScreen second;
        second.resize(first.size());
        second.show();
        // Called after show(), so what it copies is in place after show() has started the second
        // splash's own clocks.
        second.continueFrom(first);

        for (const char *name : {"intro", "pulse"}) {
            REQUIRE_CHILD(QVariantAnimation, followed, &first, QString::fromLatin1(name));
            REQUIRE_CHILD(QVariantAnimation, following, &second, QString::fromLatin1(name));
            QCOMPARE(following->state(), followed->state());
            // 50 ms allows for the time between reading the two animations.
            QVERIFY2(std::abs(following->currentTime() - followed->currentTime()) < 50, name);
        }
        REQUIRE_CHILD(QVariantAnimation, intro, &second, QStringLiteral("intro"));
        QCOMPARE(intro->state() == QAbstractAnimation::Stopped, entranceOver);
        REQUIRE_CHILD(BrandLogo, firstLogo, &first, QString());
        REQUIRE_CHILD(BrandLogo, secondLogo, &second, QString());
        const QWidget *firstColumn = firstLogo->parentWidget();
        const QWidget *secondColumn = secondLogo->parentWidget();
        // The columns may differ by 2 pixels at most.
        QVERIFY(std::abs(secondColumn->y() - firstColumn->y()) <= 2);
        if (entranceOver)
            QCOMPARE(secondColumn->y(), (second.height() - secondColumn->height()) / 2);
        QVERIFY(std::abs(secondLogo->scale() - firstLogo->scale()) < 0.01);
    }

    void entranceEndsCentredAndThePulseStaysInItsRange()
    {
        SplashScreen splash;
        splash.resize(400, 600);
        splash.show();
        REQUIRE_CHILD(BrandLogo, logo, &splash, QString());
        REQUIRE_CHILD(QLabel, word, &splash, QStringLiteral("brandWord"));
        REQUIRE_CHILD(QVariantAnimation, intro, &splash, QStringLiteral("intro"));
        // The word's top in splash coordinates before the entrance moves it, compared with its
        // position once the entrance is over.
        const int startTop = word->mapTo(&splash, QPoint(0, 0)).y();

        QTRY_COMPARE(intro->state(), QAbstractAnimation::Stopped);
        // It rose into place: the column is centred now, and was lower at the start.
        QWidget *column = logo->parentWidget();
        QCOMPARE(column->y(), (splash.height() - column->height()) / 2);
        QVERIFY(startTop > word->mapTo(&splash, QPoint(0, 0)).y());

        // The start values lie outside the expected range, so the first sample replaces both.
        qreal smallest = 2;
        qreal largest = 0;
        QElapsedTimer watched;
        watched.start();
        // Samples the scale about every 20 ms for 400 ms, roughly twenty readings.
        while (watched.elapsed() < 400) {
            QTest::qWait(20);
            smallest = std::min(smallest, logo->scale());
            largest = std::max(largest, logo->scale());
        }
        // 1e-9 allows for floating-point rounding at the range's ends.
        QVERIFY(smallest >= 0.97 - 1e-9);
        QVERIFY(largest <= 1.03 + 1e-9);
        // Makes sure the pulse is actually changing the scale, not just standing still inside the
        // range.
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
        REQUIRE_CHILD(CircularProgress, spinner, splash, QString());
        QAccessibleInterface *progress = QAccessible::queryAccessibleInterface(spinner);
        QCOMPARE(progress->role(), QAccessible::ProgressBar);
        QVERIFY(!progress->text(QAccessible::Name).isEmpty());
        // Busy only while the wait is on show; hiding the window clears it, as checked below.
        QVERIFY(progress->state().busy);
        VERIFY_ACCESSIBLE(check, &window);

        window.hide();
        QVERIFY(!progress->state().busy);
    }
};

QTEST_MAIN(TestSplashScreen)
#include "test_splash_screen.moc"
