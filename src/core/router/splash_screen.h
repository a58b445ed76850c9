#pragma once

#include <QVariantAnimation>
#include <QWidget>

class BrandLogo;
class QGraphicsOpacityEffect;

// The screen of "/splash", shown while the stored session is being restored: the logo, the
// brand word and a spinner. The column fades in while rising into place, then the logo
// pulses slowly for as long as the screen is shown. It has no controls and never navigates.
class SplashScreen : public QWidget
{
    Q_OBJECT

public:
    explicit SplashScreen(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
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
    qreal m_slide = 0.0;
};
