/*
 * Exercises an error banner and the submitWhileBusy helper on a small form of banner, password
 * field and Save button that is rebuilt before every test and destroyed after it. Some tests drive
 * the banner directly and check its visibility, text, accessible name and screen-reader
 * announcements. Others run submissions whose operation either succeeds or throws through
 * failWith. They then check the busy flag that busySwitch writes, the banner's message, the
 * window's transient message host and where focus sits. Each submission runs to completion through
 * awaitTask before its outcome is checked.
 */
#include "accessibility_check.h"
#include "await_task.h"
#include "core/network/api_exception.h"
#include "core/theme/current_theme.h"
#include "core/ui/error_banner.h"
#include "core/ui/form_submission.h"
#include "core/ui/transient_message_host.h"
#include "required_child.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <stdexcept>

namespace {

// Chooses what failWith does: finish normally, throw an ApiException, or throw an exception of
// another type.
enum class Failure { None, Api, Other };

// Because this is a coroutine (it ends in co_return), a throw is stored in the returned task and
// rethrown where that task is awaited, not at the call.
QCoro::Task<> failWith(Failure failure)
{
    switch (failure) {
    case Failure::None:
        break;
    case Failure::Api:
        // This message is the text the service-refusal row expects the banner, or the window's
        // message without a banner, to show.
        throw ApiException(QStringLiteral("Wrong password."), 400);
    case Failure::Other:
        // Not an ApiException: with a banner it is replaced by the fallback text, and without one
        // it propagates to the awaiter.
        throw std::runtime_error("reply of the wrong shape");
    }
    co_return;
}

} // namespace

// Lets AppTheme travel through QTest data columns and QFETCH in the theme test.
Q_DECLARE_METATYPE(AppTheme)

// A form's own error banner, and the submission that fills it.
class TestErrorBanner : public QObject
{
    Q_OBJECT

private:
    // Owns the top-level form; the banner, field and button are parented to it through the layout
    // and are destroyed with it in cleanup.
    std::unique_ptr<QWidget> form;
    ErrorBanner *banner = nullptr;
    QLineEdit *field = nullptr;
    QPushButton *action = nullptr;
    // Written only through busySwitch, so a test can read the busy state submitWhileBusy set at
    // any moment, including from inside the operation.
    bool busy = false;

    // The lambda captures this, so a switch is only valid while the test object lives; each call
    // builds a fresh one.
    BusySwitch busySwitch()
    {
        return [this](bool on) { busy = on; };
    }

private slots:
    // Runs before every test function, so each one starts with a hidden banner and fresh widgets.
    void init()
    {
        form = std::make_unique<QWidget>();
        banner = new ErrorBanner;
        field = new QLineEdit;
        field->setAccessibleName(QStringLiteral("Password"));
        action = new QPushButton(QStringLiteral("Save"));
        auto *column = new QVBoxLayout(form.get());
        column->addWidget(banner);
        column->addWidget(field);
        column->addWidget(action);
        form->show();
        // Only the active window's focus is the application's.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void cleanup() { form.reset(); }

    // The focus stays in the form, so screen readers are told: each new message is announced
    // once as it appears, the same one again is not news, and hiding is silent.
    void aMessageShowsAnnouncedAndAnEmptyOneHides()
    {
        // Created before the first setMessage so that it records every announcement the banner
        // makes in this test.
        AccessibilityCheck check;
        QVERIFY(banner->isHidden());
        banner->setMessage(QStringLiteral("Wrong password."));

        QVERIFY(banner->isVisible());
        REQUIRE_CHILD(QLabel, message, banner, QStringLiteral("errorBannerMessage"));
        QCOMPARE(message->text(), QStringLiteral("Wrong password."));
        QCOMPARE(QAccessible::queryAccessibleInterface(banner)->text(QAccessible::Name), QStringLiteral("Wrong password."));
        QCOMPARE(check.announcements(), QStringList{QStringLiteral("Wrong password.")});
        VERIFY_ACCESSIBLE(check, form.get());

        // Repeating the current message adds no announcement; only the change to the new text
        // does, which gives exactly two entries.
        banner->setMessage(QStringLiteral("Wrong password."));
        banner->setMessage(QStringLiteral("Too many attempts."));
        QCOMPARE(check.announcements(), (QStringList{"Wrong password.", "Too many attempts."}));

        // An empty QString hides the banner and, as the count below shows, announces nothing.
        banner->setMessage(QString());
        QVERIFY(banner->isHidden());
        QCOMPARE(check.announcements().size(), 2);
        QCOMPARE(check.announcerHeard(), check.announcements());
    }

    // Sheets and dialogs show their errors in one red, whatever the theme.
    void theRedIsTheSameInBothThemes_data()
    {
        QTest::addColumn<AppTheme>("theme");
        QTest::newRow("light") << AppTheme::light();
        QTest::newRow("dark") << AppTheme::dark();
    }

    void theRedIsTheSameInBothThemes()
    {
        QFETCH(AppTheme, theme);
        // The theme is applied before the message is set, so the label is polished under that
        // theme's palette.
        CurrentTheme::apply(theme);
        banner->setMessage(QStringLiteral("Wrong password."));
        auto *message = banner->findChild<QLabel *>("errorBannerMessage");
        // Resolves style and palette now instead of at the next paint, so the colour read below is
        // the one that will be drawn.
        message->ensurePolished();
        const QColor shown = message->palette().color(message->foregroundRole());
        // Restores the light theme before comparing, because a failing QCOMPARE returns at once
        // and would leave the dark theme for later tests.
        CurrentTheme::apply(AppTheme::light());
        QCOMPARE(shown, QColor(0xE5, 0x48, 0x4D));
    }

    // Both before the operation starts, with no event loop in between: the same redraw.
    void theBannerEmptiesAsTheFormTurnsBusy()
    {
        banner->setMessage(QStringLiteral("Earlier failure"));
        // Starts at the opposite of the expected outcome, so an operation that never ran fails the
        // checks below.
        bool bannerShownWhileBusy = true;
        bool busyWhenStarted = false;
        // Records the banner and busy state at the moment submitWhileBusy hands control to the
        // operation.
        const auto operation = [&]() -> QCoro::Task<> {
            bannerShownWhileBusy = banner->isVisible();
            busyWhenStarted = busy;
            co_return;
        };
        const bool succeeded =
            awaitTask(submitWhileBusy(form.get(), busySwitch(), banner, field, QStringLiteral("Fallback"), operation));

        QVERIFY(succeeded);
        // Together with the next check, this shows that busy was on and the banner already hidden
        // before the operation began.
        QVERIFY(busyWhenStarted);
        QVERIFY(!bannerShownWhileBusy);
        QVERIFY(!busy);
        QVERIFY(banner->isHidden());
    }

    void aFailureShowsInTheBannerAndGoesNoFurther_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("shown");
        // An ApiException's own message is shown; any other exception falls back to the text
        // passed to submitWhileBusy.
        QTest::newRow("service refusal") << Failure::Api << "Wrong password.";
        QTest::newRow("anything else") << Failure::Other << "Could not save.";
    }

