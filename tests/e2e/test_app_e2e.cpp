#include "app/tamrel_app.h"
#include "core/localization/app_localizations.h"
#include "core/router/app_router.h"
#include "features/auth/application/auth_controller.h"
#include "in_memory_secure_store.h"
#include "local_account_service.h"
#include "mailed_links.h"
#include "test_scope.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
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
    QSslConfiguration tls;
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<TamrelApp> window;

    void startApp()
    {
        window.reset();
        scope = createTestScope(QUrl(QString::fromStdString(service->baseUrl())), store, tls);
        window = std::make_unique<TamrelApp>(*scope);
        window->show();
    }

    QString location() const { return scope->read(routerProvider).location(); }

    // The widget of that name on the screen now shown.
    template<typename Widget>
    Widget *onScreen(const QString &name) const
    {
        for (Widget *widget : window->findChildren<Widget *>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    void type(const QString &field, const QString &text) const
    {
        QLineEdit *input = onScreen<QLineEdit>(field + QStringLiteral("Input"));
        QVERIFY2(input, qPrintable(field));
        input->clear();
        QTest::keyClicks(input, text);
    }

    void press(const QString &button) const
    {
        QAbstractButton *target = onScreen<QAbstractButton>(button);
        QVERIFY2(target, qPrintable(button));
        QTest::mouseClick(target, Qt::LeftButton);
    }

    void signIn(const QString &email, const QString &password)
    {
        type("emailField", QStringLiteral("  ") + email + QStringLiteral(" "));
        type("passwordField", password);
        press("loginButton");
        QTRY_COMPARE_WITH_TIMEOUT(location(), QStringLiteral("/"), 15000);
    }

private slots:
    void initTestCase()
    {
        service = std::make_unique<LocalAccountService>();
        tls = trustingService(*service);
        useCatalogue("en");
    }

    void cleanupTestCase()
    {
        window.reset();
        scope.reset();
    }

    void newUserRegistersConfirmsSignsInAndOut()
    {
        const QString email = QStringLiteral("anna+e2e@example.hu");
        const QString password = QStringLiteral("Titkos-jelszo-123");

        startApp();
        QTRY_COMPARE(location(), QStringLiteral("/login"));

        press("registerButton");
        QTRY_COMPARE(location(), QStringLiteral("/register"));
        type("fullNameField", "Kiss Anna");
        type("emailField", email);
        type("passwordField", password);
        type("confirmPasswordField", password);
        press("registerButton");
        QTRY_VERIFY_WITH_TIMEOUT(location().startsWith(QStringLiteral("/verify-email?email=")), 15000);
        QTRY_COMPARE(onScreen<QLabel>("address")->text(), email);

        QCOMPARE(followMailedLink(*service, email, LocalAccountService::MailKind::ConfirmEmail), 200);

        press("continueLoginButton");
        QTRY_COMPARE(location(), QStringLiteral("/login"));
        signIn(email, password);
        QTRY_VERIFY(onScreen<QLabel>("homeGreeting")->text().contains(QStringLiteral("Kiss Anna")));
        QVERIFY(store->entries.contains("access_token"));

        press("homeSignOutButton");
        QTRY_COMPARE(location(), QStringLiteral("/login"));
        QVERIFY(!store->entries.contains("access_token"));

        // Signed in again, the next start of the app restores the session from the store.
        signIn(email, password);
        startApp();
        QCOMPARE(location(), QStringLiteral("/splash"));
        QTRY_COMPARE_WITH_TIMEOUT(location(), QStringLiteral("/"), 15000);
        QTRY_VERIFY(onScreen<QLabel>("homeGreeting")->text().contains(QStringLiteral("Kiss Anna")));
    }
};

QTEST_MAIN(TestAppEndToEnd)
#include "test_app_e2e.moc"
