/*
 * Sends the unread count as a D-Bus signal carrying the application's URI and a property map; no
 * count is kept here, and without a connected bus the call does nothing.
 */
#include "host/launcher_badge.h"

#include <QDBusMessage>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace quorel::host {

DBusLauncherBadge::DBusLauncherBadge(QDBusConnection connection, const QString& desktopId)
    : connection_(std::move(connection))
    , appUri_(u"application://"_s + desktopId + u".desktop"_s)
{}

QString DBusLauncherBadge::objectPath()
{
  return u"/app/quorel/Quorel/LauncherEntry"_s;
}

QString DBusLauncherBadge::interfaceName()
{
  return u"com.canonical.Unity.LauncherEntry"_s;
}

void DBusLauncherBadge::setCount(qint64 count)
{
  if (!connection_.isConnected())
    return;
  QDBusMessage update = QDBusMessage::createSignal(objectPath(), interfaceName(), u"Update"_s);
  // The number is clamped but visibility is tested on the raw count: -3 sends 0 and false, 5 sends
  // 5 and true.
  const QVariantMap properties{{u"count"_s, qint64(std::max<qint64>(count, 0))},
                               {u"count-visible"_s, count >= 1}};
  update << appUri_ << properties;
  connection_.send(update);
}

} // namespace quorel::host
