/*
 * Shows the window's player on the session bus and passes calls from there to its command handler.
 * update() stores the track, puts the object and a name on the bus, then sends the properties that
 * changed; clear() empties the state, announces that and gives the name back. Two adaptors,
 * children of the player object, answer the bus from its state and route playback calls through
 * call(). The name request is answered later, so its reply is checked against the track of that
 * moment. At most one cover file is remembered, and it is removed when the cover changes or the
 * track is cleared.
 */
#include "audio/mpris_now_playing.h"

#include "base/log.h"
#include "base/method_channel.h"
#include "base/scope.h"
#include "shell/windows/runtime_folder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QUrl>

using namespace Qt::StringLiterals;
using Micros = std::chrono::microseconds;

namespace quorel {

namespace {

// Answers of the bus to RequestName.
constexpr uint kPrimaryOwner = 1;
constexpr uint kAlreadyOwner = 4;
// RequestName's flag: fail rather than wait in line for the name.
constexpr uint kDoNotQueue = 4;
// A cover is a small preview; anything larger is not written out.
constexpr qsizetype kMaxCoverBytes = 4 * 1024 * 1024;

} // namespace

// ---- the two interfaces on the bus ----

class MprisRootAdaptor : public QDBusAbstractAdaptor
{
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ canQuit)
  Q_PROPERTY(bool CanRaise READ canRaise)
  Q_PROPERTY(bool HasTrackList READ hasTrackList)
  Q_PROPERTY(QString Identity READ identity)
  Q_PROPERTY(QString DesktopEntry READ desktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ none)
  Q_PROPERTY(QStringList SupportedMimeTypes READ none)
public:
  // The owner has to be the QObject parent: ExportAdaptors exports the adaptors that are children
  // of the registered object.
  explicit MprisRootAdaptor(MprisNowPlaying* owner)
      : QDBusAbstractAdaptor(owner)
      , owner_(owner)
  {}
  bool canQuit() const { return false; }
  bool canRaise() const { return owner_->canRaise(); }
  bool hasTrackList() const { return false; }
  QString identity() const { return mpris::identity; }
  QString desktopEntry() const { return mpris::desktopEntry; }
  QStringList none() const { return {}; }

public slots:
  void Raise() { owner_->raise(); }
  void Quit() {} // not offered (CanQuit is false)

private:
  MprisNowPlaying* owner_;
};

// Answers the player interface. Most state is read through shown(), so it agrees with the last
// announced change; Position comes straight from the track, because it moves without an
// announcement.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor
{
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
  Q_PROPERTY(QVariantMap Metadata READ metadata)
  Q_PROPERTY(qlonglong Position READ position)
  Q_PROPERTY(double Rate READ rate)
  Q_PROPERTY(double MinimumRate READ minimumRate)
  Q_PROPERTY(double MaximumRate READ maximumRate)
  Q_PROPERTY(bool CanGoNext READ canGoNext)
  Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
  Q_PROPERTY(bool CanPlay READ canPlay)
  Q_PROPERTY(bool CanPause READ canPause)
  Q_PROPERTY(bool CanSeek READ canSeek)
  Q_PROPERTY(bool CanControl READ canControl)
public:
  explicit MprisPlayerAdaptor(MprisNowPlaying* owner)
      : QDBusAbstractAdaptor(owner)
      , owner_(owner)
  {}
  QString playbackStatus() const { return shown(u"PlaybackStatus"_s).toString(); }
  QVariantMap metadata() const { return shown(u"Metadata"_s).toMap(); }
  qlonglong position() const
  {
    return owner_->track() ? qlonglong(owner_->track()->position.count()) : 0;
  }
  double rate() const { return shown(u"Rate"_s).toDouble(); }
  double minimumRate() const { return mpris::minimumRate; }
  double maximumRate() const { return mpris::maximumRate; }
  bool canGoNext() const { return shown(u"CanGoNext"_s).toBool(); }
  bool canGoPrevious() const { return shown(u"CanGoPrevious"_s).toBool(); }
  bool canPlay() const { return shown(u"CanPlay"_s).toBool(); }
  bool canPause() const { return shown(u"CanPause"_s).toBool(); }
  bool canSeek() const { return shown(u"CanSeek"_s).toBool(); }
  bool canControl() const { return true; }

public slots:
  void Play() { owner_->call(u"Play"_s, {}); }
  void Pause() { owner_->call(u"Pause"_s, {}); }
  void PlayPause() { owner_->call(u"PlayPause"_s, {}); }
  void Stop() { owner_->call(u"Stop"_s, {}); }
  void Next() { owner_->call(u"Next"_s, {}); }
  void Previous() { owner_->call(u"Previous"_s, {}); }
  void Seek(qlonglong offset) { owner_->call(u"Seek"_s, {offset}); }
  void SetPosition(const QDBusObjectPath& track, qlonglong position)
  {
    // fromValue keeps the id typed as an object path; mprisCommand refuses a plain string in its
    // place.
    owner_->call(u"SetPosition"_s, {QVariant::fromValue(track), position});
  }

signals:
  void Seeked(qlonglong Position);

private:
  QVariant shown(const QString& name) const
  {
    const QVariantMap& props = owner_->shown();
    const auto it = props.constFind(name);
    // A name absent from the map gets its value for no track, such as "Stopped" or false.
    return it == props.constEnd() ? mprisPlayerProperties(std::nullopt).value(name) : *it;
  }

  MprisNowPlaying* owner_;
};

