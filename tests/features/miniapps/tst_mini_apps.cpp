// The open mini apps of a window: its sessions and their labels, the state every operation
// leaves, the native window's calls as the host's dispatch receives them, and the registry of
// the pages' menus.

#include "base/method_channel.h"
#include "base/scope.h"
#include "features/miniapps/mini_app_chrome.h"
#include "features/miniapps/mini_app_menus.h"
#include "features/miniapps/mini_apps.h"
#include "features/resolve/deep_links.h"
#include "host/window_channel.h"
#include "l10n/s.h"
#include "shell/windows/window_calls.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;

namespace {

/// The host's side of "quorel/window" over a window that writes down what it was asked.
struct HostWindow : host::WindowControl
{
  // Holds what the host was asked, in the order it arrived. An empty list after an operation
  // therefore proves that the native window was left alone.
  QStringList calls;
  bool fullScreen = false;
  bool serves = true;

  void setTitle(const QString& title) override { calls << u"title:"_s + title; }
  void close() override { calls << u"close"_s; }
  bool isFullScreen() const override { return fullScreen; }
  // Keeps the flag in step with the request, so isFullScreen() answers as a real window would. The
  // dispatch can then tell a change from a repeat: the windowCalls row that turns full screen off
  // when it is already off expects no entry here.
  void setFullScreen(bool on) override
  {
    fullScreen = on;
    calls << (on ? u"fullScreen:on"_s : u"fullScreen:off"_s);
  }
  void minimize() override { calls << u"minimize"_s; }
  void activate() override { calls << u"activate"_s; }
};

/// A window's scope whose window channel is served by `host` (or by nothing, or by a host
/// that serves no method at all).
struct Window
{
  enum class Host
  {
    serving,
    notImplementing,
    none
  };

  // The handler captures this, so a Window has to stay where it was built for as long as its
  // channel is in use. The tests keep it as a local for that reason.
  explicit Window(Host kind = Host::serving)
  {
    MethodChannel& channel = scope.read(methodChannelsProvider).channel(channel_names::window);
    // Leaves the channel without a handler, so received stays empty and a call from the app side
    // finds nobody to answer.
    if (kind == Host::none)
      return;
    channel.setHandler([this, kind](const QString& method, const QVariant& argument) {
      // Written down before the answer is chosen, so a call to a host that implements nothing is
      // still logged. A bool argument reads as "true" or "false", and a call without an argument
      // leaves nothing after the colon, as in "activate:".
      received << method + u':' + argument.toString();
      return kind == Host::serving ? host::handleWindowCall(&host, method, argument)
                                   : MethodResult::notImplemented();
    });
  }

  // The channel the constructor served, used by the tests in the other direction: send() plays the
  // native side telling the app something, such as "fullScreenExited".
  MethodChannel& channel()
  {
    return scope.read(methodChannelsProvider).channel(channel_names::window);
  }
  MiniAppsNotifier& apps() { return scope.read(miniAppsProvider); }

  // Owns the providers, so two Windows share neither notifier nor channel nor session numbers.
  Scope scope;
  HostWindow host;
  QStringList received; // "method:argument" as the channel carried them
};

// A launch with the fields these tests vary. The bot name is filled in so that a label exists by
// default; tests of the fallbacks overwrite it.
MiniAppLaunch launchOf(qint64 bot, const QString& url, const QString& startParam = {})
{
  MiniAppLaunch launch;
  launch.botId = bot;
  launch.url = url;
  launch.botName = u"Bot"_s;
  launch.startParam = startParam;
  return launch;
}

/// The app `i` of a table row: bot 10 + i at its own address.
MiniAppLaunch appNumber(int i)
{
  return launchOf(10 + i, u"https://app.example/"_s + QString::number(i));
}

// The frame set before each operation. Its values are distinct and ordinary, so a row that expects
// it back shows that the operation did not touch the frame.
const QRectF kStartFrame(10, 20, 300, 400);

} // namespace

// Lets an optional rectangle travel through QVariant, which the data columns of panelFrame and
// resizeHandles need.
Q_DECLARE_METATYPE(std::optional<QRectF>)

