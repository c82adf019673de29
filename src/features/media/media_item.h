#pragma once

// One picture or video for the media viewer, built by whoever opens it:
//
//   MediaItem{.attachment = a, .url = url, .roomId = 7, .seq = 12, .authorName = u"Sara"_s}

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace quorel {

struct MediaItem
{
  /// The attachment record as the server or the caller gives it ("id", "mime", "name",
  /// "width", "height", "preview" are read).
  QVariantMap attachment = {};
  /// The file's absolute address.
  QString url = {};
  /// The room it belongs to; 0 when none.
  qint64 roomId = 0;
  /// The message that carries it; absent outside a room.
  std::optional<qint64> seq = {};
  /// The author's display name (or a caller's title); may be empty.
  QString authorName = {};
  std::optional<QDateTime> createdAt = {};

  /// The attachment's "id" as text when present, else the address: two items are the same
  /// item when their ids are equal.
  QString id() const;
  /// The attachment's "mime" when it is text, else "".
  QString mime() const;
  /// Shown as a video (else as a picture).
  bool isVideo() const { return mime().startsWith(u"video/"); }
  bool operator==(const MediaItem&) const = default;
};

} // namespace quorel

Q_DECLARE_METATYPE(quorel::MediaItem)
