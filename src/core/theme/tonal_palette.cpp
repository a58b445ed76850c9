#include "core/theme/tonal_palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// sRGB with the D65 white point, as CSS Color 4 and most colour tools define it.
using Vector = std::array<qreal, 3>;
constexpr Vector whitePoint{0.95047, 1.0, 1.08883};
constexpr qreal epsilon = 216.0 / 24389.0;
constexpr qreal kappa = 24389.0 / 27.0;

qreal toLinear(qreal channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

qreal fromLinear(qreal channel)
{
    return channel <= 0.0031308 ? channel * 12.92 : 1.055 * std::pow(channel, 1 / 2.4) - 0.055;
}

qreal labF(qreal t)
{
    return t > epsilon ? std::cbrt(t) : (kappa * t + 16) / 116;
}

qreal labFInverse(qreal f)
{
    const qreal cube = f * f * f;
    return cube > epsilon ? cube : (116 * f - 16) / kappa;
}

// Linear sRGB of L*, chroma and hue; absent when sRGB cannot show it.
std::optional<Vector> linearRgbOf(qreal lightness, qreal chroma, qreal hue)
{
    const qreal radians = hue * std::numbers::pi / 180;
    const qreal fy = (lightness + 16) / 116;
    const qreal fx = fy + chroma * std::cos(radians) / 500;
    const qreal fz = fy - chroma * std::sin(radians) / 200;
    const qreal x = labFInverse(fx) * whitePoint[0];
    const qreal y = labFInverse(fy) * whitePoint[1];
    const qreal z = labFInverse(fz) * whitePoint[2];
    const Vector rgb{3.2404542 * x - 1.5371385 * y - 0.4985314 * z, -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
                     0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
    // Near black the channels are tiny, so the bound below zero must be tighter than the one
    // above one, or chroma leaks into black.
    for (const qreal channel : rgb) {
        if (channel < -1e-9 || channel > 1 + 1e-4)
            return std::nullopt;
    }
    return rgb;
}

// Eight bits a channel, like every other colour of the theme, so interpolating between two
// themes starts and ends exactly on them.
QColor colorOf(const Vector &linearRgb)
{
    const auto channel = [](qreal linear) { return qRound(255 * fromLinear(std::clamp(linear, 0.0, 1.0))); };
    return QColor(channel(linearRgb[0]), channel(linearRgb[1]), channel(linearRgb[2]));
}

} // namespace

TonalPalette::TonalPalette(qreal hue, qreal chroma)
    : m_hue(std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0))
    , m_chroma(chroma)
{
}

TonalPalette TonalPalette::of(const QColor &color)
{
    const QColor rgb = color.toRgb();
    const Vector linear{toLinear(rgb.redF()), toLinear(rgb.greenF()), toLinear(rgb.blueF())};
    const qreal x = 0.4124564 * linear[0] + 0.3575761 * linear[1] + 0.1804375 * linear[2];
    const qreal y = 0.2126729 * linear[0] + 0.7151522 * linear[1] + 0.0721750 * linear[2];
    const qreal z = 0.0193339 * linear[0] + 0.1191920 * linear[1] + 0.9503041 * linear[2];
    const qreal fx = labF(x / whitePoint[0]);
    const qreal fy = labF(y / whitePoint[1]);
    const qreal fz = labF(z / whitePoint[2]);
    const qreal a = 500 * (fx - fy);
    const qreal b = 200 * (fy - fz);
    return {std::atan2(b, a) * 180 / std::numbers::pi, std::hypot(a, b)};
}

QColor TonalPalette::tone(qreal tone) const
{
    const qreal lightness = std::clamp(tone, 0.0, 100.0);
    if (const auto full = linearRgbOf(lightness, m_chroma, m_hue))
        return colorOf(*full);
    // Bisect for the largest chroma sRGB can show at this lightness; chroma 0 always fits.
    qreal shown = 0;
    qreal tooMuch = m_chroma;
    for (int step = 0; step < 24; ++step) {
        const qreal middle = (shown + tooMuch) / 2;
        (linearRgbOf(lightness, middle, m_hue) ? shown : tooMuch) = middle;
    }
    return colorOf(*linearRgbOf(lightness, shown, m_hue));
}
