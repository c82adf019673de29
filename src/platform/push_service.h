#pragma once

// PushService: connects one signed-in account to the platform's push messaging. It would
// register the device's token with the server and turn opened notifications into taps
// (tapped()); where push is unavailable (this platform) start() asks for nothing and
// registers nothing, and tapped() never fires.
//
// The account's repository creates one with its registration call, starts it without
// waiting and disposes it before itself:
//
//   auto push = std::make_unique<PushService>(
//       [&api](QString platform, QString token) {
//         return registerPushToken(api, std::move(platform), std::move(token));
//       },
//       scope.read(pushMessagingProvider), scope.read(clockProvider));
//   push->start();

#include "base/clock.h"
#include "platform/push_messaging.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>

#include <functional>
#include <optional>

namespace quorel {

class HttpClient;

/// A notification the user tapped: the room, whether it is a call, and for a post its
/// sequence number and code.
struct PushTap
{
  qint64 roomId = 0;
  bool call = false;
  std::optional<qint64> seq;
  QString code;

  bool operator==(const PushTap&) const = default;
};

/// The platform name sent with a token ("Linux", "macOS").
QString pushPlatform();

/// Registers a push token with the server: PUT /me/push-token {platform, token}.
QCoro::Task<> registerPushToken(HttpClient& client, QString platform, QString token);

class PushService : public QObject
{
  Q_OBJECT
public:
  using Registration = std::function<QCoro::Task<>(QString platform, QString token)>;

  /// Seconds to wait for the notification that launched the application, and for the token.
  static constexpr int initialMessageWaitMs = 5'000;
  static constexpr int tokenWaitMs = 20'000;

  PushService(Registration registration, PushMessaging& messaging, Clock& clock,
              QObject* parent = nullptr);
  ~PushService() override;

  /// Sets push up once; never fails (a failure is logged).
  QCoro::Task<> start();
  /// Stops listening; later taps are dropped.
  void dispose();

  bool isStarted() const { return started_; }
  bool isRegistered() const { return registered_; }

  /// Turns an opened notification's data into a tap.
  void tap(const QVariantMap& data);

signals:
  void tapped(const quorel::PushTap& tap);

private:
  QCoro::Task<> registerToken(QString token);

  Registration registration_;
  QPointer<PushMessaging> messaging_;
  Clock& clock_;
  bool starting_ = false;
  bool started_ = false;
  bool registered_ = false;
  bool disposed_ = false;
  QMetaObject::Connection opened_;
  QMetaObject::Connection refreshed_;
};

} // namespace quorel

Q_DECLARE_METATYPE(quorel::PushTap)
