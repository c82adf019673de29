#pragma once

// MessageWindow: the message window of one open chat. The page never holds a room's whole
// history: it shows the newest `limit` messages of the cache, watched live, and the window grows
// by a page of 50 when the list nears its oldest row (the repository fetches the page), or to
// hold a message jumped to. Rows are the model's (MessageWindowModel).
//
//   auto window = MessageWindow::create(scope, roomId, jumpTarget);
//   // the view: model, limit, hasMore, loadingOlder, showDown, highlight, loaded, initialOffset;
//   // onScroll(offset, extentBeyond) on every scroll change, reveal(row) to centre a row
//
// The list is drawn reversed: offset 0 shows the newest message, larger offsets older ones.
// Opened without a jump target, a room starts from the limit and offset it had when its chat
// last closed in this run (ChatMemory), and shows its last message list until the query answers;
// with a jump target it starts from 200 rows at offset 0 and the jump widens it.

#include "features/chat/chat_memory.h"
#include "features/chat/message_window_model.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace quorel {

class ChatRepository;
class Scope;
template <typename T> class Watched;
namespace db {
class AppDb;
template <typename T> class Watch;
} // namespace db

class MessageWindow : public QObject
{
  Q_OBJECT
  Q_PROPERTY(quorel::MessageWindowModel* model READ model CONSTANT)
  Q_PROPERTY(qint64 roomId READ roomId CONSTANT)
  /// The number of newest messages the window holds.
  Q_PROPERTY(int limit READ limit NOTIFY changed)
  /// The server may hold older messages.
  Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
  /// An older page is being fetched.
  Q_PROPERTY(bool loadingOlder READ loadingOlder NOTIFY changed)
  /// The scroll-to-bottom control shows (offset above 400).
  Q_PROPERTY(bool showDown READ showDown NOTIFY changed)
  /// The seq jumped to, for 2 s; undefined otherwise.
  Q_PROPERTY(QVariant highlight READ highlightValue NOTIFY changed)
  /// The query has delivered at least once.
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  /// Where the list starts: the saved offset of the room, or 0.
  Q_PROPERTY(double initialOffset READ initialOffset CONSTANT)

public:
  static constexpr int kFirstLimit = 200;
  static constexpr int kPage = 50;
  static constexpr int kJumpLimit = 400;
  static constexpr double kShowDownPx = 400;
  static constexpr double kLoadAheadPx = 400;
  static constexpr int kHighlightMs = 2000;
  /// Older pages fetched at most to hold a chat's unread messages.
  static constexpr int kUnreadPages = 8;

  /// What the window works with. Without a database nothing is listed; without a repository no
  /// page is fetched (a jump only widens the window).
  struct Services
  {
    db::AppDb* db = nullptr;
    ChatRepository* repo = nullptr;
    ChatMemory* memory = nullptr;
    qint64 myId = 0;
  };

  MessageWindow(Services services, qint64 roomId, std::optional<qint64> jumpTarget,
                QObject* parent = nullptr);
  /// A window on the scope's repository, memory, preferences and calendar.
  static std::unique_ptr<MessageWindow>
  create(Scope& scope, qint64 roomId, std::optional<qint64> jumpTarget, QObject* parent = nullptr);
  /// Saves the room's limit and last reported offset in the memory when the list reported one.
  ~MessageWindow() override;

  MessageWindowModel* model() { return &model_; }
  qint64 roomId() const { return roomId_; }
  int limit() const { return limit_; }
  bool hasMore() const { return hasMore_; }
  bool loadingOlder() const { return loadingOlder_; }
  bool showDown() const { return showDown_; }
  std::optional<qint64> highlight() const { return model_.context().highlight; }
  QVariant highlightValue() const;
  bool loaded() const { return model_.loaded(); }
  double initialOffset() const { return initialOffset_; }

  /// Every scroll change of the list: `offset` from the newest end, `extentBeyond` what is left
  /// toward older messages beyond the viewport (NaN when unknown). Shows the scroll-to-bottom
  /// control, and loads an older page when 400 px or less are left.
  Q_INVOKABLE void onScroll(double offset, double extentBeyond);
  /// Saves the room's window with this offset (the list had a scroll position when it closed).
  Q_INVOKABLE void saveOnClose(double offset);
  /// Jumps and forgets a failure (the bubble's reply header, the pinned banner, list pages).
  Q_INVOKABLE void jump(qint64 seq);
  /// Makes sure the message is stored (fetching the messages around it), widens the window to
  /// hold it (at least 400 rows), highlights it for 2 s and reveals its row once listed. Throws
  /// when the messages cannot be fetched; the window is then unchanged.
  QCoro::Task<> jumpTo(qint64 seq);

  /// The chat opened with its messages unread from `seq` on: the window fetches the older
  /// pages it takes to hold them (at most kUnreadPages), widens to hold them with a page of
  /// older ones beyond, and the list starts with the first of them at its top (`placeAtTop`).
  /// Further back than that, the chat opens at its newest message. Throws when a page cannot
  /// be fetched; the window is then unchanged.
  QCoro::Task<> openAtUnread(qint64 seq);
  /// From now on, once the list stands where it opens (the unread placed, a jump revealed),
  /// what it shows is read: `showing` tells the repository.
  void startReading();
  /// Every scroll change: the row at the newest end of what the list shows. The newest server
  /// message at or above it is read (ChatRepository::markSeen).
  Q_INVOKABLE void showing(int newestRow);

  /// The selected seqs (the page's selection mode).
  Q_INVOKABLE void setSelected(const QVariantList& seqs);
  void setSelectedSeqs(QSet<qint64> seqs);
  /// The seq of the first message that was unread when the chat opened.
  void setFirstUnread(std::optional<qint64> seq);
  void setHideSystemMessages(bool hide);

signals:
  void changed();
  /// The row of the message jumped to is listed: the view brings it into view, centred.
  void reveal(int row);
  /// The first unread message's row is listed: the view starts with it at the top.
  void placeAtTop(int row);
  /// What the list shows is read from now on: the view tells what it shows (`showing`).
  void readingStarted();

private:
  void watchWindow();
  void take(const QList<db::Message>& messages);
  /// Watches the user row of every author in the rows not watched yet.
  void followAuthors();
  void setLimit(int limit);
  void updateContext(const std::function<void(chat::RowContext&)>& change);
  void revealPending();
  void placePending();
  /// Reading starts once it was asked for and nothing is still to be brought into view.
  void maybeStartReading();
  QCoro::Task<> loadOlder();
  /// How many rows the window lists from `seq` to the newest (local ones included).
  QCoro::Task<qint64> rowsThrough(qint64 seq);

  QPointer<db::AppDb> db_;
  QPointer<ChatRepository> repo_;
  QPointer<ChatMemory> memory_;
  qint64 roomId_;
  MessageWindowModel model_;
  std::unique_ptr<db::Watch<QList<db::Message>>> messages_;
  std::unique_ptr<db::Watch<std::optional<db::Room>>> room_;
  int limit_ = kFirstLimit;
  double initialOffset_ = 0;
  std::optional<double> offset_;
  bool hasMore_ = true;
  bool loadingOlder_ = false;
  bool showDown_ = false;
  std::optional<qint64> pendingReveal_;
  std::optional<qint64> pendingTop_;
  bool readingAsked_ = false;
  bool reading_ = false;
  qint64 seenSeq_ = 0;
  QTimer highlightTimer_;
  using AuthorHandle = std::shared_ptr<Watched<std::optional<db::User>>>;
  std::function<AuthorHandle(qint64)> readAuthor_;
  QHash<qint64, AuthorHandle> authors_;
};

} // namespace quorel
