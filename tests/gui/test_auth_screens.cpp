/*
 * Tests the four signed-out screens, sign-in, registration, password reset and email verification,
 * each built in a fresh GuiFixture whose service is a scripted stub and whose store starts empty.
 * A test types and clicks through child widgets found by object name, where a field's input,
 * message and reveal toggle are its name plus Input, Error and Reveal, then checks the messages
 * under fields, the bodies the stub received, the router's stack and the transient message host.
 * Data-driven tests take their rows from the matching _data function through QFETCH.
 */
#include "accessibility_check.h"
#include "gui_fixture.h"
#include "required_child.h"
#include "test_scope.h"

#include "await_task.h"

#include "core/localization/app_localizations.h"
#include "core/router/app_router.h"
#include "core/ui/circular_progress.h"
#include "core/ui/error_banner.h"
#include "core/ui/loading_button.h"
#include "core/ui/transient_message_host.h"
#include "features/auth/presentation/screens/forgot_password_screen.h"
#include "features/auth/presentation/screens/login_screen.h"
#include "features/auth/presentation/screens/register_screen.h"
#include "features/auth/presentation/screens/verify_email_screen.h"
#include "features/auth/presentation/widgets/address_notice.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <functional>

// Registers the stub reply and the screen-building function as metatypes, so they can be columns
// of QTest data tables.
Q_DECLARE_METATYPE(StubHttpServer::Reply)
Q_DECLARE_METATYPE(std::function<QWidget *(GuiFixture &)>)

namespace {

QString t(const char *key)
{
    // Looks the key up in the catalogue in use at the moment of the call, so an expected text
    // follows whatever language useCatalogue last chose.
    return AppLocalizations::of().t(QString::fromLatin1(key));
}

void type(const QWidget *screen, const QString &field, const QString &text)
{
    REQUIRE_CHILD(QLineEdit, edit, screen, field + QStringLiteral("Input"));
    // Cleared first, so the text replaces what the field held.
    edit->clear();
    // As typed, also letters that key events of QTest cannot spell.
    edit->insert(text);
}

// The message under a field; empty when none is shown.
QString messageUnder(const QWidget *screen, const QString &field)
{
    const auto *message = requireChild<QLabel>(screen, field + QStringLiteral("Error"));
    // A missing label and a hidden one both count as no message, even if the hidden label still
    // holds an earlier text.
    return message && !message->isHidden() ? message->text() : QString();
}

void click(const QWidget *screen, const QString &button)
{
    REQUIRE_CHILD(QAbstractButton, target, screen, button);
    QTest::mouseClick(target, Qt::LeftButton);
}

StubHttpServer::Reply refusal(const QString &detail)
{
    // A 400 reply whose detail is a plain string, which the screens show as a transient message.
    return StubHttpServer::Reply::json(400, QJsonObject{{QStringLiteral("detail"), detail}});
}

// The service's refusal of a sign-in that lacks a right two-factor code.
StubHttpServer::Reply codeRefusal(const QString &reason)
{
    // Status 401 with otp_code named under errors; the rows of
    // codeStepFollowsOnlyARequestForTheCode show that a 401 without errors, or a 400 that names
    // otp_code, does not open the code step.
    return StubHttpServer::Reply::json(
        401, QJsonObject{{QStringLiteral("detail"), QStringLiteral("Two-factor code needed")},
                         {QStringLiteral("errors"), QJsonObject{{QStringLiteral("otp_code"), reason}}}});
}

} // namespace

// The four signed-out screens, built from a registry whose service is scripted, driven
// through their widgets.
class TestAuthScreens : public QObject
{
    Q_OBJECT

private:
    // Replaced in init before each test and dropped in cleanup, so no request log, reply script or
    // screen carries over between tests.
    std::unique_ptr<GuiFixture> harness;

    // Lets a request that should not go out have its chance to reach the service.
    void expectNothingSent()
    {
        // 150 ms gives an asynchronous request time to reach the stub before the log is checked
        // for emptiness.
        QTest::qWait(150);
        QVERIFY(harness->server->requests().isEmpty());
    }

    // Fills the sign-in form and submits it.
    LoginScreen *signInAsking()
    {
        auto *screen = harness->show<LoginScreen>();
        // Spaces around both values: the address should arrive trimmed and the password unchanged.
        type(screen, QStringLiteral("emailField"), QStringLiteral("  anna@example.hu  "));
        type(screen, QStringLiteral("passwordField"), QStringLiteral(" pass word "));
        click(screen, QStringLiteral("loginButton"));
        return screen;
    }

    static QString errorBannerText(const QWidget *screen)
    {
        const auto *banner = requireChild<ErrorBanner>(screen, QStringLiteral("signInCodeError"));
        // A missing or hidden banner reads as empty, like messageUnder.
        return banner && !banner->isHidden() ? banner->message() : QString();
    }

    // Nobody signed in; a reply that takes longer than receiveTimeout fails as a time-out.
    static std::unique_ptr<GuiFixture> signedOut(std::chrono::milliseconds receiveTimeout = std::chrono::seconds(30))
    {
        // The first timeout is fixed at thirty seconds; only the receive timeout varies between
        // tests.
        auto fixture = std::make_unique<GuiFixture>(TransferTimeouts{std::chrono::seconds(30), receiveTimeout});
        fixture->start();
        return fixture;
    }

private slots:
    // English once for the whole case, so t() and the screens agree; tests that switch language
    // switch back.
    void initTestCase() { useCatalogue(QStringLiteral("en")); }
    void init() { harness = signedOut(); }
    void cleanup() { harness.reset(); }

    void loginShowsEveryMessageAndSendsNothing_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("emailMessage");
        QTest::addColumn<QString>("passwordMessage");

