// The loopback test server, exercised the way network tests use it: a real
// QNetworkAccessManager and QWebSocket talking to it over 127.0.0.1.

#include "demo_workspace.h"
#include "features/composer/bot_apps.h"
#include "test_server.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QUuid>
#include <QtGui/QImage>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QtTest>
#include <QtWebSockets/QWebSocket>

using namespace quorel::test;
using namespace Qt::StringLiterals;

// Lets TestResponse be a column of the data tables in replyShapes_data() and faults_data(), which
// keep their values as QVariant.
Q_DECLARE_METATYPE(quorel::test::TestResponse)

namespace {

// The longest a wait on the network may take, in milliseconds. Waits end as soon as their
// condition holds, so a passing run does not spend this time.
constexpr int kWaitMs = 3000;

// A copy of what send() found in a reply, readable after the QNetworkReply is gone. When no status
// line arrived, status is 0, because the missing attribute converts to 0.
struct HttpResult
{
  bool finished = false;
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  int status = 0;
  QByteArray body;
  QList<QNetworkReply::RawHeaderPair> headers;
  // Counted from just before the request is handed to the manager until the reply finishes or the
  // wait gives up. The delay tests compare it with their minimum.
  qint64 elapsedMs = 0;

  // Header names are compared without regard to case, and the first match wins. A missing header
  // gives a null array, so isEmpty() on the result covers both "absent" and "present but empty".
  QByteArray header(const QByteArray& name) const
  {
    for (const auto& [key, value] : headers) {
      if (key.compare(name, Qt::CaseInsensitive) == 0)
        return value;
    }
    return {};
  }
  // A body that does not parse, or whose top level is an array, gives an empty object. Chained
  // value() lookups on it then yield defaults, and a test fails at its comparison rather than
  // earlier.
  QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
  QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
};

// Reads complete HTTP replies off a raw connection: the status and body of each, in order.
struct RawReplies
{
  // Bytes received but not yet taken as a reply: the beginning of one that is still arriving, or
  // nothing.
  QByteArray buffer;
  QList<QPair<int, QByteArray>> replies;

  // Adds the bytes, then takes as many whole replies as the buffer holds. One read may complete
  // none, one or several, because TCP keeps no boundaries between replies; what is incomplete
  // waits in the buffer for the next call.
  void feed(const QByteArray& bytes)
  {
    buffer += bytes;
    for (;;) {
      const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
      if (headEnd < 0)
        return;
      const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
      // Bodies are measured by Content-Length alone. A head without that header counts as a reply
      // with an empty body.
      qsizetype length = 0;
      for (const QByteArray& line : lines) {
        // "content-length:" is 15 characters long, so mid(15) leaves the value with its leading
        // space and the carriage return that split('\n') kept; trimmed() drops both before the
        // conversion.
        if (line.toLower().startsWith("content-length:"))
          length = line.mid(15).trimmed().toLongLong();
      }
      // The 4 is the blank line that ends the head. For "HTTP/1.1 200 OK" and "Content-Length: 1"
      // the head ends at 15 + 2 + 17 = 34, so the reply is whole at 34 + 4 + 1 = 39 bytes; with 38
      // the loop stops and waits for more.
      if (buffer.size() < headEnd + 4 + length)
        return;
      // "HTTP/1.1 200 OK" split at its spaces has the status at index 1. value() gives an empty
      // array when there is no such part, and the status is then 0.
      replies.append({lines.first().split(' ').value(1).toInt(), buffer.mid(headEnd + 4, length)});
      // Removes exactly one reply, so the next round starts at the status line of the one behind
      // it.
      buffer.remove(0, headEnd + 4 + length);
    }
  }
};

QByteArray bearer(const QString& token)
{
  return "Bearer " + token.toLatin1();
}

// Sets an environment variable for one scope and puts the old value back.
class EnvGuard
{
public:
  // The initializers record the old state before the body changes it. A null value unsets the
  // variable, while an empty but non-null one sets it to nothing; demoLogin() relies on the null
  // case to get the default password whatever the surrounding environment holds.
  EnvGuard(const char* name, const QByteArray& value)
      : m_name(name)
      , m_had(qEnvironmentVariableIsSet(name))
      , m_old(qgetenv(name))
  {
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  ~EnvGuard()
  {
    if (m_had)
      qputenv(m_name, m_old);
    else
      qunsetenv(m_name);
  }
  // A copy would put the old value back a second time, at the end of its own scope, and could undo
  // a change made in between.
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

private:
  // The pointer is kept, not the text, so the name has to outlive the guard. A string literal
  // does.
  const char* m_name;
  // Kept beside m_old because an empty old value and an unset variable are restored differently:
  // the first is put back, the second is unset again.
  bool m_had;
  QByteArray m_old;
};

} // namespace

// Qt Test runs each private slot as a test and takes the rows for it from the slot of the same
// name ending in _data. init() and cleanup() surround every row, so each row has its own server
// and client, and routes or logged requests do not carry over. The tests up to webSocketEnds() set
// up their own routes or use the bare server, apart from demoFilesAnswerRanges(); those whose
// names begin with demo install the demo workspace first.
class TstServer : public QObject
{
  Q_OBJECT

private:
  HttpResult send(const QByteArray& method, const QString& pathAndQuery,
                  const QByteArray& body = {}, const HeaderList& headers = {});
  QNetworkReply* start(const QByteArray& method, const QString& pathAndQuery,
                       const QByteArray& body = {}, const HeaderList& headers = {});
  QString loginAsDemo();

  // Both are made by init() and are valid for the length of one test row.
  // delayedReplyToVanishedClientIsSkipped() replaces the manager midway to close its connections.
  std::unique_ptr<QNetworkAccessManager> m_nam;
  std::unique_ptr<TestServer> m_server;

private slots:
  void init();
  void cleanup();

  void listensOnLoopback();
  void routesMatch_data();
  void routesMatch();
  void laterRouteOverridesAndRemovalRestores();
  void onceRoutesAnswerOnceInReverseOrder();
  void unmatchedRequestGetsJson404();
  void requestLogRecordsWhatClientSent();
  void waitForRequestSeesLaterArrival();
  void replyShapes_data();
  void replyShapes();
  void faults_data();
  void faults();
  void cutOffReplyFailsOnReusedConnection();
  void delayedReplyToVanishedClientIsSkipped();
  void pacedReplies_data();
  void pacedReplies();
  void demoFilesAnswerRanges();
  void pipelinedRepliesKeepRequestOrder_data();
  void pipelinedRepliesKeepRequestOrder();

  void webSocketRoundTrip();
  void webSocketEnds_data();
  void webSocketEnds();

