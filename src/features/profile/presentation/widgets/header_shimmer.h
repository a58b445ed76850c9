#pragma once

#include <QVariantAnimation>
#include <QWidget>

// How far the light band's gradient is shifted, as a fraction of the card's width, at a point
// of its cycle (0 to 1): from 1 to -1 over the first 55 %, eased in and out, then resting at
// -1. At both ends the band lies off the card, so the jump back to 1 is never seen.
qreal lightBandShift(qreal cycleProgress);

// A soft light band that sweeps across the card from right to left every 2.8 seconds. It lies
// over the whole card, lets the mouse through, and is clipped to the card's rounded shape.
class HeaderShimmer : public QWidget
{
    Q_OBJECT

public:
    HeaderShimmer(qreal cornerRadius, QWidget *card);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setShift(qreal shift);

    qreal m_cornerRadius;
    qreal m_shift;
    // Found by its objectName "lightBand".
    QVariantAnimation m_cycle;
};
