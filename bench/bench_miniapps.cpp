// A mini app's page in the real web engine.
//
// bridge.roundtrip_ratio: 1,000 events posted by the page to the host and sent back into the
// page by the host (through the view's controller), against 1,000 calls of a page to a plain
// object on a bare web channel that returns the same text, in the same run (medians of five
// runs each; target at most 2).
//
// miniapp.start_ratio: a mini app's page made (MiniAppPage over the loopback server's
// MiniAppWorld) until its small page's load ended and it said it was ready, its start-up
// included, against that address loaded in a bare WebEngineView on the same profile (medians
// of five runs each; target at most 1.5).
//
// miniapp.tab_switch_ratio: bringing an open tab to the front of the mini-app shell until the
// next frame is drawn, with 8 live pages in the shell against 2, in the same run (medians of 40
// switches each; target at most 1.2: nothing reloads, hidden pages are not laid out again).

#include "bench_common.h"
#include "features/miniapps/mini_apps.h"
#include "features/miniapps/qml/mini_app_page_model.h"
#include "features/miniapps/qml/mini_app_view_controller.h"
#include "platform/web/web_engine.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/mini_app_world.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

constexpr int kEvents = 1000;
constexpr int kRuns = 5;

/// The plain object of the bare channel: it returns what it gets.
class Echo : public QObject
{
  Q_OBJECT
public:
  bool ready = false;
  bool finished = false;
  Q_INVOKABLE QString echo(const QString& text) { return text; }
  Q_INVOKABLE void up() { ready = true; }
  Q_INVOKABLE void done() { finished = true; }
};

} // namespace

