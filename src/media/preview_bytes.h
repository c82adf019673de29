#pragma once

// Inline previews: a picture carried as a "data:image/...;base64," address (an attachment's
// tiny preview, a track's cover) turned back into image bytes, with a small cache so that
// lists redraw without decoding Base64 again.
//
//   PreviewCache& previews = scope.read(previewCacheProvider);
//   if (auto bytes = previews.bytes(attachment.value("preview")))
//     image.loadFromData(*bytes);
//
// One cache per window, at most 400 entries, least recently used dropped first. Safe to use
// from any thread (the views decode on the image reader's thread).

#include "base/scope.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <list>
#include <mutex>
#include <optional>

namespace quorel {

class PreviewCache
{
public:
  static constexpr int kCapacity = 400;

  explicit PreviewCache(int capacity = kCapacity);

  /// The image bytes of a "data:image/" address, or nothing: for a value that is not text,
  /// text of another form, or Base64 that does not decode (which is not stored).
  std::optional<QByteArray> bytes(const QVariant& value);

  int size() const;
  bool contains(const QString& text) const;

private:
  struct Entry
  {
    QString key;
    QByteArray bytes;
  };

  mutable std::mutex mutex_;
  int capacity_;
  std::list<Entry> order_; // least recently used first
  QHash<QString, std::list<Entry>::iterator> index_;
};

extern const Provider<PreviewCache> previewCacheProvider;

} // namespace quorel
