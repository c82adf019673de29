/*
 * Checks an HTTP client end to end by sending real requests over loopback to a test server and
 * comparing both what the server received and what the caller got back. Data flows from the
 * request through interceptor hooks to the socket, and back as a reply value or as an `ApiError`,
 * which the tests sort by kind, status, code and message. The server and a hand-driven clock live
 * as long as the test object, while the client is rebuilt around each run, so routes and requests
 * are cleared first. Time-outs are reached by advancing that clock, but socket traffic still needs
 * the real event loop, hence the mix of `advance` and waiting macros. Two groups of tests need no
 * server: long-list parsing is compared with Qt's own parser, and error codes are read from
 * hand-made errors.
 */
#include "await.h"
#include "base/clock.h"
#include "net/api_error.h"
#include "net/http_client.h"
#include "net/json_parse.h"
#include "outcome.h"
#include "test_server.h"

#include <QBuffer>
#include <QJsonArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

// Lets a `TestResponse` travel inside a `QVariant`, which the data tables need for their
// `response` columns. The macro specialises a global template, so it has to stay outside the
// namespaces.
Q_DECLARE_METATYPE(quorel::test::TestResponse)

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// Runs the task to its end and turns a thrown `ApiError` into a return value, so tests can compare
// its parts. A task that succeeds yields a Format error with the text `<no error>`. Exceptions of
// other types pass through to the test.
ApiError errorOf(QCoro::Task<QJsonValue>&& task)
{
  try {
    await(std::move(task));
  } catch (const ApiError& e) {
    return e;
  }
  return ApiError::format(u"<no error>"_s);
}

/// Records what each hook saw, in order.
struct RecordingInterceptor : HttpInterceptor
{
  // The journal is held by reference so that several interceptors write into one list and their
  // relative order can be compared. It must be alive whenever a hook runs.
  RecordingInterceptor(QString name, QStringList& journal)
      : name(std::move(name))
      , journal(journal)
  {}

  QCoro::Task<> onRequest(HttpRequest& request) override
  {
    journal << name + u" request "_s + request.path;
    // Appends to the header instead of replacing it, so the value counts the passes: interceptors
    // A and B leave "AB" after one round and "ABAB" after a replay of the same request.
    request.setHeader("X-Seen-By", request.header("X-Seen-By") + name.toUtf8());
    co_return;
  }
  void onResponse(const HttpRequest&, HttpResponse& response) override
  {
    journal << name + u" response "_s + QString::number(response.status);
  }
  QCoro::Task<std::optional<HttpResponse>> onError(const ApiError& error, HttpRequest& request,
                                                   HttpClient& client) override
  {
    journal << name + u" error "_s + QString::number(error.status());
    // The path test ends the recursion: `send` runs the interceptors again, so if the replacement
    // path failed too, this hook would otherwise resend it without end. The request is changed in
    // place and keeps the headers it has gathered.
    if (!recoverTo.isEmpty() && request.path != recoverTo) {
      request.path = recoverTo;
      co_return co_await client.send(request);
    }
    // An empty optional means this interceptor has no replacement response, and the error goes on
    // to the next one.
    co_return std::nullopt;
  }

  QString name;
  QStringList& journal;
  QString recoverTo;
};

/// Needs the JSON of the bodies that hold `word`, and notes whether it saw it parsed.
struct WordInterceptor : HttpInterceptor
{
  explicit WordInterceptor(QByteArray word)
      : word(std::move(word))
  {}
  // A plain substring match on the raw bytes: for the body `[{"id":1}]` the word "id" asks for
  // parsed JSON, while "pid" does not.
  bool needsJson(const QByteArray& body) const override { return body.contains(word); }
  void onResponse(const HttpRequest&, HttpResponse& response) override
  {
    // Overwritten by each response, so after two requests it tells about the second one only.
    sawJson = !response.json.isUndefined();
  }
  QByteArray word;
  bool sawJson = false;
};

} // namespace

// Each private slot is a test that Qt Test finds by reflection, and a slot ending in `_data` fills
// the rows for the test of the same name. `init` and `cleanup` surround every row, not just every
// test.
class TestHttp : public QObject
{
  Q_OBJECT

private:
  TestServer server_;
  FakeClock clock_;
  // Declared after the clock it is built with, so that it is destroyed before that clock even if
  // `cleanup` has not run.
  std::unique_ptr<HttpClient> client_;

  HttpClient& client() { return *client_; }

private slots:
  // A failure here makes Qt Test skip all the tests, since none of the server's routes could be
  // reached.
  void initTestCase() { QVERIFY(server_.listen()); }

  void init()
  {
    // The server is shared, so routes and recorded requests of the previous row must go first;
    // otherwise counts such as "exactly one request" would include old traffic.
    server_.clearRoutes();
    server_.clearRequests();
    // The base URL already carries `/api/v1`. That is why tests ask for `/x` but register the
    // route as `/api/v1/x`.
    client_ = std::make_unique<HttpClient>(
        clock_, HttpClient::Settings{.baseUrl = server_.baseUrl().toString() + u"/api/v1"_s});
  }

