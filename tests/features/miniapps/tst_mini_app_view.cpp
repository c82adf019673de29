// The mini-app view in the real web engine, over pages of the loopback server on two origins
// (127.0.0.1 and localhost): the bridge both ways, who is heard and who is answered, where the
// page may go, what it is granted, the windows it asks for, and the pointer while the view is
// covered.

#include "features/home/home_state.h"
#include "features/miniapps/apps_tab.h"
#include "features/miniapps/mini_app_menus.h"
#include "features/miniapps/mini_app_pointer.h"
#include "features/miniapps/mini_apps.h"
#include "features/miniapps/qml/apps_tab_model.h"
#include "features/miniapps/qml/mini_app_page_model.h"
#include "features/miniapps/qml/mini_app_view_controller.h"
#include "kit/qml/nav_object.h"
#include "platform/web/web_engine.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/mini_app_world.h"
#include "text/qml/text_actions.h"
#include "ui/screenshot.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

constexpr int kPageMs = 30'000;

/// A page that posts "ready", answers "echo" events with "echoed" and every other event with
/// "heard" (its type and data), and posts what the test asks it to through `window.say`.
QString pageHtml(const QString& body = {})
{
  return u"<!doctype html><html><head><meta charset='utf-8'><title>app</title></head>"
         u"<body style='margin:0;background:#2a7ae2;color:white;font:24px sans-serif'>"
         u"<h1 style='margin:24px'>Mini app</h1>"
         u"<button id='b' style='position:fixed;left:0;top:0;width:100%;height:100%;opacity:0'"
         u" onclick=\"say('clicked', {x: event.clientX, y: event.clientY})\"></button>"
         u"<script>"
         u"window.say = (t, d) => window.TelegramWebviewProxy.postEvent(t, d === undefined ? "
         u"undefined : JSON.stringify(d));"
         u"Telegram.WebView.onEvent('echo', (t, d) => say('echoed', d));"
         u"Telegram.WebView.onEvent('boom', () => { throw new Error('boom'); });"
         u"Telegram.WebView.onEvent('boom', (t, d) => say('after-boom', d));"
         u"say('ready', {origin: location.origin, native: window.__quorelNative === true,"
         u" key: typeof __quorelKey, channel: typeof QWebChannel});"
         u"</script>"_s +
         body + u"</body></html>"_s;
}

struct Shown;
void servePage(TestServer& server, const QString& path, const QString& html);

/// The item named `name` under `item` (its visual children, however deep).
QQuickItem* itemNamed(QQuickItem* item, const QString& name)
{
  if (item->objectName() == name)
    return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* found = itemNamed(child, name))
      return found;
  return nullptr;
}

struct Shown
{
  /// The view on `path` (of localhost with `otherOrigin`), the server's pages routed first by
  /// `routes` (by default: pageHtml() at /app.html).
  explicit Shown(const QString& path, std::function<void(Shown&)> routes = {},
                 QSize size = QSize(480, 640), bool otherOrigin = false, bool inChrome = false)
      : routed(route(routes))
      , shown(w, inChrome ? chromeDocument(address(path)) : document(address(path, otherOrigin)),
              size)
  {
    w.scope.read(textActionsProvider).setUrlOpener([this](const QUrl& url) {
      opened << url;
      return true;
    });
    QVERIFY(shown.rootItem());
    controller = shown.rootItem()->property("controller").value<MiniAppViewController*>();
    QObject::connect(controller, &MiniAppViewController::received,
                     [this](const QString& type, const QJsonObject& data) {
                       events << type;
                       datas << data;
                     });
  }

  bool route(const std::function<void(Shown&)>& routes)
  {
    if (routes)
      routes(*this);
    else
      servePage(w.server, u"/app.html"_s, pageHtml());
    return true;
  }
  QUrl address(const QString& path, bool otherOrigin = false) const
  {
    QUrl url = w.server.url(path);
    if (otherOrigin)
      url.setHost(u"localhost"_s);
    return url;
  }
  static QByteArray document(const QUrl& url)
  {
    return "import QtQuick\nimport Quorel.Features.MiniApps\n"
           "Item {\n"
           "  property alias controller: c\n"
           "  property alias view: v\n"
           "  property QtObject nav: QtObject { property var top: null }\n"
           "  MiniAppViewController { id: c }\n"
           "  MiniAppView { id: v; anchors.fill: parent; controller: c; route: null;"
           " navigator: nav; url: \"" +
           url.toEncoded() + "\" }\n}\n";
  }
  /// The view under a strip of chrome (60 pixels, counting its presses), both in ClosesMenu,
  /// above 80 pixels of window outside it.
  static QByteArray chromeDocument(const QUrl& url)
  {
    return "import QtQuick\nimport Quorel.Features.MiniApps\n"
           "Item {\n"
           "  property alias controller: c\n"
           "  property alias view: v\n"
           "  property alias strip: strip\n"
           "  property QtObject nav: QtObject { property var top: null }\n"
           "  MiniAppViewController { id: c }\n"
           "  ClosesMenu {\n"
           "    width: parent.width; height: parent.height - 80\n"
           "    Rectangle { id: strip; property int presses: 0; width: parent.width; height: 60;"
           " color: \"gray\"; MouseArea { anchors.fill: parent; onPressed: strip.presses++ } }\n"
           "    MiniAppView { id: v; y: 60; width: parent.width; height: parent.height - 60;"
           " controller: c; route: null; navigator: nav; url: \"" +
           url.toEncoded() + "\" }\n  }\n}\n";
  }
  QObject* view() const { return shown.rootItem()->findChild<QObject*>(u"mini-app-view"_s); }
  void run(const QString& script) const
  {
    QMetaObject::invokeMethod(view(), "runJavaScript", Q_ARG(QString, script));
  }
  bool waitFor(const QString& type, int count = 1)
  {
    return w.waitUntil([&] { return events.count(type) >= count; }, kPageMs);
  }
  QJsonObject last(const QString& type) const
  {
    const qsizetype i = events.lastIndexOf(type);
    return i < 0 ? QJsonObject() : datas.at(i);
  }
  /// The page's round trip: an "echo" it answers, after everything sent before it.
  bool settle()
  {
    const int n = events.count(u"echoed"_s);
    controller->send(u"echo"_s, {{u"n"_s, n}});
    return waitFor(u"echoed"_s, n + 1);
  }

