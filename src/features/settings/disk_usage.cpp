/*
 * Measures and deletes folder trees with POSIX calls, working from open folder descriptors and raw
 * byte names. sizeOf and removeTree handle the starting path, then hand its open folder to a
 * recursive helper that lists names, opens each subfolder relative to its parent and closes it
 * after the visit. diskUsage adds these sums up, and the two coroutines move the blocking work to
 * a worker thread. A failure ends only the entry it concerns, so totals and removals may be
 * partial.
 */
#include "features/settings/disk_usage.h"

#include "media/downloads/downloads.h"
#include "media/images/image_loader.h"
#include "store/app_db.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// Deeper folders than this are passed over: each level holds one open folder while it is
// walked, and no folder the application makes comes near it.
constexpr int kStorageWalkDepth = 256;

using StorageVisit = std::function<void(const QString&)>;

bool storageIsDot(const char* name)
{
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

/// The bytes a stat record counts: a file its length when its owner may read it.
qint64 storageFileBytes(const struct stat& st)
{
  // This is the file's length, not the blocks it occupies, so a sparse file counts in full. Links,
  // sockets and devices fail the S_ISREG test and give 0.
  return S_ISREG(st.st_mode) && (st.st_mode & S_IRUSR) ? qint64(st.st_size) : 0;
}

/// The names in the open folder `folder` (which stays open), "." and ".." left out.
std::vector<QByteArray> storageNames(int folder)
{
  std::vector<QByteArray> names;
  // closedir also closes the descriptor given to fdopendir, so the listing works on a duplicate
  // and the caller's `folder` stays usable for fstatat, openat and unlinkat. A duplicate shares
  // the read position with the original, hence the rewind before reading. The names are collected
  // in full first, so callers can delete entries without disturbing an open listing.
  const int listing = ::dup(folder);
  if (listing < 0)
    return names;
  DIR* dir = ::fdopendir(listing);
  if (!dir) {
    ::close(listing);
    return names;
  }
  ::rewinddir(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!storageIsDot(entry->d_name))
      names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

qint64 storageSizeInside(int folder, const QByteArray& path, int depth, const StorageVisit& visit)
{
  // The starting folder is depth 0, so folders down to depth 256 are read and one at 257 adds
  // nothing.
  if (depth > kStorageWalkDepth)
    return 0;
  qint64 total = 0;
  for (const QByteArray& name : storageNames(folder)) {
    if (visit)
      visit(QFile::decodeName(path + '/' + name));
    struct stat st = {};
    // The lookup is relative to the open folder and does not follow links, so a link is seen as
    // itself, matches neither branch below and adds 0. `path` serves only to name entries for
    // `visit`.
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      continue; // gone meanwhile
    if (S_ISREG(st.st_mode)) {
      total += storageFileBytes(st);
    } else if (S_ISDIR(st.st_mode)) {
      // O_NOFOLLOW: a folder replaced by a link since the stat is not entered.
      const int inner =
          ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (inner < 0)
        continue;
      total += storageSizeInside(inner, path + '/' + name, depth + 1, visit);
      ::close(inner);
    }
  }
  return total;
}

void storageEmpty(int folder, int depth)
{
  // A folder past the limit keeps its contents, so the removal of it and of its parents then fails
  // and they stay on disk.
  if (depth > kStorageWalkDepth)
    return;
  // Trying unlinkat first avoids a stat. EISDIR and EPERM are the answers a system may give for a
  // folder; any other error, such as ENOENT for an entry already gone, ends the work on that name.
  for (const QByteArray& name : storageNames(folder)) {
    // A file or a link goes at once; a folder is emptied first.
    if (::unlinkat(folder, name.constData(), 0) == 0 || (errno != EISDIR && errno != EPERM))
      continue;
    // EPERM can also come from a plain file that may not be deleted; O_DIRECTORY makes the open
    // fail for it, and it is passed over.
    const int inner =
        ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner < 0)
      continue;
    storageEmpty(inner, depth + 1);
    ::close(inner);
    ::unlinkat(folder, name.constData(), AT_REMOVEDIR);
  }
}

} // namespace

