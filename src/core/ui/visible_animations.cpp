/*
 * Decides visibility from several sources: the widget's show and hide events, its top-level
 * widget's window-state changes, its native window's exposure and, in Pause mode, the
 * application's state. Each relevant event recomputes isSeen(), and apply() then pauses, resumes
 * or starts the animations. apply() emits seenChanged() only when the answer differs from the last
 * one. watchWindow() runs on each show, so a widget moved to another window or given a new native
 * window is followed there.
 */
#include "core/ui/visible_animations.h"

#include <QAbstractAnimation>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

VisibleAnimations::VisibleAnimations(QWidget *widget, std::initializer_list<QAbstractAnimation *> animations,
                                     WhileInactive whileInactive)
    : QObject(widget)
    , m_widget(widget)
    , m_animations(animations.begin(), animations.end())
    , m_whileInactive(whileInactive)
    , m_applicationState(QGuiApplication::applicationState())
{
    widget->installEventFilter(this);
    // In Run mode the application state never enters isSeen(), so there is no need to listen for
    // it.
    if (whileInactive == WhileInactive::Pause) {
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            m_applicationState = state;
            apply(isSeen());
        });
    }
}

bool VisibleAnimations::eventFilter(QObject *watched, QEvent *event)
{
    // Minimising and restoring a window sends its widgets spontaneous hide and show events,
    // which leave them "visible"; an unmapped window sends none, only a change of exposure,
    // which is already recorded when its event is filtered.
    if (watched == m_widget && event->type() == QEvent::Show) {
        watchWindow();
        apply(isSeen());
    } else if (watched == m_widget && event->type() == QEvent::Hide) {
        // A hidden widget is never seen, so there is no need to ask isSeen().
        apply(false);
    } else if (watched == m_window && event->type() == QEvent::Expose) {
        m_exposureReported = true;
        m_exposed = m_window->isExposed();
        apply(isSeen());
    } else if (watched == m_topLevel && event->type() == QEvent::WindowStateChange) {
        apply(isSeen());
    }
    return QObject::eventFilter(watched, event);
}

bool VisibleAnimations::isSeen() const
{
    // Until the current window reports an exposure, it counts as exposed; after that, its latest
    // report decides.
    return m_widget->isVisible() && !m_widget->window()->isMinimized() && (!m_exposureReported || m_exposed)
        && (m_whileInactive == WhileInactive::Run || m_applicationState == Qt::ApplicationActive);
}

void VisibleAnimations::refresh()
{
    apply(isSeen());
}

void VisibleAnimations::watchWindow()
{
    QWidget *topLevel = m_widget->window();
    if (topLevel != m_topLevel) {
        // The widget's own filter is kept when it was its own window, because show and hide still
        // come through it.
        if (m_topLevel && m_topLevel != m_widget)
            m_topLevel->removeEventFilter(this);
        m_topLevel = topLevel;
        // A widget that is its own window is filtered already.
        if (topLevel != m_widget)
            topLevel->installEventFilter(this);
    }
    QWindow *window = topLevel->windowHandle();
    // The same native window keeps its last exposure report.
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    // A new native window has not yet reported, so it counts as exposed until it does.
    m_exposureReported = false;
    if (window)
        window->installEventFilter(this);
}

void VisibleAnimations::apply(bool seen)
{
    for (QAbstractAnimation *animation : std::as_const(m_animations)) {
        // The QPointer is null once its animation is destroyed, which is how such an animation is
        // skipped.
        if (!animation)
            continue;
        if (!seen) {
            if (animation->state() == QAbstractAnimation::Running)
                animation->pause();
        } else if (animation->state() == QAbstractAnimation::Paused) {
            animation->resume();
        } else if (animation->state() == QAbstractAnimation::Stopped && animation->currentTime() == 0) {
            animation->start();
        }
    }
    // m_seen starts false, so the first time the widget is seen, seenChanged(true) is emitted.
    if (seen != m_seen) {
        m_seen = seen;
        emit seenChanged(seen);
    }
}
