/*
 * Queues unmuted events until a single-shot timer fires, then emits them together in the order
 * they came.
 */
#include "features/notifications/message_batcher.h"

namespace quorel {

MessageBatcher::MessageBatcher(Clock& clock, QObject* parent)
    : QObject(parent)
    , timer_(clock.createTimer())
{
  timer_->setSingleShot(true);
  connect(timer_.get(), &ClockTimer::timeout, this, [this] {
    std::vector<NewMessageEvent> batch;
    // Emptied before the signal, so an event added by a receiver starts the next batch.
    batch.swap(pending_);
    if (!batch.empty())
      emit batchReady(batch);
  });
}

void MessageBatcher::add(const NewMessageEvent& event)
{
  if (event.muted)
    return;
  pending_.push_back(event);
  // Events at 0, 300 and 700 ms leave together at 800.
  if (!timer_->isActive())
    timer_->start(kWindowMs);
}

void MessageBatcher::clear()
{
  timer_->stop();
  pending_.clear();
}

} // namespace quorel