  void cleanup() { client_.reset(); }

  void verbsSendMethodPathAndBody_data()
  {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<bool>("withBody");
    QTest::newRow("get") << QByteArray("GET") << false;
    QTest::newRow("post") << QByteArray("POST") << true;
    QTest::newRow("put") << QByteArray("PUT") << true;
    QTest::newRow("patch") << QByteArray("PATCH") << true;
    QTest::newRow("delete") << QByteArray("DELETE") << false;
    // A POST may go without a body: the default `OrderedJson` then has to send zero bytes rather
    // than an empty object or `null`.
    QTest::newRow("post without body") << QByteArray("POST") << false;
  }

  void verbsSendMethodPathAndBody()
  {
    QFETCH(QByteArray, method);
    QFETCH(bool, withBody);
    server_.route(method, u"/api/v1/rooms/<id>/items"_s, [](const TestRequest& r) {
      return TestResponse::json(200, QJsonObject{{"id", r.params["id"]}, {"n", 1}});
    });
    // The keys go in as z, then a, the reverse of alphabetical order. A `QJsonObject` sorts its
    // keys, so the expected bytes `{"z":1,"a":"x"}` prove that insertion order reaches the wire.
    const OrderedJson body =
        withBody ? OrderedJson::object().insert(u"z"_s, 1).insert(u"a"_s, u"x"_s) : OrderedJson();
    QCoro::Task<QJsonValue> task = [&]() {
      const QString path = u"/rooms/15/items"_s;
      if (method == "GET")
        return client().get(path);
      if (method == "POST")
        return client().post(path, body);
      if (method == "PUT")
        return client().put(path, body);
      if (method == "PATCH")
        return client().patch(path, body);
      return client().del(path, body);
    }();
    const QJsonValue reply = await(std::move(task));
    // The id comes back as the text "15" because the route's handler echoes the path placeholder,
    // so this also checks the path as the server split it.
    QCOMPARE(reply.toObject(), QJsonObject({{"id", "15"}, {"n", 1}}));

    const QList<TestRequest> sent = server_.requestsTo(method, u"/api/v1/rooms/15/items"_s);
    // Exactly one request rules out a silent resend, and it must hold before `first()` is used on
    // the list.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().body, withBody ? QByteArray(R"({"z":1,"a":"x"})") : QByteArray());
    if (withBody)
      QCOMPARE(sent.first().header("Content-Type"), "application/json");
  }

  void queryAndSegmentsAreEncoded()
  {
    server_.replyJson("GET", u"/api/v1/pages/<name>"_s, 200, QJsonArray{1});
    RequestOptions options;
    // The value is made of characters with a meaning in queries: a bare `&` or `=` would split it,
    // and a bare `+` could be read as a space. The slash and the non-ASCII letter have to survive
    // as well.
    options.query.addQueryItem(u"q"_s, u"a&b=c +d/é"_s);
    options.query.addQueryItem(u"n"_s, u"2"_s);
    // `pathSegment` has to escape the slash and the question mark: unescaped, the slash would
    // start another segment and the question mark would start the query, so `<name>` would not
    // receive the whole text.
    const QJsonValue reply =
        await(client().get(u"/pages/"_s + pathSegment(u"x/y ?z"_s), std::move(options)));
    QCOMPARE(reply.toArray(), QJsonArray{1});
    const TestRequest r = server_.requests().constLast();
    QCOMPARE(r.params.value(u"name"_s), u"x/y ?z"_s);
    QCOMPARE(r.query.queryItemValue(u"q"_s, QUrl::FullyDecoded), u"a&b=c +d/é"_s);
    QCOMPARE(r.query.queryItemValue(u"n"_s), u"2"_s);
  }