class TestMiniApps : public QObject
{
  Q_OBJECT

private slots:
  // Each operation from a prepared state: apps 0..count-1 opened (app i: bot 10+i), `active`
  // in front, the frame set, then minimised or full screen. Results name apps by number, a new
  // session as 99, none as -1.
  void operations_data()
  {
    // The first four columns prepare the state and the fifth names the operation. The rest are
    // expectations checked with QTEST, which looks them up by column name, so the names here must
    // match those in operations().
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("active");
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<bool>("fullscreen");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QList<int>>("apps");
    QTest::addColumn<int>("nowActive");
    QTest::addColumn<bool>("nowMinimized");
    QTest::addColumn<bool>("nowFullscreen");
    QTest::addColumn<QRectF>("frame");
    // Just the calls caused by the operation itself, because the log is cleared after the
    // preparation.
    QTest::addColumn<QStringList>("host");
    // How often changed() is emitted: once for an operation that does something, however many
    // fields it moves, and not at all for one that changes nothing.
    QTest::addColumn<int>("changes");

    using L = QList<int>;
    const QStringList none;
    const QStringList leave{u"fullScreen:off"_s};
    const QStringList enter{u"fullScreen:on"_s};
    // Off any usual screen, with no width and a negative height. It is expected back unaltered,
    // since the notifier stores a frame as given and fitting is left to miniAppPanelFrame.
    const QRectF odd(-50, 5000, 0, -3);
    // The start parameter is not part of an app's identity: bot 11 at the same address gives back
    // session 1, brings it to the front and ends the minimised state.
    QTest::newRow("open known") << 3 << 0 << true << false << u"open app 1, other start"_s
                                << L{0, 1, 2} << 1 << false << false << kStartFrame << none << 1;
    // Switching apps keeps full screen and makes no host call, because the window is already in
    // that mode.
    QTest::newRow("open known in full screen")
        << 3 << 0 << false << true << u"open app 2"_s << L{0, 1, 2} << 2 << false << true
        << kStartFrame << none << 1;
    // A session is reused when both bot and address match. Here the bot is the same but "?x" makes
    // another address, so a new session is appended; the next row varies the bot instead.
    QTest::newRow("open same bot, other address")
        << 2 << 0 << true << false << u"open app 1 elsewhere"_s << L{0, 1, 99} << 99 << false
        << false << kStartFrame << none << 1;
    QTest::newRow("open other bot, same address")
        << 2 << 0 << false << false << u"open app 1 by bot 77"_s << L{0, 1, 99} << 99 << false
        << false << kStartFrame << none << 1;
    QTest::newRow("open new in full screen") << 1 << 0 << false << true << u"open new"_s << L{0, 99}
                                             << 99 << false << true << kStartFrame << none << 1;
    QTest::newRow("open first") << 0 << -1 << false << false << u"open new"_s << L{99} << 99
                                << false << false << kStartFrame << none << 1;
    // Closing the app in front hands over to the one that moves into its place: from 0, 1, 2 with
    // 1 closed, app 2 now stands at index 1. With the last one closed there is no such app, so the
    // new last one, app 1, takes over.
    QTest::newRow("close active middle") << 3 << 1 << false << false << u"close 1"_s << L{0, 2} << 2
                                         << false << false << kStartFrame << none << 1;
    QTest::newRow("close active last") << 3 << 2 << false << false << u"close 2"_s << L{0, 1} << 1
                                       << false << false << kStartFrame << none << 1;
    QTest::newRow("close active first") << 3 << 0 << false << false << u"close 0"_s << L{1, 2} << 1
                                        << false << false << kStartFrame << none << 1;
    // Closing an app in the background leaves the one in front alone.
    QTest::newRow("close inactive") << 3 << 0 << false << false << u"close 1"_s << L{0, 2} << 0
                                    << false << false << kStartFrame << none << 1;
    QTest::newRow("close keeps minimised") << 2 << 0 << true << false << u"close 1"_s << L{0} << 0
                                           << true << false << kStartFrame << none << 1;
    QTest::newRow("close keeps full screen") << 2 << 1 << false << true << u"close 1"_s << L{0} << 0
                                             << false << true << kStartFrame << none << 1;
    // With no app left there is nothing to show in full screen, so the native window is told to
    // leave it. The frame survives for the next app that opens.
    QTest::newRow("close the only one in full screen")
        << 1 << 0 << false << true << u"close 0"_s << L{} << -1 << false << false << kStartFrame
        << leave << 1;
    // The minimised flag is dropped with the last app, so an empty list is never left minimised.
    // The window was not in full screen, hence no host call.
    QTest::newRow("close the only one minimised")
        << 1 << 0 << true << false << u"close 0"_s << L{} << -1 << false << false << kStartFrame
        << none << 1;
    // A session this window does not list is ignored altogether: no signal, and full screen stays.
    QTest::newRow("close one not open") << 2 << 0 << false << true << u"close other"_s << L{0, 1}
                                        << 0 << false << true << kStartFrame << none << 0;
    QTest::newRow("minimize") << 2 << 1 << false << false << u"minimize"_s << L{0, 1} << 1 << true
                              << false << kStartFrame << none << 1;
    // Minimised and full screen exclude each other. Minimising ends full screen with one host
    // call, and both flags move under a single changed().
    QTest::newRow("minimize in full screen") << 2 << 1 << false << true << u"minimize"_s << L{0, 1}
                                             << 1 << true << false << kStartFrame << leave << 1;
    QTest::newRow("show") << 3 << 2 << true << false << u"show 0"_s << L{0, 1, 2} << 0 << false
                          << false << kStartFrame << none << 1;
    QTest::newRow("show in full screen") << 3 << 2 << false << true << u"show 1"_s << L{0, 1, 2}
                                         << 1 << false << true << kStartFrame << none << 1;
    QTest::newRow("frame of any size") << 1 << 0 << true << false << u"frame odd"_s << L{0} << 0
                                       << true << false << odd << none << 1;
    // The opposite direction of the same exclusion: entering full screen brings a minimised app
    // back.
    QTest::newRow("full screen while minimised")
        << 2 << 0 << true << false << u"fullscreen on"_s << L{0, 1} << 0 << false << true
        << kStartFrame << enter << 1;
    QTest::newRow("full screen off") << 2 << 0 << false << true << u"fullscreen off"_s << L{0, 1}
                                     << 0 << false << false << kStartFrame << leave << 1;
    // Asking for the mode already in force must not reach the host or emit anything, and it must
    // not undo the minimised state either.
    QTest::newRow("full screen off, already off")
        << 2 << 0 << true << false << u"fullscreen off"_s << L{0, 1} << 0 << true << false
        << kStartFrame << none << 0;
    QTest::newRow("full screen on, already on")
        << 2 << 0 << false << true << u"fullscreen on"_s << L{0, 1} << 0 << false << true
        << kStartFrame << none << 0;
    // The native window has already left full screen by itself, so the state follows without a
    // call back to the host. Answering with "fullScreen:off" would repeat what just happened.
    QTest::newRow("host left full screen") << 2 << 1 << false << true << u"host left"_s << L{0, 1}
                                           << 1 << false << false << kStartFrame << none << 1;
    QTest::newRow("host left, not full screen")
        << 2 << 1 << true << false << u"host left"_s << L{0, 1} << 1 << true << false << kStartFrame
        << none << 0;
    // Nothing in the state differs afterwards, yet changed() is emitted, so listeners get to read
    // the sessions' titles again.
    QTest::newRow("retitle") << 2 << 0 << false << true << u"retitle"_s << L{0, 1} << 0 << false
                             << true << kStartFrame << none << 1;
  }
  void operations()
  {
    QFETCH(int, count);
    QFETCH(int, active);
    QFETCH(bool, minimized);
    QFETCH(bool, fullscreen);
    QFETCH(QString, operation);

    Window w;
    MiniAppsNotifier& apps = w.apps();
    // Shares ownership of the sessions, so one that the notifier has closed can still be
    // dereferenced and found by index below.
    QList<std::shared_ptr<MiniAppSession>> opened;
    for (int i = 0; i < count; ++i)
      opened << apps.open(appNumber(i));
    // Opening puts the newest app in front, so the row's choice has to be shown explicitly. With
    // -1 there is no app to show.
    if (active >= 0)
      apps.show(*opened.at(active));
    apps.setFrame(kStartFrame);
    // Set before full screen because entering full screen clears the minimised flag. No row asks
    // for both.
    if (minimized)
      apps.minimize();
    if (fullscreen)
      apps.setFullscreen(true);
    // The preparation may itself have logged "fullScreen:on"; without this the host column would
    // include it. The spy is created after the preparation for the same reason.
    w.host.calls.clear();
    QSignalSpy changes(&apps, &MiniAppsNotifier::changed);

    std::shared_ptr<MiniAppSession> fresh;
    // Carries an id and an address that no row opens, so closing it must find no match in the
    // list.
    const MiniAppSession stranger(9999, appNumber(5));
    // Comparing shared pointers compares the objects' addresses: the very same session must come
    // back, not an equal one.
    if (operation == u"open app 1, other start")
      QCOMPARE(apps.open(launchOf(11, u"https://app.example/1"_s, u"other"_s)), opened.at(1));
    else if (operation == u"open app 2")
      QCOMPARE(apps.open(appNumber(2)), opened.at(2));
    else if (operation == u"open app 1 elsewhere")
      fresh = apps.open(launchOf(11, u"https://app.example/1?x"_s));
    else if (operation == u"open app 1 by bot 77")
      fresh = apps.open(launchOf(77, u"https://app.example/1"_s));
    else if (operation == u"open new")
      fresh = apps.open(launchOf(50, u"https://new.example/"_s));
    else if (operation.startsWith(u"close ") && operation != u"close other")
      apps.close(*opened.at(operation.sliced(6).toInt()));
    else if (operation == u"close other")
      apps.close(stranger);
    else if (operation == u"minimize")
      apps.minimize();
    else if (operation.startsWith(u"show "))
      apps.show(*opened.at(operation.sliced(5).toInt()));
    else if (operation == u"frame odd")
      apps.setFrame(QRectF(-50, 5000, 0, -3));
    else if (operation == u"fullscreen on")
      apps.setFullscreen(true);
    else if (operation == u"fullscreen off")
      apps.setFullscreen(false);
    else if (operation == u"host left")
      w.channel().send(u"fullScreenExited"_s);
    else if (operation == u"retitle")
      apps.retitle();
    else
      QFAIL("unknown operation");

    // Turns a session into the number a row uses. The null test comes first because fresh is null
    // in rows that open nothing new, and a null session would otherwise be counted as 99.
    const auto numberOf = [&](const std::shared_ptr<MiniAppSession>& session) {
      if (!session)
        return -1;
      if (session == fresh)
        return 99;
      return int(opened.indexOf(session));
    };
    const MiniApps& state = apps.state();
    QList<int> numbers;
    for (const auto& session : state.apps)
      numbers << numberOf(session);
    QTEST(numbers, "apps");
    // Asks the active field before current(), since current() falls back to the last app when
    // nothing is marked active and would hide a missing mark.
    QTEST(state.active ? numberOf(state.current()) : -1, "nowActive");
    QTEST(state.minimized, "nowMinimized");
    QTEST(state.fullscreen, "nowFullscreen");
    // Guards the dereference below; reading an empty optional would be undefined.
    QVERIFY(state.frame);
    QTEST(*state.frame, "frame");
    QTEST(w.host.calls, "host");
    QTEST(int(changes.size()), "changes");
  }

