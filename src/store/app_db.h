#pragma once

// AppDb: one signed-in account's local cache (rooms, messages, users) in one SQLite file.
//
// Every statement runs on the AppDb's own worker thread, one at a time, in the order issued;
// results come back as coroutine tasks (failures throw DbError) and watched queries deliver
// on the thread that made the AppDb, which is the only thread that may use it. A write
// notifies the watches of the tables it touched once, after its transaction commits; a
// rolled-back transaction notifies nothing.
//
// Destroying an AppDb never waits for its worker. Operations still pending are dropped: a
// coroutine awaiting one never resumes, so it cannot touch an owner that went with the
// AppDb. The statements already issued still run on the worker, which then closes the file.

#include "store/db_connection.h"
#include "store/watch.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace quorel::db {

namespace detail {
class DbWorker;
class Mailbox;
/// Thread-safe: runs `fn` later on the thread of the mailbox's AppDb, unless it is gone.
void postResult(Mailbox& mailbox, std::function<void()> fn);
} // namespace detail

template <typename R> class TableRef;

/// What a watched query may do besides answering (AppDb::watchRoomList): hand over a first
/// result before its answer, and ask whether anyone still waits for the answer. Used on the
/// database thread, during the query's run only.
template <typename T> class WatchSteps
{
public:
  WatchSteps(std::function<void(T)> deliver, std::shared_ptr<const std::atomic<bool>> wanted)
      : deliver_(std::move(deliver))
      , wanted_(std::move(wanted))
  {}
  /// Delivered to the watch as a result of its own, ahead of the answer.
  void deliverAhead(T value) const { deliver_(std::move(value)); }
  /// False once the watch is gone.
  bool wanted() const { return wanted_->load(std::memory_order_relaxed); }

private:
  std::function<void(T)> deliver_;
  std::shared_ptr<const std::atomic<bool>> wanted_;
};

class AppDb : public QObject
{
  Q_OBJECT
public:
  static constexpr int schemaVersion = kSchemaVersion;

  /// `name` is the account's database name; the file is `<name>.sqlite` in `folder`, by
  /// default `accountsFolder()`. Nothing is opened until the first statement.
  explicit AppDb(const QString& name, const QString& folder = {}, QObject* parent = nullptr);
  ~AppDb() override;

  /// Where account caches live by default: the application's private data folder (on Linux
  /// under the XDG data home), never a folder where people keep their own files. A cache
  /// that earlier versions kept in the documents folder is moved here when it is first opened.
  static QString accountsFolder();

  /// The database file, or empty when the name or folder is unusable (every statement then
  /// fails with that error).
  QString filePath() const { return path_; }

  // ---- one-shot reads ----
  QCoro::Task<std::optional<Room>> room(qint64 id);
  QCoro::Task<std::optional<Message>> message(qint64 roomId, qint64 seq);
  /// Rows with seq in [seq - 300, seq + 300], deleted ones too, ascending.
  QCoro::Task<QList<Message>> messagesAround(qint64 roomId, qint64 seq);
  /// The smallest positive seq of the room, or none without server rows.
  QCoro::Task<std::optional<qint64>> oldestSeq(qint64 roomId);
  /// Every row waiting for delivery (state 1), oldest first.
  QCoro::Task<QList<Message>> pendingMessages();

  // ---- watched queries ----
  /// Rooms that are neither hidden nor feed-only.
  std::unique_ptr<Watch<QList<Room>>> watchRooms();
  /// The same rooms holding only the columns a list of rooms reads (roomListColumns): cheaper
  /// to read for a list of thousands; a screen that needs a whole room reads it by itself.
  std::unique_ptr<Watch<QList<Room>>> watchRoomList();
  std::unique_ptr<Watch<QList<Room>>> watchAllRooms();
  std::unique_ptr<Watch<std::optional<Room>>> watchRoom(qint64 id);
  std::unique_ptr<Watch<std::optional<User>>> watchUser(qint64 id);
  /// Non-deleted rows, newest first: local rows (most recently written first), then server
  /// rows by seq descending; at most `limit` rows.
  std::unique_ptr<Watch<QList<Message>>> watchMessages(qint64 roomId, int limit);
  /// The newest row of that author whose meta holds a reply keyboard or its removal.
  std::unique_ptr<Watch<std::optional<Message>>> watchReplyKeyboard(qint64 roomId, qint64 authorId);

