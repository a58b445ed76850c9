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

    // Colours the look keeps the same in the light and the dark theme.
    // The red of the errors in sheets, dialogs and the sessions list, where the palette's danger
    // lightens in the dark one.
    QColor errorRed;
    // The brand's indigo: the splash's spinner, the e-mail notices, the current-device badge and
    // the profile header's avatar, where the palette's primary lightens in the dark one.
    QColor brandIndigo;
    // The grey of the profile's error icon and of the manual key's caption.
    QColor neutralGrey;
    // The profile header's dark gradient; its start also rings the avatar's badge.
    QColor headerGradientStart;
    QColor headerGradientEnd;
    // White: what is drawn on the brand's fills and on the profile header, the spinner of a
    // busy filled button and the switch's thumb.
    QColor onBrand;
    // The QR code's ground and dark modules, and the text shown in its place: phone cameras
    // read dark on light in either theme.
    QColor qrBackground;
    QColor qrModules;
    QColor qrText;
    // Dims the window behind a modal sheet or dialog.
    QColor scrim;

    static AppTheme light();
    static AppTheme dark();

    // The in-between theme a fraction t of the way to other; the brightness switches halfway.
    AppTheme lerp(const AppTheme &other, qreal t) const;

    bool operator==(const AppTheme &) const = default;
};