    // Pressed from its button, the form keeps the focus in it while busy and hands it to the
    // field to correct once the failure shows.
    void aFailureShowsInTheBannerAndGoesNoFurther()
    {
        QFETCH(Failure, failure);
        QFETCH(QString, shown);
        // Focus starts on the button, as when Save is pressed from it.
        action->setFocus();
        QWidget *focusedWhileBusy = nullptr;
        // failure is captured by value and the rest by reference, so the lambda can write
        // focusedWhileBusy.
        const auto operation = [&, failure]() -> QCoro::Task<> {
            focusedWhileBusy = form->focusWidget();
            // Hands back the failWith task without awaiting it; the throw surfaces where
            // submitWhileBusy awaits it.
            return failWith(failure);
        };
        const bool succeeded =
            awaitTask(submitWhileBusy(form.get(), busySwitch(), banner, field, QStringLiteral("Could not save."), operation));

        QVERIFY(!succeeded);
        QVERIFY(!busy);
        QCOMPARE(banner->message(), shown);
        QVERIFY(banner->isVisible());
        // With a banner present, the window's transient message stays empty: the failure goes to
        // the banner alone.
        QVERIFY(TransientMessageHost::of(form.get())->currentMessage().isEmpty());
        QCOMPARE(focusedWhileBusy, action);
        QCOMPARE(form->focusWidget(), field);
    }

    // Such a form gives up the focus as it turns busy.
    void withoutABannerTheWindowsMessageShowsTheRefusalAndOtherFailuresGoOn()
    {
        // Focus is put in the field first, so the check below can show that it is taken away.
        field->setFocus();
        const bool succeeded =
            awaitTask(submitWhileBusy(form.get(), busySwitch(), [] { return failWith(Failure::Api); }));
        QVERIFY(!succeeded);
        QCOMPARE(TransientMessageHost::of(form.get())->currentMessage(), QStringLiteral("Wrong password."));
        // No widget in the form keeps focus after the refusal.
        QVERIFY(!form->focusWidget());

        // Without a banner, a non-API failure is not caught and reaches the caller of awaitTask.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 awaitTask(submitWhileBusy(form.get(), busySwitch(), [] { return failWith(Failure::Other); })));
        // Even when the exception escapes, the busy flag has been switched back off.
        QVERIFY(!busy);
    }
};

QTEST_MAIN(TestErrorBanner)
#include "test_error_banner.moc"
