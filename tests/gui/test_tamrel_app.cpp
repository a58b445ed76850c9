#include "app/language_follower.h"
#include "app/tamrel_app.h"
#include "await_task.h"
#include "core/localization/app_localizations.h"
#include "core/localization/locale_controller.h"
#include "core/router/app_router.h"
#include "core/theme/current_theme.h"
#include "core/theme/theme_follower.h"
#include "core/theme/theme_mode_controller.h"
#include "in_memory_secure_store.h"
#include "stub_http_server.h"
#include "test_scope.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// The window as start-up makes it, signed out: routes, live language and theme, going back.
class TestTamrelApp : public QObject
{
    Q_OBJECT

private:
    StubHttpServer server;
    std::shared_ptr<InMemorySecureStore> store;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<TamrelApp> window;

    AppRouter &router() { return scope->read(routerProvider); }

    void start()
    {
        scope = createTestScope(server.url(), store);
        scope->read(themeFollowerProvider);
        awaitTask(scope->read(languageFollowerProvider).ready());
        window = std::make_unique<TamrelApp>(*scope);
        window->show();
        QTRY_COMPARE(router().location(), QStringLiteral("/login"));
    }

private slots:
    void initTestCase() { awaitTask(AppLocalizations::loadSupportedLanguages()); }
    void init() { store = std::make_shared<InMemorySecureStore>(); }

    void cleanup()
    {
        window.reset();
        scope.reset();
    }

    void storedChoicesAreInForceAndChangesApplyLiveKeepingTheLocation()
    {
        store->entries.insert("locale_code", "hu");
        store->entries.insert("theme_mode", "dark");
        start();
        QTRY_COMPARE(window->windowTitle(), QStringLiteral("Obralin"));
        QTRY_COMPARE(AppLocalizations::of().languageCode(), QStringLiteral("hu"));
        QTRY_COMPARE(CurrentTheme::get().palette, AppPalette::dark());

        router().push("/forgot-password");
        auto *email = window->findChild<QLineEdit *>("emailFieldInput");
        QVERIFY(email);
        QTest::keyClicks(email, "typed@example.hu");
        const QString hungarianTitle = window->findChild<QWidget *>("forgotPasswordScreen")->findChild<QLabel *>("title")->text();

        awaitTask(scope->read(localeControllerProvider).setLocale(QStringLiteral("en")));
        awaitTask(scope->read(themeModeControllerProvider).setMode(ThemeMode::Light));
        QTRY_COMPARE(AppLocalizations::of().languageCode(), QStringLiteral("en"));
        QTRY_COMPARE(CurrentTheme::get().palette, AppPalette::light());

        QCOMPARE(router().stack(), (QStringList{"/login", "/forgot-password"}));
        // The same screen, retranslated: what was typed is still there.
        QCOMPARE(window->findChild<QLineEdit *>("emailFieldInput"), email);
        QCOMPARE(email->text(), QStringLiteral("typed@example.hu"));
        const QString englishTitle = window->findChild<QWidget *>("forgotPasswordScreen")->findChild<QLabel *>("title")->text();
        QVERIFY(englishTitle != hungarianTitle);
        QCOMPARE(englishTitle, AppLocalizations::of().t(u"forgot.title"));
        QCOMPARE(store->entries.value("locale_code"), QStringLiteral("en"));
    }

    void escapeAndAltLeftGoBack_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::newRow("escape") << QKeyCombination(Qt::Key_Escape);
        QTest::newRow("alt+left") << QKeyCombination(Qt::AltModifier, Qt::Key_Left);
    }

    void escapeAndAltLeftGoBack()
    {
        QFETCH(QKeyCombination, key);
        start();
        router().push("/register");
        QTRY_VERIFY(window->findChild<QWidget *>("registerScreen"));
        QTest::keyClick(window.get(), key.key(), key.keyboardModifiers());
        QCOMPARE(router().stack(), QStringList{"/login"});
        // The screen that was left is gone; nothing to go back to from the first one.
        QTRY_VERIFY(!window->findChild<QWidget *>("registerScreen"));
        QTest::keyClick(window.get(), key.key(), key.keyboardModifiers());
        QCOMPARE(router().stack(), QStringList{"/login"});
    }

    void windowHasRoomForTheForms()
    {
        start();
        QVERIFY(window->minimumWidth() >= 420 + 2 * 24);
        QVERIFY(window->width() > window->minimumWidth());
    }
};

QTEST_MAIN(TestTamrelApp)
#include "test_tamrel_app.moc"