  // A reused session keeps the launch that opened it.
  void reopenKeepsTheFirstLaunch()
  {
    Window w;
    MiniAppLaunch first = launchOf(3, u"https://shop.example/app"_s, u"a"_s);
    first.buttonText = u"Shop"_s;
    const auto session = w.apps().open(first);
    // Differs from the first launch in start parameter, button text, room and origin, but not in
    // bot and address, so open() has to find the existing session and leave its launch untouched.
    MiniAppLaunch again = first;
    again.startParam = u"b"_s;
    again.buttonText = u"Store"_s;
    again.roomId = 8;
    again.from = MiniAppFrom::link;
    QCOMPARE(w.apps().open(again), session);
    QCOMPARE(session->launch(), first);
    QCOMPARE(w.apps().state().apps.size(), 1);
  }

  // Which session counts as the current one: the one whose id is marked active, else the last in
  // the list, else none. The fallback covers both an unset mark and a mark that matches no
  // session.
  void current_data()
  {
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("active"); // 0: none
    QTest::addColumn<int>("current");   // -1: none
    // Ids start at 1 and indexes at 0, so the active id 2 is found at index 1.
    QTest::newRow("matched") << 3 << qint64(2) << 1;
    // No session has id 77, so the last of three is taken, at index 2.
    QTest::newRow("unmatched") << 3 << qint64(77) << 2;
    QTest::newRow("no active") << 2 << qint64(0) << 1;
    QTest::newRow("no apps") << 0 << qint64(1) << -1;
  }
  void current()
  {
    QFETCH(int, count);
    QFETCH(qint64, active);
    MiniApps apps;
    for (int i = 0; i < count; ++i)
      apps.apps << std::make_shared<MiniAppSession>(i + 1, appNumber(i));
    // Zero stands for a row without a mark and leaves the optional empty instead of storing 0.
    if (active)
      apps.active = active;
    const std::shared_ptr<MiniAppSession> current = apps.current();
    QTEST(current ? int(apps.apps.indexOf(current)) : -1, "current");
  }

