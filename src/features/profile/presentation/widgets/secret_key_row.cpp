#include "features/profile/presentation/widgets/secret_key_row.h"

#include "core/localization/app_localizations.h"
#include "core/theme/theme_properties.h"
#include "core/ui/form_button.h"
#include "core/ui/icons.h"
#include "core/ui/secret_clipboard.h"
#include "core/ui/transient_message_host.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The same grey in both themes.
const QColor captionGrey(0x5B, 0x64, 0x78);
constexpr int captionPixelSize = 13;
constexpr int iconSize = 18;

QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("twoFactorManualKeyCaption"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: %2px; }").arg(captionGrey.name()).arg(captionPixelSize));
    return label;
}

QLabel *secretLabel(const QString &secret, const QString &accessibleName)
{
    auto *label = new QLabel(secret);
    label->setObjectName(QStringLiteral("twoFactorSecret"));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    label->setAccessibleName(accessibleName);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setWeight(QFont::DemiBold);
    label->setFont(mono);
    return label;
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
    copy->setAccessibleName(texts.t(u"common.copy") + QStringLiteral(": ") + manualKey);
    auto *copyLink = new FormButton(QStringLiteral("copySetupLinkButton"), FormButton::Look::Text);
    copyLink->setLabel(texts.t(u"twoFactor.copyLink"));

    const auto copyOnClick = [this, &clipboard](QAbstractButton *button, const QString &text, const QString &message) {
        connect(button, &QAbstractButton::clicked, this, [this, &clipboard, text, message] {
            clipboard.copy(text);
            TransientMessageHost::of(this)->showReplacing(message);
        });
    };
    copyOnClick(copy, secret, texts.t(u"twoFactor.keyCopied"));
    copyOnClick(copyLink, setupLink, texts.t(u"twoFactor.linkCopied"));

    // The caption above the key: a key of 32 characters fills the dialog's width on its own.
    auto *key = new QHBoxLayout;
    key->setSpacing(8);
    key->addWidget(secretLabel(secret, manualKey), 1);
    key->addWidget(copy);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(caption(manualKey));
    column->addLayout(key);
    column->addWidget(copyLink, 0, Qt::AlignRight);
}
