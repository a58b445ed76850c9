#pragma once

#include "core/theme/app_palette.h"
#include "core/theme/app_theme.h"

// The theme in force in the application.
//
// apply() sets the application's style, palette, stylesheet and body font from a theme; every
// widget is re-polished and repainted by Qt, so widgets that paint themselves only need to read
// the colours again when they paint. A theme change puts the target in force at once; only a
// picture of the former look fades out over it.
class CurrentTheme
{
public:
    // The light theme until a theme has been applied.
    static const AppTheme &get();
    static void apply(const AppTheme &theme);
};

// The named colours of the theme in force, for widgets that paint themselves; read them in
// paintEvent rather than keeping them, so they follow theme changes.
inline const AppPalette &appColors()
{
    return CurrentTheme::get().palette;
}
