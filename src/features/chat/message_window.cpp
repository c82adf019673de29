#include "features/chat/message_window.h"

#include "base/preferences.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "l10n/app_calendar.h"
#include "l10n/language.h"
#include "store/app_db.h"

#include <climits>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

MessageWindow::MessageWindow(Services services, qint64 roomId, std::optional<qint64> jumpTarget,
                             QObject* parent)
    : QObject(parent)
    , db_(services.db)
    , repo_(services.repo)
    , memory_(services.memory)
    , roomId_(roomId)
{
  chat::RowContext context;
  context.myId = services.myId;
  model_.setContext(std::move(context));
  model_.setHasMore(hasMore_);
  // A jump starts from the newest 200 rows; otherwise the room's saved window, if any.
  if (!jumpTarget && memory_) {
    if (const std::optional<SavedWindow> back = memory_->left(roomId_)) {
      limit_ = std::max(back->limit, 1);
      initialOffset_ = back->offset;
    }
  }
  if (memory_) {
    if (std::optional<QList<db::Message>> last = memory_->recent(roomId_))
      model_.setMessages(std::move(*last));
  }
  highlightTimer_.setSingleShot(true);
  highlightTimer_.setInterval(kHighlightMs);
  connect(&highlightTimer_, &QTimer::timeout, this, [this] {
    updateContext([](chat::RowContext& c) { c.highlight.reset(); });
    emit changed();
  });
  if (db_) {
    room_ = db_->watchRoom(roomId_);
    room_->subscribe(this, [this](const std::optional<db::Room>& room) {
      updateContext([&](chat::RowContext& c) { c.room = room; });
    });
  }
  watchWindow();
}

std::unique_ptr<MessageWindow> MessageWindow::create(Scope& scope, qint64 roomId,
                                                     std::optional<qint64> jumpTarget,
                                                     QObject* parent)
{
  ChatRepository* repo = scope.read(repositoryProvider).get();
  Services services{.db = repo ? &repo->db() : nullptr,
                    .repo = repo,
                    .memory = &scope.read(chatMemoryProvider),
                    .myId = repo ? repo->myId() : 0};
  auto window = std::make_unique<MessageWindow>(services, roomId, jumpTarget, parent);
  MessageWindow* w = window.get();
  PreferencesNotifier& preferences = scope.read(preferencesProvider);
  Language& language = scope.read(languageProvider);
  const auto follow = [w, p = &preferences, l = &language] {
    w->setHideSystemMessages(p->state().hideSystemMessages);
    w->model_.setBubbleStyle(p->state().messageStyle == MessageStyle::compact, l->rightToLeft());
  };
  follow();
  connect(&preferences, &PreferencesNotifier::changed, w, follow);
  connect(&language, &Language::changed, w, follow);
  // Authors' names and pictures come from their cached user rows, shared with other screens.
  w->readAuthor_ = [scope = QPointer<Scope>(&scope)](qint64 userId) {
    return scope ? scope->read(userProvider, userId) : AuthorHandle();
  };
  w->followAuthors();
  CalendarState& calendar = scope.read(calendarProvider);
  w->model_.setCalendar(calendar.value());
  connect(&calendar, &CalendarState::changed, w,
          [w, c = &calendar] { w->model_.setCalendar(c->value()); });
  return window;
}

MessageWindow::~MessageWindow()
{
  if (offset_ && memory_)
    memory_->setLeft(roomId_, {limit_, *offset_});
}

QVariant MessageWindow::highlightValue() const
{
  const std::optional<qint64> seq = highlight();
  return seq ? QVariant(*seq) : QVariant();
}

void MessageWindow::watchWindow()
{
  if (!db_)
    return;
  // A new limit is a new query; the rows shown stay until it answers. The old query may be the
  // one delivering right now (a jump revealed from its result): it goes once that is over.
  if (messages_) {
    disconnect(messages_.get(), nullptr, this, nullptr);
    messages_.release()->deleteLater();
  }
  messages_ = db_->watchMessages(roomId_, limit_);
  messages_->subscribe(this, [this](const QList<db::Message>& messages) { take(messages); });
}

void MessageWindow::take(const QList<db::Message>& messages)
{
  const bool wasLoaded = model_.loaded();
  model_.deliver(messages);
  followAuthors();
  if (memory_)
    memory_->setRecent(roomId_, messages);
  revealPending();
  placePending();
  if (!wasLoaded)
    emit changed();
}