  // Each row pairs a server reply with the error it should become. A null message means the row
  // does not check the message, and status 0 stands for errors that carry no HTTP status.
  void replies_data()
  {
    QTest::addColumn<TestResponse>("response");
    QTest::addColumn<int>("kind"); // -1: success
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("retryAfter"); // -1: none

    const auto none = -1;
    QTest::newRow("error object") << TestResponse::error(404, u"not_found"_s, u"No such room"_s)
                                  << int(ApiError::Kind::BadResponse) << 404 << u"not_found"_s
                                  << u"No such room"_s << none;
    // A number in `code` is turned into text, 17 into "17", so callers compare codes as strings
    // only.
    QTest::newRow("numeric code") << TestResponse::json(
                                         409, QJsonObject{{"error", QJsonObject{{"code", 17}}}})
                                  << int(ApiError::Kind::BadResponse) << 409 << u"17"_s << QString()
                                  << none;
    // When `error` is a string instead of an object, the string becomes the message and the code
    // stays empty.
    QTest::newRow("code itself is no object")
        << TestResponse::json(400, QJsonObject{{"error", "bad_phone"}})
        << int(ApiError::Kind::BadResponse) << 400 << QString() << u"bad_phone"_s << none;
    QTest::newRow("rate limit header")
        << TestResponse::error(429, u"rate_limited"_s, u"Slow down"_s).withRetryAfter(30)
        << int(ApiError::Kind::BadResponse) << 429 << u"rate_limited"_s << u"Slow down"_s << 30;
    // Without a header the wait is read from the body's `retry_after`, here 12.
    QTest::newRow("rate limit body")
        << TestResponse::json(429, QJsonObject{{"retry_after", 12}})
        << int(ApiError::Kind::BadResponse) << 429 << QString() << QString() << 12;
    QTest::newRow("html error page")
        << TestResponse::text(502, u"<html><body>Bad gateway</body></html>"_s, "text/html")
        << int(ApiError::Kind::BadResponse) << 502 << QString() << QString() << none;
    QTest::newRow("json array error")
        << TestResponse::json(500, QJsonArray{1, 2}) << int(ApiError::Kind::BadResponse) << 500
        << QString() << QString() << none;
    // The same unparsable body gives two outcomes by status: with 200 the parse failure is the
    // error, while with 500 in a later row the status wins and the error is BadResponse.
    QTest::newRow("malformed json 200")
        << TestResponse::malformedBody() << int(ApiError::Kind::Format) << 0 << QString()
        << QString() << none;
    QTest::newRow("malformed json 500")
        << TestResponse::malformedBody(500) << int(ApiError::Kind::BadResponse) << 500 << QString()
        << QString() << none;
    // The 200 status had already arrived, yet the error is Connection with status 0, because an
    // incomplete body makes the whole request fail.
    QTest::newRow("cut off") << TestResponse::json(200, QJsonObject{{"a", 1}}).cutOff(3)
                             << int(ApiError::Kind::Connection) << 0 << QString() << QString()
                             << none;
    // A non-JSON page with status 200 counts as a success whose JSON stays undefined; it is up to
    // the caller to notice that.
    QTest::newRow("html 200") << TestResponse::text(200, u"<html>portal</html>"_s, "text/html")
                              << -1 << 200 << QString() << QString() << none;
    QTest::newRow("no content") << TestResponse::empty(204) << -1 << 204 << QString() << QString()
                                << none;
  }

  void replies()
  {
    QFETCH(TestResponse, response);
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(int, retryAfter);
    server_.reply("GET", u"/api/v1/x"_s, response);

    // Success rows use `send` instead of `get`, since only the full response shows the status and
    // whether the JSON is undefined.
    if (kind < 0) {
      HttpRequest request;
      request.path = u"/x"_s;
      const HttpResponse r = await(client().send(request));
      QCOMPARE(r.status, status);
      QVERIFY(r.json.isUndefined());
      return;
    }
    const ApiError e = errorOf(client().get(u"/x"_s));
    QCOMPARE(int(e.kind()), kind);
    QCOMPARE(e.status(), status);
    QCOMPARE(e.code(), code);
    QCOMPARE(apiErrorCode(e), code);
    if (!message.isNull())
      QCOMPARE(e.message(), message);
    // Turns a missing wait into the -1 that the table uses for none.
    QCOMPARE(e.retryAfter().value_or(-1), retryAfter);
    // Safe for logs: no address, no body.
    QVERIFY(!e.describe().contains(u"127.0.0.1"_s));
    QVERIFY(!e.describe().contains(u"<html"_s));
  }

  // A body that ends before its declared length is a failed request, whatever shape it has and
  // however it arrives: all at once, slowly, or streamed into a file. Run many times, since
  // the order in which the last bytes and the closed connection reach the client varies.
  void cutOffBodiesFail_data()
  {
    QTest::addColumn<TestResponse>("response");
    QTest::addColumn<bool>("streamed");
    const TestResponse json = TestResponse::json(200, QJsonObject{{"a", u"some text"_s}});
    const TestResponse text = TestResponse::text(200, u"plain words of a page"_s, "text/plain");
    QTest::newRow("json at once") << json.cutOff(3) << false;
    QTest::newRow("json slowly") << json.paced(2, 5).cutOff(6) << false;
    QTest::newRow("text at once") << text.cutOff(5) << false;
    QTest::newRow("text slowly") << text.paced(2, 5).cutOff(6) << false;
    QTest::newRow("download at once") << text.cutOff(5) << true;
    QTest::newRow("download slowly") << text.paced(2, 5).cutOff(6) << true;
  }

  void cutOffBodiesFail()
  {
    QFETCH(TestResponse, response);
    QFETCH(bool, streamed);
    server_.reply("GET", u"/api/v1/cut"_s, response);
    // All rounds share one client, while the sink is made afresh so that bytes of an earlier
    // failure do not pile up in it.
    for (int round = 0; round < 25; ++round) {
      QBuffer sink;
      sink.open(QIODevice::WriteOnly);
      bool failed = false;
      try {
        if (streamed) {
          await(client().download(u"/cut"_s, &sink));
        } else {
          HttpRequest request;
          request.path = u"/cut"_s;
          await(client().send(request));
        }
      } catch (const ApiError& e) {
        failed = true;
        // The kind matters as much as the failure: a cut-off JSON body must not surface as a
        // Format error from parsing the part that did arrive.
        QCOMPARE(int(e.kind()), int(ApiError::Kind::Connection));
      }
      QVERIFY2(failed, qPrintable(u"round %1 took a cut-off body as whole"_s.arg(round)));
    }
  }

