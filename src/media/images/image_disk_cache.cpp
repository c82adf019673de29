/*
 * Stores pictures as files in one folder, with an index in memory of their sizes and last uses,
 * and keeps their sum within a byte budget. Public calls take the mutex, and all but clear then
 * load the index on first need. Reads renew an entry's last use; writes may exceed the budget,
 * whereupon trim deletes the files unused for longest. The private helpers that change the index
 * take no lock, so the caller must hold it.
 */
#include "media/images/image_disk_cache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace quorel {

namespace {

constexpr auto kSuffix = ".img";

} // namespace

// A clock set back does not upset the order: with lastStamp_ at 5000 and the clock at 4000, the
// next stamp is 5001.
qint64 ImageDiskCache::stamp()
{
  // Strictly increasing, so that uses within one millisecond still have an order.
  lastStamp_ = std::max(QDateTime::currentMSecsSinceEpoch(), lastStamp_ + 1);
  return lastStamp_;
}

ImageDiskCache::ImageDiskCache(QString folder, qint64 maxBytes)
    : folder_(std::move(folder))
    , maxBytes_(maxBytes)
{}

// Hashing turns an address of any length and characters into a valid file name of fixed length.
QString ImageDiskCache::fileOf(const QString& key) const
{
  return QString::fromLatin1(
             QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex()) +
         QLatin1String(kSuffix);
}

void ImageDiskCache::loadIndex()
{
  if (loaded_)
    return;
  // The folder is scanned once; files that vanish later are noticed only when read fails to open
  // them.
  loaded_ = true;
  QDir dir(folder_);
  const QFileInfoList files =
      dir.entryInfoList({QStringLiteral("*") + QLatin1String(kSuffix)}, QDir::Files);
  for (const QFileInfo& info : files) {
    const qint64 used = info.lastModified().toMSecsSinceEpoch();
    entries_.insert(info.fileName(), Entry{info.size(), used});
    // Keeps new stamps above those on disk, even when a file's time lies in the future.
    lastStamp_ = std::max(lastStamp_, used);
    total_ += info.size();
  }
  trim();
}

std::optional<QByteArray> ImageDiskCache::read(const QString& key)
{
  std::lock_guard lock(mutex_);
  loadIndex();
  const QString name = fileOf(key);
  const auto it = entries_.find(name);
  if (it == entries_.end())
    return std::nullopt;
  QFile file(QDir(folder_).filePath(name));
  if (!file.open(QIODevice::ReadOnly)) {
    // The entry goes with its size, or total_ would go on counting a file that cannot be read.
    total_ -= it->size;
    entries_.erase(it);
    return std::nullopt;
  }
  QByteArray bytes = file.readAll();
  it->lastUse = stamp();
  // The modification time carries the last use across restarts.
  file.setFileTime(QDateTime::fromMSecsSinceEpoch(it->lastUse), QFileDevice::FileModificationTime);
  return bytes;
}

void ImageDiskCache::write(const QString& key, const QByteArray& bytes)
{
  std::lock_guard lock(mutex_);
  loadIndex();
  // Storing this would push out everything else and still not fit.
  if (bytes.size() > maxBytes_)
    return;
  if (!QDir().mkpath(folder_))
    return;
  const QString name = fileOf(key);
  // QSaveFile replaces the target only on commit, so a failed write leaves the previous file and
  // its index entry as they were.
  QSaveFile file(QDir(folder_).filePath(name));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    return;
  // Replacing a 100-byte entry with 40 bytes must lower total_ by 60, so the old size comes off
  // first.
  if (const auto old = entries_.constFind(name); old != entries_.constEnd())
    total_ -= old->size;
  entries_.insert(name, Entry{bytes.size(), stamp()});
  total_ += bytes.size();
  trim();
}

void ImageDiskCache::remove(const QString& key)
{
  std::lock_guard lock(mutex_);
  loadIndex();
  const QString name = fileOf(key);
  if (const auto it = entries_.find(name); it != entries_.end()) {
    total_ -= it->size;
    entries_.erase(it);
    QFile::remove(QDir(folder_).filePath(name));
  }
}

void ImageDiskCache::clear()
{
  std::lock_guard lock(mutex_);
  const QDir dir(folder_);
  // The cache makes no folders; it leaves any it finds to whoever made them.
  const QFileInfoList files =
      dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
  for (const QFileInfo& info : files)
    QFile::remove(info.filePath());
  entries_.clear();
  total_ = 0;
  // With the folder emptied there is nothing to index, so the next call skips the scan.
  loaded_ = true;
}

void ImageDiskCache::trim()
{
  if (total_ <= maxBytes_)
    return;
  std::vector<std::pair<qint64, QString>> byUse;
  byUse.reserve(entries_.size());
  for (auto it = entries_.cbegin(); it != entries_.cend(); ++it)
    byUse.emplace_back(it->lastUse, it.key());
  // Pairs sort by last use first, so the oldest come first and a file just written comes last.
  std::sort(byUse.begin(), byUse.end());
  // Down to 90 % of the budget, so that a full cache does not trim on every write.
  const qint64 target = maxBytes_ - maxBytes_ / 10;
  // With a budget of 1000 bytes and 1050 stored, files go until at most 900 remain.
  for (const auto& [lastUse, name] : byUse) {
    if (total_ <= target)
      break;
    QFile::remove(QDir(folder_).filePath(name));
    total_ -= entries_.value(name).size;
    entries_.remove(name);
  }
}

qint64 ImageDiskCache::totalBytes()
{
  std::lock_guard lock(mutex_);
  loadIndex();
  return total_;
}

int ImageDiskCache::count()
{
  std::lock_guard lock(mutex_);
  loadIndex();
  return int(entries_.size());
}

} // namespace quorel
