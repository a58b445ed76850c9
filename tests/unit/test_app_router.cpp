/*
 * Tests the app's routing against its sign-in state in two layers. A data-driven table checks
 * where authRedirect sends each status and path, with an empty target meaning no redirect.
 * RouterFixture then feeds that same function to an AppRouter and re-runs the redirect whenever
 * the test changes the status. The router tests check the stack, location, pop state and
 * stackChanged signal after each step. The last test checks that AppRouter::queryParameter
 * percent-decodes query values.
 */
#include "app/auth_redirect.h"
#include "core/router/app_router.h"

#include <QtTest>

// Lets AuthStatus be a QTest data column and go through QFETCH.
Q_DECLARE_METATYPE(AuthStatus)

namespace {

// Builds one route for each RoutePaths constant, each with a builder that returns nullptr, so
// routing runs without creating any screen. A path not in this list, such as "/nowhere", has no
// route, and unknownLocations expects routeFor to return nullptr for it.
QList<AppRouter::Route> routeTable()
{
    QList<AppRouter::Route> routes;
    for (QLatin1StringView path : {RoutePaths::splash, RoutePaths::login, RoutePaths::registration,
                                   RoutePaths::forgotPassword, RoutePaths::verifyEmail, RoutePaths::home,
                                   RoutePaths::profile})
        routes.append({path, [](const QUrl &) { return nullptr; }});
    return routes;
}

// A router over the app's redirect rules, with the status in the test's hands.
struct RouterFixture
{
    // Declared before router, so it is initialised before the router can call the lambda. The
    // lambda reads it through this at every call, so a change here reaches the next redirect.
    AuthStatus status = AuthStatus::Unknown;
    // The first router test expects the stack to start as just "/splash", which is where the table
    // sends "/login" while the status is Unknown.
    AppRouter router{routeTable(), [this](const QString &path) { return authRedirect(status, path); },
                     QStringLiteral("/login")};

    void setStatus(AuthStatus newStatus)
    {
        // Must be set before refreshRedirect, because the refresh calls the lambda that reads it.
        status = newStatus;
        router.refreshRedirect();
    }
};

} // namespace

class TestAppRouter : public QObject
{
    Q_OBJECT

private slots:
    void redirectTable_data()
    {
        QTest::addColumn<AuthStatus>("status");
        QTest::addColumn<QString>("path");
        // An empty target is compared against std::nullopt in redirectTable.
        QTest::addColumn<QString>("target"); // empty: stay

        // While the status is Unknown only the splash screen stays. Every other path, including
        // unknown ones, goes to "/splash".
        QTest::newRow("unknown at splash") << AuthStatus::Unknown << "/splash" << "";
        for (const char *path : {"/login", "/", "/profile", "/verify-email", "/nowhere"})
            QTest::addRow("unknown at %s", path) << AuthStatus::Unknown << path << "/splash";

        // These are the signed-out screens: a signed-out user stays on them and a signed-in one is
        // sent home to "/".
        for (const char *path : {"/login", "/register", "/forgot-password", "/verify-email"}) {
            QTest::addRow("signed out at %s", path) << AuthStatus::Unauthenticated << path << "";
            QTest::addRow("signed in at %s", path) << AuthStatus::Authenticated << path << "/";
        }
        // Signed out, the splash screen, the protected screens and unknown paths all send the user
        // to "/login".
        for (const char *path : {"/splash", "/", "/profile", "/nowhere"})
            QTest::addRow("signed out at %s", path) << AuthStatus::Unauthenticated << path << "/login";
        QTest::newRow("signed in at splash") << AuthStatus::Authenticated << "/splash" << "/";
        // Signed in, home, profile and unknown paths stay where they are.
        for (const char *path : {"/", "/profile", "/nowhere"})
            QTest::addRow("signed in at %s", path) << AuthStatus::Authenticated << path << "";
    }