  void demoLogin_data();
  void demoLogin();
  void demoRejectsMissingOrUnknownToken_data();
  void demoRejectsMissingOrUnknownToken();
  void demoRoomsAndMessages();
  void demoAnswersAsAServerDoes_data();
  void demoAnswersAsAServerDoes();
  void demoNames();
  void demoSocial();
  void demoWeatherBotAnswersStart();
  void demoSearchedRoomsHavePreviews();
  void demoPicturesShow();
  void demoRoomEditing();
  void demoRealtime();
  void demoSavedRoomAndEvents();
  void demoExpiryAndRestart_data();
  void demoExpiryAndRestart();
};

// Hands the request to the manager and returns at once; the traffic itself needs the event loop.
// The caller owns the reply and has to destroy it before the manager goes. A body that is not
// empty is labelled as JSON, but headers are applied after that, so a Content-Type among them
// replaces the label.
QNetworkReply* TstServer::start(const QByteArray& method, const QString& pathAndQuery,
                                const QByteArray& body, const HeaderList& headers)
{
  QNetworkRequest request(m_server->url(pathAndQuery));
  if (!body.isEmpty())
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
  for (const auto& [name, value] : headers)
    request.setRawHeader(name, value);
  return m_nam->sendCustomRequest(request, method, body);
}

// Sends a request and runs the event loop until the reply finishes or kWaitMs is over. The test
// server answers from that same loop, which is why a blocking wait would not do. After a timeout
// the result is still filled from whatever arrived, with finished left false.
HttpResult TstServer::send(const QByteArray& method, const QString& pathAndQuery,
                           const QByteArray& body, const HeaderList& headers)
{
  QElapsedTimer clock;
  clock.start();
  std::unique_ptr<QNetworkReply> reply(start(method, pathAndQuery, body, headers));
  // The spy is in place before the event loop runs again, and the signal comes from that loop, so
  // a fast reply is not missed.
  QSignalSpy finished(reply.get(), &QNetworkReply::finished);
  HttpResult result;
  result.finished = finished.wait(kWaitMs);
  result.elapsedMs = clock.elapsed();
  result.error = reply->error();
  result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  result.body = reply->readAll();
  result.headers = reply->rawHeaderPairs();
  return result;
}

// Gives the access token, or an empty string when the login does not answer 200. The password
// comes from demoPassword() instead of a literal, because the environment can set another one, as
// the rows of demoLogin_data() show.
QString TstServer::loginAsDemo()
{
  const HttpResult r =
      send("POST", "/api/v1/auth/login",
           QJsonDocument(QJsonObject{{"username", "demo"}, {"password", demoPassword()}}).toJson());
  return r.status == 200 ? r.object().value("access_token").toString() : QString();
}

// Runs before each row. listen() is called without a port, and tests read the one in use from
// port() or the URL helpers, so nothing here depends on a fixed port being free. If the check
// fails, Qt Test does not run the test function for that row.
void TstServer::init()
{
  m_nam = std::make_unique<QNetworkAccessManager>();
  m_server = std::make_unique<TestServer>();
  QVERIFY(m_server->listen());
}

// Runs after each row, also after one that failed. The server goes first, so the manager is still
// there when its connections are closed from the other side.
void TstServer::cleanup()
{
  m_server.reset();
  m_nam.reset();
}

void TstServer::listensOnLoopback()
{
  const quint16 port = m_server->port();
  QVERIFY(port != 0);
  QCOMPARE(m_server->baseUrl(), QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
  QCOMPARE(m_server->url("/a/b?c=1"),
           QUrl(QStringLiteral("http://127.0.0.1:%1/a/b?c=1").arg(port)));
  // Without an argument wsUrl() points at /rt, the path the demo tests connect to.
  QCOMPARE(m_server->wsUrl(), QUrl(QStringLiteral("ws://127.0.0.1:%1/rt").arg(port)));
  QCOMPARE(m_server->wsUrl("/live"), QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(port)));

  TestServer second;
  // The expected message has to be announced before the call that logs it. Qt Test then swallows
  // it, and reports a failure if it does not come.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("listen failed"));
  QVERIFY(!second.listen(port)); // taken
  QVERIFY(!second.isListening());
  // init() has already made this server listen, so a second call is refused and logged as a
  // warning, while the taken port above is logged as critical.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("already listening"));
  QVERIFY(!m_server->listen()); // already listening
}

// Each row is one request against the routes that routesMatch() registers. The body column is not
// compared in the 404 rows, where the error code is checked instead, so it stays empty there.
void TstServer::routesMatch_data()
{
  QTest::addColumn<QByteArray>("method");
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");

  QTest::newRow("exact path") << QByteArray("GET") << "/api/v1/rooms" << 200 << QByteArray("list");
  QTest::newRow("query is not part of the match")
      << QByteArray("GET") << "/api/v1/rooms?limit=5" << 200 << QByteArray("list");
  QTest::newRow("placeholder") << QByteArray("GET") << "/api/v1/rooms/42" << 200
                               << QByteArray("room:42");
  // The path is cut into segments before it is decoded. "a%20b%2Fc" fills one placeholder and
  // becomes "a b/c"; decoded first, its slash would make two segments and no GET route here would
  // match them.
  QTest::newRow("placeholder value is decoded")
      << QByteArray("GET") << "/api/v1/rooms/a%20b%2Fc" << 200 << QByteArray("room:a b/c");
  QTest::newRow("placeholder mid-path")
      << QByteArray("GET") << "/api/v1/rooms/42/messages" << 200 << QByteArray("messages:42");
  QTest::newRow("two placeholders")
      << QByteArray("GET") << "/api/v1/rooms/7/messages/3" << 200 << QByteArray("message:7/3");
  QTest::newRow("later exact route beats earlier placeholder")
      << QByteArray("GET") << "/api/v1/rooms/special" << 200 << QByteArray("special");
  // The same path has a GET route answering "messages:42" with 200, so the status and the body
  // both show which of the two was taken.
  QTest::newRow("method picks the route")
      << QByteArray("POST") << "/api/v1/rooms/42/messages" << 201 << QByteArray("posted:42");
  QTest::newRow("any method") << QByteArray("DELETE") << "/api/v1/any" << 200
                              << QByteArray("any:DELETE");
  // A known path asked with a method it has no route for is answered like an unknown path, with
  // 404 rather than 405.
  QTest::newRow("other method is not routed")
      << QByteArray("PUT") << "/api/v1/rooms" << 404 << QByteArray();
  QTest::newRow("extra segments are not routed")
      << QByteArray("GET") << "/api/v1/rooms/42/messages/3/x" << 404 << QByteArray();
  // The trailing slash leaves an empty last segment. It neither counts as the list route without
  // the slash nor fills <id> with nothing.
  QTest::newRow("empty segment does not fill a placeholder")
      << QByteArray("GET") << "/api/v1/rooms/" << 404 << QByteArray();
}

void TstServer::routesMatch()
{
  QFETCH(QByteArray, method);
  QFETCH(QString, path);
  QFETCH(int, status);
  QFETCH(QByteArray, body);

  // Makes a handler that fills a template from the request, so the reply shows what the
  // placeholders caught. For /api/v1/rooms/7/messages/3 the text "message:<id>/<seq>" becomes
  // "message:7/3". A key the route does not have replaces nothing, because its template does not
  // mention it.
  const auto answer = [](const QString& text, int code = 200) {
    return [text, code](const TestRequest& r) {
      QString out = text;
      for (const QString& key : {QStringLiteral("id"), QStringLiteral("seq")})
        out.replace('<' + key + '>', r.params.value(key));
      out.replace("<method>", QString::fromLatin1(r.method));
      return TestResponse::text(code, out);
    };
  };
  m_server->route("GET", "/api/v1/rooms", answer("list"));
  m_server->route("GET", "/api/v1/rooms/<id>", answer("room:<id>"));
  m_server->route("GET", "/api/v1/rooms/<id>/messages", answer("messages:<id>"));
  m_server->route("GET", "/api/v1/rooms/<id>/messages/<seq>", answer("message:<id>/<seq>"));
  // Registered after the <id> route on purpose: later routes are tried first. The other way round,
  // this path would be answered with "room:special".
  m_server->route("GET", "/api/v1/rooms/special", answer("special"));
  // The lower-case method checks that a route's method is matched without regard to case; the
  // request is sent as "POST".
  m_server->route("post", "/api/v1/rooms/<id>/messages", answer("posted:<id>", 201));
  m_server->route("*", "/api/v1/any", answer("any:<method>"));

  const HttpResult r = send(method, path, method == "POST" ? QByteArray("{}") : QByteArray());
  QVERIFY(r.finished);
  QCOMPARE(r.status, status);
  // Rows without a route are checked by the code in the server's JSON error, the other rows by the
  // exact body.
  if (status == 404)
    QCOMPARE(r.object().value("error").toObject().value("code").toString(), "not_found");
  else
    QCOMPARE(r.body, body);
}

// A later route hides an earlier one for the same method and path without replacing it, so taking
// the later one away brings the first back. This lets a test change a single answer of a larger
// set of routes and undo it.
void TstServer::laterRouteOverridesAndRemovalRestores()
{
  m_server->replyJson("GET", "/api/v1/me", 200, QJsonObject{{"who", "default"}});
  // override has a special meaning only after a member function's declaration, so it is a valid
  // variable name here. It holds the id that removeRoute() takes.
  const int override = m_server->replyJson("GET", "/api/v1/me", 200, QJsonObject{{"who", "test"}});
  QCOMPARE(send("GET", "/api/v1/me").object().value("who").toString(), "test");

  QVERIFY(m_server->removeRoute(override));
  // The id is used up by the first removal. A second one reports false and leaves the remaining
  // route alone, as the next request shows.
  QVERIFY(!m_server->removeRoute(override));
  QCOMPARE(send("GET", "/api/v1/me").object().value("who").toString(), "default");

  m_server->clearRoutes();
  QCOMPARE(send("GET", "/api/v1/me").status, 404);
}

// Once-routes are stacked like other later routes, so the last one registered answers first. The
// four requests take "second", then "first", and then twice the lasting route, which is not used
// up. A test that wants answers in a given order has to register them backwards.
void TstServer::onceRoutesAnswerOnceInReverseOrder()
{
  m_server->replyJson("GET", "/api/v1/sync", 200, QJsonObject{{"n", "default"}});
  // once() takes either a finished response, as here, or a handler that makes one, as in the next
  // call.
  m_server->once("GET", "/api/v1/sync", TestResponse::json(200, QJsonObject{{"n", "first"}}));
  m_server->once("GET", "/api/v1/sync", [](const TestRequest&) {
    return TestResponse::json(200, QJsonObject{{"n", "second"}});
  });

  QStringList seen;
  for (int i = 0; i < 4; ++i)
    seen << send("GET", "/api/v1/sync").object().value("n").toString();
  QCOMPARE(seen, QStringList({"second", "first", "default", "default"}));

  // Without a fallback, a used-up once-route leaves a 404.
  m_server->once("GET", "/api/v1/only", TestResponse::empty(204));
  QCOMPARE(send("GET", "/api/v1/only").status, 204);
  QCOMPARE(send("GET", "/api/v1/only").status, 404);
}

// A request no route matches still gets a well-formed answer: the same JSON error shape as an API
// error, with the path in the message, which helps to find a mistyped route. Qt reports the 404 as
// ContentNotFoundError, so error is not NoError even though the reply is complete.
void TstServer::unmatchedRequestGetsJson404()
{
  const HttpResult r = send("GET", "/api/v1/nowhere?x=1");
  QVERIFY(r.finished);
  QCOMPARE(r.status, 404);
  QCOMPARE(r.error, QNetworkReply::ContentNotFoundError);
  QCOMPARE(r.header("Content-Type"), "application/json");
  const QJsonObject error = r.object().value("error").toObject();
  QCOMPARE(error.value("code").toString(), "not_found");
  QVERIFY(error.value("message").toString().contains("/api/v1/nowhere"));
  // Unmatched requests are logged like any other.
  QCOMPARE(m_server->requestsTo("GET", "/api/v1/nowhere").size(), 1);
}

// Checks that the log holds what went over the wire: decoded query values, headers whatever their
// case, and the body byte for byte. The same request is also the argument of requestReceived().
void TstServer::requestLogRecordsWhatClientSent()
{
  QSignalSpy received(m_server.get(), &TestServer::requestReceived);
  m_server->replyJson("POST", "/api/v1/rooms/<id>/messages", 201, QJsonObject{{"seq", 9}});

  // The text outside ASCII shows that the body is kept as its UTF-8 bytes and still parses to the
  // same string.
  const QByteArray body = R"({"body":"سلام","client_msg_id":"c-1"})";
  const HttpResult r = send("POST", "/api/v1/rooms/7/messages?after=5&tag=a%20b", body,
                            {{"Authorization", "Bearer secret-token"},
                             {"X-Client-Version", "0.1.0"},
                             {"Idempotency-Key", "c-1"}});
  QCOMPARE(r.status, 201);
  // There is no GET route for this path, so the answer is a 404. The request is sent for the log,
  // which should then hold two entries in the order of arrival.
  send("GET", "/api/v1/rooms/7/messages");

  QCOMPARE(received.size(), 2);
  const QList<TestRequest> all = m_server->requests();
  QCOMPARE(all.size(), 2);

  const TestRequest& post = all.at(0);
  QCOMPARE(post.method, "POST");
  QCOMPARE(post.path, "/api/v1/rooms/7/messages");
  // The value was caught by the route's <id> and is stored with the logged request, so a test can
  // read it after the reply has gone out.
  QCOMPARE(post.params.value("id"), "7");
  QCOMPARE(post.query.queryItemValue("after"), "5");
  QCOMPARE(post.query.queryItemValue("tag"), "a b");
  QCOMPARE(post.header("Authorization"), "Bearer secret-token");
  QCOMPARE(post.header("authorization"), "Bearer secret-token");
  QCOMPARE(post.header("X-CLIENT-VERSION"), "0.1.0");
  QCOMPARE(post.header("Idempotency-Key"), "c-1");
  QCOMPARE(post.header("Content-Type"), "application/json");
  QVERIFY(!post.hasHeader("X-Missing"));
  // A missing header gives a null array. That sets it apart from a header that was sent with an
  // empty value.
  QVERIFY(post.header("X-Missing").isNull());
  QCOMPARE(post.body, body);
  QCOMPARE(post.jsonObject().value("body").toString(), QStringLiteral("سلام"));
  QCOMPARE(received.at(0).at(0).value<TestRequest>().body, body);

  const TestRequest& get = all.at(1);
  QCOMPARE(get.method, "GET");
  QVERIFY(get.body.isEmpty());
  QVERIFY(!get.hasHeader("Authorization"));
  // With no body there is nothing to parse, and json() gives undefined rather than a JSON null,
  // which a client could really have sent.
  QVERIFY(get.json().isUndefined());

  QCOMPARE(m_server->requestsTo("POST", "/api/v1/rooms/7/messages").size(), 1);
  // requestsTo() ignores the case of the method, and the path it takes has no query: the POST
  // above is found although it was sent with "?after=5&tag=a%20b".
  QCOMPARE(m_server->requestsTo("get", "/api/v1/rooms/7/messages").size(), 1);
  QVERIFY(m_server->requestsTo("DELETE", "/api/v1/rooms/7/messages").isEmpty());

  m_server->clearRequests();
  QVERIFY(m_server->requests().isEmpty());
}

void TstServer::waitForRequestSeesLaterArrival()
{
  m_server->replyJson("POST", "/api/v1/typing", 204, {});
  // start() is used in place of send(), which would run the event loop until the reply was
  // finished and leave nothing to wait for.
  std::unique_ptr<QNetworkReply> reply(start("POST", "/api/v1/typing", "{\"room_id\":3}"));
  QVERIFY(m_server->requests().isEmpty()); // not yet: the event loop has not run
  QVERIFY(m_server->waitForRequest("POST", "/api/v1/typing", kWaitMs));
  // A timeout of 0 succeeds because the request is already in the log: waiting looks at what has
  // arrived before it waits for more.
  QVERIFY(m_server->waitForRequest(
      [](const TestRequest& r) { return r.jsonObject().value("room_id").toInt() == 3; }, 0));

  QElapsedTimer clock;
  clock.start();
  // A request that does not come uses up the whole timeout and gives false. The clock shows that
  // the wait did not return early.
  QVERIFY(!m_server->waitForRequest("GET", "/never", 100));
  QVERIFY(clock.elapsed() >= 100);
}

// One row for each way of building a response, with the status, type and body expected on the
// wire. validJson tells whether QJsonDocument can parse the body, and the last two columns name
// one additional header, or are empty when there is none to check.
void TstServer::replyShapes_data()
{
  QTest::addColumn<TestResponse>("response");
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("contentType");
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<bool>("validJson");
  QTest::addColumn<QByteArray>("headerName");
  QTest::addColumn<QByteArray>("headerValue");

  QTest::newRow("json object") << TestResponse::json(201, QJsonObject{{"id", 5}}) << 201
                               << QByteArray("application/json") << QByteArray(R"({"id":5})")
                               << true << QByteArray() << QByteArray();
  QTest::newRow("json array") << TestResponse::json(200, QJsonArray{1, "a"}) << 200
                              << QByteArray("application/json") << QByteArray(R"([1,"a"])") << true
                              << QByteArray() << QByteArray();
  // The body is valid JSON by the current standard, but QJsonDocument holds only an object or an
  // array at the top, so validJson is false here.
  QTest::newRow("json scalar") << TestResponse::json(200, QJsonValue("x")) << 200
                               << QByteArray("application/json") << QByteArray(R"("x")") << false
                               << QByteArray() << QByteArray();
  // The é takes two bytes in UTF-8, so these five letters make a body of 6 bytes, and the
  // Content-Length has to say 6.
  QTest::newRow("text") << TestResponse::text(200, QStringLiteral("héllo")) << 200
                        << QByteArray("text/plain; charset=utf-8") << QByteArray("h\xc3\xa9llo")
                        << false << QByteArray() << QByteArray();
  QTest::newRow("empty") << TestResponse::empty() << 204 << QByteArray() << QByteArray() << false
                         << QByteArray() << QByteArray();
  QTest::newRow("api error") << TestResponse::error(409, "conflict", "Taken") << 409
                             << QByteArray("application/json")
                             << QByteArray(R"({"error":{"code":"conflict","message":"Taken"}})")
                             << true << QByteArray() << QByteArray();
  // The JSON breaks off inside a value while the length matches the bytes sent. The transfer
  // itself succeeds and only the parsing fails, unlike the cut-off replies in faults_data().
  QTest::newRow("malformed body") << TestResponse::malformedBody() << 200
                                  << QByteArray("application/json") << QByteArray(R"({"ok": tr)")
                                  << false << QByteArray() << QByteArray();
  QTest::newRow("retry after")
      << TestResponse::error(429, "rate_limited", "Slow down").withRetryAfter(30) << 429
      << QByteArray("application/json")
      << QByteArray(R"({"error":{"code":"rate_limited","message":"Slow down"}})") << true
      << QByteArray("Retry-After") << QByteArray("30");
  // The header is set as "X-Trace" and looked up as "x-trace", which HttpResult::header() treats
  // as the same name.
  QTest::newRow("extra header") << TestResponse::text(200, "ok").withHeader("X-Trace", "t-1") << 200
                                << QByteArray("text/plain; charset=utf-8") << QByteArray("ok")
                                << false << QByteArray("x-trace") << QByteArray("t-1");
}

void TstServer::replyShapes()
{
  QFETCH(TestResponse, response);
  QFETCH(int, status);
  QFETCH(QByteArray, contentType);
  QFETCH(QByteArray, body);
  QFETCH(bool, validJson);
  QFETCH(QByteArray, headerName);
  QFETCH(QByteArray, headerValue);

  m_server->reply("GET", "/api/v1/shape", response);
  const HttpResult r = send("GET", "/api/v1/shape");
  QVERIFY(r.finished);
  QCOMPARE(r.status, status);
  QCOMPARE(r.header("Content-Type"), contentType);
  QCOMPARE(r.body, body);
  // For the empty 204 reply a missing header converts to 0 and equals the size of the empty body,
  // so that row passes with or without a Content-Length.
  QCOMPARE(r.header("Content-Length").toLongLong(), body.size());
  QJsonParseError parse{};
  QJsonDocument::fromJson(r.body, &parse);
  QCOMPARE(parse.error == QJsonParseError::NoError, validJson);
  if (!headerName.isEmpty())
    QCOMPARE(r.header(headerName), headerValue);
}

// Each row is a way for a reply to be late or to go wrong. replied tells whether the client gets
// the whole answer, and minElapsedMs is the delay the row asks for.
void TstServer::faults_data()
{
  QTest::addColumn<TestResponse>("response");
  QTest::addColumn<bool>("replied");
  QTest::addColumn<int>("minElapsedMs");

  // Being const, this response is not changed by withDelay() or cutOff(): each gives a changed one
  // back, so the rows do not affect each other.
  const TestResponse ok = TestResponse::json(200, QJsonObject{{"ok", true}});
  QTest::newRow("immediate") << ok << true << 0;
  QTest::newRow("delayed") << ok.withDelay(300) << true << 300;
  QTest::newRow("dropped") << TestResponse::dropped() << false << 0;
  QTest::newRow("dropped after a delay") << TestResponse::dropped().withDelay(200) << false << 200;
  // The body is {"ok":true}, 11 bytes long. Four of them arrive, {"ok, and then the connection
  // ends; with cutOff() and no number only the headers arrive.
  QTest::newRow("cut off mid-body") << ok.cutOff(4) << false << 0;
  QTest::newRow("cut off after headers") << ok.cutOff() << false << 0;
}

void TstServer::faults()
{
  QFETCH(TestResponse, response);
  QFETCH(bool, replied);
  QFETCH(int, minElapsedMs);

  m_server->reply("GET", "/api/v1/fault", response);
  const HttpResult r = send("GET", "/api/v1/fault");
  QVERIFY(r.finished);
  QVERIFY2(r.elapsedMs >= minElapsedMs, qPrintable(QString::number(r.elapsedMs)));
  // The upper limit catches a reply that ends by timeout instead of by the fault itself. For the
  // 300 ms row the time has to lie from 300 to 2299 ms, well below kWaitMs.
  QVERIFY(r.elapsedMs < minElapsedMs + 2000);
  if (replied) {
    QCOMPARE(r.error, QNetworkReply::NoError);
    QCOMPARE(r.status, 200);
    QCOMPARE(r.object().value("ok").toBool(), true);
  } else {
    // A connection closed before any answer and one closed inside the body give the client the
    // same error. What did arrive does not parse, so object() is empty in both cases.
    QCOMPARE(r.error, QNetworkReply::RemoteHostClosedError);
    QVERIFY(r.object().isEmpty());
  }
  // Checks for at least one request, not for exactly one: Qt's HTTP client may send a GET again
  // when the connection closes before any of the reply has come.
  QVERIFY(!m_server->requestsTo("GET", "/api/v1/fault").isEmpty());
}

// The fault has to show on a connection that has already served a request, where a client could
// take the close for an idle connection ending and quietly try again. The first request opens that
// connection; the second gets a status line and part of the body, and then the close.
void TstServer::cutOffReplyFailsOnReusedConnection()
{
  m_server->replyJson("GET", "/api/v1/warm", 200, QJsonObject{});
  m_server->reply("GET", "/api/v1/cut",
                  TestResponse::json(200, QJsonObject{{"ok", true}}).cutOff(3));
  QCOMPARE(send("GET", "/api/v1/warm").status, 200); // the connection is now kept alive

  const HttpResult r = send("GET", "/api/v1/cut");
  QVERIFY(r.finished);
  QCOMPARE(r.error, QNetworkReply::RemoteHostClosedError);
  // Three bytes of {"ok":true} were sent, and the client still hands them over along with the
  // error.
  QCOMPARE(r.body, QByteArray("{\"o"));
  QCOMPARE(m_server->requestsTo("GET", "/api/v1/cut").size(), 1); // not silently resent
}

void TstServer::delayedReplyToVanishedClientIsSkipped()
{
  m_server->reply("GET", "/api/v1/slow", TestResponse::json(200, QJsonObject{}).withDelay(150));
  m_server->replyJson("GET", "/api/v1/fast", 200, QJsonObject{{"ok", true}});

  std::unique_ptr<QNetworkReply> slow(start("GET", "/api/v1/slow"));
  // Makes sure the server has read the request and its delay is running before the client leaves.
  // Aborting earlier could mean that the request was not sent at all.
  QVERIFY(m_server->waitForRequest("GET", "/api/v1/slow", kWaitMs));
  slow->abort();
  slow.reset();
  m_nam.reset(); // closes the connection the slow reply was waiting on
  m_nam = std::make_unique<QNetworkAccessManager>();
  // 250 ms is longer than the 150 ms delay, so the late write falls within this wait, with the
  // event loop running.
  QTest::qWait(250); // the delayed write comes due on a closed connection

  const HttpResult r = send("GET", "/api/v1/fast");
  QCOMPARE(r.status, 200);
  QCOMPARE(r.object().value("ok").toBool(), true);
}

void TstServer::pacedReplies_data()
{
  QTest::addColumn<bool>("noLength");
  QTest::newRow("with a length") << false;
  QTest::newRow("chunked, no length") << true;
}

void TstServer::pacedReplies()
{
  QFETCH(bool, noLength);
  // The letters repeat every 26 bytes, and 4'000 is not a multiple of 26 (26 x 153 = 3'978,
  // remainder 22), so a portion that was lost, doubled or swapped would break the pattern and fail
  // the comparison.
  QByteArray body(10'000, 'x');
  for (int i = 0; i < body.size(); ++i)
    body[i] = char('a' + i % 26);
  TestResponse reply = TestResponse::text(200, QString::fromLatin1(body)).paced(4'000, 60);
  if (noLength)
    reply = reply.withoutLength();
  m_server->reply("GET", "/files/f", reply);
  m_server->replyJson("GET", "/api/v1/after", 200, QJsonObject{{"ok", true}});

  // Three portions, 60 ms apart; the next reply on the connection waits for the last one.
  const HttpResult r = send("GET", "/files/f");
  QCOMPARE(r.status, 200);
  QCOMPARE(r.body, body);
  // 10'000 bytes in portions of 4'000 make 4'000, 4'000 and 2'000, with two pauses of 60 ms
  // between them. That is 120 ms, and the check leaves 10 ms for coarse timers.
  QVERIFY2(r.elapsedMs >= 110, qPrintable(QString::number(r.elapsedMs)));
  // The two ways of marking the end of a body exclude each other: the reply has either a
  // Content-Length or chunked encoding, and noLength decides which. The body is the same in both
  // rows.
  QCOMPARE(r.header("Content-Length").isEmpty(), noLength);
  QCOMPARE(r.header("Transfer-Encoding") == "chunked", noLength);
  QCOMPARE(send("GET", "/api/v1/after").status, 200);

  // A client that leaves in the middle stops the portions; the server goes on serving.
  std::unique_ptr<QNetworkReply> leaving(start("GET", "/files/f"));
  QVERIFY(m_server->waitForRequest([](const TestRequest& q) { return q.path == "/files/f"; }));
  leaving->abort();
  leaving.reset();
  QTest::qWait(150);
  QCOMPARE(send("GET", "/api/v1/after").status, 200);
}

void TstServer::demoFilesAnswerRanges()
{
  // The file is asked for without a token: the workspace serves its media to anyone, while its API
  // wants an Authorization header.
  installDemoWorkspace(*m_server);
  const HttpResult whole = send("GET", "/media/files/report.pdf");
  QCOMPARE(whole.status, 200);
  QVERIFY(whole.body.startsWith("%PDF-"));
  QCOMPARE(whole.header("Content-Type"), "application/pdf");

  // A range open at the end runs to the last byte. Offsets count from zero, so a file of 1'000
  // bytes would answer with 900 bytes and "bytes 100-999/1000".
  const HttpResult rest = send("GET", "/media/files/report.pdf", {}, {{"Range", "bytes=100-"}});
  QCOMPARE(rest.status, 206);
  QCOMPARE(rest.body, whole.body.mid(100));
  QCOMPARE(rest.header("Content-Range"), "bytes 100-" + QByteArray::number(whole.body.size() - 1) +
                                             '/' + QByteArray::number(whole.body.size()));
  // The first offset past the end is the size itself. Nothing can be sent from there, so the
  // answer is 416 and not an empty 206.
  const QByteArray past = "bytes=" + QByteArray::number(whole.body.size()) + '-';
  QCOMPARE(send("GET", "/media/files/report.pdf", {}, {{"Range", past}}).status, 416);
}

void TstServer::pipelinedRepliesKeepRequestOrder_data()
{
  QTest::addColumn<QList<int>>("delays"); // per request; -1 drops the connection instead
  QTest::addColumn<int>("replies");       // replies that must arrive, in request order

  QTest::newRow("slow first") << QList<int>{200, 0, 50} << 3;
  QTest::newRow("fast first") << QList<int>{0, 120, 0} << 3;
  // The first request is answered after 80 ms, the second ends the connection, and the third gets
  // no answer although it has no delay of its own. One reply is therefore expected.
  QTest::newRow("a drop ends the connection") << QList<int>{80, -1, 0} << 1;
}

// Writes several requests on one connection without waiting for answers, and checks that the
// replies come back in the order of the requests even when a later one is ready sooner. A raw
// socket is used so that the test itself decides how the requests are sent.
void TstServer::pipelinedRepliesKeepRequestOrder()
{
  QFETCH(QList<int>, delays);
  QFETCH(int, replies);

  // The handler holds delays by reference, so the requests have to be handled while this function
  // is still running. The number in the path picks the delay and comes back as the body, which
  // ties each reply to its request.
  m_server->route("GET", "/api/v1/n/<i>", [&](const TestRequest& r) {
    const int delay = delays.value(r.params.value("i").toInt());
    if (delay < 0)
      return TestResponse::dropped();
    return TestResponse::text(200, r.params.value("i")).withDelay(delay);
  });

  // What the socket's signals write to outlives the socket (closing it on the way out signals).
  RawReplies raw;
  bool closed = false;
  // Every request written at once, before any reply: the client pipelines them.
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, m_server->port());
  QVERIFY(socket.waitForConnected(kWaitMs));
  QByteArray requests;
  for (int i = 0; i < delays.size(); ++i)
    requests += "GET /api/v1/n/" + QByteArray::number(i) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  socket.write(requests);

  // Connecting after the write loses nothing: replies are read when the event loop runs, and that
  // first happens in waitUntil() below.
  connect(&socket, &QTcpSocket::readyRead, this, [&] { raw.feed(socket.readAll()); });
  connect(&socket, &QTcpSocket::disconnected, this, [&] { closed = true; });
  // Fewer replies than requests means the row contains a drop. Then the wait below also needs the
  // close, so that a reply wrongly sent after the first would have come in before the count is
  // compared.
  const int expectClosed = replies < delays.size();
  QVERIFY(m_server->waitUntil(
      [&] { return raw.replies.size() >= replies && (!expectClosed || closed); }, kWaitMs));
  QVERIFY(m_server->waitUntil([&] { return m_server->requests().size() >= replies; }, kWaitMs));

  QCOMPARE(raw.replies.size(), replies);
  for (int i = 0; i < replies; ++i) {
    QCOMPARE(raw.replies[i].first, 200);
    // Reply i has to carry the number i. In the row {200, 0, 50} the second and third answers are
    // ready first, and still have to wait behind the slow one.
    QCOMPARE(raw.replies[i].second, QByteArray::number(i));
  }
}

void TstServer::webSocketRoundTrip()
{
  QSignalSpy connected(m_server.get(), &TestServer::webSocketConnected);
  QSignalSpy frames(m_server.get(), &TestServer::frameReceived);

  QUrl url = m_server->wsUrl("/live");
  url.setQuery("since=5&device=d%201");
  QNetworkRequest request(url);
  request.setRawHeader("Authorization", "Bearer ws-token");
  QWebSocket client;
  QSignalSpy clientMessages(&client, &QWebSocket::textMessageReceived);
  client.open(request);
  // Server and client learn of the connection at different moments, so each side is waited for by
  // itself before frames are sent.
  QVERIFY(m_server->waitForWebSocket(kWaitMs));
  QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::ConnectedState, kWaitMs);
  QCOMPARE(connected.size(), 1);
  QCOMPARE(m_server->webSocketCount(), 1);

  // The server keeps the path, query and headers of the opening request, so a test can check how a
  // client introduces itself.
  const WebSocketPeer peer = m_server->webSockets().first();
  QCOMPARE(peer.path, "/live");
  QCOMPARE(peer.query.queryItemValue("since"), "5");
  QCOMPARE(peer.query.queryItemValue("device"), "d 1");
  QCOMPARE(peer.header("authorization"), "Bearer ws-token");

  // QJsonObject keeps its keys sorted, so this frame goes out with "seq" before "type", as the
  // text expected below shows.
  m_server->sendFrame(QJsonObject{{"type", "message.new"}, {"seq", 6}});
  // sendText() sends the string as it stands. It lets a test see how a client copes with a frame
  // that is not JSON.
  m_server->sendText("{not json");
  QTRY_COMPARE_WITH_TIMEOUT(clientMessages.size(), 2, kWaitMs);
  QCOMPARE(clientMessages.at(0).at(0).toString(), R"({"seq":6,"type":"message.new"})");
  QCOMPARE(clientMessages.at(1).at(0).toString(), "{not json");

  client.sendTextMessage(R"({"type":"subscribe","room_id":3})");
  client.sendTextMessage("plain words");
  // The condition is given parsed objects and looks for one type, so the plain text sent next to
  // it does not matter here. The log and frameReceived() have that text too, as the next checks
  // show.
  QVERIFY(m_server->waitForFrame(
      [](const QJsonObject& f) { return f.value("type").toString() == "subscribe"; }, kWaitMs));
  QTRY_COMPARE_WITH_TIMEOUT(frames.size(), 2, kWaitMs);
  QCOMPARE(m_server->receivedFrames(),
           QStringList({R"({"type":"subscribe","room_id":3})", "plain words"}));
  QCOMPARE(frames.at(1).at(0).toString(), "plain words");
  // No frame has this type, so the wait runs its 50 ms and gives false, although other frames are
  // already in the log.
  QVERIFY(!m_server->waitForFrame(
      [](const QJsonObject& f) { return f.value("type").toString() == "never"; }, 50));

  m_server->clearReceivedFrames();
  QVERIFY(m_server->receivedFrames().isEmpty());
}

void TstServer::webSocketEnds_data()
{
  QTest::addColumn<bool>("drop");

  QTest::newRow("close") << false;
  QTest::newRow("drop") << true;
}

void TstServer::webSocketEnds()
{
  QFETCH(bool, drop);

  QWebSocket client;
  QSignalSpy disconnected(&client, &QWebSocket::disconnected);
  // QWebSocket has a getter and a signal that are both called error, so the overload has to be
  // named.
  QSignalSpy errors(&client, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error));
  client.open(m_server->wsUrl());
  QVERIFY(m_server->waitForWebSocket(kWaitMs));
  QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::ConnectedState, kWaitMs);

  if (drop)
    m_server->dropWebSockets();
  else
    m_server->closeWebSockets(QWebSocketProtocol::CloseCodeGoingAway, "bye");

  // Both endings emit disconnected(). The difference is in what the client can learn: a close
  // frame brings a code and a reason, a drop brings an error from the socket.
  QVERIFY(disconnected.wait(kWaitMs));
  if (drop) {
    // No close frame: the client only learns that the connection went away.
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).value<QAbstractSocket::SocketError>(),
             QAbstractSocket::RemoteHostClosedError);
    QVERIFY(client.closeReason().isEmpty());
  } else {
    QVERIFY(errors.isEmpty());
    QCOMPARE(client.closeCode(), QWebSocketProtocol::CloseCodeGoingAway);
    QCOMPARE(client.closeReason(), "bye");
  }
  // The server may notice the end later than the client does, so its count is waited for. With the
  // count back at 0, the connection made below is certain to be a new one.
  QTRY_COMPARE_WITH_TIMEOUT(m_server->webSocketCount(), 0, kWaitMs);
  // The history keeps connections that have ended, while webSocketCount() covers the open ones.
  // After the client comes back the history holds two.
  QCOMPARE(m_server->webSocketHistory().size(), 1);

  // The client can come back.
  client.open(m_server->wsUrl());
  QVERIFY(m_server->waitForWebSocket(kWaitMs));
  QCOMPARE(m_server->webSocketHistory().size(), 2);
}