void MessageWindow::followAuthors()
{
  if (!readAuthor_)
    return;
  const int rows = model_.rowCount();
  for (int i = 0; i < rows; ++i) {
    const chat::MessageRow& row = model_.row(i);
    const qint64 author = row.message.authorId;
    if (row.loader || author <= 0 || authors_.contains(author))
      continue;
    AuthorHandle handle = readAuthor_(author);
    authors_.insert(author, handle);
    if (db::Watch<std::optional<db::User>>* watch = handle ? handle->watch() : nullptr)
      watch->subscribe(this, [this, author](const std::optional<db::User>& user) {
        model_.setAuthor(author, user);
      });
  }
}

void MessageWindow::setLimit(int limit)
{
  if (limit == limit_)
    return;
  limit_ = limit;
  watchWindow();
}

void MessageWindow::updateContext(const std::function<void(chat::RowContext&)>& change)
{
  chat::RowContext context = model_.context();
  change(context);
  model_.setContext(std::move(context));
}

void MessageWindow::onScroll(double offset, double extentBeyond)
{
  offset_ = offset;
  model_.setNearBottom(offset < chat::MessageRowState::kNearBottomPx);
  const bool showDown = offset > kShowDownPx;
  if (showDown != showDown_) {
    showDown_ = showDown;
    emit changed();
  }
  if (!loadingOlder_ && hasMore_ && repo_ &&
      (std::isnan(extentBeyond) || extentBeyond <= kLoadAheadPx))
    loadOlder();
}

void MessageWindow::saveOnClose(double offset)
{
  offset_ = offset;
  if (memory_)
    memory_->setLeft(roomId_, {limit_, offset});
}

QCoro::Task<> MessageWindow::loadOlder()
{
  loadingOlder_ = true;
  QPointer<MessageWindow> self(this);
  emit changed();
  // Whoever heard of it may have ended the account meanwhile (a sign-out takes the repository
  // along), or this window.
  if (!self)
    co_return;
  QPointer<ChatRepository> repo = repo_;
  const qint64 roomId = roomId_;
  std::optional<bool> more;
  try {
    if (repo)
      more = co_await repo->loadOlder(roomId);
  } catch (...) {
    // A failed page changes nothing; the next scroll near the top tries again.
  }
  if (!self)
    co_return;
  if (more) {
    // The window grows even when this was the last page; no page is fetched after it.
    hasMore_ = *more;
    model_.setHasMore(hasMore_);
    setLimit(limit_ + kPage);
  }
  loadingOlder_ = false;
  emit changed();
}

void MessageWindow::jump(qint64 seq)
{
  [](QPointer<MessageWindow> self, qint64 seq) -> QCoro::Task<> {
    try {
      co_await self->jumpTo(seq);
    } catch (...) {
      // The surrounding messages could not be fetched: the chat keeps its window.
    }
  }(QPointer(this), seq);
}

QCoro::Task<> MessageWindow::jumpTo(qint64 seq)
{
  QPointer<MessageWindow> self(this);
  const qint64 roomId = roomId_;
  if (ChatRepository* repo = repo_)
    co_await repo->loadAround(roomId, seq);
  if (!self || !db_)
    co_return;
  const qint64 through = co_await rowsThrough(seq);
  if (!self)
    co_return;
  // At least 400 rows, and a page of older ones beyond the target so it can sit in the middle.
  setLimit(std::max({limit_, kJumpLimit, int(std::min<qint64>(through + kPage, INT_MAX))}));
  updateContext([seq](chat::RowContext& c) { c.highlight = seq; });
  highlightTimer_.start();
  pendingReveal_ = seq;
  revealPending();
  emit changed();
}

QCoro::Task<qint64> MessageWindow::rowsThrough(qint64 seq)
{
  const qint64 roomId = roomId_;
  // The rows the query lists down to `seq`: local ones, and stored ones at or above it.
  const auto count = [roomId, seq](db::DbConnection& c) {
    db::DbConnection::Statement st =
        c.prepare("SELECT count(*) FROM \"messages\" WHERE \"room_id\" = ? AND \"deleted\" = 0 "
                  "AND (\"seq\" < 0 OR \"seq\" >= ?)");
    st.bindAll({roomId, seq});
    st.step();
    return db::DbConnection::columnInt(st, 0);
  };
  co_return co_await db_->run(count);
}

