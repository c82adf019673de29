/*
 * Runs database work on one dedicated thread, so callers never wait for a query. Jobs posted
 * through AppDb enter the worker's queue in order; runJob() runs each against the connection and
 * then asks which tables its commits touched. Watches on those tables are marked dirty and re-run
 * by a single flush queued behind the jobs already waiting. The queue is shared under a mutex,
 * while the connection, the worker's watches and the dirty set belong to the database thread.
 * Closing is a queued job too, so work posted before it still runs.
 */
#include "data/db/app_db.h"

#include <QDir>
#include <QStandardPaths>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace quorel::db {

/// The database thread: owns the connection, runs jobs one at a time in the order posted, and
/// re-runs the watched queries whose tables a committed write touched.
class DbWorker
{
public:
  // Building the connection only stores the path; no file is touched on the constructing thread.
  explicit DbWorker(const QString& path)
      : conn_(path)
      , thread_([this] { loop(); })
  {}

  ~DbWorker()
  {
    // Stopping is itself a job: everything queued earlier still runs, the connection closes on the
    // thread that used it, and stopping_ needs no lock because the loop reads it on that same
    // thread.
    post([this] {
      conn_.close();
      conn_.markClosed();
      stopping_ = true;
    });
    thread_.join();
  }

  /// Queues a job; thread-safe.
  void post(std::function<void()> job)
  {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

  // The job must handle its own errors: an exception leaving it would escape the thread function
  // and end the process.
  void runJob(const std::function<void(DbConnection&)>& job)
  {
    job(conn_);
    afterJob();
  }

  void addWatch(quint64 id, int tables, AppDb::WatchJob run)
  {
    // The entry is stored before its first run, and both happen inside one job, so no write can
    // fall between the first result and the start of watching.
    auto& entry = watches_[id];
    entry.tables = tables;
    entry.run = std::move(run);
    entry.run(conn_, 0); // the first result
  }

  void removeWatch(quint64 id)
  {
    watches_.remove(id);
    // A flush may already be queued with this id marked; clearing the mark leaves it nothing to
    // run.
    dirty_.remove(id);
  }

  void close()
  {
    conn_.close();
    conn_.markClosed();
  }

private:
  struct Entry
  {
    int tables = 0;
    AppDb::WatchJob run;
  };

  void loop()
  {
    while (!stopping_) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        // The condition covers spurious wake-ups and jobs posted before the wait began.
        wake_.wait(lock, [this] { return !queue_.empty(); });
        // The job is moved out and run after the lock is released. Jobs post further jobs, as
        // afterJob() does with the flush, and would deadlock on the mutex otherwise.
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      job();
    }
  }

  void afterJob()
  {
    const int written = conn_.takeCommitted();
    if (!written)
      return;
    if (!commitNs_)
      commitNs_ = WatchBase::steadyNs();
    for (auto it = watches_.cbegin(); it != watches_.cend(); ++it) {
      // Both sides are bit sets: a written mask of 5 (bits 1 and 4) matches a watch on 4 and skips
      // one on 2.
      if (it->tables & written)
        dirty_.insert(it.key());
    }
    // Re-run once the jobs already queued are done, so a burst of writes costs one re-query.
    if (!dirty_.isEmpty() && !flushQueued_) {
      flushQueued_ = true;
      post([this] { flush(); });
    }
  }

  void flush()
  {
    flushQueued_ = false;
    // Time and ids are taken out before any query runs, so the next commit starts a fresh round.
    const qint64 at = std::exchange(commitNs_, 0);
    const QSet<quint64> ids = std::exchange(dirty_, {});
    for (quint64 id : ids) {
      auto it = watches_.constFind(id);
      if (it != watches_.cend())
        it->run(conn_, at);
    }
  }

  DbConnection conn_;
  // Touched by the database thread only.
  QHash<quint64, Entry> watches_;
  QSet<quint64> dirty_;
  bool flushQueued_ = false;
  bool stopping_ = false;
  qint64 commitNs_ = 0; // the first commit since the last flush
  // The queue, shared with the posting thread.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::thread thread_; // last: starts once everything above exists
};

QObject* detail::callerContext()
{
  // One object per thread, made on that thread's first call and belonging to it, so calls queued
  // with it as context arrive on that thread.
  static thread_local QObject context;
  return &context;
}

namespace {

// Returns an empty path and fills the error when the name or folder cannot be used. Name "main" in
// folder "/data" gives "/data/main.sqlite".
QString resolvePath(const QString& name, const QString& folder, QString* error)
{
  // The name becomes one file name: it must not reach into other folders.
  if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)) ||
      name == QStringLiteral(".") || name == QStringLiteral("..")) {
    *error = QStringLiteral("invalid database name");
    return {};
  }
  QString dir = folder;
  if (dir.isEmpty())
    dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (dir.isEmpty()) {
    *error = QStringLiteral("no documents folder");
    return {};
  }
  return QDir(dir).filePath(name + QStringLiteral(".sqlite"));
}

} // namespace

