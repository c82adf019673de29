/*
 * Shows notifications through the D-Bus notification service and turns clicks on them into
 * tapped(). initialize() must have succeeded before show() sends anything, since the capabilities
 * it fetches decide the form of each note. The answer to a Notify call fills two tables: one finds
 * the notification to replace, the other the payload of a clicked one. The close signal clears
 * both.
 */
#include "platform/system_notifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {
const QString kService = u"org.freedesktop.Notifications"_s;
const QString kPath = u"/org/freedesktop/Notifications"_s;
const QString kInterface = u"org.freedesktop.Notifications"_s;
} // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus, QObject* parent)
    : SystemNotifications(parent)
    , bus_(std::move(bus))
{
  bus_.connect(kService, kPath, kInterface, u"ActionInvoked"_s, this,
               SLOT(onActionInvoked(uint, QString)));
  bus_.connect(kService, kPath, kInterface, u"NotificationClosed"_s, this,
               SLOT(onClosed(uint, uint)));
}

QString FreedesktopNotifications::escapeMarkup(const QString& text)
{
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    // Each source character is looked at once, so the ampersand of an inserted entity is not
    // escaped again.
    if (c == u'&')
      out += u"&amp;"_s;
    else if (c == u'<')
      out += u"&lt;"_s;
    else if (c == u'>')
      out += u"&gt;"_s;
    else
      out += c;
  }
  return out;
}

void FreedesktopNotifications::initialize(Ready ready)
{
  if (!bus_.isConnected()) {
    // Queued, so that the caller sees the failure after initialize() has returned, just as with an
    // answer from the bus.
    QMetaObject::invokeMethod(
        this, [ready] { ready(false, u"no session bus"_s); }, Qt::QueuedConnection);
    return;
  }
  const QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, u"GetCapabilities"_s);
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, ready](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            QDBusPendingReply<QStringList> reply = *w;
            if (reply.isError()) {
              ready(false, reply.error().message());
              return;
            }
            // Stored before `ready` runs, so the callback may call show() at once.
            capabilities_ = reply.value();
            ready_ = true;
            ready(true, {});
          });
}

void FreedesktopNotifications::show(const SystemNote& note)
{
  // A note shown before the service answered is dropped, not queued.
  if (!ready_)
    return;
  const bool markup = capabilities_.contains(u"body-markup"_s);
  QStringList actions;
  // Actions go out as pairs of key and label; onActionInvoked() looks for this same key.
  if (note.payload && capabilities_.contains(u"actions"_s))
    actions << u"default"_s << u"Open"_s;
  const uint replaces = serviceIds_.value(note.id, 0);
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, u"Notify"_s);
  // The argument types must match the Notify signature: an unsigned id to replace and a signed
  // timeout, where -1 leaves the expiry to the service.
  call << u"Quorel"_s << replaces << u"app.quorel.Quorel"_s << note.title
       << (markup ? escapeMarkup(note.body) : note.body) << actions
       << QVariantMap{{u"desktop-entry"_s, u"app.quorel.Quorel"_s}} << int(-1);
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  // Copied, because the answer arrives after show() has returned and `note` may be gone.
  const qint64 ours = note.id;
  const std::optional<QString> payload = note.payload;
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, ours, payload, replaces](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            QDBusPendingReply<uint> reply = *w;
            if (reply.isError())
              return;
            const uint theirs = reply.value();
            // If our 12 was the service's 5 and the answer is 9, the payload of 5 goes and 12 then
            // maps to 9.
            if (replaces != 0 && replaces != theirs)
              payloads_.remove(replaces);
            serviceIds_.insert(ours, theirs);
            // A replacement without a payload must also clear the old one, or a click would report
            // the earlier payload.
            if (payload)
              payloads_.insert(theirs, *payload);
            else
              payloads_.remove(theirs);
          });
}

void FreedesktopNotifications::onActionInvoked(uint id, const QString& action)
{
  if (action != u"default")
    return;
  const auto it = payloads_.constFind(id);
  if (it != payloads_.constEnd())
    emit tapped(*it);
}

void FreedesktopNotifications::onClosed(uint id, uint)
{
  // The service may hand the id out again; forget it.
  payloads_.remove(id);
  // The table is keyed by our ids, so the service's id has to be searched for among the values.
  // The next show() of that note then sends 0 and opens a new one.
  for (auto it = serviceIds_.begin(); it != serviceIds_.end();) {
    if (it.value() == id)
      it = serviceIds_.erase(it);
    else
      ++it;
  }
}

} // namespace quorel
