#include "accessibility_check.h"
#include "await_task.h"
#include "core/localization/app_localizations.h"
#include "core/router/app_router.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/current_theme.h"
#include "core/ui/avatar_circle.h"
#include "core/ui/transient_message_host.h"
#include "features/auth/application/auth_controller.h"
#include "features/home/presentation/home_screen.h"
#include "in_memory_secure_store.h"
#include "required_child.h"
#include "stub_http_server.h"
#include "test_images.h"
#include "test_scope.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

class TestHomeScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StubHttpServer> server;
    std::shared_ptr<InMemorySecureStore> store;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<HomeScreen> screen;

    // Signs in through the restore of a stored session, as a restart of the app does.
    void showSignedIn(const QJsonObject &user)
    {
        store->entries.insert("access_token", "header.payload.signature");
        server->on("GET", "/auth/autologin", StubHttpServer::Reply::json(200, user));
        showHome();
        QCOMPARE(scope->read(authControllerProvider).state().status(), AuthStatus::Authenticated);
    }

    // As the router does, the screen is built once the restore has decided.
    void showHome()
    {
        scope = createTestScope(server->url(), store);
        scope->read(routerProvider);
        QTRY_VERIFY(scope->read(authControllerProvider).state().status() != AuthStatus::Unknown);
        screen = std::make_unique<HomeScreen>(*scope);
        screen->show();
    }

