#pragma once

// Making photos smaller before they are sent, and tiny thumbnails:
//
//   if (compressibleImage(mime))
//     estimate += estimateCompressedImage(bytes, upload.width, upload.height);
//   Upload smaller = co_await compressImage(upload);       // or the same upload
//   std::optional<QString> thumb = co_await thumbDataUri(pictureBytes);
//
// A photo is decoded with its orientation applied (EXIF for JPEG, TIFF and WebP, the file's
// own for HEIF), brought down to 2048 pixels on its longer side, and encoded as PNG when it
// has transparency, else as JPEG at quality 82; the result is kept only when it is smaller.
// Re-encoded photos carry no EXIF data. Decoding and encoding run on a worker thread.

#include "chat/upload.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace quorel {

/// The longer side of a compressed photo.
inline constexpr int kCompressedSide = 2048;
inline constexpr int kCompressedJpegQuality = 82;
/// The longer side of a thumbnail and its JPEG quality.
inline constexpr int kThumbSide = 120;
inline constexpr int kThumbJpegQuality = 70;

/// Whether a photo of this MIME type may be recompressed: "image/..." but no GIF, SVG or HEIC.
bool compressibleImage(const QString& mime);

/// The expected size after compression of a photo of `bytes` bytes; 35 % of the bytes when
/// its size is unknown, else 0.18 bytes a pixel after scaling to 2048, never above `bytes`.
qint64 estimateCompressedImage(qint64 bytes, std::optional<qint64> width,
                               std::optional<qint64> height);

struct CompressedPicture
{
  QByteArray bytes;
  bool png = false;
};

/// Decodes, orients, scales and encodes; none when the bytes do not decode. Runs on the
/// calling thread.
std::optional<CompressedPicture> compressPicture(const QByteArray& encoded);

/// A JPEG of the picture with its longer side `side` (nearest neighbour, also enlarging);
/// none when the bytes do not decode. Runs on the calling thread.
std::optional<QByteArray> thumbJpeg(const QByteArray& encoded, int side = kThumbSide);

/// The name with its last extension replaced by ".png" or ".jpg" ("photo.webp" ->
/// "photo.jpg"; "photo" -> "photo.jpg"; ".hidden" -> ".hidden.jpg").
QString compressedName(const QString& name, bool png);

/// The photo recompressed, as bytes in memory with a new name and MIME type; the upload as it
/// was when it cannot be decoded or would not get smaller. Never throws (failures are logged
/// as "image compress: ...").
QCoro::Task<Upload> compressImage(Upload upload);

/// A 120-pixel JPEG of the picture as a "data:image/jpeg;base64," address; none when the
/// bytes are no picture. Never throws.
QCoro::Task<std::optional<QString>> thumbDataUri(QByteArray bytes);

} // namespace quorel
