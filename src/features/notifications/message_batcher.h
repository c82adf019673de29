#pragma once

// Collects new-message events into batches: the first unmuted event opens a batch, and
// 800 ms later (not extended by later events) the batch is handed out whole. Muted events
// are dropped.
//
//   MessageBatcher batcher(clock);
//   connect(&batcher, &MessageBatcher::batchReady, this, &Notifier::announce);
//   batcher.add(NewMessageEvent::fromJson(event));

#include "base/clock.h"
#include "features/notifications/notification_plan.h"

#include <QObject>

#include <memory>
#include <vector>

namespace quorel {

class MessageBatcher : public QObject
{
  Q_OBJECT
public:
  static constexpr int kWindowMs = 800;

  explicit MessageBatcher(Clock& clock, QObject* parent = nullptr);

  void add(const NewMessageEvent& event);
  /// Drops the open batch.
  void clear();
  bool open() const { return timer_->isActive(); }

signals:
  void batchReady(const std::vector<quorel::NewMessageEvent>& batch);

private:
  std::unique_ptr<ClockTimer> timer_;
  std::vector<NewMessageEvent> pending_;
};

} // namespace quorel
