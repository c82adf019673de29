/*
 * Answers a room call's join, ping and end requests for tests and refuses the signalling websocket
 * that the joins point to. Each request is first written to its own list and to the shared log,
 * then answered. The public settings are read anew for each join, so a test can change them
 * between calls. In the other direction, ring and endRing build frames that sendCall tags and
 * hands to the server.
 */
#include "support/worlds/call_world.h"

#include "test_server.h"

#include <QtWebSockets/QWebSocket>

namespace quorel::test {

namespace {

constexpr auto kSignallingPath = "/call-media";

} // namespace

CallWorld::CallWorld(TestServer& server, QObject* parent)
    : QObject(parent)
    , server_(server)
    , serverAlive_(&server)
{
  routes_ << server.route("POST", "/api/v1/rooms/<id>/call", [this](const TestRequest& r) {
    const qint64 id = r.params.value("id").toLongLong();
    const QJsonObject body = r.jsonObject();
    joins_.append(
        {.roomId = id, .ring = body.value("ring").toBool(), .video = body.value("video").toBool()});
    log_.append(QStringLiteral("join %1").arg(id));
    // Checked first, so callsClosed wins over failStatus when both are set. The join is already on
    // record by now, even when it is refused.
    if (callsClosed)
      return TestResponse::error(403, "calls_closed", "This person does not take your calls");
    if (failStatus != 0)
      return TestResponse::error(failStatus, "call_failed", "The call could not start");
    const QJsonObject answer =
        joinReply.value_or(QJsonObject{{"url", signallingAddress().toString()},
                                       {"token", tokenOf(id)},
                                       {"listen_only", listenOnly}});
    return TestResponse::json(200, answer).withDelay(joinDelayMs);
  });
  routes_ << server.route("POST", "/api/v1/rooms/<id>/call/ping", [this](const TestRequest& r) {
    const qint64 id = r.params.value("id").toLongLong();
    pings_.append(id);
    log_.append(QStringLiteral("ping %1").arg(id));
    return TestResponse::json(200, QJsonObject());
  });
  routes_ << server.route("POST", "/api/v1/rooms/<id>/call/end", [this](const TestRequest& r) {
    const qint64 id = r.params.value("id").toLongLong();
    ends_.append(id);
    log_.append(QStringLiteral("end %1").arg(id));
    return TestResponse::json(200, QJsonObject());
  });
  // The media server is not there: its upgrades are dropped as soon as they are made.
  QPointer<CallWorld> self(this);
  // The destructor takes back the routes but not this hook, so it holds a QPointer that turns null
  // with the world and then does nothing.
  server.onWebSocketConnected([self](QWebSocket* socket, const WebSocketPeer& peer) {
    if (!self || !peer.path.startsWith(QLatin1StringView(kSignallingPath)))
      return;
    ++self->refused_;
    socket->abort();
  });
}

CallWorld::~CallWorld()
{
  // Null when the server was destroyed first; server_ would then refer to a dead object.
  if (!serverAlive_)
    return;
  for (const int route : std::as_const(routes_))
    server_.removeRoute(route);
}

QUrl CallWorld::signallingAddress() const
{
  QUrl url = server_.wsUrl(QString::fromLatin1(kSignallingPath));
  return url;
}

void CallWorld::ring(qint64 roomId, qint64 from, const QString& fromName, bool video)
{
  sendCall({{"kind", "ring"},
            {"room", roomId},
            {"from", from},
            {"from_name", fromName},
            {"video", video}});
}

void CallWorld::endRing(qint64 roomId, qint64 from)
{
  sendCall({{"kind", "end"}, {"room", roomId}, {"from", from}});
}

void CallWorld::sendCall(QJsonObject members)
{
  // insert replaces, so a "t" passed by the caller is overwritten.
  members.insert("t", "call");
  server_.sendFrame(members);
}

QString CallWorld::tokenOf(qint64 roomId)
{
  return QStringLiteral("call-token-%1").arg(roomId);
}

} // namespace quorel::test
