/*
 * Runs the real auth client objects against the local account service, without a window. Each
 * Installation pairs a device description with a store that outlives every run. start builds a
 * fresh registry over that store, as a new launch of the app would. restoredController waits until
 * the controller has settled on a state. The tests cover confirmation before sign-in, restoring a
 * session on the next start, token lifetime, and a session ended from another device.
 */
#include "core/device/device_info_service.h"
#include "core/device/network_info_service.h"
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/storage/token_storage.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/data/auth_repository.h"

#include "await_failure.h"
#include "await_task.h"
#include "in_memory_secure_store.h"
#include "local_account_service.h"
#include "mailed_links.h"
#include "test_scope.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using obralin::testing::LocalAccountService;

namespace {

const QString password = QStringLiteral("Titkos-jelszo-123");

// Every device reports the same platform and OS version; only the model and device_id differ. The
// model is what the session list shows as the device.
DeviceData deviceNamed(const QString &model, const QString &id)
{
    return {
        {"platform", "windows"},
        {"model", model},
        {"os_version", "Windows 11 Pro 23H2 (22631)"},
        {"app_version", "1.0.0+1"},
        {"device_id", id},
    };
}

// One installation of the app: its own secure store, which outlives each run of the app.
struct Installation
{
    DeviceData device;
    // Shared, so every scope started on this installation sees the same entries.
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
};

} // namespace

// The real client objects against the real account service, over HTTPS with the service's CA.
class TestAuthEndToEnd : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalAccountService> service;
    QSslConfiguration tls;

    // One run of the app on an installation.
    std::unique_ptr<AppScope> start(const Installation &installation) const
    {
        return createTestScope(QUrl(QString::fromStdString(service->baseUrl())), installation.store, tls,
                               {deviceInfoProvider.overrideWithValue(installation.device)});
    }

    static AuthController &restoredController(AppScope &scope)
    {
        AuthController &auth = scope.read(authControllerProvider);
        // Unknown lasts while the stored session is being restored. The lambda gives the test
        // macro the void function its bare return needs.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(auth.state().status() != AuthStatus::Unknown, 10000); }();
        return auth;
    }

    void confirmAddress(const QString &email) const
    {
        QCOMPARE(followMailedLink(*service, email, LocalAccountService::MailKind::ConfirmEmail), 200);
    }

    // Registers and confirms an account, and signs it in on the installation.
    void signUp(const Installation &installation, const QString &email) const
    {
        const auto scope = start(installation);
        AuthController &auth = restoredController(*scope);
        // Registering leaves the controller signed out. Login succeeds only after the address is
        // confirmed.
        awaitTask(auth.registerAccount(email, QStringLiteral("Kiss Anna"), password));
        confirmAddress(email);
        awaitTask(auth.login(email, password));
        QCOMPARE(auth.state().status(), AuthStatus::Authenticated);
    }