// envPassword is what QUOREL_DEMO_PASSWORD holds during the row. The rows check both directions:
// the default works while the variable is unset, and stops working once the variable names another
// password.
void TstServer::demoLogin_data()
{
  QTest::addColumn<QByteArray>("envPassword"); // null: variable unset
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("errorCode");

  const auto creds = [](const char* user, const char* password) {
    return QJsonDocument(QJsonObject{{"username", user}, {"password", password}}).toJson();
  };
  QTest::newRow("default password") << QByteArray() << creds("demo", "demo") << 200 << QString();
  QTest::newRow("wrong password") << QByteArray() << creds("demo", "nope") << 401
                                  << "invalid_credentials";
  QTest::newRow("wrong user") << QByteArray() << creds("other", "demo") << 401
                              << "invalid_credentials";
  QTest::newRow("password from environment")
      << QByteArray("s3cret") << creds("demo", "s3cret") << 200 << QString();
  QTest::newRow("default no longer accepted when environment sets one")
      << QByteArray("s3cret") << creds("demo", "demo") << 401 << "invalid_credentials";
  // A body that cannot be read is a bad request, kept apart from wrong credentials: 400 here, 401
  // in the rows above.
  QTest::newRow("not json") << QByteArray() << QByteArray("user=demo") << 400 << "bad_request";
}