  // A compressed body's declared length counts its compressed bytes: a short answer that grew
  // when compressed is still whole.
  void compressedBodyIsWhole()
  {
    const QByteArray plain = R"({"a":1})";
    TestResponse response = TestResponse::json(200, QJsonObject{{"a", 1}});
    // `qCompress` puts a four-byte length of its own before the zlib stream, and it is not part of
    // the HTTP encoding, so it is dropped.
    response.body = qCompress(plain).mid(4); // a zlib stream, what "deflate" names
    // Guards the premise of the test. The plain text is 7 bytes, and a zlib stream spends 6 on its
    // header and checksum alone, so the compressed body is the longer one.
    QVERIFY(response.body.size() > plain.size());
    server_.reply("GET", u"/api/v1/small"_s, response.withHeader("Content-Encoding", "deflate"));
    const QJsonValue reply = await(client().get(u"/small"_s));
    QCOMPARE(reply.toObject().value(u"a"_s).toInt(), 1);
  }

  // ---- long bodies ----

  void longListsParseAsFromJson_data()
  {
    QTest::addColumn<QByteArray>("body");
    // Builds a list of 50 copies of the element joined by the gap, which gives a splitter many
    // places to cut: `many("1")` is `[1,1,...,1]`. An element may itself hold commas and so stand
    // for several values.
    const auto many = [](const QByteArray& element, const QByteArray& gap = ",") {
      QByteArray list = "[";
      for (int i = 0; i < 50; ++i)
        list += (i ? gap : QByteArray()) + element;
      return list + "]";
    };
    QTest::newRow("objects") << many("{\"id\":1,\"name\":\"Room\"}");
    // Commas, brackets and braces inside strings must not be taken for element boundaries.
    QTest::newRow("brackets in strings") << many("{\"a\":\"],[{,}\",\"b\":[\"]\"]}");
    // Each string misleads a scan that counts quotes carelessly: one ends in an escaped backslash
    // right before its closing quote, another holds an escaped quote followed by `],`, and a third
    // has three backslashes before a quote.
    QTest::newRow("escapes") << many("[\"\\\\\",  \"\\\"],\", \"x\\\\\\\"y\", \"\\u005d,\"]");
    QTest::newRow("nested") << many("[[1,[2,3]],{\"x\":[4,{\"y\":[]}]}]");
    QTest::newRow("spaces") << "\n\t " + many(" {\"a\" : 1} ", " ,\r\n ") + " \n";
    QTest::newRow("scalars") << many("1, \"two\", null, true, -3.5e2");
    QTest::newRow("Persian") << many("{\"name\":\"گروه، برنامه نویس ها\"}");
    QTest::newRow("one element") << QByteArray("[{\"a\":[1,2,3]}]");
    QTest::newRow("object") << QByteArray("{\"list\":[1,2,3],\"more\":[4,5]}");
    // Bodies that are not valid: the error is the one of a whole parse.
    QTest::newRow("comma at the end") << QByteArray("[1,2,3,]");
    // The replacement works on pairs that do not overlap: `1,1,1,1` becomes `1,,1,1,,1`, so the
    // fault occurs many times and the reported offset must be that of the first one.
    QTest::newRow("two commas") << many("1").replace("1,1", "1,,1");
    QTest::newRow("comma at the start") << QByteArray("[,1,2,3]");
    QTest::newRow("never closed") << QByteArray("[1,2,3");
    QTest::newRow("text after") << many("1") + " x";
    QTest::newRow("second value") << many("1") + many("2");
    QTest::newRow("unbalanced") << QByteArray("[{\"a\":1],2,3]");
    QTest::newRow("bad element") << many("1").replace("1,1,1", "1,nul,1");
    QTest::newRow("open string") << QByteArray("[1,\"a,2,3]");
  }
  void longListsParseAsFromJson()
  {
    QFETCH(QByteArray, body);
    QJsonParseError want;
    // Qt's own parser sets the expected document, error and offset, so no row needs to spell them
    // out.
    const QJsonDocument expected = QJsonDocument::fromJson(body, &want);
    // Split from the first byte on any machine of two cores or more, and from a length no
    // body here reaches.
    for (qsizetype splitFrom : {qsizetype(0), qsizetype(1) << 30}) {
      // Starts with an offset that no parse reports, so a call that left the error untouched would
      // fail the comparison below, even for rows where `GarbageAtEnd` is expected.
      QJsonParseError got{-1, QJsonParseError::GarbageAtEnd};
      const QJsonDocument doc = json::parseDocument(body, &got, splitFrom, 2);
      QCOMPARE(doc, expected);
      QCOMPARE(got.error, want.error);
      // The offset has to count from the start of the whole body, even if the error was met in a
      // piece of it.
      QCOMPARE(got.offset, want.offset);
    }
  }

