/*
 * Loads pictures over HTTP and hands them, decoded, to whoever asked. start() answers from memory
 * when it can; otherwise it adds a waiter to the decode of that slot (key, width and tint), and
 * the slots of one key share one Fetch. The bytes come from the disk cache or, failing that, from
 * startNetwork(); bytesArrived() decodes them for every pending slot in one worker job, and
 * deliver() caches the pictures and runs the callbacks. failKey() ends a key with null images
 * instead. The maps have no lock: worker jobs use only what they captured, and their continuations
 * run on the loader's thread.
 */
#include "media/images/image_loader.h"

#include "base/log.h"
#include "media/images/image_address.h"

#include <QBuffer>
#include <QFuture>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroSignal>

#include <map>
#include <mutex>

namespace quorel {

namespace {

// Counted from 0 for the first request, so one fetch makes at most six requests.
constexpr int kMaxRedirects = 5;

// The memory caches' name for one decoded picture. Key "k" at width 40 gives "k\n40", and with an
// opaque red tint "k\n40\nffff0000", so a tinted picture never answers a plain load.
QString slotOf(const QString& key, int width, const QColor& tint)
{
  QString slot = key + u'\n' + QString::number(width);
  if (tint.isValid())
    slot += u'\n' + QString::number(tint.rgba(), 16);
  return slot;
}

// Goes by the content, not by the address. Bytes of no known format give an empty name and so
// count as no drawing.
bool isDrawing(const QByteArray& bytes)
{
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  const QByteArray format = QImageReader::imageFormat(&buffer);
  return format == "svg" || format == "svgz";
}

/// One disk cache per folder and process, shared by the windows' loaders.
std::shared_ptr<ImageDiskCache> sharedDisk(const QString& folder, qint64 maxBytes)
{
  // The lock is held while the cache is made, so two callers cannot end up with two indexes over
  // one folder. The map holds weak pointers: a cache ends with its last user, and a later call
  // makes a new one. While one lives, a later caller's maxBytes has no effect.
  static std::mutex mutex;
  static std::map<QString, std::weak_ptr<ImageDiskCache>> caches;
  std::lock_guard lock(mutex);
  if (auto existing = caches[folder].lock())
    return existing;
  auto made = std::make_shared<ImageDiskCache>(folder, maxBytes);
  caches[folder] = made;
  return made;
}

bool isRedirect(int status)
{
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

/// Hands one result of load() to a coroutine.
class Relay : public QObject
{
  Q_OBJECT
public:
  QImage picture;
  bool done = false;
signals:
  void ready();
};

} // namespace

// The state of one key's bytes on their way, whichever source they come from. A redirect replaces
// the reply and the silence timer but keeps the whole timer, so all hops share one total time.
struct ImageLoader::Fetch
{
  QStringList pending; // decodes waiting for the bytes
  QPointer<QNetworkReply> reply;
  /// Runs out when nothing came for a while.
  std::unique_ptr<ClockTimer> timer;
  /// Runs out when the fetch, redirects included, has taken too long.
  std::unique_ptr<ClockTimer> whole;
};

ImageLoader::ImageLoader(Clock& clock, Settings settings, QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , settings_(std::move(settings))
    , network_(std::make_unique<QNetworkAccessManager>())
{
  // Costs are counted in KiB: 64 MiB makes a limit of 65536. The minimum of 1 keeps a tiny setting
  // from becoming a limit of 0.
  memory_.setMaxCost(std::max<qint64>(1, settings_.memoryBytes / 1024));
  pages_.setMaxCost(std::max(1, settings_.pagePictures));
  if (!settings_.folder.isEmpty())
    disk_ = sharedDisk(settings_.folder, settings_.diskBytes);
  // Redirects come back as ordinary replies, so that each hop passes through startNetwork(), which
  // decides anew whether the token may go along.
  network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

ImageLoader::~ImageLoader()
{
  // Replies go with the network manager, unheard; worker jobs still running hold the disk
  // cache and their bytes themselves, and their results are dropped with this object.
  for (const auto& fetch : std::as_const(fetches_)) {
    if (fetch->reply)
      fetch->reply->disconnect(this);
  }
}

QString ImageLoader::defaultFolder()
{
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
         QStringLiteral("/images");
}

// The origin is worked out once, while the token function is kept and asked at each request. An
// empty origin matches no request.
void ImageLoader::setAccount(const QUrl& server, std::function<QString()> token)
{
  accountOrigin_ = originOf(server);
  token_ = std::move(token);
}

void ImageLoader::clearAccount()
{
  accountOrigin_.clear();
  token_ = nullptr;
}

// The token function is kept by the loader and may be called after the session notifier is gone,
// hence the guarded pointer. The connection has the loader as its context, so `apply` is not run
// once the loader is destroyed.
void followSession(ImageLoader& loader, SessionNotifier& session)
{
  const QPointer<SessionNotifier> guard(&session);
  auto apply = [&loader, guard] {
    if (!guard || !guard->session()) {
      loader.clearAccount();
      return;
    }
    loader.setAccount(QUrl(guard->session()->server), [guard] {
      return guard && guard->session() ? guard->session()->accessToken : QString();
    });
  };
  // The signal tells of later changes only; the state at this moment has to be applied by hand.
  apply();
  QObject::connect(&session, &SessionNotifier::changed, &loader, apply);
}

QImage ImageLoader::decode(const QByteArray& bytes, int width)
{
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  // JPEG decodes straight at the smaller size (scaled IDCT); other formats scale after.
  if (width > 0 && size.isValid() && size.width() > width) {
    const int height = std::max(1, int(std::lround(qreal(size.height()) * width / size.width())));
    reader.setScaledSize(QSize(width, height));
  }
  return reader.read();
}

// Unlike decode(), this also enlarges: a 24x12 drawing asked for at 48 is rendered at 48x24. An
// empty own size is refused first, as the height is found by dividing by the width.
QImage ImageLoader::tintedDrawing(const QByteArray& bytes, int width, const QColor& tint)
{
  // Qt Svg's image reader renders the drawing at the size asked (no scaling of pixels).
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  if (reader.format() != "svg" && reader.format() != "svgz")
    return {};
  const QSize own = reader.size();
  if (own.isEmpty())
    return {};
  const QSize size =
      width > 0
          ? QSize(width, std::max(1, int(std::lround(qreal(own.height()) * width / own.width()))))
          : own;
  reader.setScaledSize(size);
  QImage image = reader.read();
  if (image.isNull())
    return {};
  image.convertTo(QImage::Format_ARGB32_Premultiplied);
  // The drawing's coverage stays; its colours become the tint.
  QPainter painter(&image);
  // SourceIn paints the tint multiplied by the alpha already there, so transparent parts stay
  // transparent and soft edges stay soft. It needs an image with an alpha channel, hence the
  // conversion above.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(image.rect(), tint);
  painter.end();
  return image;
}

quint64 ImageLoader::load(const QString& address, int width, Done done, Cache cache)
{
  return start(address, width, QColor(), cache, std::move(done));
}

quint64 ImageLoader::loadTinted(const QString& address, int width, const QColor& tint, Done done)
{
  return start(address, width, tint, Cache::shared, std::move(done));
}

// On a memory hit `done` runs before this returns, and the ticket it returns was never registered,
// so cancelling it does nothing.
quint64 ImageLoader::start(const QString& address, int width, const QColor& tint, Cache cache,
                           Done done)
{
  const quint64 ticket = ++nextTicket_;
  // Negative widths mean full size too and must share the slot of width 0.
  width = std::max(0, width);
  const QString key = stableImageKey(address);
  const QString slot = slotOf(key, width, tint);
  const QImage* cached = memory_.object(slot);
  if (!cached)
    cached = pages_.object(slot);
  if (cached) {
    done(*cached);
    return ticket;
  }
  tickets_.insert(ticket, slot);
  Decode& decode = decodes_[slot];
  decode.waiters.append(Waiter{ticket, std::move(done)});
  // Only ever switched on: one shared load among the waiters is enough to put the picture into the
  // shared cache, whatever the order they came in.
  if (cache == Cache::shared)
    decode.shared = true;
  // A set key means the decode was begun earlier. It can be there with no other waiter, when all
  // were cancelled while the worker was busy; the new load then simply joins it.
  if (decode.waiters.size() > 1 || !decode.key.isEmpty())
    return ticket; // already on its way
  decode.key = key;
  decode.width = width;
  decode.tint = tint;
  // The same picture at another width or tint: the bytes are already coming, so only the slot is
  // added.
  if (const auto fetch = fetches_.value(key)) {
    fetch->pending.append(slot);
    return ticket;
  }
  auto fetch = std::make_shared<Fetch>();
  fetch->pending.append(slot);
  // Must be registered before startBytes(), because every later step looks the fetch up by key and
  // stops when it is not there.
  fetches_.insert(key, fetch);
  startBytes(key, address);
  return ticket;
}

// A ticket that is unknown, already served or cancelled before has no slot, and nothing happens.
void ImageLoader::cancel(quint64 ticket)
{
  const QString slot = tickets_.take(ticket);
  const auto it = decodes_.find(slot);
  if (slot.isEmpty() || it == decodes_.end())
    return;
  it->waiters.removeIf([ticket](const Waiter& w) { return w.ticket == ticket; });
  // Copied, because dropFetch() removes the Decode that holds this key while still using it.
  const QString key = it->key;
  if (!wanted(key))
    dropFetch(key);
}

// With no fetch left the bytes have arrived and the decode is running. That counts as wanted: the
// work is let finish and its picture still goes into a cache. Before that, one waiter on any
// pending slot keeps the fetch alive.
bool ImageLoader::wanted(const QString& key) const
{
  const auto fetch = fetches_.value(key);
  if (!fetch)
    return true;
  for (const QString& slot : std::as_const(fetch->pending)) {
    if (!decodes_.value(slot).waiters.isEmpty())
      return true;
  }
  return false;
}

void ImageLoader::dropFetch(const QString& key)
{
  const auto fetch = fetches_.take(key);
  if (!fetch)
    return;
  for (const QString& slot : std::as_const(fetch->pending))
    decodes_.remove(slot);
  if (fetch->reply) {
    // Disconnected first, as abort() emits finished() at once and would call back into the loader.
    // During a disk read there is no reply yet; its continuation looks for the key itself.
    fetch->reply->disconnect(this);
    fetch->reply->abort();
    fetch->reply->deleteLater();
  }
}

// The address is taken by value because the coroutine may still need it after its caller's string
// is gone.
QCoro::Task<QImage> ImageLoader::image(QString address, int width)
{
  auto relay = std::make_shared<Relay>();
  load(address, width, [relay](const QImage& picture) {
    relay->picture = picture;
    relay->done = true;
    emit relay->ready();
  });
  // After a memory hit the callback has already run inside load(), and the signal will not come
  // again. Awaiting it then would never resume.
  if (!relay->done)
    co_await qCoro(relay.get(), &Relay::ready);
  co_return relay->picture;
}

void ImageLoader::startBytes(const QString& key, const QString& address)
{
  const QUrl url(address);
  if (originOf(url).isEmpty()) {
    // Not an http(s) address: fail on the next turn of the event loop, as fetches do.
    QMetaObject::invokeMethod(
        this, [this, key] { failKey(key); }, Qt::QueuedConnection);
    return;
  }
  if (!disk_) {
    startNetwork(key, url, 0);
    return;
  }
  std::shared_ptr<ImageDiskCache> disk = disk_;
  // The job holds the disk cache itself and may outlast the loader. A missing file and an empty
  // one look the same here, and both go on to the network.
  QtConcurrent::run([disk, key] {
    return disk->read(key).value_or(QByteArray());
  }).then(this, [this, key, url](const QByteArray& bytes) {
    if (!fetches_.contains(key))
      return; // abandoned meanwhile
    if (bytes.isEmpty())
      startNetwork(key, url, 0);
    else
      bytesArrived(key, bytes, false);
  });
}

// Makes one request, the first or one redirect hop; `redirects` is how many were followed before
// it.
void ImageLoader::startNetwork(const QString& key, const QUrl& url, int redirects)
{
  const auto fetch = fetches_.value(key);
  if (!fetch)
    return;
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // The token goes to the account's own origin only.
  if (token_ && !accountOrigin_.isEmpty() && originOf(url) == accountOrigin_) {
    const QString token = token_();
    if (!token.isEmpty())
      request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
  }
  QNetworkReply* reply = network_->get(request);
  reply->setParent(this);
  fetch->reply = reply;
  fetch->timer = clock_.createTimer();
  fetch->timer->setSingleShot(true);
  ClockTimer* timer = fetch->timer.get();
  connect(timer, &ClockTimer::timeout, this, [reply] { reply->abort(); });
  if (!fetch->whole) {
    // Bytes that keep coming a few at a time restart the silence time-out, not this one.
    fetch->whole = clock_.createTimer();
    fetch->whole->setSingleShot(true);
    fetch->whole->start(settings_.totalMs);
  }
  // The whole timer outlives each hop, so the reply is the context: the connection goes with the
  // reply it would abort.
  connect(fetch->whole.get(), &ClockTimer::timeout, reply, [reply] { reply->abort(); });
  // A picture is read up to the limit only: a larger one, by its length or by the bytes that
  // came, is given up at once (an aborted reply fails the key).
  const qint64 limit = settings_.maxBytes;
  connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > limit)
      reply->abort();
  });
  // Nothing is read from the reply until it has finished, so bytesAvailable() is the whole body
  // received so far.
  connect(reply, &QNetworkReply::readyRead, reply, [reply, limit] {
    if (reply->bytesAvailable() > limit)
      reply->abort();
  });
  // Each sign of progress restarts the silence timer. The timer is the context, so the raw pointer
  // is not used after the timer is gone. An unknown total is reported as -1 and passes the limit
  // check.
  connect(reply, &QNetworkReply::downloadProgress, timer,
          [timer, reply, limit, ms = settings_.timeoutMs](qint64 received, qint64 total) {
            if (received > limit || total > limit) {
              reply->abort();
              return;
            }
            timer->start(ms);
          });
  connect(reply, &QNetworkReply::finished, this, [this, key, reply, url, redirects] {
    reply->deleteLater();
    const auto fetch = fetches_.value(key);
    // A reply that is no longer the fetch's current one has no say in how the key ends.
    if (!fetch || fetch->reply != reply)
      return;
    fetch->timer.reset();
    fetch->reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (isRedirect(status)) {
      // Location may be relative: from "/a/b.png", "c.png" leads to "/a/c.png". A target that is
      // not http or https has no origin and fails the key.
      const QUrl next = url.resolved(QUrl(QString::fromUtf8(reply->rawHeader("Location"))));
      if (redirects < kMaxRedirects && !originOf(next).isEmpty()) {
        startNetwork(key, next, redirects + 1);
        return;
      }
      failKey(key);
      return;
    }
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
      failKey(key);
      return;
    }
    bytesArrived(key, reply->readAll(), true);
  });
  timer->start(settings_.timeoutMs);
}

