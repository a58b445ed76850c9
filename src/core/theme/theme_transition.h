#pragma once

#include "core/theme/app_theme.h"

#include <QObject>
#include <QVariantAnimation>

#include <chrono>

// Moves the application from the theme in force to another one through in-between themes,
// and ends exactly on the target.
class ThemeTransition : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds duration{250};

    explicit ThemeTransition(QObject *parent = nullptr);

    // Animates from the theme in force, also from the middle of a running change.
    void animateTo(const AppTheme &target);
    // Applies the target at once, ending a running change.
    void jumpTo(const AppTheme &target);

    bool isRunning() const { return m_animation.state() == QAbstractAnimation::Running; }

private:
    QVariantAnimation m_animation;
    AppTheme m_from = AppTheme::light();
    AppTheme m_to = AppTheme::light();
};
