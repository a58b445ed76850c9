#include "accessibility_check.h"
#include "await_task.h"
#include "core/network/api_exception.h"
#include "core/ui/error_banner.h"
#include "core/ui/form_submission.h"
#include "core/ui/transient_message_host.h"
#include "required_child.h"

#include <QAccessible>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

#include <stdexcept>

namespace {

enum class Failure { None, Api, Other };

QCoro::Task<> failWith(Failure failure)
{
    switch (failure) {
    case Failure::None:
        break;
    case Failure::Api:
        throw ApiException(QStringLiteral("Wrong password."), 400);
    case Failure::Other:
        throw std::runtime_error("reply of the wrong shape");
    }
    co_return;
}

} // namespace

// A form's own error banner, and the submission that fills it.
class TestErrorBanner : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> form;
    ErrorBanner *banner = nullptr;
    bool busy = false;

    BusySwitch busySwitch()
    {
        return [this](bool on) { busy = on; };
    }

private slots:
    void init()
    {
        form = std::make_unique<QWidget>();
        banner = new ErrorBanner;
        (new QVBoxLayout(form.get()))->addWidget(banner);
        form->show();
    }

    void cleanup() { form.reset(); }

    // The focus stays in the form, so screen readers are told: each new message is announced
    // once as it appears, the same one again is not news, and hiding is silent.
    void aMessageShowsAnnouncedAndAnEmptyOneHides()
    {
        AccessibilityCheck check;
        QVERIFY(banner->isHidden());
        banner->setMessage(QStringLiteral("Wrong password."));

        QVERIFY(banner->isVisible());
        REQUIRE_CHILD(QLabel, message, banner, QStringLiteral("errorBannerMessage"));
        QCOMPARE(message->text(), QStringLiteral("Wrong password."));
        QCOMPARE(QAccessible::queryAccessibleInterface(banner)->text(QAccessible::Name), QStringLiteral("Wrong password."));
        QCOMPARE(check.announcements(), QStringList{QStringLiteral("Wrong password.")});
        VERIFY_ACCESSIBLE(check, form.get());

        banner->setMessage(QStringLiteral("Wrong password."));
        banner->setMessage(QStringLiteral("Too many attempts."));
        QCOMPARE(check.announcements(), (QStringList{"Wrong password.", "Too many attempts."}));

        banner->setMessage(QString());
        QVERIFY(banner->isHidden());
        QCOMPARE(check.announcements().size(), 2);
        QCOMPARE(check.announcerHeard(), check.announcements());
    }

    // Both before the operation starts, with no event loop in between: the same redraw.
    void theBannerEmptiesAsTheFormTurnsBusy()
    {
        banner->setMessage(QStringLiteral("Earlier failure"));
        bool bannerShownWhileBusy = true;
        bool busyWhenStarted = false;
        const auto operation = [&]() -> QCoro::Task<> {
            bannerShownWhileBusy = banner->isVisible();
            busyWhenStarted = busy;
            co_return;
        };
        const bool succeeded = awaitTask(submitWhileBusy(form.get(), busySwitch(), banner, QStringLiteral("Fallback"), operation));

        QVERIFY(succeeded);
        QVERIFY(busyWhenStarted);
        QVERIFY(!bannerShownWhileBusy);
        QVERIFY(!busy);
        QVERIFY(banner->isHidden());
    }

    void aFailureShowsInTheBannerAndGoesNoFurther_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("shown");
        QTest::newRow("service refusal") << Failure::Api << "Wrong password.";
        QTest::newRow("anything else") << Failure::Other << "Could not save.";
    }

    void aFailureShowsInTheBannerAndGoesNoFurther()
    {
        QFETCH(Failure, failure);
        QFETCH(QString, shown);
        const bool succeeded = awaitTask(submitWhileBusy(form.get(), busySwitch(), banner, QStringLiteral("Could not save."),
                                                         [failure] { return failWith(failure); }));

        QVERIFY(!succeeded);
        QVERIFY(!busy);
        QCOMPARE(banner->message(), shown);
        QVERIFY(banner->isVisible());
        QVERIFY(TransientMessageHost::of(form.get())->currentMessage().isEmpty());
    }

    void withoutABannerTheWindowsMessageShowsTheRefusalAndOtherFailuresGoOn()
    {
        const bool succeeded =
            awaitTask(submitWhileBusy(form.get(), busySwitch(), [] { return failWith(Failure::Api); }));
        QVERIFY(!succeeded);
        QCOMPARE(TransientMessageHost::of(form.get())->currentMessage(), QStringLiteral("Wrong password."));

        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 awaitTask(submitWhileBusy(form.get(), busySwitch(), [] { return failWith(Failure::Other); })));
        QVERIFY(!busy);
    }
};

QTEST_MAIN(TestErrorBanner)
#include "test_error_banner.moc"
