/*
 * Renders the splash screen and the signed-out auth screens through a GuiFixture and saves a
 * window grab as a PNG for every view, language and theme. The data function builds a table of
 * named lambdas. Each lambda brings one screen into a chosen state and returns it, or returns null
 * if a setup step fails. The test function runs each lambda once per language and theme, each time
 * in a fresh fixture, then checks a corner pixel against the theme background. Before deleting the
 * screen it waits until no loading button is busy. Rows that need a server state register stubbed
 * HTTP replies before the screen is shown.
 */
#include "gui_fixture.h"
#include "required_child.h"
#include "test_scope.h"

#include "await_task.h"
#include "core/localization/app_localizations.h"
#include "core/router/app_router.h"
#include "core/router/splash_screen.h"
#include "core/theme/app_fonts.h"
#include "core/theme/current_theme.h"
#include "core/ui/loading_button.h"
#include "core/ui/transient_message_host.h"
#include "features/auth/presentation/screens/forgot_password_screen.h"
#include "features/auth/presentation/screens/login_screen.h"
#include "features/auth/presentation/screens/register_screen.h"
#include "features/auth/presentation/screens/verify_email_screen.h"

#include <QDir>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QVariantAnimation>
#include <QtTest>

#include <algorithm>
#include <functional>

Q_DECLARE_METATYPE(AppTheme)

namespace {

using ShowView = std::function<QWidget *(GuiFixture &)>;

// Each is false, the test having failed with the name, when the screen has no such widget.
bool fill(QWidget *screen, const QString &field, const QString &text)
{
    // The widget name is the field name plus "Input", so "emailField" looks for a child named
    // "emailFieldInput"; the pointer's conversion to bool is the result.
    auto *edit = requireChild<QLineEdit>(screen, field + QStringLiteral("Input"));
    if (edit)
        edit->setText(text);
    return edit;
}

bool press(QWidget *screen, const QString &button)
{
    auto *target = requireChild<QPushButton>(screen, button);
    if (target)
        QTest::mouseClick(target, Qt::LeftButton);
    return target;
}

} // namespace

// Registering ShowView lets it serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(ShowView)

