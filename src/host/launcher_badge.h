#pragma once

// The unread count on the application's launcher icon (the dock badge).

#include <QDBusConnection>
#include <QString>

namespace quorel::host {

class LauncherBadge
{
public:
  virtual ~LauncherBadge() = default;
  /// Shows `count` on the launcher icon; a count below 1 removes the badge.
  virtual void setCount(qint64 count) = 0;
};

/// The desktop launchers' D-Bus badge (com.canonical.Unity.LauncherEntry, understood by
/// GNOME's docks, KDE's task manager, Plank and others): the signal Update with the
/// application's desktop entry and the properties "count" and "count-visible".
class DBusLauncherBadge : public LauncherBadge
{
public:
  /// `desktopId` names the desktop entry, e.g. "app.quorel.Quorel".
  DBusLauncherBadge(QDBusConnection connection, const QString& desktopId);

  void setCount(qint64 count) override;

  /// "application://<desktopId>.desktop"
  const QString& appUri() const { return appUri_; }

  static QString objectPath();
  static QString interfaceName();

private:
  QDBusConnection connection_;
  QString appUri_;
};

} // namespace quorel::host
