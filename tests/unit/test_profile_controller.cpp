/*
 * Tests ProfileController together with AuthController, both taken from a test scope whose API
 * client talks to a local StubHttpServer and whose secure store is an in-memory map. init() gives
 * each test function a new server and store, with an autologin route that answers "Kiss Anna".
 * startWith() seeds the store, builds the scope and waits for the auth restore to settle; tests
 * then usually swap routes with server->on() so that the profile's own requests get other replies.
 * The checks cover how the first load, refresh, rename and two-factor operations change the
 * profile state, the authentication state and the cached auth_user entry.
 */
#include "core/network/api_exception.h"
#include "features/auth/application/auth_controller.h"
#include "features/profile/application/profile_controller.h"

#include "await_failure.h"
#include "await_task.h"
#include "in_memory_secure_store.h"
#include "stub_http_server.h"
#include "test_scope.h"

#include <QJsonDocument>
#include <QtTest>

using namespace std::chrono_literals;
using Reply = StubHttpServer::Reply;
using Entries = QMap<QString, QString>;

// Lets Reply values travel through QTest data columns.
Q_DECLARE_METATYPE(StubHttpServer::Reply)

namespace {

// Short enough that a request left hanging ends within the test; the stub on loopback answers
// every other request long before.
constexpr TransferTimeouts hangingRequestTimeouts{.connect = 1s, .receive = 1s};

// The user record the stub serves; two-factor is off unless asked, and no recovery-code fields are
// included.
QJsonObject annaNamed(const QString &fullName, bool twoFactorEnabled = false)
{
    return {{"id", 7}, {"email", "anna@obralin.hu"}, {"full_name", fullName}, {"two_factor_enabled", twoFactorEnabled}};
}

// A cached user named plain "Anna", so a test can tell the stored record apart from the "Kiss
// Anna" the restore gets from the init() autologin route.
const Entries signedIn{
    {"access_token", "stored-token"},
    {"auth_user", R"({"id":"7","email":"anna@obralin.hu","full_name":"Anna"})"},
};

// The failure the controller raises must carry this detail as its message, as
// failedOperationsLeaveEveryStateAlone checks.
const Reply unprocessable = Reply::json(422, QJsonObject{{"detail", "Hibás kód."}});
// Two codes, so a successful operation counts the set as "2 of 2".
const Reply recoveryCodes = Reply::json(200, QJsonObject{{"recovery_codes", QJsonArray{"c1", "c2"}}});

std::optional<QString> nameOf(const std::optional<User> &user)
{
    return user ? std::optional(user->fullName()) : std::nullopt;
}

// The recovery codes as "left of total", or "unknown".
QString codesOf(const std::optional<User> &user)
{
    const auto &count = user ? user->recoveryCodes() : std::nullopt;
    // For example annaCounting(true, 1, 10) reads as "1 of 10".
    return count ? QStringLiteral("%1 of %2").arg(count->left).arg(count->total) : QStringLiteral("unknown");
}

QJsonObject annaCounting(bool twoFactorEnabled, int left, int total)
{
    QJsonObject anna = annaNamed("Kiss Anna", twoFactorEnabled);
    anna.insert("recovery_codes_left", left);
    anna.insert("recovery_codes_total", total);
    return anna;
}

} // namespace

class TestProfileController : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StubHttpServer> server;
    std::shared_ptr<InMemorySecureStore> store;
    std::unique_ptr<AppScope> scope;

    // Both go through scope->read, so they are usable only after startWith() has built the scope.
    AuthController &auth() { return scope->read(authControllerProvider); }
    ProfileController &profile() { return scope->read(profileControllerProvider); }

    // The app as started with the stored entries, once the restore has decided who is signed in.
    void startWith(const Entries &entries)
    {
        store->entries = entries;
        // The restore runs against the routes in force now, so a route set before startWith() is
        // what the restore sees; the API client override gives requests the one-second limits so
        // that hang() replies end.
        scope = createTestScope(server->url(), store, std::nullopt, {apiClientAt(server->url(), hangingRequestTimeouts)});
        QTRY_VERIFY(auth().state().status() != AuthStatus::Unknown);
    }

    // The profile entry created, once its first load has ended.
    ProfileController &loadedProfile()
    {
        ProfileController &controller = profile();
        // QTRY_VERIFY returns from the enclosing function on failure, which a function returning a
        // reference cannot do, so it runs in a lambda; a failure still fails the test, but the
        // controller is returned.
        [&] { QTRY_VERIFY(!controller.state().isLoading()); }();
        return controller;
    }