  // The label is the first text that is not empty, in the order button text, page title, bot name,
  // host of the address. With none of them it is empty.
  void labels_data()
  {
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("botName");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("label");
    // Capitals, a port and a query, so that the host row shows what is dropped: the label is
    // "shop.example", in lower case and without ":8443".
    const QString url = u"https://Shop.Example:8443/app?x=1"_s;
    QTest::newRow("button text") << u"Book"_s << u"Shop"_s << u"Bot"_s << url << u"Book"_s;
    QTest::newRow("title") << u""_s << u"Shop"_s << u"Bot"_s << url << u"Shop"_s;
    QTest::newRow("bot name") << u""_s << u""_s << u"Bot"_s << url << u"Bot"_s;
    QTest::newRow("host") << u""_s << u""_s << u""_s << url << u"shop.example"_s;
    // Text that yields no host gives an empty label rather than the raw text.
    QTest::newRow("no host") << u""_s << u""_s << u""_s << u"not an address"_s << u""_s;
    QTest::newRow("nothing") << u""_s << u""_s << u""_s << u""_s << u""_s;
    QTest::newRow("Persian") << u""_s << u""_s << u"ربات بلیت"_s << url << u"ربات بلیت"_s;
  }
  void labels()
  {
    QFETCH(QString, buttonText);
    QFETCH(QString, title);
    QFETCH(QString, botName);
    QFETCH(QString, url);
    MiniAppLaunch launch = launchOf(1, url);
    launch.botName = botName;
    launch.buttonText = buttonText;
    MiniAppSession session(1, launch);
    QSignalSpy titles(&session, &MiniAppSession::titleChanged);
    session.setTitle(title);
    // A new session's title is already empty, so setting an empty one is no change and emits
    // nothing.
    QCOMPARE(titles.size(), title.isEmpty() ? 0 : 1);
    QTEST(session.label(), "label");
    // The label must also be readable by name through Qt's property system, with the same value as
    // the getter.
    QCOMPARE(session.property("label").toString(), session.label());
  }

  // What a page writes on its session, as the chrome reads it.
  void pageFields()
  {
    MiniAppSession session(1, appNumber(0));
    QVERIFY(!session.backVisible());
    // Both callbacks start out empty and test as false, so a caller has to check before calling
    // them.
    QVERIFY(!session.onBack() && !session.onClose());
    QSignalSpy back(&session, &MiniAppSession::backVisibleChanged);
    session.setBackVisible(true);
    // The same value again is deliberate: the signal reports a change, so one emission is expected
    // for two calls.
    session.setBackVisible(true);
    QCOMPARE(back.size(), 1);
    int backs = 0;
    session.setOnBack([&] { ++backs; });
    // The getter returns the stored callable; the second pair of parentheses runs it.
    session.onBack()();
    QCOMPARE(backs, 1);
  }

  // Sessions are numbered by their window, whoever makes them; two windows count apart.
  void numbersPerWindow()
  {
    Window a;
    Window b;
    const auto first = a.apps().open(appNumber(0));
    // Made outside the notifier, so it is a new session although app 0 is already open in this
    // window. It draws on the same counter: if first is n, tab is n + 1 and second n + 2.
    const auto tab = newMiniAppSession(a.scope, appNumber(0)); // a chat's tab, say
    const auto second = a.apps().open(appNumber(1));
    QCOMPARE(tab->id(), first->id() + 1);
    QCOMPARE(second->id(), tab->id() + 1);
    // The other window's counter starts from the same point, so ids are unique within one window
    // and not across windows.
    QCOMPARE(b.apps().open(appNumber(0))->id(), first->id());
    // A closed session's number is not given again.
    a.apps().close(*second);
    // Opens the address that was just closed: a new session with the next number, n + 3 in the
    // count above. Reusing n + 2 would let something still keyed by the old id address the new
    // session.
    QCOMPARE(a.apps().open(appNumber(1))->id(), second->id() + 1);
  }

