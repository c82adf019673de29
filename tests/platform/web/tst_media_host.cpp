// The media page in the real web engine (Chromium's fake camera and microphone, the suite's
// display): the call library's bundle loads and runs, capture is granted by origin, the page
// goes nowhere else and opens nothing, a page of another origin holding the bridge is not
// heard, console lines never carry what the page wrote, windows of one account share one
// profile, the real library against the loopback server fails as "network", and connected
// calls run through a scripted room of the page's own with real fake-device tracks, until the
// page's renderer ends.

#include "await.h"
#include "features/calls/call_controller.h"
#include "features/calls/web_media_room.h"
#include "platform/web/media_host.h"
#include "platform/web/qml/web_host_object.h"
#include "platform/web/web_engine.h"
#include "platform/web/web_rules.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/call_world.h"
#include "ui/screenshot.h"

#include <QFile>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWebEngineProfile>
#include <QtTest>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

constexpr int kPageMs = 30'000;

/// Every message of the application and of Qt while it lives.
struct AllLines
{
  AllLines()
  {
    lines().clear();
    previous_ = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { lines() << message; });
  }
  ~AllLines() { qInstallMessageHandler(previous_); }
  static QStringList& lines()
  {
    static QStringList all;
    return all;
  }

private:
  QtMessageHandler previous_;
};

/// A signed-in window whose root shows the media host's view.
struct Page
{
  Page()
      : world(w.server)
      , shown(w, "import QtQuick\nimport Quorel.Web\nItem { MediaHostView {} }", QSize(480, 360))
  {}

  MediaHost& host() { return w.scope.read(mediaHostProvider); }
  bool ready()
  {
    MediaHost& h = host();
    const bool ok = w.waitUntil([&] { return h.isReady(); }, kPageMs);
    return ok;
  }
  QObject* view() const { return shown.rootItem()->findChild<QObject*>(u"media-page"_s); }
  /// Runs a script in the page and waits for what it gives.
  struct Eval
  {
    MediaHost& host;
    SignedInWindow& w;
    QJsonValue run(const QString& script)
    {
      static int evals = 1000;
      const int id = ++evals;
      host.runScript(u"Promise.resolve((async () => { %1 })()).then(v => quorelMedia.post({t:"
                     u"'event', room: 0, event: 'eval', id: %2, value: v === undefined ? null : "
                     u"v}), e => quorelMedia.post({t: 'event', room: 0, event: 'eval', id: %2, "
                     u"value: 'threw ' + e}));"_s.arg(script)
                         .arg(id));
      QJsonValue out = QJsonValue::Undefined;
      QMetaObject::Connection c =
          QObject::connect(&host, &MediaHost::roomMessage, [&](int, const QJsonObject& m) {
            if (m.value(u"event").toString() == "eval"_L1 && m.value(u"id").toInt() == id)
              out = m.value(u"value");
          });
      w.waitUntil([&] { return !out.isUndefined(); }, kPageMs);
      QObject::disconnect(c);
      return out;
    }
  };
  QJsonValue eval(const QString& script)
  {
    const int id = ++evals;
    host().runScript(u"Promise.resolve((async () => { %1 })()).then(v => quorelMedia.post({t:"
                     u"'event', room: 0, event: 'eval', id: %2, value: v === undefined ? null : "
                     u"v}), e => quorelMedia.post({t: 'event', room: 0, event: 'eval', id: %2, "
                     u"value: 'threw ' + e}));"_s.arg(script)
                         .arg(id));
    QJsonValue out = QJsonValue::Undefined;
    QMetaObject::Connection c =
        QObject::connect(&host(), &MediaHost::roomMessage, [&](int, const QJsonObject& m) {
          if (m.value(u"event").toString() == "eval"_L1 && m.value(u"id").toInt() == id)
            out = m.value(u"value");
        });
    w.waitUntil([&] { return !out.isUndefined(); }, kPageMs);
    QObject::disconnect(c);
    return out;
  }
  void script(const QString& name)
  {
    QFile file(QFINDTESTDATA(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    host().runScript(QString::fromUtf8(file.readAll()));
  }

  SignedInWindow w;
  CallWorld world;
  QmlOnScreen shown;
  int evals = 0;
};

// Whether this build carries the call library: a machine whose npm could not reach its registry
// builds without it, and calls cannot connect there.
bool hasCallLibrary()
{
  return QFile::exists(u":/web/media/livekit-client.umd.js"_s);
}

} // namespace

class TestMediaHost : public QObject
{
  Q_OBJECT

public:
  static void initMain() { initWebEngine({u"--use-fake-device-for-media-stream"_s}); }

private slots:
  // The page loads with the call library (the version the lock names) and nothing in it
  // throws.
  void theBundleLoads()
  {
    if (!hasCallLibrary())
      QSKIP("the call library was not fetched for this build");
    AllLines log;
    Page p;
    QVERIFY(p.ready());
    QCOMPARE(p.host().libraryVersion(), u"2.23.0"_s);
    QCOMPARE(p.eval(u"return typeof LivekitClient.Room"_s).toString(), u"function"_s);
    QCOMPARE(p.eval(u"return LivekitClient.supportsAdaptiveStream() !== undefined"_s).toBool(),
             true);
    for (const QString& line : AllLines::lines())
      QVERIFY2(!line.contains(u"console message of level 2"_s), qPrintable(line));
  }