AppDb::AppDb(const QString& name, const QString& folder, QObject* parent)
    : QObject(parent)
{
  path_ = resolvePath(name, folder, &pathError_);
  worker_ = std::make_unique<DbWorker>(path_);
  if (path_.isEmpty()) {
    // Every statement fails with the reason, as an unopenable file would.
    const DbError error(DbError::Kind::Io, pathError_);
    // Posted from the constructor, so it is first in the queue and takes effect before a caller's
    // first statement.
    post([error](DbConnection& c) { c.failOpening(error); });
  }
}

AppDb::~AppDb()
{
  close();
  worker_.reset(); // runs what is queued, then joins the thread
  // Watches can outlive the database; clearing their back pointer keeps them from reaching a
  // destroyed object.
  for (WatchBase* w : std::as_const(watches_))
    w->db_ = nullptr;
}

DbError AppDb::closedError()
{
  return DbError(DbError::Kind::Closed, QStringLiteral("database is closed"));
}

void AppDb::post(Job job)
{
  // The raw pointer stays valid because the worker's destructor joins the thread only after the
  // queued jobs have run.
  worker_->post([w = worker_.get(), job = std::move(job)] { w->runJob(job); });
}

void AppDb::registerWatch(quint64 id, int tableBits, WatchJob run)
{
  // The watch takes its turn in the queue, so its first result includes the writes posted before
  // it.
  worker_->post([w = worker_.get(), id, tableBits, run = std::move(run)] {
    w->addWatch(id, tableBits, run);
  });
}

void AppDb::unregisterWatch(quint64 id)
{
  // This is AppDb's own map of watch objects, apart from the worker's map of queries. After
  // close() the worker's entry is simply left to go with the worker.
  watches_.remove(id);
  if (!closed_)
    worker_->post([w = worker_.get(), id] { w->removeWatch(id); });
}

void AppDb::close()
{
  if (closed_)
    return;
  // Returns at once, without waiting for the connection to close. Further calls do nothing.
  closed_ = true;
  worker_->post([w = worker_.get()] { w->close(); });
}

// ---- named operations ----

QCoro::Task<std::optional<Room>> AppDb::room(qint64 id)
{
  return run([id](DbConnection& c) { return c.selectOne<Room>({u"\"id\" = ?"_s, {id}}); });
}

QCoro::Task<std::optional<Message>> AppDb::message(qint64 roomId, qint64 seq)
{
  return run([roomId, seq](DbConnection& c) {
    return c.selectOne<Message>({u"\"room_id\" = ? AND \"seq\" = ?"_s, {roomId, seq}});
  });
}

QCoro::Task<QList<Message>> AppDb::messagesAround(qint64 roomId, qint64 seq)
{
  return run([roomId, seq](DbConnection& c) {
    // BETWEEN includes both ends: around seq 1000 this reads 700 to 1300, at most 601 rows.
    return c.select<Message>({u"\"room_id\" = ? AND \"seq\" BETWEEN ? AND ?"_s,
                              {roomId, seq - 300, seq + 300},
                              u"\"seq\" ASC"_s});
  });
}

QCoro::Task<std::optional<qint64>> AppDb::oldestSeq(qint64 roomId)
{
  return run([roomId](DbConnection& c) -> std::optional<qint64> {
    // Local rows have a negative seq and are left out. Without a matching row the result is empty
    // rather than 0.
    auto st = c.prepare("SELECT \"seq\" FROM \"messages\" WHERE \"room_id\" = ? AND \"seq\" > 0 "
                        "ORDER BY \"seq\" ASC LIMIT 1");
    st.bind(1, roomId);
    if (!st.step())
      return std::nullopt;
    return c.columnInt(st, 0);
  });
}

QCoro::Task<QList<Message>> AppDb::pendingMessages()
{
  return run([](DbConnection& c) {
    return c.select<Message>({u"\"state\" = 1"_s, {}, u"\"created_at\" ASC"_s});
  });
}

std::unique_ptr<Watch<QList<Room>>> AppDb::watchRooms()
{
  return watch<QList<Room>>(RoomsTable, [](DbConnection& c) {
    return c.select<Room>({u"\"hidden\" = 0 AND \"feed_only\" = 0"_s});
  });
}

std::unique_ptr<Watch<QList<Room>>> AppDb::watchAllRooms()
{
  return watch<QList<Room>>(RoomsTable, [](DbConnection& c) { return c.select<Room>(); });
}

