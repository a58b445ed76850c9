#include "core/theme/theme_transition.h"

#include "core/theme/current_theme.h"

ThemeTransition::ThemeTransition(QObject *parent)
    : QObject(parent)
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(int(duration.count()));
    m_animation.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const qreal progress = value.toReal();
        if (isRunning() && progress < 1.0)
            CurrentTheme::apply(m_from.lerp(m_to, progress));
    });
    // The last frame is the target itself, not an interpolation that merely rounds to it.
    connect(&m_animation, &QVariantAnimation::finished, this, [this] { CurrentTheme::apply(m_to); });
}

void ThemeTransition::animateTo(const AppTheme &target)
{
    m_animation.stop();
    if (CurrentTheme::get() == target)
        return;
    m_from = CurrentTheme::get();
    m_to = target;
    m_animation.start();
}

void ThemeTransition::jumpTo(const AppTheme &target)
{
    m_animation.stop();
    m_to = target;
    CurrentTheme::apply(target);
}
