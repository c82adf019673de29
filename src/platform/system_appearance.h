#pragma once

// The platform's light or dark appearance, for the "follow the system" theme.
//
// On Linux it is the "color-scheme" setting of "org.freedesktop.appearance" served by the XDG
// desktop portal on the session bus (1 = prefers dark, 2 = prefers light, 0 = no preference),
// read once and then followed through the portal's SettingChanged signal. Without a bus or a
// portal that answers, the appearance is light.

#include "base/scope.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

namespace quorel {

class SystemAppearance : public QObject
{
  Q_OBJECT
public:
  /// Follows the portal `service` on `bus` (tests pass a service of their own).
  explicit SystemAppearance(
      const QDBusConnection& bus = QDBusConnection::sessionBus(),
      const QString& service = QStringLiteral("org.freedesktop.portal.Desktop"),
      QObject* parent = nullptr);

  bool dark() const { return dark_; }
  /// True once the portal answered the first read.
  bool answered() const { return answered_; }

  /// The portal's SettingChanged signal (group, key, value).
  Q_SLOT void onSettingChanged(const QDBusMessage& message);

signals:
  void changed();

private:
  void apply(const QVariant& value);

  QDBusConnection bus_;
  bool dark_ = false;
  bool answered_ = false;
  bool signalSeen_ = false;
};

extern const Provider<SystemAppearance> systemAppearanceProvider;

} // namespace quorel
