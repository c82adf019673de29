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
  std::vector<StoredAt> current;
  current.reserve(size_t(shown.size()));
  for (qsizetype i = 0; i < shown.size(); ++i) {
    const db::Message& m = shown.at(i);
    if (m.seq > 0 && !m.deleted)
      current.push_back({m.seq, i});
  }
  const auto newer = [](const StoredAt& a, const StoredAt& b) { return a.seq > b.seq; };
  if (!std::is_sorted(current.begin(), current.end(), newer))
    std::stable_sort(current.begin(), current.end(), newer);
  // A stored message of the previous window that is gone from inside this one (above its oldest
  // message) animates out; one that left at the old end simply goes. Both lists run newest
  // first, so one walk over them finds the gone ones.
  if (!current.empty()) {
    const qint64 low = current.back().seq;
    size_t at = 0;
    for (const StoredAt& before : lastStored_) {
      if (before.seq <= low)
        break;
      while (at < current.size() && current[at].seq > before.seq)
        ++at;
      const bool stays = at < current.size() && current[at].seq == before.seq;
      if (!stays && !vanishing_.contains(before.seq))
        vanishing_.insert(before.seq, lastShown_.at(before.index));
    }
  }
  lastShown_ = shown;
  lastStored_ = std::move(current);
}

bool MessageRowState::stored(qint64 seq) const
{
  const auto it = std::lower_bound(lastStored_.begin(), lastStored_.end(), seq,
                                   [](const StoredAt& a, qint64 s) { return a.seq > s; });
  return it != lastStored_.end() && it->seq == seq;
}

QList<MessageRow> MessageRowState::rows(const QList<db::Message>& shown, const RowContext& context,
                                        const RowView& view)
{
  takeRemovals(shown);
  newArrivals_.clear();

  // The visible messages: the window's, and the vanishing ones still drawn, in the query's order.
  std::vector<const db::Message*> visible;
  visible.reserve(size_t(shown.size() + vanishing_.size()));
  for (const db::Message& m : shown)
    if (!m.deleted && !hiddenFromList(m, context))
      visible.push_back(&m);
  const auto before = [](const db::Message* a, const db::Message* b) {
    return listedBefore(*a, *b);
  };
  bool sorted = std::is_sorted(visible.begin(), visible.end(), before);
  for (auto it = vanishing_.cbegin(); it != vanishing_.cend(); ++it) {
    if (!stored(it.key()) && !hiddenFromList(it.value(), context)) {
      visible.push_back(&it.value());
      sorted = false;
    }
  }
  if (!sorted)
    std::stable_sort(visible.begin(), visible.end(), before);

  // Arrivals: an id new to a list that showed rows before, while it is near its newest end, that
  // is local or newer than anything shown so far. The first window and older pages never animate.
  const bool wasEmpty = seenCount_ == 0;
  const qint64 top = topSeq_;
  const bool selecting = !context.selected.isEmpty();
  QList<MessageRow> rows;
  rows.reserve(qsizetype(visible.size()) + 1);
  QDate olderDay;
  for (size_t n = visible.size(); n-- > 0;) {
    // From the oldest up, so each row's older neighbour is already known.
    const db::Message& m = *visible[n];
    const db::Message* older = n + 1 < visible.size() ? visible[n + 1] : nullptr;
    const QDate day = dayOf(m.createdAt);
    const ArrivalKey key = arrivalKeyOf(m);
    auto known = known_.find(key);
    if (known == known_.end())
      known = known_.insert(key, {arrivalIdOf(m), false});
    if (view.loaded) {
      if (!known->seen) {
        known->seen = true;
        ++seenCount_;
        if (!wasEmpty && view.nearBottom && (m.seq < 0 || m.seq > top)) {
          arriving_.insert(key);
          newArrivals_.append(key);
        }
      }
      topSeq_ = std::max(topSeq_, m.seq);
    }
    MessageRow row;
    row.message = m;
    row.arrivalId = known->id;
    row.mine = m.authorId == context.myId;
    const bool newDay = !older || day != olderDay;
    row.firstInGroup = newDay || older->authorId != m.authorId || older->kind == u"system" ||
                       older->createdAt.secsTo(m.createdAt) / 60 > kGroupMinutes;
    if (m.seq > 0 && !vanishing_.isEmpty() && vanishing_.contains(m.seq) && !stored(m.seq)) {
      // Inert while it plays out: no separator, no marks, counted as read.
      row.vanishing = true;
      row.read = true;
    } else {
      row.newDay = newDay;
      row.unreadMark = context.firstUnread && *context.firstUnread == m.seq;
      row.read = countsAsRead(m, context.room);
      row.arriving = !arriving_.isEmpty() && arriving_.contains(key);
      row.highlighted = context.highlight && *context.highlight == m.seq;
      row.selected = selecting && context.selected.contains(m.seq);
      row.selecting = selecting;
      row.parentShown = m.parentSeq && stored(*m.parentSeq);
    }
    olderDay = day;
    rows.append(std::move(row));
  }
  std::reverse(rows.begin(), rows.end());
  if (view.hasMore && qsizetype(visible.size()) >= kLoaderAfter) {
    MessageRow loader;
    loader.loader = true;
    loader.arrivalId = u"loader"_s;
    rows.append(std::move(loader));
  }
  return rows;
}

} // namespace quorel::chat
