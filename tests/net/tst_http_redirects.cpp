// Which redirects the HTTP client follows, and with which credentials: within one origin for
// every request, across https origins for a verified download only, against loopback servers
// (two HTTPS ports are two origins, a third speaks plain HTTP).

#include "await.h"
#include "base/clock.h"
#include "net/api_error.h"
#include "net/http_client.h"
#include "outcome.h"
#include "test_server.h"
#include "test_tls.h"

#include <QBuffer>
#include <QSet>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// Sends requests through an HttpClient to three loopback servers and checks where each redirect
// leads, what reaches the sink and which requests carry the token. fetch() turns a download into a
// Fetched value, so a refused redirect becomes data to compare and not an exception. The servers
// listen for the whole run, while init() clears their routes and recorded requests and builds a
// new client before each data row. rule() checks redirectAllowed() alone, without the network, and
// follow() checks the same rules end to end.
struct Fetched
{
  std::optional<ApiError> error;
  QByteArray body;      // what reached the sink
  QList<qint64> totals; // totals of the progress reports
};

Fetched fetch(HttpClient& client, const QUrl& url, bool verified)
{
  QBuffer sink;
  sink.open(QIODevice::WriteOnly);
  Fetched fetched;
  HttpRequest request;
  request.path = url.toString();
  // The sink is a local of this function, so the pointer is good only because the send is awaited
  // before fetch() returns.
  request.sink = &sink;
  request.verifiedDownload = verified;
  request.setHeader("Authorization", "Bearer t-1");
  request.onDownloadProgress = [&fetched](qint64, qint64 total) {
    fetched.totals << total;
    return true;
  };
  try {
    await(client.send(std::move(request)));
  } catch (const ApiError& e) {
    // Only an ApiError becomes part of the result; an exception of another type leaves fetch()
    // uncaught.
    fetched.error = e;
  }
  // Read after a failure too, so a test can check that a refused redirect left nothing in the
  // sink.
  fetched.body = sink.data();
  return fetched;
}

} // namespace

class TestHttpRedirects : public QObject
{
  Q_OBJECT

  TestServer a_;     // https, where every request starts
  TestServer b_;     // https, another origin
  TestServer plain_; // http, another origin
  FakeClock clock_;
  std::unique_ptr<HttpClient> client_;

  // "{a}", "{b}" and "{plain}" in `text` replaced by the servers' addresses.
  QByteArray expand(QString text) const
  {
    // Text without a placeholder passes through unchanged, so "/file" reaches the Location header
    // as a relative address.
    text.replace(u"{a}"_s, a_.baseUrl().toString());
    text.replace(u"{b}"_s, b_.baseUrl().toString());
    text.replace(u"{plain}"_s, plain_.baseUrl().toString());
    return text.toUtf8();
  }

  static TestResponse moved(const QByteArray& location)
  {
    // The redirect has a body of its own on purpose: if the client passed it on, it would show up
    // in the sink and in the progress totals.
    return TestResponse::text(302, u"moved elsewhere, see the Location header"_s)
        .withHeader("Location", location);
  }

private slots:
  void initTestCase()
  {
    const LoopbackTls& tls = LoopbackTls::instance();
    QVERIFY(tls.isValid());
    a_.useTls(tls.serverConfiguration());
    b_.useTls(tls.serverConfiguration());
    QVERIFY(a_.listen());
    QVERIFY(b_.listen());
    QVERIFY(plain_.listen());
  }

  void init()
  {
    // The checks in follow() that nobody was asked for /file need an empty record, so requests of
    // an earlier row must not linger.
    for (TestServer* s : {&a_, &b_, &plain_}) {
      s->clearRoutes();
      s->clearRequests();
    }
    // Each server answers with a different body, which tells a test who served the file.
    a_.reply("GET", u"/file"_s, TestResponse::text(200, u"from a"_s));
    b_.reply("GET", u"/file"_s, TestResponse::text(200, u"from b"_s));
    plain_.reply("GET", u"/file"_s, TestResponse::text(200, u"from plain"_s));
    client_ = std::make_unique<HttpClient>(clock_, HttpClient::Settings{});
  }

  void cleanup() { client_.reset(); }