  void apiErrorCodeOfBodies_data()
  {
    QTest::addColumn<QJsonValue>("body");
    QTest::addColumn<QString>("code");
    QTest::newRow("a code") << QJsonValue(
                                   QJsonObject{{"error", QJsonObject{{"code", "too_large"}}}})
                            << u"too_large"_s;
    QTest::newRow("a numeric code")
        << QJsonValue(QJsonObject{{"error", QJsonObject{{"code", 429}}}}) << u"429"_s;
    QTest::newRow("the error as text")
        << QJsonValue(QJsonObject{{"error", "too_large"}}) << QString();
    // No code: the empty text, which no screen takes for one of its codes.
    QTest::newRow("a message only")
        << QJsonValue(QJsonObject{{"error", QJsonObject{{"message", "Too big"}}}}) << QString();
    // The code is looked up only in a top-level object; an array holding a well-formed error
    // object has none.
    QTest::newRow("a body that is no object")
        << QJsonValue(QJsonArray{QJsonObject{{"error", QJsonObject{{"code", "x"}}}}}) << QString();
    QTest::newRow("no body") << QJsonValue(QJsonValue::Undefined) << QString();
  }

  void apiErrorCodeOfBodies()
  {
    QFETCH(QJsonValue, body);
    QFETCH(QString, code);
    // The status is the same for all rows, so the code can only come from the body.
    const ApiError e = ApiError::badResponse(413, body);
    QCOMPARE(apiErrorCode(e), code);
    // The same answer is expected when the error arrives wrapped in an exception pointer, as a
    // stored failure would be.
    QCOMPARE(apiErrorCode(std::make_exception_ptr(e)), code);
  }

  void apiErrorCodeOfOtherErrors()
  {
    QCOMPARE(apiErrorCode(ApiError::timeout(u"no reply"_s)), QString());
    QCOMPARE(apiErrorCode(std::runtime_error("x")), QString());
    QCOMPARE(apiErrorCode(ApiError::connection(u"refused"_s)), QString());
    QCOMPARE(apiErrorCode(ApiError::format(u"missing"_s)), QString());
    // A null pointer has to be handled before any rethrow, since rethrowing it is undefined
    // behaviour.
    QCOMPARE(apiErrorCode(std::exception_ptr()), QString());
    QCOMPARE(apiErrorCode(std::make_exception_ptr(ApiError::badResponse(
                 403, QJsonObject{{"error", QJsonObject{{"code", "locked"}}}}))),
             u"locked"_s);
    // A thrown `int` is no `std::exception`, so handlers for that base class would miss it; the
    // result is still the empty text.
    QCOMPARE(apiErrorCode(std::make_exception_ptr(42)), QString());
  }

  void refusedConnection()
  {
    // Listening on a port the system picks and closing it again gives a port number on which
    // nobody answers, so the connection is refused at once instead of timing out.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    // A full URL given as the path is used as it stands, without the base URL in front.
    const ApiError e = errorOf(client().get(u"http://127.0.0.1:%1/api/v1/x"_s.arg(port)));
    QCOMPARE(e.kind(), ApiError::Kind::Connection);
    QCOMPARE(e.message(), u"connection refused"_s);
  }

  void onlyHttpAddresses_data()
  {
    QTest::addColumn<QString>("path");
    QTest::newRow("file") << u"file:///etc/passwd"_s;
    QTest::newRow("qrc") << u"qrc:/x"_s;
    QTest::newRow("garbage") << u"http://[::1"_s;
  }

  void onlyHttpAddresses()
  {
    QFETCH(QString, path);
    // This client has no base URL, so the tested text alone decides the address. Unsupported
    // schemes and an unparsable URL both end as a Connection error.
    HttpClient bare(clock_, HttpClient::Settings{});
    const ApiError e = errorOf(bare.get(path));
    QCOMPARE(e.kind(), ApiError::Kind::Connection);
  }

  void redirectToAnotherOriginIsNotFollowed()
  {
    // A second server listens on another port, which makes it a different origin.
    TestServer other;
    QVERIFY(other.listen());
    other.replyJson("GET", u"/api/v1/secret"_s, 200, QJsonObject{{"leaked", true}});
    server_.reply("GET", u"/api/v1/moved"_s,
                  TestResponse::empty(302).withHeader("Location",
                                                      other.url(u"/api/v1/secret"_s).toEncoded()));
    // The request carries an Authorization header, which following the redirect could hand to the
    // other server. Which of two error kinds results is left open; the check that matters is that
    // the other server saw no request.
    const ApiError e = errorOf(client().get(u"/moved"_s, {.headers = {{"Authorization", "t"}}}));
    QVERIFY(e.kind() == ApiError::Kind::BadResponse || e.kind() == ApiError::Kind::Connection);
    QVERIFY(other.requests().isEmpty());
  }

