/*
 * Follows the desktop portal's colour scheme over D-Bus without blocking. The constructor
 * subscribes to the change signal and then sends one asynchronous read; both paths end in apply(),
 * which strips the variant wrapping and emits changed() when the dark flag flips. Without a
 * connected bus nothing is sent and the appearance stays light.
 */
#include "platform/system_appearance.h"

#include "base/log.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>

namespace quorel {

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

/// The portal wraps the value in one or two variants depending on its version.
QVariant unwrap(QVariant value)
{
  // A doubly wrapped 1 takes two rounds to come out as a plain number; the limit of three bounds
  // the loop.
  for (int i = 0; i < 3 && value.canConvert<QDBusVariant>() &&
                  value.metaType() == QMetaType::fromType<QDBusVariant>();
       ++i)
    value = value.value<QDBusVariant>().variant();
  return value;
}

} // namespace

SystemAppearance::SystemAppearance(const QDBusConnection& bus, const QString& service,
                                   QObject* parent)
    : QObject(parent)
    , bus_(bus)
{
  if (!bus_.isConnected())
    return;
  // The slot takes the whole message: QtDBus of Qt 6.4 refuses a slot with a QDBusVariant
  // parameter here.
  if (!bus_.connect(service, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(onSettingChanged(QDBusMessage))))
    logFailure(u"system appearance: ", bus_.lastError().message());

  // Asked after subscribing, so a change between the two steps still arrives as a signal.
  QDBusMessage read =
      QDBusMessage::createMethodCall(service, kPath, kInterface, QStringLiteral("Read"));
  read << kGroup << kKey;
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(read, 3000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    // An error or a timeout after 3000 ms also ends here, and leaves the light default in place.
    const QDBusMessage reply = w->reply();
    // A change signalled while the read was under way is newer than its answer.
    if (signalSeen_ || reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
      return;
    answered_ = true;
    apply(reply.arguments().constFirst());
  });
}

void SystemAppearance::onSettingChanged(const QDBusMessage& message)
{
  const QList<QVariant> args = message.arguments();
  if (args.size() < 3 || args.at(0).toString() != kGroup || args.at(1).toString() != kKey)
    return;
  // Set for this one setting, so signals about other settings do not make the pending read's
  // answer stale.
  signalSeen_ = true;
  answered_ = true;
  apply(args.at(2));
}

void SystemAppearance::apply(const QVariant& value)
{
  const QVariant inner = unwrap(value);
  bool ok = false;
  const uint scheme = inner.toUInt(&ok);
  // 0, 2 and a value that is not a number all count as light.
  const bool dark = ok && scheme == 1;
  if (dark == dark_)
    return;
  dark_ = dark;
  emit changed();
}

const Provider<SystemAppearance> systemAppearanceProvider{
    [](Scope&) { return std::make_unique<SystemAppearance>(); }, "systemAppearance"};

} // namespace quorel
