#include "app_driver.h"
#include "test_scope.h"

#include <QLabel>
#include <QtTest>

using obralin::testing::LocalAccountService;

// A new user's whole way through the real window against the real account service: register,
// confirm the address through the mailed link, sign in, sign out, and come back signed in
// after a restart.
class TestAppEndToEnd : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalAccountService> service;
    std::unique_ptr<AppDriver> app;

private slots:
    void initTestCase()
    {
        service = std::make_unique<LocalAccountService>();
        app = std::make_unique<AppDriver>(*service);
        useCatalogue("en");
    }

    void cleanupTestCase() { app.reset(); }

    void newUserRegistersConfirmsSignsInAndOut()
    {
        const QString email = QStringLiteral("anna+e2e@example.hu");
        const QString password = QStringLiteral("Titkos-jelszo-123");

        app->start();
        QTRY_COMPARE(app->location(), QStringLiteral("/login"));
        app->signUp(QStringLiteral("Kiss Anna"), email, password);
        app->signIn(email, password);
        QTRY_VERIFY(app->labelText("homeGreeting").contains(QStringLiteral("Kiss Anna")));
        QVERIFY(app->store().entries.contains("access_token"));

        app->press("homeSignOutButton");
        QTRY_COMPARE(app->location(), QStringLiteral("/login"));
        QVERIFY(!app->store().entries.contains("access_token"));

        // Signed in again, the next start of the app restores the session from the store.
        app->signIn(email, password);
        app->start();
        QCOMPARE(app->location(), QStringLiteral("/splash"));
        QTRY_COMPARE_WITH_TIMEOUT(app->location(), QStringLiteral("/"), 15000);
        QTRY_VERIFY(app->labelText("homeGreeting").contains(QStringLiteral("Kiss Anna")));
    }
};

QTEST_MAIN(TestAppEndToEnd)
#include "test_app_e2e.moc"
