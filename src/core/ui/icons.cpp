/*
 * Makes QIcons that draw one character of the icon font, with the colour fetched again at each
 * paint. GlyphIconEngine holds the icon and a function giving its colour. paint draws the glyph
 * centred at the rect's smaller side, and pixmaps are rendered through paint into a transparent
 * image. The two icon() overloads differ only in where that function reads the colour: the palette
 * from appColors(), or the whole theme from CurrentTheme.
 */
#include "core/ui/icons.h"

#include "core/theme/current_theme.h"

#include <QIconEngine>
#include <QPainter>

#include <functional>

namespace {

class GlyphIconEngine : public QIconEngine
{
public:
    GlyphIconEngine(Icon icon, std::function<QColor()> color)
        : m_icon(icon)
        , m_color(std::move(color))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor color = m_color();
        // The alpha is multiplied rather than replaced, so an already translucent colour grows
        // fainter in proportion: an alpha of 0.5 becomes 0.19.
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.38f);
        // save and restore hand the painter back with its pen and font unchanged, since the caller
        // may go on drawing with it.
        painter->save();
        painter->setPen(color);
        painter->setFont(Icons::font(qMin(rect.width(), rect.height())));
        painter->drawText(rect, Qt::AlignCenter, Icons::glyph(m_icon));
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // Styles ask for the pixmap of an icon that has no room yet; there is nothing to draw.
        if (size.isEmpty())
            return QPixmap();
        // The pixmap has size × scale device pixels but is painted in logical size, so a 24×24
        // icon at scale 2 fills 48×48 pixels sharply.
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    // The copy shares the colour function, so a copied QIcon still follows theme changes.
    QIconEngine *clone() const override { return new GlyphIconEngine(m_icon, m_color); }

private:
    Icon m_icon;
    std::function<QColor()> m_color;
};

} // namespace

QFont Icons::font(int pixelSize)
{
    QFont font(family());
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString Icons::glyph(Icon icon)
{
    // The enum value is the glyph's code point in the font, so Icon::Close gives the single
    // character U+E5CD.
    return QString(QChar(static_cast<char16_t>(icon)));
}

QIcon Icons::icon(Icon icon, QColor AppPalette::*themeColor)
{
    return QIcon(new GlyphIconEngine(icon, [themeColor] { return appColors().*themeColor; }));
}

QIcon Icons::icon(Icon icon, QColor AppTheme::*themeColor)
{
    return QIcon(new GlyphIconEngine(icon, [themeColor] { return CurrentTheme::get().*themeColor; }));
}
