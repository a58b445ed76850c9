/*
 * Defines the light and dark palettes as fixed ARGB colours. Two palettes are blended field by
 * field through the free lerp, which interpolates each channel and rounds it to an integer.
 */
#include "core/theme/app_palette.h"

AppPalette AppPalette::light()
{
    return {
        .gradientStart = QColor::fromRgba(0xFF0E1424),
        .gradientEnd = QColor::fromRgba(0xFF1B2440),
        .primary = QColor::fromRgba(0xFF4F5BD5),
        .accent = QColor::fromRgba(0xFFF2A93B),
        .background = QColor::fromRgba(0xFFF7F8FC),
        .surface = QColor::fromRgba(0xFFFFFFFF),
        .border = QColor::fromRgba(0xFFE3E7F0),
        .textPrimary = QColor::fromRgba(0xFF111726),
        .textMuted = QColor::fromRgba(0xFF5B6478),
        .danger = QColor::fromRgba(0xFFE5484D),
    };
}

AppPalette AppPalette::dark()
{
    // Only accent keeps the light palette's value here.
    return {
        .gradientStart = QColor::fromRgba(0xFF070B14),
        .gradientEnd = QColor::fromRgba(0xFF121A2F),
        .primary = QColor::fromRgba(0xFF8F98FF),
        .accent = QColor::fromRgba(0xFFF2A93B),
        .background = QColor::fromRgba(0xFF0B1020),
        .surface = QColor::fromRgba(0xFF141B2E),
        .border = QColor::fromRgba(0xFF29324A),
        .textPrimary = QColor::fromRgba(0xFFF4F6FB),
        .textMuted = QColor::fromRgba(0xFFAAB3C7),
        .danger = QColor::fromRgba(0xFFFF6B70),
    };
}

AppPalette AppPalette::lerp(const AppPalette &other, qreal t) const
{
    // The :: is needed because this member lerp hides the free colour lerp. t = 0 gives this
    // palette and t = 1 gives other.
    return {
        .gradientStart = ::lerp(gradientStart, other.gradientStart, t),
        .gradientEnd = ::lerp(gradientEnd, other.gradientEnd, t),
        .primary = ::lerp(primary, other.primary, t),
        .accent = ::lerp(accent, other.accent, t),
        .background = ::lerp(background, other.background, t),
        .surface = ::lerp(surface, other.surface, t),
        .border = ::lerp(border, other.border, t),
        .textPrimary = ::lerp(textPrimary, other.textPrimary, t),
        .textMuted = ::lerp(textMuted, other.textMuted, t),
        .danger = ::lerp(danger, other.danger, t),
    };
}

QColor lerp(const QColor &a, const QColor &b, qreal t)
{
    // Each channel moves linearly and is rounded to the nearest integer: from 100 to 200 at t =
    // 0.25 gives 100 + 100 × 0.25 = 125. Alpha is blended the same way.
    const auto channel = [t](int from, int to) { return qRound(from + (to - from) * t); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
                  channel(a.alpha(), b.alpha()));
}
