/*
 * Hosts the two-factor dialogs: a plain-text title that mirrors ModalContent's title through
 * titleChanged, and one replaceable body beneath it. setBody swaps the body and remembers its
 * cancel button. Unless the escape mode is Dismisses, Esc clicks that button while it is enabled.
 * showRecoveryCodes swaps in a RecoveryCodesView whose done signal finishes the dialog with true.
 */
#include "features/profile/presentation/widgets/two_factor_dialog_shell.h"

#include "core/localization/app_localizations.h"
#include "core/theme/theme_properties.h"
#include "features/profile/presentation/widgets/recovery_codes_view.h"

#include <QKeyEvent>
#include <QLabel>
#include <QAbstractButton>
#include <QVBoxLayout>

namespace {

constexpr int padding = 24;
constexpr int titleGap = 20;

} // namespace

TwoFactorDialogShell::TwoFactorDialogShell(const QString &title, Escape escape, QWidget *parent)
    : ModalContent(parent)
    , m_title(new QLabel)
    , m_column(new QVBoxLayout(this))
    , m_escape(escape)
{
    m_title->setObjectName(QStringLiteral("twoFactorDialogTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    ThemeProperties::setTextStyle(m_title, TextStyle::TitleLarge);
    // The connection is made before setTitle, so the first title reaches the label as well.
    connect(this, &ModalContent::titleChanged, m_title, &QLabel::setText);
    setTitle(title);

    m_column->setContentsMargins(padding, padding, padding, padding);
    m_column->setSpacing(0);
    m_column->addWidget(m_title);
    m_column->addSpacing(titleGap);
}

void TwoFactorDialogShell::setBody(QWidget *body, QAbstractButton *cancel)
{
    // The old body is hidden at once and deleted later, because it may still be emitting the
    // signal that led here.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = body;
    // cancel may be null; Esc then does nothing unless the escape mode is Dismisses.
    m_cancel = cancel;
    m_column->addWidget(body);
    // At once rather than when the layout gets round to it, so that the body can take the focus.
    body->show();
}

void TwoFactorDialogShell::showRecoveryCodes(SecretClipboard &clipboard, const QStringList &codes)
{
    setTitle(AppLocalizations::of().t(u"twoFactor.recoveryTitle"));
    auto *view = new RecoveryCodesView(clipboard, codes);
    connect(view, &RecoveryCodesView::done, this, [this] { finish(true); });
    // No cancel button is passed, so while the codes are shown Esc does nothing in the cancelling
    // modes.
    setBody(view);
    // The focus is set after setBody, which shows the view at once.
    view->focusFirstAction();
}

void TwoFactorDialogShell::keyPressEvent(QKeyEvent *event)
{
    // The host's Esc would dismiss without a result.
    if (event->key() != Qt::Key_Escape || m_escape == Escape::Dismisses)
        return ModalContent::keyPressEvent(event);
    // A disabled cancel, as while a request runs, makes Esc do nothing, and the key does not reach
    // the host either.
    if (m_cancel && m_cancel->isEnabled())
        m_cancel->click();
}

QLabel *TwoFactorDialogShell::infoLabel(const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    ThemeProperties::setThemeRole(label, "muted");
    ThemeProperties::setTextStyle(label, TextStyle::BodySmall);
    return label;
}
