#include "app_driver.h"
#include "await_failure.h"
#include "await_task.h"
#include "core/localization/app_localizations.h"
#include "core/network/api_client.h"
#include "core/network/api_request.h"
#include "core/network/api_exception.h"
#include "core/ui/transient_message_host.h"
#include "features/auth/application/session_revoker.h"
#include "features/auth/data/auth_repository.h"
#include "features/profile/data/profile_repository.h"
#include "test_scope.h"

#include <QtTest>

using obralin::testing::LocalAccountService;

namespace {

const QString email = QStringLiteral("anna@example.hu");
const QString password = QStringLiteral("Titkos-jelszo-123");

} // namespace

// Signing out, here or from another device, through the real window against the real account
// service: the session ends on the service, and the window leaves the account.
class TestSessionEndToEnd : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalAccountService> service;
    std::unique_ptr<AppDriver> app;

    // How the service answers a request made with the token, whatever the app has stored.
    std::optional<int> refusalOf(const QString &token) const
    {
        ApiClient &client = app->scope().read(apiClientProvider);
        const std::optional<ApiException> failure =
            awaitFailure<ApiException>(client.get(QStringLiteral("/auth/autologin"), ApiRequest::withToken(token)));
        return failure ? failure->statusCode() : std::nullopt;
    }

private slots:
    void initTestCase() { useCatalogue("en"); }

    void init()
    {
        service = std::make_unique<LocalAccountService>();
        app = std::make_unique<AppDriver>(*service);
        app->start();
        QTRY_COMPARE(app->location(), QStringLiteral("/login"));
        app->signUp(QStringLiteral("Kiss Anna"), email, password);
    }

    void cleanup()
    {
        app.reset();
        service.reset();
    }

    void signingOutEndsTheSessionOnTheService()
    {
        app->signIn(email, password);
        const QString token = app->store().entries.value(QStringLiteral("access_token"));
        QCOMPARE(refusalOf(token), std::nullopt);

        app->press("homeSignOutButton");
        QTRY_COMPARE(app->location(), QStringLiteral("/login"));
        QTRY_COMPARE_WITH_TIMEOUT(app->scope().read(sessionRevokerProvider).pending(), 0, 15000);

        QCOMPARE(refusalOf(token), std::optional(401));
    }

    // The user works in another window meanwhile and then comes back to this one.
    void deviceSignedOutElsewhereLeavesTheAccountWhenTheWindowComesBack()
    {
        // At the front while signed out, so that no check has been made yet.
        QVERIFY(QTest::qWaitForWindowActive(app->window()));
        app->signIn(email, password);
        const std::unique_ptr<AppScope> office = signInElsewhere(*service, email, password, QStringLiteral("Office PC"));
        ProfileRepository &fromTheOffice = office->read(profileRepositoryProvider);
        const QList<ActiveSession> sessions = awaitTask(fromTheOffice.sessions());
        QCOMPARE(sessions.size(), 2);
        const auto thisDevice = std::find_if(sessions.cbegin(), sessions.cend(),
                                             [](const ActiveSession &session) { return !session.isCurrent(); });
        awaitTask(fromTheOffice.revokeSession(thisDevice->id()));
        QCOMPARE(app->location(), QStringLiteral("/"));

        QWidget elsewhere;
        elsewhere.show();
        QTRY_VERIFY(!app->window()->isActiveWindow());
        app->window()->activateWindow();

        QTRY_COMPARE_WITH_TIMEOUT(app->location(), QStringLiteral("/login"), 15000);
        QTRY_COMPARE(TransientMessageHost::of(app->window())->currentMessage(),
                     AppLocalizations::of().t(u"auth.signedOutElsewhere"));
        QVERIFY(!app->store().entries.contains(QStringLiteral("access_token")));
    }
};

QTEST_MAIN(TestSessionEndToEnd)
#include "test_session_e2e.moc"
