// A bridge's web sign-in page in the real web engine.
//
// bridge.recorder_ratio: 1,000 fetch calls with two headers each, all answered, in the loopback
// page of the sign-in view (the header recorder wraps fetch) against the same page in a plain
// web view without it, in the same run (medians of five rounds each; target at most 1.5). The
// calls fetch data: addresses: the loopback server answers a thousand requests far slower than
// the page makes them, which would hide what the recorder costs.

#include "bench_common.h"
#include "platform/web/web_engine.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"

#include <QGuiApplication>

#include <QtTest>

#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

constexpr int kCalls = 1000;
constexpr int kRounds = 5;

} // namespace

int main(int argc, char** argv)
{
  // Chromium's sandbox does not start for root; only the suite's runs turn it off.
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
    std::printf("bench_bridges: left out as root without QTWEBENGINE_DISABLE_SANDBOX=1\n");
    return 0;
  }
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  initWebEngine();
  QGuiApplication app(argc, argv);
  SignedInWindow w;
  w.server.route("GET", u"/calls.html"_s, [](const TestRequest&) {
    return TestResponse::text(
        200,
        u"<!doctype html><p>calls</p><script>"
        u"window.run = (n) => { window.took = -1; const t = performance.now();"
        u"const all = [];"
        u"for (let i = 0; i < n; ++i) all.push(fetch('data:text/plain,' + i, {headers: {'X-One': "
        u"'a' + i,"
        u" 'Authorization': 'Bearer b'}}));"
        u"Promise.all(all).then(() => { window.took = performance.now() - t; });"
        u"return 1; };"
        u"</script>"_s,
        "text/html");
  });
  QUrl page = w.server.url(u"/calls.html"_s);
  page.setHost(u"localhost"_s);
  const QByteArray address = page.toEncoded();
  const QByteArray document =
      "import QtQuick\nimport QtWebEngine\nimport Quorel.Features.Bridges\n"
      "Item {\n"
      "  property var last\n"
      "  property int answers: 0\n"
      "  function js(view, script) { view.runJavaScript(script, r => { last = r; answers++; }) }\n"
      "  CookieLoginPage { width: 400; height: 600; title: \"bench\"; network: \"bench\";\n"
      "    part: ({url: \"" +
      address +
      "\"}); fields: [{id: \"never\", required: true, sources: []}] }\n"
      "  WebEngineView { objectName: \"bare\"; x: 400; width: 400; height: 600; url: \"" +
      address + "\" }\n}\n";
  QmlOnScreen shown(w, document, QSize(800, 600));
  QObject* root = shown.rootItem();
  if (!root) {
    std::printf("bench_bridges: the page did not load\n");
    return 1;
  }
  QObject* recorded = root->findChild<QObject*>(u"signInWebView"_s);
  QObject* bare = root->findChild<QObject*>(u"bare"_s);
  const auto eval = [&](QObject* view, const QString& script) {
    const int n = root->property("answers").toInt();
    QMetaObject::invokeMethod(root, "js", Q_ARG(QVariant, QVariant::fromValue(view)),
                              Q_ARG(QVariant, script));
    (void)QTest::qWaitFor([&] { return root->property("answers").toInt() > n; }, 30'000);
    return root->property("last");
  };
  const auto ready = [&](QObject* view) {
    return QTest::qWaitFor(
        [&] {
          const QVariant t = view ? eval(view, u"typeof window.run"_s) : QVariant();
          return t == QVariant(u"function"_s);
        },
        30'000);
  };
  if (!ready(recorded) || !ready(bare)) {
    std::printf("bench_bridges: the pages did not load\n");
    return 1;
  }
  const auto round = [&](QObject* view) {
    eval(view, u"window.run(%1)"_s.arg(kCalls));
    double took = -1;
    (void)QTest::qWaitFor(
        [&] {
          took = eval(view, u"window.took"_s).toDouble();
          return took >= 0;
        },
        60'000);
    return took;
  };
  round(recorded);
  round(bare);
  std::vector<double> withRecorder;
  std::vector<double> without;
  for (int i = 0; i < kRounds; ++i) {
    withRecorder.push_back(round(recorded));
    without.push_back(round(bare));
  }
  const QVariant logged = eval(recorded, u"window.__quorelHeaders.length"_s);
  const double a = bench::median(withRecorder);
  const double b = bench::median(without);
  std::printf("# %d fetch calls: %.1f ms with the recorder (%d entries kept), %.1f ms without\n",
              kCalls, a, logged.toInt(), b);
  std::printf("BENCH bridge.recorder_ms %.1f\n", a);
  std::printf("BENCH bridge.recorder_bare_ms %.1f\n", b);
  std::printf("BENCH bridge.recorder_ratio %.2f\n", b > 0 ? a / b : 0);
  return 0;
}
