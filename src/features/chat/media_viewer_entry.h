#pragma once

// The way into the media viewer: pictures, videos and album tiles of the chat hand it one
// MediaItem when tapped. The viewer itself comes later; until then opening shows a marked
// "coming soon" toast, and `opened` tells who listens which item was asked for. The viewer
// replaces open() and keeps its callers.
//
//   scope.read(mediaViewerProvider).open(MediaItem{.attachment = a, .url = url, .roomId = 7});

#include "base/scope.h"

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace quorel {

/// One picture or video for the media viewer.
struct MediaItem
{
  /// The attachment record as the server or the caller gives it.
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
  bool isVideo() const { return mime().startsWith(u"video/"); }
  bool operator==(const MediaItem&) const = default;
};

/// The media viewer of one window, as far as it exists yet.
class MediaViewerEntry : public QObject
{
  Q_OBJECT
public:
  explicit MediaViewerEntry(Scope& scope, QObject* parent = nullptr);

  /// Opens the viewer on `item` (for now: the "coming soon" toast).
  void open(const MediaItem& item);

signals:
  void opened(const quorel::MediaItem& item);

private:
  Scope& scope_;
};

extern const Provider<MediaViewerEntry> mediaViewerProvider;

} // namespace quorel

Q_DECLARE_METATYPE(quorel::MediaItem)