private slots:
    void initTestCase()
    {
        // Failures are worded from the catalogue in force.
        useCatalogue(QStringLiteral("hu"));
        service = std::make_unique<LocalAccountService>();
        tls = trustingService(*service);
    }

    void registerConfirmSignInAndRestoreOnTheNextStart()
    {
        const Installation laptop{deviceNamed("Contoso Laptop 7", "0123456789abcdef0123456789abcdef")};
        const QString email = QStringLiteral("anna@obralin.hu");
        std::optional<User> signedIn;
        {
            const auto scope = start(laptop);
            AuthController &auth = restoredController(*scope);
            // A fresh store has nothing to restore, so restoring ends unauthenticated.
            QCOMPARE(auth.state(), AuthState::unauthenticated());

            awaitTask(auth.registerAccount(email, QStringLiteral("Kiss Anna"), password));
            QCOMPARE(auth.state(), AuthState::unauthenticated());

            // The service refuses an unconfirmed address with 403, and no token is stored.
            const std::optional<ApiException> unconfirmed = awaitFailure<ApiException>(auth.login(email, password));
            QVERIFY(unconfirmed);
            QCOMPARE(unconfirmed->statusCode(), std::optional(403));
            QVERIFY(!laptop.store->entries.contains("access_token"));

            confirmAddress(email);
            awaitTask(auth.login(email, password));

            QCOMPARE(auth.state().status(), AuthStatus::Authenticated);
            signedIn = auth.state().user();
            QCOMPARE(signedIn->email(), email);
            QCOMPARE(signedIn->fullName(), QStringLiteral("Kiss Anna"));
            QVERIFY(signedIn->createdAt());
            QVERIFY(laptop.store->entries.contains("access_token"));
            QVERIFY(laptop.store->entries.contains("auth_user"));
        }

        // The first scope is gone by now. A new one over the same store starts as Unknown and
        // restores the same user within 10 seconds, without a new login.
        const auto nextStart = start(laptop);
        AuthController &auth = nextStart->read(authControllerProvider);
        QCOMPARE(auth.state(), AuthState::unknown());
        QTRY_COMPARE_WITH_TIMEOUT(auth.state().status(), AuthStatus::Authenticated, 10000);
        QCOMPARE(auth.state().user(), signedIn);
    }

    void tokensOfTheServiceExpireWithTheirSession()
    {
        const Installation laptop{deviceNamed("Contoso Laptop 7", "laptop")};
        signUp(laptop, QStringLiteral("expiry@obralin.hu"));
        // repositoryAt builds repositories whose clock is fixed at a chosen time, so expiry can be
        // judged without waiting.
        const QString token = laptop.store->entries.value("access_token");
        const auto scope = start(laptop);
        const auto repositoryAt = [&](QDateTime now) {
            return AuthRepository(scope->read(apiClientProvider), scope->read(tokenStorageProvider), laptop.device,
                                  QStringLiteral("203.0.113.7"), [now] { return now; });
        };

        // The service issues tokens for an hour.
        QVERIFY(!repositoryAt(QDateTime::currentDateTimeUtc()).isExpired(token));
        // 3500 seconds lies just inside the hour and 3700 just past it. This leaves 100 seconds
        // either way for the time the sign-up took.
        QVERIFY(!repositoryAt(QDateTime::currentDateTimeUtc().addSecs(3500)).isExpired(token));
        QVERIFY(repositoryAt(QDateTime::currentDateTimeUtc().addSecs(3700)).isExpired(token));
    }

    void sessionSignedOutElsewhereEndsOnTheNextRequest()
    {
        const Installation laptop{deviceNamed("Contoso Laptop 7", "laptop")};
        const Installation desktop{deviceNamed("Contoso Desktop", "desktop")};
        const QString email = QStringLiteral("revoked@obralin.hu");
        signUp(laptop, email);
        // These extra entries show what a forced sign-out clears: the avatar goes with the
        // session, while the locale stays.
        laptop.store->entries.insert("avatar_image", "aGk=");
        laptop.store->entries.insert("locale_code", "en");

        const auto onLaptop = start(laptop);
        AuthController &laptopAuth = restoredController(*onLaptop);
        QCOMPARE(laptopAuth.state().status(), AuthStatus::Authenticated);

        // The same account signs in on the desktop and signs the laptop out from there.
        const auto onDesktop = start(desktop);
        // Signing in on the desktop gives the account two sessions.
        awaitTask(restoredController(*onDesktop).login(email, password));
        ApiClient &desktopClient = onDesktop->read(apiClientProvider);
        const QJsonArray sessions = awaitTask(desktopClient.get("/auth/sessions")).toObject().value("sessions").toArray();
        QCOMPARE(sessions.size(), 2);
        // The session the desktop's client does not see as current is the laptop's.
        const auto laptopSession = std::find_if(sessions.begin(), sessions.end(), [](const QJsonValue &session) {
            return !session.toObject().value("current").toBool();
        });
        QCOMPARE(laptopSession->toObject().value("device").toString(), QStringLiteral("Contoso Laptop 7"));
        awaitTask(desktopClient.deleteResource("/auth/sessions/" + laptopSession->toObject().value("id").toString()));

        // The laptop's next authenticated request is refused with 401.
        const std::optional<ApiException> rejected =
            awaitFailure<ApiException>(onLaptop->read(authRepositoryProvider).me());

        QVERIFY(rejected);
        QCOMPARE(rejected->statusCode(), std::optional(401));
        QVERIFY(!laptop.store->entries.contains("access_token"));
        QVERIFY(!laptop.store->entries.contains("auth_user"));
        QVERIFY(!laptop.store->entries.contains("avatar_image"));
        QCOMPARE(laptop.store->entries.value("locale_code"), QStringLiteral("en"));
        // A device signed out elsewhere leaves the account at once.
        QCOMPARE(laptopAuth.state(), AuthState::unauthenticated());
        QVERIFY(desktop.store->entries.contains("access_token"));

        // A new start on the laptop finds nothing to restore.
        const auto nextStart = start(laptop);
        QCOMPARE(restoredController(*nextStart).state(), AuthState::unauthenticated());
    }
};

QTEST_GUILESS_MAIN(TestAuthEndToEnd)
#include "test_auth_e2e.moc"
