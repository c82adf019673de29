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
  lastDigests_.resize(shown.size());
  replies_.clear();
  for (qsizetype i = 0; i < shown.size(); ++i) {
    const db::Message& m = shown.at(i);
    lastDigests_[i] = m.digest;
    if (m.parentSeq)
      ++replies_[*m.parentSeq];
  }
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
  const Pass pass{context, view, seenCount_ == 0, topSeq_, !context.selected.isEmpty()};
  QList<MessageRow> rows;
  rows.reserve(qsizetype(visible.size()) + 1);
  QDate olderDay;
  for (size_t n = visible.size(); n-- > 0;) {
    // From the oldest up, so each row's older neighbour is already known.
    const db::Message& m = *visible[n];
    const db::Message* older = n + 1 < visible.size() ? visible[n + 1] : nullptr;
    const QDate day = dayOf(m.createdAt);
    rows.append(derive(m, older, day, olderDay, pass));
    olderDay = day;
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

MessageRow MessageRowState::derive(const db::Message& m, const db::Message* older, QDate day,
                                   QDate olderDay, const Pass& pass)
{
  const ArrivalKey key = arrivalKeyOf(m);
  auto known = known_.find(key);
  if (known == known_.end())
    known = known_.insert(key, {arrivalIdOf(m), false});
  if (pass.view.loaded) {
    if (!known->seen) {
      known->seen = true;
      ++seenCount_;
      if (!pass.wasEmpty && pass.view.nearBottom && (m.seq < 0 || m.seq > pass.top)) {
        arriving_.insert(key);
        newArrivals_.append(key);
      }
    }
    topSeq_ = std::max(topSeq_, m.seq);
  }
  const RowContext& context = pass.context;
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
    row.selected = pass.selecting && context.selected.contains(m.seq);
    row.selecting = pass.selecting;
    row.parentShown = m.parentSeq && stored(*m.parentSeq);
  }
  return row;
}

