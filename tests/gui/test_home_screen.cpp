/*
 * Tests the home screen on a GuiFixture that provides a scope, a fake key-value store and a stub
 * HTTP server, with a fresh fixture for each test. Each test first seeds the store or the server.
 * It then signs in through the fixture, or only starts it, and builds the screen. Finally it
 * inspects the greeting and avatar, the store's remaining keys, the auth state and router location
 * read through the scope, and the requests the server recorded. QTRY macros wait where results
 * arrive through the event loop.
 */
#include "accessibility_check.h"
#include "core/localization/app_localizations.h"
#include "core/router/app_router.h"
#include "core/ui/avatar_circle.h"
#include "core/ui/transient_message_host.h"
#include "features/auth/application/auth_controller.h"
#include "features/home/presentation/home_screen.h"
#include "gui_fixture.h"
#include "required_child.h"
#include "test_images.h"
#include "test_scope.h"

#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

class TestHomeScreen : public QObject
{
    Q_OBJECT

private:
    // Owns the store, server and scope the screen reads; cleanup destroys it after the screen,
    // because the screen is built on its scope.
    std::unique_ptr<GuiFixture> fixture;
    // Built only by showScreen, after the fixture has signed in or started.
    std::unique_ptr<HomeScreen> screen;

    // Signs in through the restore of a stored session, as a restart of the app does.
    void showSignedIn(const QJsonObject &user)
    {
        fixture->signIn(user);
        showScreen();
    }

    // As the router does, the screen is built once the restore has decided.
    void showHome()
    {
        fixture->start();
        showScreen();
    }

    void showScreen()
    {
        screen = std::make_unique<HomeScreen>(*fixture->scope);
        screen->show();
    }

private slots:
    // As at start-up: fonts, theme and catalogue are in force before any screen is built.
    void initTestCase() { QVERIFY(prepareAsStartUp()); }

    // A fresh fixture for each test, so store entries and server stubs set by one test do not
    // reach the next.
    void init() { fixture = std::make_unique<GuiFixture>(); }

    void cleanup()
    {
        // The screen goes first, since it was constructed from the fixture's scope.
        screen.reset();
        fixture.reset();
    }

