#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class BrandLogo;
class QGraphicsOpacityEffect;
class QWindow;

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
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs the clocks while the screen is shown on an exposed window, rests them otherwise.
    void updateClocks();
    void watchWindow();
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
    Entrance m_entrance;
    qreal m_slide = 0.0;
    bool m_unseen = true;
    // The window whose state and exposure are followed; until it reports an exposure, a shown
    // screen counts as exposed (the first report comes after the first show).
    QPointer<QWidget> m_topLevel;
    QPointer<QWindow> m_window;
    bool m_exposureReported = false;
    bool m_exposed = false;
};
