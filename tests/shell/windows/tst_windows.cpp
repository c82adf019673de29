// Extra windows and the sockets between windows: window arguments, lines over local sockets,
// opening windows through the host's multi-window channel, and the audio conversation of a
// room window with the main window (two scopes in one process, real sockets in a private
// temporary folder).
#include "audio/fake_audio_engine.h"

#include "audio/audio_controller.h"
#include "audio/relay_lines.h"
#include "base/clock.h"
#include "base/method_channel.h"
#include "base/scope.h"
#include "platform/tray_io.h"
#include "shell/windows/local_lines.h"
#include "shell/windows/mini_app_launch.h"
#include "shell/windows/window_args.h"
#include "shell/windows/window_links.h"
#include "shell/windows/windows_io.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// One window: its scope with a fake clock, a fake audio engine and sockets in `folder`.
struct Window
{
  Scope scope;
  FakeClock* clock = nullptr;
  FakeAudioEngine* engine = nullptr;

  Window(const QString& folder, bool servesMainSocket)
  {
    clock = &scope.override(clockProvider, std::make_unique<FakeClock>());
    scope.override(windowsIoProvider,
                   std::make_unique<WindowsIo>(*clock, scope.read(methodChannelsProvider), folder,
                                               servesMainSocket));
    auto fake = std::make_unique<FakeAudioEngine>();
    engine = fake.get();
    scope.override(audioProvider, std::make_unique<AudioController>(
                                      std::move(fake), scope.read(mediaFocusProvider),
                                      scope.read(nowPlayingProvider)));
  }
  WindowsIo& io() { return scope.read(windowsIoProvider); }
  AudioController& audio() { return scope.read(audioProvider); }
};

/// The host's multi-window service, as far as the channel shows it.
struct FakeWindowService
{
  struct Entry
  {
    qint64 id;
    QString argument;
  };
  QList<Entry> windows;
  QStringList created;
  QList<qint64> shown;
  bool failCreate = false;

  void install(MethodChannels& channels)
  {
    channels.channel(channel_names::multiWindow)
        .setHandler([this](const QString& method, const QVariant& argument) {
          if (method == u"windows"_s) {
            QVariantList list;
            for (const Entry& w : windows)
              list.append(QVariantMap{{u"id"_s, w.id}, {u"argument"_s, w.argument}});
            return MethodResult::done(list);
          }
          if (method == u"create"_s) {
            created << argument.toString();
            if (failCreate)
              return MethodResult::done();
            windows.append({qint64(windows.size() + 1), argument.toString()});
            return MethodResult::done(windows.constLast().id);
          }
          if (method == u"show"_s) {
            shown << argument.toLongLong();
            return MethodResult::done();
          }
          return MethodResult::notImplemented();
        });
  }
};

/// Leaves a socket file nobody listens on, as a crashed process does.
bool leaveStaleSocket(const QString& path)
{
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0)
    return false;
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const QByteArray name = QFile::encodeName(path);
  std::memcpy(address.sun_path, name.constData(), name.size());
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return bound && QFile::exists(path);
}

} // namespace

class TestWindows : public QObject
{
  Q_OBJECT

private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString folder() const { return dir_->path(); }

private Q_SLOTS:
  void init()
  {
    // Short enough for a socket address, whatever TMPDIR says.
    dir_ = std::make_unique<QTemporaryDir>(u"/tmp/qw-XXXXXX"_s);
    QVERIFY(dir_->isValid());
  }
  void cleanup() { dir_.reset(); }

  // ---- arguments ----

