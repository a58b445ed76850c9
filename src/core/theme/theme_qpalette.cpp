/*
 * Turns an AppTheme into a QPalette by filling the same roles in the active, inactive and disabled
 * groups. Most roles come from the app palette; selection, tooltip and bevel shades come from the
 * colour scheme. The disabled group then replaces its text roles and fills with faded copies of
 * the text colour.
 */
#include "core/theme/theme_qpalette.h"

namespace {

// The colour arrives by value, and its alpha, whatever it was, is replaced by alpha on the 0–1
// scale.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

void setGroup(QPalette &qpalette, QPalette::ColorGroup group, const AppTheme &theme)
{
    const AppPalette &palette = theme.palette;
    const ColorScheme &scheme = theme.scheme;
    // Each set writes only the given group, so the three calls from themeQPalette do not overwrite
    // one another.
    const auto set = [&](QPalette::ColorRole role, const QColor &color) { qpalette.setColor(group, role, color); };

    set(QPalette::Window, palette.background);
    set(QPalette::WindowText, palette.textPrimary);
    set(QPalette::Base, theme.fieldFill);
    set(QPalette::AlternateBase, palette.background);
    set(QPalette::Text, palette.textPrimary);
    set(QPalette::PlaceholderText, palette.textMuted);
    set(QPalette::Button, palette.surface);
    set(QPalette::ButtonText, palette.textPrimary);
    set(QPalette::BrightText, scheme.onPrimary);
    set(QPalette::Highlight, scheme.primaryContainer);
    set(QPalette::HighlightedText, scheme.onPrimaryContainer);
    set(QPalette::Link, palette.primary);
    set(QPalette::LinkVisited, palette.primary);
    set(QPalette::ToolTipBase, scheme.inverseSurface);
    set(QPalette::ToolTipText, scheme.onInverseSurface);
    // The bevel shades Fusion draws frames and separators with.
    set(QPalette::Light, palette.surface);
    set(QPalette::Midlight, palette.border);
    set(QPalette::Mid, scheme.outlineVariant);
    set(QPalette::Dark, scheme.outline);
    set(QPalette::Shadow, withAlpha(Qt::black, 0.4));

    // Runs after the shared roles, so these values replace them in Disabled only. Opaque text
    // becomes alpha 0.38 × 255 ≈ 97.
    if (group == QPalette::Disabled) {
        // Material's disabled look: content at 38 % of the text colour.
        const QColor disabledText = withAlpha(palette.textPrimary, 0.38);
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                               QPalette::PlaceholderText, QPalette::HighlightedText})
            set(role, disabledText);
        set(QPalette::Button, withAlpha(palette.textPrimary, 0.12));
        set(QPalette::Highlight, withAlpha(palette.textPrimary, 0.12));
    }
}

} // namespace

QPalette themeQPalette(const AppTheme &theme)
{
    QPalette qpalette;
    // Active and Inactive receive identical colours, so an unfocused window looks the same as a
    // focused one.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        setGroup(qpalette, group, theme);
    return qpalette;
}
