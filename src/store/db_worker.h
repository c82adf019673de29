#pragma once

// The database thread of an AppDb, and the way its results travel back. Internal to the
// account cache: AppDb is the only user.

#include "store/db_connection.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace quorel::db::detail {

/// Hands results from the database thread to the thread of their receiver (the AppDb), for
/// as long as the receiver lives. Whatever is posted after close(), or still queued when the
/// receiver is destroyed, is dropped: it never runs.
class Mailbox
{
public:
  explicit Mailbox(QObject* receiver)
      : receiver_(receiver)
  {}
  /// Thread-safe.
  void post(std::function<void()> fn);
  /// On the receiver's thread, before the receiver goes.
  void close();

private:
  std::mutex mutex_;
  QObject* receiver_;
};

/// A watched query as the worker runs it: the connection, and when the write that made it
/// run again committed (0 for the first run).
using WatchRun = std::function<void(DbConnection&, qint64)>;

/// Owns the connection and runs jobs one at a time in the order posted, on a thread of its
/// own; re-runs the watched queries whose tables a committed write touched. The thread ends
/// by itself after abandon(), once the jobs posted before it have run.
class DbWorker
{
public:
  /// A job returns what is to run on the owner's thread once it is done (or nothing).
  using Job = std::function<std::function<void()>(DbConnection&)>;

  /// Starts the thread. Results go to `mailbox`; `openError`, when given, is what every
  /// statement fails with.
  static std::shared_ptr<DbWorker> start(const QString& path, std::shared_ptr<Mailbox> mailbox,
                                         std::optional<DbError> openError);

  /// Thread-safe; `job` runs after everything posted before it. Its result is posted after
  /// the watch runs it makes due are queued, so whoever sees the result and then issues a
  /// statement gets that statement's result after those watches delivered.
  void post(Job job);
  void addWatch(quint64 id, int tables, WatchRun run);
  void removeWatch(quint64 id);
  /// Thread-safe; `holder` (what it captures) is freed on the database thread, after the jobs
  /// posted before it. For results of thousands of records nobody took.
  void dispose(std::function<void()> holder);
  /// The watch runs that writes posted before it made due are done, then the connection
  /// closes; later jobs find it closed.
  void close();
  /// The owner is gone: no watch runs any more, the connection closes after the jobs posted
  /// before this, and the thread ends. Returns at once.
  void abandon();

private:
  DbWorker(const QString& path, std::shared_ptr<Mailbox> mailbox);
  void enqueue(std::function<void()> fn);
  void loop();
  void afterJob();
  void scheduleFlush();
  void flush();
  void closeConnection();

  struct Entry
  {
    int tables = 0;
    WatchRun run;
  };

  DbConnection conn_;
  std::shared_ptr<Mailbox> mailbox_;
  // Touched by the database thread only.
  QHash<quint64, Entry> watches_;
  QSet<quint64> dirty_;
  bool flushQueued_ = false;
  // Dropped once the queued flush has run (see DbConnection::dropAfterWatches).
  std::vector<std::shared_ptr<const void>> afterFlush_;
  bool stopping_ = false;
  qint64 commitNs_ = 0; // the first commit since the last flush
  std::atomic<bool> abandoned_{false};
  // The queue, shared with the posting thread.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::atomic<int> queued_{0};
};

} // namespace quorel::db::detail
