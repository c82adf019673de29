#pragma once

// The rows of a chat's message list, derived from the messages of its window.
//
// The list is drawn bottom to top: row 0 is the newest message. Each message keeps one identity,
// its arrival id (its client message id, or "seq:" and its seq without one), so a local copy and
// the server's copy that replaces it are the same row. MessageRowState remembers, between two
// windows, what the rules need: which stored messages left the window from inside it (they stay
// as vanishing rows until the view has played their removal), which ids have been shown (a new
// one near the bottom arrives with an animation), the highest seq shown.
//
//   MessageRowState state;
//   QList<MessageRow> rows = state.rows(window, context, {.loaded = true, .nearBottom = true});

#include "store/records.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace quorel::chat {

/// A message's identity in the list, without building its text: the client message id, or the
/// seq when that is empty.
struct ArrivalKey
{
  QString clientId;
  qint64 seq = 0;
  bool operator==(const ArrivalKey& o) const
  {
    return clientId.isEmpty() ? o.clientId.isEmpty() && seq == o.seq : clientId == o.clientId;
  }
};
size_t qHash(const ArrivalKey& key, size_t seed = 0);

ArrivalKey arrivalKeyOf(const db::Message& m);
/// The client message id, or "seq:" followed by the seq.
QString arrivalIdOf(const db::Message& m);

/// "owner" and "admin" manage a room; without a room row nobody does.
bool isManager(const std::optional<db::Room>& room);
/// Whether the user's own message counts as read by the other side: never for a local row or
/// without a room row; in a direct chat when the peer's read seq is absent or at least the
/// message's seq; in every other room always.
bool countsAsRead(const db::Message& m, const std::optional<db::Room>& room);

/// The seq of the first unread message of a room about to be opened (its last seq minus its
/// unread count, plus one); none when nothing is unread.
std::optional<qint64> firstUnreadSeq(const db::Room& room);

/// What the rows depend on besides the messages.
struct RowContext
{
  qint64 myId = 0;
  std::optional<db::Room> room = {};
  bool hideSystemMessages = false;
  /// The seq of the first message that was unread when the chat opened.
  std::optional<qint64> firstUnread = {};
  /// The seq jumped to, drawn highlighted.
  std::optional<qint64> highlight = {};
  /// Seqs of the messages selected on the page.
  QSet<qint64> selected = {};
};

/// Whether the row is left out of the list: a system message while they are hidden, a message for
/// managers only (its meta names the key "managers_only") for a plain member.
bool hiddenFromList(const db::Message& m, const RowContext& context);

/// One row of the list.
struct MessageRow
{
  db::Message message;
  QString arrivalId;
  /// The loader above the oldest message (no message).
  bool loader = false;
  /// Gone from the window; drawn inert until the view reports its removal played.
  bool vanishing = false;
  /// Slides in (for 600 ms after it first showed).
  bool arriving = false;
  /// The first message of its local day: a date separator above it.
  bool newDay = false;
  /// The first unread message: the unread divider above it.
  bool unreadMark = false;
  bool firstInGroup = false;
  bool mine = false;
  bool read = false;
  bool highlighted = false;
  bool selected = false;
  bool selecting = false;
  /// The message it answers is in the window.
  bool parentShown = false;

  bool operator==(const MessageRow&) const = default;
};

/// When the list counts as showing rows and where it is.
struct RowView
{
  /// The window's query has delivered at least once.
  bool loaded = false;
  /// The list has no scroll position yet or is within 80 px of its newest end.
  bool nearBottom = true;
  /// The server may hold older messages (a loader row when 50 or more rows show).
  bool hasMore = false;
};

/// A window that took new messages at its newest end and let old ones go at its oldest: the
/// rows to put first, how many rows leave at the end (before the loader), and held rows with new
/// values (index among the held rows before the change, the row).
struct HeadChange
{
  QList<MessageRow> head;
  qsizetype dropRows = 0;
  QList<std::pair<qsizetype, MessageRow>> patched;
};

class MessageRowState
{
public:
  static constexpr int kLoaderAfter = 50;
  static constexpr int kNearBottomPx = 80;
  static constexpr int kGroupMinutes = 5;
  /// At most this many new messages are put in front of the rows held; more build them again.
  static constexpr int kHeadLimit = 32;

  /// The rows of `shown` (newest first). Updates what the rules remember: stored messages that
  /// left from inside the window become vanishing; ids new to a list near its bottom arrive.
  QList<MessageRow> rows(const QList<db::Message>& shown, const RowContext& context,
                         const RowView& view);

  /// The change from `current` (the rows of the previous call) to the rows of `shown` when
  /// `shown` only gained messages at its newest end and lost some at its oldest, with the same
  /// context; the rules remember it as rows() would. Otherwise nothing: call rows().
  std::optional<HeadChange> headChange(const QList<db::Message>& shown,
                                       const QList<MessageRow>& current, const RowContext& context,
                                       const RowView& view);

  /// The removal of `seq` has played; it leaves the list at the next rows().
  bool vanishDone(qint64 seq) { return vanishing_.remove(seq) > 0; }
  /// The arrival of `id` has played: its row no longer animates when built again.
  bool arrivalDone(const ArrivalKey& key) { return arriving_.remove(key); }

  /// Ids that started arriving in the last rows() call.
  const QList<ArrivalKey>& newArrivals() const { return newArrivals_; }
  const QHash<qint64, db::Message>& vanishing() const { return vanishing_; }
  qint64 topSeq() const { return topSeq_; }

private:
  /// A stored message of the window: its seq and where it is in the list.
  struct StoredAt
  {
    qint64 seq;
    qsizetype index;
  };
  /// What the rows know of an arrival id: its text, built once, and whether it has been shown.
  struct Known
  {
    QString id;
    bool seen = false;
  };

  /// What one pass over the rows shares.
  struct Pass
  {
    const RowContext& context;
    const RowView& view;
    bool wasEmpty;
    qint64 top;
    bool selecting;
  };

  void takeRemovals(const QList<db::Message>& shown);
  /// The row of `m` under `older` (none for the oldest), remembering its arrival.
  MessageRow derive(const db::Message& m, const db::Message* older, QDate day, QDate olderDay,
                    const Pass& pass);
  /// Whether `seq` is a stored message of the current window.
  bool stored(qint64 seq) const;

  QHash<qint64, db::Message> vanishing_;
  /// The previous window, and its stored, not deleted messages newest first.
  QList<db::Message> lastShown_;
  /// The digest of each message of lastShown_ (0 where its reader made none), kept apart so a
  /// new window is checked against the last without reading the last one's rows again.
  QList<quint64> lastDigests_;
  /// For each message answered in lastShown_, how many of its messages answer it.
  QHash<qint64, int> replies_;
  std::vector<StoredAt> lastStored_;
  QHash<ArrivalKey, Known> known_;
  int seenCount_ = 0;
  QSet<ArrivalKey> arriving_;
  QList<ArrivalKey> newArrivals_;
  qint64 topSeq_ = 0;
};

} // namespace quorel::chat