  void interceptorsRunInOrderAndMayRecover()
  {
    QStringList journal;
    auto first = std::make_shared<RecordingInterceptor>(u"A"_s, journal);
    auto second = std::make_shared<RecordingInterceptor>(u"B"_s, journal);
    // Only B recovers. A is asked first, declines, and so the error reaches B.
    second->recoverTo = u"/good"_s;
    client().addInterceptor(first);
    client().addInterceptor(second);
    server_.reply("GET", u"/api/v1/bad"_s, TestResponse::error(500, u"boom"_s, u"x"_s));
    server_.replyJson("GET", u"/api/v1/good"_s, 200, QJsonObject{{"ok", true}});

    const QJsonValue reply = await(client().get(u"/bad"_s));
    QCOMPARE(reply.toObject().value("ok"), QJsonValue(true));
    // The replay runs through the whole chain again, and the hooks see the response of `/good`
    // once: the recovered response is not passed through them a second time on behalf of `/bad`.
    QCOMPARE(journal, QStringList({u"A request /bad"_s, u"B request /bad"_s, u"A error 500"_s,
                                   u"B error 500"_s, u"A request /good"_s, u"B request /good"_s,
                                   u"A response 200"_s, u"B response 200"_s}));
    // The replay carries the request as the first round left it.
    QCOMPARE(server_.requests().constLast().header("X-Seen-By"), "ABAB");
  }

  // The body of a reply in 200..299 reaches onBody whole, once, before it is parsed and before
  // the interceptors see the response; the request still ends as it would without it.
  void bodyIsToldBeforeTheParse_data()
  {
    QTest::addColumn<TestResponse>("response");
    QTest::addColumn<bool>("told");
    QTest::addColumn<int>("kind"); // -1: success
    QTest::newRow("json list") << TestResponse::json(200, QJsonArray{1, 2}) << true << -1;
    QTest::newRow("plain text") << TestResponse::text(200, u"words"_s, "text/plain") << true << -1;
    QTest::newRow("malformed json 200")
        << TestResponse::malformedBody() << true << int(ApiError::Kind::Format);
    QTest::newRow("error status") << TestResponse::error(404, u"not_found"_s, u"No"_s) << false
                                  << int(ApiError::Kind::BadResponse);
    // A 204 is within the success range but has no body, so nothing is told.
    QTest::newRow("no content") << TestResponse::empty(204) << false << -1;
    QTest::newRow("cut off") << TestResponse::json(200, QJsonObject{{"a", 1}}).cutOff(3) << false
                             << int(ApiError::Kind::Connection);
  }
  void bodyIsToldBeforeTheParse()
  {
    QFETCH(TestResponse, response);
    QFETCH(bool, told);
    QFETCH(int, kind);
    QStringList journal;
    client().addInterceptor(std::make_shared<RecordingInterceptor>(u"A"_s, journal));
    server_.reply("GET", u"/api/v1/told"_s, response);
    HttpRequest request;
    request.path = u"/told"_s;
    QList<QByteArray> bodies;
    request.onBody = [&](const QByteArray& body) {
      bodies.append(body);
      journal << u"body"_s;
    };
    // Uses the table's -1 for success, so one comparison covers both outcomes.
    int failed = -1;
    std::optional<HttpResponse> reply;
    try {
      reply = await(client().send(request));
    } catch (const ApiError& e) {
      failed = int(e.kind());
    }
    QCOMPARE(failed, kind);
    QCOMPARE(bodies.size(), told ? 1 : 0);
    if (told) {
      QCOMPARE(bodies.first(), response.body);
      QCOMPARE(journal.at(1), u"body"_s); // after the request went, before any response hook
    }
    if (reply)
      QCOMPARE(reply->body, response.body);
    // A streamed download tells no body: it is never held.
    if (told && kind < 0) {
      QBuffer sink;
      sink.open(QIODevice::WriteOnly);
      // The copy keeps the `onBody` callback, so if the streamed download told its body, the count
      // would rise to 2.
      HttpRequest download = request;
      download.sink = &sink;
      await(client().send(download));
      QCOMPARE(bodies.size(), 1);
      QCOMPARE(sink.data(), response.body);
    }
  }

