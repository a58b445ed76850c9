#pragma once

#include <QColor>

enum class Brightness { Light, Dark };

// The colour roles of a light or dark scheme derived from one seed colour, the tones following
// the Material 3 baseline. Only the roles the app's widgets use are kept.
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
    QColor onSurfaceVariant;
    QColor outline;
    QColor outlineVariant;
    QColor error;
    QColor onError;
    QColor inverseSurface;
    QColor onInverseSurface;

    static ColorScheme fromSeed(const QColor &seed, Brightness brightness);

    ColorScheme lerp(const ColorScheme &other, qreal t) const;

    bool operator==(const ColorScheme &) const = default;
};
