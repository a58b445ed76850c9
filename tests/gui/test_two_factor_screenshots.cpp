/*
 * Drives the two-factor dialogs through their loading, start-error, form, form-error,
 * recovery-codes and disable states against a stub HTTP server and grabs the window after each
 * one, for every pairing of language catalogue and theme. Each pass of the inner loop builds a
 * fresh fixture with setUp, signs in, scripts the server reply before the dialog that needs it is
 * opened, and ends with tearDown. Each dialog's task is awaited once the dialog is closed, so the
 * next open starts after the previous dialog has finished.
 */
#include "await_task.h"
#include "core/theme/app_theme.h"
#include "core/theme/current_theme.h"
#include "profile_screen_fixture.h"
#include "stub_http_server.h"
#include "test_scope.h"
#include "two_factor_dialog_fixture.h"

#include <QDir>
#include <QtTest>

using Reply = StubHttpServer::Reply;

// Renders each state of the two-factor dialogs in both themes and both built-in languages to PNG
// files for people to look at (in OBRALIN_SCREENSHOT_DIR).
class TestTwoFactorScreenshots : public QObject, private TwoFactorDialogFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(prepareAsStartUp()); }

    // Leaves two-factor-<state>-<language>-<theme>.png.
    void rendersEachState()
    {
        QVERIFY(QDir().mkpath(QStringLiteral(OBRALIN_SCREENSHOT_DIR)));
        for (const char *language : {"en", "hu"}) {
            useCatalogue(QString::fromLatin1(language));
            for (const auto &[themeName, theme] : {std::pair{"light", AppTheme::light()}, std::pair{"dark", AppTheme::dark()}}) {
                CurrentTheme::apply(theme);
                // Language and theme name are captured by value for the file name, for example
                // two-factor-form-hu-dark.png; the short wait gives pending paint events time to
                // run before the grab, and a failed save fails the test.
                const auto save = [&, language, themeName](const char *state) {
                    QTest::qWait(50);
                    QVERIFY(window->grab().save(QStringLiteral(OBRALIN_SCREENSHOT_DIR "/two-factor-%1-%2-%3.png")
                                                    .arg(QLatin1StringView(state), QLatin1StringView(language), QLatin1StringView(themeName))));
                };
                setUp();
                signIn(false);
                // The setup request is made to hang so the dialog stays in its loading state long
                // enough to be captured; cancelling is what lets the task finish.
                server->on("POST", "/auth/2fa/setup", Reply::hang());
                QCoro::Task<std::optional<bool>> opened = open(Dialog::Setup);
                settle();
                save("loading");
                click(QStringLiteral("twoFactorCancelButton"));
                awaitTask(std::move(opened));

                server->on("POST", "/auth/2fa/setup", Reply::json(503, QJsonObject{{"detail", "A szolgáltatás karbantartás alatt áll."}}));
                opened = open(Dialog::Setup);
                // Polls until the 503 reply has surfaced as the dialog's error, so the capture
                // shows the message rather than the loading state.
                QTRY_VERIFY(!error().isEmpty());
                settle();
                save("start-error");
                click(QStringLiteral("twoFactorCancelButton"));
                awaitTask(std::move(opened));

                // The enable route first rejects the code, then is replaced with the codes reply,
                // so a second click of the same button reaches the recovery codes view.
                server->on("POST", "/auth/2fa/enable", Reply::json(400, QJsonObject{{"detail", "Érvénytelen kód."}}));
                openSetupForm(opened);
                settle();
                save("form");
                enterCode(QStringLiteral("123456"));
                click(QStringLiteral("twoFactorEnableButton"));
                QTRY_VERIFY(!error().isEmpty());
                save("form-error");
                server->on("POST", "/auth/2fa/enable", codesReply(newCodes));
                click(QStringLiteral("twoFactorEnableButton"));
                QTRY_VERIFY(shows(QStringLiteral("recoveryCodesView")));
                save("codes");
                click(QStringLiteral("recoveryCodesDoneButton"));
                awaitTask(std::move(opened));

                opened = open(Dialog::Disable);
                settle();
                save("disable");
                click(QStringLiteral("twoFactorDisableButton"));
                save("disable-error");
                click(QStringLiteral("twoFactorCancelButton"));
                awaitTask(std::move(opened));
                tearDown();
            }
        }
        // Leaves the process in English with the light theme rather than in the last pairing,
        // Hungarian and dark.
        useCatalogue("en");
        CurrentTheme::apply(AppTheme::light());
    }
};

QTEST_MAIN(TestTwoFactorScreenshots)
#include "test_two_factor_screenshots.moc"