  // A caller that reads the JSON itself gets the body unparsed unless an interceptor needs it
  // parsed; readLeftJson then decodes it as the client would have, the same value or the same
  // format error. Error statuses are parsed as always (their error object is read).
  void jsonLeftToTheCaller_data()
  {
    QTest::addColumn<TestResponse>("response");
    QTest::addColumn<QByteArray>("needed"); // the word the interceptor needs JSON for
    QTest::addColumn<int>("left");          // HttpResponse::JsonLeft
    QTest::addColumn<int>("kind");          // -1: success; else the request's or readLeftJson's
    const auto left = [](HttpResponse::JsonLeft l) { return int(l); };
    // The body is `[{"id":1}]`: it contains "id" but not "pid", so the word alone decides whether
    // the interceptor asks for the JSON.
    const TestResponse list = TestResponse::json(200, QJsonArray{QJsonObject{{"id", 1}}});
    QTest::newRow("a list nobody needs")
        << list << QByteArray("pid") << left(HttpResponse::JsonLeft::Declared) << -1;
    QTest::newRow("a list an interceptor needs")
        << list << QByteArray("id") << left(HttpResponse::JsonLeft::No) << -1;
    QTest::newRow("malformed, declared")
        << TestResponse::malformedBody() << QByteArray("pid")
        << left(HttpResponse::JsonLeft::Declared) << int(ApiError::Kind::Format);
    // Without a content type the text may or may not be JSON, so failing to decode it is no error:
    // the value is simply undefined. The malformed row above declares JSON and therefore fails.
    QTest::newRow("no content type, not JSON")
        << TestResponse{200, {}, "not json"} << QByteArray("pid")
        << left(HttpResponse::JsonLeft::Undeclared) << -1;
    QTest::newRow("no content type, JSON") << TestResponse{200, {}, "[1,2]"} << QByteArray("pid")
                                           << left(HttpResponse::JsonLeft::Undeclared) << -1;
    QTest::newRow("html") << TestResponse::text(200, u"<html>portal</html>"_s, "text/html")
                          << QByteArray("pid") << left(HttpResponse::JsonLeft::No) << -1;
    QTest::newRow("error status") << TestResponse::error(404, u"not_found"_s, u"No"_s)
                                  << QByteArray("pid") << left(HttpResponse::JsonLeft::No)
                                  << int(ApiError::Kind::BadResponse);
  }
  void jsonLeftToTheCaller()
  {
    QFETCH(TestResponse, response);
    QFETCH(QByteArray, needed);
    QFETCH(int, left);
    QFETCH(int, kind);
    auto word = std::make_shared<WordInterceptor>(needed);
    client().addInterceptor(word);
    server_.reply("GET", u"/api/v1/left"_s, response);

    // What the client makes of the reply when it parses it as usual.
    HttpRequest request;
    request.path = u"/left"_s;
    std::optional<HttpResponse> usual;
    int usualFailure = -1;
    QString usualText;
    try {
      usual = await(client().send(request));
    } catch (const ApiError& e) {
      usualFailure = int(e.kind());
      usualText = e.describe();
    }

    request.callerReadsJson = true;
    int failure = -1;
    QString text;
    try {
      const HttpResponse r = await(client().send(request));
      QCOMPARE(int(r.jsonLeft), left);
      QCOMPARE(r.body, response.body);
      // The interceptor sees parsed JSON only if none was left and the reply had any. The html row
      // has `No` and still expects false, because its JSON is undefined either way.
      QCOMPARE(word->sawJson,
               left == int(HttpResponse::JsonLeft::No) && usual && !usual->json.isUndefined());
      if (left != int(HttpResponse::JsonLeft::No))
        QVERIFY(r.json.isUndefined());
      // Called for every kind of `jsonLeft`: where nothing was left it must return what the
      // response already holds, and for the malformed row it is what throws the Format error.
      const QJsonValue value = readLeftJson(r);
      QVERIFY(usual);
      QCOMPARE(value, usual->json);
    } catch (const ApiError& e) {
      failure = int(e.kind());
      text = e.describe();
    }
    QCOMPARE(failure, kind);
    QCOMPARE(usualFailure, kind);
    // Equal descriptions mean a caller cannot tell from the error whether the client or
    // `readLeftJson` did the parsing.
    QCOMPARE(text, usualText);
  }

