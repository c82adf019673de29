#include "audio/mpris_now_playing.h"
#include "base/method_channel.h"
#include "features/away/away_watch.h"
#include "features/miniapps/mini_apps.h"
#include "host/single_instance.h"
#include "host/window_control.h"
#include "shell/qml/app_main.h"
#include "shell/windows/window_calls.h"

#include <QProcess>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include "host_fixture.h"
#include "ui/screenshot.h"

using namespace quorel;
using namespace quorel::host;
using namespace Qt::StringLiterals;

class TestHost : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void initTestCase()
  {
    QStandardPaths::setTestModeEnabled(true);
    initApplication();
  }

  void applicationIcon()
  {
    const QIcon icon = host::applicationIcon();
    QVERIFY(!icon.isNull());
    const QImage image = icon.pixmap(256, 256).toImage();
    QCOMPARE(image.size(), QSize(256, 256));
    QVERIFY(image.pixelColor(128, 20).alpha() > 200); // drawn, not blank
    keepScreenshot(image, u"app-icon"_s);
  }

  void channelsOfEachWindow()
  {
    HostFixture f;
    QVERIFY(f.start());
    MethodChannels& main = f.host->mainWindow()->scope().read(methodChannelsProvider);
    for (const QString& name :
         {channel_names::window, channel_names::clipboard, channel_names::tray,
          channel_names::links, channel_names::multiWindow})
      QVERIFY2(main.find(name) && main.find(name)->hasHandler(), qPrintable(name));
    QVERIFY(f.host->mainWindow()->arguments().isEmpty());

    const MethodResult created =
        f.mainChannel(channel_names::multiWindow).invoke(u"create"_s, u"--quorel-room=5"_s);
    QCOMPARE(created.value.toLongLong(), 1);
    QCOMPARE(f.host->extraAppWindows().size(), 1);
    AppWindow& extra = *f.host->extraAppWindows().constFirst();
    // The extra window's view starts with "multi_window", its id and its argument.
    QCOMPARE(extra.arguments(), (QStringList{u"multi_window"_s, u"1"_s, u"--quorel-room=5"_s}));
    QVERIFY(extra.window()->isVisible());
    QCOMPARE(extra.window()->minimumSize(), QSize(360, 480));
    QCOMPARE(extra.window()->title(), u"Quorel"_s);
    MethodChannels& own = extra.scope().read(methodChannelsProvider);
    for (const QString& name :
         {channel_names::window, channel_names::clipboard, channel_names::multiWindow})
      QVERIFY2(own.find(name) && own.find(name)->hasHandler(), qPrintable(name));
    // The tray and the links exist once, on the main window.
    QVERIFY(!f.channel(extra, channel_names::tray).invoke(u"setup"_s).implemented);
    QVERIFY(!f.channel(extra, channel_names::links).invoke(u"initial"_s).implemented);

    // Every window asks the same service.
    const QVariantList listed =
        f.channel(extra, channel_names::multiWindow).invoke(u"windows"_s).value.toList();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0].toMap().value(u"argument"_s).toString(), u"--quorel-room=5"_s);
  }

  void mediaControlsServeTheMainWindowOnly()
  {
    HostFixture f;
    QVERIFY(f.start());
    auto* main =
        dynamic_cast<MprisNowPlaying*>(&f.host->mainWindow()->scope().read(nowPlayingProvider));
    QVERIFY(main);
    QVERIFY(main->canRaise()); // through the main window's own channel
    QVERIFY(f.mainChannel(channel_names::multiWindow)
                .invoke(u"create"_s, u"--quorel-room=5"_s)
                .implemented);
    AppWindow& extra = *f.host->extraAppWindows().constFirst();
    // A room window's audio plays in the main window, which alone shows it to the desktop.
    QVERIFY(!dynamic_cast<MprisNowPlaying*>(&extra.scope().read(nowPlayingProvider)));
  }

  void windowChannelActsOnItsOwnWindow()
  {
    HostFixture f;
    QVERIFY(f.start());
    f.mainChannel(channel_names::multiWindow).invoke(u"create"_s, u"a"_s);
    AppWindow& extra = *f.host->extraAppWindows().constFirst();
    QWindow* mainWindow = f.host->mainQWindow();

    MethodChannel& window = f.channel(extra, channel_names::window);
    QVERIFY(window.invoke(u"setTitle"_s, u"Saved Messages"_s).value.isNull());
    QCOMPARE(extra.window()->title(), u"Saved Messages"_s);
    QCOMPARE(mainWindow->title(), u"Quorel"_s);
    window.invoke(u"setTitle"_s, 5);
    QCOMPARE(extra.window()->title(), u"Quorel"_s);
    QVERIFY(!window.invoke(u"SetTitle"_s, u"x"_s).implemented);

    QSignalSpy extraExits(&window, &MethodChannel::received);
    QSignalSpy mainExits(&f.mainChannel(channel_names::window), &MethodChannel::received);
    window.invoke(u"setFullScreen"_s, true);
    QTRY_VERIFY(extra.window()->windowStates().testFlag(Qt::WindowFullScreen));
    window.invoke(u"setFullScreen"_s, true); // already: nothing changes
    QCOMPARE(extraExits.size(), 0);
    window.invoke(u"setFullScreen"_s, u"no"_s); // not a Boolean: false
    QTRY_COMPARE(extraExits.size(), 1);
    QCOMPARE(extraExits[0][0].toString(), u"fullScreenExited"_s);
    QVERIFY(!extra.window()->windowStates().testFlag(Qt::WindowFullScreen));
    // Leaving full screen by other means is reported too.
    extra.window()->showFullScreen();
    extra.window()->showNormal();
    QTRY_COMPARE(extraExits.size(), 2);
    QCOMPARE(mainExits.size(), 0);

    window.invoke(u"miniaturize"_s);
    QTRY_VERIFY(extra.window()->windowStates().testFlag(Qt::WindowMinimized));
    window.invoke(u"activate"_s);
    QTRY_VERIFY(!extra.window()->windowStates().testFlag(Qt::WindowMinimized));
    QVERIFY(extra.window()->isVisible());

    // "close" in an extra window closes it for good.
    QVERIFY(window.invoke(u"close"_s).value.isNull());
    QTRY_VERIFY(f.host->extraAppWindows().isEmpty());
    QVERIFY(mainWindow->isVisible());
    QCOMPARE(f.exits, 0);
  }

  // A window's mini apps take it full screen and follow it out, whoever made it leave; the
  // window calls reach the window they belong to.
  void miniAppsFollowTheirWindow()
  {
    HostFixture f;
    QVERIFY(f.start());
    f.mainChannel(channel_names::multiWindow).invoke(u"create"_s, u"a"_s);
    AppWindow& extra = *f.host->extraAppWindows().constFirst();
    QWindow* window = extra.window();
    MiniAppsNotifier& apps = extra.scope().read(miniAppsProvider);
    WindowCalls& calls = extra.scope().read(windowCallsProvider);
    QSignalSpy changes(&apps, &MiniAppsNotifier::changed);
    QSignalSpy exits(&f.channel(extra, channel_names::window), &MethodChannel::received);
    const auto session = apps.open({.botId = 7,
                                    .url = u"https://shop.example/"_s,
                                    .botName = u"Shop"_s,
                                    .roomId = std::nullopt});

    apps.setFullscreen(true);
    QTRY_VERIFY(window->windowStates().testFlag(Qt::WindowFullScreen));
    QVERIFY(!f.host->mainQWindow()->windowStates().testFlag(Qt::WindowFullScreen));
    // The user leaves full screen by the window's own means: the apps follow, once, and the
    // window is not sent back.
    changes.clear();
    window->showNormal();
    QTRY_COMPARE(exits.size(), 1);
    QVERIFY(!apps.state().fullscreen);
    QCOMPARE(changes.size(), 1);
    QVERIFY(!window->windowStates().testFlag(Qt::WindowFullScreen));

    // Closing the last app while full screen takes the window out.
    apps.setFullscreen(true);
    QTRY_VERIFY(window->windowStates().testFlag(Qt::WindowFullScreen));
    changes.clear();
    apps.close(*session);
    QTRY_COMPARE(exits.size(), 2);
    QVERIFY(!window->windowStates().testFlag(Qt::WindowFullScreen));
    QCOMPARE(changes.size(), 1);
    QVERIFY(apps.state().apps.isEmpty());

    calls.setOwnWindowTitle(u"Shop"_s);
    QCOMPARE(window->title(), u"Shop - Quorel"_s);
    calls.setOwnWindowTitle(QString());
    QCOMPARE(window->title(), u"Quorel"_s);
    QCOMPARE(f.host->mainQWindow()->title(), u"Quorel"_s);

    f.channel(extra, channel_names::window).invoke(u"miniaturize"_s);
    QTRY_VERIFY(window->windowStates().testFlag(Qt::WindowMinimized));
    calls.activateOwnWindow();
    QTRY_VERIFY(!window->windowStates().testFlag(Qt::WindowMinimized));
    QVERIFY(window->isVisible());
  }

  void windowGoneAnswersNull()
  {
    MethodChannel channel(channel_names::window);
    auto* controller = new WindowController(channel);
    QVERIFY(channel.invoke(u"setTitle"_s, u"x"_s).value.isNull()); // no window yet
    auto window = std::make_unique<QWindow>();
    controller->setWindow(window.get());
    channel.invoke(u"setTitle"_s, u"Before"_s);
    QCOMPARE(window->title(), u"Before"_s);
    window.reset();
    for (const QString& method : {u"setTitle"_s, u"close"_s, u"activate"_s, u"nonsense"_s}) {
      const MethodResult result = channel.invoke(method, u"x"_s);
      QVERIFY(result.implemented && result.value.isNull());
    }
  }

  // Closing the main window: closed before the tray's setup, hidden after it, closed again
  // once quitting has begun.
  void closeRule()
  {
    {
      // Before "setup": the window closes, and with nothing left on screen the program ends.
      HostFixture f;
      QVERIFY(f.start());
      QWindow* window = f.host->mainQWindow();
      QVERIFY(QTest::qWaitForWindowExposed(window));
      window->close();
      QVERIFY(!window->isVisible());
      QTRY_COMPARE(f.exits, 1);
      QVERIFY(f.host->tray().quitting());
    }
    HostFixture f;
    QVERIFY(f.start());
    QWindow* window = f.host->mainQWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    MethodChannel& tray = f.mainChannel(channel_names::tray);
    tray.invoke(u"setup"_s, QVariantMap{{u"open"_s, u"Open"_s}});
    QVERIFY(f.host->tray().installed());

    // After it: hidden, its view and state intact.
    window->close();
    QVERIFY(!window->isVisible());
    QVERIFY(f.host->mainWindow()->window() == window);
    QTest::qWait(20);
    QCOMPARE(f.exits, 0);
    f.host->tray().openWindow();
    QVERIFY(window->isVisible());

    f.mainChannel(channel_names::window).invoke(u"close"_s); // the application's own close
    QVERIFY(!window->isVisible());
    f.host->links().open({u"quorel://room/1"_s}); // a link from the desktop brings it back
    QVERIFY(window->isVisible());

    // The tray host went away: nothing could bring the window back, so it closes.
    f.trayView.hostRunning = false;
    window->close();
    QTRY_COMPARE(f.exits, 1);
    f.trayView.hostRunning = true;

    // While quitting, closing closes.
    HostFixture g;
    QVERIFY(g.start());
    g.mainChannel(channel_names::tray).invoke(u"setup"_s);
    g.host->tray().quit();
    QCOMPARE(g.exits, 1);
    QVERIFY(!g.host->tray().hidesMainWindowOnClose());
    g.host->mainQWindow()->close();
    QVERIFY(!g.host->mainQWindow()->isVisible());
  }

  // The program goes to the background once none of its windows is on screen (a room window
  // minimised, the main window hidden to the tray), and when the desktop locks its screen.
  void awayWhenNoWindowIsOnScreen()
  {
    HostFixture f;
    QVERIFY(f.start());
    QWindow* main = f.host->mainQWindow();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    f.mainChannel(channel_names::tray).invoke(u"setup"_s);
    f.mainChannel(channel_names::multiWindow).invoke(u"create"_s, u"--quorel-room=5"_s);
    QWindow* room = f.host->extraAppWindows().constFirst()->window();
    AwayWatch& watch = AwayWatch::instance();
    QSignalSpy away(&watch, &AwayWatch::wentAway);
    using Seen = QList<QWindow::Visibility>;
    QTRY_COMPARE(watch.windows(), (Seen{QWindow::Windowed, QWindow::Windowed}));

    room->showMinimized();
    QTRY_COMPARE(watch.windows(), (Seen{QWindow::Windowed, QWindow::Minimized}));
    QCOMPARE(away.size(), 0);
    main->close();
    QTRY_COMPARE(watch.windows(), (Seen{QWindow::Hidden, QWindow::Minimized}));
    QCOMPARE(away.size(), 1);

    f.host->tray().openWindow();
    QTRY_COMPARE(watch.windows(), (Seen{QWindow::Windowed, QWindow::Minimized}));
    QCOMPARE(away.size(), 1);
    emit f.desktop.sessionLocked();
    QCOMPARE(away.size(), 2);
  }

  void trayCountReachesTheBadge()
  {
    HostFixture f;
    QVERIFY(f.start());
    MethodChannel& tray = f.mainChannel(channel_names::tray);
    tray.invoke(u"setup"_s, QVariantMap{{u"tooltip"_s, u"کورل"_s}});
    tray.invoke(u"setCount"_s, QVariantMap{{u"count"_s, 1200}});
    QCOMPARE(f.trayView.toolTip, u"کورل 999+"_s);
    QCOMPARE(f.badge.counts, QList<qint64>{1200});
  }

  void linksReachTheLoadedMainWindow()
  {
    HostFixture f;
    QVERIFY(f.start());
    // The main window asked for the link it was started with while it loaded.
    QVERIFY(f.host->links().asked());
    MethodChannel& links = f.mainChannel(channel_names::links);
    QSignalSpy sent(&links, &MethodChannel::received);
    f.host->open({{u"quorel://a"_s, u"https://x.y/"_s, u"quorel://b"_s}, {}});
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0][1].toString(), u"quorel://a"_s);
    QCOMPARE(sent[1][1].toString(), u"quorel://b"_s);
  }

  void showBringsAnExtraWindowBack()
  {
    HostFixture f;
    QVERIFY(f.start());
    MethodChannel& windows = f.mainChannel(channel_names::multiWindow);
    const qint64 id = windows.invoke(u"create"_s, u"--quorel-room=9"_s).value.toLongLong();
    QWindow* extra = f.host->extraAppWindows().constFirst()->window();
    extra->setWindowStates(Qt::WindowMinimized);
    QVERIFY(windows.invoke(u"show"_s, id).value.isNull());
    QTRY_VERIFY(!extra->windowStates().testFlag(Qt::WindowMinimized));
    QVERIFY(windows.invoke(u"show"_s, 77).value.isNull()); // no such window: nothing
  }

  // A second start of the real program hands its link to this one.
  void secondStartForwardsItsLink()
  {
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    SingleInstance instance(instanceDirectory());
    QVERIFY(instance.becomePrimary());
    HostFixture f;
    QVERIFY(f.start());
    connect(&instance, &SingleInstance::requested, f.host.get(), &Host::open);
    MethodChannel& links = f.mainChannel(channel_names::links);
    QVERIFY(links.invoke(u"initial"_s).value.isNull());
    QSignalSpy sent(&links, &MethodChannel::received);

    const QString link = u"quorel://join?invite=Zx9-k_2&server=https%3A%2F%2Fchat.example#top"_s;
    QProcess second;
    second.start(QStringLiteral(QUOREL_BINARY), {link});
    QVERIFY(second.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
    QCOMPARE(second.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 1, 20000);
    QCOMPARE(sent[0][0].toString(), u"link"_s);
    QCOMPARE(sent[0][1].toString(), link);

    // A start with nothing to open brings the hidden main window forward.
    f.mainChannel(channel_names::tray).invoke(u"setup"_s);
    QWindow* window = f.host->mainQWindow();
    window->close();
    QVERIFY(!window->isVisible());
    QProcess third;
    third.start(QStringLiteral(QUOREL_BINARY), {});
    QVERIFY(third.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(third.state() == QProcess::NotRunning, 20000);
    QCOMPARE(third.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 20000);
    QCOMPARE(sent.size(), 1);
  }
};

QTEST_MAIN(TestHost)
#include "tst_host.moc"