void TstServer::demoLogin()
{
  QFETCH(QByteArray, envPassword);
  QFETCH(QByteArray, body);
  QFETCH(int, status);
  QFETCH(QString, errorCode);

  // Set before the workspace is installed and held until the function ends, so the same password
  // applies at installation and at both logins.
  const EnvGuard env("QUOREL_DEMO_PASSWORD", envPassword);
  installDemoWorkspace(*m_server);

  const HttpResult login = send("POST", "/api/v1/auth/login", body);
  QVERIFY(login.finished);
  QCOMPARE(login.status, status);
  // Rows that expect a refusal end here; the rest of the test needs tokens.
  if (status != 200) {
    QCOMPARE(login.object().value("error").toObject().value("code").toString(), errorCode);
    return;
  }

  const QJsonObject tokens = login.object();
  const QString access = tokens.value("access_token").toString();
  const QString refresh = tokens.value("refresh_token").toString();
  QVERIFY(access.size() >= 32);
  QVERIFY(refresh.size() >= 32);
  QVERIFY(access != refresh);
  QCOMPARE(tokens.value("expires_in").toInt(), 3600);

  const HttpResult me = send("GET", "/api/v1/me", {}, {{"Authorization", bearer(access)}});
  QCOMPARE(me.status, 200);
  // Compares the whole object, so a field that is added, renamed or left out fails the test as
  // well as a wrong value.
  QCOMPARE(me.object(), QJsonObject({{"id", 1},
                                     {"username", "demo"},
                                     {"display_name", "Demo"},
                                     {"first_name", "Demo"},
                                     {"last_name", ""},
                                     {"email", "demo@example.org"},
                                     {"bio", "Trying everything out."},
                                     {"avatar_url", "/media/demo/me.png"},
                                     {"is_admin", true}}));

  // Every login is a new session with its own tokens.
  const HttpResult again = send("POST", "/api/v1/auth/login", body);
  QCOMPARE(again.status, 200);
  QVERIFY(again.object().value("access_token").toString() != access);
}

