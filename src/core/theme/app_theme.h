#pragma once

#include "core/theme/app_palette.h"
#include "core/theme/color_scheme.h"

#include <QColor>

// Everything the light or the dark theme is made of: the named palette, the seed-generated
// colour scheme with four of its roles taken from the palette, and the few component colours
// beyond the palette. The Qt palette and the stylesheet are generated from it
// (theme_qpalette.h, theme_style_sheet.h); the theme in force is current_theme.h's.
struct AppTheme
{
    Brightness brightness;
    AppPalette palette;
    ColorScheme scheme;
    QColor fieldFill;
    QColor onFilledButton;
    // The red of the errors in sheets and dialogs, the same in both themes, where the palette's
    // danger lightens in the dark one.
    QColor errorRed;

    static AppTheme light();
    static AppTheme dark();

    // The in-between theme a fraction t of the way to other; the brightness switches halfway.
    AppTheme lerp(const AppTheme &other, qreal t) const;

    bool operator==(const AppTheme &) const = default;
};
