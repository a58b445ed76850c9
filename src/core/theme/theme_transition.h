#pragma once

#include "core/theme/app_theme.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>

#include <chrono>

class QWidget;

// Changes the application's theme with a cross-fade: every shown window is pictured as it
// stands, the target is applied once, and the pictures fade out over the windows. Restyling
// the whole application is far too slow to repeat on every frame, so the theme in force is
// the target from the first frame on.
class ThemeTransition : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds duration{250};

    explicit ThemeTransition(QObject *parent = nullptr);
    ~ThemeTransition() override;

    // Fades from what the windows show, also from the middle of a running change.
    void animateTo(const AppTheme &target);
    // Applies the target at once, ending a running change.
    void jumpTo(const AppTheme &target);

    bool isRunning() const { return m_animation.state() == QAbstractAnimation::Running; }

private:
    void removePictures();

    QVariantAnimation m_animation;
    // Owned by their windows, which may close or go away during the fade.
    QList<QPointer<QWidget>> m_pictures;
};