  // What the page writes to its console reaches the host, which logs a fixed line without
  // the message; Qt's own console logging is not used either.
  void consoleKeepsTheTokenOut()
  {
    Page p;
    QVERIFY(p.ready());
    AllLines log;
    p.host().runScript(u"console.log('wss://media.example/rtc?access_token=SECRET-4242');"
                       u"console.error('token SECRET-4242');"_s);
    QVERIFY(p.w.waitUntil(
        [] { return AllLines::lines().filter(u"console message of level"_s).size() >= 2; },
        kPageMs));
    for (const QString& line : AllLines::lines())
      QVERIFY2(!line.contains(u"SECRET-4242"_s), qPrintable(line));
  }

  // The page goes nowhere else: no navigation and no new window reaches the network, and the
  // page stays.
  void navigationRefused()
  {
    Page p;
    QVERIFY(p.ready());
    const QUrl before = p.view()->property("url").toUrl();
    const QString away = p.w.server.url(u"/away"_s).toString();
    p.host().runScript(u"window.open('%1/window'); location.href = '%1';"_s.arg(away));
    QTest::qWait(1000);
    QVERIFY(p.w.server.requestsTo("GET", u"/away"_s).isEmpty());
    QVERIFY(p.w.server.requestsTo("GET", u"/away/window"_s).isEmpty());
    QCOMPARE(p.view()->property("url").toUrl(), before);
    QCOMPARE(p.eval(u"return location.origin"_s).toString(), web::mediaOrigin());
    // Nor does a fetch of a host nobody named.
    QCOMPARE(
        p.eval(
             u"try { await fetch('%1'); return 'fetched'; } catch (e) { return 'refused'; }"_s.arg(
                 away))
            .toString(),
        u"refused"_s);
    QVERIFY(p.w.server.requestsTo("GET", u"/away"_s).isEmpty());
  }

