#include "core/ui/visible_animations.h"

#include <QAbstractAnimation>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

VisibleAnimations::VisibleAnimations(QWidget *widget, std::initializer_list<QAbstractAnimation *> animations)
    : QObject(widget)
    , m_widget(widget)
    , m_animations(animations)
    , m_applicationState(QGuiApplication::applicationState())
{
    widget->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        m_applicationState = state;
        apply(isSeen());
    });
}

bool VisibleAnimations::eventFilter(QObject *watched, QEvent *event)
{
    // Minimising and restoring a window sends its widgets spontaneous hide and show events,
    // which leave them "visible".
    if (watched == m_widget && event->type() == QEvent::Show)
        apply(isSeen());
    else if (watched == m_widget && event->type() == QEvent::Hide)
        apply(false);
    return QObject::eventFilter(watched, event);
}

bool VisibleAnimations::isSeen() const
{
    return m_widget->isVisible() && !(m_widget->window()->windowState() & Qt::WindowMinimized)
        && m_applicationState == Qt::ApplicationActive;
}

void VisibleAnimations::apply(bool seen)
{
    for (QAbstractAnimation *animation : std::as_const(m_animations)) {
        if (!seen) {
            if (animation->state() == QAbstractAnimation::Running)
                animation->pause();
        } else if (animation->state() == QAbstractAnimation::Paused) {
            animation->resume();
        } else if (!m_started) {
            animation->start();
        }
    }
    m_started = m_started || seen;
}