  SignedInWindow w;
  bool routed;
  QmlOnScreen shown;
  MiniAppViewController* controller = nullptr;
  QStringList events;
  QList<QJsonObject> datas;
  QList<QUrl> opened;
};

} // namespace

namespace {

/// Whether the page heard a click at `at`.
bool clickedAt(const Shown& s, QPoint at)
{
  for (qsizetype i = 0; i < s.events.size(); ++i) {
    if (s.events.at(i) == u"clicked"_s && s.datas.at(i).value(u"x"_s).toInt() == at.x() &&
        s.datas.at(i).value(u"y"_s).toInt() == at.y())
      return true;
  }
  return false;
}

void servePage(TestServer& server, const QString& path, const QString& html)
{
  server.route("GET", path, [html](const TestRequest&) {
    return TestResponse::text(200, html, "text/html; charset=utf-8");
  });
}

} // namespace

class TestMiniAppView : public QObject
{
  Q_OBJECT

public:
  static void initMain() { initWebEngine(); }

private slots:
  // Before the web view exists send() does nothing, reload() nothing, goBack() at once.
  void nothingBeforeTheView()
  {
    MiniAppViewController controller;
    QVERIFY(!controller.hasView());
    controller.send(u"t"_s, {{u"a"_s, 1}});
    controller.reload();
    bool done = false;
    auto back = [&]() -> QCoro::Task<> {
      co_await controller.goBack();
      done = true;
    };
    auto task = back();
    QVERIFY(done);
    QCOMPARE(controller.origin(), QString());
  }

  void sendScriptIsJson()
  {
    QCOMPARE(MiniAppViewController::sendScript(u"a\"b"_s, {{u"k"_s, u"</script>"_s}}),
             u"window.Telegram&&window.Telegram.WebView&&window.Telegram.WebView.receiveEvent("
             u"\"a\\\"b\",{\"k\":\"</script>\"});"_s);
    const QString script = MiniAppViewController::userScript(u"KEY"_s);
    QVERIFY(script.startsWith(u"window.__quorelNative=true;\n"_s));
    QVERIFY(script.contains(u"QWebChannel"_s));
    QVERIFY(script.endsWith(u"})(\"KEY\");\n"_s));
  }

  // The page's events reach the owner; the owner's events reach the page, texts intact; a
  // handler that throws stops neither the page nor the others.
  void bothWays()
  {
    Shown s(u"/app.html"_s);
    QVERIFY(s.waitFor(u"ready"_s));
    const QJsonObject ready = s.last(u"ready"_s);
    QCOMPARE(ready.value(u"origin"_s).toString(), s.w.server.baseUrl().toString());
    QCOMPARE(ready.value(u"native"_s).toBool(), true);
    // The key and the channel stay in the bridge's closure.
    QCOMPARE(ready.value(u"key"_s).toString(), u"undefined"_s);
    QCOMPARE(ready.value(u"channel"_s).toString(), u"undefined"_s);
    QCOMPARE(s.controller->origin(), s.w.server.baseUrl().toString());

    const QJsonObject awkward{{u"s"_s, u"'\"</script>\u2028\\ بازی"_s}, {u"n"_s, 1.5}};
    s.controller->send(u"echo"_s, awkward);
    QVERIFY(s.waitFor(u"echoed"_s));
    QCOMPARE(s.last(u"echoed"_s), awkward);
    s.controller->send(u"boom"_s, {{u"x"_s, 1}});
    QVERIFY(s.waitFor(u"after-boom"_s));
    QCOMPARE(s.last(u"after-boom"_s), (QJsonObject{{u"x"_s, 1}}));

    // Posts of any shape arrive coerced.
    s.run(u"TelegramWebviewProxy.postEvent('only-type');"
          u"TelegramWebviewProxy.postEvent('list', '[1,2]');"
          u"TelegramWebviewProxy.postEvent('object', {a: 1});"
          u"TelegramWebviewProxy.postEvent();"_s);
    QVERIFY(s.waitFor(QString()));
    QCOMPARE(s.last(u"only-type"_s), QJsonObject());
    QCOMPARE(s.last(u"list"_s), QJsonObject());
    QCOMPARE(s.last(u"object"_s), (QJsonObject{{u"a"_s, 1}}));
  }

  // The origin is the one the first load ended at, after the server's redirect.
  void originAfterARedirect()
  {
    Shown s(
        u"/start"_s,
        [](Shown& s) {
          const QUrl app = s.w.server.url(u"/app.html"_s);
          s.w.server.route("GET", u"/start"_s, [app](const TestRequest&) {
            return TestResponse::empty(302).withHeader("Location", app.toEncoded());
          });
          servePage(s.w.server, u"/app.html"_s, pageHtml());
        },
        QSize(480, 640), true);
    QVERIFY(s.waitFor(u"ready"_s));
    QCOMPARE(s.controller->origin(), s.w.server.baseUrl().toString());
  }