  void receiveTimeOutRunsOnTheClock_data()
  {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<bool>("reuseConnection");
    QTest::addColumn<QList<int>>("timers"); // the time-outs the request runs through, in order
    // A request with a body reports when it is out: from then on the receive time-out runs.
    QTest::newRow("post") << QByteArray("POST") << false << QList<int>{30'000};
    // Without a body a new plain-HTTP connection reports nothing until the reply: the
    // connect time-out, then the receive time-out.
    QTest::newRow("get, new connection")
        << QByteArray("GET") << false << QList<int>{15'000, 30'000};
    // On a kept-alive connection the request goes out at once: 30 s in all.
    QTest::newRow("get, kept-alive connection")
        << QByteArray("GET") << true << QList<int>{15'000, 15'000};
  }

  void receiveTimeOutRunsOnTheClock()
  {
    QFETCH(QByteArray, method);
    QFETCH(bool, reuseConnection);
    QFETCH(QList<int>, timers);
    server_.replyJson("*", u"/api/v1/fast"_s, 200, QJsonObject{});
    // The delay far exceeds the 45,000 ms of clock time that the longest row runs through, so a
    // time-out and not the reply ends the call.
    server_.reply("*", u"/api/v1/slow"_s,
                  TestResponse::json(200, QJsonObject{}).withDelay(120'000));
    // Waiting for a quick request to finish leaves an idle connection for the next one to use.
    if (reuseConnection)
      await(client().get(u"/fast"_s));

    auto call = track(method == "GET" ? client().get(u"/slow"_s)
                                      : client().post(u"/slow"_s, QJsonObject{{"a", 1}}));
    QVERIFY(server_.waitForRequest(method, u"/api/v1/slow"_s));
    for (int i = 0; i < timers.size(); ++i) {
      // The wait is needed because the next timer is armed from the event loop, some time after
      // the previous one fires or the socket reports progress.
      QTRY_COMPARE(clock_.msUntilNextTimer(), qint64(timers.at(i)));
      // Stops one millisecond short, for example at 14,999 of 15,000, and lets real events run to
      // show that the call is still open. The last millisecond then fires the timer.
      clock_.advance(timers.at(i) - 1);
      QTest::qWait(20);
      QVERIFY(!call->done);
      clock_.advance(1);
    }
    QTRY_VERIFY(call->done);
    QCOMPARE(call->apiError()->kind(), ApiError::Kind::Timeout);
    QCOMPARE(call->apiError()->message(), u"receive time-out"_s);
    QCOMPARE(client().runningCount(), 0);
  }

  void connectTimeOutRunsOnTheClock()
  {
    if (!QSslSocket::supportsSsl())
      QSKIP("no TLS backend");
    // A peer that accepts the connection and never answers the TLS handshake.
    QTcpServer silent;
    // The system completes the TCP connection, so only the TLS handshake is outstanding, and the
    // connect time-out has to cover that as well.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> accepted;
    connect(&silent, &QTcpServer::newConnection, this,
            [&] { accepted << silent.nextPendingConnection(); });

    auto call = track(client().get(u"https://127.0.0.1:%1/api/v1/x"_s.arg(silent.serverPort())));
    QTRY_VERIFY(!accepted.isEmpty());
    QCOMPARE(clock_.msUntilNextTimer(), 15'000);
    clock_.advance(14'999);
    QTest::qWait(20);
    QVERIFY(!call->done);
    clock_.advance(1);
    QTRY_VERIFY(call->done);
    QCOMPARE(call->apiError()->kind(), ApiError::Kind::Timeout);
    QCOMPARE(call->apiError()->message(), u"connect time-out"_s);
  }

  void destroyingTheClientCancelsAfterItIsGone()
  {
    server_.reply("GET", u"/api/v1/slow"_s,
                  TestResponse::json(200, QJsonObject{}).withDelay(120'000));
    bool destroyed = false;
    bool resumedAfterDestruction = false;
    // The lambda is a coroutine and its closure dies at the end of this statement, so everything
    // it needs is passed as a parameter, which lives in the coroutine frame. Captures would dangle
    // once it resumes; the two references stay valid because the flags outlive the wait below.
    auto call =
        track([](HttpClient* c, bool& destroyed, bool& resumedAfter) -> QCoro::Task<QJsonValue> {
          try {
            co_return co_await c->get(u"/slow"_s);
          } catch (const ApiError&) {
            // Records whether the destructor had already returned when the coroutine woke: a
            // resume from within it would still read false here.
            resumedAfter = destroyed;
            // Rethrown so that the tracked call ends with the error and it can be examined as
            // cancelled.
            throw;
          }
        }(client_.get(), destroyed, resumedAfterDestruction));
    QVERIFY(server_.waitForRequest("GET", u"/api/v1/slow"_s));
    client_.reset();
    destroyed = true;
    QVERIFY(!call->done); // nothing resumes inside the destructor
    QTRY_VERIFY(call->done);
    QVERIFY(resumedAfterDestruction);
    QVERIFY(call->apiError()->isCancelled());
  }

  void destroyingTheOwnerCancelsItsRequest()
  {
    server_.reply("GET", u"/api/v1/slow"_s,
                  TestResponse::json(200, QJsonObject{}).withDelay(120'000));
    // This reply comes after 300 ms, so the request without an owner is normally still running
    // when the owner dies, and its success shows that the cancellation hit only the owned one.
    server_.reply("GET", u"/api/v1/other"_s, TestResponse::json(200, QJsonObject{}).withDelay(300));
    auto owner = std::make_unique<QObject>();
    // Ties the request to the object's lifetime: destroying the owner cancels it without any call
    // on the client.
    auto mine = track(client().get(u"/slow"_s, {.owner = owner.get()}));
    auto other = track(client().get(u"/other"_s));
    QVERIFY(server_.waitForRequest("GET", u"/api/v1/slow"_s));
    owner.reset();
    QTRY_VERIFY(mine->done);
    QVERIFY(mine->apiError()->isCancelled());
    QTRY_VERIFY(other->done);
    QVERIFY(!other->error);
  }
};

// Starts the tests with a `QCoreApplication`, whose event loop the sockets and waits rely on, and
// needs no display. The moc output is included after it because the `Q_OBJECT` class is defined in
// a source file.
QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
