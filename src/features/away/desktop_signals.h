#pragma once

// What the desktop says about the user's session that sends the application to the
// background: the screen saver, the session's lock, the system going to sleep.
//
//   DBusDesktopSignals desktop(QDBusConnection::sessionBus(), QDBusConnection::systemBus());
//   connect(&desktop, &DesktopSignals::sessionLocked, ...);
//
// DesktopSignals itself says nothing: it is the interface (tests emit its signals by hand).
// DBusDesktopSignals listens on D-Bus:
// - the screen savers on the session bus: ActiveChanged(b) of org.freedesktop.ScreenSaver and
//   of org.gnome.ScreenSaver, from whichever program owns that name;
// - logind (org.freedesktop.login1) on the bus given for it, the system bus in the program:
//   Lock of the login session this program runs in, and the manager's PrepareForSleep(b).
//
// The session is the process's own (GetSessionByPID); a program started outside any session
// (by the user's service manager, as desktops start applications) takes the user's graphical
// session (the "Display" of its user, GetUser). Until logind has answered, and when it has
// none to give, only the screen savers and sleep are heard. A bus that is not connected
// simply says nothing.

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

class QDBusMessage;
class QDBusPendingCall;

namespace quorel {

class DesktopSignals : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;

signals:
  /// The screen saver came on (true) or went off (false).
  void screenSaverChanged(bool active);
  /// The login session was locked.
  void sessionLocked();
  /// The system is about to sleep (true) or has woken up (false).
  void sleepChanged(bool sleeping);
};

class DBusDesktopSignals : public DesktopSignals
{
  Q_OBJECT
public:
  /// `sessionBus` carries the screen savers' signals, `loginBus` logind's.
  DBusDesktopSignals(QDBusConnection sessionBus, QDBusConnection loginBus,
                     QObject* parent = nullptr);

  /// The object path of the login session whose Lock counts; empty until it is known, and
  /// when there is none.
  QString sessionPath() const { return sessionPath_; }
  /// True once the search for the session has ended, found or not.
  bool sessionSearchDone() const { return searchDone_; }

signals:
  /// The search for the session has ended; `path` is empty when none was found.
  void sessionFound(const QString& path);

private slots:
  void onScreenSaverActive(bool active);
  void onSessionLock();
  void onPrepareForSleep(bool start);

private:
  void askSessionOfProcess();
  void askDisplaySession();
  void askDisplayOf(const QString& userPath);
  void useSession(const QString& path);
  void whenAnswered(const QDBusPendingCall& call, std::function<void(const QDBusMessage&)> done);

  QDBusConnection sessionBus_;
  QDBusConnection loginBus_;
  QString sessionPath_;
  bool searchDone_ = false;
};

} // namespace quorel
