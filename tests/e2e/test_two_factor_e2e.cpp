/*
 * Each test drives the real app window against a fresh local account service, built in init and
 * torn down in cleanup, app first because the driver is built on the service. The helper
 * signUpWithTwoFactor signs up, signs in and switches two-factor authentication on from the
 * profile, reading back the secret and the recovery codes the window shows. Tests then use that
 * secret, through authenticatorCode, or a recovery code to sign in, switch the feature off or
 * renew the codes. They check the outcome through the router location, the switch state and the
 * transient message compared with catalogue text. The helpers return empty keys or false rather
 * than asserting, so each test slot makes the checks itself.
 */
#include "app_driver.h"
#include "authenticator_code.h"
#include "core/localization/app_localizations.h"
#include "core/ui/error_banner.h"
#include "core/ui/selectable_text.h"
#include "core/ui/transient_message_host.h"
#include "features/profile/presentation/widgets/profile_section.h"
#include "test_scope.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using obralin::testing::LocalAccountService;

namespace {

const QString password = QStringLiteral("Titkos-jelszo-123");

const QString email = QStringLiteral("anna@example.hu");

} // namespace

// Two-factor authentication switched on and off through the real window against the real
// account service, with the code of an authenticator app.
class TestTwoFactorEndToEnd : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalAccountService> service;
    std::unique_ptr<AppDriver> app;

    // False also when no shown switch is found, so a missing profile reads as switched off.
    bool switchedOn() const
    {
        const auto *toggle = requireChild<QAbstractButton>(app->window(), QStringLiteral("twoFactorSwitch"), Among::Shown);
        return toggle && toggle->isChecked();
    }

    // Types the code key by key into whichever code field is shown, whether in the setup, disable
    // or renewal form.
    void enterCode(const QString &code) const
    {
        REQUIRE_CHILD(QLineEdit, field, app->window(), QStringLiteral("twoFactorCodeField"), Among::Shown);
        QTest::keyClicks(field, code);
    }

    // The text the window's transient message host shows at the moment, compared with catalogue
    // strings after each action.
    QString message() const { return TransientMessageHost::of(app->window())->currentMessage(); }

    // The secret as the setup form shows it, and the recovery codes in the order their labels are
    // found.
    struct TwoFactorKeys
    {
        QString secret;
        QStringList recoveryCodes;
    };

    // Signs up, signs in and switches two-factor authentication on from the profile.
    TwoFactorKeys signUpWithTwoFactor()
    {
        TwoFactorKeys keys;
        app->signUp(QStringLiteral("Kiss Anna"), email, password);
        app->signIn(email, password);
        app->openProfile();
        // Already on means there was no setup form to read, so the keys come back empty and the
        // caller's checks fail.
        if (switchedOn())
            return keys;

        app->press("twoFactorSwitch");
        // qWaitFor rather than QTRY_VERIFY, because the QTRY macros return without a value and
        // this method returns keys; a timeout yields what was gathered so far.
        if (!QTest::qWaitFor([this] { return app->onScreen<QWidget>("twoFactorSetupForm") != nullptr; }, 15000))
            return keys;
        const auto *secret = requireChild<SelectableText>(app->window(), QStringLiteral("twoFactorSecret"), Among::Shown);
        if (!secret)
            return keys;
        keys.secret = secret->text();
        // The code is computed from the secret the window showed, so enabling only succeeds if the
        // shown secret matches the one the service keeps.
        enterCode(authenticatorCode(keys.secret));
        app->press("twoFactorEnableButton");
        if (!QTest::qWaitFor([this] { return app->onScreen<QWidget>("recoveryCodesView") != nullptr; }, 15000))
            return keys;
        const auto *codes = requireChild<QWidget>(app->window(), QStringLiteral("recoveryCodes"), Among::Shown);
        if (!codes)
            return keys;
        // Every label under the codes widget is taken as one code, so the list length is the
        // number of codes issued.
        for (const QLabel *shown : codes->findChildren<QLabel *>())
            keys.recoveryCodes.append(shown->text());
        return keys;
    }

    // Signs in with the password and, when asked, the code; true once home shows.
    bool signInWithCode(const QString &field, const QString &code)
    {
        app->type("emailField", email);
        app->type("passwordField", password);
        app->press("loginButton");
        // False if the code step never appears, for example when the password alone signs in or is
        // refused.
        if (!QTest::qWaitFor([this] { return app->onScreen<QWidget>("signInCodeStep") != nullptr; }, 15000))
            return false;
        // Only the recovery field sits behind the switch button; any other field name is looked up
        // as the step first shows it.
        if (field == QLatin1StringView("signInRecoveryCodeField"))
            app->press("signInCodeSwitchButton");
        auto *input = requireChild<QLineEdit>(app->window(), field, Among::Shown);
        if (!input)
            return false;
        QTest::keyClicks(input, code);
        app->press("signInCodeButton");
        // True only once the router reaches home; a refused code leaves the location at "/login"
        // and this returns false after 15 seconds.
        return QTest::qWaitFor([this] { return app->location() == QLatin1StringView("/"); }, 15000);
    }

    void signOutFromHome() const
    {
        app->press("homeSignOutButton");
        QTRY_COMPARE(app->location(), QStringLiteral("/login"));
    }