void TstServer::demoRejectsMissingOrUnknownToken_data()
{
  QTest::addColumn<QString>("path");
  QTest::addColumn<QByteArray>("authorization"); // "<token>" is replaced by a real token

  QTest::newRow("me, no header") << "/api/v1/me" << QByteArray();
  QTest::newRow("me, unknown token") << "/api/v1/me" << QByteArray("Bearer not-a-token");
  // The token in this row and the next is a real one. They show that the token alone is not
  // enough: it has to come with the Bearer scheme.
  QTest::newRow("me, token without scheme") << "/api/v1/me" << QByteArray("<token>");
  QTest::newRow("me, other scheme") << "/api/v1/me" << QByteArray("Basic <token>");
  QTest::newRow("rooms, no header") << "/api/v1/rooms" << QByteArray();
  QTest::newRow("messages, unknown token")
      << "/api/v1/rooms/1/messages" << QByteArray("Bearer not-a-token");
}

void TstServer::demoRejectsMissingOrUnknownToken()
{
  QFETCH(QString, path);
  QFETCH(QByteArray, authorization);

  installDemoWorkspace(*m_server);
  // Logging in first gives the workspace a live session, so the refusals below are not merely the
  // answer of a server that has issued no tokens.
  const QString token = loginAsDemo();
  QVERIFY(!token.isEmpty());

  HeaderList headers;
  // A null value means that no Authorization header is sent at all. In rows without "<token>" the
  // replacement changes nothing.
  if (!authorization.isNull())
    headers.append({"Authorization", authorization.replace("<token>", token.toLatin1())});
  const HttpResult r = send("GET", path, {}, headers);
  QCOMPARE(r.status, 401);
  QCOMPARE(r.object().value("error").toObject().value("code").toString(), "unauthorized");
}

void TstServer::demoNames()
{
  installDemoWorkspace(*m_server);
  const HeaderList auth{{"Authorization", bearer(loginAsDemo())}};
  // Resolving a name gives what it stands for: this one has a user record, while the page of
  // "teamroom" below is of type "room".
  const HttpResult sara = send("GET", "/api/v1/resolve/Sara_Rad", {}, auth);
  QCOMPARE(sara.status, 200);
  QCOMPARE(sara.object().value("user").toObject().value("id").toInteger(), 2);
  QCOMPARE(send("GET", "/api/v1/pages/teamroom", {}, auth).object().value("type").toString(),
           "room");
  QCOMPARE(send("GET", "/api/v1/pages/nobody", {}, auth).status, 404);
  QCOMPARE(send("GET", "/api/v1/resolve/sara_rad").status, 401);
  // The chat with user 2 is room 2, and its id comes back in the answer. User 3 cannot be written
  // to, which gives a 403 instead of a room.
  const HttpResult direct = send("POST", "/api/v1/rooms/dm", R"({"user_id":2})", auth);
  QCOMPARE(direct.object().value("id").toInteger(), 2);
  QCOMPARE(send("POST", "/api/v1/rooms/dm", R"({"user_id":3})", auth).status, 403);

  // Looking a number up finds Mina, however the number is spaced, and nobody for another
  // number; adding a contact needs a number; the game's picture is a PNG.
  const HttpResult byPhone = send("GET", "/api/v1/users?q=%2B98%20912%20123%204567", {}, auth);
  QCOMPARE(byPhone.status, 200);
  QCOMPARE(byPhone.array().size(), 1);
  QCOMPARE(byPhone.array().first().toObject().value("id").toInteger(), 30);
  // The plus is written as %2B because a bare plus in a query can be read as a space. A number
  // that belongs to nobody gives an empty list, not an error.
  QCOMPARE(send("GET", "/api/v1/users?q=%2B989350001122", {}, auth).array().size(), 0);
  QCOMPARE(
      send("POST", "/api/v1/contacts", R"({"phone":"+989350001122","name":"Ali"})", auth).status,
      200);
  QCOMPARE(send("POST", "/api/v1/contacts", R"({"phone":"","name":"Ali"})", auth).status, 400);
  QCOMPARE(send("POST", "/api/v1/contacts", R"({"phone":"+98935"})").status, 401);
  const HttpResult picture = send("GET", "/media/games/snake.png");
  QCOMPARE(picture.status, 200);
  QVERIFY(picture.body.startsWith("\x89PNG\r\n\x1a\n"));

  // What the user sends carries the account's own name, as any other message its author's.
  const HttpResult sent = send("POST", "/api/v1/rooms/2/messages",
                               R"({"client_msg_id":"names-1","body":"On my way"})", auth);
  QCOMPARE(sent.status, 200);
  // 1 is the account's own id, the same that /api/v1/me gives in demoLogin().
  QCOMPARE(sent.object().value("author_id").toInteger(), 1);
  QCOMPARE(sent.object().value("author_name").toString(), "Demo");
}

// Every picture of the demo is there to show: each picture attachment and sticker has an
// address the server answers with a picture, and every video has a still to stand for it.
void TstServer::demoPicturesShow()
{
  installDemoWorkspace(*m_server);
  const HeaderList auth{{"Authorization", bearer(loginAsDemo())}};
  // Fetches an address and checks that the bytes decode as an image, since a 200 alone could carry
  // anything. QVERIFY2 returns from the lambda and not from the test: a failure is recorded, with
  // the room and message in its text, and the loop goes on to the next picture.
  const auto picture = [&](const QString& url, const QString& where) {
    const HttpResult got = send("GET", url);
    QVERIFY2(got.status == 200, qPrintable(where + u' ' + url));
    QVERIFY2(!QImage::fromData(got.body).isNull(), qPrintable(where + u' ' + url));
  };
  // A video's still is carried in the message itself as a data URL. Everything after the first
  // comma is the Base64 text, which has to decode to an image.
  const auto still = [](const QString& preview, const QString& where) {
    const QString prefix = QStringLiteral("data:image/");
    QVERIFY2(preview.startsWith(prefix), qPrintable(where));
    const QByteArray data = QByteArray::fromBase64(preview.section(u',', 1).toLatin1());
    QVERIFY2(!QImage::fromData(data).isNull(), qPrintable(where));
  };
  int pictures = 0, videos = 0, stickers = 0;
  // The loop owns the array by value, so it does not matter that the HttpResult it came from is
  // gone by the first round.
  for (const QJsonValue& r : send("GET", "/api/v1/rooms", {}, auth).array()) {
    const qint64 room = r.toObject().value("id").toInteger();
    const QJsonArray messages =
        send("GET", QStringLiteral("/api/v1/rooms/%1/messages?limit=1000").arg(room), {}, auth)
            .array();
    for (const QJsonValue& m : messages) {
      const QJsonObject message = m.toObject();
      const QString where =
          QStringLiteral("room %1 message %2").arg(room).arg(message.value("seq").toInteger());
      if (message.value("kind").toString() == QLatin1String("sticker")) {
        const QString url =
            message.value("meta").toObject().value("sticker").toObject().value("url").toString();
        QVERIFY2(!url.isEmpty(), qPrintable(where));
        // Stickers with a full web address live on another host. They are counted but not fetched,
        // so the test needs no outside network.
        if (!url.startsWith(QLatin1String("http")))
          picture(url, where);
        ++stickers;
      }
      for (const QJsonValue& a : message.value("attachments").toArray()) {
        const QJsonObject attachment = a.toObject();
        const QString mime = attachment.value("mime").toString();
        const QString url = attachment.value("url").toString();
        if (mime.startsWith(QLatin1String("video/"))) {
          QVERIFY2(!url.isEmpty(), qPrintable(where));
          still(attachment.value("preview").toString(), where);
          ++videos;
        } else if (mime.startsWith(QLatin1String("image/")) && !mime.contains(u"svg")) {
          QVERIFY2(!url.isEmpty(), qPrintable(where));
          picture(url, where);
          ++pictures;
        }
      }
    }
  }
  // Without these minimums an empty list of rooms would pass, because the loops would then check
  // nothing.
  QVERIFY(pictures >= 10);
  QVERIFY(videos >= 2);
  QVERIFY(stickers >= 1);
}

