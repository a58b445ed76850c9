#pragma once

#include <QEasingCurve>
#include <QPointF>

// The app's named animation curves, each one cubic Bézier from (0, 0) to (1, 1).
namespace EasingCurves {

inline QEasingCurve cubicBezier(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1.0, 1.0));
    return curve;
}

// Starts briskly and settles gently: fades.
inline QEasingCurve easeOut()
{
    return cubicBezier(0.0, 0.0, 0.58, 1.0);
}

// A stronger settle than easeOut: entrances that slide into place.
inline QEasingCurve easeOutCubic()
{
    return cubicBezier(0.215, 0.61, 0.355, 1.0);
}

// Symmetric: back-and-forth motion such as a pulse.
inline QEasingCurve easeInOut()
{
    return cubicBezier(0.42, 0.0, 0.58, 1.0);
}

} // namespace EasingCurves
