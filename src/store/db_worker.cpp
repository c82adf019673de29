#include "store/db_worker.h"

#include "base/log.h"
#include "store/db_internal.h"

#include <QCoreApplication>

#include <chrono>
#include <thread>

namespace quorel::db::detail {

std::function<void()> betweenMessageReads;

qint64 steadyNs()
{
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

namespace {

// The database threads whose AppDb is gone and that are still finishing. Never destroyed:
// threads may end after static destruction began.
struct Threads
{
  std::mutex mutex;
  std::condition_variable ended;
  int abandoned = 0;
};

Threads& threads()
{
  static Threads* all = new Threads;
  return *all;
}

void waitAtExit()
{
  // A database thread still finishing the writes of a closed AppDb must be done before the
  // process tears down what it uses.
  if (!waitForAbandonedWorkers(30000))
    qCWarning(lcQuorel) << "database threads still running at exit";
}

} // namespace

bool waitForAbandonedWorkers(int timeoutMs)
{
  Threads& t = threads();
  std::unique_lock lock(t.mutex);
  return t.ended.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [&] { return t.abandoned == 0; });
}

// ---- Mailbox ----

void Mailbox::post(std::function<void()> fn)
{
  std::lock_guard lock(mutex_);
  if (receiver_)
    QMetaObject::invokeMethod(receiver_, std::move(fn), Qt::QueuedConnection);
}

void Mailbox::close()
{
  std::lock_guard lock(mutex_);
  receiver_ = nullptr;
}

// ---- DbWorker ----

DbWorker::DbWorker(const QString& path, std::shared_ptr<Mailbox> mailbox)
    : conn_(path)
    , mailbox_(std::move(mailbox))
{}

std::shared_ptr<DbWorker> DbWorker::start(const QString& path, std::shared_ptr<Mailbox> mailbox,
                                          std::optional<DbError> openError)
{
  static std::once_flag registered;
  std::call_once(registered, [] {
    if (QCoreApplication::instance())
      qAddPostRoutine(waitAtExit);
  });

  std::shared_ptr<DbWorker> worker(new DbWorker(path, std::move(mailbox)));
  if (openError)
    worker->conn_.failOpening(*openError);
  std::thread([worker]() mutable {
    worker->loop(); // until abandon()
    worker.reset(); // the connection goes on this thread, unless the AppDb still holds it
    Threads& t = threads();
    std::lock_guard lock(t.mutex);
    --t.abandoned;
    t.ended.notify_all();
  }).detach();
  return worker;
}

void DbWorker::enqueue(std::function<void()> fn)
{
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
    queued_.fetch_add(1, std::memory_order_release);
  }
  wake_.notify_one();
}

void DbWorker::post(Job job)
{
  enqueue([this, job = std::move(job)] {
    std::function<void()> done = job(conn_);
    afterJob();
    if (done)
      mailbox_->post(std::move(done));
    // What the job left goes after the watch runs it made due, or now when there are none.
    if (!flushQueued_)
      afterFlush_.clear();
  });
}

void DbWorker::addWatch(quint64 id, int tables, WatchRun run)
{
  enqueue([this, id, tables, run = std::move(run)] {
    if (abandoned_)
      return;
    watches_.insert(id, {tables, run});
    run(conn_, 0); // the first result
  });
}

void DbWorker::removeWatch(quint64 id)
{
  enqueue([this, id] {
    watches_.remove(id);
    dirty_.remove(id);
  });
}

void DbWorker::dispose(std::function<void()> holder)
{
  // The job is freed on the thread that ran it; running it does nothing.
  enqueue([holder = std::move(holder)] {});
}

void DbWorker::close()
{
  enqueue([this] {
    // Writes issued before close() reach their watches with the data.
    if (!conn_.inTransaction())
      flush();
    closeConnection();
  });
}

void DbWorker::abandon()
{
  {
    std::lock_guard lock(threads().mutex);
    ++threads().abandoned;
  }
  abandoned_ = true;
  enqueue([this] {
    closeConnection();
    stopping_ = true;
  });
}

void DbWorker::loop()
{
  while (!stopping_) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      if (queue_.empty()) {
        // Statements mostly come one after another, each issued when the one before is
        // answered: wait for the next a moment before going to sleep, which costs more.
        lock.unlock();
        const qint64 until = steadyNs() + 50000;
        while (queued_.load(std::memory_order_acquire) == 0 && steadyNs() < until)
          std::this_thread::yield();
        lock.lock();
      }
      wake_.wait(lock, [this] { return !queue_.empty(); });
      job = std::move(queue_.front());
      queue_.pop_front();
      queued_.fetch_sub(1, std::memory_order_release);
    }
    // Jobs report their own failures; anything that still escapes is logged, never allowed
    // to end the process.
    try {
      job();
    } catch (...) {
      logFailure(u"database thread: ", DbError::from(std::current_exception()).message());
    }
  }
}

void DbWorker::afterJob()
{
  const int written = conn_.takeCommitted();
  if (written) {
    if (!commitNs_)
      commitNs_ = steadyNs();
    for (auto it = watches_.cbegin(); it != watches_.cend(); ++it) {
      if (it->tables & written)
        dirty_.insert(it.key());
    }
  }
  // A transaction begun with raw SQL and still open: the watches wait for its end, so they
  // never see the inside of a transaction.
  if (!conn_.inTransaction())
    scheduleFlush();
  for (std::shared_ptr<const void>& leftover : conn_.takeLeftovers())
    afterFlush_.push_back(std::move(leftover));
}

void DbWorker::scheduleFlush()
{
  // Re-run once the jobs already queued are done, so a burst of writes costs one re-query.
  if (dirty_.isEmpty() || flushQueued_ || abandoned_)
    return;
  flushQueued_ = true;
  enqueue([this] {
    flushQueued_ = false;
    if (!conn_.inTransaction())
      flush();
    afterFlush_.clear();
  });
}

void DbWorker::flush()
{
  const qint64 at = std::exchange(commitNs_, 0);
  const QSet<quint64> ids = std::exchange(dirty_, {});
  if (abandoned_)
    return;
  for (quint64 id : ids) {
    auto it = watches_.constFind(id);
    if (it != watches_.cend())
      it->run(conn_, at);
  }
}

void DbWorker::closeConnection()
{
  afterFlush_.clear();
  conn_.takeLeftovers();
  conn_.close();
  conn_.markClosed();
  watches_.clear();
  dirty_.clear();
}

} // namespace quorel::db::detail