// The fetch is taken out at once. From here a load of the same slot joins the running decode,
// while one at a new width starts a fetch of its own.
void ImageLoader::bytesArrived(const QString& key, const QByteArray& bytes, bool fetched)
{
  const auto fetch = fetches_.take(key);
  if (!fetch)
    return;
  const QStringList pending = fetch->pending;
  QList<std::pair<int, QColor>> asked;
  // Widths and tints are copied in the order of `pending`, since the worker may not touch
  // decodes_; the pictures come back in that order and are matched by index.
  for (const QString& slot : pending)
    asked.append({decodes_.value(slot).width, decodes_.value(slot).tint});
  // One worker job decodes every width asked for; only bytes that decode are kept on disk,
  // and stored bytes that no longer decode are dropped.
  std::shared_ptr<ImageDiskCache> disk = disk_;
  QtConcurrent::run([bytes, asked, disk, key, fetched] {
    QList<QImage> pictures;
    bool decoded = false;
    for (const auto& [width, tint] : asked) {
      pictures << (tint.isValid() && isDrawing(bytes) ? tintedDrawing(bytes, width, tint)
                                                      : decode(bytes, width));
      decoded = decoded || !pictures.last().isNull();
    }
    // One readable width is enough to store fetched bytes. Bytes that came from the disk are not
    // written again.
    if (disk && decoded && fetched)
      disk->write(key, bytes);
    else if (disk && !decoded && !fetched)
      disk->remove(key);
    return pictures;
  }).then(this, [this, pending](const QList<QImage>& pictures) {
    for (qsizetype i = 0; i < pending.size(); ++i)
      deliver(pending[i], pictures.value(i));
  });
}