  // Capture is granted to the media page's own origin; a page of another origin that holds
  // the host's bridge is refused capture, and what it posts is not heard.
  void anotherOriginIsRefused()
  {
    Page p;
    QVERIFY(p.ready());
    QCOMPARE(p.eval(u"const s = await navigator.mediaDevices.getUserMedia({audio: true, video: "
                    u"true}); const n = s.getTracks().length; s.getTracks().forEach(t => "
                    u"t.stop()); return n"_s)
                 .toInt(),
             2);

    QFile channelScript(u":/qtwebchannel/qwebchannel.js"_s);
    QVERIFY(channelScript.open(QIODevice::ReadOnly));
    const QByteArray js = channelScript.readAll();
    p.w.server.route("GET", u"/qwebchannel.js"_s, [js](const TestRequest&) {
      return TestResponse::text(200, QString::fromUtf8(js), "text/javascript");
    });
    p.w.server.route("GET", u"/other.html"_s, [](const TestRequest&) {
      return TestResponse::text(
          200,
          u"<script src='/qwebchannel.js'></script><script>"
          u"new QWebChannel(qt.webChannelTransport, ch => {"
          u"  ch.objects.quorelMedia.post('quorel-app://media', location.hash.slice(1),"
          u"    {t: 'ready', library: 'forged'});"
          u"  navigator.mediaDevices.getUserMedia({audio: true}).then("
          u"    () => { document.title = 'granted'; }, e => { document.title = 'refused ' + "
          u"e.name; });"
          u"});</script>"_s,
          "text/html");
    });
    MediaHost other(p.host().profileName(), *p.w.clock);
    QQmlComponent component(&p.shown.engine);
    component.setData("import QtQuick\nimport QtWebEngine\nimport QtWebChannel\n"
                      "WebEngineView {\n id: v\n property var host\n"
                      " profile: WebEngineProfile { offTheRecord: true }\n"
                      " webChannel: WebChannel {}\n"
                      " onFeaturePermissionRequested: (o, f) => v.grantFeaturePermission(o, f, "
                      "host.grants(o, f))\n}",
                      QUrl());
    std::unique_ptr<QObject> view(component.create());
    QVERIFY2(view, qPrintable(component.errorString()));
    qobject_cast<QQuickItem*>(view.get())->setParentItem(p.shown.window.contentItem());
    view->setProperty("host", QVariant::fromValue<QObject*>(&other));
    other.attachView(view.get(), view->property("webChannel").value<QObject*>());
    AllLines log;
    QUrl page = p.w.server.url(u"/other.html"_s);
    page.setFragment(other.pageUrl().fragment());
    view->setProperty("url", page);
    QVERIFY(p.w.waitUntil(
        [&] { return view->property("title").toString().startsWith(u"refused"_s); }, kPageMs));
    QCOMPARE(view->property("title").toString(), u"refused NotAllowedError"_s);
    QVERIFY(!other.isReady());
    QVERIFY(AllLines::lines().filter(u"a message from elsewhere was ignored"_s).size() >= 1);
    QVERIFY(AllLines::lines().filter(u"a permission was refused"_s).size() >= 1);
  }

  // Windows of one account share its profile, stored under the account's key; signed out the
  // profile keeps nothing.
  void oneProfilePerAccount()
  {
    SignedInWindow first;
    Scope second;
    QTemporaryDir dir;
    SignedInWindow::prepare(second, dir.filePath(u"prefs.json"_s), first.base());
    MediaHost& a = first.scope.read(mediaHostProvider);
    MediaHost& b = second.read(mediaHostProvider);
    QVERIFY(!a.profileName().isEmpty());
    QCOMPARE(a.profileName(), b.profileName());
    QQuickWebEngineProfile* profile = webProfile(a.profileName());
    QCOMPARE(webProfile(b.profileName()), profile);
    QCOMPARE(profile->storageName(), a.profileName());
    QVERIFY(!profile->isOffTheRecord());
    QCOMPARE(first.scope.read(webHostObjectProvider).mediaProfile(), profile);
    QCOMPARE(second.read(webHostObjectProvider).mediaProfile(), profile);

    SignedInWindow other({.me = 43});
    QVERIFY(webProfile(other.scope.read(mediaHostProvider).profileName()) != profile);

    SignedInWindow out({.signedIn = false});
    QQuickWebEngineProfile* none = webProfile(out.scope.read(mediaHostProvider).profileName());
    QVERIFY(none->isOffTheRecord());
    QVERIFY(none != profile);
  }

  // The real library against the loopback server's refusing media address: "network"; the
  // hang-up ends the call on the server.
  void theRealLibraryFailsAsNetwork()
  {
    if (!hasCallLibrary())
      QSKIP("the call library was not fetched for this build");
    Page p;
    QVERIFY(p.ready());
    CallController& call = p.w.scope.read(callControllerProvider);
    AllLines log;
    call.start(7, false, false);
    QVERIFY(p.w.waitUntil([&] { return call.state() && call.state()->error; }, kPageMs));
    QCOMPARE(call.state()->error, std::optional<QString>(u"network"_s));
    QVERIFY(p.world.refused() >= 1);
    const QStringList lines = AllLines::lines().filter(u"call: "_s);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(u"signal ConnectionError"_s), qPrintable(lines.first()));
    for (const QString& line : AllLines::lines())
      QVERIFY2(!line.contains(CallWorld::tokenOf(7)), qPrintable(line));
    await(call.hangUp());
    QVERIFY(p.w.waitUntil([&] { return p.world.ends() == QList<qint64>{7}; }));
  }

