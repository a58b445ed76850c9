/*
 * Turns pulls past the top of a scroll area into refresh requests. viewportEvent() sees wheel and
 * mouse events on the viewport before normal scrolling and feeds distances to pull(). pull() adds
 * them up and emits once the total reaches the threshold. The indicator's visibility is the
 * refreshing state.
 */
#include "core/ui/pull_to_refresh_area.h"

#include "core/theme/current_theme.h"
#include "core/ui/circular_progress.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// How far past the top a pull must go, in logical pixels (a wheel notch counts as 60).
constexpr qreal pullThreshold = 120;
constexpr int indicatorDiameter = 28;
constexpr qreal indicatorStroke = 2.5;
constexpr int indicatorTop = 8;

} // namespace

PullToRefreshArea::PullToRefreshArea(QWidget *parent)
    : QScrollArea(parent)
    , m_indicator(new CircularProgress(indicatorDiameter, indicatorStroke, CurrentTheme::get().palette.primary, this))
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_indicator->setObjectName(QStringLiteral("pullToRefreshIndicator"));
    m_indicator->hide();
}

void PullToRefreshArea::setRefreshing(bool refreshing)
{
    m_indicator->setVisible(refreshing);
    // Raised above the content widget so the indicator shows over it.
    if (refreshing)
        m_indicator->raise();
}

bool PullToRefreshArea::isRefreshing() const
{
    return m_indicator->isVisible();
}

bool PullToRefreshArea::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // Without pixel deltas, angle deltas are in eighths of a degree: a notch of 120 becomes
        // 60, so two notches up at the top reach the threshold of 120.
        const qreal up = wheel->pixelDelta().isNull() ? wheel->angleDelta().y() / 2.0 : wheel->pixelDelta().y();
        if (atTop() && up > 0)
            pull(up);
        else
            m_pulled = 0;
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && atTop())
            m_dragStart = mouse->position().y();
        break;
    }
    case QEvent::MouseMove:
        if (m_dragStart) {
            // A drag's distance counts from the press, not from the last move, so the total is
            // replaced rather than added to.
            m_pulled = 0;
            pull(static_cast<QMouseEvent *>(event)->position().y() - *m_dragStart);
        }
        break;
    case QEvent::MouseButtonRelease:
        m_dragStart.reset();
        m_pulled = 0;
        break;
    default:
        break;
    }
    return QScrollArea::viewportEvent(event);
}

void PullToRefreshArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    placeIndicator();
}

bool PullToRefreshArea::atTop() const
{
    return verticalScrollBar()->value() == verticalScrollBar()->minimum();
}

void PullToRefreshArea::pull(qreal distance)
{
    m_pulled += distance;
    // While a refresh runs, nothing is emitted however far the pull goes.
    if (m_pulled < pullThreshold || isRefreshing())
        return;
    m_pulled = 0;
    // A drag still under way must be released and pressed again before it can ask once more.
    m_dragStart.reset();
    emit refreshRequested();
}

void PullToRefreshArea::placeIndicator()
{
    m_indicator->move((width() - indicatorDiameter) / 2, indicatorTop);
}
