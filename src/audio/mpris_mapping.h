#pragma once

// What the desktop's media controls see of the window's player, and what their calls ask of
// it: the pure half of the session-bus player (mpris_now_playing.h), with no bus in sight.
//
//   MprisTrack t{info, position, duration, artUrl};
//   QVariantMap props = mprisPlayerProperties(t);    // PlaybackStatus, Metadata, CanSeek ...
//   QVariantMap changed = mprisChanges(before, props);  // what PropertiesChanged carries
//   if (auto c = mprisCommand(u"Seek"_s, {qlonglong(5'000'000)}, t))
//     handler(c->word, c->milliseconds);               // the player's own command words
//
// Positions and lengths on the bus are microseconds; the player's seek command takes
// milliseconds (rounded down).

#include "audio/now_playing.h"

#include <QDBusObjectPath>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <optional>

namespace quorel {

namespace mpris {
inline const QString path = QStringLiteral("/org/mpris/MediaPlayer2");
inline const QString rootInterface = QStringLiteral("org.mpris.MediaPlayer2");
inline const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
/// The well-known name; another running copy makes us add ".instance<pid>".
inline const QString busName = QStringLiteral("org.mpris.MediaPlayer2.quorel");
inline const QString identity = QStringLiteral("Quorel");
/// The id of the desktop file (src/host/desktop), without ".desktop".
inline const QString desktopEntry = QStringLiteral("app.quorel.Quorel");
/// The speeds the player steps through.
constexpr double minimumRate = 0.5;
constexpr double maximumRate = 2.0;
} // namespace mpris

/// The current track as the media controls see it.
struct MprisTrack
{
  /// What the player published last.
  NowPlaying::Info info;
  /// The live position and length (the player's reports since).
  std::chrono::microseconds position{0};
  std::optional<std::chrono::microseconds> duration;
  /// A file: URL of the cover, or empty.
  QString artUrl;
};

/// The object path that names the track with `url`: the same for the same url.
QDBusObjectPath mprisTrackId(const QString& url);

/// The Metadata dictionary: mpris:trackid, xesam:title, xesam:artist (the subtitle, when
/// there is one), mpris:length (when known) and mpris:artUrl (when there is a cover). Empty
/// without a track.
QVariantMap mprisMetadata(const std::optional<MprisTrack>& track);

/// Every property of the player interface except Position, which changes without notice.
QVariantMap mprisPlayerProperties(const std::optional<MprisTrack>& track);

/// The entries of `after` that are missing from `before` or differ from it.
QVariantMap mprisChanges(const QVariantMap& before, const QVariantMap& after);

/// A command for the player's handler (NowPlaying::onCommand).
struct MprisCommand
{
  QString word;
  std::optional<qint64> milliseconds;
  bool operator==(const MprisCommand&) const = default;
};

/// What a method call of the player interface asks of the player, or none when it asks
/// nothing: a call the present state does not allow (Next with nothing after, anything with no
/// track), a SetPosition for another track or outside it, or arguments of the wrong types.
std::optional<MprisCommand> mprisCommand(const QString& method, const QVariantList& arguments,
                                         const std::optional<MprisTrack>& track);

} // namespace quorel