  // The window calls as the host's dispatch receives them.
  void windowCalls_data()
  {
    QTest::addColumn<QString>("call");
    // What travelled over the channel, as opposed to the next column, which is what the host's
    // dispatch made of it.
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QStringList>("host");
    QTest::newRow("full screen") << u"fullscreen on"_s << u"setFullScreen:true"_s
                                 << QStringList{u"fullScreen:on"_s};
    // The call is sent even so, and it is the dispatch that finds the window already out of full
    // screen and does nothing.
    QTest::newRow("full screen off, already off")
        << u"fullscreen off"_s << u"setFullScreen:false"_s << QStringList{};
    QTest::newRow("activate") << u"activate"_s << u"activate:"_s << QStringList{u"activate"_s};
    QTest::newRow("title") << u"title Shop"_s << u"setTitle:Shop - Quorel"_s
                           << QStringList{u"title:Shop - Quorel"_s};
    // An empty title leaves the bare application name, without the " - " separator.
    QTest::newRow("empty title") << u"title "_s << u"setTitle:Quorel"_s
                                 << QStringList{u"title:Quorel"_s};
    QTest::newRow("Persian title") << u"title فروشگاه"_s << u"setTitle:فروشگاه - Quorel"_s
                                   << QStringList{u"title:فروشگاه - Quorel"_s};
  }
  void windowCalls()
  {
    QFETCH(QString, call);
    QFETCH(QString, channel);
    Window w;
    WindowCalls& window = w.scope.read(windowCallsProvider);
    if (call == u"fullscreen on")
      window.setPlatformFullscreen(true);
    else if (call == u"fullscreen off")
      window.setPlatformFullscreen(false);
    else if (call == u"activate")
      window.activateOwnWindow();
    else if (call.startsWith(u"title "))
      window.setOwnWindowTitle(call.sliced(6));
    // Compares the whole list, so a second, superfluous call would fail as well.
    QCOMPARE(w.received, QStringList{channel});
    QTEST(w.host.calls, "host");
  }

  // "fullScreenExited" reaches the handler once per call; the host's other calls on the
  // channel, or a handler installed since, are not the old handler's.
  void fullscreenExit()
  {
    Window w;
    WindowCalls& window = w.scope.read(windowCallsProvider);
    int first = 0;
    int second = 0;
    window.onPlatformFullscreenExit([&] { ++first; });
    w.channel().send(u"fullScreenExited"_s);
    QCOMPARE(first, 1);
    // Names are matched exactly: another case, another name or an empty one must not count as an
    // exit, even with an argument attached.
    for (const QString& other : {u"fullscreenexited"_s, u"link"_s, u""_s})
      w.channel().send(other, true);
    QCOMPARE(first, 1);
    // Installing a handler replaces the one before it, so the next exit raises second and leaves
    // first at 1.
    window.onPlatformFullscreenExit([&] { ++second; });
    w.channel().send(u"fullScreenExited"_s);
    QCOMPARE(first, 1);
    QCOMPARE(second, 1);
    // An empty handler uninstalls the current one. The exit sent afterwards must pass without
    // calling anything.
    window.onPlatformFullscreenExit({});
    w.channel().send(u"fullScreenExited"_s);
    QCOMPARE(second, 1);
  }

  // The notifier's state moves on whatever the host answers; nothing is called back when the
  // host says the window left full screen.
  void hostsThatDoNotServe_data()
  {
    QTest::addColumn<int>("kind");
    // The enum travels as an int, which needs no metatype of its own, and is cast back when the
    // Window is built.
    QTest::newRow("not implemented") << int(Window::Host::notImplementing);
    QTest::newRow("no handler") << int(Window::Host::none);
    QTest::newRow("serving") << int(Window::Host::serving);
  }
  void hostsThatDoNotServe()
  {
    QFETCH(int, kind);
    Window w{Window::Host(kind)};
    MiniAppsNotifier& apps = w.apps();
    const auto session = apps.open(appNumber(0));
    apps.setFullscreen(true);
    // Holds for all three hosts: the state follows the request and does not wait for the host to
    // agree.
    QVERIFY(apps.state().fullscreen);
    // Drops the request that entered full screen, so the check below sees only what the exit
    // causes, which must be nothing.
    w.received.clear();
    w.channel().send(u"fullScreenExited"_s);
    QVERIFY(!apps.state().fullscreen);
    QVERIFY(w.received.isEmpty());
    apps.setFullscreen(true);
    apps.close(*session);
    QVERIFY(apps.state().apps.isEmpty() && !apps.state().fullscreen);
    // Nothing is compared here. These two calls just have to return normally when the host does
    // not implement them or is not there.
    w.scope.read(windowCallsProvider).activateOwnWindow();
    w.scope.read(windowCallsProvider).setOwnWindowTitle(u"Shop"_s);
  }

  // The handler the notifier installed dies with it: a later exit finds nothing to follow.
  void notifierGoneBeforeTheExit()
  {
    Window w;
    w.apps().setFullscreen(true);
    // Disposes of the notifier while its exit handler is installed. If the handler stayed behind,
    // the next send would run it on a destroyed object.
    w.scope.invalidate(miniAppsProvider);
    w.channel().send(u"fullScreenExited"_s);
    // Reads the provider again instead of keeping a reference across the invalidation, which would
    // dangle. The notifier found now is not in full screen.
    QVERIFY(!w.apps().state().fullscreen);
  }