qint64 sizeOf(const QString& path, const std::function<void(const QString&)>& beforeEach)
{
  if (path.isEmpty())
    return 0;
  const QByteArray native = QFile::encodeName(path);
  struct stat st = {};
  if (::lstat(native.constData(), &st) != 0)
    return 0;
  // A path that is itself a file is measured directly, which is how diskUsage counts the database
  // files.
  if (!S_ISDIR(st.st_mode))
    return storageFileBytes(st);
  const int folder = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0)
    return 0;
  const qint64 total = storageSizeInside(folder, native, 0, beforeEach);
  ::close(folder);
  return total;
}

DiskUsage diskUsage(const QString& databaseName, const StoragePlaces& places)
{
  DiskUsage usage;
  // The media sum is made before the name is checked, so it is reported even without an account.
  // An empty picture path adds 0.
  usage.media = sizeOf(places.downloads) + sizeOf(places.pictures);
  // The name is the session's own; one that could reach another folder counts nothing.
  if (databaseName.isEmpty() || places.databases.isEmpty() || databaseName.contains(u'/'))
    return usage;
  // For the name "a" these are "a.sqlite", "a.sqlite-wal" and "a.sqlite-shm"; one that does not
  // exist adds 0.
  for (const char* ending : {".sqlite", ".sqlite-wal", ".sqlite-shm"})
    usage.database += sizeOf(places.databases + u'/' + databaseName + QLatin1String(ending));
  return usage;
}

QCoro::Task<DiskUsage> measureDiskUsage(QString databaseName, StoragePlaces places)
{
  // The worker's lambda owns both values, so it does not depend on the caller or on this
  // coroutine's frame while it runs.
  QFuture<DiskUsage> measuring =
      QtConcurrent::run([name = std::move(databaseName), places = std::move(places)] {
        return diskUsage(name, places);
      });
  const DiskUsage usage = co_await measuring;
  co_return usage;
}

void removeTree(const QString& path)
{
  if (path.isEmpty())
    return;
  const QByteArray native = QFile::encodeName(path);
  struct stat st = {};
  if (::lstat(native.constData(), &st) != 0)
    return;
  if (!S_ISDIR(st.st_mode)) {
    ::unlink(native.constData());
    return;
  }
  const int folder = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0)
    return;
  // The folder must be emptied before rmdir, which removes only an empty one. If something inside
  // could not be deleted, the folder itself stays too.
  storageEmpty(folder, 0);
  ::close(folder);
  ::rmdir(native.constData());
}

QCoro::Task<> clearMediaCache(Downloads& downloads, ImageLoader& images, StoragePlaces places)
{
  // Downloads are stopped before their folder is removed, so that none is still writing there
  // while the worker deletes.
  downloads.forgetAll();
  images.clearMemory();
  // The shared pointer keeps the disk cache alive for the worker even if the image loader goes
  // away during the wait. The picture files are deleted through the cache object, and
  // `places.pictures` is not used here.
  std::shared_ptr<ImageDiskCache> disk = images.diskCache();
  QFuture<void> clearing = QtConcurrent::run([places = std::move(places), disk] {
    removeTree(places.downloads);
    if (disk)
      disk->clear();
  });
  co_await clearing;
}

const Provider<StoragePlaces> storagePlacesProvider{
    [](Scope& s) {
      // Without a disk cache the picture path stays empty, which sizeOf counts as 0.
      const ImageDiskCache* pictures = s.read(imageLoaderProvider).disk();
      return std::make_unique<StoragePlaces>(
          StoragePlaces{.downloads = s.read(downloadFoldersProvider).root,
                        .pictures = pictures ? pictures->folder() : QString(),
                        .databases = db::AppDb::accountsFolder()});
    },
    "storagePlaces"};

} // namespace quorel
