#include "features/profile/presentation/widgets/header_shimmer.h"

#include "core/theme/current_theme.h"
#include "core/ui/easing_curves.h"
#include "core/ui/visible_animations.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int cycleMilliseconds = 2800;
// The share of the cycle in which the band crosses; it rests off the card for the rest.
constexpr qreal sweepShare = 0.55;
constexpr qreal bandOpacity = 0.22;

const QEasingCurve &sweepCurve()
{
    static const QEasingCurve curve = EasingCurves::easeInOut();
    return curve;
}

// A horizontal gradient across an area, moved sideways by the area's width times fraction.
QLinearGradient slideGradient(const QRectF &area, qreal fraction)
{
    const qreal offset = area.width() * fraction;
    QLinearGradient gradient(area.left() + offset, 0, area.right() + offset, 0);
    gradient.setSpread(QGradient::PadSpread);
    return gradient;
}

} // namespace

qreal lightBandShift(qreal cycleProgress)
{
    const qreal sweep = sweepCurve().valueForProgress(qMin(1.0, cycleProgress / sweepShare));
    return 1.0 - 2.0 * sweep;
}

HeaderShimmer::HeaderShimmer(qreal cornerRadius, QWidget *card)
    : QWidget(card)
    , m_cornerRadius(cornerRadius)
    , m_shift(lightBandShift(0.0))
    , m_cycle(this)
{
    // Decoration only: no focus, no clicks, nothing for a screen reader to stop at.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);

    m_cycle.setObjectName(QStringLiteral("lightBand"));
    m_cycle.setDuration(cycleMilliseconds);
    m_cycle.setStartValue(0.0);
    m_cycle.setEndValue(1.0);
    m_cycle.setLoopCount(-1);
    connect(&m_cycle, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setShift(lightBandShift(value.toReal())); });
    new VisibleAnimations(this, {&m_cycle});
}

void HeaderShimmer::setShift(qreal shift)
{
    // Resting off the card needs no drawing.
    if (qFuzzyCompare(shift, m_shift))
        return;
    m_shift = shift;
    update();
}

void HeaderShimmer::paintEvent(QPaintEvent *)
{
    const QRectF area = rect();
    QLinearGradient band = slideGradient(area, m_shift);
    QColor clear = CurrentTheme::get().onBrand;
    clear.setAlpha(0);
    QColor light = CurrentTheme::get().onBrand;
    light.setAlphaF(bandOpacity);
    band.setStops({{0.0, clear}, {0.35, clear}, {0.5, light}, {0.65, clear}, {1.0, clear}});

    QPainterPath card;
    card.addRoundedRect(area, m_cornerRadius, m_cornerRadius);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(card, band);
}
