#pragma once

// Loopback HTTP + websocket server for network tests and local tries of the app.
//
// One 127.0.0.1 port serves scripted HTTP routes and accepts every websocket upgrade.
// Tests script replies (including faults: delays, dropped connections, malformed bodies),
// push realtime frames, and assert on what the client sent.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <QtWebSockets/QWebSocketProtocol>

#include <functional>
#include <memory>

class QSslConfiguration;
class QTcpSocket;
class QWebSocket;

namespace quorel::test {

class FaultPlan;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One HTTP request as the server received it.
struct TestRequest
{
  QByteArray method; // upper case: "GET", "POST", ...
  QString path;      // percent-decoded path, without the query
  QUrlQuery query;
  HeaderList headers; // in arrival order, names as the client sent them
  QByteArray body;
  QHash<QString, QString> params; // values of the route's <name> segments

  // First header named `name` (case-insensitive), or a null QByteArray.
  QByteArray header(QByteArrayView name) const;
  bool hasHeader(QByteArrayView name) const;
  // The body parsed as JSON; Undefined when it is not valid JSON.
  QJsonValue json() const;
  // The body as a JSON object; empty when it is not one.
  QJsonObject jsonObject() const;
};

// The reply a route hands back. Plain data: build one with the helpers and adjust fields.
struct TestResponse
{
  int status = 200;
  HeaderList headers; // Content-Length is added by the server
  QByteArray body;

  // Faults.
  int delayMs = 0;            // reply (or drop) only after this many milliseconds
  bool drop = false;          // abort the connection instead of replying
  qsizetype cutOffAfter = -1; // when >= 0: send headers and this many body bytes, then abort
  // When set, the reply (made when the request came) goes out only once this answers true,
  // asked from the event loop every few milliseconds after the delay.
  std::function<bool()> holdUntil = {};
  // Streaming: the body goes out `paceBytes` at a time, the first portion with the headers and
  // one more every `paceMs` milliseconds (a slow download). With `noLength` the reply carries
  // no Content-Length and its body is sent chunked (a length the client learns only at the end).
  qsizetype paceBytes = 0;
  int paceMs = 0;
  bool noLength = false;

  static TestResponse json(int status, const QJsonValue& body);
  static TestResponse text(int status, const QString& body,
                           const QByteArray& contentType = "text/plain; charset=utf-8");
  static TestResponse empty(int status = 204);
  // The API's error shape: {"error":{"code":code,"message":message}}.
  static TestResponse error(int status, const QString& code, const QString& message);
  // A complete HTTP reply whose JSON body is cut short: `{"ok": tr`.
  static TestResponse malformedBody(int status = 200);
  // The connection is aborted without any reply. Note: QNetworkAccessManager silently resends
  // a request once when a reused keep-alive connection closes before any reply byte; use
  // cutOff() for a failure the client sees on any connection.
  static TestResponse dropped();

  // Copies with one thing changed, for chaining: TestResponse::json(...).withDelay(300).
  [[nodiscard]] TestResponse withHeader(const QByteArray& name, const QByteArray& value) const;
  [[nodiscard]] TestResponse withDelay(int ms) const;
  // Held back until `ready` answers true: a reply made before something the test waits for
  // and delivered after it, whatever the machine's speed.
  [[nodiscard]] TestResponse heldUntil(std::function<bool()> ready) const;
  [[nodiscard]] TestResponse withRetryAfter(int seconds) const;
  // This reply, cut off: the status line, headers and `bodyBytes` of the body go out, then
  // the connection is aborted.
  [[nodiscard]] TestResponse cutOff(qsizetype bodyBytes = 0) const;
  // This reply, its body sent `bytes` at a time every `ms` milliseconds.
  [[nodiscard]] TestResponse paced(qsizetype bytes, int ms) const;
  // This reply without a Content-Length: its body goes chunked.
  [[nodiscard]] TestResponse withoutLength() const;

  QByteArray header(QByteArrayView name) const;
};

// A websocket client as it connected.
struct WebSocketPeer
{
  QUrl url; // the upgrade request's URL (ws://127.0.0.1:port/path?query)
  QString path;
  QUrlQuery query;
  HeaderList headers; // headers of the upgrade request

  QByteArray header(QByteArrayView name) const;
};

class TestServer : public QObject
{
  Q_OBJECT

public:
  using Handler = std::function<TestResponse(const TestRequest&)>;
  using RequestPredicate = std::function<bool(const TestRequest&)>;
  using FramePredicate = std::function<bool(const QJsonObject&)>;
  // Runs for each accepted websocket; `socket` stays valid while it is connected.
  using ConnectHandler = std::function<void(QWebSocket* socket, const WebSocketPeer& peer)>;
  // Runs for each text frame a client sends.
  using FrameHandler = std::function<void(QWebSocket* socket, const QString& text)>;

  explicit TestServer(QObject* parent = nullptr);
  ~TestServer() override;