void TstServer::demoSocial()
{
  installDemoWorkspace(*m_server);
  const HeaderList auth{{"Authorization", bearer(loginAsDemo())}};
  // Leila's two stories are new, Arman's one is seen, Nasrin's video is new and her framed text
  // seen; Leila's page has hers too.
  const HttpResult feed = send("GET", "/api/v1/stories", {}, auth);
  QCOMPARE(feed.status, 200);
  // Each group becomes a short string, so that one comparison covers the order, the owners and the
  // seen marks. User 48 with story 4801 unseen and 4802 seen gives "48:4801,4802*".
  QStringList groups;
  for (const QJsonValue group : feed.array()) {
    QStringList stories;
    for (const QJsonValue story : group.toObject().value("stories").toArray())
      stories << QString::number(story.toObject().value("id").toInteger()) +
                     (story.toObject().value("seen").toBool() ? "*" : "");
    groups << QString::number(group.toObject().value("user_id").toInteger()) + ":" +
                  stories.join(',');
  }
  QCOMPARE(groups, QStringList({"46:4601,4602", "47:4701*", "48:4801,4802*"}));
  QCOMPARE(
      send("GET", "/api/v1/users/46/stories", {}, auth).object().value("stories").toArray().size(),
      2);
  QCOMPARE(send("GET", "/api/v1/stories", {}).status, 401);

  // Nika's channel has its followers; the account's quotas have figures.
  const QJsonObject channel = send("GET", "/api/v1/users/22/channel", {}, auth).object();
  QCOMPARE(channel.value("followers").toInteger(), 1840);
  QCOMPARE(channel.value("following_count").toInteger(), 37);
  const QJsonObject usage = send("GET", "/api/v1/me/usage", {}, auth).object();
  // 5 x 1024 x 1024 x 1024 bytes, or 5 GiB. The number does not fit in 32 bits, hence toInteger()
  // and the LL suffix.
  QCOMPARE(usage.value("storage_limit").toInteger(), 5368709120LL);
  QCOMPARE(usage.value("rooms_created").toInteger(), 12);

  // The demo user is an administrator.
  const QJsonObject users =
      send("GET", "/api/v1/admin/users?limit=50&offset=0&q=&filter=bots", {}, auth).object();
  QCOMPARE(users.value("total").toInteger(), 2);
  QCOMPARE(send("GET", "/api/v1/admin/stats", {}, auth).status, 200);
  QCOMPARE(send("GET", "/api/v1/admin/reports?open=0", {}, auth).array().size(), 2);
  QCOMPARE(send("GET", "/api/v1/admin/promos", {}, auth).array().size(), 2);

  // Every comment under Leila's river picture is a post of the feed too (its menu and page
  // find it), answering the picture.
  qint64 river = 0;
  for (const QJsonValue m : send("GET", "/api/v1/rooms/110/messages?limit=200", {}, auth).array())
    if (m.toObject().value("body").toString().contains("river", Qt::CaseInsensitive) && !river)
      river = m.toObject().value("seq").toInteger();
  // The first message that mentions the river was taken, since the loop skips later matches once
  // river is set. Sequence numbers start above 0, so 0 still means that nothing was found.
  QVERIFY(river > 0);
  const QJsonArray comments =
      send("GET",
           QStringLiteral("/api/v1/rooms/110/messages/%1/comments?limit=30&tree=1").arg(river), {},
           auth)
          .object()
          .value("items")
          .toArray();
  // Equal to the limit asked for: the picture has at least 30 comments, and one page is filled to
  // the end.
  QCOMPARE(comments.size(), 30);
  for (const QJsonValue c : comments) {
    const QJsonObject comment = c.toObject();
    // Each comment is looked up by its own room_id and seq, as a client would do when it opens the
    // comment as a post. The post found there has to have the same body.
    const HttpResult post = send("GET",
                                 QStringLiteral("/api/v1/explore/posts/%1/%2")
                                     .arg(comment.value("room_id").toInteger())
                                     .arg(comment.value("seq").toInteger()),
                                 {}, auth);
    QCOMPARE(post.status, 200);
    QCOMPARE(post.object().value("post").toObject().value("message").toObject().value("body"),
             comment.value("body"));
  }
}

// The weather bot's chat asks for /start: the bot answers it with the forecast; other text
// gets no answer.
void TstServer::demoWeatherBotAnswersStart()
{
  installDemoWorkspace(*m_server);
  const HeaderList auth{{"Authorization", bearer(loginAsDemo())}};
  // Counts the bot's messages (author 20) among the up to 50 the room returns, with a new request
  // on each call. The test compares counts, so it does not depend on how many messages the chat
  // starts with.
  const auto botMessages = [&] {
    int n = 0;
    for (const QJsonValue m : send("GET", "/api/v1/rooms/21/messages?limit=50", {}, auth).array())
      n += m.toObject().value("author_id").toInteger() == 20 ? 1 : 0;
    return n;
  };
  const int before = botMessages();
  QCOMPARE(
      send("POST", "/api/v1/rooms/21/messages", R"({"client_msg_id":"c1","body":"hello"})", auth)
          .status,
      200);
  // That no answer comes can only be seen by waiting. The pause gives the bot time to reply before
  // the count is taken again.
  QTest::qWait(1500);
  QCOMPARE(botMessages(), before);
  QCOMPARE(
      send("POST", "/api/v1/rooms/21/messages", R"({"client_msg_id":"c2","body":"/start"})", auth)
          .status,
      200);
  // The answer may take a moment, so the count is asked for repeatedly until it has grown by one
  // or Qt Test's default timeout is over.
  QTRY_COMPARE(botMessages(), before + 1);
}

// The public channel and group that search finds have previews, and joining one makes it a
// room of the account.
void TstServer::demoSearchedRoomsHavePreviews()
{
  installDemoWorkspace(*m_server);
  const HeaderList auth{{"Authorization", bearer(loginAsDemo())}};
  for (const int id : {89, 90}) {
    const HttpResult room =
        send("GET", QStringLiteral("/api/v1/directory/rooms/%1").arg(id), {}, auth);
    QCOMPARE(room.status, 200);
    // The account is not a member yet, and still the room's two messages can be read. That is what
    // makes a preview possible before joining.
    QCOMPARE(room.object().value("member").toBool(), false);
    QCOMPARE(send("GET", QStringLiteral("/api/v1/rooms/%1/messages?limit=60").arg(id), {}, auth)
                 .array()
                 .size(),
             2);
  }
  QCOMPARE(send("POST", "/api/v1/directory/rooms/90/join", {}, auth).status, 200);
  // After joining, the room answers at the address of the account's own rooms as well.
  QCOMPARE(send("GET", "/api/v1/rooms/90", {}, auth).status, 200);
}

void TstServer::demoRoomsAndMessages()
{
  installDemoWorkspace(*m_server);
  const HttpResult info = send("GET", "/api/v1/server-info");
  // The server describes itself before anyone has logged in: the request carries no token.
  QCOMPARE(info.object(), QJsonObject({{"name", "Quorel Demo"}, {"version", "0.1.0"}}));

  const HeaderList auth{{"Authorization", bearer(loginAsDemo())}};
  const HttpResult rooms = send("GET", "/api/v1/rooms", {}, auth);
  QCOMPARE(rooms.status, 200);
  // Collects the types in the order the server lists the rooms. The comparison below is exact, so
  // adding, removing or moving a room in the demo means changing that list at the same position.
  QStringList types;
  // The kinds met are gathered while the rooms are walked and checked after the loop, because no
  // single message can show that every kind is present.
  QSet<QString> showcaseKinds;
  QSet<QString> feedKinds;
  for (const QJsonValue& v : rooms.array()) {
    const QJsonObject room = v.toObject();
    types << room.value("type").toString();
    QVERIFY(!room.value("name").toString().isEmpty());

    const HttpResult messages =
        send("GET", QStringLiteral("/api/v1/rooms/%1/messages").arg(room.value("id").toInteger()),
             {}, auth);
    QCOMPARE(messages.status, 200);
    const QJsonArray list = messages.array();
    // A secret chat still waiting for its peer holds nothing yet, nor does the chat of the bot
    // that introduces itself (66).
    QCOMPARE(list.isEmpty(), room.value("type").toString() == QLatin1String("secret") ||
                                 room.value("id").toInteger() == 66);
    // Starts at 0, so the first message needs a seq of at least 1 and each later one a higher seq
    // than the one before. Gaps are allowed; duplicates and steps back are not.
    qint64 previousSeq = 0;
    for (const QJsonValue& m : list) {
      const QJsonObject message = m.toObject();
      QCOMPARE(message.value("room_id").toInteger(), room.value("id").toInteger());
      QVERIFY(message.value("seq").toInteger() > previousSeq);
      previousSeq = message.value("seq").toInteger();
      QVERIFY(message.value("author_id").toInteger() > 0);
      QVERIFY(!message.value("author_name").toString().isEmpty());
      // The bubble showcase holds one message of every kind; the other rooms are talk.
      const qint64 id = room.value("id").toInteger();
      if (room.value("name").toString().startsWith(QStringLiteral("Showcase"))) {
        showcaseKinds << message.value("kind").toString();
      } else if (id == kDemoLeilaChannel || id == kDemoPhotoWalks) {
        // The feed's rooms hold posts of the feed's kinds.
        feedKinds << message.value("kind").toString();
        QVERIFY(!message.value("body").toString().isEmpty());
      } else {
        QCOMPARE(message.value("kind").toString(), "text");
        // A file may come without a caption.
        QVERIFY(!message.value("body").toString().isEmpty() ||
                !message.value("attachments").toArray().isEmpty());
      }
      QVERIFY(!message.value("client_msg_id").toString().isEmpty());
      const QString createdAt = message.value("created_at").toString();
      // Both the text and the parsed value have to say UTC. Without the Z, Qt would read the same
      // digits as local time.
      QVERIFY(createdAt.endsWith('Z'));
      const QDateTime parsed = QDateTime::fromString(createdAt, Qt::ISODate);
      QVERIFY(parsed.isValid());
      QCOMPARE(parsed.timeSpec(), Qt::UTC);
    }
    // In a room without messages previousSeq is still 0, so last_seq has to be 0 there. In the
    // others it has to match the last message listed.
    QCOMPARE(room.value("last_seq").toInteger(), previousSeq);
  }
  // The first three, then the rooms of the chat page, the bubble showcase, the rooms shared with
  // another organisation, the banners', the header's, the room of files, the bot's buttons, the
  // cards', the media room, the room of reactions, the locked room, the link previews the two
  // secret chats, the media viewer's room, the composer's three, the poll and place rooms,
  // the rooms global search finds, the room menu's three, the three rooms the user manages,
  // the group of 600 members, the four archived rooms and the bot with a menu app, the info
  // pages' five, the personal channel and the two communities the user follows in the feed, the
  // user's own channel (the post composer posts into it), and the two rooms bridged from other
  // messengers.
  QCOMPARE(types,
           QStringList({"saved",     "dm",        "group",     "group",   "dm",      "channel",
                        "group",     "dm",        "community", "channel", "group",   "channel",
                        "group",     "dm",        "group",     "dm",      "group",   "channel",
                        "dm",        "bridged",   "channel",   "secret",  "group",   "dm",
                        "group",     "group",     "group",     "group",   "group",   "secret",
                        "secret",    "group",     "dm",        "group",   "dm",      "group",
                        "group",     "channel",   "group",     "dm",      "channel", "group",
                        "group",     "group",     "dm",        "group",   "channel", "community",
                        "group",     "group",     "channel",   "dm",      "group",   "dm",
                        "group",     "channel",   "group",     "dm",      "dm",      "channel",
                        "community", "community", "channel",   "bridged", "bridged"}));
  for (const char* kind : {"text", "sticker", "poll", "location"})
    QVERIFY2(showcaseKinds.contains(QString::fromLatin1(kind)), kind);
  // Compared as a whole set: the feed's rooms must have all three kinds and no other. The showcase
  // check above only asks for the kinds it names and lets others pass.
  QCOMPARE(feedKinds, (QSet<QString>{QStringLiteral("text"), QStringLiteral("poll"),
                                     QStringLiteral("location")}));

  // A number that belongs to no room and a word in place of a number get the same answer, 404.
  QCOMPARE(send("GET", "/api/v1/rooms/999/messages", {}, auth).status, 404);
  QCOMPARE(send("GET", "/api/v1/rooms/abc/messages", {}, auth).status, 404);

  // Sharing with other organisations: a room that is not shared says so; accepting the first
  // message of room 41 drops its request, blocking ends the sharing and makes the room read-only.
  QCOMPARE(send("GET", "/api/v1/rooms/3/federation", {}, auth).object(),
           QJsonObject({{"shared", false}}));
  const QJsonObject group = send("GET", "/api/v1/rooms/40/federation", {}, auth).object();
  QCOMPARE(group.value("servers").toArray().size(), 2);
  QCOMPARE(group.value("servers").toArray().at(1).toObject().value("online"), QJsonValue(false));
  QCOMPARE(send("GET", "/api/v1/rooms/41/federation", {}, auth).object().value("request"),
           QJsonValue(true));
  // The order of these steps matters. Accepting takes the request away and keeps the room usable;
  // blocking afterwards marks the sharing as ended and leaves the room readable but closed for
  // writing.
  QCOMPARE(send("POST", "/api/v1/rooms/41/federation/accept", {}, auth).status, 200);
  QJsonObject person = send("GET", "/api/v1/rooms/41/federation", {}, auth).object();
  QVERIFY(!person.contains("request"));
  QCOMPARE(person.value("host").toString(), "chat.parsian.example");
  QCOMPARE(send("POST", "/api/v1/rooms/41/federation/block", {}, auth).status, 200);
  person = send("GET", "/api/v1/rooms/41/federation", {}, auth).object();
  QCOMPARE(person.value("ended"), QJsonValue(true));
  QCOMPARE(send("GET", "/api/v1/rooms/41", {}, auth).object().value("read_only"), QJsonValue(true));
  // An action the server does not know is a 404, even in a room that has a federation record.
  QCOMPARE(send("POST", "/api/v1/rooms/41/federation/other", {}, auth).status, 404);
  QCOMPARE(send("GET", "/api/v1/rooms/41/federation").status, 401);

  // Secret chats: the one Omid offers (59) is accepted by this device; the one on another of
  // the user's devices (60) is active already.
  const auto secretOf = [&](int room) {
    return send("GET", QStringLiteral("/api/v1/rooms/%1").arg(room), {}, auth)
        .object()
        .value("secret")
        .toObject();
  };
  QCOMPARE(secretOf(59).value("state").toString(), "pending");
  // The peer is user 1, the demo user, so this is the side that can accept the offer.
  QCOMPARE(secretOf(59).value("peer").toInteger(), 1);
  const QByteArray accept =
      R"({"action":"accept","device_id":"this-device","public_key":"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="})";
  QCOMPARE(send("POST", "/api/v1/rooms/59/secret", accept, auth).status, 200);
  QCOMPARE(secretOf(59).value("state").toString(), "active");
  // Accepting ties the chat to one device: the device_id sent in the request is now the peer's
  // device.
  QCOMPARE(secretOf(59).value("peer_device").toString(), "this-device");
  QCOMPARE(secretOf(60).value("state").toString(), "active");
  QVERIFY(secretOf(60).value("initiator_device").toString() != "this-device");
  // The chat is active already, so a second accept conflicts with its state. Changing the lifetime
  // of messages is still allowed, as the next request shows.
  QCOMPARE(send("POST", "/api/v1/rooms/60/secret", accept, auth).status, 409);
  QCOMPARE(
      send("POST", "/api/v1/rooms/60/secret", R"({"action":"ttl","ttl_seconds":5})", auth).status,
      200);
  QCOMPARE(secretOf(60).value("ttl_seconds").toInt(), 5);
}

