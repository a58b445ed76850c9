#include "core/ui/brand_logo.h"

#include "core/utils/asset_loader.h"

#include <QPainter>

#include <cmath>

namespace {

QImage loadLogo()
{
    const std::optional<QByteArray> bytes = AssetLoader().read(BrandLogo::assetPath());
    return bytes ? QImage::fromData(*bytes, "PNG") : QImage();
}

} // namespace

BrandLogo::BrandLogo(int logicalHeight, qreal largestScale, QWidget *parent)
    : QWidget(parent)
    , m_image(loadLogo())
    , m_logicalHeight(logicalHeight)
{
    const qreal aspect = m_image.isNull() ? 1.0 : qreal(m_image.width()) / m_image.height();
    const int side = int(std::ceil(logicalHeight * largestScale));
    setFixedSize(int(std::ceil(side * aspect)), side);
}

void BrandLogo::setScale(qreal scale)
{
    m_scale = scale;
    update();
}

void BrandLogo::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap &logo = pixmapFor(painter.device()->devicePixelRatioF());
    const QSizeF size = logo.deviceIndependentSize() * m_scale;
    const QRectF target(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), size);
    painter.drawPixmap(target, logo, logo.rect());
}

const QPixmap &BrandLogo::pixmapFor(qreal devicePixelRatio)
{
    const int deviceHeight = qRound(m_logicalHeight * devicePixelRatio);
    if (m_pixmap.height() != deviceHeight) {
        // Scaled once with area averaging: a large logo drawn straight at a small size aliases.
        m_pixmap = QPixmap::fromImage(m_image.scaledToHeight(deviceHeight, Qt::SmoothTransformation));
        m_pixmap.setDevicePixelRatio(devicePixelRatio);
    }
    return m_pixmap;
}
