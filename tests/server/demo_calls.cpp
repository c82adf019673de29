// The demo's room calls: the chat server hands out a media server that refuses every
// connection (no media server runs beside the demo), so a call page shows the network failure
// and its Hang up ends the call on the server (see CallWorld). The standalone server also has
// Sara ring the demo user once (installDemoRing).

#include "demo_workspace.h"

#include "support/worlds/call_world.h"
#include "test_server.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>

#include <memory>

namespace quorel::test {

namespace {

constexpr qint64 kDemoCallRoom = 2;
constexpr qint64 kDemoCaller = 2;
constexpr int kDemoRingAfterMs = 20'000;
constexpr int kDemoRingForMs = 40'000;

} // namespace

CallWorld* installDemoCalls(TestServer& server)
{
  return new CallWorld(server, &server);
}

void installDemoRing(TestServer& server)
{
  auto rang = std::make_shared<bool>(false);
  server.onFrame([&server, rang](QWebSocket*, const QString& text) {
    const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
    if (*rang || frame.value("t").toString() != QLatin1String("auth"))
      return;
    *rang = true;
    QTimer::singleShot(kDemoRingAfterMs, &server, [&server] {
      server.sendFrame({{"t", "call"},
                        {"kind", "ring"},
                        {"room", kDemoCallRoom},
                        {"from", kDemoCaller},
                        {"from_name", "Sara"},
                        {"video", false}});
      QTimer::singleShot(kDemoRingForMs, &server, [&server] {
        server.sendFrame(
            {{"t", "call"}, {"kind", "end"}, {"room", kDemoCallRoom}, {"from", kDemoCaller}});
      });
    });
  });
}

} // namespace quorel::test
