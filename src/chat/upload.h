#pragma once

// Upload: one file on its way to the server. The composer, stories, ads, the wallet and the
// other screens build it; ChatRepository sends it (as part of a message through the resumable
// upload protocol, or alone as an attachment).
//
//   Upload u{.name = u"photo.jpg"_s, .path = path, .mime = u"image/jpeg"_s};
//   Upload pasted{.name = u"image.png"_s, .bytes = png, .mime = u"image/png"_s};
//
// `uploadId` and `attachmentId` are filled in by the upload while it runs. toLocal() is the
// object kept per file in a local message row's `local_files`; fromLocal() reads it back (a
// retry, also after a restart, resumes from it).

#include "base/ordered_json.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <stdexcept>

namespace quorel {

/// What withMeta() changes besides the preview; absent values stay.
struct UploadMeta
{
  std::optional<QByteArray> cover = {};
  std::optional<qint64> durationMs = {};
  std::optional<qint64> width = {};
  std::optional<qint64> height = {};
};

struct Upload
{
  QString name;
  /// The file on disk; none when the content is held in memory.
  std::optional<QString> path = {};
  /// The content held in memory (pasted or generated pictures); none for a file on disk.
  std::optional<QByteArray> bytes = {};
  std::optional<QString> mime = {};
  std::optional<qint64> durationMs = {};
  std::optional<QString> waveform = {};
  /// A small preview picture as a data URI.
  std::optional<QString> preview = {};
  std::optional<qint64> width = {};
  std::optional<qint64> height = {};
  /// A picture sent after the upload (a video's first frame).
  std::optional<QByteArray> cover = {};
  std::optional<QString> uploadId = {};
  std::optional<qint64> attachmentId = {};

  /// The eleven keys of `local_files`, in their order, null where a value is absent.
  OrderedJson toLocal() const;
  /// Reads such an object; "name" is required (ApiError::format otherwise), "size" ignored.
  /// No bytes and no cover.
  static Upload fromLocal(const QJsonObject& object);

  using Meta = UploadMeta;
  /// A copy with a new preview; what `meta` leaves out keeps its value.
  Upload withMeta(std::optional<QString> preview, Meta meta = {}) const;

  /// The length of the bytes in memory, else of the file on disk (-1 when it cannot be read).
  qint64 size() const;
  bool inMemory() const { return bytes.has_value(); }
};

/// A file that cannot be sent: it cannot be read, or the server's offsets make no sense.
class UploadFailed : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

/// A content type of the text before and after the first "/" of a MIME type ("image/png;
/// x=1/2" -> "image/png; x=1"); empty when there is none or it has no "/".
QByteArray mediaType(const std::optional<QString>& mime);

/// The "local_files" text of a list of uploads.
QString localFilesText(const QList<Upload>& files);
/// The objects of a "local_files" text; empty when it is no array.
QList<QJsonObject> localFileObjects(const QString& text);

} // namespace quorel
