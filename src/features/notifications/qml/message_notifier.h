#pragma once

// The main window's new-message layer: it turns the account's new-message events into the
// message sound, system notifications while the window is not in front, and an in-app banner
// while it is (see notification_plan.h). A click on a system notification raises the window
// and opens the room; a tap on the banner opens its room (or its own route).
//
//   MessageNotifier& notifier = scope.read(messageNotifierProvider);
//   notifier.followAccount();   // the main window's: the account's events, the app's state
//
// Following the account, it listens to the signed-in repository (again after every sign-in,
// sign-out or change of account): new messages, bots' answers to button presses (a toast or a
// dialog, and the link or app they carry when they answer a press made here), explore activity (a
// banner that opens the post) and taps on push notifications. Changes of the application's state
// tell the repository whether the window is visible and resume its realtime link.
//
// The system's notification service is asked once, when the layer is made; until it answered
// (or when it cannot be reached) batches are shown as banners.

#include "base/clock.h"
#include "base/scope.h"
#include "features/notifications/message_batcher.h"
#include "platform/system_notifications.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace quorel {

class AccountRepository;
class SealedBodies;
class ChatRepository;
struct PushTap;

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

  /// Listens to the window's repository from the next turn of the event loop on, and to the
  /// application's state.
  void followAccount();
  /// Listens to `account`'s repository (none: to nothing).
  void attach(AccountRepository* account);

  /// One event of the repository's notification stream ({"room", "message", "muted"}).
  void onMessage(const QJsonObject& event);
  /// A bot's answer to a button press ({"text", "url", "bot", "bot_name", "alert"}): its link
  /// or app opens only for a press of that bot's button in this window (BotPresses); its text
  /// shows in any case.
  void onCallbackAnswer(const QJsonObject& answer);
  /// A new post the server announces ({"room_id", "seq", "title", "text", "code"}).
  void onExploreActivity(const QJsonObject& data);
  /// A tapped push notification.
  void onPushTap(const PushTap& tap);
  /// The application's state changed (active: in front and focused).
  void onApplicationState(Qt::ApplicationState state);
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
  void attachCurrent();

  Scope& scope_;
  QPointer<ChatRepository> repo_;
  /// Parent of the connections to the current repository.
  std::unique_ptr<QObject> subscriptions_;
  std::unique_ptr<SystemNotifications> system_;
  MessageBatcher batcher_;
  std::unique_ptr<ClockTimer> bannerTimer_;
  std::function<bool(qint64)> locked_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool inFront_ = true;
  bool systemReady_ = false;
  QVariantMap banner_;
};

/// `event` with a sealed body opened when `secrets` (may be null) holds its plain text in
/// memory; otherwise unchanged (alertFor then hides it).
NewMessageEvent openSealed(NewMessageEvent event, const SealedBodies* secrets);

/// The main window's layer, with the freedesktop service on the session bus.
extern const Provider<MessageNotifier> messageNotifierProvider;

} // namespace quorel
