#pragma once

#include <QFont>
#include <QList>
#include <QString>

class QPaintDevice;

// The type scale: Plus Jakarta Sans for every style but three display styles, set in Sora.
// Sizes are logical pixels. A widget takes a style through its "textStyle" property (see
// theme_properties.h); self-painting widgets ask for the font.
enum class TextStyle {
    DisplayLarge,
    DisplayMedium,
    DisplaySmall,
    HeadlineLarge,
    HeadlineMedium,
    HeadlineSmall,
    TitleLarge,
    TitleMedium,
    TitleSmall,
    BodyLarge,
    BodyMedium,
    BodySmall,
    LabelLarge,
    LabelMedium,
    LabelSmall,
};

class TextStyles
{
public:
    static QString bodyFamily() { return QStringLiteral("Plus Jakarta Sans"); }
    static QString displayFamily() { return QStringLiteral("Sora"); }

    static QList<TextStyle> all();
    static QFont font(TextStyle style);
    // The style in another weight, for a widget that sets its font itself (the stylesheet's
    // text styles would override the weight).
    static QFont font(TextStyle style, QFont::Weight weight);
    // The style at another size in logical pixels, also one with a fraction (12.5), as drawn
    // on device.
    static QFont font(TextStyle style, qreal pixelSize, const QPaintDevice &device);
    // The style's name as written in the "textStyle" property: "titleLarge".
    static QString name(TextStyle style);
};
