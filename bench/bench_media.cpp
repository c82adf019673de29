// The media page in the real web engine.
//
// media.bridge_ratio: 1,000 snapshots of 12 people posted by the page through the host into a
// room's participants, against the same JSON posted by the page as text to a bare object over
// the same web channel, in the same run (medians of five runs each; target at most 1.5).
// media.load_ratio: a new media page ready with the call library against a new empty page in
// the same profile (medians of five pages each; target at most 4).

#include "bench_common.h"
#include "features/calls/web_media_room.h"
#include "platform/web/media_host.h"
#include "platform/web/qml/web_host_object.h"
#include "platform/web/web_engine.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQuickWebEngineProfile>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

constexpr int kSnapshots = 1000;
constexpr int kRuns = 5;

/// What the page posts to in the comparison: a bare object that counts.
class Sink : public QObject
{
  Q_OBJECT
public:
  int received = 0;
  Q_INVOKABLE void post(const QString& message)
  {
    if (!message.isEmpty())
      ++received;
  }
};

QString snapshotOfTwelve()
{
  QJsonArray remote;
  for (int i = 0; i < 12; ++i) {
    QJsonArray tracks{QJsonObject{{"sid", u"TR_a%1"_s.arg(i)},
                                  {"kind", "audio"},
                                  {"source", "microphone"},
                                  {"muted", i % 3 == 0},
                                  {"subscribed", true}}};
    if (i % 2 == 0)
      tracks.append(QJsonObject{{"sid", u"TR_v%1"_s.arg(i)},
                                {"kind", "video"},
                                {"source", "camera"},
                                {"muted", false},
                                {"subscribed", true}});
    remote.append(QJsonObject{{"identity", u"user-%1"_s.arg(1000 + i)},
                              {"name", u"Person number %1"_s.arg(i)},
                              {"speaking", i == 4},
                              {"level", i == 4 ? 0.62 : 0.0},
                              {"tracks", tracks}});
  }
  const QJsonObject snapshot{{"t", "snapshot"},
                             {"room", 1},
                             {"local", QJsonValue()},
                             {"remote", remote},
                             {"canPlay", true}};
  return QString::fromUtf8(QJsonDocument(snapshot).toJson(QJsonDocument::Compact));
}