// Renders the splash screen and the signed-out screens in both themes and both built-in
// languages to PNG files for people to look at (in OBRALIN_SCREENSHOT_DIR), and checks that
// each shows on the theme's window background. A screen with one beneath it shows its back
// button.
class TestAuthScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(AppFonts::load());
        QVERIFY(QDir().mkpath(QStringLiteral(OBRALIN_SCREENSHOT_DIR)));
    }

    void rendersTheView_data()
    {
        QTest::addColumn<ShowView>("show");
        QTest::addColumn<QString>("view");

        // The first element names the row and becomes the first part of each PNG file name; a
        // lambda returning null makes rendersTheView fail at its QVERIFY.
        const QList<std::pair<QString, ShowView>> views{
            {"splash",
             [](GuiFixture &h) -> QWidget * {
                 auto *splash = new SplashScreen;
                 h.place(splash);
                 // After the entrance, in the middle of a pulse.
                 const auto *intro = requireChild<QVariantAnimation>(splash, QStringLiteral("intro"));
                 const auto entered = [intro] { return intro->state() == QAbstractAnimation::Stopped; };
                 // The leading intro check keeps qWaitFor from calling entered with a null
                 // animation; if the animation never stops within qWaitFor's default timeout, the
                 // row gets null.
                 return intro && QTest::qWaitFor(entered) ? splash : nullptr;
             }},
            {"sign-in", [](GuiFixture &h) -> QWidget * { return h.show<LoginScreen>(); }},
            {"sign-in-messages",
             [](GuiFixture &h) -> QWidget * {
                 auto *screen = h.show<LoginScreen>();
                 // Only the email is filled before pressing sign in, so the form is submitted
                 // without a password; a replacing transient message is then shown on top of the
                 // result.
                 if (!fill(screen, "emailField", "anna@example.h") || !press(screen, "loginButton"))
                     return nullptr;
                 h.messages().showReplacing(QStringLiteral("Hibás email vagy jelszó."));
                 return screen;
             }},
            {"sign-in-busy",
             [](GuiFixture &h) -> QWidget * {
                 // The hanging reply keeps the login request unanswered, so the grab catches the
                 // button while it is busy; the 3 second transfer timeout below is what ends it.
                 h.server->on("POST", QStringLiteral("/auth/login"), StubHttpServer::Reply::hang());
                 auto *screen = h.show<LoginScreen>();
                 const bool sent = fill(screen, "emailField", "anna@example.hu")
                     && fill(screen, "passwordField", "abcdefgh") && press(screen, "loginButton");
                 return sent ? screen : nullptr;
             }},
            {"sign-in-code-refused",
             [](GuiFixture &h) -> QWidget * {
                 const auto refusal = [](const QString &reason) {
                     return StubHttpServer::Reply::json(
                         401, QJsonObject{{"detail", reason}, {"errors", QJsonObject{{"otp_code", reason}}}});
                 };
                 // The first refusal's reason is a placeholder; this step only needs the reply to
                 // reveal the one-time code field.
                 h.server->on("POST", QStringLiteral("/auth/login"), refusal(QStringLiteral("?")));
                 auto *screen = h.show<LoginScreen>();
                 auto *code = requireChild<QLineEdit>(screen, QStringLiteral("signInOneTimeCodeField"));
                 const auto *error = requireChild<QWidget>(screen, QStringLiteral("signInCodeError"));
                 const bool sent = code && error && fill(screen, "emailField", "anna@example.hu")
                     && fill(screen, "passwordField", "abcdefgh") && press(screen, "loginButton");
                 if (!sent || !QTest::qWaitFor([code] { return code->isVisible(); }))
                     return nullptr;
                 // The second refusal carries the translated verify error, so the error the screen
                 // shows matches the current catalogue.
                 h.server->on("POST", QStringLiteral("/auth/login"),
                             refusal(AppLocalizations::of().t(u"twoFactor.verifyError")));
                 code->setText(QStringLiteral("123456"));
                 return press(screen, "signInCodeButton") && QTest::qWaitFor([error] { return error->isVisible(); })
                     ? screen
                     : nullptr;
             }},
            {"registration",
             [](GuiFixture &h) -> QWidget * {
                 // Pushing a route first puts a screen beneath this one, so the grab includes the
                 // back button.
                 h.router().push(QStringLiteral("/register"));
                 return h.show<RegisterScreen>();
             }},
            {"verification",
             [](GuiFixture &h) -> QWidget * {
                 return h.show<VerifyEmailScreen>(QStringLiteral("kiss.anna+hirlevel@example.hu"));
             }},
            {"reset",
             [](GuiFixture &h) -> QWidget * {
                 // As with registration, the pushed route makes the back button show.
                 h.router().push(QStringLiteral("/forgot-password"));
                 return h.show<ForgotPasswordScreen>();
             }},
            {"reset-sent",
             [](GuiFixture &h) -> QWidget * {
                 h.server->on("POST", QStringLiteral("/auth/forgot-password"),
                             StubHttpServer::Reply::json(200, QJsonObject{{"message", "sent"}}));
                 auto *screen = h.show<ForgotPasswordScreen>();
                 const bool sent = fill(screen, "emailField", "kiss.anna@example.hu") && press(screen, "sendButton");
                 // The stubbed 200 reply should move the screen to its sent state; the row fails
                 // if isSent does not turn true within qWaitFor's default timeout.
                 return sent && QTest::qWaitFor([screen] { return screen->isSent(); }) ? screen : nullptr;
             }},
        };
        for (const auto &[view, show] : views)
            QTest::newRow(qPrintable(view)) << show << view;
    }

    void rendersTheView()
    {
        QFETCH(ShowView, show);
        QFETCH(QString, view);

        // Language is the outer loop and theme the inner one, giving four images per row, for
        // example "sign-in-hu-dark.png".
        for (const QString &language : {QStringLiteral("hu"), QStringLiteral("en")}) {
            useCatalogue(language);
            for (const auto &[themeName, theme] : {std::pair{"light", AppTheme::light()}, {"dark", AppTheme::dark()}}) {
                CurrentTheme::apply(theme);
                // Short enough that the busy form's unanswered request ends within the row.
                GuiFixture harness(TransferTimeouts{std::chrono::seconds(30), std::chrono::seconds(3)});
                harness.start();
                // A fixed window size keeps every image the same size, whatever the view, language
                // or theme.
                harness.window->resize(520, 900);
                QWidget *screen = show(harness);
                QVERIFY(screen);
                // Gives the event loop 50 ms to handle pending layout and paint work before the
                // window is grabbed.
                QTest::qWait(50);

                const QImage image = harness.window->grab().toImage();
                const QString file = QStringLiteral(OBRALIN_SCREENSHOT_DIR "/%1-%2-%3.png").arg(view, language, themeName);
                QVERIFY(image.save(file));
                // Point (2, height - 2) sits two pixels in from the bottom-left corner, where the
                // window background should show through rather than screen content.
                QCOMPARE(QColor(image.pixel(2, image.height() - 2)).rgb(), theme.palette.background.rgb());

                // Requests end before the registry that sent them goes.
                const QList<LoadingButton *> buttons = screen->findChildren<LoadingButton *>();
                // Waits up to 10000 ms for every loading button on the screen to leave its busy
                // state.
                QTRY_VERIFY_WITH_TIMEOUT(
                    std::none_of(buttons.cbegin(), buttons.cend(), [](const LoadingButton *b) { return b->isBusy(); }),
                    10000);
                // Deleting the screen here, while the harness is still alive, comes before the
                // harness is destroyed at the end of this iteration.
                delete screen;
            }
        }
    }
};

// Creates the application object and runs the private slots, with initTestCase first.
QTEST_MAIN(TestAuthScreenshots)
#include "test_auth_screenshots.moc"