  // ---- writes ----
  /// Stores the server's copy of a message and retires its local twin in one transaction.
  QCoro::Task<> upsertMessage(MessagesCompanion c);
  QCoro::Task<int> patchRoom(qint64 id, RoomsCompanion c);
  QCoro::Task<int> patchMessage(qint64 roomId, qint64 seq, MessagesCompanion c);
  QCoro::Task<> upsertUser(UsersCompanion c);
  QCoro::Task<> setOnline(QList<qint64> userIds, bool online);
  /// Deletes every message, room and user in one transaction.
  QCoro::Task<> clearAll();

  // ---- the tables, for the repository's own statements ----
  TableRef<Room> rooms();
  TableRef<Message> messages();
  TableRef<User> users();

  /// Runs `fn(DbConnection&)` on the worker after everything issued before it; its result
  /// (or exception, as a DbError) completes the task. `fn` runs on the worker: it must not
  /// touch anything of the calling thread.
  template <typename Fn> auto run(Fn fn) -> QCoro::Task<std::invoke_result_t<Fn&, DbConnection&>>;
  /// Runs `fn(DbConnection&)` in one transaction on the worker (see DbConnection::transaction
  /// for nesting).
  template <typename Fn>
  auto transaction(Fn fn) -> QCoro::Task<std::invoke_result_t<Fn&, DbConnection&>>;
  /// A watched query over the tables in `tableBits` (TableBit values). `query` is called with
  /// the connection, or with the connection and a WatchSteps<T>.
  template <typename T, typename Fn> std::unique_ptr<Watch<T>> watch(int tableBits, Fn query);

  /// Closes the connection after the statements already issued, whose watches still get
  /// their results; later statements fail with the closed error. Returns at once.
  void close();
  bool isClosed() const { return closed_; }

private:
  friend class WatchBase;
  /// Runs on the worker; returns what is to run on this thread once it is done.
  using Job = std::function<std::function<void()>(DbConnection&)>;
  /// A watch's run: the connection, and when the write that triggered it committed (0 for
  /// the first run).
  using WatchJob = std::function<void(DbConnection&, qint64)>;

  void post(Job job);
  void registerWatch(quint64 id, int tableBits, WatchJob run);
  void unregisterWatch(quint64 id);
  void deliverFailure(quint64 id, const DbError& e);
  /// `holder` (what it captures) is freed on the database thread.
  void dispose(std::function<void()> holder);
  static DbError closedError();

  QString path_;
  std::shared_ptr<detail::Mailbox> mailbox_;
  std::shared_ptr<detail::DbWorker> worker_;
  bool closed_ = false;
  quint64 nextWatchId_ = 0;
  QHash<quint64, WatchBase*> watches_;
  /// Each watch's flag for its query: true while the watch lives.
  QHash<quint64, std::shared_ptr<std::atomic<bool>>> wanted_;
};

/// A table of the cache, for statements of the repository's own; every call is queued on
/// the database worker like AppDb's named operations.
template <typename R> class TableRef
{
public:
  using Companion = typename TableTraits<R>::Companion;
  explicit TableRef(AppDb* db)
      : db_(db)
  {}

  QCoro::Task<QList<R>> select(Query q = {})
  {
    return db_->run([q = std::move(q)](DbConnection& c) { return c.select<R>(q); });
  }
  QCoro::Task<std::optional<R>> selectOne(Query q)
  {
    return db_->run([q = std::move(q)](DbConnection& c) { return c.selectOne<R>(q); });
  }
  QCoro::Task<> insert(Companion v)
  {
    return db_->run([v = std::move(v)](DbConnection& c) { c.insert(v); });
  }
  QCoro::Task<> insertOrUpdate(Companion v)
  {
    return db_->run([v = std::move(v)](DbConnection& c) { c.insertOrUpdate(v); });
  }
  QCoro::Task<int> update(Companion v, QString where, QVariantList args = {})
  {
    return db_->run([v = std::move(v), where = std::move(where),
                     args = std::move(args)](DbConnection& c) { return c.update(v, where, args); });
  }
  QCoro::Task<int> remove(QString where = {}, QVariantList args = {})
  {
    return db_->run([where = std::move(where), args = std::move(args)](DbConnection& c) {
      return c.remove<R>(where, args);
    });
  }

private:
  AppDb* db_;
};

// ---- templates ----

