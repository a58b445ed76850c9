/*
 * Builds light and dark colour schemes from one seed colour and blends two schemes role by role.
 * fromSeed derives five tonal palettes: four from the seed at set chromas, and one from a constant
 * error seed that ignores the seed. It then picks one tone per role, and the tones mirror between
 * brightnesses: primary sits at tone 40 in light and 80 in dark, while onPrimary moves from 100 to
 * 20. lerp keeps no state and passes each of the fourteen roles through the free lerp.
 */
#include "core/theme/color_scheme.h"

#include "core/theme/app_palette.h"
#include "core/theme/tonal_palette.h"

namespace {

// The baseline error hue, independent of the seed.
const QColor errorSeed = QColor::fromRgb(0xB3261E);

} // namespace

ColorScheme ColorScheme::fromSeed(const QColor &seed, Brightness brightness)
{
    const TonalPalette seedPalette = TonalPalette::of(seed);
    // Primary keeps the seed's chroma but never less than 48. A greyish seed of chroma 10 still
    // gives primary a chroma of 48, while a seed of 70 keeps 70.
    const TonalPalette primary = seedPalette.withChroma(std::max<qreal>(seedPalette.chroma(), 48));
    // Secondary and the two neutral palettes take fixed chromas of 16, 4 and 8, whatever the
    // seed's own chroma is.
    const TonalPalette secondary = seedPalette.withChroma(16);
    const TonalPalette neutral = seedPalette.withChroma(4);
    const TonalPalette neutralVariant = seedPalette.withChroma(8);
    // Built from errorSeed alone, so the error role is the same under every seed and differs only
    // by brightness.
    const TonalPalette error = TonalPalette::of(errorSeed);

    // Light puts filled roles at dark tones over light surfaces. Primary is 40 with onPrimary at
    // 100, and surface is 98 with onSurface at 10.
    if (brightness == Brightness::Light) {
        return {
            .primary = primary.tone(40),
            .onPrimary = primary.tone(100),
            .primaryContainer = primary.tone(90),
            .onPrimaryContainer = primary.tone(10),
            .secondaryContainer = secondary.tone(90),
            .onSecondaryContainer = secondary.tone(10),
            .surface = neutral.tone(98),
            .onSurface = neutral.tone(10),
            .surfaceVariant = neutralVariant.tone(90),
            .outline = neutralVariant.tone(50),
            .outlineVariant = neutralVariant.tone(80),
            .error = error.tone(40),
            .inverseSurface = neutral.tone(20),
            .onInverseSurface = neutral.tone(95),
        };
    }
    // Dark reverses the pairs: primary rises to 80, onPrimary drops to 20 and surface falls to 6.
    // Here outlineVariant and surfaceVariant share tone 30.
    return {
        .primary = primary.tone(80),
        .onPrimary = primary.tone(20),
        .primaryContainer = primary.tone(30),
        .onPrimaryContainer = primary.tone(90),
        .secondaryContainer = secondary.tone(30),
        .onSecondaryContainer = secondary.tone(90),
        .surface = neutral.tone(6),
        .onSurface = neutral.tone(90),
        .surfaceVariant = neutralVariant.tone(30),
        .outline = neutralVariant.tone(60),
        .outlineVariant = neutralVariant.tone(30),
        .error = error.tone(80),
        .inverseSurface = neutral.tone(90),
        .onInverseSurface = neutral.tone(20),
    };
}

// Each role is passed to the free lerp with this scheme's colour first, other's second and t
// unchanged. Nothing here clamps t.
ColorScheme ColorScheme::lerp(const ColorScheme &other, qreal t) const
{
    return {
        .primary = ::lerp(primary, other.primary, t),
        .onPrimary = ::lerp(onPrimary, other.onPrimary, t),
        .primaryContainer = ::lerp(primaryContainer, other.primaryContainer, t),
        .onPrimaryContainer = ::lerp(onPrimaryContainer, other.onPrimaryContainer, t),
        .secondaryContainer = ::lerp(secondaryContainer, other.secondaryContainer, t),
        .onSecondaryContainer = ::lerp(onSecondaryContainer, other.onSecondaryContainer, t),
        .surface = ::lerp(surface, other.surface, t),
        .onSurface = ::lerp(onSurface, other.onSurface, t),
        .surfaceVariant = ::lerp(surfaceVariant, other.surfaceVariant, t),
        .outline = ::lerp(outline, other.outline, t),
        .outlineVariant = ::lerp(outlineVariant, other.outlineVariant, t),
        .error = ::lerp(error, other.error, t),
        .inverseSurface = ::lerp(inverseSurface, other.inverseSurface, t),
        .onInverseSurface = ::lerp(onInverseSurface, other.onInverseSurface, t),
    };
}