    void redirectTable()
    {
        QFETCH(AuthStatus, status);
        QFETCH(QString, path);
        QFETCH(QString, target);
        // Converts the empty-string convention of the table into the optional that authRedirect
        // returns.
        QCOMPARE(authRedirect(status, path), target.isEmpty() ? std::nullopt : std::optional(target));
    }

    void followsTheStatusFromSplashToLoginOrHome()
    {
        RouterFixture fixture;
        AppRouter &router = fixture.router;
        QCOMPARE(router.stack(), QStringList{"/splash"});

        fixture.setStatus(AuthStatus::Unauthenticated);
        QCOMPARE(router.stack(), QStringList{"/login"});

        router.push("/register");
        // Push adds on top of the current entry when the redirect lets the target stay.
        QCOMPARE(router.stack(), (QStringList{"/login", "/register"}));
        router.pop();
        QCOMPARE(router.stack(), QStringList{"/login"});

        fixture.setStatus(AuthStatus::Authenticated);
        // Signing in replaces the stack, so the "/login" entry does not survive under home.
        QCOMPARE(router.stack(), QStringList{"/"});
        router.push("/profile");

        // Signing out anywhere replaces the whole stack with the sign-in screen.
        fixture.setStatus(AuthStatus::Unauthenticated);
        QCOMPARE(router.stack(), QStringList{"/login"});
        // A one-entry stack cannot be popped.
        QVERIFY(!router.canPop());
    }

    void everyNavigationPassesTheRedirect()
    {
        RouterFixture fixture;
        AppRouter &router = fixture.router;
        fixture.setStatus(AuthStatus::Authenticated);
        // Even with a query string, the verify-email screen is redirected home for a signed-in
        // user, and go leaves only the target on the stack.
        router.go("/verify-email?email=a%40b.hu");
        QCOMPARE(router.stack(), QStringList{"/"});
        router.push("/login");
        // A push whose target is redirected still pushes, but it pushes the redirect's target,
        // giving two home entries.
        QCOMPARE(router.stack(), (QStringList{"/", "/"}));

        fixture.setStatus(AuthStatus::Unauthenticated);
        router.go("/profile");
        // go to a protected screen while signed out lands on "/login" with nothing else on the
        // stack.
        QCOMPARE(router.stack(), QStringList{"/login"});
    }

    void statusChangeThatKeepsTheLocationKeepsTheStack()
    {
        RouterFixture fixture;
        AppRouter &router = fixture.router;
        fixture.setStatus(AuthStatus::Unauthenticated);
        router.push("/forgot-password");
        // Created after the push, so it counts only changes caused by the repeated status below.
        QSignalSpy changes(&router, &AppRouter::stackChanged);
        // The same status again leaves the location allowed, so no stackChanged is expected and
        // the pushed entry stays.
        fixture.setStatus(AuthStatus::Unauthenticated);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(router.stack(), (QStringList{"/login", "/forgot-password"}));
    }

    void unknownLocations()
    {
        RouterFixture fixture;
        AppRouter &router = fixture.router;
        fixture.setStatus(AuthStatus::Unauthenticated);
        router.go("/nowhere");
        // An unknown path is treated like any protected one while signed out.
        QCOMPARE(router.location(), QStringLiteral("/login"));

        fixture.setStatus(AuthStatus::Authenticated);
        router.go("/nowhere");
        // Signed in, an unknown path is kept as the location even though no route matches it.
        QCOMPARE(router.location(), QStringLiteral("/nowhere"));
        QCOMPARE(router.routeFor(router.location()), nullptr);
        // The lookup matches "/profile" despite the query string after it.
        QVERIFY(router.routeFor("/profile?tab=1"));
    }

    void queryParametersAreDecoded_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("email");
        // Rows cover a percent-encoded plus and at-sign, a bare plus that must stay a plus and not
        // become a space, UTF-8 percent escapes, and a missing or differently named parameter,
        // which gives an empty string.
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

// Runs the test object without creating a GUI application; the moc include supplies the Q_OBJECT
// code for a class defined in this .cpp file.
QTEST_GUILESS_MAIN(TestAppRouter)
#include "test_app_router.moc"