  // Menus are registered per session id, and each registration gets a token. When two pages
  // register for one session the later one wins, and removing or ending a menu takes the token, so
  // a page that goes late cannot take away its successor's menu.
  void menus()
  {
    Window w;
    MiniAppMenus& menus = w.scope.read(miniAppMenusProvider);
    QStringList log;
    const quint64 older =
        menus.setPageMenu(1, [&](QPointF at) { log << u"older %1,%2"_s.arg(at.x()).arg(at.y()); });
    const quint64 newer =
        menus.setPageMenu(1, [&](QPointF at) { log << u"newer %1,%2"_s.arg(at.x()).arg(at.y()); });
    // Reaches the newer registration only, with the position passed through unchanged.
    menus.showMiniAppMenu(1, QPointF(3, 4));
    QCOMPARE(log, QStringList{u"newer 3,4"_s});
    menus.showMiniAppMenu(2, QPointF(3, 4)); // no page of session 2
    QCOMPARE(log.size(), 1);

    // The older page goes: the newer one's menu stays.
    menus.removePageMenu(1, older);
    QVERIFY(menus.hasPageMenu(1));

    // While the page's menu is open its opener closes it.
    menus.menuOpened(
        newer, [] { return QRectF(0, 0, 100, 100); },
        [&] { log << (menus.hasOpenMenu() ? u"closed, still held"_s : u"closed"_s); });
    // Acts as a toggle: with a menu open, the request closes it and opens nothing. The same
    // request right after it opens the menu again.
    menus.showMiniAppMenu(1, QPointF(5, 5));
    QCOMPARE(log.last(), u"closed"_s);
    QVERIFY(!menus.hasOpenMenu());
    menus.showMiniAppMenu(1, QPointF(5, 5));
    QCOMPARE(log.last(), u"newer 5,5"_s);

    // Another page's menu that ends leaves this one open.
    menus.menuOpened(
        newer, [] { return QRectF(0, 0, 100, 100); }, [&] { log << u"x"_s; });
    menus.menuEnded(older);
    QVERIFY(menus.hasOpenMenu());
    // Reports that the menu has gone by itself, so its closer is not run: "x" never appears in the
    // log.
    menus.menuEnded(newer);
    QVERIFY(!menus.hasOpenMenu());
    menus.closeOpenMenu(); // nothing open: nothing runs
    QCOMPARE(log.last(), u"newer 5,5"_s);

    menus.removePageMenu(1, newer);
    QVERIFY(!menus.hasPageMenu(1));
    menus.showMiniAppMenu(1, QPointF(5, 5));
    QCOMPARE(log.last(), u"newer 5,5"_s);
  }

  // A press closes the open menu unless it lands on the menu's page.
  void pressesAroundTheMenu_data()
  {
    // Whether a menu is open before the press. The second column says whether its page can still
    // give a rectangle.
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("pageThere");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<bool>("closes");
    QTest::newRow("on the page") << true << true << QPointF(50, 60) << false;
    QTest::newRow("outside the page") << true << true << QPointF(5, 60) << true;
    // Without a rectangle no press can count as landing on the page, so even one at the old place
    // closes the menu.
    QTest::newRow("page gone, on its place") << true << false << QPointF(50, 60) << true;
    QTest::newRow("page gone, outside") << true << false << QPointF(500, 60) << true;
    QTest::newRow("nothing open") << false << true << QPointF(5, 60) << false;
  }
  void pressesAroundTheMenu()
  {
    QFETCH(bool, open);
    QFETCH(bool, pageThere);
    QFETCH(QPointF, at);
    Window w;
    MiniAppMenus& menus = w.scope.read(miniAppMenusProvider);
    const quint64 page = menus.setPageMenu(1, [](QPointF) {});
    int closed = 0;
    if (open) {
      menus.menuOpened(
          page,
          [pageThere]() -> std::optional<QRectF> {
            // Spans x from 20 to 220 and y from 0 to 300: the press at (50, 60) is inside, the one
            // at (5, 60) is left of it. It is passed as a function, so the place can be asked for
            // when the press comes.
            return pageThere ? std::optional(QRectF(20, 0, 200, 300)) : std::nullopt;
          },
          [&] { ++closed; });
    }
    menus.pressed(at);
    QFETCH(bool, closes);
    QCOMPARE(closed, closes ? 1 : 0);
    QCOMPARE(menus.hasOpenMenu(), open && !closes);
    // The same press again. A closed menu is no longer held, so its closer must not run twice.
    menus.pressed(at);
    QCOMPARE(closed, closes ? 1 : 0); // closed once
  }
  // The panel's drawn frame: the default (440 wide, 86 % of the height within 400 … 860,
  // centred) or the stored one, fitted into the window.
  void panelFrame_data()
  {
    QTest::addColumn<std::optional<QRectF>>("stored");
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<QRectF>("drawn");
    const std::optional<QRectF> none;
    // 86 % of 800 is 688, and the margins are halved: (1200 - 440) / 2 = 380 and (800 - 688) / 2 =
    // 56.
    QTest::newRow("1200x800 default") << none << QSizeF(1200, 800) << QRectF(380, 56, 440, 688);
    // 86 % of 1100 would be 946, so the upper limit of 860 applies, and (1100 - 860) / 2 gives the
    // top of 120.
    QTest::newRow("900x1100 default: 860 high")
        << none << QSizeF(900, 1100) << QRectF(230, 120, 440, 860);
    // 86 % of 440 is 378.4, raised to 400 and centred at (440 - 400) / 2 = 20. Fitting then raises
    // the height to 420, and 20 + 420 just reaches the bottom edge. Centring after the fit would
    // give 10 instead.
    QTest::newRow("short window: the fitted minimum of 420")
        << none << QSizeF(1000, 440) << QRectF(280, 20, 440, 420);
    QTest::newRow("stored frame kept")
        << std::optional(QRectF(10, 20, 500, 600)) << QSizeF(1200, 800) << QRectF(10, 20, 500, 600);
    // Moved back without changing its size: 1200 - 440 = 760 and 800 - 600 = 200.
    QTest::newRow("past the right and bottom edges")
        << std::optional(QRectF(1000, 700, 440, 600)) << QSizeF(1200, 800)
        << QRectF(760, 200, 440, 600);
    QTest::newRow("before the left and top edges")
        << std::optional(QRectF(-30, -8, 440, 600)) << QSizeF(1200, 800) << QRectF(0, 0, 440, 600);
    QTest::newRow("larger than the window: squeezed") << std::optional(QRectF(100, 100, 2000, 2000))
                                                      << QSizeF(800, 600) << QRectF(0, 0, 800, 600);
    // The size grows to 340 x 420 while the position stays, since 50 + 340 and 50 + 420 still lie
    // within 800 x 600.
    QTest::newRow("below the minimum: the minimum")
        << std::optional(QRectF(50, 50, 100, 100)) << QSizeF(800, 600) << QRectF(50, 50, 340, 420);
    QTest::newRow("window at the minimum") << none << QSizeF(340, 420) << QRectF(0, 0, 340, 420);
    // The minimum size wins over the window's size. The room left would be 300 - 340 = -40, so the
    // position is held at 0 and the panel overhangs to the right and below.
    QTest::newRow("window below the minimum: never negative")
        << std::optional(QRectF(5, 5, 400, 500)) << QSizeF(300, 300) << QRectF(0, 0, 340, 420);
  }
  void panelFrame()
  {
    QFETCH(std::optional<QRectF>, stored);
    QFETCH(QSizeF, window);
    QFETCH(QRectF, drawn);
    QCOMPARE(miniAppPanelFrame(stored, window), drawn);
  }