  void rule_data()
  {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("plain");    // allowed for every request
    QTest::addColumn<bool>("verified"); // allowed for a verified download
    // Neither the case of the host nor a spelled-out default port makes another origin:
    // A.example:443 equals a.example under https.
    QTest::newRow("same origin") << u"https://a.example/x"_s << u"https://A.example:443/y"_s << true
                                 << true;
    QTest::newRow("same origin, http")
        << u"http://a.example/x"_s << u"http://a.example/y"_s << true << true;
    QTest::newRow("other host, https")
        << u"https://a.example/x"_s << u"https://b.example/y"_s << false << true;
    QTest::newRow("other port, https")
        << u"https://a.example/x"_s << u"https://a.example:8443/y"_s << false << true;
    QTest::newRow("down to http, same host")
        << u"https://a.example/x"_s << u"http://a.example/x"_s << false << false;
    QTest::newRow("down to http, other host")
        << u"https://a.example/x"_s << u"http://b.example/y"_s << false << false;
    // Moving up to https is refused as well: a change of origin needs https at both ends, even for
    // a verified download.
    QTest::newRow("from http to another origin")
        << u"http://a.example/x"_s << u"https://b.example/y"_s << false << false;
    QTest::newRow("a file") << u"https://a.example/x"_s << u"file:///etc/passwd"_s << false
                            << false;
    QTest::newRow("no host") << u"https://a.example/x"_s << u"https:///y"_s << false << false;
    // The same address without "user:pw@" is allowed for a verified download in the "other host,
    // https" row, so the credentials alone turn the answer to false.
    QTest::newRow("credentials in the address")
        << u"https://a.example/x"_s << u"https://user:pw@b.example/y"_s << false << false;
  }

