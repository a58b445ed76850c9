/*
 * While busy, the button is disabled and its icon is swapped for a spinner centred over it. If it
 * had the focus, it gives it up first, and it takes it back afterwards only when no other widget
 * has taken the focus meanwhile.
 */
#include "core/ui/busy_icon_button.h"

#include "core/ui/circular_progress.h"

#include <QApplication>
#include <QMouseEvent>

#include <utility>

namespace {

constexpr qreal spinnerStroke = 2;

} // namespace

BusyIconButton::BusyIconButton(const QIcon &icon, int iconSize, const QColor &spinnerColor, QWidget *parent)
    : QToolButton(parent)
    , m_icon(icon)
    , m_spinner(new CircularProgress(iconSize, spinnerStroke, spinnerColor, this))
{
    setIcon(icon);
    setIconSize(QSize(iconSize, iconSize));
    setCursor(Qt::PointingHandCursor);
    m_spinner->hide();
}

void BusyIconButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy) {
        // Disabled with the focus, a button passes it on to the next one in the chain.
        m_focusedWhenBusy = hasFocus();
        if (m_focusedWhenBusy)
            clearFocus();
    }
    setEnabled(!busy);
    setIcon(busy ? QIcon() : m_icon);
    m_spinner->setVisible(busy);
    // The exchange also resets the flag, so an earlier busy spell cannot restore the focus later.
    if (!busy && std::exchange(m_focusedWhenBusy, false) && !QApplication::focusWidget())
        setFocus(Qt::OtherFocusReason);
}

void BusyIconButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Accepted without calling the base handler, so a double click is handled here and goes no
    // further.
    event->accept();
}

void BusyIconButton::resizeEvent(QResizeEvent *event)
{
    QToolButton::resizeEvent(event);
    // The spinner is in no layout, so it is re-centred on each resize: a 20-wide spinner in a
    // 36-wide button sits at x = 8.
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}