// ---- the player ----

MprisNowPlaying::MprisNowPlaying(QDBusConnection bus, QString coverFolder, Host host,
                                 QObject* parent)
    : QObject(parent)
    , bus_(std::move(bus))
    , coverFolder_(std::move(coverFolder))
    , host_(std::move(host))
    , shown_(mprisPlayerProperties(std::nullopt))
{
  new MprisRootAdaptor(this);
  // Kept in a member because seeked() emits this adaptor's signal; as a child it is deleted with
  // this object.
  player_ = new MprisPlayerAdaptor(this);
}

MprisNowPlaying::~MprisNowPlaying()
{
  *alive_ = false;
  // alive_ is already false, so the name is released without emitting ownedNameChanged during
  // destruction.
  releaseName();
  if (registered_)
    bus_.unregisterObject(mpris::path);
  dropCover();
}

void MprisNowPlaying::update(const Info& info)
{
  // Compared before track_ is replaced. An update without a length keeps the one progress()
  // reported for the same url; another url starts with it unknown.
  const bool sameTrack = track_ && track_->info.url == info.url;
  MprisTrack t;
  t.info = info;
  t.position = info.position;
  t.duration = info.duration;
  if (!t.duration && sameTrack)
    t.duration = track_->duration;
  t.artUrl = placeCover(info.cover);
  track_ = std::move(t);
  // Has to precede show(), which sends nothing until the object is registered.
  publish();
  show();
}

void MprisNowPlaying::clear()
{
  if (!track_)
    return;
  track_.reset();
  dropCover();
  // Announced while the name is still held, so listeners that follow the player by name see it
  // stop. If the name request is still pending there is nothing to release yet; its reply handler
  // does that.
  show();
  releaseName();
}

void MprisNowPlaying::onCommand(CommandHandler handler)
{
  handler_ = std::move(handler);
}

void MprisNowPlaying::progress(Micros position, std::optional<Micros> duration)
{
  if (!track_)
    return;
  track_->position = position;
  // A plain position tick announces nothing, and a report without a length leaves the stored one.
  if (duration && duration != track_->duration) {
    track_->duration = duration;
    show(); // the length and whether it can seek
  }
}

void MprisNowPlaying::seeked(Micros position)
{
  if (!track_)
    return;
  // Clamped at both ends: in a 60 s track, 61 s becomes 60 s and -1 s becomes 0.
  position = std::max(position, Micros(0));
  if (track_->duration)
    position = std::min(position, *track_->duration);
  track_->position = position;
  // Position is not among the properties show() compares, so a jump needs this signal of its own.
  if (registered_)
    emit player_->Seeked(qlonglong(position.count()));
}

void MprisNowPlaying::call(const QString& method, const QVariantList& arguments)
{
  // Decided from track_ as it is now; a call that does not fit it, or that comes before a handler
  // is set, is dropped silently.
  const std::optional<MprisCommand> command = mprisCommand(method, arguments, track_);
  if (command && handler_)
    handler_(command->word, command->milliseconds);
}

bool MprisNowPlaying::canRaise() const
{
  // Both callbacks are tested before the call, since invoking an empty std::function throws.
  return host_.canRaise && host_.raise && host_.canRaise();
}

void MprisNowPlaying::raise()
{
  // Checked again because a bus client can call Raise without reading CanRaise.
  if (canRaise())
    host_.raise();
}

/// Announces what changed since the last announcement.
void MprisNowPlaying::show()
{
  QVariantMap now = mprisPlayerProperties(track_);
  const QVariantMap changed = mprisChanges(shown_, now);
  // Stored even when nothing can be sent, so property reads stay current; changes made before
  // registration are not announced afterwards.
  shown_ = std::move(now);
  if (changed.isEmpty() || !registered_)
    return;
  QDBusMessage signal = QDBusMessage::createSignal(
      mpris::path, u"org.freedesktop.DBus.Properties"_s, u"PropertiesChanged"_s);
  // The empty list names invalidated properties: there are none, as each changed value travels in
  // the signal.
  signal << mpris::playerInterface << changed << QStringList();
  bus_.send(signal);
}

/// Puts the player on the bus: the object once, the name while a track is loaded.
void MprisNowPlaying::publish()
{
  if (!bus_.isConnected())
    return;
  if (!registered_) {
    // On failure registered_ stays false, so the next update() tries again.
    registered_ = bus_.registerObject(mpris::path, this, QDBusConnection::ExportAdaptors);
    if (!registered_) {
      logFailure(u"media controls: ", u"the player's object is taken on this connection"_s);
      return;
    }
  }
  // requesting_ keeps updates that arrive before the reply from asking a second time.
  if (ownedName_.isEmpty() && !requesting_)
    requestName(mpris::busName);
}

