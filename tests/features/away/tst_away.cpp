// When the application goes to the background: the rule over one change, the watch over real
// windows (offscreen) and the desktop, and the D-Bus side against a screen saver and a logind
// of the test's own on a private bus.

#include "features/away/away_rule.h"
#include "features/away/away_watch.h"
#include "features/away/desktop_signals.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <unistd.h>

using namespace quorel;
using namespace Qt::StringLiterals;

using Kind = AwayChange::Kind;
using Visibilities = QList<QWindow::Visibility>;

// QFETCH and addColumn carry values in a QVariant, so these types need a metatype. The macro
// specialises a template of Qt's global namespace and therefore stands outside any namespace.
Q_DECLARE_METATYPE(quorel::AwayChange::Kind)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QString kLogin = u"org.freedesktop.login1"_s;
const QString kManagerPath = u"/org/freedesktop/login1"_s;
const QString kManager = u"org.freedesktop.login1.Manager"_s;
const QString kSession = u"org.freedesktop.login1.Session"_s;
const QString kOwnSession = u"/org/freedesktop/login1/session/_33"_s;
// This path and the session path above lie below kManagerPath. One FakeLogin registered there with
// SubPath therefore also receives the calls made to the user object.
const QString kUserPath = u"/org/freedesktop/login1/user/_1000"_s;

/// A user's "Display" property as logind gives it: the session's id and path.
struct SessionRef
{
  QString id;
  QDBusObjectPath path;
};

// Qt D-Bus needs both stream operators before it can register the type. The begin and end calls
// make one D-Bus struct of a string and an object path, signature (so); without them two separate
// values would be written.
QDBusArgument& operator<<(QDBusArgument& out, const SessionRef& ref)
{
  out.beginStructure();
  out << ref.id << ref.path;
  out.endStructure();
  return out;
}

// Reads the fields in the order the writer above put them in; the two must be changed together.
const QDBusArgument& operator>>(const QDBusArgument& in, SessionRef& ref)
{
  in.beginStructure();
  in >> ref.id >> ref.path;
  in.endStructure();
  return in;
}

} // namespace

// The macro has to stand at global scope and before FakeLogin puts a SessionRef in a QVariant,
// which is why the unnamed namespace is closed here and opened again below.
Q_DECLARE_METATYPE(SessionRef)

namespace {

/// logind as far as finding a session goes: the process's session, the user and the user's
/// graphical session. Every question it was asked is kept, with its argument.
class FakeLogin : public QDBusVirtualObject
{
public:
  /// The answer to GetSessionByPID; empty: the process is in no session.
  QString processSession;
  /// The user's "Display" session ("/" for none); none: GetUser fails.
  std::optional<QString> display;
  // Filled before a question is judged, so questions that get an error are in the list too. The
  // tests compare the whole list, which checks the order of the search and where it stops.
  QStringList asked;

  // Introspection gets an empty description; the override exists because the base class declares
  // it pure virtual.
  QString introspect(const QString&) const override { return {}; }

  // Gets every call to the registered path and those below it. Returning true means that an answer
  // was sent; returning false makes Qt send the caller a D-Bus error.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
  {
    const QString member = message.member();
    // A call without arguments gives an invalid QVariant here, which turns into empty text. For a
    // property Get the first argument is the interface, so it is kept as "Get
    // org.freedesktop.login1.User" and the property name is not recorded.
    const QVariant first = message.arguments().value(0);
    asked << member + u' ' + first.toString();
    QDBusMessage reply;
    if (message.path() == kManagerPath && member == u"GetSessionByPID"_s) {
      reply = processSession.isEmpty()
                  ? message.createErrorReply(u"org.freedesktop.login1.NoSessionForPID"_s,
                                             u"not in a session"_s)
                  : message.createReply(QVariant::fromValue(QDBusObjectPath(processSession)));
    } else if (message.path() == kManagerPath && member == u"GetUser"_s) {
      // Here a missing `display` is an error, while "/" still lets GetUser succeed and shows up in
      // the next question. That keeps "unknown user" apart from "user without a graphical
      // session".
      reply = !display ? message.createErrorReply(u"org.freedesktop.login1.NoSuchUser"_s,
                                                  u"no such user"_s)
                       : message.createReply(QVariant::fromValue(QDBusObjectPath(kUserPath)));
    } else if (message.path() == kUserPath && member == u"Get"_s && display &&
               message.arguments().value(1).toString() == u"Display"_s) {
      // The id stays "c2" whatever the path is; a test varies the path alone.
      const SessionRef ref{u"c2"_s, QDBusObjectPath(*display)};
      // A property Get answers with a variant, so the struct is wrapped in a QDBusVariant. Sent
      // bare, the reply would have the signature (so) instead of v.
      reply = message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(ref))));
    } else {
      return false;
    }
    return connection.send(reply);
  }
};

