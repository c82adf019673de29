/*
 * Turns the loaded track into the property map the media controls read, and turns their method
 * calls back into the player's command words. The functions keep no state: the caller passes in
 * the track each time and keeps the earlier map that mprisChanges compares with. Metadata and the
 * SetPosition check build the track id with the same function, so an id handed out before can be
 * matched to the current url.
 */
#include "audio/mpris_mapping.h"

#include <QCryptographicHash>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;
using Micros = std::chrono::microseconds;

namespace quorel {

namespace {

// Looks at the type held, not at whether it converts: a double or the text "5" is refused, though
// toLongLong() would take both.
bool isInteger(const QVariant& value)
{
  switch (value.typeId()) {
  case QMetaType::LongLong:
  case QMetaType::Int:
  case QMetaType::UInt:
    return true;
  default:
    return false;
  }
}

// A zero length counts as unknown. mprisCommand relies on this check before it dereferences the
// duration.
bool canSeek(const MprisTrack& t)
{
  return t.duration && *t.duration > Micros(0);
}

MprisCommand seekTo(Micros position)
{
  return {u"seek"_s, position.count() / 1000};
}

} // namespace

QDBusObjectPath mprisTrackId(const QString& url)
{
  const QByteArray hash = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1);
  // Eight hash bytes become 16 hex digits, which an object path may hold whatever characters the
  // url has.
  return QDBusObjectPath(u"/app/quorel/Quorel/track/t"_s +
                         QString::fromLatin1(hash.left(8).toHex()));
}

QVariantMap mprisMetadata(const std::optional<MprisTrack>& track)
{
  if (!track)
    return {};
  QVariantMap m;
  m.insert(u"mpris:trackid"_s, QVariant::fromValue(mprisTrackId(track->info.url)));
  m.insert(u"xesam:title"_s, track->info.title);
  if (!track->info.subtitle.isEmpty())
    m.insert(u"xesam:artist"_s, QStringList{track->info.subtitle});
  if (track->duration)
    m.insert(u"mpris:length"_s, qlonglong(track->duration->count()));
  if (!track->artUrl.isEmpty())
    m.insert(u"mpris:artUrl"_s, track->artUrl);
  return m;
}

QVariantMap mprisPlayerProperties(const std::optional<MprisTrack>& track)
{
  const bool loaded = track.has_value();
  QString status = u"Stopped"_s;
  if (loaded)
    status = track->info.playing ? u"Playing"_s : u"Paused"_s;
  return {
      {u"PlaybackStatus"_s, status},
      {u"Metadata"_s, mprisMetadata(track)},
      {u"Rate"_s, loaded ? track->info.speed : 1.0},
      {u"MinimumRate"_s, mpris::minimumRate},
      {u"MaximumRate"_s, mpris::maximumRate},
      {u"CanGoNext"_s, loaded && track->info.hasNext},
      // Previous always does something with a track: it goes back, or restarts this one.
      {u"CanGoPrevious"_s, loaded},
      {u"CanPlay"_s, loaded},
      {u"CanPause"_s, loaded},
      {u"CanSeek"_s, loaded && canSeek(*track)},
      {u"CanControl"_s, true},
  };
}

QVariantMap mprisChanges(const QVariantMap& before, const QVariantMap& after)
{
  QVariantMap changed;
  // Walks `after` only, so a key found just in `before` goes unreported; maps from
  // mprisPlayerProperties have the same keys each time.
  for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
    const auto old = before.constFind(it.key());
    if (old == before.constEnd() || *old != it.value())
      changed.insert(it.key(), it.value());
  }
  return changed;
}

std::optional<MprisCommand> mprisCommand(const QString& method, const QVariantList& arguments,
                                         const std::optional<MprisTrack>& track)
{
  if (!track)
    return std::nullopt;
  const NowPlaying::Info& info = track->info;
  // Settled before the length check, so these calls also work while the length is unknown.
  if (arguments.isEmpty()) {
    if (method == u"Play")
      return MprisCommand{u"play"_s, {}};
    if (method == u"Pause")
      return MprisCommand{u"pause"_s, {}};
    if (method == u"PlayPause")
      return MprisCommand{u"toggle"_s, {}};
    if (method == u"Stop")
      return MprisCommand{u"stop"_s, {}};
    if (method == u"Next" && info.hasNext)
      return MprisCommand{u"next"_s, {}};
    if (method == u"Previous")
      return MprisCommand{u"previous"_s, {}};
    return std::nullopt;
  }
  if (!canSeek(*track))
    return std::nullopt;
  const Micros length = *track->duration;
  if (method == u"Seek" && arguments.size() == 1 && isInteger(arguments[0])) {
    // The offset may be negative: at 10 s, -15,000,000 gives -5 s, raised to 0 below. In a 60 s
    // track at 10 s, +55,000,000 gives 65 s and asks for the next track.
    const Micros target = track->position + Micros(arguments[0].toLongLong());
    if (target > length) // past the end: on to the next track, as Next would
      return info.hasNext ? std::optional(MprisCommand{u"next"_s, {}}) : std::nullopt;
    return seekTo(std::max(target, Micros(0)));
  }
  if (method == u"SetPosition" && arguments.size() == 2 &&
      arguments[0].metaType() == QMetaType::fromType<QDBusObjectPath>() &&
      isInteger(arguments[1])) {
    const Micros target(arguments[1].toLongLong());
    if (arguments[0].value<QDBusObjectPath>() != mprisTrackId(info.url))
      return std::nullopt; // a stale call about an earlier track
    // Unlike Seek, a target outside the track is ignored, not clamped; exactly 0 and exactly the
    // length pass.
    if (target < Micros(0) || target > length)
      return std::nullopt;
    return seekTo(target);
  }
  return std::nullopt;
}

} // namespace quorel