// Asks for `name`; if another process holds the plain bus name, asks once more with the process id
// added, so process 4242 gets a name ending in ".instance4242". A refusal of that second name ends
// the attempt until the next update().
void MprisNowPlaying::requestName(const QString& name)
{
  requesting_ = true;
  QDBusMessage request =
      QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                     u"org.freedesktop.DBus"_s, u"RequestName"_s);
  request << name << kDoNotQueue;
  // Asynchronous, so the window does not wait for the bus. With `this` as parent and context, no
  // reply reaches a destroyed player.
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(request), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, name](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            // Cleared before the outcome is examined: the retry below sets it again, and after an
            // error a later update() may ask anew.
            requesting_ = false;
            const QDBusPendingReply<uint> reply = *w;
            if (reply.isError()) {
              logFailure(u"media controls: ", reply.error().message());
              return;
            }
            if (reply.value() == kPrimaryOwner || reply.value() == kAlreadyOwner) {
              // Set before the track check, because releaseName() does nothing while it is empty.
              ownedName_ = name;
              if (track_) {
                emit ownedNameChanged();
                return;
              }
              releaseName(); // the player was cleared meanwhile
              return;
            }
            // Another copy of the program holds the name.
            if (name == mpris::busName && track_)
              requestName(mpris::busName + u".instance"_s +
                          QString::number(QCoreApplication::applicationPid()));
          });
}

void MprisNowPlaying::releaseName()
{
  if (ownedName_.isEmpty())
    return;
  QDBusMessage release =
      QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                     u"org.freedesktop.DBus"_s, u"ReleaseName"_s);
  release << ownedName_;
  bus_.send(release);
  // Cleared without waiting for an answer, so the next update() requests a name again.
  ownedName_.clear();
  if (*alive_)
    emit ownedNameChanged();
}

/// Writes the cover of `dataUri` to the cover folder and gives its file: URL; empty when
/// there is no cover, it is not a picture, or it cannot be written.
QString MprisNowPlaying::placeCover(const QString& dataUri)
{
  // The same text gives the earlier result, refusals included, so an unusable cover is not decoded
  // on each update.
  if (dataUri == coverData_)
    return coverPath_.isEmpty() ? QString() : QUrl::fromLocalFile(coverPath_).toString();
  // Comes before the assignment below because it clears coverData_ as well.
  dropCover();
  coverData_ = dataUri;
  const qsizetype comma = dataUri.indexOf(u',');
  if (coverFolder_.isEmpty() || !dataUri.startsWith(u"data:image/") || comma < 0 ||
      !dataUri.left(comma).endsWith(u";base64"))
    return {};
  const auto bytes = QByteArray::fromBase64Encoding(QStringView(dataUri).mid(comma + 1).toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
  // One invalid base64 character refuses the whole cover. The limit applies to the decoded size;
  // exactly 4,194,304 bytes still pass.
  if (!bytes || bytes.decoded.isEmpty() || bytes.decoded.size() > kMaxCoverBytes)
    return {};
  // The file's kind comes from its content, never from the text of the address.
  QByteArray data = bytes.decoded;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  const QByteArray format = QImageReader::imageFormat(&buffer);
  if (format.isEmpty())
    return {};
  // The content hash gives a different picture a different path, so a desktop that caches art by
  // URL loads the new one. The process id keeps the files of two running copies apart.
  const QString hash =
      QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).left(8).toHex());
  const QString path =
      QDir(coverFolder_)
          .filePath(u"now-playing-%1-%2.%3"_s.arg(QCoreApplication::applicationPid())
                        .arg(hash, QString::fromLatin1(format)));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate,
                 QFile::ReadOwner | QFile::WriteOwner) ||
      file.write(data) != data.size()) {
    logFailure(u"media controls: ", file.errorString());
    // Removes what was partly written. coverPath_ stays empty while coverData_ is set, so the same
    // cover is not tried again at the next update.
    file.remove();
    return {};
  }
  coverPath_ = path;
  return QUrl::fromLocalFile(path).toString();
}

void MprisNowPlaying::dropCover()
{
  if (!coverPath_.isEmpty())
    QFile::remove(coverPath_);
  coverPath_.clear();
  coverData_.clear();
}

// Keeps a now-playing object the scope already has. The callbacks below hold the channels by
// reference, so the channels must outlive the object built here.
void publishNowPlaying(Scope& scope)
{
  if (scope.has(nowPlayingProvider))
    return;
  MethodChannels& channels = scope.read(methodChannelsProvider);
  MprisNowPlaying::Host host{
      [&channels] {
        // Looked up at each call, so the answer follows whether the window channel has a handler
        // at that moment.
        const MethodChannel* window = channels.find(channel_names::window);
        return window && window->hasHandler();
      },
      [&channels] { channels.channel(channel_names::window).invoke(u"activate"_s); }};
  // The session bus may be unreachable; publish() checks the connection before using it.
  scope.override(nowPlayingProvider,
                 std::make_unique<MprisNowPlaying>(QDBusConnection::sessionBus(),
                                                   privateRuntimeFolder(), std::move(host)));
}

} // namespace quorel

#include "mpris_now_playing.moc"