void MessageWindow::revealPending()
{
  if (!pendingReveal_)
    return;
  const int row = model_.rowOfSeq(*pendingReveal_);
  if (row < 0)
    return;
  pendingReveal_.reset();
  emit reveal(row);
  maybeStartReading();
}

QCoro::Task<> MessageWindow::openAtUnread(qint64 seq)
{
  QPointer<MessageWindow> self(this);
  QPointer<db::AppDb> db = db_;
  QPointer<ChatRepository> repo = repo_;
  const qint64 roomId = roomId_;
  if (!db)
    co_return;
  // Further back than a few pages, the chat opens at its newest message: nothing is fetched.
  {
    const std::optional<qint64> oldest = co_await db->oldestSeq(roomId);
    if (!self || !db)
      co_return;
    if (!oldest || *oldest - seq > qint64(kUnreadPages) * kPage)
      co_return;
  }
  // The unread messages from `seq` on are stored from the newest back: older pages, one at a
  // time, until the oldest stored one is at or before it. The list's own paging waits.
  bool held = false;
  bool more = true;
  std::exception_ptr failure;
  loadingOlder_ = true;
  emit changed();
  try {
    for (int page = 0; self && db && page <= kUnreadPages; ++page) {
      const std::optional<qint64> oldest = co_await db->oldestSeq(roomId);
      held = self && oldest && *oldest <= seq;
      // A repository that went (a sign-out) fetches nothing more.
      if (!self || held || page == kUnreadPages || !repo)
        break;
      more = co_await repo->loadOlder(roomId);
      if (!more) {
        held = true; // the room's history begins within the pages fetched
        break;
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self)
    co_return;
  loadingOlder_ = false;
  if (!more) {
    hasMore_ = false;
    model_.setHasMore(false);
  }
  emit changed();
  if (failure)
    std::rethrow_exception(failure);
  if (!held || !self || !db_)
    co_return;
  const qint64 through = co_await rowsThrough(seq);
  if (!self)
    co_return;
  setLimit(std::max(limit_, int(std::min<qint64>(through + kPage, INT_MAX))));
  pendingTop_ = seq;
  placePending();
}

void MessageWindow::placePending()
{
  if (!pendingTop_)
    return;
  // The oldest message listed at or after the first unread one (the seq itself may be an
  // event that is no message).
  int row = -1;
  for (int i = model_.rowCount() - 1; i >= 0; --i) {
    const chat::MessageRow& r = model_.row(i);
    if (!r.loader && r.message.seq >= *pendingTop_) {
      row = i;
      break;
    }
  }
  if (row < 0)
    return;
  pendingTop_.reset();
  emit placeAtTop(row);
  maybeStartReading();
}

void MessageWindow::startReading()
{
  readingAsked_ = true;
  maybeStartReading();
}

void MessageWindow::maybeStartReading()
{
  if (reading_ || !readingAsked_ || pendingReveal_ || pendingTop_)
    return;
  reading_ = true;
  emit readingStarted();
}

void MessageWindow::showing(int newestRow)
{
  if (!reading_ || !repo_ || newestRow < 0)
    return;
  // Local rows are the user's own: the newest server message at or above the row counts.
  for (int i = newestRow; i < model_.rowCount(); ++i) {
    const chat::MessageRow& r = model_.row(i);
    if (r.loader || r.message.seq <= 0)
      continue;
    if (r.message.seq > seenSeq_) {
      seenSeq_ = r.message.seq;
      ignoreFailure(repo_->markSeen(roomId_, seenSeq_));
    }
    return;
  }
}

void MessageWindow::setSelected(const QVariantList& seqs)
{
  QSet<qint64> set;
  for (const QVariant& v : seqs)
    set.insert(v.toLongLong());
  setSelectedSeqs(std::move(set));
}

void MessageWindow::setSelectedSeqs(QSet<qint64> seqs)
{
  if (seqs == model_.context().selected)
    return;
  updateContext([&](chat::RowContext& c) { c.selected = std::move(seqs); });
}

void MessageWindow::setFirstUnread(std::optional<qint64> seq)
{
  if (seq == model_.context().firstUnread)
    return;
  updateContext([seq](chat::RowContext& c) { c.firstUnread = seq; });
}

void MessageWindow::setHideSystemMessages(bool hide)
{
  if (hide == model_.context().hideSystemMessages)
    return;
  updateContext([hide](chat::RowContext& c) { c.hideSystemMessages = hide; });
}

} // namespace quorel
