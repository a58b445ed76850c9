#include "core/ui/qr_code_view.h"

#include "core/theme/current_theme.h"

#include <QImage>
#include <QPainter>
#include <QRgb>

#include <algorithm>
#include <cmath>
#include <memory>

#include <qrencode.h>

namespace {

struct QrcodeFree
{
    void operator()(QRcode *code) const { QRcode_free(code); }
};

struct QrinputFree
{
    void operator()(QRinput *input) const { QRinput_free(input); }
};

// Where the edge in front of module `index` falls, in device pixels. Rounding every edge,
// rather than every module's width, keeps the symbol at its full size with the margin exact;
// modules differ by at most one device pixel, which scanners allow for.
int moduleEdge(int index, int modules, qreal scale)
{
    const qreal symbolSide = (QrCodeView::sideLength - 2 * QrCodeView::quietMargin) * scale;
    return int(std::lround(QrCodeView::quietMargin * scale + index * symbolSide / modules));
}

// The whole view at `scale` device pixels per logical pixel, one image pixel per device pixel.
QImage picture(const QrModules &modules, qreal scale)
{
    const int side = int(std::lround(QrCodeView::sideLength * scale));
    QImage image(side, side, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    const AppTheme &theme = CurrentTheme::get();
    image.fill(theme.qrBackground);
    const QRgb dark = theme.qrModules.rgb();
    for (int row = 0; row < modules.size; ++row) {
        const int top = moduleEdge(row, modules.size, scale);
        const int bottom = moduleEdge(row + 1, modules.size, scale);
        for (int column = 0; column < modules.size; ++column) {
            if (!modules.isDark(column, row))
                continue;
            const int left = moduleEdge(column, modules.size, scale);
            const int right = moduleEdge(column + 1, modules.size, scale);
            for (int y = top; y < bottom; ++y) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                std::fill(line + left, line + right, dark);
            }
        }
    }
    return image;
}

} // namespace

QrCodeView::QrCodeView(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(sideLength, sideLength);
}

void QrCodeView::setText(const QByteArray &text)
{
    m_modules = encode(text);
    update();
}

QrModules QrCodeView::encode(const QByteArray &text)
{
    // Version 0 lets the library pick the smallest version that holds the text.
    const std::unique_ptr<QRinput, QrinputFree> input(QRinput_new2(0, QR_ECLEVEL_L));
    if (!input)
        return {};
    // The library takes no empty segment; a symbol without one is what readers take for the
    // empty text.
    if (!text.isEmpty()
        && QRinput_append(input.get(), QR_MODE_8, int(text.size()),
                          reinterpret_cast<const unsigned char *>(text.constData()))
            != 0)
        return {};
    const std::unique_ptr<QRcode, QrcodeFree> code(QRcode_encodeInput(input.get()));
    if (!code)
        return {};

    QrModules modules{.size = code->width, .dark = {}};
    modules.dark.reserve(qsizetype(code->width) * code->width);
    // The lowest bit of each byte is the module's colour; the others say what the module is for.
    for (int index = 0; index < code->width * code->width; ++index)
        modules.dark.append((code->data[index] & 1) != 0);
    return modules;
}

void QrCodeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The device transform carries the device pixel ratio of wherever the view is painted,
    // a screen or a picture rendered at another ratio.
    const qreal scale = painter.deviceTransform().m11();
    painter.drawImage(QPointF(0, 0), picture(m_modules, scale));
}