/// Everything a desktop says, in order ("saver on", "locked", "sleep off", ...). Made before
/// the desktop it follows, so that it outlives it.
struct Heard
{
  QStringList said;

  // The lambdas hold a plain pointer to this object and have no context object, so the connections
  // end when the desktop is destroyed, not when this object is.
  void follow(DesktopSignals& desktop)
  {
    QObject::connect(&desktop, &DesktopSignals::screenSaverChanged,
                     [this](bool on) { said.append(on ? u"saver on"_s : u"saver off"_s); });
    QObject::connect(&desktop, &DesktopSignals::sessionLocked,
                     [this] { said.append(u"locked"_s); });
    QObject::connect(&desktop, &DesktopSignals::sleepChanged,
                     [this](bool on) { said.append(on ? u"sleep on"_s : u"sleep off"_s); });
  }
};

// FakeLogin keeps arguments as text, so the process id is compared as text as well.
QString pidText()
{
  return QString::number(QCoreApplication::applicationPid());
}

} // namespace

// Qt Test runs each slot once per row of the table that its "_data" twin fills. The rule is tested
// as a plain function, the watch with windows and emitted signals, and the D-Bus side with new
// connections per row on one shared daemon.
class TestAway : public QObject
{
  Q_OBJECT

private:
  // Started by the first test that needs a bus and kept for all later rows.
  QProcess bus_;
  // Empty until the daemon has printed its address, which is how startBus knows whether it still
  // has work to do.
  QString address_;
  // Numbers the connection names. Qt hands back the existing connection when a name is used again,
  // so a row would otherwise share a connection with an earlier one.
  int connections_ = 0;

  /// A private bus of the test's own: nothing else hears its screen saver and logind.
  bool startBus()
  {
    if (!address_.isEmpty())
      return true;
    // With --nofork the daemon stays the child of this process, so terminate() reaches it.
    // --print-address=1 writes the address to standard output, where readLine picks it up.
    bus_.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
    if (!bus_.waitForStarted(5000))
      return false;
    // The address may arrive in pieces, so the loop waits for a whole line. The 5 s limit holds
    // for each wait, not for the loop as a whole.
    while (!bus_.canReadLine()) {
      if (!bus_.waitForReadyRead(5000))
        return false;
    }
    address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    return !address_.isEmpty();
  }

  // The names look like "login-1" and "client-2". Each call opens a connection of its own, so the
  // bus sees the roles as separate programs.
  QDBusConnection joinBus(const QString& role)
  {
    return QDBusConnection::connectToBus(address_, role + u'-' + QString::number(++connections_));
  }

  /// Waits until the bus has passed on everything `bus` sent so far: the bus keeps the order
  /// of one connection's messages, so an answer to a later call comes after them.
  static void roundTrip(const QDBusConnection& bus)
  {
    // The bus daemon answers GetId itself, so no service has to be there, and the answer is not
    // looked at. The call blocks without running the event loop: signals that came in meanwhile
    // are still to be delivered by later event processing.
    bus.call(QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                            u"org.freedesktop.DBus"_s, u"GetId"_s));
  }

