#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// The PNG file of a small square of one colour, as a picked picture or a downloaded avatar.
QByteArray pngOf(QColor color);

// The JPEG file of an image.
QByteArray jpegOf(const QImage &image, int quality = 90);

// A JPEG as large as a phone's photo: random pixels compress as badly as a camera's detail,
// so the file takes megabytes.
QByteArray noisyJpeg(QSize size);

// The JPEG with the EXIF orientation a camera writes (6: turn a quarter clockwise to show it),
// the pixels left as the sensor saw them. Qt's own writer turns the pixels instead.
QByteArray withExifOrientation(const QByteArray &jpeg, quint16 orientation);

// A PNG file whose header declares the size, whatever pixels follow: what a reader learns
// before it decodes anything.
QByteArray pngDeclaring(QSize size);