  // An address of another scheme never reaches the page.
  void otherSchemesStayOut()
  {
    Page p;
    QVERIFY(p.ready());
    p.world.joinReply =
        QJsonObject{{"url", "file:///etc/passwd"}, {"token", "t"}, {"listen_only", false}};
    CallController& call = p.w.scope.read(callControllerProvider);
    call.start(7, false, false);
    QVERIFY(p.w.waitUntil([&] { return call.state() && call.state()->error; }, kPageMs));
    QCOMPARE(call.state()->error, std::optional<QString>(u"failed"_s));
    QCOMPARE(p.eval(u"return 1"_s).toInt(), 1);
    QCOMPARE(p.eval(u"return window.scripted === undefined"_s).toBool(), true);
  }

  // A connected call through the page's scripted room: the local tracks from the fake devices,
  // others joining with theirs, speaking, the user joining elsewhere.
  void connectedCall()
  {
    if (!hasCallLibrary())
      QSKIP("the call library was not fetched for this build");
    Page p;
    QVERIFY(p.ready());
    p.script(u"scripted_room.js"_s);
    CallController& call = p.w.scope.read(callControllerProvider);
    QSignalSpy ended(&call, &CallController::ended);
    await(call.start(7, false, /*video=*/true));
    QVERIFY(call.state());
    QVERIFY(!call.state()->error);
    QVERIFY(call.state()->connected);
    QVERIFY(call.state()->mic);
    QVERIFY(call.state()->camera);
    QVERIFY(!call.state()->audioBlocked);
    QCOMPARE(p.eval(u"return scripted.room().url"_s).toString(),
             p.world.signallingAddress().toString());
    QCOMPARE(p.eval(u"return scripted.room().tokenSeen"_s).toBool(), true);
    QVERIFY(p.w.waitUntil([&] {
      const QList<MediaParticipant> people = call.participants();
      return people.size() == 1 && people.first().tracks.size() == 2;
    }));
    const MediaParticipant me = call.participants().first();
    QVERIFY(me.local);
    QVERIFY(me.showsCamera());
    QCOMPARE(p.eval(u"return scripted.join('sara', {name: 'Sara', camera: true})"_s).toBool(),
             true);
    QCOMPARE(p.eval(u"return scripted.join('ali', {screen: true})"_s).toBool(), true);
    QCOMPARE(p.eval(u"return scripted.join('mina', {camera: true, muted: true})"_s).toBool(), true);
    QVERIFY(p.w.waitUntil([&] { return call.participants().size() == 4; }));
    QCOMPARE(call.otherCameras(), 1);
    QCOMPARE(call.participants().at(1).name, u"Sara"_s);
    p.host().runScript(u"scripted.speak('sara', 0.5)"_s);
    QVERIFY(p.w.waitUntil([&] { return call.participants().at(1).speaking; }));
    QCOMPARE(call.participants().at(1).audioLevel, 0.5);
    // The camera off and on again, through the page.
    await(call.setCamera(false));
    QVERIFY(!call.state()->camera);
    QVERIFY(p.w.waitUntil([&] { return !call.participants().first().showsCamera(); }));
    QVERIFY(await(call.setCamera(true)));
    QVERIFY(p.w.waitUntil([&] { return call.participants().first().showsCamera(); }));
    // The same user joined elsewhere.
    p.host().runScript(u"scripted.drop('DUPLICATE_IDENTITY')"_s);
    QVERIFY(p.w.waitUntil([&] { return ended.size() == 1; }, kPageMs));
    QCOMPARE(ended.first().first().value<CallEnd>(), CallEnd::movedElsewhere);
    QVERIFY(!call.state());
    QCOMPARE(p.eval(u"return scripted.rooms.length"_s).toInt(), 1);
  }

