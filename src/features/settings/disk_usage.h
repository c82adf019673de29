#pragma once

// What the application keeps on this device, measured and cleared: the folders it owns
// (StoragePlaces) and nothing else. Never the temporary folder every program shares, nor the
// cache folder's transcodes, voice takes of unsent messages and the PDF viewer's open files,
// which are still in use.
//
//   const StoragePlaces places = scope.read(storagePlacesProvider);
//   const DiskUsage usage = co_await measureDiskUsage(session.databaseName(), places);
//   co_await clearMediaCache(downloads, images, places);
//
// Walks never follow a link (a link counts nothing and is removed as a link), an entry that
// cannot be read or that went away meanwhile counts 0, and file names are taken as the bytes
// they are. Nothing here fails.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace quorel {

class Downloads;
class ImageLoader;

/// Bytes the application takes on this device.
struct DiskUsage
{
  /// The downloads folder and the picture cache's folder.
  qint64 media = 0;
  /// The account's database with its write-ahead log and shared-memory files.
  qint64 database = 0;

  bool operator==(const DiskUsage&) const = default;
};

/// The folders the application owns; tests point them at temporary folders.
struct StoragePlaces
{
  /// Downloaded files (DownloadFolders::root).
  QString downloads;
  /// The picture cache's disk folder.
  QString pictures;
  /// Where the account databases lie (AppDb::accountsFolder).
  QString databases;
};

/// The bytes of the files at or under `path`: a file its length, a folder the sum of its files
/// at any depth; links are never followed and count nothing, an entry whose owner may not read
/// it or that is gone counts 0, anything else 0. `beforeEach`, when given, is called with each
/// entry's path just before it is measured (tests change the tree there).
qint64 sizeOf(const QString& path, const std::function<void(const QString&)>& beforeEach = {});

/// Both figures for the account database `databaseName` ("" without an account: 0) and
/// `places`. Blocks: run it off the UI thread (measureDiskUsage).
DiskUsage diskUsage(const QString& databaseName, const StoragePlaces& places);

/// diskUsage on a worker thread.
QCoro::Task<DiskUsage> measureDiskUsage(QString databaseName, StoragePlaces places);

/// Removes `path` and everything under it without following a link (a link is removed as a
/// link); entries that cannot be removed are passed over. Blocks.
void removeTree(const QString& path);

/// Frees the media room: every download stopped and forgotten, the picture memory emptied at
/// once, then on a worker the downloads folder removed and the picture cache's files deleted.
/// `downloads` and `images` are used before the first wait only.
QCoro::Task<> clearMediaCache(Downloads& downloads, ImageLoader& images, StoragePlaces places);

/// The window's places: the downloads service's folder, the window's picture cache folder and
/// the account databases' folder.
extern const Provider<StoragePlaces> storagePlacesProvider;

} // namespace quorel
