#pragma once

// The main window's new-message layer: it turns the account's new-message events into the
// message sound, system notifications while the window is not in front, and an in-app banner
// while it is (see notification_plan.h). A click on a system notification raises the window
// and opens the room; a tap on the banner opens its room (or its own route).
//
//   MessageNotifier& notifier = scope.read(messageNotifierProvider);
//   connect(repo, &ChatRepository::notification, &notifier, &MessageNotifier::onMessage);
//   notifier.setInFront(window->isActive());
//
// The system's notification service is asked once, when the layer is made; until it answered
// (or when it cannot be reached) batches are shown as banners.

#include "core/clock.h"
#include "core/notify/message_batcher.h"
#include "core/notify/system_notifications.h"
#include "core/scope.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QSet>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace quorel {

class MessageNotifier : public QObject
{
  Q_OBJECT
  /// The banner on screen: {room, title, text, avatar, route}; empty when none.
  Q_PROPERTY(QVariantMap banner READ banner NOTIFY bannerChanged)

public:
  static constexpr int kBannerMs = 4'000;

  MessageNotifier(Scope& scope, std::unique_ptr<SystemNotifications> system,
                  QObject* parent = nullptr);
  ~MessageNotifier() override;

  /// One event of the repository's notification stream ({"room", "message", "muted"}).
  void onMessage(const QJsonObject& event);
  /// The window is in front and focused.
  void setInFront(bool inFront) { inFront_ = inFront; }
  /// Whether a room is locked (the repository's chat locks); none: no room is.
  void setLockedRooms(std::function<bool(qint64)> locked) { locked_ = std::move(locked); }

  bool systemAvailable() const { return systemReady_; }
  QVariantMap banner() const { return banner_; }

  /// A banner for `room` (explore activity passes its post's route).
  void showBanner(qint64 room, const QString& title, const QString& text, const QString& avatar,
                  const QString& route = {});
  Q_INVOKABLE void tapBanner();
  Q_INVOKABLE void closeBanner();

signals:
  void bannerChanged();
  /// A batch was announced (tests wait on it).
  void announced();

private:
  QCoro::Task<> announce(std::vector<NewMessageEvent> batch);
  void open(const QString& path);

  Scope& scope_;
  std::unique_ptr<SystemNotifications> system_;
  MessageBatcher batcher_;
  std::unique_ptr<ClockTimer> bannerTimer_;
  std::function<bool(qint64)> locked_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool inFront_ = true;
  bool systemReady_ = false;
  QVariantMap banner_;
};

/// The main window's layer, with the freedesktop service on the session bus.
extern const Provider<MessageNotifier> messageNotifierProvider;

} // namespace quorel