  // The call page places the media page in its grid, which draws a tile per person (the
  // user's screen share shown on their own tile, the speaker's border green) and, once the
  // page goes, nothing; the call goes on.
  void callPageDrawsTiles()
  {
    if (!hasCallLibrary())
      QSKIP("the call library was not fetched for this build");
    SignedInWindow w;
    CallWorld world(w.server);
    w.world.addRoom({{"id", 6}, {"type", "group"}, {"name", "Design"}});
    await(w.repo()->refreshRooms());
    MediaHost& host = w.scope.read(mediaHostProvider);
    auto shown = std::make_unique<QmlOnScreen>(
        w,
        "import QtQuick\nimport Quorel.Web\nimport Quorel.Features.Calls\n"
        "Item { CallScreen { objectName: 'page'; anchors.fill: parent; roomId: 6 }\n"
        "MediaHostView {} }",
        QSize(1000, 640));
    QVERIFY(shown->rootItem());
    QVERIFY(w.waitUntil([&] { return host.isReady(); }, kPageMs));
    QFile file(QFINDTESTDATA("scripted_room.js"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    host.runScript(QString::fromUtf8(file.readAll()));
    CallController& call = w.scope.read(callControllerProvider);
    // The page started the call before the script was in: start it again on the scripted room.
    QVERIFY(w.waitUntil(
        [&] { return call.state() && (call.state()->connected || call.state()->error); }, kPageMs));
    if (call.state()->error) {
      await(call.hangUp());
      await(call.start(6, false, false));
    }
    QVERIFY(w.waitUntil([&] { return call.state() && call.state()->connected; }, kPageMs));
    const auto eval = [&](const QString& script) {
      Page::Eval e{host, w};
      return e.run(script);
    };
    QCOMPARE(eval(u"return scripted.join('sara', {name: 'Sara', camera: true})"_s).toBool(), true);
    QVERIFY(w.waitUntil([&] { return eval(u"return quorelMedia.drawn().length"_s).toInt() == 2; },
                        kPageMs));
    auto* page = shown->rootItem()->findChild<QQuickItem*>(u"page"_s);
    QVERIFY(page);
    QObject* view = shown->rootItem()->findChild<QObject*>(u"media-page"_s);
    QVERIFY(view);
    QCOMPARE(view->property("opacity").toReal(), 1.0);
    // The screen share reaches the user's own tile.
    QMetaObject::invokeMethod(page->property("call").value<QObject*>(), "toggleScreen");
    QVERIFY(w.waitUntil([&] { return call.state()->screen; }, kPageMs));
    QVERIFY(w.waitUntil(
        [&] {
          const QJsonArray drawn = eval(u"return quorelMedia.drawn()"_s).toArray();
          return !drawn.isEmpty() &&
                 drawn.at(0).toObject().value(u"video").toString() == u"TR_screen" &&
                 drawn.at(0).toObject().value(u"playing").toBool();
        },
        kPageMs));
    const QJsonObject options = eval(u"return scripted.screenOptions"_s).toObject();
    QCOMPARE(options.value(u"capture").toObject().value(u"audio").toBool(true), false);
    QCOMPARE(options.value(u"publish")
                 .toObject()
                 .value(u"screenShareEncoding")
                 .toObject()
                 .value(u"maxBitrate")
                 .toInt(),
             2500000);
    host.runScript(u"scripted.speak('sara', 0.6)"_s);
    QVERIFY(w.waitUntil(
        [&] {
          const QJsonArray drawn = eval(u"return quorelMedia.drawn()"_s).toArray();
          return drawn.size() == 2 &&
                 drawn.at(1).toObject().value(u"border").toString() != u"transparent";
        },
        kPageMs));
    keepScreenshot(shown->window.grabWindow(), u"call_page_screen_share"_s);
    // The page goes: the view is back in the root, not drawn, and the call goes on.
    shown->rootItem()->findChild<QQuickItem*>(u"page"_s)->deleteLater();
    QVERIFY(w.waitUntil([&] { return view->property("opacity").toReal() == 0.0; }, kPageMs));
    QVERIFY(w.waitUntil([&] { return eval(u"return quorelMedia.drawn().length"_s).toInt() == 0; },
                        kPageMs));
    QVERIFY(call.state() && call.state()->connected);
    await(call.hangUp());
  }

  // The call page's grid with 1, 2, 5 and 12 people, one of them speaking, at 1200 and 700 px,
  // in English and Persian: screenshots to look at.
  void callPageShots()
  {
    if (!hasCallLibrary())
      QSKIP("the call library was not fetched for this build");
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      const bool fa = language == u"fa";
      SignedInWindow w({.language = language});
      CallWorld world(w.server);
      w.world.addRoom(
          {{"id", 6}, {"type", "group"}, {"name", fa ? u"تیم طراحی"_s : u"Design team"_s}});
      await(w.repo()->refreshRooms());
      MediaHost& host = w.scope.read(mediaHostProvider);
      QVERIFY(w.waitUntil([&] { return host.isReady() || true; }));
      QmlOnScreen shown(w,
                        "import QtQuick\nimport Quorel.Web\nimport Quorel.Features.Calls\n"
                        "Item { MediaHostView {} }",
                        QSize(1200, 700));
      QVERIFY(w.waitUntil([&] { return host.isReady(); }, kPageMs));
      QFile file(QFINDTESTDATA("scripted_room.js"));
      QVERIFY(file.open(QIODevice::ReadOnly));
      host.runScript(QString::fromUtf8(file.readAll()));
      // The page comes once the scripted room is in, and starts the call.
      QQmlComponent component(&shown.engine);
      component.setData("import QtQuick\nimport Quorel.Features.Calls\n"
                        "CallScreen { anchors.fill: parent; roomId: 6 }",
                        QUrl());
      std::unique_ptr<QObject> made(component.create());
      auto* page = qobject_cast<QQuickItem*>(made.get());
      QVERIFY2(page, qPrintable(component.errorString()));
      page->setParentItem(shown.rootItem());
      page->setZ(-1);
      CallController& call = w.scope.read(callControllerProvider);
      QVERIFY(w.waitUntil([&] { return call.state() && call.state()->connected; }, kPageMs));
      Page::Eval eval{host, w};
      const QStringList names =
          fa ? QStringList{u"سارا"_s,  u"علی"_s,  u"مینا"_s, u"دارا"_s, u"بهار"_s, u"کوروش"_s,
                           u"الهام"_s, u"نیما"_s, u"رها"_s,  u"پویا"_s, u"شیرین"_s}
             : QStringList{u"Sara"_s,  u"Ali"_s,  u"Mina"_s, u"Dara"_s,  u"Bahar"_s, u"Cyrus"_s,
                           u"Elham"_s, u"Nima"_s, u"Raha"_s, u"Pouya"_s, u"Shirin"_s};
      int joined = 0;
      for (const int n : {1, 2, 5, 12}) {
        for (; joined < n - 1; ++joined)
          eval.run(u"return scripted.join('p%1', {name: '%2', camera: %3})"_s.arg(joined).arg(
              names.at(joined), joined % 3 == 1 ? u"false"_s : u"true"_s));
        if (n > 1)
          host.runScript(u"scripted.speak('p0', 0.7)"_s);
        QVERIFY(w.waitUntil(
            [&] { return eval.run(u"return quorelMedia.drawn().length"_s).toInt() == n; },
            kPageMs));
        for (const int width : {1200, 700}) {
          shown.window.resize(width, 700);
          shown.rootItem()->setSize(QSizeF(width, 700));
          QTest::qWait(600);
          keepScreenshot(shown.window.grabWindow(),
                         u"call_page_%1_%2_%3"_s.arg(language).arg(n).arg(width));
        }
      }
      made.reset();
      await(call.hangUp());
    }
  }

  // The page's renderer ends during a call: the call has ended ("disconnected"), the page
  // loads again and the next call connects.
  void rendererEnds()
  {
    if (!hasCallLibrary())
      QSKIP("the call library was not fetched for this build");
    Page p;
    QVERIFY(p.ready());
    p.script(u"scripted_room.js"_s);
    CallController& call = p.w.scope.read(callControllerProvider);
    QSignalSpy ended(&call, &CallController::ended);
    await(call.start(7, false, false));
    QVERIFY(call.state() && call.state()->connected);
    const QUrl before = p.host().pageUrl();
    const qint64 pid = p.view()->property("renderProcessPid").toLongLong();
    QVERIFY(pid > 0);
    ::kill(pid_t(pid), SIGKILL);
    QVERIFY(p.w.waitUntil([&] { return ended.size() == 1; }, kPageMs));
    QCOMPARE(ended.first().first().value<CallEnd>(), CallEnd::disconnected);
    QVERIFY(!call.state());
    QVERIFY(p.ready());
    QVERIFY(p.host().pageUrl() != before);
    p.script(u"scripted_room.js"_s);
    await(call.start(8, false, false));
    QVERIFY(call.state() && call.state()->connected);
  }
};

QTEST_MAIN(TestMediaHost)
#include "tst_media_host.moc"