  // One movement of each handle on a 440 x 600 panel at (100, 100); below 340 x 420 none.
  void resizeHandles_data()
  {
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<std::optional<QRectF>>("next");
    // Builds the expected frame from its four edges, which shows directly which edge a handle
    // moves. The starting panel has its edges at 100, 100, 540 and 700.
    const auto r = [](qreal l, qreal t, qreal rr, qreal b) {
      return std::optional(QRectF(QPointF(l, t), QPointF(rr, b)));
    };
    const std::optional<QRectF> dropped;
    using H = MiniAppHandle;
    // A side handle uses one part of the movement: the 7 downwards is ignored and the left edge
    // goes from 100 to 90, with the right edge fixed.
    QTest::newRow("left") << int(H::left) << QPointF(-10, 7) << r(90, 100, 540, 700);
    QTest::newRow("right") << int(H::right) << QPointF(10, 7) << r(100, 100, 550, 700);
    QTest::newRow("bottom") << int(H::bottom) << QPointF(9, 20) << r(100, 100, 540, 720);
    QTest::newRow("top") << int(H::top) << QPointF(9, -20) << r(100, 80, 540, 700);
    QTest::newRow("bottom-right") << int(H::bottomRight) << QPointF(5, 6) << r(100, 100, 545, 706);
    QTest::newRow("bottom-left") << int(H::bottomLeft) << QPointF(5, 6) << r(105, 100, 540, 706);
    // 440 - 100 = 340 and 600 - 180 = 420: the minimum itself is still allowed, and one pixel more
    // in either direction is not.
    QTest::newRow("exactly the minimum")
        << int(H::bottomRight) << QPointF(-100, -180) << r(100, 100, 440, 520);
    // The width would be 339, so the whole movement is refused with an empty result; it is not
    // shortened to what would fit.
    QTest::newRow("corner below the width") << int(H::bottomRight) << QPointF(-101, 0) << dropped;
    QTest::newRow("corner below the height") << int(H::bottomLeft) << QPointF(0, -181) << dropped;
    QTest::newRow("top below the height") << int(H::top) << QPointF(0, 181) << dropped;
    // The left edge would land at 700, beyond the right edge at 540. The width of -160 falls under
    // the same rule as one that is merely too small.
    QTest::newRow("left past the right") << int(H::left) << QPointF(600, 0) << dropped;
  }
  void resizeHandles()
  {
    QFETCH(int, handle);
    QFETCH(QPointF, delta);
    QFETCH(std::optional<QRectF>, next);
    QCOMPARE(miniAppResized(MiniAppHandle(handle), QRectF(100, 100, 440, 600), delta), next);
  }