  // A site the app goes to is shown but not heard, and hears nothing; back on the app's origin
  // both work again.
  void anotherOriginIsNotHeard()
  {
    Shown s(u"/app.html"_s, [](Shown& s) {
      servePage(s.w.server, u"/app.html"_s, pageHtml());
      servePage(s.w.server, u"/back.html"_s, pageHtml());
      // The other site: it posts, and calls the server when it hears anything.
      servePage(s.w.server, u"/away.html"_s,
                u"<!doctype html><script>"
                u"Telegram.WebView.onEvent('probe', () => { const x = new XMLHttpRequest();"
                u" x.open('GET', '/heard', false); x.send(); });"
                u"TelegramWebviewProxy.postEvent('forged', '{}');"
                u"</script>"_s);
    });
    const QUrl back = s.w.server.url(u"/back.html"_s);
    QVERIFY(s.waitFor(u"ready"_s));
    const QUrl away = s.address(u"/away.html"_s, true);
    s.run(u"location.href = '%1';"_s.arg(away.toString()));
    QVERIFY(s.w.waitUntil(
        [&] {
          return s.view()->property("url").toUrl() == away &&
                 !s.view()->property("loading").toBool();
        },
        kPageMs));
    s.controller->send(u"probe"_s, {});
    s.run(u"location.href = '%1';"_s.arg(back.toString()));
    QVERIFY(s.waitFor(u"ready"_s, 2));
    QVERIFY(!s.events.contains(u"forged"_s));
    QVERIFY(s.w.server.requestsTo("GET", u"/heard"_s).isEmpty());
    QVERIFY(s.settle());
  }

  // A frame of another origin inside the app gets nothing through to the host.
  void aCrossOriginFrameIsIgnored()
  {
    Shown s(u"/app.html"_s, [](Shown& s) {
      QFile channelScript(u":/qtwebchannel/qwebchannel.js"_s);
      QVERIFY(channelScript.open(QIODevice::ReadOnly));
      const QString js = QString::fromUtf8(channelScript.readAll());
      s.w.server.route("GET", u"/qwebchannel.js"_s, [js](const TestRequest&) {
        return TestResponse::text(200, js, "text/javascript");
      });
      const QUrl frame = s.address(u"/frame.html"_s, true);
      servePage(s.w.server, u"/app.html"_s,
                pageHtml(u"<iframe src='%1'></iframe><script>"
                         u"addEventListener('message', e => say('frame-done', {how: e.data}));"
                         u"</script>"_s.arg(frame.toString())));
      servePage(s.w.server, u"/frame.html"_s,
                u"<!doctype html><script src='/qwebchannel.js'></script><script>"
                u"const done = how => parent.postMessage(how, '*');"
                u"try { parent.TelegramWebviewProxy.postEvent('forged'); } catch (e) {}"
                u"if (window.TelegramWebviewProxy) TelegramWebviewProxy.postEvent('forged');"
                u"if (typeof qt !== 'undefined' && qt.webChannelTransport) {"
                u"  new QWebChannel(qt.webChannelTransport, ch => {"
                u"    const b = ch.objects.quorelMiniApp;"
                u"    if (b) { b.post('', ['forged']); b.post('guess', ['forged']); }"
                u"    done('channel'); });"
                u"} else { done('no channel'); }"
                u"</script>"_s);
    });
    QVERIFY(s.waitFor(u"frame-done"_s));
    QVERIFY(s.settle());
    QVERIFY(!s.events.contains(u"forged"_s));
  }

  // An answer goes to the document that asked; after a load it is dropped.
  void anAnswerAfterALoadIsDropped()
  {
    Shown s(u"/app.html"_s);
    QVERIFY(s.waitFor(u"ready"_s));
    const QString asker = s.controller->document();
    QVERIFY(!asker.isEmpty());
    s.controller->answer(asker, u"echo"_s, {{u"to"_s, u"asker"_s}});
    QVERIFY(s.waitFor(u"echoed"_s));
    s.controller->reload();
    QVERIFY(s.waitFor(u"ready"_s, 2));
    QVERIFY(s.controller->document() != asker);
    s.controller->answer(asker, u"echo"_s, {{u"to"_s, u"old"_s}});
    QVERIFY(s.settle());
    QCOMPARE(s.events.count(u"echoed"_s), 2);
    QVERIFY(s.last(u"echoed"_s).value(u"to"_s).isUndefined());
  }

  // mailto goes to the window's opener and the page stays; file, custom schemes and windows
  // of other schemes go nowhere; a window of the web opens in the browser.
  void navigation()
  {
    // A mail link over the top half of the page (the engine hands a scheme of the system only
    // to a person's click) and a link to a window of the web below it.
    Shown s(u"/app.html"_s, [](Shown& s) {
      servePage(s.w.server, u"/app.html"_s,
                pageHtml(u"<a href='mailto:a@b.example' style='position:fixed;left:0;top:0;"
                         u"width:100%;height:50%;z-index:2;display:block'>mail</a>"
                         u"<a href='%1' target='_blank' style='position:fixed;left:0;top:50%;"
                         u"width:100%;height:25%;z-index:2;display:block'>window</a>"_s.arg(
                             s.address(u"/window.html"_s, true).toString())));
    });
    QVERIFY(s.waitFor(u"ready"_s));
    const QUrl page = s.view()->property("url").toUrl();
    const QUrl mail(u"mailto:a@b.example"_s);
    // The first clicks may come before the page takes input; later ones open the link again.
    QVERIFY(s.w.waitUntil(
        [&] {
          QTest::mouseClick(&s.shown.window, Qt::LeftButton, {}, QPoint(240, 100));
          return s.w.waitUntil([&] { return !s.opened.isEmpty(); }, 500);
        },
        kPageMs));
    QVERIFY(s.settle());
    QCOMPARE(s.opened.front(), mail);
    QCOMPARE(s.view()->property("url").toUrl(), page);
    // The engine itself keeps a web page off file: and unclicked handlers; the rule cancels them
    // too (tst_web_rules): either way nothing opens and the page stays.
    s.run(u"location.href = 'file:///etc/passwd';"_s);
    s.run(u"location.href = 'steam://run/1';"_s);
    // Windows the page's script opens alone go nowhere; a click on a link to one opens it in
    // the browser.
    const QUrl window = s.address(u"/window.html"_s, true);
    QTest::ignoreMessage(QtWarningMsg, "mini app: opened no window the page asked for alone");
    s.run(u"window.open('%1'); window.open('steam://run/2');"_s.arg(window.toString()));
    auto others = [&] {
      QList<QUrl> left = s.opened;
      left.removeAll(mail);
      return left;
    };
    QVERIFY(s.settle());
    QVERIFY(others().isEmpty());
    QTest::mouseClick(&s.shown.window, Qt::LeftButton, {}, QPoint(240, 400));
    QVERIFY(s.w.waitUntil([&] { return !others().isEmpty(); }, kPageMs));
    QVERIFY(s.settle());
    QCOMPARE(others().front(), window);
    QCOMPARE(s.view()->property("url").toUrl(), page);
    QVERIFY(s.w.server.requestsTo("GET", u"/window.html"_s).isEmpty());
    // A link to another site loads in the view.
    const QUrl other = s.w.server.url(u"/other.html"_s);
    servePage(s.w.server, u"/other.html"_s, pageHtml());
    s.run(u"location.href = '%1';"_s.arg(other.toString()));
    QVERIFY(s.waitFor(u"ready"_s, 2));
    QCOMPARE(s.view()->property("url").toUrl(), other);
  }

