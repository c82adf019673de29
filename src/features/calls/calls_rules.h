#pragma once

// The calls list without its view: the server's call log read into entries (bad members fall
// back instead of failing), the rows the list shows for them against the rooms of the chats
// list, the length of a call, and the people a new call can ring.
//
//   const QList<calls::CallEntry> log = calls::readCallLog(reply);
//   const QList<calls::CallRow> rows = calls::callRows(log, roomsById, search, texts);
//   const QList<calls::Candidate> people = calls::candidates(chatsList, me);
//
// Searches lower-case with QString::toLower and test containment; candidates sort by their
// lower-cased names in code-unit order (QString::compare): no collation, no folding.

#include "l10n/s.h"
#include "store/records.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorel {

class AppCalendar;

namespace calls {

/// One entry of GET /calls.
struct CallEntry
{
  qint64 id = 0;
  /// 0 when the entry names no room (it then matches none).
  qint64 roomId = 0;
  bool video = false;
  bool missed = false;
  bool outgoing = false;
  /// Invalid when the entry's `started_at` cannot be read.
  QDateTime startedAt;
  /// Whole seconds; 0 when absent, not a number or below 0.
  qint64 durationS = 0;

  bool operator==(const CallEntry&) const = default;
};

/// The entries in the server's order. An entry that is not an object or has no whole-number
/// `id` is left out, and so is a repeated id after its first entry; a fraction of a second is
/// cut off.
QList<CallEntry> readCallLog(const QJsonArray& log);

/// The length of a call: m:ss under an hour (4:05), else h:mm:ss (1:02:09); Persian digits when
/// `fa`.
QString callDuration(qint64 seconds, bool fa);

/// The call screen's address: it rings the room's other members, with video when asked.
QString callAddress(qint64 roomId, bool video);

/// A search as the lists compare it: trimmed and lower-cased.
QString searchKey(const QString& search);

/// What a row of the list shows.
struct CallRow
{
  /// "call-" and the entry's id.
  QString key;
  qint64 roomId = 0;
  /// The room is among the rooms of the chats list: the row and its button respond.
  bool found = false;
  /// The room's display name ("" when it is not found).
  QString name;
  /// Absolute, "" when none.
  QString avatarUrl;
  bool video = false;
  bool missed = false;
  bool outgoing = false;
  /// "Missed", "Outgoing" or "Incoming", the start time and the length (when above 0), joined
  /// by " · ".
  QString subtitle;

  bool operator==(const CallRow&) const = default;
};

/// What the rows need besides the log: the texts of the interface, the calendar of the start
/// times, the present moment and how server links are made absolute.
struct RowContext
{
  const S& s;
  const AppCalendar& calendar;
  QDateTime now;
  std::function<QString(const QString&)> absolute = {};
};

/// The rows of `log` that the search (`searchKey` of it) lets through: with an empty key every
/// entry; otherwise only entries whose room is among `rooms` (the chats list, by id) and whose
/// display name, lower-cased, contains the key.
QList<CallRow> callRows(const QList<CallEntry>& log, const QHash<qint64, db::Room>& rooms,
                        const QString& key, const RowContext& context);

/// A person a new call can ring.
struct Candidate
{
  qint64 userId = 0;
  QString name = {};
  /// As the room has it (possibly relative to the server); "" when none.
  QString avatarUrl = {};

  bool operator==(const Candidate&) const = default;
};

/// The peers of the direct chats among `chatsList` who are not bots, have an id and are not
/// `me`: one per peer (a later room's name and picture win), sorted by lower-cased name.
QList<Candidate> candidates(const QList<db::Room>& chatsList, qint64 me);

/// The candidates whose lower-cased name contains `key` (see searchKey); all for an empty key.
QList<Candidate> matchingCandidates(const QList<Candidate>& candidates, const QString& key);

/// The chosen candidates in the candidates' order, whatever the search shows.
QList<Candidate> chosenInOrder(const QList<Candidate>& candidates, const QSet<qint64>& chosen);

/// The name of a group made for a call: the first four names joined by "، ".
QString groupName(const QStringList& names);

} // namespace calls
} // namespace quorel
