/*
 * Reads the server's call log into entries and turns them into list rows, and finds the people a
 * new call can ring. Log data goes from readCallLog to callRows, which looks up each entry's room
 * and formats its length with callDuration. People go from candidates to matchingCandidates for
 * the search and chosenInOrder for the selection. Both searches lower-case only the name, so their
 * key must already have passed through searchKey.
 */
#include "features/calls/calls_rules.h"

#include "account/session.h"
#include "features/rooms/rooms_rules.h"
#include "l10n/app_calendar.h"
#include "l10n/format.h"
#include "net/json_read.h"

#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel::calls {

QList<CallEntry> readCallLog(const QJsonArray& log)
{
  QList<CallEntry> out;
  out.reserve(log.size());
  QSet<qint64> seen;
  for (const QJsonValue v : log) {
    const QJsonObject o = v.toObject();
    const std::optional<qint64> id = json::exactInteger(o.value("id"_L1));
    // An id counts as seen only after these checks, so an entry dropped here never blocks a later
    // good one.
    if (!v.isObject() || !id || seen.contains(*id))
      continue;
    seen.insert(*id);
    CallEntry e;
    e.id = *id;
    e.roomId = json::exactInteger(o.value("room_id"_L1)).value_or(0);
    e.video = o.value("video"_L1).toBool(false);
    e.missed = o.value("missed"_L1).toBool(false);
    e.outgoing = o.value("outgoing"_L1).toBool(false);
    e.startedAt = parseIsoInstant(o.value("started_at"_L1).toString());
    e.durationS = std::max<qint64>(0, json::truncatedInteger(o.value("duration_s"_L1)).value_or(0));
    out.append(e);
  }
  return out;
}

QString callDuration(qint64 seconds, bool fa)
{
  // For example, 7384 seconds are 2 hours with 184 left over, which is 3 minutes and 4 seconds:
  // 2:03:04.
  seconds = std::max<qint64>(0, seconds);
  const qint64 hours = seconds / 3600;
  const qint64 minutes = (seconds % 3600) / 60;
  const qint64 rest = seconds % 60;
  const auto two = [](qint64 n) { return QString::number(n).rightJustified(2, u'0'); };
  const QString text = hours == 0 ? QString::number(minutes) + u':' + two(rest)
                                  : QString::number(hours) + u':' + two(minutes) + u':' + two(rest);
  return fa ? persianDigits(text) : text;
}

QString callAddress(qint64 roomId, bool video)
{
  return u"/call/"_s + QString::number(roomId) + u"?ring=1"_s + (video ? u"&video=1"_s : QString());
}

QString searchKey(const QString& search)
{
  // A search of nothing but spaces becomes the empty key, which lets everything through.
  return search.trimmed().toLower();
}

namespace {

/// The call's picture: a direct chat's peer's, any other room's own.
QString pictureOf(const db::Room& room)
{
  const std::optional<QString>& link = room.type == u"dm" ? room.peerAvatarUrl : room.avatarUrl;
  return link.value_or(QString());
}

} // namespace

QList<CallRow> callRows(const QList<CallEntry>& log, const QHash<qint64, db::Room>& rooms,
                        const QString& key, const RowContext& context)
{
  const S& s = context.s;
  const QString yesterday = s.t(u"Yesterday"_s, u"دیروز"_s);
  QList<CallRow> out;
  out.reserve(log.size());
  for (const CallEntry& e : log) {
    const auto room = rooms.constFind(e.roomId);
    // Room 0 is refused even if the map held such a key. `room` may be the end iterator, so each
    // use of it below depends on `found`.
    const bool found = e.roomId != 0 && room != rooms.cend();
    const QString name = found ? rooms::displayName(*room, s) : QString();
    // A search shows only calls of rooms of the chats list whose name holds it.
    if (!key.isEmpty() && (!found || !name.toLower().contains(key)))
      continue;
    CallRow row;
    row.key = u"call-"_s + QString::number(e.id);
    row.roomId = e.roomId;
    row.found = found;
    row.name = name;
    if (found) {
      // `absolute` may be left unset, and calling an empty std::function throws; the link then
      // stays as the room has it.
      const QString picture = pictureOf(*room);
      row.avatarUrl = picture.isEmpty() || !context.absolute ? picture : context.absolute(picture);
    }
    row.video = e.video;
    row.missed = e.missed;
    row.outgoing = e.outgoing;
    QStringList parts;
    // Missed wins over the direction, so an entry with both flags set reads "Missed".
    parts << (e.missed     ? s.t(u"Missed"_s, u"بی‌پاسخ"_s)
              : e.outgoing ? s.t(u"Outgoing"_s, u"خروجی"_s)
                           : s.t(u"Incoming"_s, u"ورودی"_s));
    // An unreadable start or a zero length drops its part together with the separator, leaving at
    // least the kind of call.
    if (e.startedAt.isValid())
      parts << context.calendar.listStamp(e.startedAt.toLocalTime(), yesterday, context.now);
    if (e.durationS > 0)
      parts << callDuration(e.durationS, s.isFa());
    row.subtitle = parts.join(u" · "_s);
    out.append(row);
  }
  return out;
}

QList<Candidate> candidates(const QList<db::Room>& chatsList, qint64 me)
{
  QList<Candidate> out;
  QHash<qint64, qsizetype> at;
  for (const db::Room& room : chatsList) {
    // The check for a missing peer id stands before the comparison that dereferences it.
    if (room.type != u"dm" || room.peerIsBot || !room.peerId || *room.peerId == me)
      continue;
    Candidate c{.userId = *room.peerId,
                .name = room.peerName.value_or(QString()),
                .avatarUrl = room.peerAvatarUrl.value_or(QString())};
    // `at` holds each peer's index in `out`. The list only grows in this loop, so the index stays
    // right and a later room overwrites the entry in place.
    if (const auto it = at.constFind(c.userId); it != at.cend()) {
      out[*it] = c;
    } else {
      at.insert(c.userId, out.size());
      out.append(c);
    }
  }
  // Sorting moves the entries and makes the indexes in `at` stale, so it has to follow the
  // merging. Being stable, it keeps people with equal lower-cased names in the order they were
  // first met.
  std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
    return QString::compare(a.name.toLower(), b.name.toLower()) < 0;
  });
  return out;
}

QList<Candidate> matchingCandidates(const QList<Candidate>& candidates, const QString& key)
{
  if (key.isEmpty())
    return candidates;
  QList<Candidate> out;
  for (const Candidate& c : candidates) {
    if (c.name.toLower().contains(key))
      out.append(c);
  }
  return out;
}

QList<Candidate> chosenInOrder(const QList<Candidate>& candidates, const QSet<qint64>& chosen)
{
  QList<Candidate> out;
  // Walking the candidates rather than the set gives a fixed order, as QSet has none. A chosen id
  // without a candidate is dropped.
  for (const Candidate& c : candidates) {
    if (chosen.contains(c.userId))
      out.append(c);
  }
  return out;
}

QString groupName(const QStringList& names)
{
  // With fewer than four names mid() returns those there are, and an empty list gives an empty
  // name.
  return names.mid(0, 4).join(u"، "_s);
}

} // namespace quorel::calls
