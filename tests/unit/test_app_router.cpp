#include "core/router/app_router.h"

#include <QtTest>

Q_DECLARE_METATYPE(AuthStatus)

namespace {

QList<AppRouter::Route> routeTable()
{
    QList<AppRouter::Route> routes;
    for (const char *path : {"/splash", "/login", "/register", "/forgot-password", "/verify-email", "/", "/profile"})
        routes.append({QString::fromLatin1(path), [](const QUrl &) { return nullptr; }});
    return routes;
}

} // namespace

class TestAppRouter : public QObject
{
    Q_OBJECT

private slots:
    void redirectTable_data()
    {
        QTest::addColumn<AuthStatus>("status");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("target"); // empty: stay

        QTest::newRow("unknown at splash") << AuthStatus::unknown << "/splash" << "";
        for (const char *path : {"/login", "/", "/profile", "/verify-email", "/nowhere"})
            QTest::addRow("unknown at %s", path) << AuthStatus::unknown << path << "/splash";

        for (const char *path : {"/login", "/register", "/forgot-password", "/verify-email"}) {
            QTest::addRow("signed out at %s", path) << AuthStatus::unauthenticated << path << "";
            QTest::addRow("signed in at %s", path) << AuthStatus::authenticated << path << "/";
        }
        for (const char *path : {"/splash", "/", "/profile", "/nowhere"})
            QTest::addRow("signed out at %s", path) << AuthStatus::unauthenticated << path << "/login";
        QTest::newRow("signed in at splash") << AuthStatus::authenticated << "/splash" << "/";
        for (const char *path : {"/", "/profile", "/nowhere"})
            QTest::addRow("signed in at %s", path) << AuthStatus::authenticated << path << "";
    }

    void redirectTable()
    {
        QFETCH(AuthStatus, status);
        QFETCH(QString, path);
        QFETCH(QString, target);
        QCOMPARE(AppRouter::redirect(status, path), target.isEmpty() ? std::nullopt : std::optional(target));
    }

    void followsTheStatusFromSplashToLoginOrHome()
    {
        AppRouter router(routeTable());
        QCOMPARE(router.stack(), QStringList{"/splash"});

        router.setStatus(AuthStatus::unauthenticated);
        QCOMPARE(router.stack(), QStringList{"/login"});

        router.push("/register");
        QCOMPARE(router.stack(), (QStringList{"/login", "/register"}));
        router.pop();
        QCOMPARE(router.stack(), QStringList{"/login"});

        router.setStatus(AuthStatus::authenticated);
        QCOMPARE(router.stack(), QStringList{"/"});
        router.push("/profile");

        // Signing out anywhere replaces the whole stack with the sign-in screen.
        router.setStatus(AuthStatus::unauthenticated);
        QCOMPARE(router.stack(), QStringList{"/login"});
        QVERIFY(!router.canPop());
    }

    void everyNavigationPassesTheRedirect()
    {
        AppRouter router(routeTable());
        router.setStatus(AuthStatus::authenticated);
        router.go("/verify-email?email=a%40b.hu");
        QCOMPARE(router.stack(), QStringList{"/"});
        router.push("/login");
        QCOMPARE(router.stack(), (QStringList{"/", "/"}));

        router.setStatus(AuthStatus::unauthenticated);
        router.go("/profile");
        QCOMPARE(router.stack(), QStringList{"/login"});
    }

    void statusChangeThatKeepsTheLocationKeepsTheStack()
    {
        AppRouter router(routeTable());
        router.setStatus(AuthStatus::unauthenticated);
        router.push("/forgot-password");
        QSignalSpy changes(&router, &AppRouter::stackChanged);
        router.setStatus(AuthStatus::unauthenticated);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(router.stack(), (QStringList{"/login", "/forgot-password"}));
    }

    void unknownLocations()
    {
        AppRouter router(routeTable());
        router.setStatus(AuthStatus::unauthenticated);
        router.go("/nowhere");
        QCOMPARE(router.location(), QStringLiteral("/login"));

        router.setStatus(AuthStatus::authenticated);
        router.go("/nowhere");
        QCOMPARE(router.location(), QStringLiteral("/nowhere"));
        QCOMPARE(router.routeFor(router.location()), nullptr);
        QVERIFY(router.routeFor("/profile?tab=1"));
    }

    void queryParametersAreDecoded_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("email");
        QTest::newRow("encoded plus and at") << "/verify-email?email=anna%2Btest%40example.hu" << "anna+test@example.hu";
        QTest::newRow("bare plus survives") << "/verify-email?email=anna+test@example.hu" << "anna+test@example.hu";
        QTest::newRow("utf-8") << "/verify-email?email=%C3%A9va%40example.hu" << u"éva@example.hu"_qs;
        QTest::newRow("missing") << "/verify-email" << "";
        QTest::newRow("other parameter") << "/verify-email?mail=a%40b.hu" << "";
    }

    void queryParametersAreDecoded()
    {
        QFETCH(QString, location);
        QFETCH(QString, email);
        QCOMPARE(AppRouter::queryParameter(QUrl(location), "email"), email);
    }
};

QTEST_GUILESS_MAIN(TestAppRouter)
#include "test_app_router.moc"
