/*
 * Builds one sample page that holds each themed widget kind in its distinct states, with every
 * string but the sample addresses read from the localization catalogue. Three file-local helpers
 * make word-wrapping styled labels, palette-tinted icon labels and divider lines. The constructor
 * fills a card with these samples and stacks it under a title bar. Text style, role, button
 * variant and error flag are set on each widget as it is made, and three line edits and the filled
 * button stay reachable through public members.
 */
#include "theme_sample.h"

#include "core/localization/app_localizations.h"
#include "core/theme/theme_properties.h"
#include "core/ui/icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returns a new parentless label that wraps its text and carries the given text style and theme
// role; it gets its parent when added to a layout.
QLabel *styledLabel(const QString &text, TextStyle style, const char *role = "")
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    ThemeProperties::setTextStyle(label, style);
    ThemeProperties::setThemeRole(label, role);
    return label;
}

// Renders the icon tinted with the palette colour that the member pointer picks, as a pixmap of
// the given extent, so one helper serves every colour on the page.
QLabel *iconLabel(Icon icon, int size, QColor AppPalette::*color)
{
    auto *label = new QLabel;
    label->setPixmap(Icons::icon(icon, color).pixmap(size));
    return label;
}

QFrame *divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    return line;
}

} // namespace

ThemeSample::ThemeSample(QWidget *parent)
    : QWidget(parent)
{
    const AppLocalizations &l10n = AppLocalizations::of();
    resize(460, 980);

    auto *titleBar = new QWidget;
    ThemeProperties::setThemeRole(titleBar, "titleBar");
    // Asks the style to paint this plain widget's background, so the title bar role can colour the
    // whole bar.
    titleBar->setAttribute(Qt::WA_StyledBackground);
    auto *titleRow = new QHBoxLayout(titleBar);
    auto *back = new QToolButton;
    back->setIcon(Icons::icon(Icon::ArrowBack));
    back->setIconSize({22, 22});
    titleRow->addWidget(back);
    // Stretch factor 1 gives the title all spare width, pinning the back and logout buttons to the
    // two ends.
    titleRow->addWidget(styledLabel(l10n.t(u"profile.title"), TextStyle::TitleLarge), 1);
    auto *logout = new QToolButton;
    logout->setIcon(Icons::icon(Icon::Logout));
    logout->setIconSize({22, 22});
    titleRow->addWidget(logout);

    auto *card = new QFrame;
    ThemeProperties::setThemeRole(card, "card");
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(styledLabel(l10n.t(u"auth.loginTitle"), TextStyle::DisplaySmall));
    column->addWidget(styledLabel(l10n.t(u"verify.title"), TextStyle::HeadlineSmall));
    // The appended text carries the double-acute letters ő and ű in both cases, so a font lacking
    // them shows up on the page.
    column->addWidget(styledLabel(l10n.t(u"auth.loginSubtitle") + QStringLiteral(" Árvíztűrő tükörfúrógép, ŐŰ őű."),
                                  TextStyle::BodyMedium, "muted"));

    column->addWidget(styledLabel(l10n.t(u"common.email"), TextStyle::LabelLarge));
    // The three line edits show resting, filled and failed looks side by side; keeping them in
    // members lets code outside the constructor reach them.
    restingField = new QLineEdit;
    restingField->setPlaceholderText(l10n.t(u"auth.emailHint"));
    column->addWidget(restingField);
    focusedField = new QLineEdit(QStringLiteral("kovacs.odon@pelda.hu"));
    focusedField->addAction(Icons::icon(Icon::Mail), QLineEdit::LeadingPosition);
    column->addWidget(focusedField);
    failedField = new QLineEdit(QStringLiteral("kovacs.odon@"));
    // The error flag, the truncated address and the danger-role message under it together make up
    // the failed state.
    ThemeProperties::setHasError(failedField, true);
    column->addWidget(failedField);
    column->addWidget(styledLabel(l10n.t(u"validators.emailInvalid"), TextStyle::BodySmall, "danger"));

    // Has no button variant set, unlike the text and outlined buttons beside it.
    filledButton = new QPushButton(l10n.t(u"auth.login"));
    column->addWidget(filledButton);
    auto *buttons = new QHBoxLayout;
    auto *textButton = new QPushButton(l10n.t(u"auth.forgotPassword"));
    ThemeProperties::setButtonVariant(textButton, "text");
    buttons->addWidget(textButton);
    auto *outlinedButton = new QPushButton(Icons::icon(Icon::Copy, &AppPalette::primary), l10n.t(u"twoFactor.copyAll"));
    ThemeProperties::setButtonVariant(outlinedButton, "outlined");
    buttons->addWidget(outlinedButton);
    column->addLayout(buttons);
    auto *disabled = new QPushButton(l10n.t(u"forgot.send"));
    disabled->setEnabled(false);
    column->addWidget(disabled);

    column->addWidget(divider());
    auto *inset = new QFrame;
    ThemeProperties::setThemeRole(inset, "inset");
    auto *insetRow = new QHBoxLayout(inset);
    insetRow->setContentsMargins(16, 12, 16, 12);
    insetRow->addWidget(iconLabel(Icon::MarkEmailRead, 22, &AppPalette::primary));
    insetRow->addWidget(styledLabel(QStringLiteral("kovacs.odon@pelda.hu"), TextStyle::TitleSmall), 1);
    column->addWidget(inset);

    auto *themeRow = new QHBoxLayout;
    themeRow->addWidget(iconLabel(Icon::DarkMode, 20, &AppPalette::textMuted));
    themeRow->addWidget(styledLabel(l10n.t(u"profile.theme"), TextStyle::TitleMedium), 1);
    auto *modes = new QComboBox;
    modes->addItems({l10n.t(u"theme.device"), l10n.t(u"theme.light"), l10n.t(u"theme.dark")});
    // Index 2 picks the third item, the dark entry, so the box shows a chosen value rather than
    // the first.
    modes->setCurrentIndex(2);
    themeRow->addWidget(modes);
    column->addLayout(themeRow);

    auto *icons = new QHBoxLayout;
    icons->addWidget(iconLabel(Icon::VerifiedUser, 24, &AppPalette::primary));
    icons->addWidget(iconLabel(Icon::Computer, 24, &AppPalette::textMuted));
    icons->addWidget(iconLabel(Icon::Smartphone, 24, &AppPalette::textMuted));
    icons->addWidget(iconLabel(Icon::ErrorOutline, 24, &AppPalette::danger));
    icons->addWidget(iconLabel(Icon::Contrast, 24, &AppPalette::accent));
    icons->addStretch();
    auto *remember = new QCheckBox(l10n.t(u"profile.enabled"));
    remember->setChecked(true);
    icons->addWidget(remember);
    column->addLayout(icons);
    auto *progress = new QProgressBar;
    // With the default range of 0 to 100 this fills the bar to 60 percent, showing both the filled
    // and empty track; the percentage text is hidden.
    progress->setValue(60);
    progress->setTextVisible(false);
    column->addWidget(progress);

    // Installing this layout on the page reparents every widget made above to it. The title bar
    // spans the full width with no side margins, while the body indents the card by 16 pixels and
    // its trailing stretch keeps the card at the top.
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 16);
    page->addWidget(titleBar);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 0);
    body->addWidget(card);
    body->addStretch();
    page->addLayout(body, 1);
}