int main(int argc, char** argv)
{
  // Chromium's sandbox does not start for root; only the suite's runs turn it off.
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
    std::printf("bench_miniapps: left out as root without QTWEBENGINE_DISABLE_SANDBOX=1\n");
    return 0;
  }
  initWebEngine();
  QGuiApplication app(argc, argv);
  SignedInWindow w;

  QFile channelScript(u":/qtwebchannel/qwebchannel.js"_s);
  channelScript.open(QIODevice::ReadOnly);
  const QString js = QString::fromUtf8(channelScript.readAll());
  w.server.route("GET", u"/qwebchannel.js"_s, [js](const TestRequest&) {
    return TestResponse::text(200, js, "text/javascript");
  });
  w.server.route("GET", u"/app.html"_s, [](const TestRequest&) {
    return TestResponse::text(
        200,
        u"<!doctype html><script>"
        u"let got = 0, want = 0;"
        u"Telegram.WebView.onEvent('echoed', () => { if (++got === want) "
        u"TelegramWebviewProxy.postEvent('done'); });"
        u"window.run = (n, text) => { got = 0; want = n; for (let i = 0; i < n; ++i) "
        u"TelegramWebviewProxy.postEvent('echo', text); };"
        u"TelegramWebviewProxy.postEvent('ready');"
        u"</script>"_s,
        "text/html");
  });
  w.server.route("GET", u"/bare.html"_s, [](const TestRequest&) {
    return TestResponse::text(
        200,
        u"<!doctype html><script src='/qwebchannel.js'></script><script>"
        u"new QWebChannel(qt.webChannelTransport, ch => { const e = ch.objects.echo;"
        u"window.run = (n, text) => { let got = 0; for (let i = 0; i < n; ++i) e.echo(text, "
        u"r => { if (++got === n) e.done(); }); }; e.up(); });"
        u"</script>"_s,
        "text/html");
  });

  const QByteArray app_url = w.server.url(u"/app.html"_s).toEncoded();
  const QByteArray bare_url = w.server.url(u"/bare.html"_s).toEncoded();
  QmlOnScreen shown(w,
                    "import QtQuick\nimport QtWebEngine\nimport Quorel.Web\n"
                    "import Quorel.Features.MiniApps\n"
                    "Item {\n property alias controller: c\n property alias bare: b\n"
                    " MiniAppViewController { id: c }\n"
                    " MiniAppView { width: 300; height: 200; controller: c; url: \"" +
                        app_url +
                        "\" }\n"
                        " WebEngineView { id: b; y: 200; width: 300; height: 100;"
                        " webChannel: WebHost.channelFor(b) }\n}\n",
                    QSize(300, 300));
  auto* controller = shown.rootItem()->property("controller").value<MiniAppViewController*>();
  QObject* bare = shown.rootItem()->property("bare").value<QObject*>();
  QObject* view = shown.rootItem()->findChild<QObject*>(u"mini-app-view"_s);

  bool ready = false;
  bool done = false;
  int pings = 0;
  QObject::connect(controller, &MiniAppViewController::received,
                   [&](const QString& type, const QJsonObject& data) {
                     if (type == "echo"_L1)
                       controller->send(u"echoed"_s, data);
                     else if (type == "ping"_L1)
                       ++pings;
                     else if (type == "ready"_L1)
                       ready = true;
                     else if (type == "done"_L1)
                       done = true;
                   });
  Echo echo;
  QMetaObject::invokeMethod(bare->property("webChannel").value<QObject*>(), "registerObject",
                            Q_ARG(QString, u"echo"_s), Q_ARG(QObject*, &echo));
  bare->setProperty("url", QUrl::fromEncoded(bare_url));
  bench::spinUntil([&] { return ready && echo.ready; });

  // The text of a typical event: a small object.
  const QJsonObject data{{u"data"_s, u"order 42: two coffees, one tea"_s},
                         {u"button_text"_s, u"Pay"_s},
                         {u"query_id"_s, u"AAHdF6IQAAAAAN0XohDhrOrc"_s}};
  const QByteArray text =
      QJsonDocument(
          QJsonArray{QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact))})
          .toJson(QJsonDocument::Compact)
          .mid(1)
          .chopped(1);
  const QString call = u"run(%1, %2);"_s.arg(kEvents).arg(QString::fromUtf8(text));

  std::vector<double> host_ms;
  std::vector<double> bare_ms;
  for (int run = 0; run < kRuns; ++run) {
    done = false;
    QElapsedTimer timer;
    timer.start();
    QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, call));
    bench::spinUntil([&] { return done; });
    host_ms.push_back(double(timer.nsecsElapsed()) / 1e6);

    echo.finished = false;
    timer.restart();
    QMetaObject::invokeMethod(bare, "runJavaScript", Q_ARG(QString, call));
    bench::spinUntil([&] { return echo.finished; });
    bare_ms.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  // One way only: the page's posts reaching the owner.
  std::vector<double> post_ms;
  for (int run = 0; run < kRuns; ++run) {
    pings = 0;
    QElapsedTimer timer;
    timer.start();
    QMetaObject::invokeMethod(
        view, "runJavaScript",
        Q_ARG(QString, u"for (let i = 0; i < %1; ++i) TelegramWebviewProxy.postEvent('ping', %2);"_s
                           .arg(kEvents)
                           .arg(QString::fromUtf8(text))));
    bench::spinUntil([&] { return pings >= kEvents; });
    post_ms.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::printf("BENCH bridge.post_ms %.1f\n", bench::median(post_ms));
  std::printf("BENCH bridge.roundtrip_host_ms %.1f\n", bench::median(host_ms));
  std::printf("BENCH bridge.roundtrip_bare_ms %.1f\n", bench::median(bare_ms));
  std::printf("BENCH bridge.roundtrip_ratio %.2f\n",
              bench::median(host_ms) / bench::median(bare_ms));

  // The start of a page, against the bare load of its address.
  MiniAppWorld apps(w.server);
  w.server.route("GET", u"/small.html"_s, [](const TestRequest&) {
    return TestResponse::text(
        200,
        u"<!doctype html><html><body><p>Small app</p><script>"
        u"window.addEventListener('load', () => "
        u"window.TelegramWebviewProxy && TelegramWebviewProxy.postEvent('web_app_ready'));"
        u"</script></body></html>"_s,
        "text/html");
  });
  const QString small = w.server.url(u"/small.html"_s).toString();
  std::vector<double> page_ms;
  std::vector<double> plain_ms;
  std::vector<double> init_ms;
  for (int run = 0; run < kRuns; ++run) {
    std::shared_ptr<MiniAppSession> session = w.scope.read(miniAppsProvider)
                                                  .open({.botId = 9 + run,
                                                         .url = small,
                                                         .botName = u"Small"_s,
                                                         .roomId = std::nullopt,
                                                         .from = MiniAppFrom::menu});
    QElapsedTimer timer;
    timer.start();
    {
      QmlOnScreen page(w, "import QtQuick\nimport Quorel.Features.MiniApps\nMiniAppPage { }",
                       QSize(300, 300));
      auto* model = qvariant_cast<MiniAppPageModel*>(page.rootItem()->property("page"));
      page.rootItem()->setProperty("session", QVariant::fromValue<QObject*>(session.get()));
      model->start();
      bench::spinUntil([&] { return !model->pageAddress().isEmpty(); });
      init_ms.push_back(double(timer.nsecsElapsed()) / 1e6);
      bench::spinUntil([&] { return model->ready(); });
      page_ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    w.scope.read(miniAppsProvider).close(*session);

    timer.restart();
    {
      QmlOnScreen plain(w,
                        "import QtQuick\nimport QtWebEngine\nimport Quorel.Web\n"
                        "WebEngineView { id: v; profile: WebHost.outsideProfile(false, \"\");"
                        " url: \"" +
                            small.toUtf8() + "\" }\n",
                        QSize(300, 300));
      QObject* view = plain.rootItem();
      bench::spinUntil([&] {
        return !view->property("loading").toBool() && view->property("loadProgress").toInt() == 100;
      });
      plain_ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
  }
  std::printf("BENCH miniapp.start_init_ms %.1f\n", bench::median(init_ms));
  std::printf("BENCH miniapp.start_page_ms %.1f\n", bench::median(page_ms));
  std::printf("BENCH miniapp.start_bare_ms %.1f\n", bench::median(plain_ms));
  std::printf("BENCH miniapp.start_ratio %.2f\n", bench::median(page_ms) / bench::median(plain_ms));

  // Switching tabs among `count` live pages: the median time from show() to the next frame.
  for (int i = 0; i < 10; ++i)
    w.server.route("GET", u"/tab%1.html"_s.arg(i), [i](const TestRequest&) {
      return TestResponse::text(200,
                                u"<!doctype html><html><body><h1>Tab %1</h1><ul>"_s.arg(i) +
                                    u"<li>row</li>"_s.repeated(60) + u"</ul></body></html>"_s,
                                "text/html");
    });
  const auto switching = [&](int count, int first) {
    MiniAppsNotifier& apps = w.scope.read(miniAppsProvider);
    std::vector<std::shared_ptr<MiniAppSession>> sessions;
    for (int i = 0; i < count; ++i)
      sessions.push_back(apps.open({.botId = 100 + i,
                                    .url = w.server.url(u"/tab%1.html"_s.arg(first + i)).toString(),
                                    .botName = u"Tab"_s,
                                    .roomId = std::nullopt,
                                    .from = MiniAppFrom::menu}));
    QmlOnScreen shell(w,
                      "import QtQuick\nimport Quorel.Features.MiniApps\n"
                      "MiniAppShell { inOwnWindow: true }",
                      QSize(600, 500));
    // Every page shown once, so that each is loaded and live.
    for (int i = 0; i < count; ++i) {
      apps.show(*sessions.at(i));
      const QString path = u"/tab%1.html"_s.arg(first + i);
      bench::spinUntil([&] { return !w.server.requestsTo("GET", path).isEmpty(); });
    }
    QElapsedTimer settle;
    settle.start();
    bench::spinUntil([&] { return settle.elapsed() > 1500; });
    int frames = 0;
    QObject::connect(&shell.window, &QQuickWindow::frameSwapped, &shell.window,
                     [&frames] { ++frames; });
    std::vector<double> ms;
    for (int k = 0; k < 40; ++k) {
      const int seen = frames;
      QElapsedTimer timer;
      timer.start();
      apps.show(*sessions.at(k % 2));
      bench::spinUntil([&] { return frames > seen; });
      ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    for (const std::shared_ptr<MiniAppSession>& session : sessions)
      apps.close(*session);
    return bench::median(ms);
  };
  const double two = switching(2, 0);
  const double eight = switching(8, 2);
  std::printf("BENCH miniapp.tab_switch_2_ms %.2f\n", two);
  std::printf("BENCH miniapp.tab_switch_8_ms %.2f\n", eight);
  std::printf("BENCH miniapp.tab_switch_ratio %.2f\n", eight / two);
  return 0;
}

#include "bench_miniapps.moc"
