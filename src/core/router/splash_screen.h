#pragma once

#include <QVariantAnimation>
#include <QWidget>

class BrandLogo;
class QGraphicsOpacityEffect;
class VisibleAnimations;

// The screen of "/splash", shown while the stored session is being restored: the logo, the
// brand word and a spinner. The column fades in while rising into place, then the logo
// pulses slowly for as long as the screen is shown and its window is on screen (neither
// minimised nor unmapped). It has no controls and never navigates.
class SplashScreen : public QWidget
{
    Q_OBJECT

public:
    // Without the entrance the column stands in place from the first frame: for a launch
    // window, whose first frame should come as soon as it can and with little work beside.
    enum class Entrance { Animated, None };

    explicit SplashScreen(QWidget *parent = nullptr, Entrance entrance = Entrance::Animated);

    // Takes up the entrance and the pulse where another splash has got to, so that a window
    // taking another's place shows no jump.
    void continueFrom(const SplashScreen &previous);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyIntro(qreal progress);
    void applyPulse(qreal progress);
    void placeColumn();

    QWidget *m_column;
    BrandLogo *m_logo;
    QGraphicsOpacityEffect *m_fade;
    // Children of the screen, found by their objectNames "intro" and "pulse".
    // Runs once: the entrance.
    QVariantAnimation m_intro;
    // Runs from 0 to 1 and back without end: the logo's pulse.
    QVariantAnimation m_pulse;
    // Runs the clocks while the screen is on screen, rests them otherwise.
    VisibleAnimations *m_clocks;
    qreal m_slide = 0.0;
    bool m_unseen = true;
};
