#pragma once

// The call page without its view: how many columns the grid has, which tiles it shows and
// what each one draws, what the body shows for a call's state, and the page's texts.
//
//   const QList<calls::CallTile> tiles = calls::callTiles(call.participants(), s.listenOnly);
//   const int columns = calls::callGridColumns(tiles.size(), gridWidth);
//   room.showTiles(calls::tilesLayout(tiles, columns));   // the media page draws them

#include "features/calls/call_controller.h"
#include "features/calls/media_room.h"
#include "l10n/s.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace quorel::calls {

/// Columns of the grid for `tiles` tiles in `width` pixels: one for a single tile; above
/// 900 px three from five tiles up, else two; from 900 px down two from three tiles up, else
/// one.
int callGridColumns(int tiles, qreal width);

/// What one participant's tile draws.
struct CallTile
{
  /// The participant's identity: the tile's key.
  QString identity;
  /// The name, or the identity when the name is empty.
  QString name;
  /// The first character of the name, upper-cased (empty for an empty name).
  QString initial;
  bool local = false;
  bool speaking = false;
  /// 0..1 (anything else is clamped, a value that is not a number is 0).
  double level = 0;
  /// No audio publication, or the first one is muted.
  bool muted = false;
  /// The video shown (its track's sid): the first screen share, else the first other video
  /// that has its track and is not muted; empty for the avatar.
  QString videoSid;
  QString videoSource;

  bool operator==(const CallTile&) const = default;
};

/// The video a participant's tile shows; none for the avatar.
std::optional<MediaTrack> tileVideo(const MediaParticipant& participant);
CallTile callTile(const MediaParticipant& participant);
/// One tile per participant in their order; a listen-only call leaves out the first (the
/// user's own). Repeated identities keep their first tile.
QList<CallTile> callTiles(const QList<MediaParticipant>& participants, bool listenOnly);

/// The tiles as the media page draws them: {"columns": n, "rtl": bool, "tiles": [{identity,
/// name, initial, speaking, level, muted, video, local}]}; `rtl` lays them out right to left.
QJsonObject tilesLayout(const QList<CallTile>& tiles, int columns, bool rtl = false);

/// What the page's body shows.
enum class CallBody
{
  connecting,
  failed,
  grid,
};
CallBody callBody(const std::optional<CallState>& state);

/// The message of a failed call by its error ("network", "closed", anything else).
QString callErrorMessage(const QString& error, const S& s);
/// The in-call bar's line: "<room title> • <running time> • Return to call", with "Connecting…"
/// for the time while the call has no start (not connected yet, or failed).
QString inCallBarLine(const QString& title, const std::optional<QDateTime>& since,
                      const QDateTime& now, const S& s);
/// "<running time> • <n> people"; the time is left out before the call connected.
QString callSubtitle(const std::optional<QDateTime>& since, const QDateTime& now, int people,
                     const S& s);
/// The toast of a refused camera.
QString cameraLimitText(const S& s);

} // namespace quorel::calls
