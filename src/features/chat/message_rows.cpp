#include "features/chat/message_rows.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel::chat {

namespace {

/// The order of the message query: local rows first, then by the absolute seq, newest first.
bool listedBefore(const db::Message& a, const db::Message& b)
{
  const bool localA = a.seq < 0;
  const bool localB = b.seq < 0;
  if (localA != localB)
    return localA;
  return std::abs(a.seq) > std::abs(b.seq);
}

QDate dayOf(const QDateTime& instant)
{
  return instant.isValid() ? instant.toLocalTime().date() : QDate();
}

} // namespace

size_t qHash(const ArrivalKey& key, size_t seed)
{
  return key.clientId.isEmpty() ? ::qHash(key.seq, seed) : ::qHash(key.clientId, seed);
}

ArrivalKey arrivalKeyOf(const db::Message& m)
{
  return m.clientMsgId.isEmpty() ? ArrivalKey{{}, m.seq} : ArrivalKey{m.clientMsgId, 0};
}

QString arrivalIdOf(const db::Message& m)
{
  return m.clientMsgId.isEmpty() ? u"seq:"_s + QString::number(m.seq) : m.clientMsgId;
}

bool isManager(const std::optional<db::Room>& room)
{
  return room && (room->role == u"owner" || room->role == u"admin");
}

bool countsAsRead(const db::Message& m, const std::optional<db::Room>& room)
{
  if (m.seq < 0 || !room)
    return false;
  if (room->type != u"dm")
    return true;
  return !room->peerReadSeq || *room->peerReadSeq >= m.seq;
}

std::optional<qint64> firstUnreadSeq(const db::Room& room)
{
  if (room.unread <= 0)
    return std::nullopt;
  return room.lastSeq - room.unread + 1;
}

bool hiddenFromList(const db::Message& m, const RowContext& context)
{
  if (context.hideSystemMessages && m.kind == u"system")
    return true;
  return !isManager(context.room) && m.meta.contains(u"\"managers_only\""_s);
}

void MessageRowState::takeRemovals(const QList<db::Message>& shown)
{
  // The stored messages shown now, newest first (the query's order; sorted when it is not).
  QList<db::Message> current;
  current.reserve(shown.size());
  for (const db::Message& m : shown)
    if (m.seq > 0 && !m.deleted)
      current.append(m);
  if (!std::is_sorted(current.begin(), current.end(),
                      [](const db::Message& a, const db::Message& b) { return a.seq > b.seq; }))
    std::stable_sort(current.begin(), current.end(),
                     [](const db::Message& a, const db::Message& b) { return a.seq > b.seq; });
  // A stored message of the previous window that is gone from inside this one (above its oldest
  // message) animates out; one that left at the old end simply goes. Both lists run newest
  // first, so one walk over them finds the gone ones.
  if (!current.isEmpty()) {
    const qint64 low = current.last().seq;
    qsizetype at = 0;
    for (const db::Message& before : std::as_const(last_)) {
      if (before.seq <= low)
        break;
      while (at < current.size() && current.at(at).seq > before.seq)
        ++at;
      const bool stays = at < current.size() && current.at(at).seq == before.seq;
      if (!stays && !vanishing_.contains(before.seq))
        vanishing_.insert(before.seq, before);
    }
  }
  last_ = std::move(current);
}

QList<MessageRow> MessageRowState::rows(const QList<db::Message>& shown, const RowContext& context,
                                        const RowView& view)
{
  takeRemovals(shown);
  newArrivals_.clear();

  // The visible messages: the window's, and the vanishing ones still drawn, in the query's order.
  QSet<qint64> current;
  current.reserve(last_.size());
  for (const db::Message& m : std::as_const(last_))
    current.insert(m.seq);
  QList<db::Message> visible;
  visible.reserve(shown.size() + vanishing_.size());
  for (const db::Message& m : shown)
    if (!m.deleted && !hiddenFromList(m, context))
      visible.append(m);
  bool sorted = std::is_sorted(visible.begin(), visible.end(), listedBefore);
  for (auto it = vanishing_.cbegin(); it != vanishing_.cend(); ++it) {
    if (!current.contains(it.key()) && !hiddenFromList(it.value(), context)) {
      visible.append(it.value());
      sorted = false;
    }
  }
  if (!sorted)
    std::stable_sort(visible.begin(), visible.end(), listedBefore);

  // Arrivals: an id new to a list that showed rows before, while it is near its newest end, that
  // is local or newer than anything shown so far. The first window and older pages never animate.
  if (view.loaded) {
    const bool wasEmpty = seen_.isEmpty();
    const qint64 top = topSeq_;
    for (const db::Message& m : std::as_const(visible)) {
      const ArrivalKey key = arrivalKeyOf(m);
      if (!seen_.contains(key)) {
        seen_.insert(key);
        if (!wasEmpty && view.nearBottom && (m.seq < 0 || m.seq > top)) {
          arriving_.insert(key);
          newArrivals_.append(key);
        }
      }
      topSeq_ = std::max(topSeq_, m.seq);
    }
  }

  const bool selecting = !context.selected.isEmpty();
  QList<MessageRow> rows;
  rows.reserve(visible.size() + 1);
  QDate olderDay;
  for (qsizetype i = visible.size() - 1; i >= 0; --i) {
    // From the oldest up, so each row's older neighbour is already known.
    const db::Message& m = visible.at(i);
    const db::Message* older = i + 1 < visible.size() ? &visible.at(i + 1) : nullptr;
    const QDate day = dayOf(m.createdAt);
    MessageRow row;
    row.message = m;
    const ArrivalKey key = arrivalKeyOf(m);
    auto id = ids_.constFind(key);
    if (id == ids_.cend())
      id = ids_.insert(key, arrivalIdOf(m));
    row.arrivalId = *id;
    row.mine = m.authorId == context.myId;
    const bool newDay = !older || day != olderDay;
    row.firstInGroup = newDay || older->authorId != m.authorId || older->kind == u"system" ||
                       older->createdAt.secsTo(m.createdAt) / 60 > kGroupMinutes;
    if (vanishing_.contains(m.seq) && !current.contains(m.seq)) {
      // Inert while it plays out: no separator, no marks, counted as read.
      row.vanishing = true;
      row.read = true;
    } else {
      row.newDay = newDay;
      row.unreadMark = context.firstUnread && *context.firstUnread == m.seq;
      row.read = countsAsRead(m, context.room);
      row.arriving = arriving_.contains(key);
      row.highlighted = context.highlight && *context.highlight == m.seq;
      row.selected = context.selected.contains(m.seq);
      row.selecting = selecting;
      row.parentShown = m.parentSeq && current.contains(*m.parentSeq);
    }
    olderDay = day;
    rows.append(std::move(row));
  }
  std::reverse(rows.begin(), rows.end());
  if (view.hasMore && visible.size() >= kLoaderAfter) {
    MessageRow loader;
    loader.loader = true;
    loader.arrivalId = u"loader"_s;
    rows.append(std::move(loader));
  }
  return rows;
}

} // namespace quorel::chat
