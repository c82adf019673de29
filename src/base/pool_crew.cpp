#include "base/pool_crew.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace quorel {

PoolCrew::PoolCrew(int helpers)
    : maxHelpers_(std::clamp(helpers, 1, std::max(1, QThread::idealThreadCount() - 1)))
    , shared_(std::make_shared<Shared>())
{}

PoolCrew::~PoolCrew()
{
  finish();
}

void PoolCrew::submit(std::function<void()> task)
{
  std::unique_lock lock(shared_->mutex);
  shared_->pending.push_back(std::move(task));
  if (shared_->helpers >= maxHelpers_)
    return;
  ++shared_->helpers;
  lock.unlock();
  // The helper holds the shared state, not the crew: one the pool starts late finds the
  // queue empty (or gone to the caller) and ends.
  QThreadPool::globalInstance()->start([shared = shared_] {
    std::unique_lock helperLock(shared->mutex);
    drain(*shared, helperLock);
    --shared->helpers;
  });
}

void PoolCrew::runFront(Shared& shared, std::unique_lock<std::mutex>& lock)
{
  std::function<void()> task = std::move(shared.pending.front());
  shared.pending.pop_front();
  ++shared.running;
  lock.unlock();
  task();
  task = nullptr; // whatever it holds goes before the task counts as ended
  lock.lock();
  --shared.running;
  shared.ended.notify_all();
}

void PoolCrew::drain(Shared& shared, std::unique_lock<std::mutex>& lock)
{
  while (!shared.pending.empty())
    runFront(shared, lock);
}

void PoolCrew::helpUntil(const std::function<bool()>& done)
{
  std::unique_lock lock(shared_->mutex);
  while (!done()) {
    if (shared_->pending.empty())
      shared_->ended.wait(lock);
    else
      runFront(*shared_, lock);
  }
}

void PoolCrew::finish() noexcept
{
  std::unique_lock lock(shared_->mutex);
  drain(*shared_, lock);
  shared_->ended.wait(lock, [&] { return shared_->running == 0; });
}

void PoolCrew::cancel() noexcept
{
  std::unique_lock lock(shared_->mutex);
  shared_->pending.clear();
  shared_->ended.wait(lock, [&] { return shared_->running == 0; });
}

} // namespace quorel
