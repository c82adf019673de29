#pragma once

// The system's notification centre. The application shows a notification by its own 32-bit
// id (the room id, 0 for the summary) with a title, a body and an optional payload, and hears
// of a click with that payload.
//
// FreedesktopNotifications speaks org.freedesktop.Notifications on the session bus. The
// service assigns its own ids and reads replaces_id 0 as "new", so a table maps our id to the
// id the service returned last; a later notification of the same id replaces that one. The
// capabilities are asked once, without blocking: a click is offered (the "default" action)
// only when the service lists "actions", and bodies are escaped (& < >) when it lists
// "body-markup" (message text is server text).
//
//   FreedesktopNotifications system(QDBusConnection::sessionBus());
//   system.initialize([&](bool ok, const QString& error) { ... });
//   system.show({12, u"Sara"_s, u"Hi"_s, u"12"_s});
//   connect(&system, &SystemNotifications::tapped, this, [](const QString& payload) { ... });

#include "features/notifications/notification_plan.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorel {

class SystemNotifications : public QObject
{
  Q_OBJECT
public:
  using Ready = std::function<void(bool ok, const QString& error)>;
  using QObject::QObject;

  /// Reaches the service; `ready` is called once, later (never from inside this call).
  virtual void initialize(Ready ready) = 0;
  virtual void show(const SystemNote& note) = 0;

signals:
  /// A notification with a payload was clicked.
  void tapped(const QString& payload);
};

class FreedesktopNotifications : public SystemNotifications
{
  Q_OBJECT
public:
  explicit FreedesktopNotifications(QDBusConnection bus, QObject* parent = nullptr);

  void initialize(Ready ready) override;
  void show(const SystemNote& note) override;

  const QStringList& capabilities() const { return capabilities_; }
  /// The service's id of our notification `id`, once the service answered.
  std::optional<uint> serviceId(qint64 id) const
  {
    const auto it = serviceIds_.constFind(id);
    return it == serviceIds_.constEnd() ? std::nullopt : std::optional<uint>(*it);
  }
  /// & < > as entities, for services that read bodies as markup.
  static QString escapeMarkup(const QString& text);

private slots:
  void onActionInvoked(uint id, const QString& action);
  void onClosed(uint id, uint reason);

private:
  QDBusConnection bus_;
  QStringList capabilities_;
  bool ready_ = false;
  QHash<qint64, uint> serviceIds_; // our id -> the service's
  QHash<uint, QString> payloads_;  // the service's id -> payload
};

} // namespace quorel
