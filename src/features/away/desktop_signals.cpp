/*
 * Passes D-Bus signals on as the Qt signals of DesktopSignals and finds the login session whose
 * Lock is to be heard. Construction subscribes to the screen savers and to sleep, then starts a
 * chain of asynchronous calls to logind: the process's session, failing that the user, and then
 * that user's display session. Each call's callback picks the next step from the reply, and the
 * answered chain ends in useSession(), which records the result and subscribes to Lock if there is
 * a path.
 */
#include "features/away/desktop_signals.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

const QString kLogin = u"org.freedesktop.login1"_s;
const QString kManagerPath = u"/org/freedesktop/login1"_s;
const QString kManager = u"org.freedesktop.login1.Manager"_s;
const QString kSession = u"org.freedesktop.login1.Session"_s;
const QString kUser = u"org.freedesktop.login1.User"_s;
const QString kProperties = u"org.freedesktop.DBus.Properties"_s;

/// The object path that a reply carries as its only argument; empty otherwise.
QString replyPath(const QDBusMessage& reply)
{
  // An error reply has another message type, so it gives the same empty path as a malformed
  // answer; the callers take that as the cue to try the next source.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
    return {};
  const QVariant value = reply.arguments().constFirst();
  if (value.metaType() != QMetaType::fromType<QDBusObjectPath>())
    return {};
  return value.value<QDBusObjectPath>().path();
}

/// The session path of a user's "Display" property, a structure (so) in a variant; empty when
/// the answer is anything else or names no session ("/").
QString displayPath(const QDBusMessage& reply)
{
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
    return {};
  // Two layers come off here: the argument holds a QDBusVariant, and that holds the property. Any
  // other argument type yields an invalid variant, which fails the type check below.
  const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
  if (value.metaType() != QMetaType::fromType<QDBusArgument>())
    return {};
  const QDBusArgument argument = value.value<QDBusArgument>();
  // The reads below go by position and expect a string followed by an object path, so the
  // signature is checked before anything is extracted.
  if (argument.currentSignature() != u"(so)"_s)
    return {};
  QString id;
  QDBusObjectPath path;
  argument.beginStructure();
  argument >> id >> path;
  argument.endStructure();
  return path.path() == u"/"_s ? QString() : path.path();
}

} // namespace

DBusDesktopSignals::DBusDesktopSignals(QDBusConnection sessionBus, QDBusConnection loginBus,
                                       QObject* parent)
    : DesktopSignals(parent)
    , sessionBus_(std::move(sessionBus))
    , loginBus_(std::move(loginBus))
{
  // Any object of the saver's service: desktops differ in the path they send it from.
  for (const QString& saver : {u"org.freedesktop.ScreenSaver"_s, u"org.gnome.ScreenSaver"_s})
    sessionBus_.connect(saver, QString(), saver, u"ActiveChanged"_s, this,
                        SLOT(onScreenSaverActive(bool)));
  loginBus_.connect(kLogin, kManagerPath, kManager, u"PrepareForSleep"_s, this,
                    SLOT(onPrepareForSleep(bool)));
  askSessionOfProcess();
}

void DBusDesktopSignals::onScreenSaverActive(bool active)
{
  emit screenSaverChanged(active);
}

void DBusDesktopSignals::onSessionLock()
{
  emit sessionLocked();
}

void DBusDesktopSignals::onPrepareForSleep(bool start)
{
  emit sleepChanged(start);
}

void DBusDesktopSignals::whenAnswered(const QDBusPendingCall& call,
                                      std::function<void(const QDBusMessage&)> done)
{
  // The watcher is a child of this object, and this object is also the context of the connection:
  // destroying it drops the waiting callbacks, so the lambdas that capture `this` cannot run
  // afterwards.
  auto* watcher = new QDBusPendingCallWatcher(call, this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [done = std::move(done)](QDBusPendingCallWatcher* finished) {
            // The watcher is still emitting, so it must not be deleted directly; the deferred
            // deletion also leaves it alive for reply() on the next line.
            finished->deleteLater();
            done(finished->reply());
          });
}

void DBusDesktopSignals::askSessionOfProcess()
{
  QDBusMessage call =
      QDBusMessage::createMethodCall(kLogin, kManagerPath, kManager, u"GetSessionByPID"_s);
  // The method takes an unsigned 32-bit number. The 64-bit value of applicationPid() would be
  // marshalled as another D-Bus type and would not match it.
  call << quint32(QCoreApplication::applicationPid());
  whenAnswered(loginBus_.asyncCall(call), [this](const QDBusMessage& reply) {
    const QString path = replyPath(reply);
    if (path.isEmpty())
      askDisplaySession();
    else
      useSession(path);
  });
}

void DBusDesktopSignals::askDisplaySession()
{
  QDBusMessage call = QDBusMessage::createMethodCall(kLogin, kManagerPath, kManager, u"GetUser"_s);
  call << quint32(::getuid());
  whenAnswered(loginBus_.asyncCall(call), [this](const QDBusMessage& reply) {
    const QString user = replyPath(reply);
    if (user.isEmpty())
      useSession({});
    else
      askDisplayOf(user);
  });
}

void DBusDesktopSignals::askDisplayOf(const QString& userPath)
{
  QDBusMessage call = QDBusMessage::createMethodCall(kLogin, userPath, kProperties, u"Get"_s);
  call << kUser << u"Display"_s;
  whenAnswered(loginBus_.asyncCall(call),
               [this](const QDBusMessage& reply) { useSession(displayPath(reply)); });
}

void DBusDesktopSignals::useSession(const QString& path)
{
  // Both fields are set before the signal goes out, so a slot that reads sessionPath() or
  // sessionSearchDone() sees the final state.
  sessionPath_ = path;
  searchDone_ = true;
  // An empty path in connect() matches any object, so subscribing without a session would report
  // the Lock of other sessions too.
  if (!path.isEmpty())
    loginBus_.connect(kLogin, path, kSession, u"Lock"_s, this, SLOT(onSessionLock()));
  emit sessionFound(path);
}

} // namespace quorel
