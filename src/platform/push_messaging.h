#pragma once

// The platform's push-messaging client, as PushService uses it: availability, permission, the
// device token and its refreshes, and notifications the user opened.
//
// No push service reaches a Linux desktop, so the window's client (`pushMessagingProvider`)
// reports itself unavailable: nothing asks for permission, no token is made, nothing is
// registered, and notifications come from the realtime link while the application runs.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace quorel {

class PushMessaging : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;

  /// Whether push works here (and the client is set up).
  virtual QCoro::Task<bool> initialize() = 0;
  virtual QCoro::Task<> requestPermission() = 0;
  /// How notifications that arrive while the application is in front are shown.
  virtual QCoro::Task<> setForegroundPresentation() = 0;
  /// The data of the notification that launched the application, if one did.
  virtual QCoro::Task<std::optional<QVariantMap>> initialMessage() = 0;
  virtual QCoro::Task<std::optional<QString>> token() = 0;

signals:
  void tokenRefreshed(const QString& token);
  /// The user opened a notification while the application ran (its data, text values).
  void messageOpened(const QVariantMap& data);
};

/// The client of a platform without push.
class UnavailablePushMessaging final : public PushMessaging
{
public:
  using PushMessaging::PushMessaging;
  QCoro::Task<bool> initialize() override;
  QCoro::Task<> requestPermission() override;
  QCoro::Task<> setForegroundPresentation() override;
  QCoro::Task<std::optional<QVariantMap>> initialMessage() override;
  QCoro::Task<std::optional<QString>> token() override;
};

extern const Provider<PushMessaging> pushMessagingProvider;

} // namespace quorel
