#pragma once

// Work shared between the calling thread and a few threads of the global pool.
//
//   PoolCrew crew;
//   for (Slice& s : slices)
//     crew.submit([&s] { s.map(); });
//   crew.helpUntil([&] { return slices[0].done; }); // works on the queue meanwhile
//   crew.finish();
//
// Tasks run in the order submitted. The calling thread runs what no pool thread has taken
// yet whenever it waits, so it never waits on a pool that is busy elsewhere, only on tasks
// already under way. The crew uses at most the pool threads it is given, and always leaves a
// core for the caller.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace quorel {

class PoolCrew
{
public:
  /// `helpers`: how many pool threads may work for the crew at once.
  explicit PoolCrew(int helpers);
  /// Waits for the tasks submitted (see finish).
  ~PoolCrew();
  PoolCrew(const PoolCrew&) = delete;
  PoolCrew& operator=(const PoolCrew&) = delete;

  /// Queues `task`, which must not throw. Thread-safe.
  void submit(std::function<void()> task);

  /// Returns once `done()` holds, running queued tasks meanwhile and otherwise waiting for
  /// one under way to end. `done` is checked under the crew's lock, after every task: what a
  /// task writes before it returns is seen. It must turn true once the tasks submitted so far
  /// have run.
  void helpUntil(const std::function<bool()>& done);

  /// Returns once every task submitted has run.
  void finish() noexcept;

  /// Drops the tasks not yet started and waits for those under way.
  void cancel() noexcept;

private:
  struct Shared
  {
    std::mutex mutex;
    std::condition_variable ended; // a task ended
    std::deque<std::function<void()>> pending;
    int helpers = 0; // pool threads started and not yet done
    int running = 0; // tasks under way
  };

  // Called with the lock held; return with it held.
  /// Runs the first queued task.
  static void runFront(Shared& shared, std::unique_lock<std::mutex>& lock);
  /// Runs queued tasks until none is left.
  static void drain(Shared& shared, std::unique_lock<std::mutex>& lock);

  const int maxHelpers_;
  std::shared_ptr<Shared> shared_;
};

} // namespace quorel