std::unique_ptr<Watch<std::optional<Room>>> AppDb::watchRoom(qint64 id)
{
  // Watching is per table, not per row: a commit that touches another room re-runs this query too.
  return watch<std::optional<Room>>(RoomsTable, [id](DbConnection& c) {
    return c.selectOne<Room>({u"\"id\" = ?"_s, {id}});
  });
}

std::unique_ptr<Watch<std::optional<User>>> AppDb::watchUser(qint64 id)
{
  return watch<std::optional<User>>(UsersTable, [id](DbConnection& c) {
    return c.selectOne<User>({u"\"id\" = ?"_s, {id}});
  });
}

std::unique_ptr<Watch<QList<Message>>> AppDb::watchMessages(qint64 roomId, int limit)
{
  return watch<QList<Message>>(MessagesTable, [roomId, limit](DbConnection& c) {
    // Both halves walk the primary key: local rows (negative seq, the most negative being
    // the most recently written) first, then server rows from the newest down.
    QList<Message> rows =
        c.select<Message>({u"\"room_id\" = ? AND \"seq\" < 0 AND \"deleted\" = 0"_s,
                           {roomId},
                           u"\"seq\" ASC"_s,
                           std::max(limit, 0)});
    // With limit 50 and 3 local rows, 47 server rows are read. SQLite takes a negative LIMIT as no
    // limit, which is why the first query clamps it and the second is skipped unless something is
    // left.
    const int rest = limit - int(rows.size());
    if (rest > 0)
      rows += c.select<Message>({u"\"room_id\" = ? AND \"seq\" >= 0 AND \"deleted\" = 0"_s,
                                 {roomId},
                                 u"\"seq\" DESC"_s,
                                 rest});
    return rows;
  });
}

std::unique_ptr<Watch<std::optional<Message>>> AppDb::watchReplyKeyboard(qint64 roomId,
                                                                         qint64 authorId)
{
  return watch<std::optional<Message>>(MessagesTable, [roomId, authorId](DbConnection& c) {
    // The quotes are part of each pattern, so the first does not match "remove_keyboard", where an
    // underscore comes before the word; hence the second. The highest seq wins.
    return c.selectOne<Message>(
        {u"\"room_id\" = ? AND \"author_id\" = ? AND (\"meta\" LIKE '%\"keyboard\"%' OR "
         u"\"meta\" LIKE '%\"remove_keyboard\"%')"_s,
         {roomId, authorId},
         u"\"seq\" DESC"_s});
  });
}

QCoro::Task<> AppDb::upsertMessage(MessagesCompanion c)
{
  // The change set moves into the job, which runs on the other thread after this call's argument
  // is gone.
  return run([c = std::move(c)](DbConnection& conn) { conn.upsertMessage(c); });
}

QCoro::Task<int> AppDb::patchRoom(qint64 id, RoomsCompanion c)
{
  // Gives the number of rows changed: 0 when the id is unknown or the change set has no columns.
  return run(
      [id, c = std::move(c)](DbConnection& conn) { return conn.update(c, u"\"id\" = ?"_s, {id}); });
}

QCoro::Task<int> AppDb::patchMessage(qint64 roomId, qint64 seq, MessagesCompanion c)
{
  return run([roomId, seq, c = std::move(c)](DbConnection& conn) {
    return conn.update(c, u"\"room_id\" = ? AND \"seq\" = ?"_s, {roomId, seq});
  });
}

QCoro::Task<> AppDb::upsertUser(UsersCompanion c)
{
  return run([c = std::move(c)](DbConnection& conn) { conn.insertOrUpdate(c); });
}

QCoro::Task<> AppDb::setOnline(QList<qint64> userIds, bool online)
{
  return run([ids = std::move(userIds), online](DbConnection& conn) {
    if (ids.isEmpty())
      return;
    // One transaction means one commit however many ids there are, and a failed update undoes the
    // earlier ones. Ids without a row change nothing.
    conn.transaction([&] {
      for (qint64 id : ids)
        conn.update(UsersCompanion{.online = online}, u"\"id\" = ?"_s, {id});
    });
  });
}

QCoro::Task<> AppDb::clearAll()
{
  return run([](DbConnection& conn) {
    // The deletes commit together, so another connection sees the three tables either as they were
    // or all emptied.
    conn.transaction([&] {
      conn.remove<Message>();
      conn.remove<Room>();
      conn.remove<User>();
    });
  });
}

TableRef<Room> AppDb::rooms()
{
  return TableRef<Room>(this);
}
TableRef<Message> AppDb::messages()
{
  return TableRef<Message>(this);
}
TableRef<User> AppDb::users()
{
  return TableRef<User>(this);
}

} // namespace quorel::db