  // Binds 127.0.0.1 only; port 0 lets the OS choose. False when the port cannot be bound.
  bool listen(quint16 port = 0);
  // Speaks HTTPS (and wss) with `tls` (its certificate and key, see test_tls.h) instead of
  // plain HTTP; call before listen().
  void useTls(const QSslConfiguration& tls);
  bool isListening() const;
  quint16 port() const;
  QUrl baseUrl() const;                                          // http(s)://127.0.0.1:port
  QUrl url(const QString& pathAndQuery) const;                   // baseUrl() + "/api/v1/x?y=1"
  QUrl wsUrl(const QString& path = QStringLiteral("/rt")) const; // ws://127.0.0.1:port/rt

  // --- HTTP routes -------------------------------------------------------------------------
  // `pattern` is an exact path or has <name> segments ("/api/v1/rooms/<id>/messages") whose
  // values land in TestRequest::params. `method` "*" matches any method. When several routes
  // match, the most recently added wins, so a test can override a default. Returns an id
  // for removeRoute().
  int route(const QByteArray& method, const QString& pattern, Handler handler);
  // Like route(), but the route is removed after it answered once.
  int once(const QByteArray& method, const QString& pattern, Handler handler);
  int once(const QByteArray& method, const QString& pattern, const TestResponse& response);
  // Always answers `status` with `body` as JSON.
  int replyJson(const QByteArray& method, const QString& pattern, int status,
                const QJsonValue& body);
  // Always answers `response` (faults included).
  int reply(const QByteArray& method, const QString& pattern, const TestResponse& response);
  bool removeRoute(int id);
  void clearRoutes();
  // Unmatched requests get 404 {"error":{"code":"not_found",...}}.

  // --- Request log ---------------------------------------------------------------------------
  // Every HTTP request, matched or not, oldest first. Websocket upgrades are not in it; see
  // webSocketHistory().
  QList<TestRequest> requests() const;
  QList<TestRequest> requestsTo(const QByteArray& method, const QString& path) const;
  void clearRequests();
  // Bodies longer than `bytes` are logged empty (large transfers); -1 logs every body whole.
  void setLogBodyLimit(qsizetype bytes) { m_logBodyLimit = bytes; }
  // True once a logged request (earlier or arriving while waiting) satisfies `predicate`.
  bool waitForRequest(const RequestPredicate& predicate, int timeoutMs = 5000);
  bool waitForRequest(const QByteArray& method, const QString& path, int timeoutMs = 5000);

  // --- Websocket -----------------------------------------------------------------------------
  int webSocketCount() const;                    // currently connected
  QList<WebSocketPeer> webSockets() const;       // currently connected, oldest first
  QList<WebSocketPeer> webSocketHistory() const; // every accepted connection, oldest first
  // Sends to every connected client.
  void sendFrame(const QJsonObject& frame);
  void sendText(const QString& text); // any text, e.g. a malformed frame
  // Text frames clients sent, oldest first.
  QStringList receivedFrames() const;
  void clearReceivedFrames();
  // Close handshake with `code`; clients see a clean close.
  void closeWebSockets(QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeNormal,
                       const QString& reason = {});
  // Abort the TCP connections without a close handshake.
  void dropWebSockets();
  // True once at least `count` clients are connected.
  bool waitForWebSocket(int timeoutMs = 5000, int count = 1);
  // True once a received frame that is a JSON object satisfies `predicate`.
  bool waitForFrame(const FramePredicate& predicate, int timeoutMs = 5000);

  void onWebSocketConnected(ConnectHandler handler);
  void onFrame(FrameHandler handler);
  void clearWebSocketHandlers();

  // --- Seeded faults -------------------------------------------------------------------------
  // Every request (logged as usual) is answered through `plan` (see fault_plan.h), which may
  // answer a fault instead of the route or alter the route's reply; none turns it off.
  void setFaultPlan(FaultPlan* plan) { m_faultPlan = plan; }

  // Spins the event loop until `condition` holds or `timeoutMs` pass.
  bool waitUntil(const std::function<bool()>& condition, int timeoutMs);

signals:
  void requestReceived(const quorel::test::TestRequest& request);
  void webSocketConnected();
  void webSocketDisconnected();
  void frameReceived(const QString& text);

private:
  class Backend;
  struct Route
  {
    int id = 0;
    QByteArray method;    // upper case, or "*"
    QStringList segments; // pattern split at '/'
    bool once = false;
    Handler handler;
  };
  struct Connection
  {
    QWebSocket* socket = nullptr;
    WebSocketPeer peer;
  };

  int addRoute(const QByteArray& method, const QString& pattern, Handler handler, bool once);
  void handle(TestRequest request, QTcpSocket* socket);
  void acceptWebSockets();
  void forgetWebSocket(QWebSocket* socket);

  std::unique_ptr<Backend> m_backend;
  QList<Route> m_routes;
  int m_nextRouteId = 1;
  QList<TestRequest> m_requests;
  QList<Connection> m_sockets;
  QList<WebSocketPeer> m_history;
  QStringList m_frames;
  QList<ConnectHandler> m_connectHandlers;
  QList<FrameHandler> m_frameHandlers;
  quint16 m_port = 0;
  bool m_tls = false;
  qsizetype m_logBodyLimit = -1;
  FaultPlan* m_faultPlan = nullptr;
};

} // namespace quorel::test

Q_DECLARE_METATYPE(quorel::test::TestRequest)
