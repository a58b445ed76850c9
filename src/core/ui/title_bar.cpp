/*
 * Lays out the bar in one row: a hidden back button, the title, and then any trailing widgets in
 * the order they are added. retranslate() sets the back button's tooltip and accessible name from
 * the catalogue. The constructor calls it once, and TranslatedWidget calls it again on each
 * language change.
 */
#include "core/ui/title_bar.h"

#include "core/localization/app_localizations.h"
#include "core/theme/theme_properties.h"
#include "core/ui/icons.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

TitleBar::TitleBar(QWidget *parent)
    : TranslatedWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_back(new QToolButton(this))
    , m_title(new QLabel(this))
{
    ThemeProperties::setThemeRole(this, "titleBar");
    m_layout->setContentsMargins(8, 10, 8, 10);
    m_layout->setSpacing(8);

    m_back->setObjectName(QStringLiteral("titleBarBackButton"));
    m_back->setIcon(Icons::icon(Icon::ArrowBack, &AppPalette::textPrimary));
    m_back->setIconSize(QSize(24, 24));
    m_back->setAutoRaise(true);
    m_back->setCursor(Qt::PointingHandCursor);
    // Stays hidden until setBackVisible(true), so screens without a way back show only the title.
    m_back->hide();
    connect(m_back, &QToolButton::clicked, this, &TitleBar::backRequested);
    m_layout->addWidget(m_back);

    ThemeProperties::setTextStyle(m_title, TextStyle::TitleLarge);
    m_title->setContentsMargins(8, 0, 0, 0);
    // The stretch factor of 1 gives the title all spare width, which pushes every trailing widget
    // to the right end.
    m_layout->addWidget(m_title, 1);
    // Runs once here because TranslatedWidget only calls it again on a later language change.
    retranslate();
}

void TitleBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

void TitleBar::setBackVisible(bool visible)
{
    m_back->setVisible(visible);
}

void TitleBar::addTrailingWidget(QWidget *widget)
{
    m_layout->addWidget(widget);
}

QToolButton *TitleBar::addActionButton(QAction *action, const QString &objectName)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setDefaultAction(action);
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // The name is set now and again on every change of the action, so a renamed or retranslated
    // action renames its button. The connection's context is the button, so it ends when the
    // button is destroyed.
    const auto nameAfterAction = [button, action] { button->setAccessibleName(action->text()); };
    nameAfterAction();
    connect(action, &QAction::changed, button, nameAfterAction);
    addTrailingWidget(button);
    return button;
}

void TitleBar::retranslate()
{
    const QString back = AppLocalizations::of().t(u"common.back");
    m_back->setToolTip(back);
    m_back->setAccessibleName(back);
}