  void rule()
  {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, plain);
    QFETCH(bool, verified);
    QCOMPARE(redirectAllowed(QUrl(from), QUrl(to), false), plain);
    QCOMPARE(redirectAllowed(QUrl(from), QUrl(to), true), verified);
  }

  // A request to {a}/start, moved to `location`.
  void follow_data()
  {
    QTest::addColumn<bool>("verified");
    QTest::addColumn<QString>("location");
    // A default-constructed QByteArray is null, and follow() tests isNull(), so an expected but
    // empty body would have to be written as QByteArray("").
    QTest::addColumn<QByteArray>("body");         // null: the redirect is refused
    QTest::addColumn<bool>("authorizationAtEnd"); // the last request carried the token

    QTest::newRow("verified, other https origin")
        << true << u"{b}/file"_s << QByteArray("from b") << false;
    QTest::newRow("verified, same origin") << true << u"{a}/file"_s << QByteArray("from a") << true;
    QTest::newRow("verified, relative") << true << u"/file"_s << QByteArray("from a") << true;
    // The path is a/start, b/hop, a/file. The token is dropped on the way to b and does not come
    // back, although the last request goes to the origin it was meant for.
    QTest::newRow("verified, away and back")
        << true << u"{b}/hop"_s << QByteArray("from a") << false;
    QTest::newRow("verified, down to http") << true << u"{plain}/file"_s << QByteArray() << false;
    QTest::newRow("verified, a file address")
        << true << u"file:///etc/passwd"_s << QByteArray() << false;
    QTest::newRow("unverified, other https origin")
        << false << u"{b}/file"_s << QByteArray() << false;
    QTest::newRow("unverified, same origin")
        << false << u"{a}/file"_s << QByteArray("from a") << true;
    QTest::newRow("unverified, down to http")
        << false << u"{plain}/file"_s << QByteArray() << false;
  }

  void follow()
  {
    QFETCH(bool, verified);
    QFETCH(QString, location);
    QFETCH(QByteArray, body);
    QFETCH(bool, authorizationAtEnd);
    // The routes are set here and not in init(), because the target differs from row to row.
    a_.reply("GET", u"/start"_s, moved(expand(location)));
    b_.reply("GET", u"/hop"_s, moved(expand(u"{a}/file"_s)));

    const Fetched got = fetch(*client_, a_.url(u"/start"_s), verified);
    // Qt may send a request twice over a fresh TLS connection when it follows a redirect
    // itself: every copy counts.
    const QList<TestRequest> started = a_.requestsTo("GET", u"/start"_s);
    QVERIFY(!started.isEmpty());
    for (const TestRequest& r : started)
      QCOMPARE(r.header("Authorization"), QByteArray("Bearer t-1"));
    if (body.isNull()) {
      QVERIFY(got.error);
      QCOMPARE(got.error->kind(), ApiError::Kind::Connection);
      QVERIFY(got.body.isEmpty());
      // All three servers are asked, which shows that the refused target was never requested, not
      // merely that its answer was thrown away.
      for (TestServer* s : {&a_, &b_, &plain_})
        QVERIFY(s->requestsTo("GET", u"/file"_s).isEmpty());
      return;
    }
    QVERIFY2(!got.error, got.error ? qPrintable(got.error->describe()) : "");
    QCOMPARE(got.body, body);
    TestServer& last = body == "from b" ? b_ : a_;
    const QList<TestRequest> served = last.requestsTo("GET", u"/file"_s);
    QVERIFY(!served.isEmpty());
    // QByteArray compares null and empty as equal, so the empty value here means that no token was
    // sent.
    for (const TestRequest& r : served)
      QCOMPARE(r.header("Authorization"),
               authorizationAtEnd ? QByteArray("Bearer t-1") : QByteArray());
    // Only the file's own bytes are counted.
    QVERIFY(!got.totals.isEmpty());
    // "from b" gives 6 in every report. The redirect's own 40-byte text, or -1 for an unknown
    // size, would fail here.
    for (const qint64 total : got.totals)
      QCOMPARE(total, qint64(body.size()));
  }

  // The owner goes while the download waits at the origin it was sent on to.
  void ownerGoneAfterARedirect()
  {
    a_.reply("GET", u"/start"_s, moved(expand(u"{b}/slow"_s)));
    // The delay is longer than the 1000 ms allowed below, so the call can't pass by simply
    // receiving its answer.
    b_.reply("GET", u"/slow"_s, TestResponse::text(200, u"late"_s).withDelay(3000));
    auto owner = std::make_unique<QObject>();
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    HttpRequest request;
    request.path = a_.url(u"/start"_s).toString();
    request.sink = &sink;
    request.verifiedDownload = true;
    request.owner = owner.get();
    const auto call = track(client_->send(std::move(request)));
    // Waiting for the second request makes sure the owner goes after the redirect was followed,
    // not while the first request is still running.
    QVERIFY(b_.waitForRequest("GET", u"/slow"_s));
    QVERIFY(!call->done);
    owner.reset();
    QTRY_VERIFY_WITH_TIMEOUT(call->done, 1000);
    QVERIFY(call->apiError());
    QCOMPARE(call->apiError()->kind(), ApiError::Kind::Cancelled);
    QCOMPARE(client_->runningCount(), 0);
    QVERIFY(sink.data().isEmpty());
  }

  // Two origins sending a download to each other: it stops after kMaxRedirects redirects.
  void endlessRedirectsStop()
  {
    int hops = 0;
    QSet<QString> seen;
    const auto bounce = [&](const QString& to) {
      // `to` is copied because the handler runs long after bounce() has returned; hops and seen
      // are shared by both servers through references.
      return [&, to](const TestRequest& r) {
        // A set and not a counter: a second copy of the same request brings the same n and adds
        // nothing.
        seen.insert(r.query.queryItemValue(u"n"_s));
        return moved(expand(to + u"/loop?n="_s + QString::number(++hops)));
      };
    };
    a_.route("GET", u"/loop"_s, bounce(u"{b}"_s));
    b_.route("GET", u"/loop"_s, bounce(u"{a}"_s));
    const Fetched got = fetch(*client_, a_.url(u"/loop?n=0"_s), true);
    QVERIFY(got.error);
    QCOMPARE(got.error->kind(), ApiError::Kind::Connection);
    // The first request, n=0, is no redirect, hence one more than the limit.
    QCOMPARE(seen.size(), HttpClient::kMaxRedirects + 1);
  }
};

QTEST_GUILESS_MAIN(TestHttpRedirects)
#include "tst_http_redirects.moc"
