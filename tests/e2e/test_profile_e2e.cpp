#include "app_driver.h"
#include "core/device/device_info_service.h"
#include "features/auth/application/auth_controller.h"
#include "features/profile/application/profile_controller.h"
#include "in_memory_secure_store.h"
#include "mailed_links.h"
#include "test_scope.h"

#include "await_task.h"

#include <QLabel>
#include <QtTest>

using obralin::testing::LocalAccountService;

namespace {

const QString password = QStringLiteral("Titkos-jelszo-123");

} // namespace

// The profile through the real window against the real account service.
class TestProfileEndToEnd : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalAccountService> service;
    std::unique_ptr<AppDriver> app;

    QString shownName() const { return app->labelText(QStringLiteral("profileHeaderName")); }

    // Fills a sheet opened from a row and sends it; the sheet closes itself on success.
    void submitSheet(const QString &row, const QString &sheet, const QList<std::pair<QString, QString>> &fields,
                     const QString &button)
    {
        app->press(row);
        QTRY_VERIFY(app->onScreen<QWidget>(sheet));
        for (const auto &[field, text] : fields)
            app->type(field, text);
        app->press(button);
        QTRY_VERIFY_WITH_TIMEOUT(!app->onScreen<QWidget>(sheet), 15000);
    }

    // Another installation signing in to the account, as a second computer would.
    void signInElsewhere(const QString &email, const QString &model) { ::signInElsewhere(*service, email, password, model); }

    int shownDevices() const
    {
        const QWidget *list = app->onScreen<QWidget>("sessionsList");
        return list ? int(list->findChildren<QWidget *>("sessionTile").size()) : 0;
    }

private slots:
    void initTestCase() { useCatalogue("en"); }

    void init()
    {
        service = std::make_unique<LocalAccountService>();
        app = std::make_unique<AppDriver>(*service);
        app->start();
        QTRY_COMPARE(app->location(), QStringLiteral("/login"));
    }

    void cleanup()
    {
        app.reset();
        service.reset();
    }

    // A rename reaches the home greeting; after signing out, the next account sees only its
    // own profile.
    void renameReachesHomeAndTheNextAccountSeesItsOwn()
    {
        app->signUp(QStringLiteral("Kiss Anna"), QStringLiteral("anna@example.hu"), password);
        app->signUp(QStringLiteral("Szabo Bela"), QStringLiteral("bela@example.hu"), password);
        app->signIn(QStringLiteral("anna@example.hu"), password);
        app->openProfile();
        QTRY_COMPARE(shownName(), QStringLiteral("Kiss Anna"));

        awaitTask(app->scope().read(profileControllerProvider).changeName(QStringLiteral("Nagy Anna")));
        QTRY_COMPARE(shownName(), QStringLiteral("Nagy Anna"));
        app->press("titleBarBackButton");
        QTRY_COMPARE(app->location(), QStringLiteral("/"));
        QTRY_VERIFY(app->labelText("homeGreeting").contains(QStringLiteral("Nagy Anna")));

        app->press("homeSignOutButton");
        QTRY_COMPARE(app->location(), QStringLiteral("/login"));
        app->signIn(QStringLiteral("bela@example.hu"), password);
        app->openProfile();
        QCOMPARE(shownName(), QStringLiteral("Szabo Bela"));
        QCOMPARE(app->labelText("profileHeaderEmail"), QStringLiteral("bela@example.hu"));
    }

    // The three sheets through the real window: a new name, a new address waiting for its
    // confirmation mail, and a new password that the next sign-in takes.
    void sheetsChangeTheNameTheAddressAndThePassword()
    {
        const QString newPassword = QStringLiteral("Uj-titkos-jelszo-456");
        app->signUp(QStringLiteral("Kiss Anna"), QStringLiteral("anna@example.hu"), password);
        app->signIn(QStringLiteral("anna@example.hu"), password);
        app->openProfile();

        submitSheet("nameRow", "editNameSheet", {{"nameField", "Nagy Anna"}}, "saveNameButton");
        QTRY_COMPARE(shownName(), QStringLiteral("Nagy Anna"));

        submitSheet("emailRow", "changeEmailSheet", {{"newEmailField", "anna.uj@example.hu"}, {"currentPasswordField", password}},
                    "sendConfirmationButton");
        QVERIFY(service->newestOutboxLink("anna.uj@example.hu", LocalAccountService::MailKind::ConfirmEmailChange));

        submitSheet("passwordRow", "changePasswordSheet",
                    {{"currentPasswordField", password}, {"newPasswordField", newPassword}, {"confirmPasswordField", newPassword}},
                    "changePasswordButton");
        app->press("signOutRow");
        QTRY_COMPARE(app->location(), QStringLiteral("/login"));
        app->signIn(QStringLiteral("anna@example.hu"), newPassword);
    }

    // Signed in on two more computers: one is signed out with its own button, then all others.
    void otherDevicesAreSignedOut()
    {
        app->signUp(QStringLiteral("Kiss Anna"), QStringLiteral("anna@example.hu"), password);
        app->signIn(QStringLiteral("anna@example.hu"), password);
        signInElsewhere(QStringLiteral("anna@example.hu"), QStringLiteral("Office PC"));
        signInElsewhere(QStringLiteral("anna@example.hu"), QStringLiteral("Home PC"));
        app->openProfile();
        QTRY_COMPARE(shownDevices(), 3);

        app->press("revokeSessionButton");
        QTRY_COMPARE_WITH_TIMEOUT(shownDevices(), 2, 15000);
        app->press("revokeOthersButton");
        QTRY_VERIFY(app->onScreen<QWidget>("confirmationDialog"));
        app->press("confirmationConfirmButton");
        QTRY_COMPARE_WITH_TIMEOUT(shownDevices(), 1, 15000);
        QVERIFY(app->onScreen<QWidget>("currentDeviceBadge"));
    }

    // With the service gone, a refresh keeps the user it had and offers a retry.
    void refreshWithoutTheServiceKeepsTheUserAndOffersARetry()
    {
        app->signUp(QStringLiteral("Kiss Anna"), QStringLiteral("anna@example.hu"), password);
        app->signIn(QStringLiteral("anna@example.hu"), password);
        app->openProfile();
        service.reset();

        REQUIRE_CHILD(QWidget, content, app->window(), QStringLiteral("profileContent"), Among::Shown);
        QTest::keyClick(content, Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(app->onScreen<QWidget>("profileRetryButton"), 20000);
        QVERIFY(!app->labelText("profileErrorMessage").isEmpty());
        const ProfileController::State &state = app->scope().read(profileControllerProvider).state();
        QVERIFY(state.hasError());
        QCOMPARE(state.currentValue()->fullName(), QStringLiteral("Kiss Anna"));
    }
};

QTEST_MAIN(TestProfileEndToEnd)
#include "test_profile_e2e.moc"
