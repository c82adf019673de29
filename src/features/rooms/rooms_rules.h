#pragma once

// The rules of the chats list and its rows, without any view: the display name and picture of
// a room, the two sort orders, the items ahead of the rows, the flags and the one-line preview
// of a row, the texts of system messages, and the fling between folders.
//
//   const QList<db::Room> sorted = sortRooms(rooms, prefs, s);
//   const RowFlags flags = rowFlags(room, me, now);
//   const Preview line = preview(room, me, locked, s);   // line.label + line.text

#include "base/preferences.h"
#include "l10n/local_time.h"
#include "l10n/s.h"
#include "store/records.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorel {
class SealedBodies;
}

namespace quorel::rooms {

/// "dm" and "secret": the peer's name (empty when absent); "saved": "Saved Messages" in the
/// interface language; every other type: the room's name.
QString displayName(const db::Room& room, const S& s);

/// A server text shown on one line: line breaks become spaces and the whole is isolated from
/// the text around it, so bidirectional controls inside cannot reorder what follows.
QString oneLine(const QString& text);

/// The room's picture address: the peer's for "dm" and "secret", the room's own otherwise.
std::optional<QString> roomAvatar(const db::Room& room);

/// A sorted copy: by display name (lower case, code-unit order) or by latest activity (last
/// message, else creation, else 1 January 2000 local time; newest first). Equal keys go by room
/// id so that rows with the same key never swap places.
QList<db::Room> sortRooms(QList<db::Room> rooms, const Preferences& prefs, const S& s);
/// A room's place in the activity order: its latest activity in milliseconds since the epoch.
qint64 activityKey(const db::Room& room);
/// activityKey over many rooms at a time. A local time is turned into an instant by the offset
/// from UTC of its day, worked out once per day (a day on which the offset changes takes the
/// slow way for each of its times), not by the system's conversion once per room.
class ActivityKeys
{
public:
  qint64 operator()(const db::Room& room);

private:
  LocalInstants instants_;
};
/// The same order over references to rooms held elsewhere: no room is copied. `activity`, when
/// given, answers activityKey for a room (a caller that keeps the keys of unchanged rooms).
void sortRoomRefs(QList<const db::Room*>& rooms, const Preferences& prefs, const S& s,
                  const std::function<qint64(const db::Room*)>& activity = {});
/// The same order as places in `rooms`: rooms[result[0]] comes first. `activity`, when not
/// empty, holds activityKey of each room at its place (a caller that keeps the keys of
/// unchanged rooms).
QList<qsizetype> sortedPlaces(const QList<const db::Room*>& rooms, const Preferences& prefs,
                              const S& s, const QList<qint64>& activity = {});

/// Pinned rooms first, each group in the given order; the archive view keeps the order as is.
QList<db::Room> pinnedFirst(const QList<db::Room>& rooms, bool archiveView);
QList<const db::Room*> pinnedFirst(const QList<const db::Room*>& rooms, bool archiveView);
/// The same over places in `rooms`: `places` in their order, those of pinned rooms first.
QList<qsizetype> pinnedFirst(const QList<const db::Room*>& rooms, const QList<qsizetype>& places,
                             bool archiveView);

/// What stands between the search pill and the first row.
struct LeadingItems
{
  enum class ArchiveHint
  {
    none,
    explain, // the archive holds rooms
    empty,   // "No archived chats"
  };
  bool stories = false;
  ArchiveHint archiveHint = ArchiveHint::none;
  bool sponsor = false;
  /// "No chats in this folder".
  bool emptyFolder = false;

  bool operator==(const LeadingItems&) const = default;
};

/// The leading items of the list for a folder. `sponsorShown`: a sponsored room is held and
/// was not dismissed in this run.
LeadingItems leadingItems(const QString& folderId, qsizetype sortedCount, qsizetype inFolderCount,
                          bool sponsorShown);

/// The flags a row derives from its room.
struct RowFlags
{
  bool unread = false;
  bool muted = false;
  bool inCall = false;
  bool pinned = false;
  bool ownLast = false;
  bool showsTicks = false;
  bool readByPeer = false;
  /// The unread badge's number: `unread`, or 1 when only marked unread; 0 without a badge.
  qint64 badge = 0;

  bool operator==(const RowFlags&) const = default;
};

RowFlags rowFlags(const db::Room& room, qint64 me, const QDateTime& now);

/// The one-line preview of a row: an optional label (the draft's, shown in the danger colour)
/// and the text, and the direction the line reads in. A line with a prefix or a label (the
/// author, "You: ", "Draft: ") reads in the interface's direction with the message's text
/// isolated in its own, so that neither the name nor a full stop changes sides; a line of the
/// text alone reads in that text's direction; the application's own lines in the interface's.
struct Preview
{
  enum class Kind
  {
    locked,
    draft,
    savedHint,
    message,
    none,
  };
  Kind kind = Kind::none;
  QString label;
  QString text;
  bool rightToLeft = false;

  bool operator==(const Preview&) const = default;
};

/// A secret chat's sealed preview shows as `sealed` opened it in this run, else "🔒" (also
/// without a store).
Preview preview(const db::Room& room, qint64 me, bool locked, const S& s,
                const SealedBodies* sealed = nullptr);

/// The text of a system message: `body` is its JSON; `actor` the member who did it. A body that
/// is not a JSON object comes back unchanged.
QString systemText(const S& s, const QString& body, const QString& actor);

/// Whole minutes, a colon and two-digit seconds, Latin digits: 75 -> "1:15", 3725 -> "62:05".
QString duration(double seconds);

/// The folder a fling moves to, or an empty text when it moves nowhere. `velocity` is the drag's
/// horizontal speed in logical pixels per second.
QString flingTarget(const QStringList& folderIds, const QString& current, double velocity,
                    bool rightToLeft);

/// Whether a switch from `from` to `to` goes forward along the bar (to a later or the same
/// folder).
bool switchesForward(const QStringList& folderIds, const QString& from, const QString& to);

/// How far sideways the folder switch starts the incoming content (the outgoing one leaves by the
/// opposite amount): 0.35 of the width, towards the end side when `forward`, mirrored right to
/// left.
double folderSlideOffset(bool forward, double width, bool rightToLeft);

/// What one row of the chats list shows of a room (the chat rows of global search too).
struct ShownRow
{
  QString name;
  QString avatar;
  QString presence;
  bool inCall = false;
  bool muted = false;
  bool unread = false;
  qint64 badge = 0;
  bool pinned = false;
  int ticks = 0;
  QString stamp;
  bool mentions = false;
  QString verified;
  QString business;
  /// A bridged room's outside network; "" for every other room.
  QString network;
  bool locked = false;
  QString iconKind;
  QString previewKind;
  QString previewLabel;
  QString previewText;
  bool previewRtl = false;
};

/// The row of `room` for the user `me` at `now`; `locked`: its chat is locked. `absolute`
/// makes a server-relative picture address absolute; `stamp` is the list's time of a moment.
ShownRow shownRow(const db::Room& room, qint64 me, const QDateTime& now, bool locked, const S& s,
                  const std::function<QString(const QString&)>& absolute,
                  const std::function<QString(const QDateTime&)>& stamp,
                  const SealedBodies* sealed = nullptr);

} // namespace quorel::rooms