  // A download is cancelled: the page stays and no file is written.
  void downloadsAreCancelled()
  {
    Shown s(u"/app.html"_s, [](Shown& s) {
      servePage(s.w.server, u"/app.html"_s, pageHtml());
      s.w.server.route("GET", u"/file.bin"_s, [](const TestRequest&) {
        return TestResponse::text(200, u"data"_s, "application/octet-stream")
            .withHeader("Content-Disposition", "attachment; filename=\"mini-app-file.bin\"");
      });
    });
    QVERIFY(s.waitFor(u"ready"_s));
    const QUrl page = s.view()->property("url").toUrl();
    s.run(u"location.href = '/file.bin';"_s);
    QVERIFY(s.w.waitUntil([&] { return !s.w.server.requestsTo("GET", u"/file.bin"_s).isEmpty(); },
                          kPageMs));
    QVERIFY(s.settle());
    QCOMPARE(s.view()->property("url").toUrl(), page);
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QVERIFY(!QFile::exists(QDir(downloads).filePath(u"mini-app-file.bin"_s)));
  }

  // Camera, microphone, location and the clipboard are refused.
  void permissionsDenied()
  {
    Shown s(u"/app.html"_s);
    QVERIFY(s.waitFor(u"ready"_s));
    s.run(u"navigator.mediaDevices.getUserMedia({audio: true, video: true})"
          u".then(() => say('capture', {got: 'granted'}), e => say('capture', {got: e.name}));"
          u"navigator.geolocation.getCurrentPosition(() => say('where', {got: 'granted'}),"
          u" e => say('where', {got: 'refused'}));"
          u"navigator.clipboard.readText().then(() => say('clip', {got: 'granted'}),"
          u" e => say('clip', {got: 'refused'}));"_s);
    QVERIFY(s.waitFor(u"capture"_s));
    QVERIFY(s.waitFor(u"where"_s));
    QVERIFY(s.waitFor(u"clip"_s));
    QVERIFY(s.last(u"capture"_s).value(u"got"_s).toString() != u"granted"_s);
    QCOMPARE(s.last(u"where"_s).value(u"got"_s).toString(), u"refused"_s);
    QCOMPARE(s.last(u"clip"_s).value(u"got"_s).toString(), u"refused"_s);
  }

  // Clicks do not reach the page while the pointer is busy or another route is on top; they
  // do again afterwards.
  void clicksWhileCovered()
  {
    Shown s(u"/app.html"_s);
    QVERIFY(s.waitFor(u"ready"_s));
    QQuickWindow* window = &s.shown.window;
    // Clicks at `at` reach the page (the first ones may come before it takes input).
    auto reaches = [&](QPoint at) {
      return s.w.waitUntil(
          [&] {
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            return s.w.waitUntil([&] { return clickedAt(s, at); }, 500);
          },
          kPageMs);
    };
    // A click at `at` while the view is covered; the page's round trip comes after it.
    auto refused = [&](QPoint at) {
      QTest::mouseClick(window, Qt::LeftButton, {}, at);
      return s.settle() && !clickedAt(s, at);
    };
    QVERIFY(reaches(QPoint(240, 320)));

    MiniAppPointerBusy& pointer = s.w.scope.read(miniAppPointerBusyProvider);
    pointer.setBusy(true);
    QVERIFY(!s.view()->property("enabled").toBool());
    QVERIFY(refused(QPoint(50, 50)));
    pointer.setBusy(false);
    QVERIFY(s.view()->property("enabled").toBool());
    QVERIFY(reaches(QPoint(60, 60)));

    // Another route on top of the view's navigator.
    QObject* nav = s.shown.rootItem()->property("nav").value<QObject*>();
    QObject* root = s.shown.rootItem()->property("view").value<QObject*>();
    QObject ours;
    QObject other;
    root->setProperty("route", QVariant::fromValue(&ours));
    nav->setProperty("top", QVariant::fromValue(&other));
    QVERIFY(!s.view()->property("enabled").toBool());
    QVERIFY(refused(QPoint(100, 100)));
    nav->setProperty("top", QVariant::fromValue(&ours));
    QVERIFY(s.view()->property("enabled").toBool());
    QVERIFY(reaches(QPoint(110, 110)));
  }