private slots:
  // Runs once before the tests. Without the registration Qt could not write a SessionRef into
  // FakeLogin's reply.
  void initTestCase() { qDBusRegisterMetaType<SessionRef>(); }

  void cleanupTestCase()
  {
    // A run of selected tests may not have started the bus at all.
    if (bus_.state() != QProcess::NotRunning) {
      bus_.terminate();
      bus_.waitForFinished(3000);
    }
  }

  // Each row is a complete change, but its verdict comes from the fields its kind uses. The others
  // get fixed fillers, such as an active application and `on` true for the window rows.
  void rule_data()
  {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Visibilities>("before");
    QTest::addColumn<Visibilities>("after");
    QTest::addColumn<Qt::ApplicationState>("state");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("away");
    const auto windows = [](const char* name, Visibilities before, Visibilities after, bool away) {
      QTest::newRow(name) << Kind::Windows << before << after << Qt::ApplicationActive << true
                          << away;
    };
    windows("the only window minimised", {QWindow::Windowed}, {QWindow::Minimized}, true);
    windows("hidden to the tray, the room window minimised already",
            {QWindow::Maximized, QWindow::Minimized}, {QWindow::Hidden, QWindow::Minimized}, true);
    // A closed window drops out of the list, so the two lists may differ in length: {Hidden,
    // FullScreen} becomes {Hidden}, and nothing is left on screen.
    windows("the last window on screen closes", {QWindow::Hidden, QWindow::FullScreen},
            {QWindow::Hidden}, true);
    // An empty list after the change counts as away because a window was on screen before it. The
    // row "no windows at all" has nothing on screen before either and gives false.
    windows("the only window closes", {QWindow::Windowed}, {}, true);
    windows("one of two minimised", {QWindow::Windowed, QWindow::Windowed},
            {QWindow::Minimized, QWindow::Windowed}, false);
    windows("a full-screen window stays on screen", {QWindow::Windowed, QWindow::FullScreen},
            {QWindow::Hidden, QWindow::FullScreen}, false);
    windows("all were away already", {QWindow::Minimized, QWindow::Windowed},
            {QWindow::Minimized, QWindow::Windowed}, false);
    // Going away is a step from "something on screen" to "nothing on screen". Here nothing was on
    // screen before, so one more window hiding is no new departure.
    windows("away already, one more hides", {QWindow::Minimized, QWindow::Minimized},
            {QWindow::Hidden, QWindow::Minimized}, false);
    windows("a minimised window comes back", {QWindow::Minimized}, {QWindow::Windowed}, false);
    windows("the first window appears", {}, {QWindow::Windowed}, false);
    windows("no windows at all", {}, {}, false);

    const auto state = [](const char* name, Qt::ApplicationState state, bool away) {
      QTest::newRow(name) << Kind::ApplicationState << Visibilities{} << Visibilities{} << state
                          << true << away;
    };
    // Losing the focus is not leaving: the windows may still be in plain view beside the other
    // program.
    state("another program has the focus", Qt::ApplicationInactive, false);
    state("back in front", Qt::ApplicationActive, false);
    state("hidden by the platform", Qt::ApplicationHidden, true);
    state("suspended", Qt::ApplicationSuspended, true);

    // These kinds are judged by `on` alone, as the window lists stay empty and the application
    // active. SessionLock has no "off" row, matching sessionLocked, which carries no argument.
    const auto desktop = [](const char* name, Kind kind, bool on, bool away) {
      QTest::newRow(name) << kind << Visibilities{} << Visibilities{} << Qt::ApplicationActive << on
                          << away;
    };
    desktop("screen saver on", Kind::ScreenSaver, true, true);
    desktop("screen saver off", Kind::ScreenSaver, false, false);
    desktop("session locked", Kind::SessionLock, true, true);
    desktop("about to sleep", Kind::Sleep, true, true);
    desktop("woken up", Kind::Sleep, false, false);
  }

  void rule()
  {
    QFETCH(Kind, kind);
    QFETCH(Visibilities, before);
    QFETCH(Visibilities, after);
    QFETCH(Qt::ApplicationState, state);
    QFETCH(bool, on);
    // Designated initialisers have to follow the order in which AwayChange declares its fields.
    QTEST(goesAway({.kind = kind, .before = before, .after = after, .state = state, .on = on}),
          "away");
  }

  // Turns of the event loop over three windows: in each, actions on windows ("show0",
  // "min1", "restore0", "hide2", "close1"), then the count of times the program went away.
  void watchJudgesTheWindows_data()
  {
    // The two lists run in parallel: awayAfter[n] is the total count once turn n is over, not the
    // number added by that turn.
    QTest::addColumn<QStringList>("turns");
    QTest::addColumn<QList<int>>("awayAfter");
    // Traced: min0 leaves window 1 on screen (0), min1 takes the last one (1), restore0 brings one
    // back and adds nothing (1), and hide0 takes the last one again (2), since window 1 is still
    // minimised.
    QTest::newRow("one window minimised, then the other")
        << QStringList{u"show0 show1"_s, u"min0"_s, u"min1"_s, u"restore0"_s, u"hide0"_s}
        << QList<int>{0, 0, 1, 1, 2};
    QTest::newRow("the main window hidden to the tray, a room window minimised")
        << QStringList{u"show0 show1"_s, u"min1"_s, u"hide0"_s} << QList<int>{0, 0, 1};
    QTest::newRow("the last window on screen closes")
        << QStringList{u"show0 show1 show2"_s, u"hide0 min2"_s, u"close1"_s} << QList<int>{0, 0, 1};
    // A judgement after every single action would count an absence between hide0 and show1. Judged
    // at the end of the turn, a window is on screen each time and the count stays 0.
    QTest::newRow("one hidden while another is shown in the same turn")
        << QStringList{u"show0"_s, u"hide0 show1"_s, u"hide1 show2"_s} << QList<int>{0, 0, 0};
    // All three windows leave in one turn and count once. Hiding window 1 and closing window 0
    // afterwards happen with nothing on screen, so the count stays 1.
    QTest::newRow("away once, however many windows leave")
        << QStringList{u"show0 show1 show2"_s, u"hide0 min1 hide2"_s, u"hide1"_s, u"close0"_s}
        << QList<int>{0, 1, 1, 1};
  }

  void watchJudgesTheWindows()
  {
    QFETCH(QStringList, turns);
    QFETCH(QList<int>, awayAfter);
    // Declared before the windows so that it is destroyed after them and still exists when the
    // remaining ones go away at the end of the test.
    AwayWatch watch;
    QSignalSpy away(&watch, &AwayWatch::wentAway);
    std::vector<std::unique_ptr<QWindow>> windows;
    // Keyed by window number, so values() lists the states in the order in which the windows were
    // handed to the watch, with closed ones left out.
    QMap<int, QWindow::Visibility> expected;
    for (int i = 0; i < 3; ++i) {
      windows.push_back(std::make_unique<QWindow>());
      windows.back()->resize(200, 200);
      watch.watchWindow(windows.back().get());
      expected.insert(i, QWindow::Hidden);
    }
    for (int turn = 0; turn < turns.size(); ++turn) {
      for (const QString& action : turns[turn].split(u' ')) {
        // The last character is the window number ("min1" gives 1), which limits a row to single
        // digits.
        const int i = action.right(1).toInt();
        QWindow* window = windows[i].get();
        if (action.startsWith(u"show"_s)) {
          window->show();
          expected[i] = QWindow::Windowed;
        } else if (action.startsWith(u"min"_s)) {
          window->showMinimized();
          expected[i] = QWindow::Minimized;
        } else if (action.startsWith(u"restore"_s)) {
          window->showNormal();
          expected[i] = QWindow::Windowed;
        } else if (action.startsWith(u"hide"_s)) {
          window->hide();
          expected[i] = QWindow::Hidden;
        } else if (action.startsWith(u"close"_s)) {
          // Closing means destroying the window. Its empty place stays in the vector, so the
          // numbers of the other windows do not shift.
          windows[i].reset();
          expected.remove(i);
        }
      }
      // Ends the turn. The actions above ran without event processing in between, so the watch
      // gets to judge them together.
      QCoreApplication::processEvents();
      // Waits until the watch sees the expected states; the count below would mean little before
      // that.
      QTRY_COMPARE(watch.windows(), expected.values());
      QVERIFY2(away.size() == awayAfter[turn],
               qPrintable(u"turn %1: away %2 times"_s.arg(turn).arg(away.size())));
    }
  }

  // Back after away: once a window of the program is on screen and active again; never without
  // having been away.
  void watchSeesTheReturn()
  {
    AwayWatch watch;
    QSignalSpy away(&watch, &AwayWatch::wentAway);
    QSignalSpy back(&watch, &AwayWatch::cameBack);
    QWindow window;
    window.resize(200, 200);
    watch.watchWindow(&window);
    window.show();
    window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The first activation must not pass for a return. The short wait gives a late signal time to
    // arrive before the zero is checked.
    QTest::qWait(20);
    QCOMPARE(back.size(), 0);

    window.showMinimized();
    QTRY_COMPARE(away.size(), 1);
    window.showNormal();
    window.requestActivate();
    QTRY_COMPARE(back.size(), 1);
    // A second cameBack for the same return would arrive during this wait and break the next
    // check.
    QTest::qWait(20);
    QCOMPARE(back.size(), 1);
  }

  // Each source of the watch, as the platform and the desktop report it.
  void watchHearsTheDesktop_data()
  {
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("away");
    QTest::newRow("another program has the focus") << u"inactive"_s << false;
    QTest::newRow("hidden by the platform") << u"hidden"_s << true;
    QTest::newRow("suspended") << u"suspended"_s << true;
    QTest::newRow("screen saver on") << u"saver on"_s << true;
    QTest::newRow("screen saver off") << u"saver off"_s << false;
    QTest::newRow("session locked") << u"locked"_s << true;
    QTest::newRow("about to sleep") << u"sleep on"_s << true;
    QTest::newRow("woken up") << u"sleep off"_s << false;
  }

  void watchHearsTheDesktop()
  {
    QFETCH(QString, event);
    AwayWatch watch;
    QSignalSpy away(&watch, &AwayWatch::wentAway);
    {
      // The inner block destroys the desktop before the watch, so the watch has to cope with
      // outliving what it listens to. The base class suffices as a desktop, and no bus is needed.
      DesktopSignals desktop;
      watch.listen(desktop);
      // Emitting the application's signal by hand reaches the watch as a real change would, but
      // leaves QGuiApplication::applicationState() as it is.
      if (event == u"inactive"_s)
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
      else if (event == u"hidden"_s)
        emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
      else if (event == u"suspended"_s)
        emit qGuiApp->applicationStateChanged(Qt::ApplicationSuspended);
      else if (event.startsWith(u"saver"_s))
        emit desktop.screenSaverChanged(event.endsWith(u"on"_s));
      else if (event == u"locked"_s)
        emit desktop.sessionLocked();
      else if (event.startsWith(u"sleep"_s))
        emit desktop.sleepChanged(event.endsWith(u"on"_s));
      QTEST(away.size() == 1, "away");
    }
  }

  // How the program's login session is found: its own, else the user's graphical session;
  // only that session's Lock counts.
  void findsTheLoginSession_data()
  {
    // "found" is the path the search must end with, empty for none, and "asked" is the exact list
    // of questions in order.
    QTest::addColumn<bool>("logind");
    QTest::addColumn<QString>("processSession");
    QTest::addColumn<std::optional<QString>>("display");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QStringList>("asked");
    const QString askPid = u"GetSessionByPID "_s + pidText();
    const QString askUser = u"GetUser "_s + QString::number(::getuid());
    const QString askDisplay = u"Get org.freedesktop.login1.User"_s;
    // A graphical session is on offer here as well. It must not be asked for, because the first
    // answer already settles the search.
    QTest::newRow("the process's own session")
        << true << kOwnSession << std::optional<QString>(u"/org/freedesktop/login1/session/c2"_s)
        << kOwnSession << QStringList{askPid};
    QTest::newRow("started outside a session: the user's graphical session")
        << true << QString() << std::optional<QString>(u"/org/freedesktop/login1/session/c2"_s)
        << u"/org/freedesktop/login1/session/c2"_s << QStringList{askPid, askUser, askDisplay};
    // logind's "/" must come out as an empty path, not as a session named "/".
    QTest::newRow("no graphical session") << true << QString() << std::optional<QString>(u"/"_s)
                                          << QString() << QStringList{askPid, askUser, askDisplay};
    QTest::newRow("logind does not know the user") << true << QString() << std::optional<QString>()
                                                   << QString() << QStringList{askPid, askUser};
    // Nobody owns the service name, yet the search still has to end and report an empty path.
    QTest::newRow("no logind on the bus")
        << false << QString() << std::optional<QString>() << QString() << QStringList{};
  }

  void findsTheLoginSession()
  {
    QFETCH(bool, logind);
    QFETCH(QString, found);
    QVERIFY2(startBus(), "dbus-daemon did not start");
    QDBusConnection login = joinBus(u"login"_s);
    QDBusConnection client = joinBus(u"client"_s);
    QVERIFY(login.isConnected() && client.isConnected());
    FakeLogin fake;
    QFETCH(QString, processSession);
    QFETCH(std::optional<QString>, display);
    fake.processSession = processSession;
    fake.display = display;
    if (logind) {
      // SubPath lets one object answer for the manager and for the user below it. It is registered
      // before the name is taken, so whoever sees the name finds the object in place.
      QVERIFY(login.registerVirtualObject(kManagerPath, &fake, QDBusConnection::SubPath));
      QVERIFY(login.registerService(kLogin));
    }
    // Connections stay open between rows, so without this the name would still be owned when the
    // "no logind" row runs. The guard is declared after `fake` and thus runs before `fake` is
    // destroyed, while the object can still be unregistered.
    auto release = qScopeGuard([&] {
      login.unregisterService(kLogin);
      login.unregisterObject(kManagerPath, QDBusConnection::UnregisterTree);
    });

    Heard heard;
    DBusDesktopSignals desktop(client, client);
    heard.follow(desktop);
    // The spy is made after the constructor has run, so this relies on the search ending in a
    // later turn of the event loop, even when no logind is there.
    QSignalSpy done(&desktop, &DBusDesktopSignals::sessionFound);
    QVERIFY(done.wait(5000));
    QCOMPARE(done.size(), 1);
    QVERIFY(desktop.sessionSearchDone());
    QCOMPARE(desktop.sessionPath(), found);
    QCOMPARE(done[0][0].toString(), found);
    QTEST(fake.asked, "asked");

    // A Lock of another session, then of the one found (when one was).
    roundTrip(client); // the subscription to the session's Lock has reached the bus
    // The foreign Lock goes first. Were it heard too, the list would hold "locked" twice, or once
    // in the rows where no session was found.
    for (const QString& path : {u"/org/freedesktop/login1/session/_9"_s, found}) {
      if (path.isEmpty())
        continue;
      QVERIFY(login.send(QDBusMessage::createSignal(path, kSession, u"Lock"_s)));
    }
    // The order matters: first the bus has taken the signals from the sender, then it has passed
    // them on to the client.
    roundTrip(login);
    roundTrip(client);
    QTRY_COMPARE(heard.said, found.isEmpty() ? QStringList{} : QStringList{u"locked"_s});
  }

  // What reaches the program of the desktop's signals: by sender (the owner of the service's
  // name or a stranger), object, interface, member and argument.
  void hearsTheDesktop_data()
  {
    // "sender" names the connection the signal is sent from, so equal signals can come from the
    // owner of a service name or from a program without it.
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QStringList>("said");
    const QString fdo = u"org.freedesktop.ScreenSaver"_s;
    const QString gnome = u"org.gnome.ScreenSaver"_s;
    const QString changed = u"ActiveChanged"_s;
    QTest::newRow("the freedesktop screen saver comes on")
        << u"saver"_s << u"/org/freedesktop/ScreenSaver"_s << fdo << changed << QVariant(true)
        << QStringList{u"saver on"_s};
    QTest::newRow("the freedesktop screen saver goes off")
        << u"saver"_s << u"/org/freedesktop/ScreenSaver"_s << fdo << changed << QVariant(false)
        << QStringList{u"saver off"_s};
    QTest::newRow("the GNOME screen saver comes on")
        << u"saver"_s << u"/org/gnome/ScreenSaver"_s << gnome << changed << QVariant(true)
        << QStringList{u"saver on"_s};
    // The object path does not matter for a screen saver; the interface and the owner of the name
    // do.
    QTest::newRow("a screen saver that sends from another object")
        << u"saver"_s << u"/ScreenSaver"_s << fdo << changed << QVariant(true)
        << QStringList{u"saver on"_s};
    QTest::newRow("a screen saver signal from a program that does not own the name")
        << u"stranger"_s << u"/org/freedesktop/ScreenSaver"_s << fdo << changed << QVariant(true)
        << QStringList{};
    // Text in place of the boolean must be dropped, not converted to on or off.
    QTest::newRow("a screen saver signal of the wrong shape")
        << u"saver"_s << u"/org/freedesktop/ScreenSaver"_s << fdo << changed << QVariant(u"yes"_s)
        << QStringList{};
    QTest::newRow("the session is locked") << u"login"_s << kOwnSession << kSession << u"Lock"_s
                                           << QVariant() << QStringList{u"locked"_s};
    QTest::newRow("the session is unlocked")
        << u"login"_s << kOwnSession << kSession << u"Unlock"_s << QVariant() << QStringList{};
    QTest::newRow("another session is locked")
        << u"login"_s << u"/org/freedesktop/login1/session/_9"_s << kSession << u"Lock"_s
        << QVariant() << QStringList{};
    QTest::newRow("a lock from a program that is not logind")
        << u"stranger"_s << kOwnSession << kSession << u"Lock"_s << QVariant() << QStringList{};
    QTest::newRow("the system is about to sleep")
        << u"login"_s << kManagerPath << kManager << u"PrepareForSleep"_s << QVariant(true)
        << QStringList{u"sleep on"_s};
    QTest::newRow("the system woke up")
        << u"login"_s << kManagerPath << kManager << u"PrepareForSleep"_s << QVariant(false)
        << QStringList{u"sleep off"_s};
    QTest::newRow("sleep from a program that is not logind")
        << u"stranger"_s << kManagerPath << kManager << u"PrepareForSleep"_s << QVariant(true)
        << QStringList{};
  }

  void hearsTheDesktop()
  {
    QFETCH(QString, sender);
    QFETCH(QString, path);
    QFETCH(QString, interface);
    QFETCH(QString, member);
    QFETCH(QVariant, argument);
    QVERIFY2(startBus(), "dbus-daemon did not start");
    QDBusConnection saver = joinBus(u"saver"_s);
    QDBusConnection login = joinBus(u"login"_s);
    QDBusConnection stranger = joinBus(u"stranger"_s);
    QDBusConnection client = joinBus(u"client"_s);
    // Any name other than "saver" and "login" selects the connection that owns no service.
    QDBusConnection& from = sender == u"saver"_s ? saver : sender == u"login"_s ? login : stranger;
    FakeLogin fake;
    fake.processSession = kOwnSession;
    QVERIFY(login.registerVirtualObject(kManagerPath, &fake, QDBusConnection::SubPath));
    QVERIFY(login.registerService(kLogin));
    QVERIFY(saver.registerService(u"org.freedesktop.ScreenSaver"_s));
    // One connection owns both screen saver names, so the "saver" rows differ in path and
    // interface but not in sender.
    QVERIFY(saver.registerService(u"org.gnome.ScreenSaver"_s));
    auto release = qScopeGuard([&] {
      login.unregisterService(kLogin);
      login.unregisterObject(kManagerPath, QDBusConnection::UnregisterTree);
      saver.unregisterService(u"org.freedesktop.ScreenSaver"_s);
      saver.unregisterService(u"org.gnome.ScreenSaver"_s);
    });

    Heard heard;
    DBusDesktopSignals desktop(client, client);
    heard.follow(desktop);
    // The session's Lock can be subscribed to once its path is known, so the search has to be over
    // before a signal is sent.
    QTRY_VERIFY(desktop.sessionSearchDone());
    QCOMPARE(desktop.sessionPath(), kOwnSession);
    // Makes sure the subscriptions are in force on the bus; a signal sent earlier could be lost.
    roundTrip(client);

    QDBusMessage message = QDBusMessage::createSignal(path, interface, member);
    // An invalid QVariant stands for a signal without arguments, as Lock and Unlock are sent here.
    if (argument.isValid())
      message << argument;
    QVERIFY(from.send(message));
    roundTrip(from);
    roundTrip(client);
    // Delivers what has arrived before comparing. For rows that expect silence the list is equal
    // from the start, so a wrongly accepted signal has to get its chance first.
    QCoreApplication::processEvents();
    QFETCH(QStringList, said);
    QTRY_COMPARE(heard.said, said);
  }
};

// Creates a GUI application, which the QWindow tests need.
QTEST_MAIN(TestAway)
#include "tst_away.moc"
