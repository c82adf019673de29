#pragma once

// The network image loader of a window: pictures fetched over HTTP, decoded on a worker thread
// at the width they are shown at, and kept in a memory cache (decoded pictures) and a disk
// cache (fetched bytes, shared by the windows of the process, kept across restarts). Entries
// are stored under stableImageKey: an address signed anew ("exp", "sig") is still a hit.
//
//   ImageLoader& images = scope.read(imageLoaderProvider);
//   images.load(avatarUrl, decodeWidth(40, dpr), [](const QImage& picture) { ... });
//   QImage picture = co_await images.image(url, 256);   // a null image when it failed
//
// A picture is read up to Settings::maxBytes only and a fetch lasts Settings::totalMs at most:
// a larger body (by its Content-Length or by the bytes that came), or one that never ends,
// fails the picture.
//
// The account's token goes only to the account's own origin: a request to that origin carries
// "Authorization: Bearer ...", any other does not, and a redirect to another origin is
// followed without it. Only http and https are spoken; at most five redirects.
//
// The pictures of full-screen pagers (a viewer's pages, decoded at the page's width) are
// kept apart (Cache::pages): in a small cache of a few pictures rather than the window's
// shared one, which would otherwise fill with pages long gone while the user pages on. A
// picture in either cache serves both kinds of load.
//
// In QML, Pictures.netImage(address) and Pictures.sizedNetImage(address, width) are image sources
// served by this loader.

#include "account/session_notifier.h"
#include "base/clock.h"
#include "base/scope.h"
#include "media/images/image_disk_cache.h"

#include <QCache>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace quorel {

class ImageLoader : public QObject
{
  Q_OBJECT
public:
  /// Where a decoded picture is kept.
  enum class Cache
  {
    /// The window's memory cache (Settings::memoryBytes).
    shared,
    /// The small cache of full-screen pages (Settings::pagePictures): the pages a pager holds
    /// keep their pictures themselves; this keeps the ones fetched ahead and the last few left.
    pages,
  };

  struct Settings
  {
    /// The disk cache's folder; empty: no disk cache.
    QString folder;
    qint64 memoryBytes = 64LL << 20;
    /// How many pictures of full-screen pages are kept (Cache::pages).
    int pagePictures = 6;
    qint64 diskBytes = 256LL << 20;
    /// A fetch that receives nothing for this long fails.
    int timeoutMs = 30'000;
    /// A picture larger than this fails: by its Content-Length, or once that many bytes came.
    qint64 maxBytes = 32LL << 20;
    /// A fetch that has not ended this long after it started fails, however its bytes come.
    int totalMs = 120'000;
  };
  /// Receives the picture, or a null image when it could not be had.
  using Done = std::function<void(const QImage& picture)>;

  ImageLoader(Clock& clock, Settings settings, QObject* parent = nullptr);
  ~ImageLoader() override;

  /// The signed-in account: requests to the origin of `server` carry its token.
  void setAccount(const QUrl& server, std::function<QString()> token);
  void clearAccount();

  /// Starts loading `address` decoded at `width` pixels (0: full size; a picture narrower
  /// than `width` keeps its own size). A picture in the memory cache is handed over at once;
  /// otherwise `done` runs later on this object's thread, once, unless cancelled. Returns a
  /// ticket for cancel().
  quint64 load(const QString& address, int width, Done done, Cache cache = Cache::shared);
  /// load() for a picture that may be an SVG drawing (a menu icon): a drawing is rendered
  /// `width` pixels wide (its own size at 0) with every painted pixel in `tint`
  /// (tintedDrawing); any other picture decodes as load() decodes it.
  quint64 loadTinted(const QString& address, int width, const QColor& tint, Done done);
  /// Forgets the ticket's callback; a fetch nobody waits for any more is abandoned.
  void cancel(quint64 ticket);
  /// load() as a task.
  QCoro::Task<QImage> image(QString address, int width = 0);

  /// Decodes `bytes` at `width` (see load); any thread.
  static QImage decode(const QByteArray& bytes, int width);
  /// The SVG drawing `bytes` rendered `width` pixels wide (its own size at 0), aspect kept,
  /// with its painted pixels in `tint` and their coverage kept; a null image when the bytes are
  /// not an SVG drawing. Any thread.
  static QImage tintedDrawing(const QByteArray& bytes, int width, const QColor& tint);
  /// "images" in the user's cache folder.
  static QString defaultFolder();

  /// Empties the memory cache: pictures already handed out stay with their holders, every
  /// later load decodes anew (the storage page's clear).
  void clearMemory()
  {
    memory_.clear();
    pages_.clear();
  }

  /// The pictures of the shared memory cache and their bytes (the pages' cache aside).
  int memoryCount() const { return int(memory_.count()); }
  qint64 memoryBytes() const { return memory_.totalCost() * 1024LL; }
  /// The pictures of full-screen pages kept.
  int pageCount() const { return int(pages_.count()); }
  ImageDiskCache* disk() const { return disk_.get(); }
  /// The disk cache for work on another thread, which must not outlive it with the loader.
  std::shared_ptr<ImageDiskCache> diskCache() const { return disk_; }
  int runningFetches() const { return int(fetches_.size()); }

private:
  struct Waiter
  {
    quint64 ticket = 0;
    Done done;
  };
  struct Decode
  {
    QString key;
    int width = 0;
    /// Valid: an SVG drawing is rendered in this colour (loadTinted).
    QColor tint;
    /// Kept in the shared cache: a load of Cache::shared waits for it.
    bool shared = false;
    QList<Waiter> waiters;
  };
  struct Fetch;

  quint64 start(const QString& address, int width, const QColor& tint, Cache cache, Done done);
  void startBytes(const QString& key, const QString& address);
  void startNetwork(const QString& key, const QUrl& url, int redirects);
  void bytesArrived(const QString& key, const QByteArray& bytes, bool fetched);
  void failKey(const QString& key);
  void deliver(const QString& slot, const QImage& picture);
  bool wanted(const QString& key) const;
  void dropFetch(const QString& key);

  Clock& clock_;
  Settings settings_;
  std::unique_ptr<QNetworkAccessManager> network_;
  std::shared_ptr<ImageDiskCache> disk_;
  QString accountOrigin_;
  std::function<QString()> token_;

  QCache<QString, QImage> memory_;                 // slot (key and width) -> picture; cost in KiB
  QCache<QString, QImage> pages_;                  // the same for full-screen pages; cost 1
  QHash<QString, Decode> decodes_;                 // slot -> who waits
  QHash<QString, std::shared_ptr<Fetch>> fetches_; // key -> bytes on their way
  QHash<quint64, QString> tickets_;                // ticket -> slot
  quint64 nextTicket_ = 0;
};

/// Keeps `loader`'s account in step with `session`: the session's server, and its access token
/// as it is at each request (a refreshed token is used at once); none while signed out.
void followSession(ImageLoader& loader, SessionNotifier& session);

/// The window's loader: its disk cache in the user's cache folder ("images"), its account the
/// window's session.
extern const Provider<ImageLoader> imageLoaderProvider;

} // namespace quorel
