#include "core/theme/app_theme.h"

namespace {

const QColor seedColor = QColor::fromRgba(0xFF4F5BD5);

AppTheme build(Brightness brightness, const AppPalette &palette)
{
    ColorScheme scheme = ColorScheme::fromSeed(seedColor, brightness);
    scheme.primary = palette.primary;
    scheme.surface = palette.background;
    scheme.error = palette.danger;
    scheme.onSurface = palette.textPrimary;

    const bool light = brightness == Brightness::Light;
    return {
        .brightness = brightness,
        .palette = palette,
        .scheme = scheme,
        .fieldFill = light ? QColor(Qt::white) : QColor::fromRgba(0xFF0F1628),
        .onFilledButton = light ? QColor(Qt::white) : QColor::fromRgba(0xFF0E1424),
        .errorRed = QColor::fromRgba(0xFFE5484D),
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
    return {
        .brightness = t < 0.5 ? brightness : other.brightness,
        .palette = palette.lerp(other.palette, t),
        .scheme = scheme.lerp(other.scheme, t),
        .fieldFill = ::lerp(fieldFill, other.fieldFill, t),
        .onFilledButton = ::lerp(onFilledButton, other.onFilledButton, t),
        .errorRed = ::lerp(errorRed, other.errorRed, t),
    };
}
