/*
 * Signs in with e-mail and password and, when the service answers OneTimeCodeRequired, swaps the
 * credentials form for a code step in a QStackedWidget. submit validates both fields, calls
 * AuthController::login through submitWhileBusy and records whether a code was asked; only then
 * does it call showCodeStep. The code step calls back into signInWithCode, which repeats the login
 * with the same address and password plus the code, and returns the refusal reason or nothing. The
 * step's backRequested brings the credentials form back with its text kept.
 */
#include "features/auth/presentation/screens/login_screen.h"

#include "core/localization/app_localizations.h"
#include "core/router/app_router.h"
#include "core/ui/auth_text_field.h"
#include "core/ui/form_button.h"
#include "core/ui/form_submission.h"
#include "core/ui/loading_button.h"
#include "core/ui/prompt_line.h"
#include "core/ui/run_showing_failures.h"
#include "core/utils/validators.h"
#include "core/ui/code_field.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/presentation/widgets/sign_in_code_step.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int fieldGap = 20;
constexpr int forgotGap = 4;
constexpr int buttonGap = 16;
constexpr int footGap = 24;

} // namespace

LoginScreen::LoginScreen(AppScope &scope, QWidget *parent)
    : AuthShell(scope, parent)
    , m_scope(scope)
    , m_email(new AuthTextField(QStringLiteral("emailField"), Icon::Mail))
    , m_password(new AuthTextField(QStringLiteral("passwordField"), Icon::LockOutline))
    , m_forgotPassword(new FormButton(QStringLiteral("forgotPasswordButton"), FormButton::Look::Text))
    , m_login(new LoadingButton(QStringLiteral("loginButton")))
    , m_register(new PromptLine(QStringLiteral("registerButton")))
    , m_credentials(new QWidget)
    , m_codeStep(new SignInCodeStep([this](QString code) { return signInWithCode(std::move(code)); }))
    , m_steps(new QStackedWidget)
{
    setObjectName(QStringLiteral("loginScreen"));

    m_email->setInputKind(AuthTextField::InputKind::Email);
    m_email->setValidator([](const QString &value) { return Validators::email(value); });
    // Enter in the address field moves to the password; only the password's Enter submits.
    m_email->setNextField(m_password);
    m_password->setSecret(true);
    m_password->setValidator([](const QString &value) { return Validators::password(value); });

    auto *column = new QVBoxLayout(m_credentials);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_email);
    column->addSpacing(fieldGap);
    column->addWidget(m_password);
    column->addSpacing(forgotGap);
    column->addWidget(m_forgotPassword, 0, Qt::AlignRight);
    column->addSpacing(buttonGap);
    column->addWidget(m_login);
    column->addSpacing(footGap);
    column->addWidget(m_register);
    // The credentials form is added first, so the stack shows it from the start.
    m_steps->addWidget(m_credentials);
    m_steps->addWidget(m_codeStep);
    setBody(m_steps);

    AppRouter &router = scope.read(routerProvider);
    // Both open on top of the sign-in screen, which stays beneath them.
    connect(m_forgotPassword, &QPushButton::clicked, &router, [&router] { router.push(RoutePaths::forgotPassword); });
    connect(m_register->button(), &QPushButton::clicked, &router, [&router] { router.push(RoutePaths::registration); });
    // Nobody awaits a submission the form starts itself: what it passes on shows here.
    const auto submitShowingFailures = [this] { runShowingFailures(this, submit()); };
    connect(m_password, &AuthTextField::submitted, this, submitShowingFailures);
    connect(m_login, &QPushButton::clicked, this, submitShowingFailures);
    // The fields keep their text, so a later submit sends the same address and password again.
    connect(m_codeStep, &SignInCodeStep::backRequested, this, &LoginScreen::showCredentials);
    retranslate();
}

QCoro::Task<> LoginScreen::submit()
{
    if (m_login->isBusy() || !AuthTextField::validateAll({m_email, m_password}))
        co_return;
    AuthController &auth = m_scope.read(authControllerProvider);
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text();
    // A request for the code is the next step, not a failure to show.
    bool codeAsked = false;
    // GCC 12 destroys a closure built inside a co_await expression twice; build the task first.
    QCoro::Task<bool> submission =
        submitWhileBusy(this, m_login->busySwitch(), [&auth, email, password, &codeAsked]() -> QCoro::Task<> {
            QCoro::Task<SignInResult> signIn = auth.login(email, password);
            const SignInResult result = co_await signIn;
            // A User result leaves codeAsked false; leaving the screen after a sign-in is the
            // router's job.
            codeAsked = std::holds_alternative<OneTimeCodeRequired>(result);
        });
    // True only while the screen is still shown.
    const bool submitted = co_await submission;
    // A code request swaps in the code step; a signed-in user or a failed submission leaves the
    // form as it is.
    if (submitted && codeAsked)
        showCodeStep();
}

// No busy switch and no check of the screen: after the await this touches no member, so the screen
// being gone does no harm. A second OneTimeCodeRequired means the code was refused, and its reason
// goes back to the code step.
QCoro::Task<std::optional<QString>> LoginScreen::signInWithCode(QString code)
{
    AuthController &auth = m_scope.read(authControllerProvider);
    // Read now: the screen may be gone by the time the service answers.
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text();
    // code is the coroutine's own parameter, so moving it into the call is fine.
    QCoro::Task<SignInResult> signIn = auth.login(email, password, std::move(code));
    const SignInResult result = co_await signIn;
    if (const auto *codeRefused = std::get_if<OneTimeCodeRequired>(&result))
        co_return codeRefused->reason;
    co_return std::nullopt;
}

void LoginScreen::showCodeStep()
{
    // The step is restarted each time it is shown, then its active field takes the focus so the
    // code can be typed at once.
    m_codeStep->restart();
    m_steps->setCurrentWidget(m_codeStep);
    m_codeStep->activeField()->setFocus();
}

void LoginScreen::showCredentials()
{
    m_steps->setCurrentWidget(m_credentials);
    // Focus returns to the password, ready for a changed password or Enter.
    m_password->setFocus();
}

void LoginScreen::retranslate()
{
    AuthShell::retranslate();
    const AppLocalizations &l10n = AppLocalizations::of();
    setTitle(l10n.t(u"auth.loginTitle"));
    setSubtitle(l10n.t(u"auth.loginSubtitle"));
    m_email->setLabel(l10n.t(u"common.email"));
    m_email->setHint(l10n.t(u"auth.emailHint"));
    m_password->setLabel(l10n.t(u"auth.password"));
    m_password->setHint(l10n.t(u"auth.passwordBullets"));
    m_forgotPassword->setLabel(l10n.t(u"auth.forgotPassword"));
    m_login->setLabel(l10n.t(u"auth.login"));
    m_register->setTexts(l10n.t(u"auth.noAccount"), l10n.t(u"auth.registerCta"));
}
