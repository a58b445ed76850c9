/*
 * Lets the user ask for a password-reset message, then swaps the form for a confirmation of where
 * it went. The constructor puts both views in one body column and hides the confirmation. submit
 * validates the address, runs the repository request through submitWhileBusy with the send
 * button's busy switch, and on a true result calls showSent. showSent sets m_sent, fills the
 * notice, swaps the views and retranslates, so the title and subtitle follow isSent. Both back
 * buttons go to the login route.
 */
#include "features/auth/presentation/screens/forgot_password_screen.h"

#include "core/localization/app_localizations.h"
#include "core/router/app_router.h"
#include "core/ui/auth_text_field.h"
#include "core/ui/form_button.h"
#include "core/ui/form_submission.h"
#include "core/ui/loading_button.h"
#include "core/ui/run_showing_failures.h"
#include "core/utils/validators.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/presentation/widgets/address_notice.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// Space above the send button, and above each view's back button.
constexpr int buttonGap = 24;
constexpr int backGap = 16;

// A column with no margins and no spacing, so only the explicit addSpacing gaps separate widgets;
// the outer body and both views use it, so no margins pile up.
QVBoxLayout *bodyColumn(QWidget *body)
{
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

} // namespace

// buildForm and buildConfirmation run in this initializer list and use the widget members, so
// those members must stay declared before m_form and m_confirmation in the class.
ForgotPasswordScreen::ForgotPasswordScreen(AppScope &scope, QWidget *parent)
    : AuthShell(scope, parent)
    , m_scope(scope)
    , m_email(new AuthTextField(QStringLiteral("emailField"), Icon::Mail))
    , m_send(new LoadingButton(QStringLiteral("sendButton")))
    , m_back(new FormButton(QStringLiteral("loginBackButton"), FormButton::Look::Text))
    , m_sentNotice(new AddressNotice(Icon::MarkEmailRead))
    , m_sentBack(new FormButton(QStringLiteral("sentLoginBackButton"), FormButton::Look::Filled))
    , m_form(buildForm())
    , m_confirmation(buildConfirmation())
{
    setObjectName(QStringLiteral("forgotPasswordScreen"));
    m_email->setInputKind(AuthTextField::InputKind::Email);
    m_email->setValidator([](const QString &value) { return Validators::email(value); });

    // Both views share the body; the one not on show takes no room.
    auto *body = new QWidget;
    QVBoxLayout *column = bodyColumn(body);
    column->addWidget(m_form);
    column->addWidget(m_confirmation);
    // The confirmation shows only after a request succeeds, through showSent.
    m_confirmation->hide();
    setBody(body);

    AppRouter &router = scope.read(routerProvider);
    // The router is the connection's context, so these connections go away with it.
    for (FormButton *back : {m_back, m_sentBack})
        connect(back, &QPushButton::clicked, &router, [&router] { router.go(RoutePaths::login); });
    // Nobody awaits a submission the form starts itself: what it passes on shows here.
    const auto submitShowingFailures = [this] { runShowingFailures(this, submit()); };
    // Enter in the field and a click both submit; submit's busy check keeps a second request from
    // starting while one runs.
    connect(m_email, &AuthTextField::submitted, this, submitShowingFailures);
    connect(m_send, &QPushButton::clicked, this, submitShowingFailures);
    // Sets the first texts once all widgets exist; a language change calls it again.
    retranslate();
}

QWidget *ForgotPasswordScreen::buildForm()
{
    auto *form = new QWidget;
    QVBoxLayout *column = bodyColumn(form);
    column->addWidget(m_email);
    column->addSpacing(buttonGap);
    column->addWidget(m_send);
    column->addSpacing(backGap);
    column->addWidget(m_back, 0, Qt::AlignHCenter);
    return form;
}

QWidget *ForgotPasswordScreen::buildConfirmation()
{
    auto *confirmation = new QWidget;
    QVBoxLayout *column = bodyColumn(confirmation);
    column->addWidget(m_sentNotice);
    column->addSpacing(buttonGap);
    column->addWidget(m_sentBack);
    return confirmation;
}

QCoro::Task<> ForgotPasswordScreen::submit()
{
    if (m_send->isBusy() || !m_email->validate())
        co_return;
    AuthRepository &repository = m_scope.read(authRepositoryProvider);
    const QString email = m_email->text().trimmed();
    // The screen may be destroyed while the request is awaited; self turns null then, and showSent
    // is skipped.
    const QPointer<ForgotPasswordScreen> self(this);
    // GCC 12 destroys a closure built inside a co_await expression twice; build the task first.
    QCoro::Task<bool> submission =
        submitWhileBusy(this, m_send->busySwitch(), [&repository, email] { return repository.forgotPassword(email); });
    // When sent is false the form stays as it is for another try.
    const bool sent = co_await submission;
    if (sent && self)
        showSent(email);
}

void ForgotPasswordScreen::showSent(const QString &address)
{
    // m_sent must be set before retranslate below, which picks the sent title and subtitle from
    // it.
    m_sent = true;
    m_sentNotice->setAddress(address);
    m_form->hide();
    m_confirmation->show();
    retranslate();
}

void ForgotPasswordScreen::retranslate()
{
    AuthShell::retranslate();
    const AppLocalizations &l10n = AppLocalizations::of();
    // Every label is set for both views each time, since the language can change while either view
    // is shown.
    setTitle(l10n.t(isSent() ? u"forgot.sentTitle" : u"forgot.title"));
    setSubtitle(l10n.t(isSent() ? u"forgot.sentSubtitle" : u"forgot.subtitle"));
    m_email->setLabel(l10n.t(u"common.email"));
    m_email->setHint(l10n.t(u"auth.emailHint"));
    m_send->setLabel(l10n.t(u"forgot.send"));
    m_back->setLabel(l10n.t(u"auth.loginBack"));
    m_sentBack->setLabel(l10n.t(u"auth.loginBack"));
}
