#include "test_images.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QRandomGenerator>
#include <QtEndian>

namespace {

QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

QByteArray bigEndian16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The CRC-32 that guards each PNG chunk.
quint32 crc32Of(QByteArrayView bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace

QByteArray pngOf(QColor color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    return encoded(image, "PNG");
}

QByteArray jpegOf(const QImage &image, int quality)
{
    return encoded(image, "JPEG", quality);
}

QByteArray noisyJpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator(2024).fillRange(reinterpret_cast<quint32 *>(image.bits()), image.sizeInBytes() / 4);
    return jpegOf(image, 50);
}

QByteArray withExifOrientation(const QByteArray &jpeg, quint16 orientation)
{
    // A big-endian TIFF block with one directory of one entry: Orientation, a SHORT.
    const QByteArray tiff = QByteArray("MM\0\x2A\0\0\0\x08", 8) + bigEndian16(1) + bigEndian16(0x0112)
        + bigEndian16(3) + QByteArray("\0\0\0\x01", 4) + bigEndian16(orientation) + QByteArray(2, '\0')
        + QByteArray(4, '\0');
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    const QByteArray segment = QByteArray("\xFF\xE1", 2) + bigEndian16(quint16(exif.size() + 2)) + exif;
    // After the start of image and the JFIF segment that Qt writes first.
    const qsizetype jfifEnd = 4 + qFromBigEndian<quint16>(jpeg.constData() + 4);
    return QByteArray(jpeg).insert(jfifEnd, segment);
}

QByteArray pngDeclaring(QSize size)
{
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::white);
    QByteArray png = encoded(pixel, "PNG");
    // The signature's 8 bytes, then IHDR: its length, its type, width and height, ..., its CRC.
    constexpr qsizetype type = 12;
    constexpr qsizetype crc = type + 4 + 13;
    qToBigEndian(quint32(size.width()), png.data() + type + 4);
    qToBigEndian(quint32(size.height()), png.data() + type + 8);
    qToBigEndian(crc32Of(QByteArrayView(png).sliced(type, crc - type)), png.data() + crc);
    return png;
}