  // The page menu's entries by where the page runs.
  void menuEntries_data()
  {
    QTest::addColumn<int>("place");
    QTest::addColumn<bool>("settings");
    QTest::addColumn<bool>("fullscreen");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("fullscreenLabel");
    using P = MiniAppPlace;
    // Only a page embedded in a room offers "open-window"; minimising, closing and full screen
    // belong to the layer.
    QTest::newRow("room tab") << int(P::embedded) << false << false
                              << QStringList{u"reload"_s, u"share"_s, u"open-window"_s}
                              << QString();
    // Full screen is set here although the place has no such entry, which shows that the flag
    // changes nothing outside the layer.
    QTest::newRow("room tab with settings")
        << int(P::embedded) << true << true
        << QStringList{u"settings"_s, u"reload"_s, u"share"_s, u"open-window"_s} << QString();
    QTest::newRow("own window") << int(P::ownWindow) << false << true
                                << QStringList{u"reload"_s, u"share"_s} << QString();
    QTest::newRow("own window with settings")
        << int(P::ownWindow) << true << false << QStringList{u"settings"_s, u"reload"_s, u"share"_s}
        << QString();
    QTest::newRow("layer") << int(P::layer) << false << false
                           << QStringList{u"reload"_s, u"share"_s, u"fullscreen"_s, u"minimize"_s,
                                          u"close"_s}
                           << u"Full screen"_s;
    // The entry keeps its key in both modes and only its label changes, so code that acts on the
    // key need not know the mode.
    QTest::newRow("layer in full screen, with settings")
        << int(P::layer) << true << true << QStringList{u"settings"_s,   u"reload"_s,   u"share"_s,
                                                        u"fullscreen"_s, u"minimize"_s, u"close"_s}
        << u"Exit full screen"_s;
  }
  void menuEntries()
  {
    QFETCH(int, place);
    QFETCH(bool, settings);
    QFETCH(bool, fullscreen);
    QFETCH(QStringList, ids);
    QFETCH(QString, fullscreenLabel);
    SEn en;
    const QList<ActionOption> entries = miniAppMenuEntries(
        {.place = MiniAppPlace(place), .settingsButton = settings, .fullscreen = fullscreen}, en);
    QStringList got;
    for (const ActionOption& entry : entries) {
      got << entry.key();
      QVERIFY(!entry.icon.isEmpty());
      // The label is compared when the entry exists. That it exists where it should is settled by
      // the comparison of the whole key list below.
      if (entry.key() == u"fullscreen"_s)
        QCOMPARE(entry.label, fullscreenLabel);
    }
    QCOMPARE(got, ids);
  }

  // The layer with settings shows the largest set of entries, so one call covers six translated
  // labels and their order. Full screen is left unset, so the label is the one for entering it.
  void menuEntriesPersian()
  {
    SFa fa;
    QStringList labels;
    for (const ActionOption& entry :
         miniAppMenuEntries({.place = MiniAppPlace::layer, .settingsButton = true}, fa))
      labels << entry.label;
    // The escape is a zero-width non-joiner, which belongs to the spelling; written as an escape
    // it stays visible in the source.
    QCOMPARE(labels, (QStringList{u"تنظیمات"_s, u"بارگذاری دوباره"_s, u"اشتراک\u200Cگذاری"_s,
                                  u"تمام صفحه"_s, u"کوچک کردن"_s, u"بستن"_s}));
  }

  // What a share sends: the site's "/@" link with a handle, else the launch's address as it is.
  void shareText_data()
  {
    QTest::addColumn<QString>("handle");
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("text");
    QTest::newRow("handle") << u"shopbot"_s << false
                            << u"Try Shop on Quorel: "_s + siteLink(u"/@shopbot"_s);
    // Query and fragment have to survive, because the address is passed on as it is and not taken
    // apart.
    QTest::newRow("no handle: the launch address")
        << QString() << false << u"Try Shop on Quorel: https://shop.example/app?x=1#frag"_s;
    QTest::newRow("Persian") << u"shopbot"_s << true
                             << u"Shop را در کورل امتحان کنید: "_s + siteLink(u"/@shopbot"_s);
    QTest::newRow("a handle with a space is encoded")
        << u"a b"_s << false << u"Try Shop on Quorel: "_s + siteLink(u"/@a%20b"_s);
    // Slashes, the question mark and the hash are percent-encoded, so the handle can neither add
    // path segments nor start a query or a fragment. The dots need no encoding once the slashes
    // around them are gone.
    QTest::newRow("a handle stays one path segment")
        << u"x/../admin?y#z"_s << false
        << u"Try Shop on Quorel: "_s + siteLink(u"/@x%2F..%2Fadmin%3Fy%23z"_s);
  }
  void shareText()
  {
    QFETCH(QString, handle);
    QFETCH(bool, fa);
    QFETCH(QString, text);
    SEn en;
    SFa persian;
    // The two string classes are different types, so one branch is cast to the common base for the
    // conditional to have a single type. Both objects are locals that outlive the reference.
    const S& s = fa ? static_cast<const S&>(persian) : en;
    const QString link = miniAppShareLink(handle, u"https://shop.example/app?x=1#frag"_s);
    QCOMPARE(miniAppShareText(u"Shop"_s, link, s), text);
  }

  // The window's title: the session's title, else its label down to the address's host.
  void windowTitle_data()
  {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<QString>("botName");
    QTest::addColumn<QString>("expected");
    // The title wins over the button text here, unlike in MiniAppSession::label(), where the
    // button text comes first. The remaining rows follow the label's own order.
    QTest::newRow("title") << u"Shop"_s << u"Order"_s << u"Bot"_s << u"Shop"_s;
    QTest::newRow("button text") << QString() << u"Order"_s << u"Bot"_s << u"Order"_s;
    QTest::newRow("bot name") << QString() << QString() << u"Bot"_s << u"Bot"_s;
    QTest::newRow("host") << QString() << QString() << QString() << u"shop.example"_s;
  }
  void windowTitle()
  {
    QFETCH(QString, title);
    QFETCH(QString, buttonText);
    QFETCH(QString, botName);
    QFETCH(QString, expected);
    MiniAppLaunch launch = launchOf(4, u"https://shop.example/app"_s);
    launch.buttonText = buttonText;
    launch.botName = botName;
    MiniAppSession session(1, launch);
    session.setTitle(title);
    QCOMPARE(miniAppWindowTitle(&session), expected);
    // No session at all gives an empty title instead of a crash.
    QCOMPARE(miniAppWindowTitle(nullptr), QString());
  }
};

// Runs on a core application without a GUI, so no display is needed; the rectangles and points
// used here are plain values. The moc output is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMiniApps)
#include "tst_mini_apps.moc"
