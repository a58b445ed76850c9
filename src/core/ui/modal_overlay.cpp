/*
 * Puts one modal on the opener's window: the overlay covers the window, paints the scrim and
 * places a ModalPanel that holds the content. Each step of the entrance animation re-places the
 * panel and repaints the scrim. Every way of closing arrives as the content's closed signal: the
 * content itself, Esc, the scrim, a drag or the opener's destruction. leave() then returns the
 * focus, hides the overlay and deletes it.
 */
#include "core/ui/modal_overlay.h"

#include "core/theme/current_theme.h"
#include "core/ui/easing_curves.h"
#include "core/ui/modal_content.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int sheetWidest = 640;
constexpr int dialogWidest = 380;
constexpr int dialogWindowMargin = 20;
constexpr int sheetEntranceMilliseconds = 250;
constexpr int dialogEntranceMilliseconds = 150;
// A sheet dragged down by more than this part of its height is dismissed; less springs back.
constexpr qreal dismissingDragFraction = 1.0 / 3.0;

// Widgets with a focus proxy are skipped; a stop must be visible, enabled and take Tab focus
// itself.
bool takesTabFocus(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled()
        && !widget->focusProxy();
}

} // namespace

// Parented to the window, not the opener, so the scrim covers all of it; the opener is only
// watched.
ModalOverlay::ModalOverlay(QWidget *opener, ModalContent *content, ModalForm form, bool outsideClickDismisses)
    : QWidget(opener->window())
    , m_opener(opener)
    , m_content(content)
    , m_panel(new ModalPanel(content, form, this))
    , m_form(form)
    , m_outsideClickDismisses(outsideClickDismisses)
{
    setObjectName(QStringLiteral("modalOverlay"));
    setFocusPolicy(Qt::NoFocus);

    m_entrance.setStartValue(0.0);
    m_entrance.setEndValue(1.0);
    m_entrance.setDuration(form == ModalForm::Sheet ? sheetEntranceMilliseconds : dialogEntranceMilliseconds);
    m_entrance.setEasingCurve(EasingCurves::easeOutCubic());
    connect(&m_entrance, &QVariantAnimation::valueChanged, this, [this] {
        place();
        update();
    });

    connect(content, &ModalContent::closed, this, &ModalOverlay::leave);
    // Cleared before dismissing, so leave() gives no focus to the widget being destroyed.
    connect(opener, &QObject::destroyed, this, [this] {
        m_opener = nullptr;
        m_content->dismiss();
    });
    connect(m_panel, &ModalPanel::dragged, this, [this](int distance) {
        m_dragDistance = distance;
        place();
    });
    connect(m_panel, &ModalPanel::dragReleased, this, &ModalOverlay::releaseDrag);
    // The filter on the window keeps the overlay's size and claims keys focused outside the panel;
    // the filter on the content re-places the panel when the content's layout changes.
    parentWidget()->installEventFilter(this);
    content->installEventFilter(this);
    enter();
}

bool ModalOverlay::event(QEvent *event)
{
    // Claiming every key before the window's shortcuts see it, Esc included: the keys reach the
    // panel's focused widget, and nothing beneath acts on them.
    if (event->type() == QEvent::ShortcutOverride && m_content->isOpen()) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool ModalOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(parentWidget()->rect());
            break;
        // With nothing in the panel focused, as while its request runs, keys go to the window
        // itself: claimed there too, and Esc still dismisses the modal on top.
        case QEvent::ShortcutOverride:
            if (m_content->isOpen()) {
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress:
            // Only the topmost open modal takes Esc, so one press closes just the upper of two
            // stacked modals.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_content->isOpen() && isTopmost()) {
                m_content->dismiss();
                return true;
            }
            break;
        default:
            break;
        }
    } else if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

bool ModalOverlay::focusNextPrevChild(bool next)
{
    if (!m_content->isOpen())
        return QWidget::focusNextPrevChild(next);
    // Tab and Shift+Tab go round the panel's widgets and never leave it for the window beneath.
    QWidget *focused = window()->focusWidget();
    // With nothing focused, the walk starts at the panel; returning true even when no stop is
    // found keeps the focus from leaving.
    if (QWidget *stop = tabStopAfter(focused ? focused : m_panel, next))
        stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ModalOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        m_content->dismiss();
    else
        QWidget::keyPressEvent(event);
}

