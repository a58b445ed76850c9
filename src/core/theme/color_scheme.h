#pragma once

#include <QColor>

enum class Brightness { Light, Dark };

// The colour roles of a light or dark scheme derived from one seed colour, the tones following
// the Material 3 baseline. Kept are the roles the app's widgets use and the four the themes
// replace with palette colours.
struct ColorScheme
{
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor surface;
    QColor onSurface;
    QColor surfaceVariant;
    QColor outline;
    QColor outlineVariant;
    QColor error;
    QColor inverseSurface;
    QColor onInverseSurface;

    static ColorScheme fromSeed(const QColor &seed, Brightness brightness);

    ColorScheme lerp(const ColorScheme &other, qreal t) const;

    bool operator==(const ColorScheme &) const = default;
};