  void arguments_data()
  {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("own");
    QTest::addColumn<qint64>("room"); // -1: none
    QTest::addColumn<QString>("launch");
    QTest::addColumn<bool>("hasLaunch");
    QTest::newRow("main window") << QStringList{} << QStringList{} << qint64(-1) << QString()
                                 << false;
    QTest::newRow("room window") << QStringList{u"multi_window"_s, u"3"_s, u"--quorel-room=42"_s}
                                 << QStringList{u"--quorel-room=42"_s} << qint64(42) << QString()
                                 << false;
    QTest::newRow("room id that is not a number")
        << QStringList{u"multi_window"_s, u"3"_s, u"--quorel-room=abc"_s}
        << QStringList{u"--quorel-room=abc"_s} << qint64(-1) << QString() << false;
    QTest::newRow("room id with trailing text")
        << QStringList{u"--quorel-room=12x"_s} << QStringList{u"--quorel-room=12x"_s} << qint64(-1)
        << QString() << false;
    QTest::newRow("the first room argument decides")
        << QStringList{u"--quorel-room=x"_s, u"--quorel-room=7"_s}
        << QStringList{u"--quorel-room=x"_s, u"--quorel-room=7"_s} << qint64(-1) << QString()
        << false;
    QTest::newRow("too short for an extra window")
        << QStringList{u"multi_window"_s, u"--quorel-room=5"_s}
        << QStringList{u"multi_window"_s, u"--quorel-room=5"_s} << qint64(5) << QString() << false;
    const QString launch = u"{\"app\":\"shop\",\"title\":\"فروشگاه\"}"_s;
    QTest::newRow("mini app") << QStringList{u"multi_window"_s, u"9"_s,
                                             miniAppWindowArgument(launch)}
                              << QStringList{miniAppWindowArgument(launch)} << qint64(-1) << launch
                              << true;
    QTest::newRow("mini app argument that is not base64url")
        << QStringList{u"--quorel-miniapp=***"_s} << QStringList{u"--quorel-miniapp=***"_s}
        << qint64(-1) << QString() << false;
    QTest::newRow("mini app argument that is not UTF-8")
        << QStringList{u"--quorel-miniapp=_w=="_s} << QStringList{u"--quorel-miniapp=_w=="_s}
        << qint64(-1) << QString() << false;
    QTest::newRow("a bad room argument beside a mini app one")
        << QStringList{u"--quorel-room=abc"_s, miniAppWindowArgument(u"{}"_s)}
        << QStringList{u"--quorel-room=abc"_s, miniAppWindowArgument(u"{}"_s)} << qint64(-1)
        << u"{}"_s << true;
  }
  void arguments()
  {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, own);
    QFETCH(qint64, room);
    QFETCH(QString, launch);
    QFETCH(bool, hasLaunch);
    const QStringList mine = windowArgs(arguments);
    QCOMPARE(mine, own);
    QCOMPARE(roomWindowArg(mine), room < 0 ? std::nullopt : std::optional<qint64>(room));
    QCOMPARE(miniAppWindowArg(mine), hasLaunch ? std::optional<QString>(launch) : std::nullopt);
  }

  void miniAppArgumentIsPaddedBase64Url()
  {
    // "??>" encodes to "Pz8-" in base64url; one byte more needs padding.
    QCOMPARE(miniAppWindowArgument(u"?\?>"_s), u"--quorel-miniapp=Pz8-"_s);
    QCOMPARE(miniAppWindowArgument(u"?"_s), u"--quorel-miniapp=Pw=="_s);
    QCOMPARE(roomWindowArgument(42), u"--quorel-room=42"_s);
  }

  // ---- lines ----

  void splitting_data()
  {
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("broken");
    QTest::newRow("three line ends") << QList<QByteArray>{"a\nb\r\nc\rd"}
                                     << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s} << false;
    QTest::newRow("\\r\\n split between reads")
        << QList<QByteArray>{"a\r", "\nb\n"} << QStringList{u"a"_s, u"b"_s} << false;
    QTest::newRow("empty lines skipped")
        << QList<QByteArray>{"\n\na\n\r\n\n"} << QStringList{u"a"_s} << false;
    QTest::newRow("UTF-8 across reads")
        << QList<QByteArray>{QByteArray("\xd8"), QByteArray("\xb3\xd9\x84\xd8\xa7\xd9\x85\n")}
        << QStringList{u"سلام"_s} << false;
    QTest::newRow("malformed UTF-8 ends the connection")
        << QList<QByteArray>{QByteArray("ok\nbad\xff\nlater\n")} << QStringList{u"ok"_s} << true;
    QTest::newRow("a line over the cap is dropped, the next one read")
        << QList<QByteArray>{QByteArray(17, 'x') + "\n" + "short\n"} << QStringList{u"short"_s}
        << false;
    QTest::newRow("over the cap across reads")
        << QList<QByteArray>{QByteArray(10, 'x'), QByteArray(10, 'x'), "\r\nnext"}
        << QStringList{u"next"_s} << false;
    QTest::newRow("exactly the cap")
        << QList<QByteArray>{QByteArray(16, 'y') + "\n"} << QStringList{QString(16, u'y')} << false;
  }
  void splitting()
  {
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QStringList, lines);
    QFETCH(bool, broken);
    LineSplitter splitter(16);
    QStringList got;
    for (const QByteArray& chunk : chunks)
      got << splitter.feed(chunk);
    got << splitter.finish();
    QCOMPARE(got, lines);
    QCOMPARE(splitter.broken(), broken);
  }

  void socketPathsFitTheAddress()
  {
    QVERIFY(fitsSocketPath(u"/run/user/1000/quorel/quorel-room-4194304-1073741823.sock"_s));
    QVERIFY(!fitsSocketPath(u"/"_s + QString(120, u'a')));
    QVERIFY(!fitsSocketPath(QString()));
    FakeClock clock;
    LocalLineServer server(clock, [](const QString&) {});
    const auto error = server.listen(folder() + u"/"_s + QString(120, u'a'));
    QVERIFY(error);
    QVERIFY(!server.isListening());
  }

  void staleSocketFileIsRebound()
  {
    const QString path = folder() + u"/quorel-main.sock"_s;
    QVERIFY(leaveStaleSocket(path));
    Window main(folder(), true);
    // A sender finds the file but nobody behind it.
    bool delivered = true;
    bool answered = false;
    main.io().post(path, "{}", [&](bool ok) {
      delivered = ok;
      answered = true;
    });
    QTRY_VERIFY(answered);
    QVERIFY(!delivered);

    QStringList lines;
    QVERIFY(main.io().listenFromRoomWindows([&](const QString& line) { lines << line; }));
    answered = false;
    main.io().post(path, "{\"type\":\"hello\"}", [&](bool ok) {
      delivered = ok;
      answered = true;
    });
    QTRY_VERIFY(answered);
    QVERIFY(delivered);
    QTRY_COMPARE(lines, QStringList{u"{\"type\":\"hello\"}"_s});
  }

  void onlyTheLockHolderServesTheMainSocket()
  {
    Window other(folder(), false);
    QVERIFY(!startMainWindowListener(other.scope).isListening());
    QVERIFY(!QFile::exists(other.io().mainSocketPath()));
  }

  void longLineDroppedOverTheSocket()
  {
    Window main(folder(), true);
    QStringList lines;
    QVERIFY(main.io().listenMiniAppLaunches([&](const QString& line) { lines << line; }));
    // The sender's line carries a second one after the long one.
    QByteArray bytes(kMaxLocalLineBytes + 1, 'x');
    bytes += "\n{\"app\":1}";
    bool delivered = false;
    main.io().post(main.io().miniAppSocketPath(), bytes, [&](bool ok) { delivered = ok; });
    QTRY_VERIFY(delivered);
    QTRY_COMPARE(lines, QStringList{u"{\"app\":1}"_s});
  }

  void connectionCutAfterTheLimit()
  {
    Window main(folder(), true);
    QStringList lines;
    QVERIFY(main.io().listenMiniAppLaunches([&](const QString& line) { lines << line; }));
    QLocalSocket socket;
    socket.connectToServer(main.io().miniAppSocketPath());
    QVERIFY(socket.waitForConnected(2000));
    socket.write("first\nunfinish");
    QVERIFY(socket.waitForBytesWritten(2000));
    QTRY_COMPARE(lines, QStringList{u"first"_s});
    main.clock->advance(kLocalSocketTimeoutMs);
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(lines, QStringList{u"first"_s}); // the unfinished line is not delivered
  }

  void sendAnswersThroughDeferredDeletes()
  {
    // Deferred deletes may be sent apart from other events (a test's wait, the QML engine's
    // collection do so): a send's answer must not go with its finished sender.
    Window room(folder(), false);
    std::optional<bool> delivered;
    auto send = [&]() -> QCoro::Task<> {
      auto sending = room.io().sendToMainWindow("{}");
      delivered = co_await sending;
    };
    auto task = send();
    // Starts the sender: nobody listens, so it finishes within this pass.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(delivered.has_value());
    QCOMPARE(*delivered, false);
  }

  // ---- windows ----

  void sameRoomTwiceBringsItsWindowForward()
  {
    Window main(folder(), true);
    FakeWindowService host;
    host.install(main.scope.read(methodChannelsProvider));
    main.io().openRoomWindow(42);
    QVERIFY(host.created.isEmpty()); // not from inside the caller's event
    QTRY_COMPARE(host.created, QStringList{u"--quorel-room=42"_s});
    QCOMPARE(host.shown, QList<qint64>{1});
    main.io().openRoomWindow(7);
    main.io().openRoomWindow(42);
    QTRY_COMPARE(host.shown.size(), 3);
    QCOMPARE(host.created, (QStringList{u"--quorel-room=42"_s, u"--quorel-room=7"_s}));
    QCOMPARE(host.shown, (QList<qint64>{1, 2, 1}));
  }

  void windowFailuresAreLogged()
  {
    Window main(folder(), true);
    QTest::ignoreMessage(QtWarningMsg, "window: the host opens no extra windows");
    QVERIFY(!main.io().openWindow(u"--quorel-room=1"_s));
    FakeWindowService host;
    host.failCreate = true;
    host.install(main.scope.read(methodChannelsProvider));
    QTest::ignoreMessage(QtWarningMsg, "window: the window could not be made");
    QVERIFY(!main.io().openWindow(u"--quorel-room=1"_s));
  }

  void miniAppLaunchGoesToTheListeningWindow()
  {
    Window main(folder(), true);
    FakeWindowService host;
    host.install(main.scope.read(methodChannelsProvider));
    const QString launch = u"{\"app\":\"shop\"}"_s;

    // Nobody listens: a window opens with the launch in its argument.
    bool done = false;
    bool opened = false;
    auto open = [&](Window& from) -> QCoro::Task<> {
      opened = co_await from.io().openMiniAppWindow(launch);
      done = true;
    };
    auto first = open(main);
    QTRY_VERIFY(done);
    QVERIFY(opened);
    QCOMPARE(host.created, QStringList{miniAppWindowArgument(launch)});

    // Nobody listens and the host opens no windows: it says so.
    Window hostless(folder(), true);
    done = false;
    QTest::ignoreMessage(QtWarningMsg, "window: the host opens no extra windows");
    auto refused = open(hostless);
    QTRY_VERIFY(done);
    QVERIFY(!opened);

    // The mini-app window listens: the launch arrives there and no window is made.
    Window miniApp(folder(), false);
    QStringList launches;
    QVERIFY(miniApp.io().listenMiniAppLaunches([&](const QString& line) { launches << line; }));
    done = false;
    auto second = open(main);
    QTRY_VERIFY(done);
    QVERIFY(opened);
    QTRY_COMPARE(launches, QStringList{launch});
    QCOMPARE(host.created.size(), 1);
  }

  // ---- the launch record ----

  // Decoding an encoded launch gives it back: with a room, without one, every origin, texts
  // that need escaping.
  void launchRoundTrip()
  {
    const std::array launches{
        MiniAppLaunch{.botId = 9,
                      .url = u"https://shop.example/app?x=1#frag"_s,
                      .botName = u"فروشگاه"_s,
                      .roomId = 77,
                      .from = MiniAppFrom::attach,
                      .startParam = u"ref"_s,
                      .buttonText = u"Buy"_s},
        MiniAppLaunch{.botId = 9, .url = u"https://a.example"_s, .botName = {}, .roomId = {}},
        MiniAppLaunch{.botId = std::numeric_limits<qint64>::max(),
                      .url = u"\"</script>\u2028"_s,
                      .botName = u"\n"_s,
                      .roomId = -1,
                      .from = MiniAppFrom::tab},
    };
    for (const MiniAppLaunch& launch : launches) {
      for (int f = 0; f <= int(MiniAppFrom::tab); ++f) {
        MiniAppLaunch other = launch;
        other.from = MiniAppFrom(f);
        const std::optional<MiniAppLaunch> back = MiniAppLaunch::fromJson(other.toJson());
        QVERIFY2(back && *back == other, other.toJson().constData());
      }
    }
  }

  void launchBytes()
  {
    const MiniAppLaunch none{
        .botId = 5, .url = u"https://a.example/"_s, .botName = {}, .roomId = {}};
    QCOMPARE(none.toJson(), QByteArray(R"({"bot_id":5,"url":"https://a.example/","bot_name":"",)"
                                       R"("room_id":null,"from":"inline_button","start_param":"",)"
                                       R"("button_text":""})"));
    const MiniAppLaunch room{.botId = 5,
                             .url = u"u"_s,
                             .botName = u"b"_s,
                             .roomId = 3,
                             .from = MiniAppFrom::inline_,
                             .startParam = u"s"_s,
                             .buttonText = u"t"_s};
    QCOMPARE(room.toJson(), QByteArray(R"({"bot_id":5,"url":"u","bot_name":"b","room_id":3,)"
                                       R"("from":"inline","start_param":"s","button_text":"t"})"));
  }

  void launchFromJson_data()
  {
    QTest::addColumn<QByteArray>("json");
    // The launch's toJson(), or "" when the decoding fails.
    QTest::addColumn<QByteArray>("expected");
    const QByteArray bare = R"({"bot_id":1,"url":"u","bot_name":"","room_id":null,)"
                            R"("from":"inline_button","start_param":"","button_text":""})";
    auto with = [&bare](const char* from, const char* to) {
      QByteArray b = bare;
      return b.replace(from, to);
    };
    QTest::newRow("only the required members") << QByteArray(R"({"bot_id":1,"url":"u"})") << bare;
    QTest::newRow("room null") << QByteArray(R"({"bot_id":1,"url":"u","room_id":null})") << bare;
    QTest::newRow("room given") << QByteArray(R"({"bot_id":1,"url":"u","room_id":12})")
                                << with(R"("room_id":null)", R"("room_id":12)");
    QTest::newRow("side_menu") << QByteArray(R"({"bot_id":1,"url":"u","from":"side_menu"})")
                               << with("inline_button", "side_menu");
    QTest::newRow("menu") << QByteArray(R"({"bot_id":1,"url":"u","from":"menu"})")
                          << with("inline_button", "menu");
    QTest::newRow("unknown from") << QByteArray(R"({"bot_id":1,"url":"u","from":"other"})") << bare;
    QTest::newRow("from as a number") << QByteArray(R"({"bot_id":1,"url":"u","from":3})") << bare;
    QTest::newRow("from null") << QByteArray(R"({"bot_id":1,"url":"u","from":null})") << bare;
    QTest::newRow("texts null")
        << QByteArray(R"({"bot_id":1,"url":"u","bot_name":null,"start_param":null,)"
                      R"("button_text":null})")
        << bare;
    QTest::newRow("members in another order")
        << QByteArray(R"({"button_text":"t","url":"u","bot_id":1})")
        << with(R"("button_text":"")", R"("button_text":"t")");
    QTest::newRow("bot_id as text") << QByteArray(R"({"bot_id":"1","url":"u"})") << QByteArray();
    QTest::newRow("bot_id missing") << QByteArray(R"({"url":"u"})") << QByteArray();
    QTest::newRow("bot_id a fraction") << QByteArray(R"({"bot_id":1.5,"url":"u"})") << QByteArray();
    QTest::newRow("url missing") << QByteArray(R"({"bot_id":1})") << QByteArray();
    QTest::newRow("url a number") << QByteArray(R"({"bot_id":1,"url":2})") << QByteArray();
    QTest::newRow("bot_name a number")
        << QByteArray(R"({"bot_id":1,"url":"u","bot_name":2})") << QByteArray();
    QTest::newRow("start_param a list")
        << QByteArray(R"({"bot_id":1,"url":"u","start_param":[]})") << QByteArray();
    QTest::newRow("button_text an object")
        << QByteArray(R"({"bot_id":1,"url":"u","button_text":{}})") << QByteArray();
    QTest::newRow("room_id as text")
        << QByteArray(R"({"bot_id":1,"url":"u","room_id":"12"})") << QByteArray();
    QTest::newRow("not an object") << QByteArray("[1,2]") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("{bot_id:1") << QByteArray();
  }
  void launchFromJson()
  {
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, expected);
    const std::optional<MiniAppLaunch> launch = MiniAppLaunch::fromJson(json);
    QCOMPARE(launch ? launch->toJson() : QByteArray(), expected);
  }

  void launchFromText()
  {
    QCOMPARE(miniAppFromText(MiniAppFrom::inlineButton), u"MiniAppFrom.inlineButton"_s);
    QCOMPARE(miniAppFromText(MiniAppFrom::sideMenu), u"MiniAppFrom.sideMenu"_s);
    QCOMPARE(miniAppFromText(MiniAppFrom::inline_), u"MiniAppFrom.inline"_s);
    QCOMPARE(miniAppFromWire(MiniAppFrom::tab), u"tab"_s);
  }

  void launchWindowArgument()
  {
    // Base64url with its padding: bytes whose encoding needs "=" and the URL-safe letters.
    const MiniAppLaunch launch{.botId = 1, .url = u"?>?"_s, .botName = u"ab"_s, .roomId = {}};
    const QString argument = miniAppWindowArgument(QString::fromUtf8(launch.toJson()));
    const QString encoded = argument.mid(QStringLiteral("--quorel-miniapp=").size());
    QCOMPARE(encoded, QString::fromLatin1(launch.toJson().toBase64(QByteArray::Base64UrlEncoding)));
    QVERIFY(encoded.endsWith(u'='));
    QVERIFY(!encoded.contains(u'+') && !encoded.contains(u'/'));
    const std::optional<QString> text = miniAppWindowArg({argument});
    QVERIFY(text);
    QVERIFY(MiniAppLaunch::fromJson(text->toUtf8()) == launch);
  }

  // openMiniApp writes the launch's bytes as one line onto the listening window's socket.
  void openMiniAppReachesTheListener()
  {
    Window main(folder(), true);
    Window miniApp(folder(), false);
    QStringList lines;
    QVERIFY(miniApp.io().listenMiniAppLaunches([&](const QString& line) { lines << line; }));
    const MiniAppLaunch launch{.botId = 3,
                               .url = u"https://a.example/"_s,
                               .botName = u"بازی"_s,
                               .roomId = 8,
                               .from = MiniAppFrom::link,
                               .startParam = u"go"_s};
    bool opened = false;
    auto open = [&]() -> QCoro::Task<> { opened = co_await openMiniApp(main.scope, launch); };
    auto task = open();
    QTRY_VERIFY(opened);
    QTRY_COMPARE(lines.size(), 1);
    QCOMPARE(lines.front().toUtf8(), launch.toJson());
    QVERIFY(MiniAppLaunch::fromJson(lines.front().toUtf8()) == launch);
  }

  void laterMiniAppWindowKeepsTheSocket()
  {
    // Two launches opened two windows; the later one bound the socket last and keeps it when
    // the earlier one closes.
    Window sender(folder(), true);
    QStringList earlierLines;
    QStringList laterLines;
    auto earlier = std::make_unique<Window>(folder(), false);
    QVERIFY(earlier->io().listenMiniAppLaunches([&](const QString& l) { earlierLines << l; }));
    Window later(folder(), false);
    QVERIFY(later.io().listenMiniAppLaunches([&](const QString& l) { laterLines << l; }));
    earlier.reset();
    QVERIFY(QFile::exists(later.io().miniAppSocketPath()));
    bool delivered = false;
    sender.io().post(sender.io().miniAppSocketPath(), "{}", [&](bool ok) { delivered = ok; });
    QTRY_VERIFY(delivered);
    QTRY_COMPARE(laterLines, QStringList{u"{}"_s});
    QVERIFY(earlierLines.isEmpty());
  }

  // ---- the audio conversation ----

  void roundTrip()
  {
    Window main(folder(), true);
    MainWindowLink& mainLink = startMainWindowListener(main.scope);
    QVERIFY(mainLink.isListening());

    Window room(folder(), false);
    RoomWindowLink& roomLink = startRoomWindowLink(room.scope);
    QVERIFY(room.audio().hasRelay());
    QVERIFY(roomLink.replyPath());
    QVERIFY(roomLink.replyPath()->startsWith(folder() + u"/quorel-room-"_s));
    // hello: the main window learns the room window's socket.
    QTRY_COMPARE(mainLink.roomWindowSockets(), QStringList{*roomLink.replyPath()});
    // Nothing plays: the room window is told so.
    QTRY_VERIFY(!room.audio().elsewhere());

    // play: the main window plays it, within its queue, and reports back.
    const QList<Track> queue = testTracks(3);
    auto toggle = room.audio().toggle(queue.at(1),
                                      [queue]() -> QCoro::Task<QList<Track>> { co_return queue; });
    QTRY_COMPARE(main.engine->opened, QStringList{queue.at(1).url});
    QCOMPARE(main.audio().queue().size(), 3);
    QCOMPARE(main.audio().index(), 1);
    QVERIFY(room.engine->opened.isEmpty());
    QTRY_COMPARE(room.audio().elsewhere(),
                 std::optional<ElsewhereState>(ElsewhereState{true, queue.at(1).url}));

    // The main window pauses: the room window shows it.
    main.audio().pause();
    QTRY_COMPARE(room.audio().elsewhere(),
                 std::optional<ElsewhereState>(ElsewhereState{false, queue.at(1).url}));
    QVERIFY(room.audio().hasRelay());
  }

  void roomWindowHasNoTray()
  {
    Window room(folder(), false);
    int calls = 0;
    room.scope.read(methodChannelsProvider)
        .channel(channel_names::tray)
        .setHandler([&](const QString&, const QVariant&) {
          ++calls;
          return MethodResult::done();
        });
    startRoomWindowLink(room.scope);
    room.scope.read(trayItemProvider).setup(u"Open"_s, u"Quit"_s, u"Q"_s);
    room.scope.read(trayItemProvider).setCount(4);
    QCOMPARE(calls, 0);
  }

  void roomWindowThatWentAwayIsForgotten()
  {
    Window main(folder(), true);
    MainWindowLink& mainLink = startMainWindowListener(main.scope);
    {
      Window room(folder(), false);
      startRoomWindowLink(room.scope);
      QTRY_COMPARE(mainLink.roomWindowSockets().size(), 1);
    }
    main.audio().playFrom(testTrack(u"a"_s), {});
    QTRY_VERIFY(mainLink.roomWindowSockets().isEmpty());
  }

  void mainWindowUnreachablePlaysLocally()
  {
    Window room(folder(), false);
    RoomWindowLink& link = startRoomWindowLink(room.scope);
    QVERIFY(link.replyPath());
    QVERIFY(room.audio().hasRelay());
    const Track track = testTrack(u"voice"_s);
    auto first = room.audio().toggle(track);
    QTRY_COMPARE(room.engine->opened, QStringList{track.url});
    QVERIFY(!room.audio().hasRelay());
    // From then on it plays here, even once a main window listens.
    Window main(folder(), true);
    startMainWindowListener(main.scope);
    auto second = room.audio().toggle(testTrack(u"next"_s));
    QTRY_COMPARE(room.engine->opened.size(), 2);
    QVERIFY(main.engine->opened.isEmpty());
  }

  void roomWindowWithoutSocketStillRelays()
  {
    Window main(folder(), true);
    MainWindowLink& mainLink = startMainWindowListener(main.scope);
    // A folder too deep for a socket address: the room window cannot bind its own.
    const QString deep = folder() + u"/"_s + QString(100, u'd');
    QVERIFY(QDir().mkpath(deep));
    Window room(deep, false);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^room window socket: "_s));
    RoomWindowLink& link = startRoomWindowLink(room.scope);
    QVERIFY(!link.replyPath());
    QVERIFY(room.audio().hasRelay());
    // It sends to the main window's socket in its own folder: nobody there, so it plays here.
    auto toggle = room.audio().toggle(testTrack(u"x"_s));
    QTRY_COMPARE(room.engine->opened.size(), 1);
    QVERIFY(mainLink.roomWindowSockets().isEmpty());
  }

  void replyPaths_data()
  {
    QTest::addColumn<QString>("reply"); // "@" stands for the folder
    QTest::addColumn<bool>("kept");
    QTest::newRow("a room socket in the folder") << u"@/quorel-room-12-34.sock"_s << true;
    QTest::newRow("outside the folder") << u"/tmp/quorel-room-12-34.sock"_s << false;
    QTest::newRow("climbing out") << u"@/../quorel-room-12-34.sock"_s << false;
    QTest::newRow("in a folder below") << u"@/sub/quorel-room-12-34.sock"_s << false;
    QTest::newRow("relative") << u"quorel-room-12-34.sock"_s << false;
    QTest::newRow("the host's own socket") << u"@/links.sock"_s << false;
    QTest::newRow("the main window's socket") << u"@/quorel-main.sock"_s << false;
    QTest::newRow("doubled slash") << u"@//quorel-room-12-34.sock"_s << false;
  }
  void replyPaths()
  {
    QFETCH(QString, reply);
    QFETCH(bool, kept);
    reply.replace(u"@"_s, folder());
    Window main(folder(), true);
    MainWindowLink& link = startMainWindowListener(main.scope);
    if (!kept)
      QTest::ignoreMessage(QtWarningMsg,
                           "main window socket: a reply path outside the sockets' folder "
                           "was refused");
    link.handleLine(QString::fromUtf8(helloLine(reply)));
    QCOMPARE(link.roomWindowSockets(), kept ? QStringList{reply} : QStringList{});
  }

  void mainWindowLines_data()
  {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("opened");
    const Track t = testTrack(u"t"_s);
    QTest::newRow("play without a queue plays the track alone")
        << u"{\"type\":\"play\",\"track\":"_s + QString::fromUtf8(t.toJson().toJson()) + u"}"_s
        << QStringList{t.url};
    QTest::newRow("not JSON") << u"play"_s << QStringList{};
    QTest::newRow("not an object") << u"[1]"_s << QStringList{};
    QTest::newRow("unknown type") << u"{\"type\":\"stop\"}"_s << QStringList{};
    QTest::newRow("track of the wrong type")
        << u"{\"type\":\"play\",\"track\":5}"_s << QStringList{};
  }
  void mainWindowLines()
  {
    QFETCH(QString, line);
    QFETCH(QStringList, opened);
    Window main(folder(), true);
    MainWindowLink& link = startMainWindowListener(main.scope);
    link.handleLine(line);
    QCOMPARE(main.engine->opened, opened);
    if (!opened.isEmpty())
      QCOMPARE(main.audio().queue().size(), 1);
  }
};

QTEST_GUILESS_MAIN(TestWindows)
#include "tst_windows.moc"
