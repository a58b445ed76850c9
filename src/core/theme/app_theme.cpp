/*
 * Builds the light and dark AppTheme from their palettes over a seed-generated ColorScheme, and
 * blends two themes field by field. Of the component colours, only fieldFill and onFilledButton
 * differ between light and dark.
 */
#include "core/theme/app_theme.h"

namespace {

// Same literal as the light palette's primary; the dark theme is seeded with it too.
const QColor seedColor = QColor::fromRgba(0xFF4F5BD5);

AppTheme build(Brightness brightness, const AppPalette &palette)
{
    // The seed fills every role, then the four lines below pin primary, surface, error and
    // onSurface to the palette. Surface is taken from background, not from palette.surface.
    ColorScheme scheme = ColorScheme::fromSeed(seedColor, brightness);
    scheme.primary = palette.primary;
    scheme.surface = palette.background;
    scheme.error = palette.danger;
    scheme.onSurface = palette.textPrimary;

    const bool light = brightness == Brightness::Light;
    // errorRed, neutralGrey and the header gradient repeat light-palette literals (danger,
    // textMuted, gradientStart and gradientEnd), and qrText reads the light palette, so all of
    // them stay unchanged in the dark theme.
    return {
        .brightness = brightness,
        .palette = palette,
        .scheme = scheme,
        .fieldFill = light ? QColor(Qt::white) : QColor::fromRgba(0xFF0F1628),
        .onFilledButton = light ? QColor(Qt::white) : QColor::fromRgba(0xFF0E1424),
        .errorRed = QColor::fromRgba(0xFFE5484D),
        .brandIndigo = seedColor,
        .neutralGrey = QColor::fromRgba(0xFF5B6478),
        .headerGradientStart = QColor::fromRgba(0xFF0E1424),
        .headerGradientEnd = QColor::fromRgba(0xFF1B2440),
        .onBrand = QColor(Qt::white),
        .qrBackground = QColor(Qt::white),
        .qrModules = QColor(Qt::black),
        .qrText = AppPalette::light().textPrimary,
        .scrim = QColor::fromRgba(0x8A000000),
    };
}

} // namespace

AppTheme AppTheme::light()
{
    return build(Brightness::Light, AppPalette::light());
}

AppTheme AppTheme::dark()
{
    return build(Brightness::Dark, AppPalette::dark());
}

AppTheme AppTheme::lerp(const AppTheme &other, qreal t) const
{
    // Brightness cannot be blended, so it takes other's value from t = 0.5 on; at t = 0.4 it is
    // still this theme's.
    return {
        .brightness = t < 0.5 ? brightness : other.brightness,
        .palette = palette.lerp(other.palette, t),
        .scheme = scheme.lerp(other.scheme, t),
        .fieldFill = ::lerp(fieldFill, other.fieldFill, t),
        .onFilledButton = ::lerp(onFilledButton, other.onFilledButton, t),
        .errorRed = ::lerp(errorRed, other.errorRed, t),
        .brandIndigo = ::lerp(brandIndigo, other.brandIndigo, t),
        .neutralGrey = ::lerp(neutralGrey, other.neutralGrey, t),
        .headerGradientStart = ::lerp(headerGradientStart, other.headerGradientStart, t),
        .headerGradientEnd = ::lerp(headerGradientEnd, other.headerGradientEnd, t),
        .onBrand = ::lerp(onBrand, other.onBrand, t),
        .qrBackground = ::lerp(qrBackground, other.qrBackground, t),
        .qrModules = ::lerp(qrModules, other.qrModules, t),
        .qrText = ::lerp(qrText, other.qrText, t),
        .scrim = ::lerp(scrim, other.scrim, t),
    };
}
