/*
 * Collects name, address and the password twice, validates all four fields, and registers through
 * AuthController::registerAccount inside submitWhileBusy. Besides the request it gives a list
 * pairing each field with the name the service uses for it. On success it goes to
 * verificationLocation with the trimmed address; registration does not sign in. Enter moves from
 * field to field down to the confirmation, whose Enter submits, like the register button.
 */
#include "features/auth/presentation/screens/register_screen.h"

#include "core/localization/app_localizations.h"
#include "core/router/app_router.h"
#include "core/ui/auth_text_field.h"
#include "core/ui/form_button.h"
#include "core/ui/form_submission.h"
#include "core/ui/loading_button.h"
#include "core/ui/prompt_line.h"
#include "core/ui/run_showing_failures.h"
#include "core/utils/validators.h"
#include "features/auth/application/auth_controller.h"

#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int fieldGap = 20;
constexpr int buttonGap = 24;
constexpr int footGap = 24;

} // namespace

RegisterScreen::RegisterScreen(AppScope &scope, QWidget *parent)
    : AuthShell(scope, parent)
    , m_scope(scope)
    , m_fullName(new AuthTextField(QStringLiteral("fullNameField"), Icon::PersonOutline))
    , m_email(new AuthTextField(QStringLiteral("emailField"), Icon::Mail))
    , m_password(new AuthTextField(QStringLiteral("passwordField"), Icon::LockOutline))
    , m_confirmation(new AuthTextField(QStringLiteral("confirmPasswordField"), Icon::LockOutline))
    , m_register(new LoadingButton(QStringLiteral("registerButton")))
    , m_login(new PromptLine(QStringLiteral("loginButton")))
{
    setObjectName(QStringLiteral("registerScreen"));

    // The label is looked up each time the validator runs, so its message follows the current
    // language.
    m_fullName->setValidator([](const QString &value) {
        return Validators::requiredField(value, AppLocalizations::of().t(u"auth.nameFieldLabel"));
    });
    m_fullName->setNextField(m_email);
    m_email->setInputKind(AuthTextField::InputKind::Email);
    m_email->setValidator([](const QString &value) { return Validators::email(value); });
    m_email->setNextField(m_password);
    m_password->setSecret(true);
    m_password->setValidator([](const QString &value) { return Validators::password(value); });
    m_password->setNextField(m_confirmation);
    m_confirmation->setSecret(true);
    // Compares with the password field's text at validation time, untrimmed on both sides, so "abc
    // " and "abc" do not match.
    m_confirmation->setValidator(
        [this](const QString &value) { return Validators::confirmPassword(value, m_password->text()); });

    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Each of the first three fields gets fieldGap below it; the confirmation gets buttonGap
    // before the button.
    for (AuthTextField *field : {m_fullName, m_email, m_password}) {
        column->addWidget(field);
        column->addSpacing(fieldGap);
    }
    column->addWidget(m_confirmation);
    column->addSpacing(buttonGap);
    column->addWidget(m_register);
    column->addSpacing(footGap);
    column->addWidget(m_login);
    setBody(form);

    AppRouter &router = scope.read(routerProvider);
    connect(m_login->button(), &QPushButton::clicked, &router, [&router] { router.go(RoutePaths::login); });
    // Nobody awaits a submission the form starts itself: what it passes on shows here.
    const auto submitShowingFailures = [this] { runShowingFailures(this, submit()); };
    connect(m_confirmation, &AuthTextField::submitted, this, submitShowingFailures);
    connect(m_register, &QPushButton::clicked, this, submitShowingFailures);
    retranslate();
}

QCoro::Task<> RegisterScreen::submit()
{
    // validateAll gets all four fields, including the confirmation.
    if (m_register->isBusy() || !AuthTextField::validateAll({m_fullName, m_email, m_password, m_confirmation}))
        co_return;
    AuthController &auth = m_scope.read(authControllerProvider);
    // Name and address are trimmed; the password is sent as typed, spaces included.
    const QString email = m_email->text().trimmed();
    const QString fullName = m_fullName->text().trimmed();
    const QString password = m_password->text();
    // The screen may be destroyed while the registration is awaited; self turns null then, and the
    // navigation below is skipped.
    const QPointer<RegisterScreen> self(this);
    // GCC 12 destroys a closure built inside a co_await expression twice; build the task first.
    QCoro::Task<bool> submission =
        submitWhileBusy(this, m_register->busySwitch(),
                        [&auth, email, fullName, password] { return auth.registerAccount(email, fullName, password); },
                        {m_fullName->sentAs(QStringLiteral("full_name")), m_email->sentAs(QStringLiteral("email")),
                         m_password->sentAs(QStringLiteral("password"))});
    const bool registered = co_await submission;
    // The route carries the address, read again from the field, for the verification screen.
    if (registered && self)
        m_scope.read(routerProvider).go(verificationLocation(m_email->text().trimmed()));
}

QString RegisterScreen::verificationLocation(const QString &email)
{
    // Exactly the characters a URI component leaves alone; "+" would otherwise read back as a
    // space from a query.
    return RoutePaths::verifyEmail + QStringLiteral("?email=")
        + QString::fromLatin1(QUrl::toPercentEncoding(email, "!~*'()"));
}

void RegisterScreen::retranslate()
{
    AuthShell::retranslate();
    const AppLocalizations &l10n = AppLocalizations::of();
    setTitle(l10n.t(u"auth.registerTitle"));
    setSubtitle(l10n.t(u"auth.registerSubtitle"));
    m_fullName->setLabel(l10n.t(u"auth.fullName"));
    m_fullName->setHint(l10n.t(u"auth.fullNameHint"));
    m_email->setLabel(l10n.t(u"common.email"));
    m_email->setHint(l10n.t(u"auth.emailHint"));
    m_password->setLabel(l10n.t(u"auth.password"));
    m_password->setHint(l10n.t(u"auth.passwordMinHint"));
    m_confirmation->setLabel(l10n.t(u"auth.confirmPassword"));
    m_confirmation->setHint(l10n.t(u"auth.confirmPasswordHint"));
    m_register->setLabel(l10n.t(u"auth.register"));
    m_login->setTexts(l10n.t(u"auth.hasAccount"), l10n.t(u"auth.loginCta"));
}
