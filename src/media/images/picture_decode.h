#pragma once

// Pictures decoded as they are meant to be seen: the EXIF orientation of a JPEG or TIFF is
// applied by Qt's reader, that of a WebP (which Qt's WebP reader ignores) is read with exiv2,
// and HEIC/HEIF pictures are decoded by libheif, which applies the file's own rotation and
// mirroring (no EXIF turn on top). Sizes are checked before any pixel is allocated, so a
// picture bomb decodes to nothing.
//
//   const QImage shown = decodeOriented(bytes);      // null when it is no picture we can read
//   if (isHeif(bytes)) ...
//
// Safe to call from any thread; nothing here throws.

#include <QByteArray>
#include <QImage>

namespace quorel {

/// The most pixels a picture may have to be decoded (256 MiB at four bytes a pixel).
inline constexpr qint64 kMaxDecodedPixels = 64'000'000;

/// Whether the bytes are a HEIF file (HEIC and its kin) that libheif reads.
bool isHeif(const QByteArray& encoded);

/// The primary picture of a HEIF file with its rotation and mirroring applied, RGB888 or
/// RGBA8888 with an alpha channel; null when it does not decode or has more than `maxPixels`.
QImage decodeHeif(const QByteArray& encoded, qint64 maxPixels = kMaxDecodedPixels);

/// The EXIF orientation (1..8) in the bytes' metadata; 1 when there is none or it is invalid.
int exifOrientation(const QByteArray& encoded);

/// The picture turned and mirrored as EXIF orientation `orientation` says (1 leaves it).
QImage orientedBy(const QImage& image, int orientation);

/// Any picture Qt or libheif decodes, oriented as shown; null when the bytes are no picture,
/// are damaged or the picture has more than `maxPixels`.
QImage decodeOriented(const QByteArray& encoded, qint64 maxPixels = kMaxDecodedPixels);

} // namespace quorel
