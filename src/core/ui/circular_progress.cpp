#include "core/ui/circular_progress.h"

#include "core/localization/app_localizations.h"
#include "core/ui/visible_animations.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int cycleMilliseconds = 1400;
constexpr qreal shortestSweepDegrees = 20.0;
constexpr qreal growthDegrees = 250.0;
// Per cycle the arc turns so far that head and tail both end a whole number of turns on, so
// the loop has no visible seam.
constexpr qreal turnDegrees = 2 * 360.0 - growthDegrees;

qreal smoothStep(qreal x)
{
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

class ProgressAccessible : public QAccessibleWidget
{
public:
    explicit ProgressAccessible(CircularProgress *progress)
        : QAccessibleWidget(progress, QAccessible::ProgressBar)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        const QString own = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && own.isEmpty())
            return AppLocalizations::of().t(u"common.loading");
        return own;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.busy = static_cast<const CircularProgress *>(widget())->isSpinning();
        return state;
    }
};

QAccessibleInterface *accessibleProgress(const QString &, QObject *object)
{
    if (auto *progress = qobject_cast<CircularProgress *>(object))
        return new ProgressAccessible(progress);
    return nullptr;
}

void reportBusyChange(CircularProgress *progress)
{
    QAccessible::State changed;
    changed.busy = true;
    QAccessibleStateChangeEvent event(progress, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

CircularProgress::CircularProgress(int diameter, qreal strokeWidth, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_strokeWidth(strokeWidth)
    , m_color(color)
{
    [[maybe_unused]] static const bool accessibleInstalled = (QAccessible::installFactory(accessibleProgress), true);
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin.setStartValue(0.0);
    m_spin.setEndValue(1.0);
    m_spin.setDuration(cycleMilliseconds);
    m_spin.setLoopCount(-1);
    connect(&m_spin, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    auto *spinning = new VisibleAnimations(this, {&m_spin}, VisibleAnimations::WhileInactive::Run);
    connect(spinning, &VisibleAnimations::seenChanged, this, [this] { reportBusyChange(this); });
}

void CircularProgress::paintEvent(QPaintEvent *)
{
    // The head runs ahead over the first half of the cycle and the tail catches up over the
    // second, so the arc grows and shrinks while it turns, never moving backwards.
    const qreal phase = m_spin.currentValue().toReal();
    const qreal rotation = turnDegrees * phase;
    const qreal head = rotation + growthDegrees * smoothStep(2.0 * phase);
    const qreal tail = rotation + growthDegrees * smoothStep(2.0 * phase - 1.0);
    const qreal sweep = shortestSweepDegrees + head - tail;

    const qreal inset = m_strokeWidth / 2.0;
    const QRectF circle = QRectF(rect()).adjusted(inset, inset, -inset, -inset);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Qt counts angles counter-clockwise in sixteenths of a degree; the arc turns clockwise
    // from twelve o'clock.
    painter.drawArc(circle, qRound((90.0 - tail) * 16), qRound(-sweep * 16));
}
