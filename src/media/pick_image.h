#pragma once

// The application's one picker of a single picture: the window's file dialog for one picture
// file, then an Upload ready to send. HEIC and HEIF pictures are converted to PNG on a worker
// thread (the UI thread never waits on a decode); other pictures go as the file they are.
//
//   std::optional<Upload> picture = co_await pickImage(scope);   // none: nothing to send
//   if (picture) co_await repo->setRoomAvatar(roomId, *picture);
//
// A HEIC or HEIF picture that does not decode, or has more pixels than a decode may take,
// answers none as a dismissal does. A failure of the picker itself, or a file that cannot be
// read, is thrown (UploadFailed for the file).
//
// Pictures a screen keeps in memory (the story editor's slides and photo layers) are prepared
// instead: turned upright and, past a width, scaled down and encoded again.
//
//   std::optional<QList<QUrl>> files = co_await pickMedia(scope);          // 10 at most
//   std::optional<PreparedPicture> layer = co_await pickPicture(scope, 1600);

#include "base/scope.h"
#include "chat/upload.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace quorel {

/// The widest a converted picture gets; a narrower one keeps its size.
inline constexpr int kPickedPngWidth = 2048;

/// The MIME type of a picked picture by its extension (lower-cased text after the name's last
/// "."): "png", "gif" and "webp" their own, anything else "image/jpeg".
QString pickedImageMime(const QString& fileName);

/// Whether the file name's extension is "heic" or "heif", in any case.
bool isHeifName(const QString& fileName);

/// The picture in `encoded` as PNG, scaled down to `maxWidth` pixels wide when wider (its
/// proportions kept); none when it does not decode or has more than `maxPixels` pixels. Runs on
/// the calling thread.
std::optional<QByteArray> pictureToPng(const QByteArray& encoded, int maxWidth = kPickedPngWidth,
                                       qint64 maxPixels = -1);

/// pictureToPng on a worker thread. Never throws.
QCoro::Task<std::optional<QByteArray>> toPng(QByteArray encoded, int maxWidth = kPickedPngWidth);

/// The Upload of a picked file: a HEIC or HEIF read and converted (none when it does not
/// decode), anything else by its path. Throws UploadFailed when the file cannot be read.
QCoro::Task<std::optional<Upload>> imageUploadOf(QUrl picked);

/// Asks the window's file picker for one picture; none when dismissed (or not decodable).
QCoro::Task<std::optional<Upload>> pickImage(Scope& scope);

/// The JPEG quality of a prepared picture that had to be encoded again.
inline constexpr int kPreparedQuality = 90;

/// A picture ready to be kept in memory and sent: its bytes, their type, the file name they go
/// by and the picture itself, upright, as the bytes show it.
struct PreparedPicture
{
  QByteArray bytes;
  QString mime;
  QString name;
  QImage image;
};

/// The picture in `encoded` (named `name`), turned upright. Wider than `maxWidth`: scaled down
/// and encoded again as JPEG at quality 90, or PNG when it has an alpha channel; a HEIC or HEIF
/// always goes as PNG (pictureToPng's form); a narrower picture without a turn keeps its bytes,
/// one with an EXIF turn is encoded upright. None when the bytes are no picture, are damaged,
/// or have more pixels than a decode may take. Runs on the calling thread.
std::optional<PreparedPicture> preparePicture(const QByteArray& encoded, const QString& name,
                                              int maxWidth);

/// Reads and prepares the file at `path` on a worker thread. None when it is no picture;
/// throws UploadFailed when it cannot be read.
QCoro::Task<std::optional<PreparedPicture>> preparePictureFile(QString path, int maxWidth);

/// The window's file picker for pictures and videos: the first `limit` files chosen, none when
/// dismissed. A failure of the picker itself is thrown.
QCoro::Task<std::optional<QList<QUrl>>> pickMedia(Scope& scope, int limit = 10);

/// The window's file picker for one picture, prepared at most `maxWidth` wide; none when
/// dismissed. Throws UploadFailed when the file cannot be read, is no picture that decodes, or
/// is not a file on this computer.
QCoro::Task<std::optional<PreparedPicture>> pickPicture(Scope& scope, int maxWidth);

} // namespace quorel
