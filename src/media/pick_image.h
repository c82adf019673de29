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

#include "base/scope.h"
#include "chat/upload.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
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

} // namespace quorel
