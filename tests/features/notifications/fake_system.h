/*
 * Records notes passed to show() and reports readiness through a queued call, so a test has to run
 * the event loop before ready fires; available is read at that moment, not inside initialize().
 */
#pragma once

#include "platform/system_notifications.h"

#include <QString>

#include <vector>

namespace quorel::test {

/// The system's notification centre, as the layer sees it.
class FakeSystem : public SystemNotifications
{
public:
  bool available = true;
  std::vector<SystemNote> shown;
  void initialize(Ready ready) override
  {
    QMetaObject::invokeMethod(
        this,
        [this, ready] { ready(available, available ? QString() : QStringLiteral("no service")); },
        Qt::QueuedConnection);
  }
  void show(const SystemNote& note) override { shown.push_back(note); }
  void click(const QString& payload) { emit tapped(payload); }
};

} // namespace quorel::test
