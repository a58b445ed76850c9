#pragma once

#include <QColor>

// The colours of one hue and chroma (CIE LCh) at any tone, the tone being CIE L* lightness from
// 0 (black) to 100 (white). Where sRGB cannot show the chroma at a tone, the most it can show
// is used instead, so every tone keeps the hue.
class TonalPalette
{
public:
    TonalPalette(qreal hue, qreal chroma);
    // The hue and chroma of a colour.
    static TonalPalette of(const QColor &color);

    TonalPalette withChroma(qreal chroma) const { return {m_hue, chroma}; }

    qreal chroma() const { return m_chroma; }
    QColor tone(qreal tone) const;

private:
    qreal m_hue;
    qreal m_chroma;
};
