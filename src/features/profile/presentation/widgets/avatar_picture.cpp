#include "features/profile/presentation/widgets/avatar_picture.h"

#include "core/network/network_image_loader.h"
#include "features/profile/application/avatar_controller.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPointer>

#include <cmath>

namespace {

// Decodes straight to the smallest size that covers the square where the format can (JPEG),
// then keeps the middle.
QImage decodeSquare(const QByteArray &bytes, int side)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isEmpty())
        return {};
    reader.setScaledSize(full.scaled(side, side, Qt::KeepAspectRatioByExpanding));
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}

} // namespace

AvatarPicture::AvatarPicture(AppScope &scope, int side, QObject *parent)
    : QObject(parent)
    , m_scope(scope)
    , m_side(side)
{
    connect(&scope.read(avatarControllerProvider), &AvatarController::stateChanged, this, &AvatarPicture::choose);
    choose();
}

void AvatarPicture::setAvatarUrl(const QString &url)
{
    m_avatarUrl = url;
    choose();
}

void AvatarPicture::choose()
{
    // Until the stored picture has been read, it is not known whether the address is needed.
    // Later the picture is kept while the controller reloads, so it never blinks out.
    const std::optional<std::optional<QByteArray>> &stored =
        m_scope.read(avatarControllerProvider).state().currentValue();
    if (!stored)
        return;
    const std::optional<QByteArray> &local = *stored;
    if (local || m_avatarUrl.isEmpty()) {
        m_loadingUrl.clear();
        show(local.value_or(QByteArray()));
    } else if (m_avatarUrl != m_loadingUrl) {
        m_loadingUrl = m_avatarUrl;
        show({});
        load(m_avatarUrl);
    }
}

void AvatarPicture::show(const QByteArray &bytes)
{
    if (bytes == m_bytes)
        return;
    m_bytes = bytes;
    const int pixels = int(std::ceil(m_side * qApp->devicePixelRatio()));
    m_image = bytes.isEmpty() ? QImage() : decodeSquare(bytes, pixels);
    emit changed();
}

QCoro::Task<> AvatarPicture::load(QString url)
{
    QPointer<AvatarPicture> self(this);
    const std::optional<QByteArray> bytes = co_await m_scope.read(networkImageLoaderProvider).load(QUrl(url));
    if (self && bytes && m_loadingUrl == url)
        show(*bytes);
}