private slots:
    // As at start-up: fonts, theme and catalogue are in force before any screen is built.
    void initTestCase() { QVERIFY(prepareAsStartUp()); }

    void init()
    {
        server = std::make_unique<StubHttpServer>();
        store = std::make_shared<InMemorySecureStore>();
    }

    void cleanup()
    {
        screen.reset();
        scope.reset();
    }

    void greetsByDisplayName_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("greeted");
        QTest::addColumn<QString>("initials");
        QTest::newRow("full name") << "Kiss Anna" << "Kiss Anna" << "KA";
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
        QTRY_VERIFY(greeting->text().contains(greeted));
        QCOMPARE(avatar->text(), initials);
        QVERIFY(!avatar->hasPicture());
    }

    void withoutUserGreetsTheFallbackWithAQuestionMark()
    {
        showHome();
        QCOMPARE(scope->read(authControllerProvider).state().status(), AuthStatus::Unauthenticated);
        REQUIRE_CHILD(QLabel, greeting, screen.get(), QStringLiteral("homeGreeting"));
        REQUIRE_CHILD(AvatarCircle, avatar, screen.get(), QStringLiteral("homeAvatarButton"));
        QVERIFY(greeting->text().contains(AppLocalizations::of().t(u"home.fallbackUser")));
        QCOMPARE(avatar->text(), QStringLiteral("?"));
    }

    void localPictureWinsAndTheNetworkOneIsNotAsked()
    {
        store->entries.insert("avatar_image", QString::fromLatin1(pngOf(Qt::red).toBase64()));
        server->on("GET", "/avatar.png", {StubHttpServer::Reply::Action::Respond, 200, {{"Content-Type", "image/png"}}, pngOf(Qt::blue)});
        showSignedIn({{"id", 1}, {"email", "a@b.hu"}, {"avatar_url", server->url("/avatar.png").toString()}});
        REQUIRE_CHILD(AvatarCircle, avatar, screen.get(), QStringLiteral("homeAvatarButton"));
        QTRY_VERIFY(avatar->hasPicture());
        QTest::qWait(50);
        QCOMPARE(server->requestCount("GET", "/avatar.png"), 0);
    }

    void networkPictureTravelsWithoutTokenOrDeviceHeaders()
    {
        server->on("GET", "/avatar.png", {StubHttpServer::Reply::Action::Respond, 200, {{"Content-Type", "image/png"}}, pngOf(Qt::blue)});
        showSignedIn({{"id", 1}, {"email", "a@b.hu"}, {"avatar_url", server->url("/avatar.png").toString()}});
        REQUIRE_CHILD(AvatarCircle, avatar, screen.get(), QStringLiteral("homeAvatarButton"));
        QTRY_VERIFY(avatar->hasPicture());

        const auto request = std::find_if(server->requests().cbegin(), server->requests().cend(),
                                          [](const StubHttpServer::Request &r) { return r.target.path() == "/avatar.png"; });
        QVERIFY(request != server->requests().cend());
        QVERIFY(!request->hasHeader("Authorization"));
        QVERIFY(!request->hasHeader("X-Device-Id"));
        QVERIFY(!request->hasHeader("X-Device-Platform"));
    }

    void signOutClearsTheSession()
    {
        store->entries.insert("avatar_image", "aGk=");
        store->entries.insert("theme_mode", "dark");
        showSignedIn({{"id", 1}, {"email", "a@b.hu"}});
        REQUIRE_CHILD(QToolButton, signOut, screen.get(), QStringLiteral("homeSignOutButton"));
        QTest::mouseClick(signOut, Qt::LeftButton);
        QTRY_COMPARE(scope->read(authControllerProvider).state().status(), AuthStatus::Unauthenticated);
        QCOMPARE(store->entries.keys(), QStringList{"theme_mode"});
        QCOMPARE(scope->read(routerProvider).location(), QStringLiteral("/login"));
    }

    // The next start would sign in with the token left behind: the screen stays, and says so.
    void signOutThatCannotRemoveTheTokenSaysSoAndStays()
    {
        store->entries.insert("avatar_image", "aGk=");
        showSignedIn({{"id", 1}, {"email", "a@b.hu"}});
        QTRY_COMPARE(scope->read(routerProvider).location(), QStringLiteral("/"));
        store->failingDeletes = {"access_token"};

        auto *signOut = screen->findChild<QToolButton *>("homeSignOutButton");
        QVERIFY(signOut);
        QTest::mouseClick(signOut, Qt::LeftButton);

        QTRY_COMPARE(TransientMessageHost::of(screen.get())->currentMessage(), AppLocalizations::of().t(u"auth.signOutFailed"));
        QCOMPARE(scope->read(authControllerProvider).state().status(), AuthStatus::Authenticated);
        QCOMPARE(scope->read(routerProvider).location(), QStringLiteral("/"));
        QCOMPARE(store->entries.keys(), QStringList{"access_token"});
    }

    void avatarOpensTheProfileOnTop()
    {
        showSignedIn({{"id", 1}, {"email", "a@b.hu"}});
        QTRY_COMPARE(scope->read(routerProvider).location(), QStringLiteral("/"));
        REQUIRE_CHILD(AvatarCircle, avatar, screen.get(), QStringLiteral("homeAvatarButton"));
        QTest::mouseClick(avatar, Qt::LeftButton);
        QCOMPARE(scope->read(routerProvider).stack(), (QStringList{"/", "/profile"}));
    }

    // Leaves home-<language>-<theme>.png in OBRALIN_SCREENSHOT_DIR for people to look at.
    void rendersInBothThemesAndLanguages()
    {
        QVERIFY(QDir().mkpath(QStringLiteral(OBRALIN_SCREENSHOT_DIR)));
        showSignedIn({{"id", 1}, {"email", "anna@example.hu"}, {"full_name", u"Kiss Éva Anna"_qs}});
        screen->resize(900, 640);
        REQUIRE_CHILD(QLabel, greeting, screen.get(), QStringLiteral("homeGreeting"));
        for (const QString language : {"hu", "en"}) {
            useCatalogue(language);
            QTRY_COMPARE(greeting->text(), AppLocalizations::of().format(u"home.greeting", {{"name", u"Kiss Éva Anna"_qs}}));
            for (const auto &[name, theme] : {std::pair{"light", AppTheme::light()}, std::pair{"dark", AppTheme::dark()}}) {
                CurrentTheme::apply(theme);
                QCoreApplication::processEvents();
                const QImage image = screen->grab().toImage();
                QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 5), theme.palette.background);
                QVERIFY(image.save(QStringLiteral(OBRALIN_SCREENSHOT_DIR "/home-%1-%2.png").arg(language, QLatin1StringView(name))));
            }
        }
        useCatalogue("en");
        CurrentTheme::apply(AppTheme::light());
    }

    void everyControlHasAnAccessibleName()
    {
        showSignedIn({{"id", 1}, {"email", "a@b.hu"}});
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