// What the client sends comes back as a server keeps it: its own time, the author's name, the
// files' and places' records, where a forward came from, the inline result chosen; rooms tell
// when their last message came and how many members they have.
void TstServer::demoAnswersAsAServerDoes_data()
{
  // The value picks a branch of demoAnswersAsAServerDoes(). A new row needs a branch that compares
  // with the same text, or the test ends in its QFAIL.
  QTest::addColumn<QString>("what");
  QTest::newRow("rooms tell the time of their last message") << u"room times"_s;
  QTest::newRow("rooms people post in have members") << u"member counts"_s;
  QTest::newRow("a posted message has the time it was posted") << u"posted now"_s;
  QTest::newRow("a posted file comes back as its record") << u"file"_s;
  QTest::newRow("a posted place is a place") << u"place"_s;
  QTest::newRow("a forward names its author and source") << u"forward"_s;
  QTest::newRow("an inline result is posted as itself") << u"inline"_s;
  QTest::newRow("a bot's menu-button app is a page of the server") << u"bot app"_s;
}

void TstServer::demoAnswersAsAServerDoes()
{
  QFETCH(QString, what);
  installDemoWorkspace(*m_server);
  const HeaderList auth{{"Authorization", bearer(loginAsDemo())}};
  const auto json = [](const QJsonObject& o) { return QJsonDocument(o).toJson(); };
  // Posts to a room and returns the message as the server stored it. Each call makes a new
  // client_msg_id, so two posts are not taken for one message sent twice. The body is taken by
  // value because the missing fields are filled in here.
  const auto post = [&](qint64 room, QJsonObject body) {
    body.insert("client_msg_id", QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!body.contains("body"))
      body.insert("body", "");
    const HttpResult r = send("POST", u"/api/v1/rooms/%1/messages"_s.arg(room), json(body), auth);
    return r.object();
  };
  // The list runs from the oldest to the newest, so its last element is the latest message. The
  // room must have at least one.
  const auto lastOf = [&](qint64 room) {
    const QJsonArray list = send("GET", u"/api/v1/rooms/%1/messages"_s.arg(room), {}, auth).array();
    return list.last().toObject();
  };
  // One second early, to leave room for a server time that is rounded down to whole seconds.
  const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);

  if (what == u"room times" || what == u"member counts") {
    const QJsonArray rooms = send("GET", "/api/v1/rooms", {}, auth).array();
    int checked = 0;
    for (const QJsonValue& v : rooms) {
      const QJsonObject room = v.toObject();
      const QJsonObject last = room.value("last_message").toObject();
      // Rooms without a message have no last one to compare with and are passed over. The count
      // below makes sure that enough rooms were really checked.
      if (last.isEmpty())
        continue;
      ++checked;
      const QString name = room.value("name").toString();
      if (what == u"room times")
        QCOMPARE(room.value("last_message_at").toString(), last.value("created_at").toString());
      else
        QVERIFY2(room.value("member_count").toInteger() >= 1, qPrintable(name));
    }
    QVERIFY(checked > 20);
    return;
  }
  if (what == u"posted now") {
    const QJsonObject m = post(3, {{"body", "hello"}});
    // The time has to lie between one second before the test began and one second from now. A
    // fixed time from the demo's own messages would fall outside that window.
    const QDateTime at = QDateTime::fromString(m.value("created_at").toString(), Qt::ISODateWithMs);
    QVERIFY2(at >= before && at <= QDateTime::currentDateTimeUtc().addSecs(1),
             qPrintable(m.value("created_at").toString()));
    QCOMPARE(m.value("author_id").toInteger(), 1);
    QCOMPARE(m.value("author_name").toString(), u"Demo"_s);
    const QJsonObject room = send("GET", "/api/v1/rooms/3", {}, auth).object();
    QCOMPARE(room.value("last_message_at").toString(), m.value("created_at").toString());
    // What the user writes reads the room up to it.
    QCOMPARE(room.value("last_read_seq"), m.value("seq"));
    QCOMPARE(room.value("unread").toInteger(), 0);
    return;
  }
  // An upload takes three steps: announcing the name, type and size, sending the bytes, and
  // completing it. Only the last step gives the attachment id, which the message then refers to.
  if (what == u"file") {
    const QByteArray bytes(3000, 'p');
    const QJsonObject created =
        send("POST", "/api/v1/uploads",
             json({{"name", "Plan.pdf"}, {"mime", "application/pdf"}, {"size", bytes.size()}}),
             auth)
            .object();
    const QString upload = created.value("id").toString();
    QVERIFY(!upload.isEmpty());
    // The chunk needs the login as well as its position. start() labels these bytes as JSON like
    // any other body, so the type expected below comes from the mime given when the upload was
    // announced.
    HeaderList chunk = auth;
    chunk.append(qMakePair(QByteArray("Upload-Offset"), QByteArray("0")));
    QCOMPARE(send("PATCH", "/api/v1/uploads/" + upload, bytes, chunk).status, 200);
    const qint64 attachment = send("POST", u"/api/v1/uploads/%1/complete"_s.arg(upload), {}, auth)
                                  .object()
                                  .value("id")
                                  .toInteger();
    QVERIFY(attachment > 0);
    const QJsonObject m = post(3, {{"attachment_ids", QJsonArray{attachment}}});
    const QJsonObject file = m.value("attachments").toArray().first().toObject();
    QCOMPARE(file.value("id").toInteger(), attachment);
    QCOMPARE(file.value("name").toString(), u"Plan.pdf"_s);
    QCOMPARE(file.value("mime").toString(), u"application/pdf"_s);
    QCOMPARE(file.value("size").toInteger(), bytes.size());
    const QString url = file.value("url").toString();
    // The address is relative to the server, so send() can use it as a path. The bytes read back
    // have to be the 3000 that were sent.
    QVERIFY(url.startsWith(u'/'));
    QCOMPARE(send("GET", url, {}, auth).body, bytes);
    // The answer to the post and the room's list have to describe the file in the same way.
    QCOMPARE(lastOf(3).value("attachments"), m.value("attachments"));
    return;
  }
  if (what == u"bot app") {
    const QJsonObject button =
        send("GET", "/api/v1/bots/99/menu-button?room_id=99", {}, auth).object();
    const std::optional<QString> address = quorel::composer::openableAppAddress(
        button.value("web_app").toObject().value("url").toString(), m_server->baseUrl().toString());
    QVERIFY(address);
    QVERIFY2(address->startsWith(m_server->baseUrl().toString() + u'/'), qPrintable(*address));
    // send() adds the server's address itself, so only the path is passed on. The page opens
    // without a token.
    const HttpResult page = send("GET", QUrl(*address).path(), {}, {});
    QCOMPARE(page.status, 200);
    QVERIFY(page.header("Content-Type").startsWith("text/html"));
    QVERIFY(page.body.contains("<title>Tickets</title>"));
    return;
  }
  if (what == u"place") {
    const QJsonObject m = post(3, {{"location", QJsonObject{{"lat", 35.7}, {"lng", 51.4}}}});
    // The client sent a location and no kind; the server worked the kind out from that.
    QCOMPARE(m.value("kind").toString(), u"location"_s);
    QCOMPARE(m.value("meta").toObject().value("location").toObject(),
             (QJsonObject{{"lat", 35.7}, {"lng", 51.4}}));
    return;
  }
  if (what == u"forward") {
    // Taken before forwarding, to compare the copy with it afterwards: the copy belongs to the
    // account that forwarded it, while forwarded_from keeps the original author, room and seq.
    const QJsonObject source = lastOf(2);
    QVERIFY(send("POST", "/api/v1/messages/forward",
                 json({{"client_msg_id", "fw-1"},
                       {"from_room", 2},
                       {"seqs", QJsonArray{source.value("seq")}},
                       {"to_rooms", QJsonArray{3}}}),
                 auth)
                .status == 200);
    const QJsonObject m = lastOf(3);
    QCOMPARE(m.value("author_name").toString(), u"Demo"_s);
    QCOMPARE(m.value("body"), source.value("body"));
    const QJsonObject from = m.value("meta").toObject().value("forwarded_from").toObject();
    QCOMPARE(from.value("author_name"), source.value("author_name"));
    QCOMPARE(from.value("room_id").toInteger(), 2);
    QCOMPARE(from.value("seq"), source.value("seq"));
    return;
  }
  if (what == u"inline") {
    // The query returns an answer with its own id and a list of results. Sending one takes both
    // ids: the answer's in the path and the result's in the body.
    const QJsonObject answer =
        send("POST", "/api/v1/inline",
             json({{"bot", "picbot"}, {"query", "cats"}, {"offset", ""}, {"room_id", 65}}), auth)
            .object();
    const QJsonObject first = answer.value("results").toArray().first().toObject();
    QCOMPARE(send("POST", u"/api/v1/inline/%1/send"_s.arg(answer.value("id").toString()),
                  json({{"result_id", first.value("id")}, {"room_id", 65}}), auth)
                 .status,
             200);
    const QJsonObject m = lastOf(65);
    // The message has to be the result itself, posted by the account and marked with the bot it
    // came through, and not a line of text saying that something was chosen.
    QVERIFY2(!m.value("body").toString().contains(u"chosen"_s),
             qPrintable(m.value("body").toString()));
    QCOMPARE(m.value("author_id").toInteger(), 1);
    QCOMPARE(m.value("meta").toObject().value("via_bot").toObject().value("username").toString(),
             u"picbot"_s);
    const QJsonObject picture = m.value("attachments").toArray().first().toObject();
    QVERIFY(picture.value("mime").toString().startsWith(u"image/"_s));
    // The picture in the message is the thumbnail the list showed, and the server has to deliver
    // it.
    QCOMPARE(picture.value("url"), first.value("thumb_url"));
    QVERIFY(send("GET", picture.value("url").toString(), {}, auth).status == 200);
    return;
  }
  // Reached only when a row's text matches none of the branches, since each branch returns.
  QFAIL("no such case");
}