namespace detail {

/// The result of one statement on its way from the worker to the awaiting coroutine. The
/// worker fills it; `finish` runs on the caller's thread and resumes the coroutine there.
template <typename T> struct DbOutcome
{
  std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
  std::exception_ptr error;
  std::coroutine_handle<> waiting;
  bool done = false;

  void finish()
  {
    done = true;
    if (waiting)
      std::exchange(waiting, {}).resume();
  }
};

template <typename T> struct DbAwaiter
{
  std::shared_ptr<DbOutcome<T>> outcome;
  bool await_ready() const noexcept { return outcome->done; }
  void await_suspend(std::coroutine_handle<> h) noexcept { outcome->waiting = h; }
  T await_resume()
  {
    if (outcome->error)
      std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
      return std::move(*outcome->value);
  }
};

} // namespace detail

template <typename Fn>
auto AppDb::run(Fn fn) -> QCoro::Task<std::invoke_result_t<Fn&, DbConnection&>>
{
  using T = std::invoke_result_t<Fn&, DbConnection&>;
  auto outcome = std::make_shared<detail::DbOutcome<T>>();
  if (closed_) {
    outcome->error = std::make_exception_ptr(closedError());
    outcome->done = true;
  } else {
    // The worker never touches the AppDb, which may go meanwhile; the completion runs on
    // this thread only while the AppDb lives.
    post([outcome, fn = std::move(fn)](DbConnection& c) mutable -> std::function<void()> {
      try {
        c.open();
        if constexpr (std::is_void_v<T>)
          fn(c);
        else
          outcome->value.emplace(fn(c));
      } catch (...) {
        outcome->error = std::make_exception_ptr(DbError::from(std::current_exception()));
      }
      return [outcome] { outcome->finish(); };
    });
  }
  // A named awaiter: GCC 12 may destroy a temporary awaiter twice.
  detail::DbAwaiter<T> awaiter{std::move(outcome)};
  co_return co_await awaiter;
}

template <typename Fn>
auto AppDb::transaction(Fn fn) -> QCoro::Task<std::invoke_result_t<Fn&, DbConnection&>>
{
  return run([fn = std::move(fn)](DbConnection& c) mutable {
    return c.transaction([&] { return fn(c); });
  });
}

template <typename T, typename Fn> std::unique_ptr<Watch<T>> AppDb::watch(int tableBits, Fn query)
{
  const quint64 id = ++nextWatchId_;
  std::unique_ptr<Watch<T>> w(new Watch<T>(this, id));
  watches_.insert(id, w.get());
  if (closed_) {
    deliverFailure(id, closedError());
    return w;
  }
  auto wanted = std::make_shared<std::atomic<bool>>(true);
  wanted_.insert(id, wanted);
  registerWatch(
      id, tableBits,
      [self = this, mailbox = mailbox_, id, wanted, query = std::move(query)](DbConnection& c,
                                                                              qint64 at) {
        // On the worker: `self` is only used by what the mailbox delivers, which
        // runs only while the AppDb lives.
        std::optional<T> value;
        std::optional<DbError> error;
        try {
          c.open();
          if constexpr (std::is_invocable_v<Fn&, DbConnection&, const WatchSteps<T>&>) {
            const WatchSteps<T> steps(
                [self, mailbox, id, at, wanted](T first) {
                  if (!wanted->load(std::memory_order_relaxed))
                    return;
                  detail::postResult(*mailbox, [self, id, at, first = std::move(first)]() mutable {
                    if (WatchBase* base = self->watches_.value(id))
                      static_cast<Watch<T>*>(base)->deliver(std::move(first), at);
                  });
                },
                wanted);
            value.emplace(query(c, steps));
          } else {
            value.emplace(query(c));
          }
        } catch (...) {
          error = DbError::from(std::current_exception());
        }
        // A watch gone meanwhile takes nothing: its result (thousands of rooms, say) is freed
        // here rather than on the AppDb's thread, where it would hold up the next frame.
        if (!wanted->load(std::memory_order_relaxed))
          return;
        detail::postResult(
            *mailbox, [self, id, at, value = std::move(value), error = std::move(error)]() mutable {
              WatchBase* base = self->watches_.value(id);
              if (!base) {
                // Gone after its result was sent: the result is freed on the database thread.
                if (value)
                  self->dispose([held = std::make_shared<std::optional<T>>(std::move(value))] {});
                return;
              }
              if (error)
                base->markFailed(*error);
              else
                static_cast<Watch<T>*>(base)->deliver(std::move(*value), at);
            });
      });
  return w;
}

} // namespace quorel::db
