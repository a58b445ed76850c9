/*
 * Shows the address a registration was sent to, with a button back to sign-in and a resend link
 * that only shows a transient message. The address is fixed at construction; retranslate fills the
 * notice with it, or with a localized fallback when it is empty, so a language change updates the
 * fallback too.
 */
#include "features/auth/presentation/screens/verify_email_screen.h"

#include "core/localization/app_localizations.h"
#include "core/router/app_router.h"
#include "core/ui/form_button.h"
#include "core/ui/transient_message_host.h"
#include "features/auth/presentation/widgets/address_notice.h"

#include <QVBoxLayout>

namespace {

constexpr int buttonGap = 24;
constexpr int resendGap = 8;

} // namespace

VerifyEmailScreen::VerifyEmailScreen(AppScope &scope, QString email, QWidget *parent)
    : AuthShell(scope, parent)
    , m_email(std::move(email))
    , m_notice(new AddressNotice(Icon::MarkEmailUnread))
    , m_continue(new FormButton(QStringLiteral("continueLoginButton"), FormButton::Look::Filled))
    , m_resend(new FormButton(QStringLiteral("resendButton"), FormButton::Look::Text))
{
    setObjectName(QStringLiteral("verifyEmailScreen"));

    // No margins or spacing of its own, so only the explicit gaps separate the notice and the
    // buttons.
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_notice);
    column->addSpacing(buttonGap);
    column->addWidget(m_continue);
    column->addSpacing(resendGap);
    column->addWidget(m_resend, 0, Qt::AlignHCenter);
    setBody(body);

    AppRouter &router = scope.read(routerProvider);
    // The router is the connection's context, so this connection goes away with it.
    connect(m_continue, &QPushButton::clicked, &router, [&router] { router.go(RoutePaths::login); });
    // The service offers no way to send the message again; the user is pointed at the one
    // already sent.
    connect(m_resend, &QPushButton::clicked, this,
            [this] { TransientMessageHost::of(this)->showReplacing(AppLocalizations::of().t(u"verify.resent")); });
    retranslate();
}

void VerifyEmailScreen::retranslate()
{
    AuthShell::retranslate();
    const AppLocalizations &l10n = AppLocalizations::of();
    setTitle(l10n.t(u"verify.title"));
    setSubtitle(l10n.t(u"verify.subtitle"));
    // Chosen on every retranslate, so an empty address shows the fallback in the current language.
    m_notice->setAddress(m_email.isEmpty() ? l10n.t(u"verify.emailFallback") : m_email);
    m_continue->setLabel(l10n.t(u"verify.continueLogin"));
    m_resend->setLabel(l10n.t(u"verify.resend"));
}