        // Each row gives what is typed and the message expected under each field, empty where
        // none; the empty form gets both required messages.
        QTest::newRow("empty form") << "" << "" << t("validators.emailRequired") << t("validators.passwordRequired");
        // A top label of one letter is refused as an address, and seven characters are too short
        // for a password.
        QTest::newRow("one-letter top label, seven characters")
            << "anna@example.h" << "abcdefg" << t("validators.emailInvalid") << t("validators.passwordLength");
        // The accented local part is refused while eight characters pass, so only the address gets
        // a message; with the row above this puts the password minimum at eight.
        QTest::newRow("accented address") << "andré@example.hu" << "abcdefgh" << t("validators.emailInvalid") << "";
    }

    void loginShowsEveryMessageAndSendsNothing()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, emailMessage);
        QFETCH(QString, passwordMessage);

        auto *screen = harness->show<LoginScreen>();
        type(screen, QStringLiteral("emailField"), email);
        type(screen, QStringLiteral("passwordField"), password);
        click(screen, QStringLiteral("loginButton"));

        QCOMPARE(messageUnder(screen, QStringLiteral("emailField")), emailMessage);
        QCOMPARE(messageUnder(screen, QStringLiteral("passwordField")), passwordMessage);
        REQUIRE_CHILD(LoadingButton, button, screen, QStringLiteral("loginButton"));
        // The button never went busy, so no submission started.
        QVERIFY(!button->isBusy());
        expectNothingSent();
    }

    void loginSendsTheTrimmedAddressAndThePasswordAsTyped()
    {
        // A refusal, so the request ends quickly and the form can be checked after a failed
        // attempt.
        harness->server->on("POST", QStringLiteral("/auth/login"), refusal(QStringLiteral("No such account")));
        auto *screen = harness->show<LoginScreen>();
        type(screen, QStringLiteral("emailField"), QStringLiteral("  anna@example.hu  "));
        type(screen, QStringLiteral("passwordField"), QStringLiteral(" pass word "));
        click(screen, QStringLiteral("loginButton"));

        // The request is asynchronous, so QTRY waits for the stub to log exactly one body before
        // reading it.
        QTRY_COMPARE(harness->bodiesSentTo(QStringLiteral("/auth/login")).size(), 1);
        const QJsonObject body = harness->bodiesSentTo(QStringLiteral("/auth/login")).constFirst();
        QCOMPARE(body.value(QStringLiteral("email")).toString(), QStringLiteral("anna@example.hu"));
        // The address lost its surrounding spaces, but the password kept every one, inner and
        // outer.
        QCOMPARE(body.value(QStringLiteral("password")).toString(), QStringLiteral(" pass word "));
        // The failure leaves the fields as they were.
        QTRY_COMPARE(harness->messages().currentMessage(), QStringLiteral("No such account"));
        REQUIRE_CHILD(QLineEdit, email, screen, QStringLiteral("emailFieldInput"));
        // The sent address was trimmed, yet the field still shows what was typed.
        QCOMPARE(email->text(), QStringLiteral("  anna@example.hu  "));
    }

    void busyButtonShowsASpinnerAndIgnoresFurtherSubmits()
    {
        // The peer never answers; the request gives up after a while, long enough to look at
        // the busy form even on a loaded machine.
        harness = signedOut(std::chrono::seconds(3));
        // The stub never answers, so only the three-second receive timeout ends the request; the
        // ten-second QTRY below leaves room for it.
        harness->server->on("POST", QStringLiteral("/auth/login"), StubHttpServer::Reply::hang());
        auto *screen = harness->show<LoginScreen>();
        REQUIRE_CHILD(LoadingButton, button, screen, QStringLiteral("loginButton"));
        REQUIRE_CHILD(CircularProgress, spinner, button, QString());
        REQUIRE_CHILD(QLineEdit, password, screen, QStringLiteral("passwordFieldInput"));
        type(screen, QStringLiteral("emailField"), QStringLiteral("anna@example.hu"));
        type(screen, QStringLiteral("passwordField"), QStringLiteral("abcdefgh"));
        click(screen, QStringLiteral("loginButton"));

        // Once one request is logged, the button must be busy: disabled, its text emptied and its
        // spinner turning.
        QTRY_COMPARE(harness->server->requests().size(), 1);
        QVERIFY(button->isBusy());
        QVERIFY(!button->isEnabled());
        QVERIFY(button->text().isEmpty());
        // The text is empty while busy, but the accessible name keeps the label, so a screen
        // reader still hears the button.
        QCOMPARE(button->accessibleName(), t("auth.login"));
        QVERIFY(spinner->isVisible() && spinner->isSpinning());

        // A click and a Return in the password field while busy; 150 ms later the log must still
        // hold the single request.
        click(screen, QStringLiteral("loginButton"));
        QTest::keyClick(password, Qt::Key_Return);
        QTest::qWait(150);
        QCOMPARE(harness->server->requests().size(), 1);

        // Once the request gives up, the form is free again.
        QTRY_VERIFY_WITH_TIMEOUT(!button->isBusy(), 10000);
        QVERIFY(button->isEnabled());
        QCOMPARE(button->text(), t("auth.login"));
        QVERIFY(!spinner->isVisible() && !spinner->isSpinning());
        // The time-out surfaces as some transient message; its wording is not checked.
        QVERIFY(!harness->messages().currentMessage().isEmpty());
    }

    void aSecondFailureReplacesTheFirstMessage()
    {
        auto *screen = harness->show<LoginScreen>();
        type(screen, QStringLiteral("emailField"), QStringLiteral("anna@example.hu"));
        type(screen, QStringLiteral("passwordField"), QStringLiteral("abcdefgh"));

        harness->server->on("POST", QStringLiteral("/auth/login"), refusal(QStringLiteral("First refusal")));
        click(screen, QStringLiteral("loginButton"));
        QTRY_COMPARE(harness->messages().currentMessage(), QStringLiteral("First refusal"));

        // Scripting the path again replaces the earlier answer, so the second attempt gets the
        // second refusal.
        harness->server->on("POST", QStringLiteral("/auth/login"), refusal(QStringLiteral("Second refusal")));
        REQUIRE_CHILD(LoadingButton, button, screen, QStringLiteral("loginButton"));
        // A busy button ignores clicks, so the test waits for the first attempt to finish before
        // clicking again.
        QTRY_VERIFY(!button->isBusy());
        click(screen, QStringLiteral("loginButton"));
        QTRY_COMPARE(harness->messages().currentMessage(), QStringLiteral("Second refusal"));
        // The second message replaced the first rather than queuing behind it.
        QCOMPARE(harness->messages().pendingCount(), 0);
    }

    void aFailureArrivingAfterTheScreenWentShowsNothing()
    {
        harness->server->on("POST", QStringLiteral("/auth/login"), refusal(QStringLiteral("Too late")));
        auto *screen = harness->show<LoginScreen>();
        type(screen, QStringLiteral("emailField"), QStringLiteral("anna@example.hu"));
        type(screen, QStringLiteral("passwordField"), QStringLiteral("abcdefgh"));
        click(screen, QStringLiteral("loginButton"));
        // The screen is destroyed while its request is in flight; the reply that follows must not
        // put anything in the message host.
        delete screen;

        QTRY_COMPARE(harness->server->requests().size(), 1);
        // After the request is logged, 150 ms lets the refusal arrive and be handled before the
        // host is checked.
        QTest::qWait(150);
        QVERIFY(harness->messages().currentMessage().isEmpty());
    }

    void enterMovesToThePasswordAndThenSignsIn()
    {
        harness->server->on("POST", QStringLiteral("/auth/login"), refusal(QStringLiteral("Refused")));
        auto *screen = harness->show<LoginScreen>();
        REQUIRE_CHILD(QLineEdit, email, screen, QStringLiteral("emailFieldInput"));
        REQUIRE_CHILD(QLineEdit, password, screen, QStringLiteral("passwordFieldInput"));
        type(screen, QStringLiteral("emailField"), QStringLiteral("anna@example.hu"));
        QTest::keyClick(email, Qt::Key_Return);
        // Return in the address field only moves the focus to the password; nothing is sent.
        QCOMPARE(harness->window->focusWidget(), password);
        QVERIFY(harness->server->requests().isEmpty());

        type(screen, QStringLiteral("passwordField"), QStringLiteral("abcdefgh"));
        // Return in the password field submits the form.
        QTest::keyClick(password, Qt::Key_Return);
        QTRY_COMPARE(harness->bodiesSentTo(QStringLiteral("/auth/login")).size(), 1);
    }

    void revealToggleShowsAndHidesThePassword()
    {
        auto *screen = harness->show<LoginScreen>();
        REQUIRE_CHILD(QLineEdit, password, screen, QStringLiteral("passwordFieldInput"));
        REQUIRE_CHILD(QAbstractButton, reveal, screen, QStringLiteral("passwordFieldReveal"));
        REQUIRE_CHILD(QWidget, emailReveal, screen, QStringLiteral("emailFieldReveal"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // Both accessible names come from one format filled with the password's label: show before
        // the click, hide after it.
        const AppLocalizations::FormatValues field{{QStringLiteral("label"), t("auth.password")}};
        QCOMPARE(reveal->accessibleName(), AppLocalizations::of().format(u"auth.showField", field));

        QTest::mouseClick(reveal, Qt::LeftButton);
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        QCOMPARE(reveal->accessibleName(), AppLocalizations::of().format(u"auth.hideField", field));

        QTest::mouseClick(reveal, Qt::LeftButton);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // The address field has a reveal toggle too, but it stays hidden; only the password's is
        // offered.
        QVERIFY(emailReveal->isHidden());
    }

    void codeStepFollowsOnlyARequestForTheCode_data()
    {
        QTest::addColumn<StubHttpServer::Reply>("reply");
        QTest::addColumn<bool>("codeAsked");
        QTest::addColumn<QString>("message");

        // Only a refusal shaped by codeRefusal opens the code step; a plain 401 and a 400 that
        // names otp_code both end as transient messages with their detail.
        QTest::newRow("code asked") << codeRefusal(QStringLiteral("Enter your code")) << true << QString();
        QTest::newRow("wrong password") << StubHttpServer::Reply::json(401, QJsonObject{{"detail", "Wrong password"}})
                                        << false << QStringLiteral("Wrong password");
        QTest::newRow("other refusal naming the code")
            << StubHttpServer::Reply::json(400, QJsonObject{{"detail", "Bad request"}, {"errors", QJsonObject{{"otp_code", "x"}}}})
            << false << QStringLiteral("Bad request");
    }

    void codeStepFollowsOnlyARequestForTheCode()
    {
        QFETCH(StubHttpServer::Reply, reply);
        QFETCH(bool, codeAsked);
        QFETCH(QString, message);
        harness->server->on("POST", QStringLiteral("/auth/login"), reply);
        auto *screen = signInAsking();

        REQUIRE_CHILD(QWidget, codeStep, screen, QStringLiteral("signInCodeStep"));
        REQUIRE_CHILD(LoadingButton, button, screen, QStringLiteral("loginButton"));
        REQUIRE_CHILD(QWidget, codeField, screen, QStringLiteral("signInOneTimeCodeField"));
        // The reply has been handled once the button is no longer busy.
        QTRY_VERIFY(!button->isBusy());
        QCOMPARE(codeStep->isVisible(), codeAsked);
        // When the code step opens, no transient message is shown, so the expected message is
        // empty.
        QCOMPARE(harness->messages().currentMessage(), message);
        if (codeAsked) {
            // The code step takes the focus into the one-time code field, and its banner starts
            // empty.
            QCOMPARE(harness->window->focusWidget(), codeField);
            QVERIFY(errorBannerText(screen).isEmpty());
        }
    }

    // The code goes with the address and password of the first step; a refused code keeps the
    // step and the focus in its field, and Back returns to the fields as typed.
    void codeStepSendsTheCodeWithTheSameCredentials()
    {
        // Created first, so its record of the screen covers the whole test.
        AccessibilityCheck check;
        harness->server->on("POST", QStringLiteral("/auth/login"), codeRefusal(QStringLiteral("Enter your code")));
        auto *screen = signInAsking();
        REQUIRE_CHILD(QWidget, codeStep, screen, QStringLiteral("signInCodeStep"));
        QTRY_VERIFY(codeStep->isVisible());

        // Scripted again before the code is entered, so the retry is refused with a new reason
        // that the banner must show.
        harness->server->on("POST", QStringLiteral("/auth/login"), codeRefusal(QStringLiteral("That code is wrong")));
        REQUIRE_CHILD(QLineEdit, code, screen, QStringLiteral("signInOneTimeCodeField"));
        code->insert(QStringLiteral("123456"));
        QTest::keyClick(code, Qt::Key_Return);

        // The second body repeats the first step's address, trimmed, and password, as typed, with
        // the code added as otp_code.
        QTRY_COMPARE(harness->bodiesSentTo(QStringLiteral("/auth/login")).size(), 2);
        const QJsonObject body = harness->bodiesSentTo(QStringLiteral("/auth/login")).constLast();
        QCOMPARE(body.value("email").toString(), QStringLiteral("anna@example.hu"));
        QCOMPARE(body.value("password").toString(), QStringLiteral(" pass word "));
        QCOMPARE(body.value("otp_code").toString(), QStringLiteral("123456"));
        QTRY_COMPARE(errorBannerText(screen), QStringLiteral("That code is wrong"));
        QCOMPARE(harness->window->focusWidget(), code);
        QVERIFY(codeStep->isVisible());
        // The refused code is reported in the step's banner, not as a transient message.
        QVERIFY(harness->messages().currentMessage().isEmpty());
        VERIFY_ACCESSIBLE(check, harness->window.get());

        // Back leaves the code step; the fields still hold the untrimmed text and the focus
        // returns to the password.
        click(screen, QStringLiteral("signInCodeBackButton"));
        REQUIRE_CHILD(QLineEdit, email, screen, QStringLiteral("emailFieldInput"));
        REQUIRE_CHILD(QLineEdit, password, screen, QStringLiteral("passwordFieldInput"));
        QVERIFY(password->isVisible());
        QCOMPARE(email->text(), QStringLiteral("  anna@example.hu  "));
        QCOMPARE(password->text(), QStringLiteral(" pass word "));
        QCOMPARE(harness->window->focusWidget(), password);
    }

    void codeStepRefusesAnIncompleteCodeUnsent_data()
    {
        QTest::addColumn<bool>("recovery");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");

        // Rows: a one-time code of five digits, a recovery code of only spaces, and one of four
        // letters; each is refused by the step itself.
        QTest::newRow("short one-time code") << false << QStringLiteral("12345") << t("twoFactor.codeRequired");
        QTest::newRow("blank recovery code") << true << QStringLiteral("   ") << t("auth.recoveryCodeRequired");
        QTest::newRow("short recovery code") << true << QStringLiteral("abcd") << t("auth.recoveryCodeRequired");
    }

    void codeStepRefusesAnIncompleteCodeUnsent()
    {
        QFETCH(bool, recovery);
        QFETCH(QString, code);
        QFETCH(QString, message);
        harness->server->on("POST", QStringLiteral("/auth/login"), codeRefusal(QStringLiteral("Enter your code")));
        auto *screen = signInAsking();
        REQUIRE_CHILD(QWidget, codeStep, screen, QStringLiteral("signInCodeStep"));
        QTRY_VERIFY(codeStep->isVisible());
        // The switch button turns the step from the one-time code field to the recovery code
        // field, which then holds the focus.
        if (recovery)
            click(screen, QStringLiteral("signInCodeSwitchButton"));

        REQUIRE_CHILD(QLineEdit, field, screen,
                      recovery ? QStringLiteral("signInRecoveryCodeField") : QStringLiteral("signInOneTimeCodeField"));
        QCOMPARE(harness->window->focusWidget(), field);
        field->insert(code);
        click(screen, QStringLiteral("signInCodeButton"));

        QCOMPARE(errorBannerText(screen), message);
        QTest::qWait(150);
        // Only the first sign-in reached the service; the incomplete code was never sent.
        QCOMPARE(harness->bodiesSentTo(QStringLiteral("/auth/login")).size(), 1);
    }

    // A recovery code is spent by the sign-in; the user is told how to get new ones.
    void signInWithARecoveryCodeTellsHowToGetNewOnes()
    {
        AccessibilityCheck check;
        harness->server->on("POST", QStringLiteral("/auth/login"), codeRefusal(QStringLiteral("Enter your code")));
        auto *screen = signInAsking();
        REQUIRE_CHILD(QWidget, codeStep, screen, QStringLiteral("signInCodeStep"));
        REQUIRE_CHILD(QLineEdit, recoveryCode, screen, QStringLiteral("signInRecoveryCodeField"));
        REQUIRE_CHILD(QWidget, oneTimeCode, screen, QStringLiteral("signInOneTimeCodeField"));
        QTRY_VERIFY(codeStep->isVisible());
        click(screen, QStringLiteral("signInCodeSwitchButton"));
        QVERIFY(recoveryCode->isVisible());
        QVERIFY(!oneTimeCode->isVisible());
        VERIFY_ACCESSIBLE(check, harness->window.get());

        // Success this time: a token for the sign-in, then a user record answered on the autologin
        // path that follows it.
        harness->server->on("POST", QStringLiteral("/auth/login"),
                           StubHttpServer::Reply::json(200, QJsonObject{{"access_token", "new-token"}}));
        harness->server->on("GET", QStringLiteral("/auth/autologin"),
                           StubHttpServer::Reply::json(200, QJsonObject{{"id", 7}, {"email", "anna@example.hu"}}));
        recoveryCode->insert(QStringLiteral("abcd-efgh-ijkl-mnop"));
        click(screen, QStringLiteral("signInCodeButton"));

        QTRY_COMPARE(harness->messages().currentMessage(), t("auth.recoveryCodeUsed"));
        // The message is both shown and announced to a screen reader.
        QVERIFY(check.announcements().contains(t("auth.recoveryCodeUsed")));
        // The recovery code travels in the same otp_code member as a one-time code.
        QCOMPARE(harness->bodiesSentTo(QStringLiteral("/auth/login")).constLast().value("otp_code").toString(),
                 QStringLiteral("abcd-efgh-ijkl-mnop"));
    }

    void registrationShowsEachMessageUnderItsFieldOnly_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("messages");

        // The name's required message is the shared required format filled with the name field's
        // label.
        const QString required = AppLocalizations::of().format(
            u"validators.required", {{QStringLiteral("label"), t("auth.nameFieldLabel")}});
        // Spaces alone count as an empty name; the other fields are valid and stay quiet.
        QTest::newRow("name of spaces") << QStringList{"   ", "anna@example.hu", "abcdefgh", "abcdefgh"}
                                        << QStringList{required, "", "", ""};
        // A differing confirmation marks only the confirmation field.
        QTest::newRow("confirmation differs") << QStringList{"Anna", "anna@example.hu", "abcdefgh", "abcdefgX"}
                                              << QStringList{"", "", "", t("validators.passwordMismatch")};
        // Seven characters: the length message goes under the password alone, and the matching
        // confirmation stays quiet.
        QTest::newRow("seven characters, both the same")
            << QStringList{"Anna", "anna@example.hu", "abcdefg", "abcdefg"}
            << QStringList{"", "", t("validators.passwordLength"), ""};
        // All empty: the confirmation gets no message of its own while the password is empty.
        QTest::newRow("empty form") << QStringList{"", "", "", ""}
                                    << QStringList{required, t("validators.emailRequired"),
                                                   t("validators.passwordRequired"), ""};
    }

    void registrationShowsEachMessageUnderItsFieldOnly()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, messages);
        const QStringList fields{"fullNameField", "emailField", "passwordField", "confirmPasswordField"};

        auto *screen = harness->show<RegisterScreen>();
        // typed and messages are indexed like fields, one entry per field in form order.
        for (qsizetype i = 0; i < fields.size(); ++i)
            type(screen, fields[i], typed[i]);
        click(screen, QStringLiteral("registerButton"));

        for (qsizetype i = 0; i < fields.size(); ++i)
            QCOMPARE(messageUnder(screen, fields[i]), messages[i]);
        expectNothingSent();
    }

    void registrationSendsTrimmedValuesAndGoesToVerificationWithTheAddressEncoded()
    {
        // A 201 with an id is enough for the screen to move on.
        harness->server->on("POST", QStringLiteral("/auth/register"),
                           StubHttpServer::Reply::json(201, QJsonObject{{QStringLiteral("id"), 7}}));
        // The stack becomes /login then /register, so the final check shows that both were
        // replaced.
        harness->router().push(QStringLiteral("/register"));
        auto *screen = harness->show<RegisterScreen>();
        type(screen, QStringLiteral("fullNameField"), QStringLiteral("  Kiss Anna "));
        type(screen, QStringLiteral("emailField"), QStringLiteral(" anna.kiss+news@example.hu "));
        type(screen, QStringLiteral("passwordField"), QStringLiteral("secret pw"));
        type(screen, QStringLiteral("confirmPasswordField"), QStringLiteral("secret pw"));
        click(screen, QStringLiteral("registerButton"));

        // Waits on the location, since the navigation follows the asynchronous reply.
        QTRY_VERIFY(harness->router().location().startsWith(QStringLiteral("/verify-email")));
        const QJsonObject body = harness->bodiesSentTo(QStringLiteral("/auth/register")).constFirst();
        // Trimmed, with the plus and the dot of the local part kept.
        QCOMPARE(body.value(QStringLiteral("email")).toString(), QStringLiteral("anna.kiss+news@example.hu"));
        QCOMPARE(body.value(QStringLiteral("full_name")).toString(), QStringLiteral("Kiss Anna"));
        QCOMPARE(body.value(QStringLiteral("password")).toString(), QStringLiteral("secret pw"));
        // The confirmation is checked locally and never sent.
        QVERIFY(!body.contains(QStringLiteral("password_confirmation")));

        // Replaced, not pushed; "+" and "@" travel encoded and read back unchanged.
        QCOMPARE(harness->router().stack(),
                 QStringList{QStringLiteral("/verify-email?email=anna.kiss%2Bnews%40example.hu")});
        // The encoded query reads back to the address exactly.
        QCOMPARE(AppRouter::queryParameter(harness->router().location(), QStringLiteral("email")),
                 QStringLiteral("anna.kiss+news@example.hu"));
    }

    // A refusal that names members shows each message under the field sent as that member, the
    // focus on the first; only what it says beyond them comes as a transient message.
    void registrationShowsTheServicesMessageUnderTheFieldItNames_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("transient");

        // Builds one issue in the service's validation shape: loc names the body member, msg holds
        // the text.
        const auto problem = [](const char *member, const char *message) {
            return QJsonObject{{"loc", QJsonArray{"body", member}}, {"msg", message}, {"type", "value_error"}};
        };
        const char *weak = "This password is too easy to guess. Add another word or two.";
        // One issue on the password: its text under the password field and the focus there.
        QTest::newRow("weak password") << QJsonObject{{"detail", QJsonArray{problem("password", weak)}}}
                                       << QStringList{"", "", weak, ""} << "passwordFieldInput" << "";
        // The issues list the password first and the name second; the focus still goes to the
        // name, first in the form's order.
        QTest::newRow("name and password")
            << QJsonObject{{"detail", QJsonArray{problem("password", weak), problem("full_name", "A name cannot hold control characters.")}}}
            << QStringList{"A name cannot hold control characters.", "", weak, ""} << "fullNameFieldInput" << "";
        // ip_address matches no field, so its text becomes the transient message while the
        // password's goes under its field.
        QTest::newRow("and a member of no field")
            << QJsonObject{{"detail", QJsonArray{problem("ip_address", "Not an address."), problem("password", weak)}}}
            << QStringList{"", "", weak, ""} << "passwordFieldInput" << "Not an address.";
        // A detail that is a plain string names no member: no field message, no focus change, and
        // the whole text is transient.
        QTest::newRow("no member named") << QJsonObject{{"detail", "Registration is closed."}} << QStringList{"", "", "", ""} << ""
                                         << "Registration is closed.";
    }

    void registrationShowsTheServicesMessageUnderTheFieldItNames()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QStringList, messages);
        QFETCH(QString, focused);
        QFETCH(QString, transient);
        const QStringList fields{"fullNameField", "emailField", "passwordField", "confirmPasswordField"};
        harness->server->on("POST", QStringLiteral("/auth/register"), StubHttpServer::Reply::json(422, reply));
        auto *screen = harness->show<RegisterScreen>();
        REQUIRE_CHILD(LoadingButton, button, screen, QStringLiteral("registerButton"));
        // The same text in all four fields passes the local checks, a valid address and fifteen
        // matching characters for both password fields, so the request goes out.
        for (const QString &field : fields)
            type(screen, field, QStringLiteral("anna@example.hu"));

        click(screen, QStringLiteral("registerButton"));
        QTRY_VERIFY(!button->isBusy());

        for (qsizetype i = 0; i < fields.size(); ++i) {
            QCOMPARE(messageUnder(screen, fields[i]), messages[i]);
            // Heard with the field, as its description.
            REQUIRE_CHILD(QLineEdit, input, screen, fields[i] + QStringLiteral("Input"));
            // Each message is also the input's accessible description, empty where there is none.
            QCOMPARE(input->accessibleDescription(), messages[i]);
        }
        if (!focused.isEmpty()) {
            REQUIRE_CHILD(QLineEdit, input, screen, focused);
            QCOMPARE(harness->window->focusWidget(), input);
        }
        QCOMPARE(harness->messages().currentMessage(), transient);
        // A refusal keeps the screen; there is no navigation to verification.
        QVERIFY(!harness->router().location().startsWith(QStringLiteral("/verify-email")));
    }

    // The service worded the message in the language of the request; a change of language
    // leaves it under the field rather than checking the field anew.
    void theServicesMessageUnderAFieldOutlivesALanguageChange()
    {
        const QString weak = QStringLiteral("This password is too easy to guess.");
        harness->server->on("POST", QStringLiteral("/auth/register"),
                           StubHttpServer::Reply::json(422, QJsonObject{{"detail", QJsonArray{QJsonObject{
                                                                          {"loc", QJsonArray{"body", "password"}}, {"msg", weak}}}}}));
        auto *screen = harness->show<RegisterScreen>();
        REQUIRE_CHILD(LoadingButton, button, screen, QStringLiteral("registerButton"));
        type(screen, QStringLiteral("fullNameField"), QStringLiteral("Kiss Anna"));
        type(screen, QStringLiteral("emailField"), QStringLiteral("anna@example.hu"));
        type(screen, QStringLiteral("passwordField"), QStringLiteral("password1"));
        type(screen, QStringLiteral("confirmPasswordField"), QStringLiteral("password1"));
        click(screen, QStringLiteral("registerButton"));
        // Waits until the refusal has been handled.
        QTRY_VERIFY(!button->isBusy());
        QCOMPARE(messageUnder(screen, QStringLiteral("passwordField")), weak);

        REQUIRE_CHILD(QLineEdit, password, screen, QStringLiteral("passwordFieldInput"));
        // The accessible name turning into the Hungarian label shows that retranslation has run;
        // the service's English text must still be under the field.
        useCatalogue(QStringLiteral("hu"));
        QTRY_COMPARE(password->accessibleName(), t("auth.password"));
        QCOMPARE(messageUnder(screen, QStringLiteral("passwordField")), weak);
        // Back to English, so t() and the final check match the screen.
        useCatalogue(QStringLiteral("en"));
        QTRY_COMPARE(password->accessibleName(), t("auth.password"));

        // The next attempt checks the field again and clears the message.
        type(screen, QStringLiteral("passwordField"), QStringLiteral("short"));
        click(screen, QStringLiteral("registerButton"));
        // The local check runs at once on the click, so no QTRY is needed, and its length message
        // replaces the service's text.
        QCOMPARE(messageUnder(screen, QStringLiteral("passwordField")), t("validators.passwordLength"));
    }

    void verificationLocationEncodesAsAUriComponent_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("location");

        // Plus and at are percent-encoded.
        QTest::newRow("plus and at") << "a+b@c.hu" << "/verify-email?email=a%2Bb%40c.hu";
        // Letters, digits and the marks - _ . ! ~ * ' ( ) stay as they are; only the at sign is
        // encoded.
        QTest::newRow("left alone") << "Az_-.!~*'()9@x.hu" << "/verify-email?email=Az_-.!~*'()9%40x.hu";
        // Each of & = / ? # is percent-encoded, so none of them can split or end the query.
        QTest::newRow("reserved characters")
            << "a&b=c/d?e#f@x.hu" << "/verify-email?email=a%26b%3Dc%2Fd%3Fe%23f%40x.hu";
        // A non-ASCII letter is encoded as its two UTF-8 bytes.
        QTest::newRow("UTF-8 bytes") << "é@x.hu" << "/verify-email?email=%C3%A9%40x.hu";
    }

    void verificationLocationEncodesAsAUriComponent()
    {
        QFETCH(QString, email);
        QFETCH(QString, location);
        QCOMPARE(RegisterScreen::verificationLocation(email), location);
        // Decoding the query parameter gives back the original address, so the encoding
        // round-trips.
        QCOMPARE(AppRouter::queryParameter(location, QStringLiteral("email")), email);
    }

    void passwordResetConfirmsWithTheTrimmedAddress()
    {
        harness->server->on("POST", QStringLiteral("/auth/forgot-password"),
                           StubHttpServer::Reply::json(200, QJsonObject{{QStringLiteral("message"), "sent"}}));
        auto *screen = harness->show<ForgotPasswordScreen>();
        REQUIRE_CHILD(QLabel, title, screen, QStringLiteral("title"));
        REQUIRE_CHILD(QLabel, subtitle, screen, QStringLiteral("subtitle"));
        REQUIRE_CHILD(AddressNotice, notice, screen, QStringLiteral("addressNotice"));
        REQUIRE_CHILD(QLineEdit, email, screen, QStringLiteral("emailFieldInput"));
        QCOMPARE(title->text(), t("forgot.title"));
        type(screen, QStringLiteral("emailField"), QStringLiteral("  anna@example.hu "));
        click(screen, QStringLiteral("sendButton"));

        // Once sent, the form is replaced: the sent title and subtitle, the notice with the
        // trimmed address, and the field hidden.
        QTRY_VERIFY(screen->isSent());
        QCOMPARE(harness->bodiesSentTo(QStringLiteral("/auth/forgot-password")).constFirst().value("email").toString(),
                 QStringLiteral("anna@example.hu"));
        QCOMPARE(title->text(), t("forgot.sentTitle"));
        QCOMPARE(subtitle->text(), t("forgot.sentSubtitle"));
        QCOMPARE(notice->address(), QStringLiteral("anna@example.hu"));
        QVERIFY(!email->isVisible());

        // Pushed so the stack is /login then /forgot-password; the back-to-sign-in button must
        // leave only /login.
        harness->router().push(QStringLiteral("/forgot-password"));
        click(screen, QStringLiteral("sentLoginBackButton"));
        QCOMPARE(harness->router().stack(), QStringList{QStringLiteral("/login")});
    }

    void passwordResetRefusedKeepsTheForm()
    {
        harness->server->on("POST", QStringLiteral("/auth/forgot-password"), refusal(QStringLiteral("Unknown address")));
        auto *screen = harness->show<ForgotPasswordScreen>();
        type(screen, QStringLiteral("emailField"), QStringLiteral("anna@example.hu"));
        click(screen, QStringLiteral("sendButton"));

        QTRY_COMPARE(harness->messages().currentMessage(), QStringLiteral("Unknown address"));
        QVERIFY(!screen->isSent());
        REQUIRE_CHILD(QLineEdit, email, screen, QStringLiteral("emailFieldInput"));
        REQUIRE_CHILD(LoadingButton, send, screen, QStringLiteral("sendButton"));
        QCOMPARE(email->text(), QStringLiteral("anna@example.hu"));
        // The busy state may clear after the message appears, so this waits for it.
        QTRY_VERIFY(!send->isBusy());
    }

    // A reply of the wrong shape is no refusal the service worded. Nobody awaits the form's
    // submission, so the failure it passes on must still reach the user, and free the button.
    void aFailureOtherThanARefusalStillReachesTheUser_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("button");
        QTest::addColumn<std::function<QWidget *(GuiFixture &)>>("fill");

        // A 200 reply without an access token: the status says success, but the body cannot be
        // used.
        QTest::newRow("sign-in without a token")
            << "/auth/login" << QJsonObject{{"token_type", "bearer"}} << "loginButton"
            << std::function([](GuiFixture &h) -> QWidget * {
                   auto *screen = h.show<LoginScreen>();
                   type(screen, "emailField", "anna@example.hu");
                   type(screen, "passwordField", "abcdefgh");
                   return screen;
               });
        // full_name as a number rather than text.
        QTest::newRow("registration naming the account with a number")
            << "/auth/register" << QJsonObject{{"full_name", 5}} << "registerButton"
            << std::function([](GuiFixture &h) -> QWidget * {
                   auto *screen = h.show<RegisterScreen>();
                   type(screen, "fullNameField", "Kiss Anna");
                   type(screen, "emailField", "anna@example.hu");
                   type(screen, "passwordField", "abcdefgh");
                   type(screen, "confirmPasswordField", "abcdefgh");
                   return screen;
               });
    }

    void aFailureOtherThanARefusalStillReachesTheUser()
    {
        QFETCH(QString, path);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, button);
        QFETCH(std::function<QWidget *(GuiFixture &)>, fill);
        harness->server->on("POST", path, StubHttpServer::Reply::json(200, reply));
        // fill builds the screen and fills it validly, so only the reply's shape can make the
        // submission fail.
        QWidget *screen = fill(*harness);

        click(screen, button);

        // The failure ends as the catalogue's unknown-error text, and the pressed button is free
        // again.
        QTRY_COMPARE(harness->messages().currentMessage(), t("errors.unknown"));
        REQUIRE_CHILD(LoadingButton, pressed, screen, button);
        QVERIFY(!pressed->isBusy());
    }

    void passwordResetWithBadAddressSendsNothing()
    {
        auto *screen = harness->show<ForgotPasswordScreen>();
        click(screen, QStringLiteral("sendButton"));
        QCOMPARE(messageUnder(screen, QStringLiteral("emailField")), t("validators.emailRequired"));
        // No dot after the at sign, so the address is refused; Return in the only field submits
        // just as the button does.
        type(screen, QStringLiteral("emailField"), QStringLiteral("anna@examplehu"));
        REQUIRE_CHILD(QLineEdit, email, screen, QStringLiteral("emailFieldInput"));
        QTest::keyClick(email, Qt::Key_Return);
        QCOMPARE(messageUnder(screen, QStringLiteral("emailField")), t("validators.emailInvalid"));
        expectNothingSent();
    }

    void verificationShowsTheAddressOrTheFallback_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("shown");

        // An empty address shows the catalogue's fallback text instead.
        QTest::newRow("no address") << "" << t("verify.emailFallback");
        QTest::newRow("address with plus") << "anna+news@example.hu" << "anna+news@example.hu";
    }

    void verificationShowsTheAddressOrTheFallback()
    {
        QFETCH(QString, email);
        QFETCH(QString, shown);
        auto *screen = harness->show<VerifyEmailScreen>(email);
        REQUIRE_CHILD(AddressNotice, notice, screen, QStringLiteral("addressNotice"));
        QCOMPARE(notice->address(), shown);
    }

    void resendShowsOneMessageAtATimeAndSendsNothing()
    {
        auto *screen = harness->show<VerifyEmailScreen>(QStringLiteral("anna@example.hu"));
        // Three presses in a row: one message shows, none waits behind it, and no request goes
        // out.
        for (int press = 0; press < 3; ++press)
            click(screen, QStringLiteral("resendButton"));

        QCOMPARE(harness->messages().currentMessage(), t("verify.resent"));
        QCOMPARE(harness->messages().pendingCount(), 0);
        expectNothingSent();
    }

    void backButtonShowsOnlyWhenThereIsAScreenBeneath()
    {
        auto *screen = harness->show<RegisterScreen>();
        REQUIRE_CHILD(QAbstractButton, back, screen, QStringLiteral("backButton"));
        // The stack holds a single entry, so there is nothing to go back to and the button is
        // hidden.
        QVERIFY(back->isHidden());

        harness->router().push(QStringLiteral("/register"));
        // The stack change alone shows the button; no new screen is built.
        QVERIFY(!back->isHidden());
        QTest::mouseClick(back, Qt::LeftButton);
        // Back pops /register, leaving /login, and hides the button again.
        QCOMPARE(harness->router().stack(), QStringList{QStringLiteral("/login")});
        QVERIFY(back->isHidden());
    }

    void formColumnIsAtMost420WideAndCentred_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("width");

        // 360 less two 24-pixel margins leaves 312 for the column.
        QTest::newRow("narrow: the 24 px margins") << 360 << 24 << 312;
        // 468 − 48 = 420, exactly the maximum width.
        QTest::newRow("just fits") << 468 << 24 << 420;
        // Capped at 420 and centred: (1200 − 420) / 2 = 390.
        QTest::newRow("wide: centred at 420") << 1200 << 390 << 420;
    }

    void formColumnIsAtMost420WideAndCentred()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, left);
        QFETCH(int, width);

        auto *screen = harness->show<LoginScreen>();
        harness->window->resize(windowWidth, 900);
        REQUIRE_CHILD(QLineEdit, email, screen, QStringLiteral("emailFieldInput"));
        REQUIRE_CHILD(QWidget, button, screen, QStringLiteral("loginButton"));
        // The layout settles after the resize, so this waits; the button must match the field's
        // width.
        QTRY_COMPARE(email->width(), width);
        QCOMPARE(email->mapTo(harness->window.get(), QPoint(0, 0)).x(), left);
        QCOMPARE(button->width(), width);
    }

    void aLanguageChangeRetranslatesTextsAndShownMessages()
    {
        auto *screen = harness->show<LoginScreen>();
        REQUIRE_CHILD(QLabel, title, screen, QStringLiteral("title"));
        REQUIRE_CHILD(QLineEdit, password, screen, QStringLiteral("passwordFieldInput"));
        // An empty submit puts a validator message under the address field, so its retranslation
        // can be checked later.
        click(screen, QStringLiteral("loginButton"));
        QCOMPARE(messageUnder(screen, QStringLiteral("emailField")), t("validators.emailRequired"));

        // A separate Hungarian catalogue, loaded here, gives the expected texts without going
        // through the app's own catalogue.
        AppLocalizations hungarian{QLocale(QLocale::Hungarian)};
        QVERIFY(awaitTask(hungarian.load()));
        useCatalogue(QStringLiteral("hu"));
        QTRY_COMPARE(title->text(), hungarian.t(u"auth.loginTitle"));
        // Unlike a message worded by the service, a local validator message is retranslated.
        QCOMPARE(messageUnder(screen, QStringLiteral("emailField")), hungarian.t(u"validators.emailRequired"));
        QCOMPARE(password->accessibleName(), hungarian.t(u"auth.password"));

        // Back to English so the following tests start in the case's language.
        useCatalogue(QStringLiteral("en"));
        QTRY_COMPARE(title->text(), t("auth.loginTitle"));
    }

    void everyInteractiveWidgetHasAnAccessibleName_data()
    {
        QTest::addColumn<std::function<QWidget *(GuiFixture &)>>("build");

        QTest::newRow("sign-in") << std::function([](GuiFixture &h) -> QWidget * { return h.show<LoginScreen>(); });
        QTest::newRow("registration")
            << std::function([](GuiFixture &h) -> QWidget * { return h.show<RegisterScreen>(); });
        QTest::newRow("password reset")
            << std::function([](GuiFixture &h) -> QWidget * { return h.show<ForgotPasswordScreen>(); });
        QTest::newRow("verification")
            << std::function([](GuiFixture &h) -> QWidget * { return h.show<VerifyEmailScreen>(QString()); });
    }

    void everyInteractiveWidgetHasAnAccessibleName()
    {
        QFETCH(std::function<QWidget *(GuiFixture &)>, build);
        // With a screen beneath, the back button shows too.
        harness->router().push(QStringLiteral("/register"));
        QWidget *screen = build(*harness);

        int checked = 0;
        for (QWidget *widget : screen->findChildren<QWidget *>()) {
            // A widget counts as interactive if it takes Tab focus or is any button or line edit.
            const bool interactive = (widget->focusPolicy() & Qt::TabFocus) || qobject_cast<QAbstractButton *>(widget)
                || qobject_cast<QLineEdit *>(widget);
            if (!interactive)
                continue;
            ++checked;
            // The failure message names the widget by object name; the next check names it by
            // class when the object name itself is missing.
            QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
            QVERIFY2(!widget->objectName().isEmpty(), widget->metaObject()->className());
        }
        // At least three widgets, so a search that found none cannot pass.
        QVERIFY(checked >= 3);
        AccessibilityCheck check;
        VERIFY_ACCESSIBLE(check, harness->window.get());
    }

    // Both secrets of the registration have a reveal toggle; each says which field it reveals.
    void revealTogglesNameTheirFields()
    {
        auto *screen = harness->show<RegisterScreen>();
        REQUIRE_CHILD(QWidget, passwordReveal, screen, QStringLiteral("passwordFieldReveal"));
        REQUIRE_CHILD(QWidget, confirmationReveal, screen, QStringLiteral("confirmPasswordFieldReveal"));
        const QString password = passwordReveal->accessibleName();
        const QString confirmation = confirmationReveal->accessibleName();
        QVERIFY2(password != confirmation, qPrintable(password));
        // Each toggle's name contains its own field's label, and the two names differ.
        QVERIFY2(confirmation.contains(t("auth.confirmPassword")), qPrintable(confirmation));
        QVERIFY2(password.contains(t("auth.password")), qPrintable(password));
    }

    // A failed sign-in leaves the focus in the form; the screen reader hears the message at
    // once, and once.
    void aRefusedSignInIsAnnouncedOnce()
    {
        AccessibilityCheck check;
        harness->server->on("POST", QStringLiteral("/auth/login"), refusal(QStringLiteral("Wrong password")));
        auto *screen = harness->show<LoginScreen>();
        type(screen, QStringLiteral("emailField"), QStringLiteral("anna@example.hu"));
        type(screen, QStringLiteral("passwordField"), QStringLiteral("abcdefgh"));
        click(screen, QStringLiteral("loginButton"));

        QTRY_COMPARE(harness->messages().currentMessage(), QStringLiteral("Wrong password"));
        // Exactly one announcement, carrying the refusal's text.
        QCOMPARE(check.announcements(), QStringList{QStringLiteral("Wrong password")});
        VERIFY_ACCESSIBLE(check, harness->window.get());
    }
};

// QTEST_MAIN supplies main with an application; the moc include compiles the meta-object code of
// this file's Q_OBJECT class.
QTEST_MAIN(TestAuthScreens)
#include "test_auth_screens.moc"
