/*
 * Builds the error banner: a row of an error icon and a wrapping plain-text message, hidden until
 * a message is set, painted as a rounded box with a faint fill and a stronger outline in the
 * theme's error red. setMessage hides the banner when the message is empty. Otherwise it passes
 * the message to AccessibleNotice::show, which relies on the install call made in the constructor.
 */
#include "core/ui/error_banner.h"

#include "core/theme/current_theme.h"
#include "core/theme/theme_properties.h"
#include "core/ui/accessible_notice.h"
#include "core/ui/icon_view.h"
#include "core/ui/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int padding = 12;
constexpr int iconSize = 20;
constexpr int iconGap = 10;
constexpr qreal cornerRadius = 10;
constexpr qreal fillOpacity = 0.08;
constexpr qreal outlineOpacity = 0.40;

// The colour comes in by value, so the theme's own red keeps its alpha.
QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(opacity);
    return color;
}

} // namespace

ErrorBanner::ErrorBanner(QWidget *parent)
    : QWidget(parent)
    , m_message(new QLabel(this))
{
    AccessibleNotice::install(this);
    setObjectName(QStringLiteral("errorBanner"));
    m_message->setObjectName(QStringLiteral("errorBannerMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    ThemeProperties::setThemeRole(m_message, "error");
    ThemeProperties::setTextStyle(m_message, TextStyle::BodyMedium);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(iconGap);
    // Top alignment keeps the icon beside the first line of a message that wraps.
    row->addWidget(new IconView(Icons::icon(Icon::ErrorOutline, &AppTheme::errorRed), iconSize), 0, Qt::AlignTop);
    row->addWidget(m_message, 1);
    hide();
}

QString ErrorBanner::message() const
{
    return m_message->text();
}

void ErrorBanner::setMessage(const QString &message)
{
    // Setting the message it already shows does nothing, so AccessibleNotice::show is not called a
    // second time for it.
    if (message == m_message->text())
        return;
    m_message->setText(message);
    if (message.isEmpty())
        hide();
    else
        AccessibleNotice::show(this, message);
}

void ErrorBanner::paintEvent(QPaintEvent *)
{
    const QColor red = CurrentTheme::get().errorRed;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(withOpacity(red, outlineOpacity));
    painter.setBrush(withOpacity(red, fillOpacity));
    // Half a pixel in, so the one-pixel outline falls on whole pixels.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}
