#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <stdexcept>

// A picked picture with more pixels than the avatar takes (AvatarImage::largestSourcePixels).
class PictureTooLargeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What the avatar keeps of a picked picture: the picture upright and no larger than it is ever
// drawn, so the secure store holds kilobytes, whatever camera took it.
namespace AvatarImage {

// The longest side of a kept picture: the profile header's avatar, 64 logical pixels across
// and 68 at the top of its 5 % pulse, on a screen with a device pixel ratio of 4, the highest
// that desktops use. The home screen's avatar is smaller.
inline constexpr int largestSide = 68 * 4;

// The most pixels a picked picture may have, about what the largest camera sensors make. Its
// decode alone takes 400 MB.
inline constexpr qint64 largestSourcePixels = 100'000'000;

// The picture in the file at path, turned as its orientation says and shrunk smoothly to at
// most largestSide, as PNG bytes; the photo's metadata (place, camera) stays behind. Throws
// PictureTooLargeError for a picture whose header declares more than largestSourcePixels,
// before any of it is decoded, and std::runtime_error for a file that is no picture the
// toolkit can decode.
QByteArray fromFile(const QString &path);

// fromFile on a pool thread, so that a large picture never holds up the window.
QCoro::Task<QByteArray> decodeInBackground(QString path);

} // namespace AvatarImage
