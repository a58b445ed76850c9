#include "features/profile/application/avatar_image.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QFuture>
#include <QImage>
#include <QImageReader>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

// Qt refuses to decode into more memory than a process-wide limit, which is below what the
// largest picture taken needs in 32-bit pixels. It is raised only while a picked picture
// decodes, so every other image keeps Qt's guard; set and put back on the window's thread,
// before the decode starts and after it has ended.
class DecodeAllocationLimit
{
public:
    DecodeAllocationLimit()
        : m_previous(QImageReader::allocationLimit())
    {
        constexpr qint64 bytesPerPixel = 4;
        constexpr qint64 megabyte = 1 << 20;
        QImageReader::setAllocationLimit(
            int((AvatarImage::largestSourcePixels * bytesPerPixel + megabyte - 1) / megabyte));
    }
    ~DecodeAllocationLimit() { QImageReader::setAllocationLimit(m_previous); }

    DecodeAllocationLimit(const DecodeAllocationLimit &) = delete;
    DecodeAllocationLimit &operator=(const DecodeAllocationLimit &) = delete;

private:
    int m_previous;
};

int longerSide(QSize size)
{
    return std::max(size.width(), size.height());
}

QSize shrunk(QSize size)
{
    return size.scaled(AvatarImage::largestSide, AvatarImage::largestSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// The kept picture, or why there is none.
struct Decoded
{
    QByteArray picture;
    std::exception_ptr failure;
};

} // namespace

QCoro::Task<QByteArray> AvatarImage::decodeInBackground(QString path)
{
    const DecodeAllocationLimit limit;
    auto promise = std::make_shared<QPromise<Decoded>>();
    QFuture<Decoded> decoded = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path] {
        Decoded result;
        try {
            result.picture = fromFile(path);
        } catch (...) {
            result.failure = std::current_exception();
        }
        promise->addResult(std::move(result));
        promise->finish();
    });
    const Decoded result = co_await decoded;
    if (result.failure)
        std::rethrow_exception(result.failure);
    co_return result.picture;
}

QByteArray AvatarImage::fromFile(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The header tells the size, before the orientation is applied, without decoding anything.
    const QSize stored = reader.size();
    if (qint64(stored.width()) * stored.height() > largestSourcePixels)
        throw PictureTooLargeError(
            QStringLiteral("%1 is %2 x %3 pixels").arg(path).arg(stored.width()).arg(stored.height()).toStdString());
    // Formats that can (JPEG) decode straight at the smaller size, which is fast even for a
    // large photo; the reader scales the others smoothly after decoding. The highest quality
    // makes the JPEG decoder scale smoothly too.
    if (longerSide(stored) > largestSide)
        reader.setScaledSize(shrunk(stored));
    reader.setQuality(100);

    QImage picture = reader.read();
    if (picture.isNull())
        throw std::runtime_error(QStringLiteral("cannot decode %1: %2").arg(path, reader.errorString()).toStdString());
    // A format that could not tell its size before decoding.
    if (longerSide(picture.size()) > largestSide)
        picture = picture.scaled(shrunk(picture.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        throw std::runtime_error("cannot encode the picture as PNG");
    return png;
}