  // Around the page, a press outside the open menu's page closes the menu; one on the page is
  // the menu's own. Every press goes on to what lies beneath.
  void pressesCloseAnOpenMenu()
  {
    Shown s(u"/app.html"_s, {}, QSize(480, 640), false, true);
    QVERIFY(s.waitFor(u"ready"_s));
    QQuickWindow* window = &s.shown.window;
    auto reaches = [&](QPoint at) {
      return s.w.waitUntil(
          [&] {
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            return s.w.waitUntil([&] { return clickedAt(s, at - QPoint(0, 60)); }, 500);
          },
          kPageMs);
    };
    QVERIFY(reaches(QPoint(240, 300)));

    MiniAppMenus& menus = s.w.scope.read(miniAppMenusProvider);
    const quint64 page = menus.setPageMenu(1, [](QPointF) {});
    auto* view = qobject_cast<QQuickItem*>(s.shown.rootItem()->property("view").value<QObject*>());
    QVERIFY(view);
    bool pageThere = true;
    int closed = 0;
    auto open = [&] {
      menus.menuOpened(
          page,
          [&]() -> std::optional<QRectF> {
            return pageThere ? std::optional(view->mapRectToScene(view->boundingRect()))
                             : std::nullopt;
          },
          [&] { ++closed; });
    };
    QObject* strip = s.shown.rootItem()->property("strip").value<QObject*>();

    open();
    QVERIFY(reaches(QPoint(240, 320)));
    QCOMPARE(closed, 0);
    QVERIFY(menus.hasOpenMenu());

    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(240, 30)); // the chrome
    QCOMPARE(closed, 1);
    QVERIFY(!menus.hasOpenMenu());
    QCOMPARE(strip->property("presses").toInt(), 1);