private slots:
    void initTestCase()
    {
        useCatalogue("en");
#ifndef Q_OS_WIN // there the service host runs it
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("oathtool")).isEmpty(), "oathtool (Debian package oathtool) is missing");
#endif
    }

    void init()
    {
        service = std::make_unique<LocalAccountService>();
        app = std::make_unique<AppDriver>(*service);
        app->start();
        QTRY_COMPARE(app->location(), QStringLiteral("/login"));
    }

    void cleanup()
    {
        // The driver holds a reference to the service, so it goes first.
        app.reset();
        service.reset();
    }

    void onWithAnAuthenticatorCodeAndOffWithARecoveryCode()
    {
        const QStringList recoveryCodes = signUpWithTwoFactor().recoveryCodes;
        QVERIFY(!recoveryCodes.isEmpty());
        QTRY_VERIFY(switchedOn());
        app->press("recoveryCodesDoneButton");
        QTRY_VERIFY(!app->onScreen<QWidget>("twoFactorSetupDialog"));
        QTRY_COMPARE(message(), AppLocalizations::of().t(u"profile.twoFactorEnabled"));

        app->press("twoFactorSwitch");
        QTRY_VERIFY(app->onScreen<QWidget>("twoFactorDisableDialog"));
        // A recovery code is accepted in place of an authenticator code to switch the feature off.
        enterCode(recoveryCodes.constFirst());
        app->press("twoFactorDisableButton");
        QTRY_VERIFY_WITH_TIMEOUT(!app->onScreen<QWidget>("twoFactorDisableDialog"), 15000);
        QTRY_VERIFY(!switchedOn());
        QTRY_COMPARE(message(), AppLocalizations::of().t(u"profile.twoFactorDisabled"));
    }

    // Once two-factor authentication is on, the password alone no longer signs in: the code
    // of the authenticator app does, and so does each recovery code, once.
    void signInAsksForTheCode()
    {
        const TwoFactorKeys keys = signUpWithTwoFactor();
        // The recovery-code checks below need at least one code, and the empty secret would mean
        // setup stopped early.
        QVERIFY(!keys.secret.isEmpty() && keys.recoveryCodes.size() > 1);
        app->press("recoveryCodesDoneButton");
        QTRY_VERIFY(!app->onScreen<QWidget>("twoFactorSetupDialog"));
        app->press("signOutRow");
        QTRY_COMPARE(app->location(), QStringLiteral("/login"));

        QVERIFY(signInWithCode("signInOneTimeCodeField", authenticatorCode(keys.secret, true)));
        signOutFromHome();

        QVERIFY(signInWithCode("signInRecoveryCodeField", keys.recoveryCodes.constFirst()));
        QTRY_COMPARE(message(), AppLocalizations::of().t(u"auth.recoveryCodeUsed"));
        signOutFromHome();

        // The recovery code just spent is refused the second time, so home never shows and the
        // banner on the code step carries the refusal.
        QVERIFY(!signInWithCode("signInRecoveryCodeField", keys.recoveryCodes.constFirst()));
        auto *refusal = app->onScreen<ErrorBanner>("signInCodeError");
        QTRY_VERIFY(refusal && !refusal->message().isEmpty());
        QCOMPARE(app->location(), QStringLiteral("/login"));
    }

    // The profile counts the recovery codes left, and a current authenticator code renews them:
    // the new set is shown, the count is whole again, and a code of the old set no longer works.
    void recoveryCodesAreCountedAndRenewed()
    {
        const TwoFactorKeys keys = signUpWithTwoFactor();
        QVERIFY(!keys.secret.isEmpty() && keys.recoveryCodes.size() > 1);
        // Builds the expected row subtitle: the plural form is chosen by the total count and
        // "left" is filled in, so one spent code gives codesLeft(count - 1, count).
        const auto codesLeft = [](int left, int count) {
            return AppLocalizations::of().plural(u"profile.recoveryCodesLeft", count, {{QStringLiteral("left"), left}});
        };
        app->press("recoveryCodesDoneButton");
        QTRY_VERIFY(!app->onScreen<QWidget>("twoFactorSetupDialog"));
        REQUIRE_CHILD(ProfileActionTile, row, app->window(), QStringLiteral("recoveryCodesRow"), Among::Shown);
        // The number shown at setup is taken as the full set size that renewal must restore.
        const int count = int(keys.recoveryCodes.size());
        QTRY_COMPARE(row->subtitle(), codesLeft(count, count));

        // A code of the old set spent on a sign-in counts down.
        app->press("signOutRow");
        QTRY_COMPARE(app->location(), QStringLiteral("/login"));
        // Only the first code is spent here; the second stays unspent so it can show later that
        // renewal voids the whole old set, not just used codes.
        QVERIFY(signInWithCode("signInRecoveryCodeField", keys.recoveryCodes.constFirst()));
        app->openProfile();
        REQUIRE_CHILD(ProfileActionTile, counted, app->window(), QStringLiteral("recoveryCodesRow"), Among::Shown);
        QTRY_COMPARE(counted->subtitle(), codesLeft(count - 1, count));

        app->press("recoveryCodesRow");
        QTRY_VERIFY(app->onScreen<QWidget>("newRecoveryCodesForm"));
        enterCode(authenticatorCode(keys.secret, true));
        app->press("newRecoveryCodesButton");
        QTRY_VERIFY_WITH_TIMEOUT(app->onScreen<QWidget>("recoveryCodesView"), 15000);
        REQUIRE_CHILD(QWidget, renewed, app->window(), QStringLiteral("recoveryCodes"), Among::Shown);
        QStringList newCodes;
        for (const QLabel *shown : renewed->findChildren<QLabel *>())
            newCodes.append(shown->text());
        QCOMPARE(newCodes.size(), count);
        // The unspent old code is not reissued in the new set.
        QVERIFY(!newCodes.contains(keys.recoveryCodes.at(1)));
        app->press("recoveryCodesDoneButton");
        QTRY_VERIFY(!app->onScreen<QWidget>("newRecoveryCodesDialog"));
        // The same tile found before renewal is checked again, so the count must update in place
        // without reopening the profile.
        QTRY_COMPARE(counted->subtitle(), codesLeft(count, count));

        app->press("signOutRow");
        QTRY_COMPARE(app->location(), QStringLiteral("/login"));
        // An old code never spent is still refused once the set is renewed.
        QVERIFY(!signInWithCode("signInRecoveryCodeField", keys.recoveryCodes.at(1)));
        // The refusal leaves the window on the code step; going back returns to the email and
        // password fields that signInWithCode fills.
        app->press("signInCodeBackButton");
        QVERIFY(signInWithCode("signInRecoveryCodeField", newCodes.constFirst()));
    }
};

QTEST_MAIN(TestTwoFactorEndToEnd)
#include "test_two_factor_e2e.moc"
