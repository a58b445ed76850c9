/*
 * Drives the TamrelApp window through GuiFixture. The tests check stored language and theme
 * choices, live switching that keeps the route stack and typed text, going back with Escape and
 * Alt+Left, the way home from an unknown location, the minimum width, and leaving a session the
 * service refused. start() sets up the fixture with any provider overrides, then showWindow()
 * creates the theme and language followers before the window. That way both are in force when the
 * first screen is built. cleanup() drops the window pointer before the fixture tears down what it
 * points to.
 */
#include "accessibility_check.h"
#include "app/language_follower.h"
#include "app/tamrel_app.h"
#include "await_failure.h"
#include "await_task.h"
#include "core/localization/app_localizations.h"
#include "core/localization/locale_controller.h"
#include "core/network/api_exception.h"
#include "core/router/app_router.h"
#include "core/theme/current_theme.h"
#include "core/theme/theme_follower.h"
#include "core/theme/theme_mode_controller.h"
#include "core/ui/transient_message_host.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/session_check.h"
#include "features/auth/data/auth_repository.h"
#include "gui_fixture.h"
#include "required_child.h"
#include "stub_http_server.h"
#include "test_scope.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The window as start-up makes it: routes, live language and theme, going back, and leaving a
// session the service refused.
class TestTamrelApp : public QObject
{
    Q_OBJECT

private:
    GuiFixture fixture;
    // Not owned: it points at the window the fixture shows, and it is reset in cleanup.
    TamrelApp *window = nullptr;
    // The clock of the session check, where a test sets one.
    std::chrono::steady_clock::time_point now;

    AppRouter &router() { return fixture.router(); }

    void start(const QString &firstLocation = QStringLiteral("/login"), std::vector<ProviderOverride> overrides = {})
    {
        fixture.start(std::move(overrides));
        showWindow(firstLocation);
    }

    // The root window over the registry, with the language and theme followers start-up adds.
    void showWindow(const QString &firstLocation)
    {
        // Reading the provider creates the theme follower; its result is not needed.
        fixture.scope->read(themeFollowerProvider);
        awaitTask(fixture.scope->read(languageFollowerProvider).ready());
        window = &fixture.showApp();
        // QTRY because the router may reach its first location only after the window is shown.
        QTRY_COMPARE(router().location(), firstLocation);
    }

private slots:
    // Loaded once for the whole run, before any test uses the catalogues.
    void initTestCase() { awaitTask(AppLocalizations::loadSupportedLanguages()); }
    void init() { fixture.setUp(); }

    void cleanup()
    {
        window = nullptr;
        fixture.tearDown();
    }

    void storedChoicesAreInForceAndChangesApplyLiveKeepingTheLocation()
    {
        // Written before start() so start-up reads them as stored choices.
        fixture.store->entries.insert("locale_code", "hu");
        fixture.store->entries.insert("theme_mode", "dark");
        start();
        QTRY_COMPARE(window->windowTitle(), QStringLiteral("Obralin"));
        QTRY_COMPARE(AppLocalizations::of().languageCode(), QStringLiteral("hu"));
        QTRY_COMPARE(CurrentTheme::get().palette, AppPalette::dark());

        router().push("/forgot-password");
        REQUIRE_CHILD(QLineEdit, email, window, QStringLiteral("emailFieldInput"));
        QTest::keyClicks(email, "typed@example.hu");
        REQUIRE_CHILD(QWidget, screen, window, QStringLiteral("forgotPasswordScreen"));
        REQUIRE_CHILD(QLabel, title, screen, QStringLiteral("title"));
        const QString hungarianTitle = title->text();

        // Both changes are awaited, so the stored value and the catalogue are updated before the
        // checks below.
        awaitTask(fixture.scope->read(localeControllerProvider).setLocale(QStringLiteral("en")));
        awaitTask(fixture.scope->read(themeModeControllerProvider).setMode(ThemeMode::Light));
        QTRY_COMPARE(AppLocalizations::of().languageCode(), QStringLiteral("en"));
        QTRY_COMPARE(CurrentTheme::get().palette, AppPalette::light());

        // The stack is unchanged by the switch: still the sign-in screen with the forgot-password
        // screen on top.
        QCOMPARE(router().stack(), (QStringList{"/login", "/forgot-password"}));
        // The same screen, retranslated: what was typed is still there.
        QCOMPARE(childNamed<QLineEdit>(window, QStringLiteral("emailFieldInput")), email);
        QCOMPARE(email->text(), QStringLiteral("typed@example.hu"));
        // The change reaches the widgets as an event of its own, after the catalogue is in force.
        QTRY_COMPARE(title->text(), AppLocalizations::of().t(u"forgot.title"));
        QVERIFY(title->text() != hungarianTitle);
        // The new choice is also stored for the next start.
        QCOMPARE(fixture.store->entries.value("locale_code"), QStringLiteral("en"));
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
        QTRY_VERIFY(childNamed(window, QStringLiteral("registerScreen")));
        // The key and modifiers are taken from the row's combination, so one body covers both
        // keys.
        QTest::keyClick(window, key.key(), key.keyboardModifiers());
        QCOMPARE(router().stack(), QStringList{"/login"});
        // The screen that was left is gone; nothing to go back to from the first one.
        QTRY_VERIFY(!childNamed(window, QStringLiteral("registerScreen")));
        // At the first screen, a second press must leave the stack as it is.
        QTest::keyClick(window, key.key(), key.keyboardModifiers());
        QCOMPARE(router().stack(), QStringList{"/login"});
    }