    void greetsByDisplayName_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("greeted");
        QTest::addColumn<QString>("initials");
        QTest::newRow("full name") << "Kiss Anna" << "Kiss Anna" << "KA";
        // The expected initials are one letter per word of the full name, or the first two
        // characters of the email, upper-cased, when the name is empty.
        QTest::newRow("empty name uses the address") << "" << "anna@example.hu" << "AN";
    }

    void greetsByDisplayName()
    {
        QFETCH(QString, fullName);
        QFETCH(QString, greeted);
        QFETCH(QString, initials);
        showSignedIn({{"id", 1}, {"email", "anna@example.hu"}, {"full_name", fullName}});
        REQUIRE_CHILD(QLabel, greeting, screen.get(), QStringLiteral("homeGreeting"));
        REQUIRE_CHILD(AvatarCircle, avatar, screen.get(), QStringLiteral("homeAvatarButton"));
        // The user reaches the screen through the event loop after the restore, so the greeting is
        // polled.
        QTRY_VERIFY(greeting->text().contains(greeted));
        QCOMPARE(avatar->text(), initials);
        QVERIFY(!avatar->hasPicture());
    }

    void withoutUserGreetsTheFallbackWithAQuestionMark()
    {
        showHome();
        // showHome starts the fixture without signing in, so the controller reports
        // Unauthenticated.
        QCOMPARE(fixture->scope->read(authControllerProvider).state().status(), AuthStatus::Unauthenticated);
        REQUIRE_CHILD(QLabel, greeting, screen.get(), QStringLiteral("homeGreeting"));
        REQUIRE_CHILD(AvatarCircle, avatar, screen.get(), QStringLiteral("homeAvatarButton"));
        QVERIFY(greeting->text().contains(AppLocalizations::of().t(u"home.fallbackUser")));
        // With no user there is nothing to take initials from, so the avatar shows a question
        // mark.
        QCOMPARE(avatar->text(), QStringLiteral("?"));
    }

    void localPictureWinsAndTheNetworkOneIsNotAsked()
    {
        // A PNG stored in base64 under avatar_image must be used in place of the avatar_url.
        fixture->store->entries.insert("avatar_image", QString::fromLatin1(pngOf(Qt::red).toBase64()));
        // The stub would serve a picture of a different colour, so fetching it would also be
        // observable.
        fixture->server->on("GET", "/avatar.png", {StubHttpServer::Reply::Action::Respond, 200, {{"Content-Type", "image/png"}}, pngOf(Qt::blue)});
        showSignedIn({{"id", 1}, {"email", "a@b.hu"}, {"avatar_url", fixture->server->url("/avatar.png").toString()}});
        REQUIRE_CHILD(AvatarCircle, avatar, screen.get(), QStringLiteral("homeAvatarButton"));
        QTRY_VERIFY(avatar->hasPicture());
        // Gives a late network fetch 50 ms to happen before the request count is checked.
        QTest::qWait(50);
        QCOMPARE(fixture->server->requestCount("GET", "/avatar.png"), 0);
    }

    void networkPictureTravelsWithoutTokenOrDeviceHeaders()
    {
        fixture->server->on("GET", "/avatar.png", {StubHttpServer::Reply::Action::Respond, 200, {{"Content-Type", "image/png"}}, pngOf(Qt::blue)});
        showSignedIn({{"id", 1}, {"email", "a@b.hu"}, {"avatar_url", fixture->server->url("/avatar.png").toString()}});
        REQUIRE_CHILD(AvatarCircle, avatar, screen.get(), QStringLiteral("homeAvatarButton"));
        QTRY_VERIFY(avatar->hasPicture());

        // Finds the first recorded request for the avatar path; the headers checked below must all
        // be absent from it.
        const auto request = std::find_if(fixture->server->requests().cbegin(), fixture->server->requests().cend(),
                                          [](const StubHttpServer::Request &r) { return r.target.path() == "/avatar.png"; });
        QVERIFY(request != fixture->server->requests().cend());
        QVERIFY(!request->hasHeader("Authorization"));
        QVERIFY(!request->hasHeader("X-Device-Id"));
        QVERIFY(!request->hasHeader("X-Device-Platform"));
    }

    void signOutClearsTheSession()
    {
        // theme_mode is seeded next to avatar_image, so the test can check that sign-out removes
        // session data but keeps this setting.
        fixture->store->entries.insert("avatar_image", "aGk=");
        fixture->store->entries.insert("theme_mode", "dark");
        showSignedIn({{"id", 1}, {"email", "a@b.hu"}});
        REQUIRE_CHILD(QToolButton, signOut, screen.get(), QStringLiteral("homeSignOutButton"));
        QTest::mouseClick(signOut, Qt::LeftButton);
        QTRY_COMPARE(fixture->scope->read(authControllerProvider).state().status(), AuthStatus::Unauthenticated);
        // Of all the keys present after sign-in, only theme_mode survives.
        QCOMPARE(fixture->store->entries.keys(), QStringList{"theme_mode"});
        QCOMPARE(fixture->scope->read(routerProvider).location(), QStringLiteral("/login"));
    }

    // The next start would sign in with the token left behind: the screen stays, and says so.
    void signOutThatCannotRemoveTheTokenSaysSoAndStays()
    {
        fixture->store->entries.insert("avatar_image", "aGk=");
        showSignedIn({{"id", 1}, {"email", "a@b.hu"}});
        // Waits until routing has settled on home before the store is broken, so the location
        // check below compares against a settled state.
        QTRY_COMPARE(fixture->scope->read(routerProvider).location(), QStringLiteral("/"));
        // From here on, deleting access_token fails, so sign-out cannot remove the stored token.
        fixture->store->failingDeletes = {"access_token"};

        REQUIRE_CHILD(QToolButton, signOut, screen.get(), QStringLiteral("homeSignOutButton"));
        QTest::mouseClick(signOut, Qt::LeftButton);

        QTRY_COMPARE(TransientMessageHost::of(screen.get())->currentMessage(), AppLocalizations::of().t(u"auth.signOutFailed"));
        QCOMPARE(fixture->scope->read(authControllerProvider).state().status(), AuthStatus::Authenticated);
        QCOMPARE(fixture->scope->read(routerProvider).location(), QStringLiteral("/"));
        // avatar_image is gone, but access_token stays, and the user remains authenticated on the
        // same location.
        QCOMPARE(fixture->store->entries.keys(), QStringList{"access_token"});
    }

    void avatarOpensTheProfileOnTop()
    {
        showSignedIn({{"id", 1}, {"email", "a@b.hu"}});
        QTRY_COMPARE(fixture->scope->read(routerProvider).location(), QStringLiteral("/"));
        REQUIRE_CHILD(AvatarCircle, avatar, screen.get(), QStringLiteral("homeAvatarButton"));
        QTest::mouseClick(avatar, Qt::LeftButton);
        // The profile is pushed on top of home rather than replacing it.
        QCOMPARE(fixture->scope->read(routerProvider).stack(), (QStringList{"/", "/profile"}));
    }

    void everyControlHasAnAccessibleName()
    {
        showSignedIn({{"id", 1}, {"email", "a@b.hu"}});
        // Only buttons visible within the screen are checked; the objectName in the failure
        // message identifies a button that has no accessible name.
        for (QAbstractButton *button : screen->findChildren<QAbstractButton *>()) {
            if (button->isVisibleTo(screen.get()))
                QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
        }
        REQUIRE_CHILD(AvatarCircle, avatar, screen.get(), QStringLiteral("homeAvatarButton"));
        QCOMPARE(avatar->accessibleName(), AppLocalizations::of().t(u"home.profile"));
        VERIFY_ACCESSIBLE(AccessibilityCheck(), screen.get());
    }
};

QTEST_MAIN(TestHomeScreen)
#include "test_home_screen.moc"
