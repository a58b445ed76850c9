/*
 * Maps each TextStyle to a family, pixel size, weight and property name from one constexpr table,
 * indexed by the enum's value. font builds a QFont from its row. The two other font overloads
 * start from that font and change only the weight or the size. name gives the text used in the
 * "textStyle" property, and all lists the styles in table order.
 */
#include "core/theme/text_styles.h"

#include <QPaintDevice>

#include <array>

namespace {

// One row of the type scale. display picks displayFamily over bodyFamily, and weight is cast
// straight to QFont::Weight, whose values follow the 100–900 scale.
struct StyleSpec
{
    TextStyle style;
    const char *name;
    bool display; // Sora instead of Plus Jakarta Sans
    int pixelSize;
    int weight;
};

// Material 3's scale; Sora takes over the small display, small headline and large title.
constexpr std::array styleSpecs{
    StyleSpec{TextStyle::DisplayLarge, "displayLarge", false, 57, 400},
    StyleSpec{TextStyle::DisplayMedium, "displayMedium", false, 45, 400},
    StyleSpec{TextStyle::DisplaySmall, "displaySmall", true, 30, 700},
    StyleSpec{TextStyle::HeadlineLarge, "headlineLarge", false, 32, 400},
    StyleSpec{TextStyle::HeadlineMedium, "headlineMedium", false, 28, 400},
    StyleSpec{TextStyle::HeadlineSmall, "headlineSmall", true, 24, 700},
    StyleSpec{TextStyle::TitleLarge, "titleLarge", true, 20, 600},
    StyleSpec{TextStyle::TitleMedium, "titleMedium", false, 16, 500},
    StyleSpec{TextStyle::TitleSmall, "titleSmall", false, 14, 500},
    StyleSpec{TextStyle::BodyLarge, "bodyLarge", false, 16, 400},
    StyleSpec{TextStyle::BodyMedium, "bodyMedium", false, 14, 400},
    StyleSpec{TextStyle::BodySmall, "bodySmall", false, 12, 400},
    StyleSpec{TextStyle::LabelLarge, "labelLarge", false, 14, 500},
    StyleSpec{TextStyle::LabelMedium, "labelMedium", false, 12, 500},
    StyleSpec{TextStyle::LabelSmall, "labelSmall", false, 11, 500},
};

// Checked when compiling: row i must hold the style whose enum value is i, because specOf indexes
// the table by that value. A reordered enum or table fails the build.
static_assert(
    [] {
        for (std::size_t index = 0; index < styleSpecs.size(); ++index) {
            if (static_cast<std::size_t>(styleSpecs[index].style) != index)
                return false;
        }
        return true;
    }(),
    "styleSpecs must list the styles in the order of TextStyle");

// Precondition: style is one of the enum's fifteen values, because the index is used as given.
const StyleSpec &specOf(TextStyle style)
{
    return styleSpecs[static_cast<std::size_t>(style)];
}

} // namespace

QList<TextStyle> TextStyles::all()
{
    QList<TextStyle> styles;
    for (const StyleSpec &spec : styleSpecs)
        styles.append(spec.style);
    return styles;
}

QFont TextStyles::font(TextStyle style)
{
    const StyleSpec &spec = specOf(style);
    QFont font(spec.display ? displayFamily() : bodyFamily());
    font.setPixelSize(spec.pixelSize);
    font.setWeight(QFont::Weight(spec.weight));
    return font;
}

QFont TextStyles::font(TextStyle style, QFont::Weight weight)
{
    QFont weighted = font(style);
    weighted.setWeight(weight);
    return weighted;
}

// Sets the size in points so that a fraction survives. At 96 logical dpi, 12.5 px gives 12.5 × 72
// / 96 = 9.375 pt, which the device draws at 12.5 px.
QFont TextStyles::font(TextStyle style, qreal pixelSize, const QPaintDevice &device)
{
    QFont sized = font(style);
    // QFont takes whole pixels only; points at the device's logical resolution take any size.
    sized.setPointSizeF(pixelSize * 72.0 / device.logicalDpiY());
    return sized;
}

// Every name in the table is plain ASCII, so Latin-1 decoding gives it unchanged, for example
// "titleLarge".
QString TextStyles::name(TextStyle style)
{
    return QString::fromLatin1(specOf(style).name);
}
