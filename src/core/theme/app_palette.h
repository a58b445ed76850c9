#pragma once

#include <QColor>

// The ten named colours of a theme. Widgets that paint themselves read the current theme's
// palette through appColors() (current_theme.h).
struct AppPalette
{
    QColor gradientStart; // start of the dark brand gradient
    QColor gradientEnd;   // end of the dark brand gradient
    QColor primary;       // filled and text buttons, focused field borders
    QColor accent;        // warm highlight, the same in both themes
    QColor background;    // window, title bars, inset boxes
    QColor surface;       // cards, dialogs, sheets
    QColor border;        // dividers, field borders, box outlines
    QColor textPrimary;   // main text, title bar text
    QColor textMuted;     // secondary text, icons
    QColor danger;        // errors, error borders

    static AppPalette light();
    static AppPalette dark();

    // Each colour moved linearly from this palette (t = 0) to other (t = 1).
    AppPalette lerp(const AppPalette &other, qreal t) const;

    bool operator==(const AppPalette &) const = default;
};

// The colour a fraction t of the way from a to b, alpha included.
QColor lerp(const QColor &a, const QColor &b, qreal t);
