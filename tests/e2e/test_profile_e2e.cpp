#include "app_driver.h"
#include "features/profile/application/profile_controller.h"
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

    void openProfile()
    {
        app->press("homeAvatarButton");
        QTRY_COMPARE(app->location(), QStringLiteral("/profile"));
        QTRY_VERIFY(app->onScreen<QWidget>("profileContent"));
    }

    QString shownName() const { return app->onScreen<QLabel>("profileHeaderName")->text(); }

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
        openProfile();
        QTRY_COMPARE(shownName(), QStringLiteral("Kiss Anna"));

        awaitTask(app->scope().read(profileControllerProvider).changeName(QStringLiteral("Nagy Anna")));
        QTRY_COMPARE(shownName(), QStringLiteral("Nagy Anna"));
        app->press("titleBarBackButton");
        QTRY_COMPARE(app->location(), QStringLiteral("/"));
        QTRY_VERIFY(app->onScreen<QLabel>("homeGreeting")->text().contains(QStringLiteral("Nagy Anna")));

        app->press("homeSignOutButton");
        QTRY_COMPARE(app->location(), QStringLiteral("/login"));
        app->signIn(QStringLiteral("bela@example.hu"), password);
        openProfile();
        QCOMPARE(shownName(), QStringLiteral("Szabo Bela"));
        QCOMPARE(app->onScreen<QLabel>("profileHeaderEmail")->text(), QStringLiteral("bela@example.hu"));
    }

    // With the service gone, a refresh keeps the user it had and offers a retry.
    void refreshWithoutTheServiceKeepsTheUserAndOffersARetry()
    {
        app->signUp(QStringLiteral("Kiss Anna"), QStringLiteral("anna@example.hu"), password);
        app->signIn(QStringLiteral("anna@example.hu"), password);
        openProfile();
        service.reset();

        QTest::keyClick(app->onScreen<QWidget>("profileContent"), Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(app->onScreen<QWidget>("profileRetryButton"), 20000);
        QVERIFY(!app->onScreen<QLabel>("profileErrorMessage")->text().isEmpty());
        const ProfileController::State &state = app->scope().read(profileControllerProvider).state();
        QVERIFY(state.hasError());
        QCOMPARE(state.currentValue()->fullName(), QStringLiteral("Kiss Anna"));
    }
};

QTEST_MAIN(TestProfileEndToEnd)
#include "test_profile_e2e.moc"