std::optional<HeadChange> MessageRowState::headChange(const QList<db::Message>& shown,
                                                      const QList<MessageRow>& current,
                                                      const RowContext& context,
                                                      const RowView& view)
{
  // Only a window that took new messages at its newest end and let old ones go at its oldest,
  // with nothing animating out, is updated in place; anything else is built again.
  const QList<db::Message>& last = lastShown_;
  if (!vanishing_.isEmpty() || last.isEmpty() || shown.isEmpty() || current.isEmpty())
    return std::nullopt;
  const ArrivalKey newest = arrivalKeyOf(last.first());
  qsizetype added = 0;
  while (added < shown.size() && added <= kHeadLimit && arrivalKeyOf(shown.at(added)) != newest)
    ++added;
  if (added > kHeadLimit || added == shown.size())
    return std::nullopt;
  const qsizetype kept = shown.size() - added;
  if (kept > last.size())
    return std::nullopt; // an older page came in as well
  const auto listed = [&](const db::Message& m) {
    return !m.deleted && !hiddenFromList(m, context);
  };
  // The messages kept must be the same, value for value (by their digests, which cover every
  // column, when the reader made them): an edit anywhere rebuilds the rows.
  QList<quint64> digests(shown.size());
  for (qsizetype i = 0; i < added; ++i)
    digests[i] = shown.at(i).digest;
  for (qsizetype i = 0; i < kept; ++i) {
    const db::Message& m = shown.at(added + i);
    digests[added + i] = m.digest;
    const quint64 was = lastDigests_.value(i);
    if (m.digest != 0 && was != 0 ? m.digest != was : !(m == last.at(i)))
      return std::nullopt;
  }
  // New stored messages must be newer than every stored one held, so the stored list stays in
  // order by putting them in front.
  const qint64 newestStored = lastStored_.empty() ? 0 : lastStored_.front().seq;
  for (qsizetype i = 0; i < added; ++i) {
    const db::Message& m = shown.at(i);
    if (m.seq > 0 && m.seq <= newestStored)
      return std::nullopt;
    if (i + 1 < added && !listedBefore(m, shown.at(i + 1)) && m.seq != shown.at(i + 1).seq)
      return std::nullopt;
  }
  // Listed rows of the messages let go at the oldest end, and of the new ones.
  qsizetype droppedRows = 0;
  QSet<qint64> droppedSeqs;
  for (qsizetype i = kept; i < last.size(); ++i) {
    if (listed(last.at(i)))
      ++droppedRows;
    if (last.at(i).seq > 0)
      droppedSeqs.insert(last.at(i).seq);
  }
  qsizetype headRows = 0;
  for (qsizetype i = 0; i < added; ++i)
    headRows += listed(shown.at(i)) ? 1 : 0;
  const bool hadLoader = current.last().loader;
  const qsizetype heldRows = current.size() - (hadLoader ? 1 : 0);
  const qsizetype rowsNow = heldRows - droppedRows + headRows;
  if (rowsNow <= 0 || (view.hasMore && rowsNow >= kLoaderAfter) != hadLoader)
    return std::nullopt;

  // The stored list moves by the new messages, less the ones let go.
  std::vector<StoredAt> stored;
  stored.reserve(lastStored_.size() + size_t(added));
  for (qsizetype i = 0; i < added; ++i) {
    const db::Message& m = shown.at(i);
    if (m.seq > 0 && !m.deleted)
      stored.push_back({m.seq, i});
  }
  if (!std::is_sorted(stored.begin(), stored.end(),
                      [](const StoredAt& a, const StoredAt& b) { return a.seq > b.seq; }))
    return std::nullopt;
  for (const StoredAt& s : lastStored_)
    if (s.index < kept)
      stored.push_back({s.seq, s.index + added});
  // Whether a message let go was answered by one held (only then can a row lose its parent).
  bool answeredGone = false;
  for (qint64 seq : std::as_const(droppedSeqs))
    answeredGone = answeredGone || replies_.contains(seq);
  for (qsizetype i = kept; i < last.size(); ++i) {
    if (const std::optional<qint64>& p = last.at(i).parentSeq; p && --replies_[*p] <= 0)
      replies_.remove(*p);
  }
  for (qsizetype i = 0; i < added; ++i)
    if (shown.at(i).parentSeq)
      ++replies_[*shown.at(i).parentSeq];
  lastShown_ = shown;
  lastDigests_ = std::move(digests);
  lastStored_ = std::move(stored);
  newArrivals_.clear();

  HeadChange change;
  change.dropRows = droppedRows;
  // The new rows, each against its older neighbour: the next new one, or the newest row held.
  const Pass pass{context, view, seenCount_ == 0, topSeq_, !context.selected.isEmpty()};
  const db::Message* older = nullptr;
  for (qsizetype i = added; i < shown.size(); ++i) {
    if (listed(shown.at(i))) {
      older = &shown.at(i);
      break;
    }
  }
  QDate olderDay = older ? dayOf(older->createdAt) : QDate();
  for (qsizetype i = added; i-- > 0;) {
    const db::Message& m = shown.at(i);
    if (!listed(m))
      continue;
    const QDate day = dayOf(m.createdAt);
    change.head.prepend(derive(m, older, day, olderDay, pass));
    older = &m;
    olderDay = day;
  }
  // The row that is now the oldest has nothing older to group with; a row whose parent was let
  // go no longer shows it.
  const qsizetype oldestHeld = heldRows - droppedRows - 1;
  // Without an answer to a message let go only the oldest row can change: the rest are skipped.
  for (qsizetype i = answeredGone ? 0 : std::max<qsizetype>(oldestHeld, 0); i <= oldestHeld; ++i) {
    const MessageRow& row = current.at(i);
    const bool parentGone = row.parentShown && droppedSeqs.contains(*row.message.parentSeq);
    if (!parentGone && (i != oldestHeld || droppedRows == 0))
      continue;
    MessageRow patched = row;
    if (parentGone)
      patched.parentShown = false;
    if (i == oldestHeld && droppedRows > 0) {
      patched.firstInGroup = true;
      patched.newDay = !patched.vanishing;
    }
    change.patched.append({i, std::move(patched)});
  }
  return change;
}

} // namespace quorel::chat
