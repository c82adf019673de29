#pragma once

// The disk half of the image cache: one file per cache key (named by the key's SHA-256) in a
// folder of its own, kept under a byte budget by dropping the least recently used files. It
// survives restarts. All methods may run on any thread; the loader calls them on its disk
// worker.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <mutex>
#include <optional>

namespace quorel {

class ImageDiskCache
{
public:
  ImageDiskCache(QString folder, qint64 maxBytes);

  /// The bytes stored under `key`, or nothing; a hit counts as a use.
  std::optional<QByteArray> read(const QString& key);
  /// Stores `bytes` under `key` (replacing what was there), then drops the least recently used
  /// files until the folder is back within its budget. Failures leave the cache as it was.
  void write(const QString& key, const QByteArray& bytes);
  void remove(const QString& key);
  /// Deletes every file directly in the folder (its pictures and any half-written ones; a link
  /// as a link) and forgets them; the folder stays. Failures are passed over.
  void clear();

  qint64 totalBytes();
  int count();
  const QString& folder() const { return folder_; }

private:
  struct Entry
  {
    qint64 size = 0;
    qint64 lastUse = 0; // milliseconds since the epoch
  };

  QString fileOf(const QString& key) const;
  void loadIndex();
  void trim();
  qint64 stamp();

  std::mutex mutex_;
  QString folder_;
  qint64 maxBytes_;
  bool loaded_ = false;
  QHash<QString, Entry> entries_; // file name -> entry
  qint64 total_ = 0;
  qint64 lastStamp_ = 0;
};

} // namespace quorel