void ImageLoader::failKey(const QString& key)
{
  // Taken out before the callbacks run, so that a callback asking for the same address again
  // starts a new fetch.
  const auto fetch = fetches_.take(key);
  if (!fetch)
    return;
  for (const QString& slot : std::as_const(fetch->pending))
    deliver(slot, QImage());
}

void ImageLoader::deliver(const QString& slot, const QImage& picture)
{
  // The entry is removed and the picture cached before any callback, so a callback that loads the
  // same slot finds the picture or starts afresh. A null picture is not cached, and the next load
  // tries again.
  const Decode decode = decodes_.take(slot);
  if (!picture.isNull()) {
    // The cost is in KiB, at least 1: 256x256 at four bytes a pixel costs 256. QCache owns the
    // copy and may drop it at once if it is over the limit; `picture` is not affected.
    if (decode.shared)
      memory_.insert(slot, new QImage(picture), std::max<qint64>(1, picture.sizeInBytes() / 1024));
    else
      pages_.insert(slot, new QImage(picture), 1);
  }
  for (const Waiter& waiter : decode.waiters) {
    tickets_.remove(waiter.ticket);
    waiter.done(picture);
  }
}

const Provider<ImageLoader> imageLoaderProvider{
    [](Scope& scope) {
      ImageLoader::Settings settings;
      settings.folder = ImageLoader::defaultFolder();
      // Everything but the folder keeps its default. The account is set before the loader is
      // handed out, so its first request can already carry the token.
      auto loader = std::make_unique<ImageLoader>(scope.read(clockProvider), settings);
      followSession(*loader, scope.read(sessionProvider));
      return loader;
    },
    "imageLoader"};

} // namespace quorel

#include "image_loader.moc"
