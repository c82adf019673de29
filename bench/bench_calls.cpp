// The call page in the real web engine.
//
// call.update_ratio: 1,000 speaking-level updates among 12 people (the scripted room's event in
// the media page, one after another), each timed until the tiles the page draws show it,
// against the same updates echoed by a bare object over the same web channel and set on 12
// plain <div>s shown in the same page, in the same run (medians of five runs each; target at most
// 2).

#include "bench_common.h"
#include "features/calls/call_controller.h"
#include "platform/web/media_host.h"
#include "platform/web/web_engine.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/call_world.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

constexpr int kUpdates = 1000;
constexpr int kRuns = 5;

/// The bare side of the comparison: hands every update straight back to the page.
class Echo : public QObject
{
  Q_OBJECT
public:
  int done = 0;
  Q_INVOKABLE void post(const QString& identity, double level) { emit echoed(identity, level); }
  Q_INVOKABLE void finish() { ++done; }

signals:
  void echoed(const QString& identity, double level);
};

} // namespace

int main(int argc, char** argv)
{
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
    std::printf("bench_calls: left out as root without QTWEBENGINE_DISABLE_SANDBOX=1\n");
    return 0;
  }
  initWebEngine({u"--use-fake-device-for-media-stream"_s});
  QGuiApplication app(argc, argv);
  SignedInWindow w;
  CallWorld world(w.server);
  w.world.addRoom({{"id", 6}, {"type", "group"}, {"name", "Bench"}});
  QmlOnScreen shown(w, "import QtQuick\nimport Quorel.Web\nItem { MediaHostView {} }",
                    QSize(1200, 800));
  MediaHost& host = w.scope.read(mediaHostProvider);
  bench::spinUntil([&] { return host.isReady(); });
  QObject* view = shown.rootItem()->findChild<QObject*>(u"media-page"_s);

  // The echo joins the page's channel; the page meets it once it loads again.
  Echo echo;
  QObject* channel = view->property("webChannel").value<QObject*>();
  QMetaObject::invokeMethod(channel, "registerObject", Q_ARG(QString, u"benchEcho"_s),
                            Q_ARG(QObject*, &echo));
  QMetaObject::invokeMethod(view, "reload");
  bench::spinUntil([&] { return !view->property("loading").toBool(); });
  // Up again once the page's channel answers.
  QTimer ping;
  QObject::connect(&ping, &QTimer::timeout, [&] {
    host.runScript(u"if (window.quorelMedia && quorelMedia.channel && "
                   u"quorelMedia.channel.objects.benchEcho) "
                   u"quorelMedia.channel.objects.benchEcho.finish();"_s);
  });
  ping.start(20);
  bench::spinUntil([&] { return echo.done > 0 && host.isReady(); });
  ping.stop();
  QFile scripted(QStringLiteral(QUOREL_SCRIPTED_ROOM));
  if (!scripted.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "bench_calls: no scripted room\n");
    return 1;
  }
  host.runScript(QString::fromUtf8(scripted.readAll()));
  // Twelve plain <div>s, and the echo's answers set on them.
  // Drawn where the page shows, as the tiles are: a change shows in the next frame.
  host.runScript(u"window.benchDivs = [];"
                 u"for (let i = 0; i < 12; ++i) { const d = document.createElement('div');"
                 u" d.style.cssText = 'position:fixed;top:' + (10 + 60 * (i % 6)) + 'px;left:' +"
                 u" (10 + 120 * Math.floor(i / 6)) + 'px;width:100px;height:50px;"
                 u"background:#232832;color:white'; d.textContent = 'p' + i;"
                 u" document.body.appendChild(d); benchDivs.push(d); }"
                 u"quorelMedia.channel.objects.benchEcho.echoed.connect((id, level) => {"
                 u" const d = benchDivs[Number(id.slice(1)) % 12];"
                 u" d.style.boxShadow = '0 0 ' + (8 + 18 * level) + 'px ' + (1 + 4 * level) +"
                 u" 'px rgba(74, 222, 128, 0.55)'; d.style.fontWeight = 'bold';"
                 u" if (window.benchNext) window.benchNext(); });"_s);

  QQmlComponent component(&shown.engine);
  component.setData("import QtQuick\nimport Quorel.Features.Calls\n"
                    "CallScreen { anchors.fill: parent; roomId: 6 }",
                    QUrl());
  std::unique_ptr<QObject> page(component.create());
  if (auto* item = qobject_cast<QQuickItem*>(page.get()))
    item->setParentItem(shown.rootItem());
  CallController& call = w.scope.read(callControllerProvider);
  bench::spinUntil(
      [&] { return call.state() && (call.state()->connected || call.state()->error); });
  if (!call.state()->connected) {
    std::fprintf(stderr, "bench_calls: the call did not connect\n");
    return 1;
  }
  host.runScript(u"for (let i = 0; i < 11; ++i) scripted.join('p' + i, {name: 'Person ' + i});"_s);
  bench::spinUntil([&] { return call.participants().size() == 12; });

  // Each update waits for the one before it to show; the whole run ends with finish().
  const QString tiles =
      u"(() => { let i = 0; const next = () => {"
      u" if (i === %1) { quorelMedia.onDrawn = null; quorelMedia.channel.objects.benchEcho"
      u".finish(); return; }"
      u" const id = 'p' + (i % 11); const level = ((i * 37) % 100) / 100 + 0.01; ++i;"
      u" quorelMedia.onDrawn = () => { const t = quorelMedia.drawn().find(d => d.identity"
      u" === id); if (t && Math.abs(t.level - level) < 1e-9) { quorelMedia.onDrawn = null;"
      u" setTimeout(next, 0); } };"
      u" scripted.speak(id, level); }; next(); })();"_s.arg(kUpdates);
  const QString bare =
      u"(() => { let i = 0; window.benchNext = () => {"
      u" if (i === %1) { window.benchNext = null; quorelMedia.channel.objects.benchEcho"
      u".finish(); return; }"
      u" const id = 'p' + (i % 11); const level = ((i * 37) % 100) / 100 + 0.01; ++i;"
      u" setTimeout(() => quorelMedia.channel.objects.benchEcho.post(id, level), 0); };"
      u" window.benchNext(); })();"_s.arg(kUpdates);

  std::vector<double> page_ms;
  std::vector<double> bare_ms;
  for (int run = 0; run < kRuns; ++run) {
    int before = echo.done;
    QElapsedTimer timer;
    timer.start();
    host.runScript(tiles);
    bench::spinUntil([&] { return echo.done > before; });
    page_ms.push_back(double(timer.nsecsElapsed()) / 1e6);

    before = echo.done;
    timer.restart();
    host.runScript(bare);
    bench::spinUntil([&] { return echo.done > before; });
    bare_ms.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::printf("BENCH call.update_page_ms %.1f\n", bench::median(page_ms));
  std::printf("BENCH call.update_bare_ms %.1f\n", bench::median(bare_ms));
  std::printf("BENCH call.update_ratio %.2f\n", bench::median(page_ms) / bench::median(bare_ms));
  page.reset();
  return 0;
}

#include "bench_calls.moc"