double median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
  // Chromium's sandbox does not start for root; only the suite's runs turn it off.
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
    std::printf("bench_media: left out as root without QTWEBENGINE_DISABLE_SANDBOX=1\n");
    return 0;
  }
  initWebEngine({u"--use-fake-device-for-media-stream"_s});
  QGuiApplication app(argc, argv);
  SignedInWindow w;
  QmlOnScreen shown(w, "import QtQuick\nimport Quorel.Web\nItem { MediaHostView {} }",
                    QSize(480, 360));
  MediaHost& host = w.scope.read(mediaHostProvider);
  bench::spinUntil([&] { return host.isReady(); });
  QObject* view = shown.rootItem()->findChild<QObject*>(u"media-page"_s);

  // The bare object joins the page's channel; the page meets it once it loads again.
  Sink sink;
  QObject* channel = view->property("webChannel").value<QObject*>();
  QMetaObject::invokeMethod(channel, "registerObject", Q_ARG(QString, u"benchSink"_s),
                            Q_ARG(QObject*, &sink));
  QMetaObject::invokeMethod(view, "reload");
  bench::spinUntil([&] { return !view->property("loading").toBool(); });
  // Ready again: the page answers a script once its channel is up.
  WebMediaRoom room(&host);
  int snapshots = 0;
  QObject::connect(&room, &MediaRoom::changed, [&] { ++snapshots; });
  const QString text = snapshotOfTwelve();
  const QString key = host.pageUrl().fragment();
  QTimer ping;
  QObject::connect(&ping, &QTimer::timeout, [&] {
    host.runScript(u"if (window.quorelMedia && quorelMedia.channel && "
                   u"quorelMedia.channel.objects.benchSink) quorelMedia.channel.objects.benchSink"
                   u".post('ping');"_s);
  });
  ping.start(20);
  bench::spinUntil([&] { return sink.received > 0; });
  ping.stop();
  // The snapshot goes into the page once its channel is up (a script run while the page
  // loads again may land in the document it leaves).
  sink.received = 0;
  host.runScript(
      u"window.benchText = %1; window.benchSnapshot = JSON.parse(benchText);"
      u" quorelMedia.channel.objects.benchSink.post('set');"_s.arg(
          QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
              .mid(1)
              .chopped(1)));
  bench::spinUntil([&] { return sink.received > 0; });

  std::vector<double> host_ms;
  std::vector<double> bare_ms;
  for (int run = 0; run < kRuns; ++run) {
    snapshots = 0;
    QElapsedTimer timer;
    timer.start();
    host.runScript(u"for (let i = 0; i < %1; ++i) quorelMedia.channel.objects.quorelMedia"
                   u".post(location.origin, '%2', benchSnapshot);"_s.arg(kSnapshots)
                       .arg(key));
    bench::spinUntil([&] { return snapshots >= kSnapshots; });
    host_ms.push_back(double(timer.nsecsElapsed()) / 1e6);

    sink.received = 0;
    timer.restart();
    host.runScript(
        u"for (let i = 0; i < %1; ++i) quorelMedia.channel.objects.benchSink.post(benchText);"_s
            .arg(kSnapshots));
    bench::spinUntil([&] { return sink.received >= kSnapshots; });
    bare_ms.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  const int people = int(room.remoteParticipants().size());
  std::printf("BENCH media.bridge_host_ms %.1f\n", median(host_ms));
  std::printf("BENCH media.bridge_bare_ms %.1f\n", median(bare_ms));
  std::printf("BENCH media.bridge_people %d\n", people);
  std::printf("BENCH media.bridge_ratio %.2f\n", median(host_ms) / median(bare_ms));

  // New pages in the account's profile: the media page until its library and bridge are up,
  // an empty page until it loaded.
  QQuickWebEngineProfile* profile = webProfile(host.profileName());
  std::vector<double> media_ms;
  std::vector<double> empty_ms;
  for (int run = 0; run < kRuns; ++run) {
    {
      QElapsedTimer timer;
      timer.start();
      MediaHost fresh(host.profileName(), *w.clock);
      QQmlComponent page(&shown.engine);
      page.setData("import QtQuick\nimport QtWebEngine\nWebEngineView {\n"
                   " property var host\n property var channel\n url: host.pageUrl\n"
                   " opacity: 0\n width: 200\n height: 100\n"
                   " onFeaturePermissionRequested: (o, f) => grantFeaturePermission(o, f, "
                   "host.grants(o, f))\n}",
                   QUrl());
      std::unique_ptr<QObject> made(page.beginCreate(shown.engine.rootContext()));
      auto* channelObject = WebHostObject::create(&shown.engine, nullptr)->channelFor(made.get());
      made->setProperty("profile", QVariant::fromValue<QObject*>(profile));
      made->setProperty("webChannel", QVariant::fromValue<QObject*>(channelObject));
      made->setProperty("host", QVariant::fromValue<QObject*>(&fresh));
      fresh.attachView(made.get(), channelObject);
      page.completeCreate();
      qobject_cast<QQuickItem*>(made.get())->setParentItem(shown.window.contentItem());
      bench::spinUntil([&] { return fresh.isReady(); });
      media_ms.push_back(double(timer.nsecsElapsed()) / 1e6);
      if (fresh.libraryVersion().isEmpty())
        std::fprintf(stderr, "bench_media: the page has no call library\n");
    }
    {
      QElapsedTimer timer;
      timer.start();
      QQmlComponent page(&shown.engine);
      page.setData("import QtQuick\nimport QtWebEngine\nWebEngineView {\n"
                   " property bool done: false\n opacity: 0\n width: 200\n height: 100\n"
                   " onLoadingChanged: info => { if (info.status === "
                   "WebEngineView.LoadSucceededStatus) done = true }\n}",
                   QUrl());
      std::unique_ptr<QObject> made(page.beginCreate(shown.engine.rootContext()));
      made->setProperty("profile", QVariant::fromValue<QObject*>(profile));
      made->setProperty("url", QUrl(u"about:blank"_s));
      page.completeCreate();
      qobject_cast<QQuickItem*>(made.get())->setParentItem(shown.window.contentItem());
      bench::spinUntil([&] { return made->property("done").toBool(); });
      empty_ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
  }
  std::printf("BENCH media.load_page_ms %.1f\n", median(media_ms));
  std::printf("BENCH media.load_empty_ms %.1f\n", median(empty_ms));
  std::printf("BENCH media.load_ratio %.2f\n", median(media_ms) / median(empty_ms));
  return 0;
}

#include "bench_media.moc"
