#include "core/ui/brand_logo.h"

#include "core/utils/asset_loader.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>

#include <cmath>

namespace {

// Read once: the splash and the sign-in screen draw the logo in turn, and the launch window too.
const QByteArray &logoBytes()
{
    static const QByteArray bytes = AssetLoader().read(BrandLogo::assetPath()).value_or(QByteArray());
    return bytes;
}

QImage decodeLogo()
{
    return QImage::fromData(logoBytes(), "PNG");
}

// The shipped image's size, from its header: the full image is decoded only to be scaled.
QSize logoSize()
{
    QBuffer buffer;
    buffer.setData(logoBytes());
    return QImageReader(&buffer, "PNG").size();
}

} // namespace

BrandLogo::BrandLogo(int logicalHeight, qreal largestScale, QWidget *parent)
    : QWidget(parent)
    , m_logicalHeight(logicalHeight)
{
    const QSize size = logoSize();
    m_drawable = !size.isEmpty();
    const qreal aspect = m_drawable ? qreal(size.width()) / size.height() : 1.0;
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
    if (!m_drawable)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal devicePixelRatio = painter.device()->devicePixelRatioF();
    if (m_logo.isNull() || m_logo.devicePixelRatio() != devicePixelRatio)
        m_logo = pixmapFor(m_logicalHeight, devicePixelRatio);
    const QSizeF size = m_logo.deviceIndependentSize() * m_scale;
    const QRectF target(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), size);
    painter.drawPixmap(target, m_logo, m_logo.rect());
}

QPixmap BrandLogo::pixmapFor(int logicalHeight, qreal devicePixelRatio)
{
    const int deviceHeight = qRound(logicalHeight * devicePixelRatio);
    const QString key = QStringLiteral("BrandLogo/%1/%2").arg(deviceHeight).arg(devicePixelRatio);
    QPixmap logo;
    if (!QPixmapCache::find(key, &logo)) {
        // Scaled once with area averaging: a large logo drawn straight at a small size aliases.
        logo = QPixmap::fromImage(decodeLogo().scaledToHeight(deviceHeight, Qt::SmoothTransformation));
        logo.setDevicePixelRatio(devicePixelRatio);
        QPixmapCache::insert(key, logo);
    }
    return logo;
}