private slots:
    // Failures are worded from the catalogue in force.
    void initTestCase() { useCatalogue(QStringLiteral("hu")); }

    // The default autologin reply signs Anna in during startWith(); tests that need another first
    // load replace it afterwards.
    void init()
    {
        store = std::make_shared<InMemorySecureStore>();
        server = std::make_unique<StubHttpServer>();
        server->on("GET", "/auth/autologin", Reply::json(200, annaNamed("Kiss Anna")));
    }

    void cleanup()
    {
        // The scope goes first, while the server its client sends to still exists.
        scope.reset();
        server.reset();
    }

    // A first load shows the service's user when it answers; if the request drops or fails it
    // falls back on the signed-in "Kiss Anna" (not the stored "Anna") with no error, and only with
    // nobody signed in does it end in error with no user.
    void firstLoadFallsBackOnTheSignedInUser_data()
    {
        QTest::addColumn<Entries>("stored");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<bool>("hasError");

        QTest::newRow("service answers") << signedIn << Reply::json(200, annaNamed("Kiss Anna Mária"))
                                         << std::optional<QString>("Kiss Anna Mária") << false;
        QTest::newRow("service unreachable, signed in")
            << signedIn << Reply::close() << std::optional<QString>("Kiss Anna") << false;
        QTest::newRow("service fails, signed in")
            << signedIn << Reply::text(500, "Internal Server Error") << std::optional<QString>("Kiss Anna") << false;
        QTest::newRow("service unreachable, nobody signed in")
            << Entries() << Reply::close() << std::optional<QString>() << true;
    }

    void firstLoadFallsBackOnTheSignedInUser()
    {
        QFETCH(Entries, stored);
        QFETCH(Reply, reply);
        QFETCH(std::optional<QString>, name);
        QFETCH(bool, hasError);
        // Started before the route swap, so the restore signs in with the init() reply and only
        // the profile's first load sees the row's reply.
        startWith(stored);
        const std::optional<QString> signedInName = nameOf(auth().state().user());
        server->on("GET", "/auth/autologin", reply);

        const ProfileController::State &state = loadedProfile().state();

        QCOMPARE(nameOf(state.currentValue()), name);
        QCOMPARE(state.hasError(), hasError);
        // The first load leaves the authentication state to its own restore.
        QCOMPARE(nameOf(auth().state().user()), signedInName);
    }

    void refreshHandsTheUserToTheAuthenticationStateFirst()
    {
        startWith(signedIn);
        ProfileController &controller = loadedProfile();
        server->on("GET", "/auth/autologin", Reply::json(200, annaNamed("Kiss Anna Mária")));
        std::optional<QString> signedInWhenShown;
        // Records who the authentication state holds at the moment the profile stops loading,
        // which proves the auth state changed first.
        connect(&controller, &ProfileController::stateChanged, this, [&] {
            if (!controller.state().isLoading())
                signedInWhenShown = nameOf(auth().state().user());
        });

        awaitTask(controller.refresh());

        QCOMPARE(nameOf(controller.state().currentValue()), std::optional<QString>("Kiss Anna Mária"));
        QCOMPARE(signedInWhenShown, std::optional<QString>("Kiss Anna Mária"));
        QVERIFY(store->entries.value("auth_user").contains("Kiss Anna Mária"));
    }

    void failedRefreshKeepsTheUserForTheNextOperation()
    {
        startWith(signedIn);
        ProfileController &controller = loadedProfile();
        server->on("GET", "/auth/autologin", Reply::close());
        server->on("POST", "/auth/2fa/enable", recoveryCodes);

        // The refresh runs up to its request, so the pending state can be checked: it is
        // refreshing but still shows the data.
        QCoro::Task<> refresh = controller.refresh();
        QVERIFY(controller.state().isRefreshing());
        QCOMPARE(controller.state().view(), ProfileController::State::View::Data);
        awaitTask(std::move(refresh));

        // The failed refresh sets the error yet keeps the last user, which enableTwoFactor then
        // builds on; its success clears the error and marks both states.
        QVERIFY(controller.state().hasError());
        QCOMPARE(nameOf(controller.state().currentValue()), std::optional<QString>("Kiss Anna"));

        QCOMPARE(awaitTask(controller.enableTwoFactor("123456")), (QStringList{"c1", "c2"}));

        QVERIFY(!controller.state().hasError());
        QVERIFY(controller.state().currentValue()->twoFactorEnabled());
        QVERIFY(auth().state().user()->twoFactorEnabled());
    }

    void twoFactorChangesMarkTheUser_data()
    {
        QTest::addColumn<bool>("enable");
        QTest::newRow("enable") << true;
        QTest::newRow("disable") << false;
    }

    void twoFactorChangesMarkTheUser()
    {
        QFETCH(bool, enable);
        // Set before startWith() so that both the restore and the first load see two-factor the
        // opposite way from the one the operation sets.
        server->on("GET", "/auth/autologin", Reply::json(200, annaNamed("Kiss Anna", !enable)));
        server->on("POST", "/auth/2fa/enable", recoveryCodes);
        server->on("POST", "/auth/2fa/disable", Reply::json(200, QJsonObject{{"message", "ok"}}));
        startWith(signedIn);
        ProfileController &controller = loadedProfile();

        if (enable)
            awaitTask(controller.enableTwoFactor("123456"));
        else
            awaitTask(controller.disableTwoFactor("123456"));

        QCOMPARE(controller.state().currentValue()->twoFactorEnabled(), enable);
        QCOMPARE(auth().state().user()->twoFactorEnabled(), enable);
        // The operation's reply carries no user, so the name comes from the user the controller
        // already held.
        QCOMPARE(controller.state().currentValue()->fullName(), QStringLiteral("Kiss Anna"));
    }

    // Enabling or regenerating counts the returned codes, replacing an earlier count such as 1 of
    // 10; disabling makes the count unknown.
    void twoFactorOperationsCountTheRecoveryCodes_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QJsonObject>("before");
        QTest::addColumn<bool>("twoFactorAfter");
        QTest::addColumn<QString>("codesAfter");
        QTest::newRow("turning on counts the whole set") << "enable" << annaNamed("Kiss Anna") << true << "2 of 2";
        QTest::newRow("new codes replace a low count") << "regenerate" << annaCounting(true, 1, 10) << true << "2 of 2";
        QTest::newRow("new codes from a service that counted none")
            << "regenerate" << annaNamed("Kiss Anna", true) << true << "2 of 2";
        QTest::newRow("turning off forgets the count") << "disable" << annaCounting(true, 7, 10) << false << "unknown";
    }

    // The profile, the rest of the app and the cached record all hold the new count.
    void twoFactorOperationsCountTheRecoveryCodes()
    {
        QFETCH(QString, operation);
        QFETCH(QJsonObject, before);
        QFETCH(bool, twoFactorAfter);
        QFETCH(QString, codesAfter);
        server->on("GET", "/auth/autologin", Reply::json(200, before));
        server->on("POST", "/auth/2fa/enable", recoveryCodes);
        server->on("POST", "/auth/2fa/recovery-codes", recoveryCodes);
        server->on("POST", "/auth/2fa/disable", Reply::json(200, QJsonObject{{"message", "ok"}}));
        startWith(signedIn);
        ProfileController &controller = loadedProfile();
        // Before the operation the profile holds the counts parsed from the served record.
        QCOMPARE(controller.state().currentValue()->recoveryCodes(), User::fromJson(before).recoveryCodes());

        if (operation == "enable")
            QCOMPARE(awaitTask(controller.enableTwoFactor("123456")), (QStringList{"c1", "c2"}));
        else if (operation == "regenerate")
            QCOMPARE(awaitTask(controller.regenerateRecoveryCodes("123456")), (QStringList{"c1", "c2"}));
        else
            awaitTask(controller.disableTwoFactor("123456"));

        QCOMPARE(controller.state().currentValue()->twoFactorEnabled(), twoFactorAfter);
        QCOMPARE(codesOf(controller.state().currentValue()), codesAfter);
        QCOMPARE(codesOf(auth().state().user()), codesAfter);
        // Parses the cached auth_user entry back into a User; QTRY_COMPARE polls since the store
        // write may end after the operation's task.
        const auto cached = [this] {
            return std::optional(User::fromJson(QJsonDocument::fromJson(store->entries.value("auth_user").toUtf8()).object()));
        };
        QTRY_COMPARE(codesOf(cached()), codesAfter);
    }

    void enablingBeforeTheFirstLoadOnlyGivesTheCodes()
    {
        startWith(signedIn);
        // Hung after the restore, so the profile's first load is still pending during the enable
        // and ends only when the one-second receive limit runs out.
        server->on("GET", "/auth/autologin", Reply::hang());
        server->on("POST", "/auth/2fa/enable", recoveryCodes);
        ProfileController &controller = profile();

        // The codes come back, but with no loaded profile there is no user to mark, and the auth
        // user is left untouched.
        QCOMPARE(awaitTask(controller.enableTwoFactor("123456")), (QStringList{"c1", "c2"}));

        QVERIFY(controller.state().isLoading());
        QVERIFY(!controller.state().hasValue());
        QVERIFY(!auth().state().user()->twoFactorEnabled());
        // The first load then ends as it would have, on the signed-in user.
        QTRY_VERIFY(!controller.state().isLoading());
        QVERIFY(!controller.state().currentValue()->twoFactorEnabled());
    }

    void failedOperationsLeaveEveryStateAlone_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("change name") << "changeName";
        QTest::newRow("enable two-factor") << "enableTwoFactor";
        QTest::newRow("disable two-factor") << "disableTwoFactor";
        QTest::newRow("new recovery codes") << "regenerateRecoveryCodes";
    }

    void failedOperationsLeaveEveryStateAlone()
    {
        QFETCH(QString, operation);
        startWith(signedIn);
        ProfileController &controller = loadedProfile();
        server->on("PATCH", "/users/me", unprocessable);
        server->on("POST", "/auth/2fa/enable", unprocessable);
        server->on("POST", "/auth/2fa/disable", unprocessable);
        server->on("POST", "/auth/2fa/recovery-codes", unprocessable);
        // Snapshots of all three states, compared once the operation has failed.
        const User shown = *controller.state().currentValue();
        const AuthState signedInState = auth().state();
        const Entries storedBefore = store->entries;

        std::optional<ApiException> failure;
        if (operation == "changeName")
            failure = awaitFailure<ApiException>(controller.changeName("Nagy Anna"));
        else if (operation == "enableTwoFactor")
            failure = awaitFailure<ApiException>(controller.enableTwoFactor("000000"));
        else if (operation == "regenerateRecoveryCodes")
            failure = awaitFailure<ApiException>(controller.regenerateRecoveryCodes("000000"));
        else
            failure = awaitFailure<ApiException>(controller.disableTwoFactor("000000"));

        // The failure reaches only the caller, as an ApiException carrying the 422 detail; the
        // profile gets no error state.
        QVERIFY(failure);
        QCOMPARE(failure->message(), QStringLiteral("Hibás kód."));
        QCOMPARE(controller.state().currentValue(), std::optional(shown));
        QVERIFY(!controller.state().hasError());
        QCOMPARE(auth().state(), signedInState);
        QCOMPARE(store->entries, storedBefore);
    }

    // A failed refresh leaves an error state; a successful rename replaces it with data and
    // updates the authentication state as well.
    void renameReplacesAnErrorState()
    {
        startWith(signedIn);
        ProfileController &controller = loadedProfile();
        server->on("GET", "/auth/autologin", Reply::close());
        awaitTask(controller.refresh());
        QVERIFY(controller.state().hasError());
        server->on("PATCH", "/users/me", Reply::json(200, annaNamed("Nagy Anna")));

        awaitTask(controller.changeName("Nagy Anna"));

        QCOMPARE(controller.state().view(), ProfileController::State::View::Data);
        QVERIFY(!controller.state().hasError());
        QCOMPARE(nameOf(controller.state().currentValue()), std::optional<QString>("Nagy Anna"));
        QCOMPARE(nameOf(auth().state().user()), std::optional<QString>("Nagy Anna"));
    }

    // The hung refresh is still pending when the rename ends; when it later times out, its failure
    // keeps the renamed user.
    void renameDuringARefreshIsKeptByTheRefreshsFailure()
    {
        startWith(signedIn);
        ProfileController &controller = loadedProfile();
        server->on("GET", "/auth/autologin", Reply::hang());
        server->on("PATCH", "/users/me", Reply::json(200, annaNamed("Nagy Anna")));
        QCoro::Task<> refresh = controller.refresh();

        awaitTask(controller.changeName("Nagy Anna"));
        QCOMPARE(controller.state().view(), ProfileController::State::View::Data);
        QVERIFY(!controller.state().isLoading());
        awaitTask(std::move(refresh));

        QVERIFY(controller.state().hasError());
        QCOMPARE(nameOf(controller.state().currentValue()), std::optional<QString>("Nagy Anna"));
    }
};

QTEST_GUILESS_MAIN(TestProfileController)
#include "test_profile_controller.moc"
