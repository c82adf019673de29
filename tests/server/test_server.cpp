/*
 * Runs a scriptable HTTP and websocket server on the loopback address. Backend turns each parsed
 * request into a TestRequest; handle() then logs it, picks the newest matching route, lets a fault
 * plan step in and serializes the reply. The bytes wait in a queue per connection, which keeps
 * replies in request order through delays, holds and pacing. Websockets are tracked apart, with
 * their handshakes and text frames logged for later checks. The waiting methods run a nested event
 * loop, so requests and frames are still served while a test waits.
 */
#include "test_server.h"

#include "fault_plan.h"

#include <sys/socket.h>

#include <QtCore/QEventLoop>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>
#include <QtHttpServer/QAbstractHttpServer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkRequest>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QTcpSocket>
#include <QtWebSockets/QWebSocket>

#include <algorithm>
#include <deque>
#include <utility>

Q_LOGGING_CATEGORY(lcTestServer, "quorel.test.server")

namespace quorel::test {

namespace {

// The first match wins. A missing header and one with an empty value both compare equal to an
// empty array; containsHeader() tells them apart.
QByteArray findHeader(const HeaderList& headers, QByteArrayView name)
{
  for (const auto& [key, value] : headers) {
    if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
      return value;
  }
  return {};
}

bool containsHeader(const HeaderList& headers, QByteArrayView name)
{
  for (const auto& header : headers) {
    if (QByteArrayView(header.first).compare(name, Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

QByteArray compactJson(const QJsonValue& value)
{
  if (value.isObject())
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
  if (value.isArray())
    return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
  // Scalars: serialize inside an array and strip the brackets.
  const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  // For true the wrapped text is [true], 6 bytes, and mid(1, 4) leaves true.
  return wrapped.mid(1, wrapped.size() - 2);
}

// Upper case matters: addRoute() upper-cases its method and handle() compares the two byte for
// byte. A method not listed here becomes UNKNOWN, which a "*" route still matches.
QByteArray methodName(QHttpServerRequest::Method method)
{
  using M = QHttpServerRequest::Method;
  switch (method) {
  case M::Get:
    return "GET";
  case M::Put:
    return "PUT";
  case M::Delete:
    return "DELETE";
  case M::Post:
    return "POST";
  case M::Head:
    return "HEAD";
  case M::Options:
    return "OPTIONS";
  case M::Patch:
    return "PATCH";
  case M::Connect:
    return "CONNECT";
  case M::Trace:
    return "TRACE";
  default:
    return "UNKNOWN";
  }
}

QByteArray reasonPhrase(int status)
{
  switch (status) {
  case 200:
    return "OK";
  case 201:
    return "Created";
  case 202:
    return "Accepted";
  case 204:
    return "No Content";
  case 301:
    return "Moved Permanently";
  case 302:
    return "Found";
  case 304:
    return "Not Modified";
  case 400:
    return "Bad Request";
  case 401:
    return "Unauthorized";
  case 403:
    return "Forbidden";
  case 404:
    return "Not Found";
  case 405:
    return "Method Not Allowed";
  case 409:
    return "Conflict";
  case 410:
    return "Gone";
  case 413:
    return "Payload Too Large";
  case 415:
    return "Unsupported Media Type";
  case 422:
    return "Unprocessable Entity";
  case 429:
    return "Too Many Requests";
  case 500:
    return "Internal Server Error";
  case 502:
    return "Bad Gateway";
  case 503:
    return "Service Unavailable";
  case 504:
    return "Gateway Timeout";
  // Any other code still gets a complete status line, such as "HTTP/1.1 418 Status".
  default:
    return "Status";
  }
}

// Cuts a connection as a failing network does: a reset (a zero linger time) rather than an
// orderly close. After a close the client may take the head of a cut reply for a whole reply
// with an empty body; after a reset it always sees the connection fail.
void resetConnection(QTcpSocket* socket)
{
  // The linger option has to be set while the descriptor is open, so before abort(). A socket that
  // is already closed has descriptor -1 and skips it.
  const qintptr fd = socket->socketDescriptor();
  if (fd >= 0) {
    const linger immediate{1, 0};
    ::setsockopt(int(fd), SOL_SOCKET, SO_LINGER, &immediate, sizeof immediate);
  }
  socket->abort();
}

// The HTTP/1.1 reply in the portions it goes out in: one portion, or the head with the first part
// of the body and then one portion per pace step. Written straight to the socket so that
// immediate and delayed replies take the same path and any status code or body (even a broken
// one) goes out as is; a cut-off reply ends `cutOffAfter` bytes into its body.
QList<QByteArray> serialize(const TestResponse& response, bool headRequest)
{
  // HTTP gives these statuses no body, so a body set on the response is left out, along with both
  // length headers.
  const bool noBody = response.status == 204 || response.status == 304 ||
                      (response.status >= 100 && response.status < 200);
  QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                   reasonPhrase(response.status) + "\r\n";
  for (const auto& [name, value] : response.headers) {
    // A Content-Length from the handler is skipped because the real one is computed below; sending
    // both could give the client two different lengths.
    if (QByteArrayView(name).compare("Content-Length", Qt::CaseInsensitive) == 0)
      continue;
    out += name + ": " + value + "\r\n";
  }
  const bool chunked = response.noLength && !noBody;
  if (chunked)
    out += "Transfer-Encoding: chunked\r\n";
  else if (!noBody)
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
  out += "\r\n";
  if (noBody || headRequest)
    return {out};

  QByteArray body = response.body;
  // Cut only after Content-Length was written from the full body: a 100-byte body with cutOffAfter
  // 40 announces 100 bytes and sends 40, so the client knows the reply is incomplete.
  if (response.cutOffAfter >= 0)
    body.truncate(response.cutOffAfter);
  const qsizetype step =
      response.paceBytes > 0 ? response.paceBytes : std::max<qsizetype>(1, body.size());
  QList<QByteArray> portions;
  // A 10-byte body with paceBytes 4 goes out as 4, 4 and 2 bytes. Without pacing, the step is the
  // whole body and there is one part.
  for (qsizetype at = 0; at < body.size(); at += step) {
    const QByteArray part = body.mid(at, step);
    // Chunk sizes are hexadecimal: a 26-byte part is preceded by "1a".
    portions.append(chunked ? QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n" : part);
  }
  // The zero chunk marks the end of a chunked body. A cut reply must go without it, or the client
  // would take the shortened body for a complete one.
  if (chunked && response.cutOffAfter < 0)
    portions.append("0\r\n\r\n");
  // Reached with an empty body of known length, or one cut at 0 bytes: the head goes alone.
  if (portions.isEmpty())
    return {out};
  portions.first().prepend(out);
  // Pacing needs both a size and an interval. Otherwise the portions are joined, so that send()
  // gets a single one and writes it at once.
  if (response.paceBytes <= 0 || response.paceMs <= 0)
    return {portions.join()};
  return portions;
}

// Splits the path while it is still encoded, so a "%2F" stays inside its segment. "/a/b" gives "",
// "a" and "b"; a trailing slash adds an empty segment, so "/a/" doesn't match a route for "/a".
QStringList splitPath(const QString& encodedPath)
{
  return encodedPath.split(QLatin1Char('/'));
}

// Matches `segments` of an encoded request path against a route; fills `params`.
bool matches(const QStringList& pattern, const QStringList& segments,
             QHash<QString, QString>* params)
{
  if (pattern.size() != segments.size())
    return false;
  // Collected apart from *params, which is replaced only when the whole path matches: handle()
  // passes the same map for each route it tries, and a half-matched route must leave nothing in
  // it.
  QHash<QString, QString> found;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QString& want = pattern.at(i);
    const QString value = QUrl::fromPercentEncoding(segments.at(i).toUtf8());
    // "<id>" captures a segment under the name id; "<>" is too short to be a parameter and is
    // compared as plain text.
    if (want.size() > 2 && want.startsWith(QLatin1Char('<')) && want.endsWith(QLatin1Char('>'))) {
      // A parameter needs a value: "/rooms/<id>" doesn't match "/rooms/".
      if (value.isEmpty())
        return false;
      found.insert(want.mid(1, want.size() - 2), value);
    } else if (want != value) {
      return false;
    }
  }
  *params = found;
  return true;
}

// The replies of one connection, in the order of its requests. A child of the socket, so it
// and its pending timers go away with the connection.
class ReplyQueue : public QObject
{
public:
  static ReplyQueue* of(QTcpSocket* socket)
  {
    // The class has no Q_OBJECT macro, so findChild can't look for its type and goes by name
    // instead. The static_cast relies on no other direct child of the socket having this name.
    static const QString name = QStringLiteral("quorel-reply-queue");
    if (auto* found = socket->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
      return static_cast<ReplyQueue*>(found);
    auto* queue = new ReplyQueue(socket);
    queue->setObjectName(name);
    return queue;
  }

  // A place for the next reply.
  quint64 reserve()
  {
    m_slots.push_back({});
    // Slot numbers keep counting as replies leave the front: with m_first 5 and two replies
    // waiting, the new one makes three and gets slot 7.
    return m_first + m_slots.size() - 1;
  }

  // The reply for `slot` is due: it goes out after the replies before it, its portions
  // `paceMs` apart.
  void fill(quint64 slot, QList<QByteArray> portions, int paceMs, bool drop)
  {
    // A drop empties m_slots without moving m_first further, so the second test catches the
    // replies still to come: with m_first 4 and no slots left, slot 5 gives 1 >= 0 and is ignored.
    if (slot < m_first || slot - m_first >= m_slots.size())
      return; // the connection was dropped before this reply came due
    Slot& s = m_slots[slot - m_first];
    s = {true, drop, std::move(portions), paceMs};
    // This may write nothing: if an earlier reply isn't due yet, this one stays queued until that
    // reply's own fill() calls send() again.
    send();
  }

private:
  struct Slot
  {
    bool due = false;
    bool drop = false;
    QList<QByteArray> portions;
    int paceMs = 0;
  };

  // Writes the due replies in order; a paced one holds the later ones back until its last
  // portion went.
  void send()
  {
    while (!m_streaming && !m_slots.empty() && m_slots.front().due) {
      // Taken off the queue before it is written, since write() may clear m_slots. m_first moves
      // with each pop, or the numbers handed out by reserve() would point at the wrong slots.
      Slot next = std::move(m_slots.front());
      m_slots.pop_front();
      ++m_first;
      if (m_socket->state() != QAbstractSocket::ConnectedState)
        return;
      if (next.portions.size() > 1 && next.paceMs > 0) {
        stream(std::move(next));
        return;
      }
      // A reply without portions comes from TestResponse::dropped(): nothing is written and the
      // connection is reset.
      if (!write(next.portions.isEmpty() ? QByteArray() : next.portions.first(), next.drop))
        return;
    }
  }

  // False when the connection is gone (dropped as the reply asked).
  bool write(const QByteArray& bytes, bool drop)
  {
    // flush() passes the bytes to the kernel now, because the abort() in resetConnection()
    // discards whatever Qt still buffers.
    if (!bytes.isEmpty()) {
      m_socket->write(bytes);
      m_socket->flush();
    }
    if (drop) {
      m_slots.clear(); // later replies have no connection left
      resetConnection(m_socket);
      return false;
    }
    return true;
  }

  // Sends the first portion at once and the rest from a timer: three portions with paceMs 50 go at
  // about 0, 50 and 100 ms. send() calls this only with two or more portions, so the timer's first
  // tick finds one to take.
  void stream(Slot slot)
  {
    m_streaming = true;
    write(slot.portions.takeFirst(), false);
    auto* timer = new QTimer(this);
    timer->setInterval(slot.paceMs);
    // The lambda owns the slot and takes portions off it, hence mutable. The timer is a child of
    // the queue, so a closing connection ends the stream too.
    connect(timer, &QTimer::timeout, this, [this, timer, slot = std::move(slot)]() mutable {
      if (m_socket->state() != QAbstractSocket::ConnectedState) {
        timer->stop(); // the client went away; the queue goes with its socket
        return;
      }
      const QByteArray portion = slot.portions.takeFirst();
      if (!slot.portions.isEmpty()) {
        write(portion, false);
        return;
      }
      timer->stop();
      // Deleted later, not here: this lambda belongs to the timer's connection and is still
      // running.
      timer->deleteLater();
      // Cleared before send(), whose loop doesn't run while it is set. The drop flag is passed
      // only with the last portion, so a cut reply is reset after all its bytes were written.
      m_streaming = false;
      if (write(portion, slot.drop))
        send();
    });
    timer->start();
  }

  explicit ReplyQueue(QTcpSocket* socket)
      : QObject(socket)
      , m_socket(socket)
  {}

  QTcpSocket* m_socket;
  std::deque<Slot> m_slots;
  quint64 m_first = 0; // the slot number of m_slots.front()
  bool m_streaming = false;
};

} // namespace

// --- TestRequest -------------------------------------------------------------------------------

QByteArray TestRequest::header(QByteArrayView name) const
{
  return findHeader(headers, name);
}

bool TestRequest::hasHeader(QByteArrayView name) const
{
  return containsHeader(headers, name);
}

QJsonValue TestRequest::json() const
{
  // Wrapping lets scalars through too: "[" body "]" parses iff the body is one JSON value.
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson("[" + body + "]", &error);
  // An empty body parses as [] and "1,2" as two values; the size test turns both into Undefined. A
  // body of null is a valid value and comes back as null.
  if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
    return QJsonValue(QJsonValue::Undefined);
  return doc.array().first();
}

QJsonObject TestRequest::jsonObject() const
{
  // A body that is broken or isn't an object gives an empty object here; use json() where the
  // difference matters.
  return json().toObject();
}

// --- TestResponse ------------------------------------------------------------------------------

TestResponse TestResponse::json(int status, const QJsonValue& body)
{
  TestResponse r;
  r.status = status;
  r.headers = {{"Content-Type", "application/json"}};
  r.body = compactJson(body);
  return r;
}

TestResponse TestResponse::text(int status, const QString& body, const QByteArray& contentType)
{
  TestResponse r;
  r.status = status;
  r.headers = {{"Content-Type", contentType}};
  r.body = body.toUtf8();
  return r;
}

TestResponse TestResponse::empty(int status)
{
  TestResponse r;
  r.status = status;
  return r;
}

TestResponse TestResponse::error(int status, const QString& code, const QString& message)
{
  return json(status, QJsonObject{{"error", QJsonObject{{"code", code}, {"message", message}}}});
}

// The headers and length are correct for the broken text, so the transfer succeeds and only the
// client's JSON parsing fails.
TestResponse TestResponse::malformedBody(int status)
{
  TestResponse r;
  r.status = status;
  r.headers = {{"Content-Type", "application/json"}};
  r.body = R"({"ok": tr)";
  return r;
}

// Sends no byte at all before the reset, unlike cutOff(0), which still sends the status line and
// headers.
TestResponse TestResponse::dropped()
{
  TestResponse r;
  r.drop = true;
  return r;
}

// Appends and doesn't replace: a name used twice goes out twice, while header() returns the first
// value. Like the other with-style methods it changes a copy, so a shared response stays as it
// was.
TestResponse TestResponse::withHeader(const QByteArray& name, const QByteArray& value) const
{
  TestResponse r = *this;
  r.headers.append({name, value});
  return r;
}

TestResponse TestResponse::withDelay(int ms) const
{
  TestResponse r = *this;
  r.delayMs = ms;
  return r;
}

TestResponse TestResponse::heldUntil(std::function<bool()> ready) const
{
  TestResponse r = *this;
  r.holdUntil = std::move(ready);
  return r;
}

TestResponse TestResponse::withRetryAfter(int seconds) const
{
  return withHeader("Retry-After", QByteArray::number(seconds));
}

TestResponse TestResponse::cutOff(qsizetype bodyBytes) const
{
  TestResponse r = *this;
  // A negative cutOffAfter means an uncut reply, so a negative argument is raised to 0 and still
  // cuts.
  r.cutOffAfter = std::max<qsizetype>(0, bodyBytes);
  return r;
}

TestResponse TestResponse::paced(qsizetype bytes, int ms) const
{
  TestResponse r = *this;
  // Raised to at least 1, since serialize() takes a zero size or interval as no pacing.
  r.paceBytes = std::max<qsizetype>(1, bytes);
  r.paceMs = std::max(1, ms);
  return r;
}

TestResponse TestResponse::withoutLength() const
{
  TestResponse r = *this;
  r.noLength = true;
  return r;
}

QByteArray TestResponse::header(QByteArrayView name) const
{
  return findHeader(headers, name);
}

QByteArray WebSocketPeer::header(QByteArrayView name) const
{
  return findHeader(headers, name);
}

// --- Backend -----------------------------------------------------------------------------------

// QAbstractHttpServer accepts websocket upgrades itself (as long as newWebSocketConnection is
// connected) and hands every other complete request to handleRequest().
class TestServer::Backend : public QAbstractHttpServer
{
public:
  explicit Backend(TestServer* owner)
      : m_owner(owner)
  {
    connect(this, &QAbstractHttpServer::newWebSocketConnection, owner,
            [owner] { owner->acceptWebSockets(); });
  }

protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
  {
    // Qt 6.4 hands websocket upgrade requests to handleRequest() as well, and performs the
    // upgrade afterwards; anything written here would precede the 101 reply on the wire.
    if (request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
      return true;

    TestRequest r;
    r.method = methodName(request.method());
    const QUrl url = request.url();
    r.path = url.path(QUrl::FullyEncoded); // decoded by handle() after matching
    r.query = request.query();
    r.headers = request.headers();
    r.body = request.body();
    m_owner->handle(std::move(r), socket);
    return true; // every request gets an answer, a 404 at worst
  }

  // The base class requires this override. handleRequest() returns true on each path, so there is
  // nothing left to answer here.
  void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

private:
  TestServer* m_owner;
};

// --- TestServer --------------------------------------------------------------------------------

TestServer::TestServer(QObject* parent)
    : QObject(parent)
    , m_backend(std::make_unique<Backend>(this))
{}

TestServer::~TestServer()
{
  // Websockets are our children (including ones already waiting for deleteLater); detach
  // them before the members they report into go away.
  m_sockets.clear();
  const QList<QWebSocket*> sockets = findChildren<QWebSocket*>(Qt::FindDirectChildrenOnly);
  for (QWebSocket* socket : sockets) {
    // abort() can emit disconnected at once; without this, forgetWebSocket() would run and emit
    // signals from a server that is being destroyed.
    socket->disconnect(this);
    socket->abort();
    delete socket;
  }
  m_backend.reset();
}

bool TestServer::listen(quint16 port)
{
  // One server listens once. After a failed attempt m_port is still 0, so another port can be
  // tried.
  if (m_port != 0) {
    qCWarning(lcTestServer) << "already listening on port" << m_port;
    return false;
  }
  // Port 0 lets the system choose a free port, and the one actually bound is stored. The result is
  // 0 on failure.
  m_port = m_backend->listen(QHostAddress::LocalHost, port);
  return m_port != 0;
}

void TestServer::useTls(const QSslConfiguration& tls)
{
  m_backend->sslSetup(tls);
  // Only selects the scheme in baseUrl() and wsUrl(); a URL built before this call keeps its plain
  // scheme.
  m_tls = true;
}

bool TestServer::isListening() const
{
  return m_port != 0;
}

quint16 TestServer::port() const
{
  return m_port;
}

// The port is 0 until listen() succeeds, so build addresses after it.
QUrl TestServer::baseUrl() const
{
  QUrl u;
  u.setScheme(m_tls ? QStringLiteral("https") : QStringLiteral("http"));
  u.setHost(QStringLiteral("127.0.0.1"));
  u.setPort(m_port);
  return u;
}

QUrl TestServer::url(const QString& pathAndQuery) const
{
  return baseUrl().resolved(QUrl(pathAndQuery));
}

QUrl TestServer::wsUrl(const QString& path) const
{
  QUrl u = baseUrl().resolved(QUrl(path));
  u.setScheme(m_tls ? QStringLiteral("wss") : QStringLiteral("ws"));
  return u;
}

// --- Routes ------------------------------------------------------------------------------------

int TestServer::addRoute(const QByteArray& method, const QString& pattern, Handler handler,
                         bool once)
{
  Route r;
  // Ids only count up, so an old id can't remove a newer route.
  r.id = m_nextRouteId++;
  r.method = method.toUpper();
  r.segments = splitPath(pattern);
  r.once = once;
  r.handler = std::move(handler);
  m_routes.append(std::move(r));
  return m_routes.constLast().id;
}

int TestServer::route(const QByteArray& method, const QString& pattern, Handler handler)
{
  return addRoute(method, pattern, std::move(handler), false);
}

int TestServer::once(const QByteArray& method, const QString& pattern, Handler handler)
{
  return addRoute(method, pattern, std::move(handler), true);
}

int TestServer::once(const QByteArray& method, const QString& pattern, const TestResponse& response)
{
  return addRoute(
      method, pattern, [response](const TestRequest&) { return response; }, true);
}

int TestServer::replyJson(const QByteArray& method, const QString& pattern, int status,
                          const QJsonValue& body)
{
  return reply(method, pattern, TestResponse::json(status, body));
}

int TestServer::reply(const QByteArray& method, const QString& pattern,
                      const TestResponse& response)
{
  return route(method, pattern, [response](const TestRequest&) { return response; });
}

// False when no route has the id, as for a once() route that has already been used.
bool TestServer::removeRoute(int id)
{
  return m_routes.removeIf([id](const Route& r) { return r.id == id; }) > 0;
}

void TestServer::clearRoutes()
{
  m_routes.clear();
}

void TestServer::handle(TestRequest request, QTcpSocket* socket)
{
  // Replies go out at once (no Nagle wait for the peer's delayed acknowledgement).
  socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  const QString encodedPath = request.path;
  request.path = QUrl::fromPercentEncoding(encodedPath.toUtf8());

  const QStringList segments = splitPath(encodedPath);
  Handler handler;
  // Newest first, so a later route overrides an earlier one for the same path. A once() route laid
  // over a standing one answers a single request, then the standing route answers again.
  for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
    const Route& r = m_routes.at(i);
    if (r.method != "*" && r.method != request.method)
      continue;
    if (!matches(r.segments, segments, &request.params))
      continue;
    // Copied out, because removeAt() destroys the route that r refers to, and because the handler
    // may itself add or remove routes while it runs.
    handler = r.handler;
    if (r.once)
      m_routes.removeAt(i);
    break;
  }

  // Only the logged copy loses its body; the handler and the signal get the full request. A
  // negative limit logs all bodies, and 0 logs none.
  if (m_logBodyLimit >= 0 && request.body.size() > m_logBodyLimit) {
    TestRequest logged = request;
    logged.body.clear();
    m_requests.append(std::move(logged));
  } else {
    m_requests.append(request);
  }
  // The request is logged and announced before its handler runs, so a wait on the log can end
  // before the client has its reply.
  emit requestReceived(request);

  // A fault plan may answer without calling this. The once() route was already taken off the list
  // above, so it is used up even then.
  const auto route = [&] {
    return handler
               ? handler(request)
               : TestResponse::error(404, QStringLiteral("not_found"),
                                     QStringLiteral("No route for %1 %2")
                                         .arg(QString::fromLatin1(request.method), request.path));
  };
  const TestResponse response = m_faultPlan ? m_faultPlan->answer(request, route) : route();

  QList<QByteArray> portions;
  if (!response.drop)
    portions = serialize(response, request.method == "HEAD");
  // A cut reply also ends its connection, after the bytes that serialize() left in it.
  const bool drop = response.drop || response.cutOffAfter >= 0;
  const int paceMs = response.paceMs;

  // The reply takes its place in the connection's queue now and goes out once it is due and
  // every earlier reply on the connection has gone: pipelined requests are answered in order,
  // whatever each one's delay. The timer runs from the event loop, never inside
  // QAbstractHttpServer's read handler, and dies with the connection.
  ReplyQueue* queue = ReplyQueue::of(socket);
  const quint64 slot = queue->reserve();
  auto fill = [queue, slot, drop, paceMs, portions = std::move(portions)]() mutable {
    queue->fill(slot, std::move(portions), paceMs, drop);
  };
  if (!response.holdUntil) {
    QTimer::singleShot(std::max(0, response.delayMs), queue, std::move(fill));
    return;
  }
  // A child of the queue, so a held reply stops polling when its connection goes away.
  auto* poll = new QTimer(queue);
  poll->setInterval(5);
  connect(poll, &QTimer::timeout, queue,
          [poll, ready = response.holdUntil, fill = std::move(fill)]() mutable {
            // Asked every 5 ms until it returns true, then not again, so the predicate should be
            // cheap and may not rely on being called once.
            if (!ready())
              return;
            poll->stop();
            poll->deleteLater();
            fill();
          });
  // The delay passes before the polling starts: with delayMs 100, ready() is first asked after
  // about 105 ms.
  QTimer::singleShot(std::max(0, response.delayMs), poll, [poll] { poll->start(); });
}

// --- Request log -------------------------------------------------------------------------------

QList<TestRequest> TestServer::requests() const
{
  return m_requests;
}

// Compares with the decoded path, without the query: pass "/a b", not "/a%20b".
QList<TestRequest> TestServer::requestsTo(const QByteArray& method, const QString& path) const
{
  QList<TestRequest> out;
  const QByteArray upper = method.toUpper();
  for (const TestRequest& r : m_requests) {
    if (r.method == upper && r.path == path)
      out.append(r);
  }
  return out;
}

void TestServer::clearRequests()
{
  m_requests.clear();
}

// Searches the whole log, so a request received earlier ends the wait at once. Call
// clearRequests() first to wait for a new one.
bool TestServer::waitForRequest(const RequestPredicate& predicate, int timeoutMs)
{
  return waitUntil([&] { return std::any_of(m_requests.cbegin(), m_requests.cend(), predicate); },
                   timeoutMs);
}

bool TestServer::waitForRequest(const QByteArray& method, const QString& path, int timeoutMs)
{
  const QByteArray upper = method.toUpper();
  return waitForRequest([&](const TestRequest& r) { return r.method == upper && r.path == path; },
                        timeoutMs);
}

bool TestServer::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
  if (condition())
    return true;
  QEventLoop loop;
  // Runs on each poll and each signal, so the condition is evaluated many times and should have no
  // side effects.
  const auto check = [&] {
    if (condition())
      loop.quit();
  };
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  // Our own signals wake the loop at once; the poll covers conditions on anything else.
  QTimer poll;
  connect(&poll, &QTimer::timeout, &loop, check);
  connect(this, &TestServer::requestReceived, &loop, check);
  connect(this, &TestServer::webSocketConnected, &loop, check);
  connect(this, &TestServer::webSocketDisconnected, &loop, check);
  connect(this, &TestServer::frameReceived, &loop, check);
  deadline.start(timeoutMs);
  poll.start(10);
  loop.exec();
  // Asked once more instead of remembering why the loop ended: a condition met just at the
  // deadline counts, and one that has turned false again doesn't.
  return condition();
}

// --- Websocket ---------------------------------------------------------------------------------

void TestServer::acceptWebSockets()
{
  // Takes all pending connections, as several may be waiting by the time the signal is handled.
  while (m_backend->hasPendingWebSocketConnections()) {
    std::unique_ptr<QWebSocket> owned = m_backend->nextPendingWebSocketConnection();
    if (!owned)
      break;
    // Ownership passes from the unique_ptr to this server as the QObject parent; forgetWebSocket()
    // or the destructor deletes the socket.
    QWebSocket* socket = owned.release();
    socket->setParent(this);

    WebSocketPeer peer;
    peer.url = socket->requestUrl();
    peer.path = peer.url.path();
    peer.query = QUrlQuery(peer.url);
    const QNetworkRequest handshake = socket->request();
    for (const QByteArray& name : handshake.rawHeaderList())
      peer.headers.append({name, handshake.rawHeader(name)});

    // m_sockets holds the open connections and loses this entry on disconnect; m_history keeps the
    // handshake.
    m_sockets.append({socket, peer});
    m_history.append(peer);

    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& text) {
      m_frames.append(text);
      // Iterates over a copy, so a handler can register or clear handlers during the loop. The
      // signal follows the handlers, so a wait it wakes finds their work done.
      const QList<FrameHandler> handlers = m_frameHandlers;
      for (const FrameHandler& h : handlers)
        h(socket, text);
      emit frameReceived(text);
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { forgetWebSocket(socket); });

    // Runs after the socket is listed and its signals are connected, so a handler can already send
    // frames or close the connection and the bookkeeping still follows.
    const QList<ConnectHandler> handlers = m_connectHandlers;
    for (const ConnectHandler& h : handlers)
      h(socket, peer);
    emit webSocketConnected();
  }
}

void TestServer::forgetWebSocket(QWebSocket* socket)
{
  const auto removed =
      m_sockets.removeIf([socket](const Connection& c) { return c.socket == socket; });
  // Deferred, because this runs inside a signal of the same socket, and a loop over a copied list
  // may still hold the pointer.
  socket->deleteLater();
  if (removed > 0)
    emit webSocketDisconnected();
}

int TestServer::webSocketCount() const
{
  return int(m_sockets.size());
}

QList<WebSocketPeer> TestServer::webSockets() const
{
  QList<WebSocketPeer> out;
  for (const Connection& c : m_sockets)
    out.append(c.peer);
  return out;
}

QList<WebSocketPeer> TestServer::webSocketHistory() const
{
  return m_history;
}

void TestServer::sendFrame(const QJsonObject& frame)
{
  sendText(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

// Nothing is kept for later: with no socket connected, the text goes nowhere.
void TestServer::sendText(const QString& text)
{
  for (const Connection& c : std::as_const(m_sockets))
    c.socket->sendTextMessage(text);
}

QStringList TestServer::receivedFrames() const
{
  return m_frames;
}

void TestServer::clearReceivedFrames()
{
  m_frames.clear();
}

void TestServer::closeWebSockets(QWebSocketProtocol::CloseCode code, const QString& reason)
{
  // A copy, because closing a socket can lead to forgetWebSocket(), which removes entries from
  // m_sockets while this loop runs.
  const QList<Connection> sockets = m_sockets;
  for (const Connection& c : sockets)
    c.socket->close(code, reason);
}

// Ends each connection without a websocket close frame, so clients see a failure and no close
// code, unlike with closeWebSockets().
void TestServer::dropWebSockets()
{
  const QList<Connection> sockets = m_sockets;
  for (const Connection& c : sockets)
    c.socket->abort();
}

bool TestServer::waitForWebSocket(int timeoutMs, int count)
{
  return waitUntil([&] { return m_sockets.size() >= count; }, timeoutMs);
}

// Parses the logged frames again on each check and skips texts that aren't JSON objects. Earlier
// frames count too; clearReceivedFrames() limits the wait to new ones.
bool TestServer::waitForFrame(const FramePredicate& predicate, int timeoutMs)
{
  return waitUntil(
      [&] {
        for (const QString& text : std::as_const(m_frames)) {
          const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
          if (doc.isObject() && predicate(doc.object()))
            return true;
        }
        return false;
      },
      timeoutMs);
}

// Applies to connections accepted from now on; sockets already open don't trigger the handler.
void TestServer::onWebSocketConnected(ConnectHandler handler)
{
  m_connectHandlers.append(std::move(handler));
}

void TestServer::onFrame(FrameHandler handler)
{
  m_frameHandlers.append(std::move(handler));
}

// Open sockets stay connected and their frames are still logged and announced; only the callbacks
// go.
void TestServer::clearWebSocketHandlers()
{
  m_connectHandlers.clear();
  m_frameHandlers.clear();
}

} // namespace quorel::test
