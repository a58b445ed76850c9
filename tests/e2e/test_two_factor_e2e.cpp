#include "app_driver.h"
#include "core/localization/app_localizations.h"
#include "core/ui/transient_message_host.h"
#include "test_scope.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>

using obralin::testing::LocalAccountService;

namespace {

const QString password = QStringLiteral("Titkos-jelszo-123");

// The code an authenticator app shows for the secret now.
QString authenticatorCode(const QString &secret)
{
    QProcess oathtool;
    oathtool.start(QStringLiteral("oathtool"), {QStringLiteral("--totp"), QStringLiteral("--base32"), secret});
    if (!oathtool.waitForFinished() || oathtool.exitCode() != 0)
        return {};
    return QString::fromLatin1(oathtool.readAllStandardOutput()).trimmed();
}

} // namespace

// Two-factor authentication switched on and off through the real window against the real
// account service, with the code of an authenticator app.
class TestTwoFactorEndToEnd : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LocalAccountService> service;
    std::unique_ptr<AppDriver> app;

    bool switchedOn() const { return app->onScreen<QAbstractButton>("twoFactorSwitch")->isChecked(); }

    void enterCode(const QString &code) const
    {
        auto *field = app->onScreen<QLineEdit>("twoFactorCodeField");
        QVERIFY(field);
        QTest::keyClicks(field, code);
    }

    QString message() const
    {
        return TransientMessageHost::of(app->onScreen<QWidget>("profileContent"))->currentMessage();
    }

private slots:
    void initTestCase()
    {
        useCatalogue("en");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("oathtool")).isEmpty(), "oathtool (Debian package oathtool) is missing");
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
        app.reset();
        service.reset();
    }

    void onWithAnAuthenticatorCodeAndOffWithARecoveryCode()
    {
        app->signUp(QStringLiteral("Kiss Anna"), QStringLiteral("anna@example.hu"), password);
        app->signIn(QStringLiteral("anna@example.hu"), password);
        app->openProfile();
        QVERIFY(!switchedOn());

        app->press("twoFactorSwitch");
        QTRY_VERIFY_WITH_TIMEOUT(app->onScreen<QWidget>("twoFactorSetupForm"), 15000);
        const QString secret = app->onScreen<QLabel>("twoFactorSecret")->text();
        const QString code = authenticatorCode(secret);
        QCOMPARE(code.size(), 6);
        enterCode(code);
        app->press("twoFactorEnableButton");
        QTRY_VERIFY_WITH_TIMEOUT(app->onScreen<QWidget>("recoveryCodesView"), 15000);
        QStringList recoveryCodes;
        for (QLabel *shown : app->onScreen<QWidget>("recoveryCodes")->findChildren<QLabel *>())
            recoveryCodes.append(shown->text());
        QVERIFY(!recoveryCodes.isEmpty());
        QTRY_VERIFY(switchedOn());
        app->press("recoveryCodesDoneButton");
        QTRY_VERIFY(!app->onScreen<QWidget>("twoFactorSetupDialog"));
        QTRY_COMPARE(message(), AppLocalizations::of().t(u"profile.twoFactorEnabled"));

        app->press("twoFactorSwitch");
        QTRY_VERIFY(app->onScreen<QWidget>("twoFactorDisableDialog"));
        enterCode(recoveryCodes.constFirst());
        app->press("twoFactorDisableButton");
        QTRY_VERIFY_WITH_TIMEOUT(!app->onScreen<QWidget>("twoFactorDisableDialog"), 15000);
        QTRY_VERIFY(!switchedOn());
        QTRY_COMPARE(message(), AppLocalizations::of().t(u"profile.twoFactorDisabled"));
    }
};

QTEST_MAIN(TestTwoFactorEndToEnd)
#include "test_two_factor_e2e.moc"
