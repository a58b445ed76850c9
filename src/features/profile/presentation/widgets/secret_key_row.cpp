/*
 * Builds the manual-entry block for a two-factor secret. One line holds a caption, the selectable
 * key and an icon-only copy button, and a text button for the setup link sits right-aligned
 * beneath. Both buttons are wired through one local helper that copies a fixed text to the
 * SecretClipboard and then shows a confirmation through the TransientMessageHost found for this
 * row. The localized caption is read once and used twice, as the visible label and as the key's
 * accessible name.
 */
#include "features/profile/presentation/widgets/secret_key_row.h"

#include "core/localization/app_localizations.h"
#include "core/theme/theme_properties.h"
#include "core/ui/form_button.h"
#include "core/ui/icons.h"
#include "core/ui/secret_clipboard.h"
#include "core/ui/selectable_text.h"
#include "core/ui/transient_message_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int iconSize = 18;

QLabel *caption(const QString &text)
{
    // Word wrap lets a long translated caption take several lines, because the key beside it
    // claims all the spare width.
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("twoFactorManualKeyCaption"));
    label->setWordWrap(true);
    ThemeProperties::setThemeRole(label, "keyCaption");
    return label;
}

// The key is the text a screen reader reads; the caption names it.
SelectableText *keyText(const QString &secret, const QString &caption)
{
    auto *key = new SelectableText(secret);
    key->setObjectName(QStringLiteral("twoFactorSecret"));
    // The accessible name comes from the caption, so a screen reader announces the key under the
    // caption's wording.
    key->setAccessibleName(caption);
    ThemeProperties::setThemeRole(key, "secretKey");
    return key;
}

} // namespace

SecretKeyRow::SecretKeyRow(SecretClipboard &clipboard, const QString &secret, const QString &setupLink, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("secretKeyRow"));
    const AppLocalizations &texts = AppLocalizations::of();
    const QString manualKey = texts.t(u"twoFactor.manualKey");

    auto *copy = new QToolButton;
    copy->setObjectName(QStringLiteral("copySecretButton"));
    copy->setIcon(Icons::icon(Icon::Copy));
    copy->setIconSize(QSize(iconSize, iconSize));
    copy->setCursor(Qt::PointingHandCursor);
    copy->setToolTip(texts.t(u"common.copy"));
    copy->setAccessibleName(texts.t(u"twoFactor.copyKey"));
    auto *copyLink = new FormButton(QStringLiteral("copySetupLinkButton"), FormButton::Look::Text);
    copyLink->setLabel(texts.t(u"twoFactor.copyLink"));

    // The clipboard is captured by reference in both lambdas, so the SecretClipboard must outlive
    // this row. The text and the message are captured by value, so each button keeps its own copy
    // after the constructor returns.
    const auto copyOnClick = [this, &clipboard](QAbstractButton *button, const QString &text, const QString &message) {
        connect(button, &QAbstractButton::clicked, this, [this, &clipboard, text, message] {
            clipboard.copy(text);
            // The confirmation uses showReplacing, while the sessions section enqueues its
            // messages.
            TransientMessageHost::of(this)->showReplacing(message);
        });
    };
    copyOnClick(copy, secret, texts.t(u"twoFactor.keyCopied"));
    copyOnClick(copyLink, setupLink, texts.t(u"twoFactor.linkCopied"));

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(caption(manualKey));
    // Stretch 1 gives the key every spare pixel of the line; the caption and the copy button keep
    // their own widths.
    row->addWidget(keyText(secret, manualKey), 1);
    row->addWidget(copy);

    auto *column = new QVBoxLayout(this);
    // Zero margins let the block line up with the form around it.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addLayout(row);
    column->addWidget(copyLink, 0, Qt::AlignRight);
}