void ModalOverlay::mousePressEvent(QMouseEvent *event)
{
    // Press and release must both fall on the scrim: a press in the panel that ends outside it
    // does not dismiss.
    m_pressedOutside = isOutsidePanel(event->position());
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    const bool clickedOutside = m_pressedOutside && isOutsidePanel(event->position());
    m_pressedOutside = false;
    if (clickedOutside && m_outsideClickDismisses)
        m_content->dismiss();
}

void ModalOverlay::paintEvent(QPaintEvent *)
{
    const QColor scrimColor = CurrentTheme::get().scrim;
    QColor scrim = scrimColor;
    // For example, at entrance value 0.5 a theme scrim alpha of 0.5 paints 0.25.
    scrim.setAlphaF(scrimColor.alphaF() * (isEntering() ? m_entrance.currentValue().toReal() : 1.0));
    QPainter(this).fillRect(rect(), scrim);
}

void ModalOverlay::resizeEvent(QResizeEvent *)
{
    place();
}

void ModalOverlay::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Stopped, the entrance counts as complete: the panel is in place when shown again.
    m_entrance.stop();
    place();
}

void ModalOverlay::enter()
{
    setGeometry(parentWidget()->rect());
    m_entrance.start();
    show();

    // The first Tab stop, or failing that the panel, takes the focus, so keys reach the modal at
    // once.
    QWidget *first = tabStopAfter(m_panel, true);
    (first ? first : m_panel)->setFocus(Qt::OtherFocusReason);

    // As a QDialog does when shown: screen readers announce the dialog by its name.
    QAccessibleEvent opened(m_panel, QAccessible::DialogStart);
    QAccessible::updateAccessibility(&opened);
}

void ModalOverlay::leave()
{
    // Before hiding, so the focus does not wander to whatever follows the panel.
    if (m_opener)
        m_opener->setFocus(Qt::OtherFocusReason);
    QAccessibleEvent closed(m_panel, QAccessible::DialogEnd);
    QAccessible::updateAccessibility(&closed);
    hide();
    // Deleted later, not now: leave() runs inside the content's closed signal and the content
    // lives inside the overlay, so deleting now would destroy the sender mid-emission.
    deleteLater();
}

void ModalOverlay::place()
{
    // The top is the window's bottom minus the height, pushed down by the unshown part and by any
    // drag. In an 800 by 600 window with content asking 300 at width 640, left is 80 and top is
    // 600 at value 0, 450 at 0.5 and 300 once in place.
    const qreal shown = isEntering() ? m_entrance.currentValue().toReal() : 1.0;
    if (m_form == ModalForm::Sheet) {
        const int width = std::min(this->width(), sheetWidest);
        const int height = std::min(m_panel->contentHeightForWidth(width), this->height());
        const int top = this->height() - height + qRound((1.0 - shown) * height) + m_dragDistance;
        m_panel->setGeometry((this->width() - width) / 2, top, width, height);
    } else {
        // Keeps 20 from each edge and never goes below 0: a 300 wide window gives a 260 wide
        // dialog.
        const int width = std::max(0, std::min(dialogWidest, this->width() - 2 * dialogWindowMargin));
        const int height =
            std::max(0, std::min(m_panel->contentHeightForWidth(width), this->height() - 2 * dialogWindowMargin));
        m_panel->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    }
}

void ModalOverlay::releaseDrag(int distance)
{
    // The drag must be strictly over a third: on a 300 tall sheet, 101 dismisses and 100 springs
    // back.
    if (distance > m_panel->height() * dismissingDragFraction) {
        m_content->dismiss();
        return;
    }
    m_dragDistance = 0;
    place();
}

QWidget *ModalOverlay::tabStopAfter(QWidget *from, bool forward) const
{
    // Walks the window's whole focus chain and gives up after a full round back to from.
    for (QWidget *candidate = from;;) {
        candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate == from)
            return nullptr;
        if (m_panel->isAncestorOf(candidate) && takesTabFocus(candidate))
            return candidate;
    }
}

bool ModalOverlay::isOutsidePanel(const QPointF &position) const
{
    return !m_panel->geometry().contains(position.toPoint());
}

bool ModalOverlay::isTopmost() const
{
    // Closed overlays still awaiting deletion are skipped; the search runs from the end of the
    // child list.
    const QList<ModalOverlay *> overlays = parentWidget()->findChildren<ModalOverlay *>(Qt::FindDirectChildrenOnly);
    const auto topmost = std::find_if(overlays.crbegin(), overlays.crend(),
                                      [](const ModalOverlay *overlay) { return overlay->m_content->isOpen(); });
    return topmost != overlays.crend() && *topmost == this;
}