void TstServer::demoRealtime()
{
  installDemoWorkspace(*m_server);
  QWebSocket client;
  QSignalSpy messages(&client, &QWebSocket::textMessageReceived);
  QSignalSpy closed(&client, &QWebSocket::disconnected);
  // Parses the i-th message the client received. The message must have arrived already, so the
  // calls below come after a wait for the count.
  const auto frame = [&](int i) {
    return QJsonDocument::fromJson(messages.at(i).at(0).toString().toUtf8()).object();
  };
  client.open(m_server->wsUrl());
  QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::ConnectedState, kWaitMs);

  // The first frame authenticates; "ready" names the machine.
  client.sendTextMessage(QString::fromUtf8(
      QJsonDocument(QJsonObject{{"t", "auth"}, {"token", loginAsDemo()}}).toJson()));
  QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, kWaitMs);
  QCOMPARE(frame(0), QJsonObject({{"t", "ready"}, {"machine", "demo-machine"}}));
  client.sendTextMessage(R"({"t":"ping"})");
  // The wait is for two messages in all, because the spy still holds "ready" from before.
  QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 2, kWaitMs);
  QCOMPARE(frame(1), QJsonObject({{"t", "pong"}}));

  // An unknown token ends the socket.
  QWebSocket stranger;
  QSignalSpy strangerClosed(&stranger, &QWebSocket::disconnected);
  stranger.open(m_server->wsUrl());
  QTRY_COMPARE_WITH_TIMEOUT(stranger.state(), QAbstractSocket::ConnectedState, kWaitMs);
  stranger.sendTextMessage(R"({"t":"auth","token":"not-a-token"})");
  QTRY_COMPARE_WITH_TIMEOUT(strangerClosed.size(), 1, kWaitMs);
  // Codes from 4000 to 4999 are left to applications, so this one has no name in Qt's enum and is
  // compared as a number.
  QCOMPARE(int(stranger.closeCode()), 4401);
  // The first client, which did log in, is not affected when the stranger is turned away.
  QCOMPARE(closed.size(), 0);
}

void TstServer::demoSavedRoomAndEvents()
{
  installDemoWorkspace(*m_server);
  const HeaderList auth{{"Authorization", bearer(loginAsDemo())}};
  // The saved messages are an ordinary room, and this address tells the client which one.
  QCOMPARE(send("GET", "/api/v1/me/saved", {}, auth).object(), QJsonObject({{"room_id", 1}}));
  const HttpResult events = send("GET", "/api/v1/rooms/3/events?after=1&limit=200", {}, auth);
  QCOMPARE(events.status, 200);
  QCOMPARE(events.array().size(), 5); // two messages, then a pinned one, a mention and a file
  QCOMPARE(events.array().first().toObject().value("type").toString(), "message.new");
  QCOMPARE(send("GET", "/api/v1/rooms/3/events", {}, {}).status, 401);
}

void TstServer::demoExpiryAndRestart_data()
{
  QTest::addColumn<bool>("restart");
  QTest::newRow("access tokens expire") << false;
  QTest::newRow("restart") << true;
}

void TstServer::demoExpiryAndRestart()
{
  QFETCH(bool, restart);
  // The returned object controls the running workspace. It is kept because the test has to bring
  // about the expiry or the restart itself.
  DemoWorkspace demo = installDemoWorkspace(*m_server);
  // Logs in by hand, since loginAsDemo() gives back only the access token and this test needs the
  // refresh token too.
  const HttpResult login =
      send("POST", "/api/v1/auth/login",
           QJsonDocument(QJsonObject{{"username", "demo"}, {"password", demoPassword()}}).toJson());
  const QString access = login.object().value("access_token").toString();
  const QString refresh = login.object().value("refresh_token").toString();
  QWebSocket client;
  QSignalSpy closed(&client, &QWebSocket::disconnected);
  client.open(m_server->wsUrl());
  QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::ConnectedState, kWaitMs);
  // Shows that the token works before anything happens, so the 401 below can only come from the
  // expiry or the restart.
  QCOMPARE(send("GET", "/api/v1/me", {}, {{"Authorization", bearer(access)}}).status, 200);

  if (restart)
    demo.restart();
  else
    demo.expireAccessTokens();
  QCOMPARE(send("GET", "/api/v1/me", {}, {{"Authorization", bearer(access)}}).status, 401);
  const HttpResult renewed = send("POST", "/api/v1/auth/refresh",
                                  QJsonDocument(QJsonObject{{"refresh_token", refresh}}).toJson());
  // The access token fails in both rows; the refresh token tells them apart. After an expiry it
  // still buys a new session, while a restart has forgotten it and the user has to log in again.
  QCOMPARE(renewed.status, restart ? 401 : 200);
  // A restart ends the connected sockets; an expiry leaves them to the next auth frame.
  if (restart)
    QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, kWaitMs);
  else
    QCOMPARE(closed.size(), 0);
}

// The rooms the demo user manages: IDs refused as reserved or taken, a picture only as a form,
// the topic in the preview, and an invite link that works, also after a new key.
void TstServer::demoRoomEditing()
{
  installDemoWorkspace(*m_server);
  const HeaderList auth{{"Authorization", bearer(loginAsDemo())}};
  // Sends a change to a room as the logged-in user. The one request below that has to go out
  // without a login calls send() directly.
  const auto patch = [&](qint64 room, const QByteArray& body) {
    return send("PATCH", QStringLiteral("/api/v1/rooms/%1").arg(room), body, auth);
  };
  // Reserved and taken names both give 409, so a client has to read the error code to say which it
  // was. A name that is malformed, such as "9lives", is a 400 instead.
  const HttpResult reserved = patch(77, R"({"username":"Support"})");
  QCOMPARE(reserved.status, 409);
  QCOMPARE(reserved.object().value("error").toObject().value("code").toString(), "reserved");
  const HttpResult taken = patch(76, R"({"username":"teamroom"})");
  QCOMPARE(taken.status, 409);
  QCOMPARE(taken.object().value("error").toObject().value("code").toString(), "taken");
  QCOMPARE(patch(76, R"({"username":"9lives"})").status, 400);
  // Giving a room a public ID also makes the room public, and the answer already shows the new
  // privacy.
  QCOMPARE(patch(76, R"({"username":"design_desk"})").object().value("privacy").toString(),
           "public");
  QCOMPARE(patch(75, R"({"name":"Orchard"})").status, 200);
  QCOMPARE(send("PATCH", "/api/v1/rooms/75", R"({"name":"x"})").status, 401);
  QCOMPARE(send("GET", "/api/v1/rooms/77/preview", {}, auth).object().value("category").toString(),
           "sports");
  QCOMPARE(send("PUT", "/api/v1/rooms/75/avatar", R"({"file":"x"})", auth).status, 400);

  const HttpResult invite = send("GET", "/api/v1/invites/ORCHARDcrew75", {}, auth);
  QCOMPARE(invite.status, 200);
  QCOMPARE(invite.object().value("id").toInteger(), 75);
  QVERIFY(invite.object().value("member").toBool());
  // The old key was shown to work just above, so the 404 after this call is due to the new key.
  // The room and its members stay as they are.
  const QString key = send("POST", "/api/v1/rooms/75/invite/rotate", {}, auth)
                          .object()
                          .value("invite_key")
                          .toString();
  QVERIFY(!key.isEmpty() && key != QLatin1String("ORCHARDcrew75"));
  QCOMPARE(send("GET", "/api/v1/invites/ORCHARDcrew75", {}, auth).status, 404);
  QCOMPARE(send("GET", "/api/v1/invites/" + key, {}, auth).object().value("id").toInteger(), 75);
  // The account is a member of room 75 already. Joining again through the link is no error and
  // answers with the same room.
  QCOMPARE(
      send("POST", "/api/v1/invites/" + key + "/join", {}, auth).object().value("id").toInteger(),
      75);
  // The link of room 76 is off.
  QCOMPARE(send("GET", "/api/v1/invites/DESIGNnotes76", {}, auth).status, 404);
  // The workspace's own invites still answer.
  QVERIFY(send("GET", "/api/v1/invites/TEAMinvite1", {}, auth).object().value("member").toBool());
}

// Runs the tests with a QCoreApplication, so no display is needed; QImage can decode pictures
// without one. The moc file is included below because the class with Q_OBJECT is defined in this
// source and not in a header.
QTEST_GUILESS_MAIN(TstServer)
#include "tst_server.moc"