    // Esc does not throw away a half-filled form; Alt+Left, asked for outright, does.
    void escapeKeepsAScreenHoldingTyping()
    {
        start();
        router().push("/register");
        QTRY_VERIFY(childNamed(window, QStringLiteral("registerScreen")));
        REQUIRE_CHILD(QLineEdit, name, window, QStringLiteral("fullNameFieldInput"));
        QTest::keyClicks(name, "Kiss");
        // The form holds typing, so Escape leaves the register screen on the stack.
        QTest::keyClick(name, Qt::Key_Escape);
        QCOMPARE(router().stack(), (QStringList{"/login", "/register"}));
        QTest::keyClick(name, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(router().stack(), QStringList{"/login"});
    }

    void unknownLocationOffersTheWayHome()
    {
        // Signed in before the window exists, so the first location is "/" and start() is not
        // used.
        fixture.signIn(QJsonObject{{"id", 1}, {"email", "anna@example.hu"}});
        showWindow(QStringLiteral("/"));

        router().push("/nowhere");
        REQUIRE_CHILD(QPushButton, home, window, QStringLiteral("routerHomeButton"));
        QTRY_VERIFY(home->isVisible());
        QCOMPARE(home->accessibleName(), AppLocalizations::of().t(u"router.goHome"));
        VERIFY_ACCESSIBLE(AccessibilityCheck(), window);
        QTest::mouseClick(home, Qt::LeftButton);
        QCOMPARE(router().stack(), QStringList{"/"});
    }

    void windowHasRoomForTheForms()
    {
        start();
        // At least 420 plus 24 on each side: 468 pixels.
        QVERIFY(window->minimumWidth() >= 420 + 2 * 24);
        // The window opens wider than its minimum.
        QVERIFY(window->width() > window->minimumWidth());
    }

    // A device signed out elsewhere leaves the account at once, and the sign-in screen says why:
    // after the next refused request, or when the user comes back to the window, which asks.
    void refusedSessionShowsSignInWithTheNotice_data()
    {
        QTest::addColumn<bool>("comingBack");
        QTest::newRow("a request is refused") << false;
        QTest::newRow("coming back to the window") << true;
    }

    void refusedSessionShowsSignInWithTheNotice()
    {
        QFETCH(bool, comingBack);
        fixture.server->on("POST", "/auth/login", StubHttpServer::Reply::json(200, QJsonObject{{"access_token", "header.payload.signature"}}));
        fixture.server->on("GET", "/auth/autologin", StubHttpServer::Reply::json(200, QJsonObject{{"id", 1}, {"email", "anna@example.hu"}}));
        // Replaces the session check with one whose clock is the member now, so a test can move
        // time forward.
        start(QStringLiteral("/login"), {sessionCheckProvider.overrideWith([this](AppScope &scope) {
                  return std::make_unique<SessionCheck>(scope.read(authControllerProvider), scope.read(authRepositoryProvider),
                                                        [this] { return now; });
              })});
        // Signs in while autologin still answers 200; only afterwards is it switched to 401.
        awaitTask(fixture.scope->read(authControllerProvider).login("anna@example.hu", "titok123"));
        QTRY_COMPARE(router().location(), QStringLiteral("/"));
        fixture.server->on("GET", "/auth/autologin",
                  StubHttpServer::Reply::json(401, QJsonObject{{"detail", "Could not validate credentials"}}));

        if (comingBack) {
            // Whatever the window's first coming to the front asked, that was a minute ago.
            now += SessionCheck::interval;
            // sendEvent delivers the activation at once, as when the user comes back to the
            // window.
            QEvent activation(QEvent::WindowActivate);
            QCoreApplication::sendEvent(window, &activation);
        } else {
            // The refused me() call must fail with ApiException; that refusal is what sends the
            // app back to sign-in.
            QVERIFY(awaitFailure<ApiException>(fixture.scope->read(authRepositoryProvider).me()));
        }

        QTRY_COMPARE(router().location(), QStringLiteral("/login"));
        QTRY_COMPARE(TransientMessageHost::of(window)->currentMessage(),
                     AppLocalizations::of().t(u"auth.signedOutElsewhere"));
        // Leaving the session also removes the stored access token.
        QVERIFY(!fixture.store->entries.contains("access_token"));
    }
};

QTEST_MAIN(TestTamrelApp)
#include "test_tamrel_app.moc"