    open();
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(240, 600)); // outside ClosesMenu
    QCOMPARE(closed, 1);

    // A finger on the chrome.
    QPointingDevice* touch = QTest::createTouchDevice();
    QTest::touchEvent(window, touch).press(0, QPoint(100, 30), window);
    QTest::touchEvent(window, touch).release(0, QPoint(100, 30), window);
    QCOMPARE(closed, 2);

    open();
    pageThere = false; // the page went: any press closes
    QVERIFY(reaches(QPoint(240, 340)));
    QCOMPARE(closed, 3);
  }

  // Back goes one step in the page's history and completes there; the owner hears whether
  // the page can go back.
  void backAndReload()
  {
    // A person's click leads on: the engine skips entries a page left on its own.
    Shown s(u"/app.html"_s, [](Shown& s) {
      servePage(s.w.server, u"/app.html"_s,
                pageHtml(u"<a href='/next.html' style='position:fixed;left:0;top:0;width:100%;"
                         u"height:50%;z-index:2;display:block'>next</a>"_s));
      servePage(s.w.server, u"/next.html"_s, pageHtml());
    });
    QVERIFY(s.waitFor(u"ready"_s));
    const QUrl first = s.view()->property("url").toUrl();
    QVERIFY(!s.controller->canGoBack());
    QVERIFY(s.w.waitUntil(
        [&] {
          if (s.events.count(u"ready"_s) < 2)
            QTest::mouseClick(&s.shown.window, Qt::LeftButton, {}, QPoint(240, 100));
          return s.w.waitUntil([&] { return s.events.count(u"ready"_s) >= 2; }, 1000);
        },
        kPageMs));
    QVERIFY(s.w.waitUntil([&] { return s.controller->canGoBack(); }, kPageMs));
    bool done = false;
    auto back = [&]() -> QCoro::Task<> {
      co_await s.controller->goBack();
      done = true;
    };
    auto task = back();
    QVERIFY(s.w.waitUntil([&] { return done; }, kPageMs));
    QCOMPARE(s.view()->property("url").toUrl(), first);
    QVERIFY(s.waitFor(u"ready"_s, 3));
    s.controller->reload();
    QVERIFY(s.waitFor(u"ready"_s, 4));
    QCOMPARE(s.w.server.requestsTo("GET", u"/app.html"_s).size() >= 2, true);
  }

  // Zoom stays at 1.
  void zoomStays()
  {
    Shown s(u"/app.html"_s);
    QVERIFY(s.waitFor(u"ready"_s));
    s.view()->setProperty("zoomFactor", 2.0);
    QCOMPARE(s.view()->property("zoomFactor").toDouble(), 1.0);
  }

  void screenshots_data()
  {
    QTest::addColumn<int>("width");
    QTest::newRow("700") << 700;
    QTest::newRow("1200") << 1200;
  }
  void screenshots()
  {
    QFETCH(int, width);
    Shown s(
        u"/app.html"_s,
        [](Shown& s) {
          servePage(s.w.server, u"/app.html"_s,
                    pageHtml(u"<p style='margin:24px'>سلام، این یک برنامهٔ کوچک است. Hello "
                             u"from a mini app.</p>"_s));
        },
        QSize(width, 520));
    QVERIFY(s.waitFor(u"ready"_s));
    QVERIFY(s.settle());
    const QImage image = s.shown.window.grabWindow();
    QCOMPARE(image.width() > 0, true);
    keepScreenshot(image, u"mini_app_view_%1"_s.arg(width));
  }
  // The page over its start-up: a refused address shows its text, a started one its web page
  // under the loading bar (the page never says it is ready); both buttons in the bottom bar.
  void pageScreenshots_data()
  {
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    QTest::newRow("error_en_light_700") << false << u"en"_s << false << 700;
    QTest::newRow("error_fa_dark_1200") << false << u"fa"_s << true << 1200;
    QTest::newRow("loading_en_dark_700") << true << u"en"_s << true << 700;
    QTest::newRow("loading_fa_light_1200") << true << u"fa"_s << false << 1200;
  }
  void pageScreenshots()
  {
    QFETCH(bool, loads);
    QFETCH(QString, language);
    QFETCH(bool, dark);
    QFETCH(int, width);
    SignedInWindow w({.language = language});
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = dark ? ThemeChoice::dark : ThemeChoice::light;
      return p;
    });
    MiniAppWorld apps(w.server);
    servePage(w.server, u"/shop.html"_s,
              u"<!doctype html><html><body style='margin:24px;font:16px sans-serif'>"
              u"<p>Tea shop · چای‌فروشی</p></body></html>"_s);
    const QString url = loads ? w.base() + u"/shop.html"_s : u"file:///etc/hostname"_s;
    std::shared_ptr<MiniAppSession> session = w.scope.read(miniAppsProvider)
                                                  .open({.botId = 9,
                                                         .url = url,
                                                         .botName = u"Shop"_s,
                                                         .roomId = std::nullopt,
                                                         .from = MiniAppFrom::menu});
    QmlOnScreen shown(w, "import QtQuick\nimport Quorel.Features.MiniApps\nMiniAppPage { }",
                      QSize(width, 520));
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    auto* page = qvariant_cast<MiniAppPageModel*>(root->property("page"));
    QVERIFY(page);
    root->setProperty("session", QVariant::fromValue<QObject*>(session.get()));
    page->start();
    QVERIFY(QTest::qWaitFor(
        [&] { return !page->pageAddress().isEmpty() || !page->startError().isEmpty(); }, 10000));
    QCOMPARE(page->pageAddress().isEmpty(), !loads);
    page->event(
        u"web_app_setup_main_button"_s,
        QJsonObject{{"is_visible", true}, {"text", language == u"fa" ? u"پرداخت"_s : u"Pay"_s}});
    page->event(u"web_app_setup_secondary_button"_s,
                QJsonObject{{"is_visible", true},
                            {"text", language == u"fa" ? u"بعداً"_s : u"Later"_s},
                            {"position", "right"}});
    QQuickItem* loading = itemNamed(root, u"miniapp-loading"_s);
    QVERIFY(loading);
    QCOMPARE(loading->isVisible(), loads);
    QVERIFY(QTest::qWaitFor([&] {
      return itemNamed(root, u"miniapp-main-button"_s) &&
             itemNamed(root, u"miniapp-secondary-button"_s);
    }));
    if (loads)
      QVERIFY(QTest::qWaitFor(
          [&] { return !w.server.requestsTo("GET", u"/shop.html"_s).isEmpty(); }, 15000));
    QTest::qWait(300);
    keepScreenshot(shown.window.grabWindow(),
                   u"mini_app_page_"_s + QString::fromUtf8(QTest::currentDataTag()));
  }
  // The Apps tab over the world's Apps page: the cover until the page is ready, the space
  // under the page, a step within /apps that Back undoes while the tab is in front, and a theme
  // switch that loads the page again where the user was, the cover staying away.
  void appsTab()
  {
    SignedInWindow w;
    w.scope.override(appsSiteProvider, std::make_unique<QString>(w.base()));
    MiniAppWorld apps(w.server);
    apps.catalogue = {{u"shopbot"_s, u"Shop bot"_s, u"Notebooks and pens"_s}};
    QmlOnScreen shown(w, "import QtQuick\nimport Quorel.Features.MiniApps\nAppsTab { }",
                      QSize(480, 640));
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    auto* tab = qvariant_cast<AppsTabModel*>(root->property("model"));
    QVERIFY(tab);
    QQuickItem* cover = itemNamed(root, u"appsCover"_s);
    QVERIFY(cover && cover->isVisible());
    QVERIFY(w.waitUntil([&] { return tab->ready(); }, kPageMs));
    QVERIFY(!cover->isVisible());
    const QList<TestRequest> first = w.server.requestsTo("GET", u"/apps"_s);
    QCOMPARE(first.size(), 1);
    QCOMPARE(first.first().query.toString(), u"inapp=1&theme=light"_s);
    QVERIFY(first.first().header("User-Agent").endsWith("QuorelApp/1"));
    QQuickItem* page = itemNamed(root, u"appsPage"_s);
    QVERIFY(page);
    QCOMPARE(page->height(), 640 - 88);
    root->setProperty("bottomInset", 70);
    QCOMPARE(page->height(), 640 - 70);
    root->setProperty("bottomInset", 0);

    // "Games", clicked by a person: a step in the page's history, reported to the tab.
    HomeMemory& memory = w.scope.read(homeMemoryProvider);
    QVERIFY(w.waitUntil(
        [&] {
          if (memory.appsLocation != u"/apps/games?sort=new"_s)
            QTest::mouseClick(&shown.window, Qt::LeftButton, {}, QPoint(170, 36));
          return w.waitUntil([&] { return memory.appsLocation == u"/apps/games?sort=new"_s; },
                             1000);
        },
        kPageMs));
    QVERIFY(w.waitUntil([&] { return tab->canGoBack(); }, kPageMs));
    tab->setInFront(false);
    NavObject& nav = w.scope.read(navObjectProvider);
    nav.back(nullptr);
    tab->setInFront(true);
    QVERIFY(nav.back(nullptr));
    QVERIFY(w.waitUntil([&] { return memory.appsLocation == u"/apps"_s; }, kPageMs));
    QCOMPARE(w.server.requestsTo("GET", u"/apps/games"_s).size(), 1);
    QVERIFY(w.waitUntil([&] { return !tab->canGoBack(); }, kPageMs));

    // Once more to the games, then dark: a new view at the remembered place, no cover.
    QVERIFY(w.waitUntil(
        [&] {
          if (memory.appsLocation != u"/apps/games?sort=new"_s)
            QTest::mouseClick(&shown.window, Qt::LeftButton, {}, QPoint(170, 36));
          return w.waitUntil([&] { return memory.appsLocation == u"/apps/games?sort=new"_s; },
                             1000);
        },
        kPageMs));
    w.scope.read(preferencesProvider).patch([](Preferences p) {
      p.theme = ThemeChoice::dark;
      return p;
    });
    QVERIFY(w.waitUntil(
        [&] {
          const QList<TestRequest> games = w.server.requestsTo("GET", u"/apps/games"_s);
          return !games.isEmpty() &&
                 games.last().query.toString() == u"sort=new&inapp=1&theme=dark"_s;
        },
        kPageMs));
    QVERIFY(tab->ready());
    QVERIFY(!cover->isVisible());
  }

  // The tab with the demo's catalogue, 700 and 1200 pixels wide, in both languages and themes.
  void appsScreenshots_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    QTest::newRow("en_light_700") << u"en"_s << false << 700;
    QTest::newRow("fa_dark_700") << u"fa"_s << true << 700;
    QTest::newRow("en_dark_1200") << u"en"_s << true << 1200;
    QTest::newRow("fa_light_1200") << u"fa"_s << false << 1200;
  }
  void appsScreenshots()
  {
    QFETCH(QString, language);
    QFETCH(bool, dark);
    QFETCH(int, width);
    SignedInWindow w({.language = language});
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = dark ? ThemeChoice::dark : ThemeChoice::light;
      return p;
    });
    w.scope.override(appsSiteProvider, std::make_unique<QString>(w.base()));
    MiniAppWorld apps(w.server);
    apps.catalogue = {{u"shopbot"_s, u"Shop bot"_s, u"Notebooks, pens and gifts"_s},
                      {u"weatherbot"_s, u"Weather bot"_s, u"Today's forecast for your city"_s},
                      {u"BotFather"_s, u"BotFather"_s, u"Make and manage your own bots"_s}};
    QmlOnScreen shown(w, "import QtQuick\nimport Quorel.Features.MiniApps\nAppsTab { }",
                      QSize(width, 640));
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    auto* tab = qvariant_cast<AppsTabModel*>(root->property("model"));
    QVERIFY(tab);
    QVERIFY(w.waitUntil([&] { return tab->ready(); }, kPageMs));
    QCOMPARE(w.server.requestsTo("GET", u"/apps"_s).last().query.queryItemValue(u"theme"_s),
             dark ? u"dark"_s : u"light"_s);
    QTest::qWait(300);
    keepScreenshot(shown.window.grabWindow(),
                   u"apps_tab_"_s + QString::fromUtf8(QTest::currentDataTag()));
  }

  // The shell over three real pages: tabs in opening order, switching keeps the hidden pages
  // (one load each at the server), the menu from the bar's button blocks the pages' pointer,
  // and a tab's own close removes its page. Shots: three tabs and the open menu.
  void shellScreenshots_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("ownWindow");
    const int light = int(ThemeChoice::light);
    const int dark = int(ThemeChoice::dark);
    QTest::newRow("window_en_light_700") << u"en"_s << light << 700 << true;
    QTest::newRow("window_fa_dark_700") << u"fa"_s << dark << 700 << true;
    QTest::newRow("window_en_dark_1200") << u"en"_s << dark << 1200 << true;
    QTest::newRow("window_fa_light_1200") << u"fa"_s << light << 1200 << true;
    QTest::newRow("window_fa_black_700") << u"fa"_s << int(ThemeChoice::black) << 700 << true;
  }
  void shellScreenshots()
  {
    QFETCH(QString, language);
    QFETCH(int, theme);
    QFETCH(int, width);
    QFETCH(bool, ownWindow);
    SignedInWindow w({.language = language});
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = ThemeChoice(theme);
      return p;
    });
    MiniAppWorld apps(w.server);
    const QStringList names{u"Tea shop"_s, u"Weather"_s, u"کتاب‌خانه"_s};
    MiniAppsNotifier& notifier = w.scope.read(miniAppsProvider);
    for (int i = 0; i < names.size(); ++i) {
      const QString path = u"/app%1.html"_s.arg(i);
      servePage(w.server, path,
                u"<!doctype html><html><body style='margin:24px;font:18px sans-serif'><h2>"_s +
                    names.at(i) +
                    u"</h2><script>window.TelegramWebviewProxy.postEvent("
                    u"'web_app_ready')</script></body></html>"_s);
      notifier.open({.botId = 20 + i,
                     .url = w.base() + path,
                     .botName = names.at(i),
                     .roomId = std::nullopt,
                     .from = MiniAppFrom::menu});
    }
    // As in the mini-app window: the shell is the page of the window's navigator, which
    // shows the menus.
    QmlOnScreen shown(w,
                      "import QtQuick\nimport Quorel.Ui\nimport Quorel.Kit\n"
                      "import Quorel.Features.MiniApps\n"
                      "Rectangle { color: Theme.tokens.background\n"
                      "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n"
                      "  NavigatorHost { anchors.fill: parent; initialPage: Component {"
                      " MiniAppShell { inOwnWindow: " +
                          QByteArray(ownWindow ? "true" : "false") + " } } } }",
                      QSize(width, 560));
    QVERIFY(QTest::qWaitFor(
        [&] { return shown.rootItem() && itemNamed(shown.rootItem(), u"miniapp-tabs"_s); }));
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    QVERIFY(itemNamed(root, u"miniapp-tabs"_s));
    QVERIFY(itemNamed(root, u"miniapp-close"_s));
    QVERIFY(itemNamed(root, u"miniapp-menu"_s));
    QCOMPARE(itemNamed(root, u"miniapp-minimize"_s)->isVisible(), !ownWindow);
    // Only the front page loads at once; each page loads once.
    const std::shared_ptr<MiniAppSession> first = notifier.state().apps.at(0);
    QVERIFY(QTest::qWaitFor([&] { return w.server.requestsTo("GET", u"/app2.html"_s).size() == 1; },
                            kPageMs));
    notifier.show(*first);
    QVERIFY(QTest::qWaitFor([&] { return w.server.requestsTo("GET", u"/app0.html"_s).size() == 1; },
                            kPageMs));
    notifier.show(*notifier.state().apps.at(2));
    notifier.show(*first);
    QTest::qWait(200);
    QCOMPARE(w.server.requestsTo("GET", u"/app0.html"_s).size(), 1);
    QCOMPARE(w.server.requestsTo("GET", u"/app2.html"_s).size(), 1);
    QVERIFY(itemNamed(root, u"miniapp-page-%1"_s.arg(first->id()))->isVisible());
    QVERIFY(
        !itemNamed(root, u"miniapp-page-%1"_s.arg(notifier.state().apps.at(2)->id()))->isVisible());
    QTest::mouseMove(&shown.window, QPoint(width - 10, 400));
    QTest::qWait(300);
    keepScreenshot(shown.window.grabWindow(),
                   u"mini_app_shell_"_s + QString::fromUtf8(QTest::currentDataTag()));
    // The menu button opens the front page's menu; the pointer stays off the pages meanwhile.
    QQuickItem* menu = itemNamed(root, u"miniapp-menu"_s);
    QTest::mouseClick(&shown.window, Qt::LeftButton, {},
                      menu->mapToScene(QPointF(menu->width() / 2, menu->height() / 2)).toPoint());
    QVERIFY(QTest::qWaitFor([&] { return w.scope.read(miniAppPointerBusyProvider).busy(); }));
    QVERIFY(w.scope.read(miniAppMenusProvider).hasOpenMenu());
    QVERIFY(QTest::qWaitFor([&] { return itemNamed(shown.window.contentItem(), u"menuCard"_s); }));
    QTest::qWait(400);
    keepScreenshot(shown.window.grabWindow(),
                   u"mini_app_shell_menu_"_s + QString::fromUtf8(QTest::currentDataTag()));
    w.scope.read(miniAppMenusProvider).closeOpenMenu();
    QVERIFY(QTest::qWaitFor([&] { return !w.scope.read(miniAppPointerBusyProvider).busy(); }));
    // The menu's card fades out before the bar takes presses again.
    QVERIFY(QTest::qWaitFor([&] { return !itemNamed(shown.window.contentItem(), u"menuCard"_s); }));
    // A tab's own close removes its page.
    const qint64 gone = first->id();
    QQuickItem* close = itemNamed(root, u"miniapp-tab-close-%1"_s.arg(gone));
    QVERIFY(close);
    QTest::mouseClick(
        &shown.window, Qt::LeftButton, {},
        close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
    QVERIFY(QTest::qWaitFor([&] { return notifier.state().apps.size() == 2; }));
    QVERIFY(QTest::qWaitFor([&] { return !itemNamed(root, u"miniapp-page-%1"_s.arg(gone)); }));
  }

  // The main window's layer at 1200 px: the floating panel at its default frame, then the
  // minimised bar whose chip brings the set back.
  void layerScreenshots_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("theme");
    QTest::newRow("en_light") << u"en"_s << int(ThemeChoice::light);
    QTest::newRow("fa_dark") << u"fa"_s << int(ThemeChoice::dark);
    QTest::newRow("en_black") << u"en"_s << int(ThemeChoice::black);
  }
  void layerScreenshots()
  {
    QFETCH(QString, language);
    QFETCH(int, theme);
    SignedInWindow w({.language = language});
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = ThemeChoice(theme);
      return p;
    });
    MiniAppWorld apps(w.server);
    servePage(w.server, u"/shop.html"_s,
              u"<!doctype html><html><body style='margin:24px;font:18px sans-serif'>"
              u"<h2>Tea shop</h2></body></html>"_s);
    MiniAppsNotifier& notifier = w.scope.read(miniAppsProvider);
    QmlOnScreen shown(
        w,
        "import QtQuick\nimport Quorel.Ui\nimport Quorel.Kit\n"
        "import Quorel.Features.MiniApps\n"
        "Rectangle { color: Theme.tokens.backgroundAlt\n"
        "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n"
        "  NavigatorHost { anchors.fill: parent; initialPage: Component { Item {} } }\n"
        "  MiniAppLayer {} }",
        QSize(1200, 800));
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    QQuickItem* layer = itemNamed(root, u"layer:MiniAppLayer"_s);
    QVERIFY(layer);
    QVERIFY(!layer->isVisible());
    for (const QString& name : {u"Tea shop"_s, u"Weather"_s})
      notifier.open({.botId = 9,
                     .url = w.base() + u"/shop.html?"_s + name.left(3),
                     .botName = name,
                     .roomId = std::nullopt,
                     .from = MiniAppFrom::menu});
    QVERIFY(QTest::qWaitFor([&] { return layer->isVisible(); }));
    QQuickItem* panel = itemNamed(root, u"miniapp-panel"_s);
    QVERIFY(QTest::qWaitFor([&] {
      return panel->position() == QPointF(380, 56) && panel->size() == QSizeF(440, 688);
    }));
    QVERIFY(QTest::qWaitFor([&] { return !w.server.requestsTo("GET", u"/shop.html"_s).isEmpty(); },
                            kPageMs));
    QTest::qWait(400);
    keepScreenshot(shown.window.grabWindow(),
                   u"mini_app_layer_panel_"_s + QString::fromUtf8(QTest::currentDataTag()));
    notifier.minimize();
    QVERIFY(QTest::qWaitFor([&] { return !panel->isVisible(); }));
    const qint64 front = notifier.state().apps.at(0)->id();
    QQuickItem* chip = itemNamed(root, u"miniapp-chip-%1"_s.arg(front));
    QVERIFY(chip);
    QTest::qWait(300);
    keepScreenshot(shown.window.grabWindow(),
                   u"mini_app_layer_minimized_"_s + QString::fromUtf8(QTest::currentDataTag()));
    QTest::mouseClick(&shown.window, Qt::LeftButton, {},
                      chip->mapToScene(QPointF(chip->width() / 3, chip->height() / 2)).toPoint());
    QVERIFY(QTest::qWaitFor([&] { return !notifier.state().minimized; }));
    QCOMPARE(notifier.state().current()->id(), front);
  }
};

QTEST_MAIN(TestMiniAppView)
#include "tst_mini_app_view.moc"
