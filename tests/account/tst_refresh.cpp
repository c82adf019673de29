// The API client with the session: bearer token, one shared refresh on 401 and the replay,
// adoption of tokens another window stored, and the client's rebuild on a server change.

#include "account/session_notifier.h"
#include "account/stored_session.h"
#include "await.h"
#include "base/app_info.h"
#include "fake_keyring.h"
#include "net/api_client.h"
#include "net/pids/pids.h"
#include "outcome.h"
#include "platform/device_info.h"
#include "session_fixture.h"
#include "test_server.h"

#include <QSignalSpy>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// A server that accepts one access token and exchanges one refresh token at a time.
struct TokenServer
{
  // The only bearer token the messages route accepts. Tests set it to a value the client does not
  // hold to provoke a 401.
  QString access = u"a1"_s;
  QString refresh = u"r1"_s;
  // Number in the tokens handed out last. It starts at 1 to match a1/r1, so the first accepted
  // exchange gives a2/r2, even when a test has set the fields to a9/r9.
  int issued = 1;
  int refreshDelayMs = 0;
  // The client gets a connection error in place of a status. This is checked before refuseAll, and
  // the tokens stay as they are.
  bool cutRefresh = false;
  bool refuseAll = false;
  bool omitRefreshToken = false;

  void install(TestServer& server)
  {
    // The handlers keep `this` and read the fields at each request, so a test can change them
    // after install(). The TokenServer has to stay at its address while the routes exist; init()
    // assigns into tokens_ for that reason and does not move it.
    server.route("*", u"/api/v1/rooms/<id>/messages"_s, [this](const TestRequest& r) {
      if (r.header("Authorization") != "Bearer " + access.toUtf8())
        return TestResponse::error(401, u"unauthorized"_s, u"Unknown token"_s);
      return TestResponse::json(200, QJsonObject{{"room", r.params.value("id")}});
    });
    server.route("POST", u"/api/v1/auth/refresh"_s, [this](const TestRequest& r) {
      if (cutRefresh)
        return TestResponse::json(200, QJsonObject{}).cutOff(0).withDelay(refreshDelayMs);
      if (refuseAll || r.jsonObject().value("refresh_token").toString() != refresh)
        return TestResponse::error(401, u"invalid_refresh_token"_s, u"Refused"_s)
            .withDelay(refreshDelayMs);
      // The tokens change when the request arrives and only the reply is delayed. During a slow
      // refresh the old access token is therefore already refused, and a second exchange of the
      // old refresh token would get a 401.
      ++issued;
      access = u"a%1"_s.arg(issued);
      QJsonObject reply{{"access_token", access}, {"expires_in", 3600}};
      if (!omitRefreshToken) {
        refresh = u"r%1"_s.arg(issued);
        reply.insert("refresh_token", refresh);
      }
      return TestResponse::json(200, reply).withDelay(refreshDelayMs);
    });
  }
};

/// Another server the user signs in to, as Kian (id 7): tokens b1/rb1, then b2/rb2.
void installOtherServer(TestServer& server)
{
  // These routes keep no state: every login gives b1/rb1, and rb1 can be exchanged again and
  // again, while rb2 is refused.
  server.route("POST", u"/api/v1/auth/login"_s, [](const TestRequest&) {
    return TestResponse::json(200,
                              QJsonObject{{"access_token", "b1"},
                                          {"refresh_token", "rb1"},
                                          {"expires_in", 3600},
                                          {"user", QJsonObject{{"id", 7}, {"username", "kian"}}}});
  });
  server.route("POST", u"/api/v1/auth/refresh"_s, [](const TestRequest& r) {
    if (r.jsonObject().value("refresh_token").toString() != u"rb1")
      return TestResponse::error(401, u"invalid_refresh_token"_s, u"Refused"_s);
    return TestResponse::json(
        200, QJsonObject{{"access_token", "b2"}, {"refresh_token", "rb2"}, {"expires_in", 3600}});
  });
}

} // namespace

// Runs the API client against loopback servers and compares what they received with the session in
// memory and in the store. init() resets routes, requests and tokens before each test or data row,
// the test builds its window with signedIn() or signedOut(), and cleanup() takes it down. The
// servers and the keyring live as long as the class.
class TestRefresh : public QObject
{
  Q_OBJECT

private:
  // Server A, whose answers tokens_ controls. other_ is server B, used where the user signs in
  // elsewhere while A still has something to answer.
  TestServer server_;
  TestServer other_;
  TokenServer tokens_;
  Pids pids_;
  // The session is kept in a credential store held in memory: these tests are about renewing
  // it, and tests running side by side do not queue on the keyring (tst_keyring tests that).
  std::shared_ptr<FakeKeyring> keyring_ = std::make_shared<FakeKeyring>();
  // Declared before api_, which is made from this fixture's notifier and clock, so that api_ is
  // destroyed first. cleanup() keeps the same order.
  std::unique_ptr<NotifierFixture> f_;
  std::unique_ptr<HttpClient> api_;

  QString base() const { return server_.baseUrl().toString(); }
  // Needs a window: signedIn() or signedOut() must have run, and the fixture's notifier must not
  // have been reset.
  SessionNotifier& notifier() { return *f_->notifier; }

  /// A window signed in to the test server with a1/r1, expiring in `expiresIn` seconds.
  void signedIn(int expiresIn = 3600, const QString& access = u"a1"_s)
  {
    // The fixture and its clock do not exist yet, so the expiry is counted from the time a
    // FakeClock starts at. An expiresIn of 30 then means 30 s left on f_->clock.
    const QDateTime now = FakeClock::defaultStart();
    f_ = std::make_unique<NotifierFixture>(sessionOn(base(), now, expiresIn, access), keyring_);
    api_ = makeApiClient(notifier(), pids_, f_->clock);
  }

  void signedOut()
  {
    f_ = std::make_unique<NotifierFixture>(std::nullopt, keyring_);
    api_ = makeApiClient(notifier(), pids_, f_->clock);
  }

  // Counts the requests that reached server A, refused and cut ones included. Those of server B
  // are not in it.
  int refreshes() const
  {
    return int(server_.requestsTo("POST", u"/api/v1/auth/refresh"_s).size());
  }
  // Attempts and replays alike, GET and POST, in the order the server recorded them.
  QList<TestRequest> calls() const
  {
    QList<TestRequest> list;
    for (const TestRequest& r : server_.requests()) {
      if (r.path.endsWith(u"/messages"_s))
        list << r;
    }
    return list;
  }

private slots:
  void initTestCase()
  {
    QVERIFY(server_.listen());
    QVERIFY(other_.listen());
    installOtherServer(other_);
  }

  void init()
  {
    // Server A's routes are set up anew because some tests replace them. Server B keeps those from
    // initTestCase(), so only its requests are cleared.
    server_.clearRoutes();
    server_.clearRequests();
    other_.clearRequests();
    tokens_ = TokenServer{};
    tokens_.install(server_);
  }

  void cleanup()
  {
    api_.reset();
    f_.reset();
  }

  void tokenGoesOnEveryRequest()
  {
    signedIn();
    await(api_->get(u"/rooms/3/messages"_s));
    QCOMPARE(calls().first().header("Authorization"), "Bearer a1");
    QCOMPARE(refreshes(), 0);
  }

  void twoUnauthorizedRequestsShareOneRefresh()
  {
    signedIn();
    tokens_.access = u"already-rotated"_s; // a1 is refused from now on
    tokens_.refreshDelayMs = 1000;         // both 401s arrive while the refresh runs
    // Room 15 goes out as abc123. The replays are checked too, since a replay must carry the same
    // translated path as the first attempt.
    pids_.room(15, u"abc123"_s);

    auto first = track(api_->get(u"/rooms/15/messages"_s));
    auto second = track(api_->post(u"/rooms/15/messages"_s, QJsonObject{{"body", "hi"}}));
    QTRY_VERIFY(first->done && second->done);
    QVERIFY(!first->error);
    QVERIFY(!second->error);

    QCOMPARE(refreshes(), 1);
    const QList<TestRequest> sent = calls();
    QCOMPARE(sent.size(), 4); // two attempts, two replays
    for (const TestRequest& r : sent)
      QCOMPARE(r.path, u"/api/v1/rooms/abc123/messages"_s);
    QCOMPARE(sent.at(2).header("Authorization"), "Bearer a2");
    QCOMPARE(sent.at(3).header("Authorization"), "Bearer a2");
    // Either replay may arrive first, so the POST is looked up by its method: its body has to
    // survive the replay.
    QCOMPARE(sent.at(3).method == "POST" ? sent.at(3).body : sent.at(2).body, "{\"body\":\"hi\"}");
    QCOMPARE(notifier().session()->accessToken, u"a2"_s);
    QCOMPARE(notifier().session()->refreshToken, u"r2"_s);
    QVERIFY(f_->waitStored(notifier().session()));
  }

  void aReplayIsNeverReplayedAgain()
  {
    signedIn();
    // Refuses every token while the refresh route still works. The client sends a1, refreshes,
    // sends a2 and must then hand the second 401 to the caller; otherwise it would go round
    // without end.
    server_.route("GET", u"/api/v1/rooms/<id>/messages"_s, [](const TestRequest&) {
      return TestResponse::error(401, u"unauthorized"_s, u"x"_s);
    });
    auto call = track(api_->get(u"/rooms/3/messages"_s));
    QTRY_VERIFY(call->done);
    QCOMPARE(call->apiError()->status(), 401);
    QCOMPARE(refreshes(), 1);
    QCOMPARE(calls().size(), 2);
    QCOMPARE(calls().at(1).header("Authorization"), "Bearer a2");
  }

  void unauthorizedWhileSignedOut()
  {
    signedOut();
    // Signed out, the client has no server of its own: the address is given whole.
    auto call = track(api_->get(base() + u"/api/v1/rooms/3/messages"_s));
    QTRY_VERIFY(call->done);
    QCOMPARE(call->apiError()->status(), 401);
    // Without a session there is no refresh token to spend, so the 401 goes straight to the
    // caller.
    QCOMPARE(refreshes(), 0);
    QVERIFY(!calls().first().hasHeader("Authorization"));
    QCOMPARE(api_->settings().baseUrl, u"/api/v1"_s);
  }

  void aRefreshWithoutConnectionKeepsTheSession()
  {
    signedIn();
    const Session before = *notifier().session();
    tokens_.access = u"already-rotated"_s;
    tokens_.cutRefresh = true;
    auto call = track(api_->get(u"/rooms/3/messages"_s));
    QTRY_VERIFY(call->done);
    // The caller gets the failure of the refresh, not the 401 that led to it. A lost connection
    // says nothing about the refresh token, so the session must stay.
    QCOMPARE(call->apiError()->kind(), ApiError::Kind::Connection);
    QCOMPARE(notifier().session(), std::optional<Session>(before));
    QCOMPARE(f_->stored(), std::optional<Session>(before));

    // The request hook fails the same way when the token is due.
    cleanup();
    // cleanup() drops the window but not the recorded requests; the first half's call would make
    // the check for an empty calls() fail.
    server_.clearRequests();
    signedIn(30);
    tokens_.cutRefresh = true;
    auto due = track(api_->get(u"/rooms/3/messages"_s));
    QTRY_VERIFY(due->done);
    QCOMPARE(due->apiError()->kind(), ApiError::Kind::Connection);
    QVERIFY(calls().isEmpty()); // failed before it went out
    QVERIFY(notifier().signedIn());
  }

  void aRefusedRefreshSignsOut()
  {
    signedIn();
    tokens_.access = u"already-rotated"_s;
    tokens_.refuseAll = true;
    QSignalSpy serverChanged(&notifier(), &SessionNotifier::serverChanged);
    auto call = track(api_->get(u"/rooms/3/messages"_s));
    QTRY_VERIFY(call->done);
    QCOMPARE(call->apiError()->status(), 401);
    QVERIFY(!notifier().signedIn());
    // Signing out takes the server from base() to none, which is one change, however many steps
    // the sign-out has.
    QCOMPARE(serverChanged.count(), 1);
    QVERIFY(f_->waitStored(std::nullopt));
  }

  void aRefusedRefreshAdoptsWhatAnotherWindowStored_data()
  {
    // In both rows r1 is refused, which is the first refresh. With 3600 s left, a9 then serves the
    // replay as it is; with 30 s left it is due, so r9 is exchanged as well and the count is 2.
    QTest::addColumn<int>("storedExpiresIn");
    QTest::addColumn<int>("refreshCount");
    QTest::newRow("fresh: taken as it is") << 3600 << 1;
    QTest::newRow("due: refreshed with its token") << 30 << 2;
  }

  void aRefusedRefreshAdoptsWhatAnotherWindowStored()
  {
    QFETCH(int, storedExpiresIn);
    QFETCH(int, refreshCount);
    signedIn();
    // Another window refreshed first: r1 is spent, r9/a9 are stored.
    const Session other = sessionOn(base(), f_->clock.now(), storedExpiresIn, u"a9"_s, u"r9"_s);
    await(f_->store.write(storedSessionKey(), QString::fromUtf8(other.toJson().toJson())));
    tokens_.access = u"a9"_s;
    tokens_.refresh = u"r9"_s;

    auto call = track(api_->get(u"/rooms/3/messages"_s));
    QTRY_VERIFY(call->done);
    QVERIFY(!call->error);
    QCOMPARE(refreshes(), refreshCount);
    if (refreshCount == 1) {
      QCOMPARE(notifier().session(), std::optional<Session>(other));
      QCOMPARE(calls().constLast().header("Authorization"), "Bearer a9");
    } else {
      const QList<TestRequest> sent = server_.requestsTo("POST", u"/api/v1/auth/refresh"_s);
      QCOMPARE(sent.at(1).jsonObject().value("refresh_token").toString(), u"r9"_s);
      // The server numbers its tokens from its own counter, so the exchange of r9 gives a2 and not
      // a10.
      QCOMPARE(notifier().session()->accessToken, u"a2"_s);
    }
  }

  void aStoredSessionOfAnotherServerIsNeverAdopted()
  {
    signedIn();
    // This session has an hour left and differs from the window's in its tokens, so only the
    // server address can rule it out. Adopting it would send another server's tokens to this one.
    const Session other =
        sessionOn(u"http://other.example"_s, f_->clock.now(), 3600, u"a9"_s, u"r9"_s);
    await(f_->store.write(storedSessionKey(), QString::fromUtf8(other.toJson().toJson())));
    tokens_.access = u"already-rotated"_s;
    tokens_.refuseAll = true;
    auto call = track(api_->get(u"/rooms/3/messages"_s));
    QTRY_VERIFY(call->done);
    QVERIFY(!notifier().signedIn());
  }

  void aDueTokenIsRenewedBeforeTheRequest_data()
  {
    // The two rows enclose the limit: 59 s left counts as due and 61 s does not. Exactly 60 s is
    // not pinned here.
    QTest::addColumn<int>("expiresIn");
    QTest::addColumn<QByteArray>("sentWith");
    QTest::newRow("59 s left") << 59 << QByteArray("Bearer a2");
    QTest::newRow("61 s left") << 61 << QByteArray("Bearer a1");
  }

  void aDueTokenIsRenewedBeforeTheRequest()
  {
    QFETCH(int, expiresIn);
    QFETCH(QByteArray, sentWith);
    signedIn(expiresIn);
    await(api_->get(u"/rooms/3/messages"_s));
    // One request in either row: the renewal comes before the first attempt, not after a 401 and
    // with a replay.
    QCOMPARE(calls().size(), 1);
    QCOMPARE(calls().first().header("Authorization"), sentWith);
    QCOMPARE(refreshes(), sentWith == "Bearer a2" ? 1 : 0);
  }

  void aDueTokenAdoptsAFresherStoredOne()
  {
    signedIn(30);
    const Session other = sessionOn(base(), f_->clock.now(), 3600, u"a9"_s, u"r9"_s);
    await(f_->store.write(storedSessionKey(), QString::fromUtf8(other.toJson().toJson())));
    tokens_.access = u"a9"_s;
    await(api_->get(u"/rooms/3/messages"_s));
    // For a due token the store is read before the server is asked. In the refused case above the
    // store helps only after a refresh has failed, hence a count of at least 1 there and 0 here.
    QCOMPARE(refreshes(), 0);
    QCOMPARE(calls().first().header("Authorization"), "Bearer a9");
    QCOMPARE(notifier().session(), std::optional<Session>(other));
  }

  void aRefreshWithoutRefreshTokenKeepsTheOldOne()
  {
    signedIn(30);
    tokens_.omitRefreshToken = true;
    await(api_->get(u"/rooms/3/messages"_s));
    QCOMPARE(notifier().session()->accessToken, u"a2"_s);
    // The reply has no refresh token, so r1 remains the one to use next. Storing an empty one
    // would leave the session without a way to renew itself.
    QCOMPARE(notifier().session()->refreshToken, u"r1"_s);
    // The expiry is the clock's time plus the reply's expires_in. It can be compared exactly
    // because it comes from f_->clock and not from the system time.
    QCOMPARE(notifier().session()->expiresAt, f_->clock.now().addSecs(3600));
    QVERIFY(f_->waitStored(notifier().session()));
  }

  void aRefreshDescribesTheDevice()
  {
    signedIn();
    // Asked for directly, a refresh goes to the server although a1 still has an hour left.
    await(notifier().refresh());
    const QJsonObject sent =
        server_.requestsTo("POST", u"/api/v1/auth/refresh"_s).constLast().jsonObject();
    QCOMPARE(sent.value("refresh_token").toString(), u"r1"_s);
    // The platform, which the server's list of devices names and draws; the distribution
    // stays the device's name where the computer gives no model of its own.
    QCOMPARE(sent.value("os").toString(), platformName());
#if defined(Q_OS_LINUX)
    QCOMPARE(platformName(), u"Linux"_s);
#endif
    QCOMPARE(sent.value("app_version").toString(), appVersion());
    QCOMPARE(sent.value("device_id").toString(), notifier().deviceId());
    QVERIFY(!sent.value("device_name").toString().isEmpty());
  }

  void signingOutDuringARefreshStaysSignedOut()
  {
    signedIn(30);
    tokens_.refreshDelayMs = 300;
    auto call = track(api_->get(u"/rooms/3/messages"_s));
    // The refresh has to be at the server before the sign-out starts; its answer is then held back
    // for 300 ms and meets a window that is already signed out.
    QVERIFY(server_.waitForRequest("POST", u"/api/v1/auth/refresh"_s));
    await(notifier().logout());
    QTRY_VERIFY(call->done);
    QVERIFY(!notifier().signedIn());
    QVERIFY(f_->waitStored(std::nullopt));
    // waitStored() is content with the first empty look. The pause gives a late write of the
    // refreshed session time to show itself before the store is read again.
    QTest::qWait(50);
    QCOMPARE(f_->stored(), std::nullopt);
  }

  void aWindowClosedDuringARefresh()
  {
    signedIn(30);
    tokens_.refreshDelayMs = 200;
    auto call = track(api_->get(u"/rooms/3/messages"_s));
    QVERIFY(server_.waitForRequest("POST", u"/api/v1/auth/refresh"_s));
    // The client goes before the notifier it was made from. f_ itself stays, and with it the store
    // and the clock, until cleanup().
    api_.reset();
    f_->notifier.reset();
    QTRY_VERIFY(call->done);
    QVERIFY(call->apiError() && call->apiError()->isCancelled());
    QTest::qWait(300); // the refresh reply lands on nothing
  }

  void aLateAnswerOfTheOldServer_data()
  {
    QTest::addColumn<QString>("answer");
    QTest::newRow("refused") << u"refused"_s;
    QTest::newRow("accepted") << u"accepted"_s;
    QTest::newRow("network error") << u"network error"_s;
  }

  // The refresh of server A answers after the user signed in to server B: the answer is about
  // A's session only. B's session stays, in memory and stored; A's waiters get nothing of it.
  void aLateAnswerOfTheOldServer()
  {
    QFETCH(QString, answer);
    signedIn(30); // due: the request hook refreshes before the request goes out
    tokens_.refreshDelayMs = 400;
    // For "accepted" neither flag is set: server A hands out a2/r2, and this valid answer must not
    // replace B's session either.
    tokens_.refuseAll = answer == u"refused";
    tokens_.cutRefresh = answer == u"network error";
    auto call = track(api_->get(u"/rooms/3/messages"_s));
    // Joins the refresh that the request above needs, so server A sees a single exchange for both,
    // as the count further down confirms.
    auto waiter = track(notifier().refresh());
    QVERIFY(server_.waitForRequest("POST", u"/api/v1/auth/refresh"_s));

    ServerInfo info;
    info.url = other_.baseUrl().toString(QUrl::StripTrailingSlash);
    info.name = u"Other"_s;
    // The sign-in has to finish within the 400 ms that A's answer is held back, or the answer
    // would not be late.
    await(notifier().login(info, u"kian"_s, u"pw"_s));
    const std::optional<Session> b = notifier().session();
    QCOMPARE(b->server, info.url);
    // A refresh asked for now is B's own, not a share of A's.
    auto ofB = track(notifier().refresh());

    QTRY_VERIFY(call->done && waiter->done && ofB->done);
    QCOMPARE(refreshes(), 1);
    QVERIFY(!ofB->error);
    // Two levels of optional: the outer one says that the call ended with a value, the inner one
    // that this value is a session and not none.
    QVERIFY(ofB->value && ofB->value->has_value());
    QCOMPARE((*ofB->value)->accessToken, u"b2"_s);
    QCOMPARE(other_.requestsTo("POST", u"/api/v1/auth/refresh"_s).size(), 1);
    const std::optional<Session> renewed = notifier().session();
    QCOMPARE(renewed->server, info.url);
    QCOMPARE(renewed->profile.id, 7);
    QCOMPARE(renewed->accessToken, u"b2"_s);
    QVERIFY(f_->waitStored(renewed));
    // Time for a late write on behalf of server A to land; the store must still hold B's session
    // afterwards.
    QTest::qWait(50);
    QCOMPARE(f_->stored(), renewed);

    // A's waiter: none or a cancellation, never B's session.
    if (waiter->error)
      QVERIFY(waiter->apiError() && waiter->apiError()->isCancelled());
    else
      QCOMPARE(*waiter->value, std::nullopt);
    // A's request never went out with B's token.
    QVERIFY(call->error);
    for (const TestRequest& r : server_.requests())
      QVERIFY2(!r.header("Authorization").startsWith("Bearer b"), r.path.toUtf8());
  }

  // A 401 of server A that arrives after the sign-in to B refreshes nothing of B's and is
  // not replayed with B's token.
  void aLateUnauthorizedOfTheOldServer()
  {
    signedIn();
    server_.route("GET", u"/api/v1/rooms/<id>/messages"_s, [](const TestRequest&) {
      return TestResponse::error(401, u"unauthorized"_s, u"x"_s).withDelay(300);
    });
    auto call = track(api_->get(u"/rooms/3/messages"_s));
    // Makes sure the request left with a1 before the sign-in. Its 401 is held back for 300 ms so
    // that it arrives when the session is already B's.
    QVERIFY(server_.waitForRequest("GET", u"/api/v1/rooms/3/messages"_s));
    ServerInfo info;
    info.url = other_.baseUrl().toString(QUrl::StripTrailingSlash);
    await(notifier().login(info, u"kian"_s, u"pw"_s));

    QTRY_VERIFY(call->done);
    QCOMPARE(call->apiError()->status(), 401);
    QCOMPARE(refreshes(), 0);
    QCOMPARE(other_.requestsTo("POST", u"/api/v1/auth/refresh"_s).size(), 0);
    QCOMPARE(calls().size(), 1);
    // Still b1: a refresh at server B would have made it b2.
    QCOMPARE(notifier().session()->accessToken, u"b1"_s);
  }

  void theClientIsRebuiltOnlyWhenTheServerChanges()
  {
    signedIn();
    // The scope builds its own notifier and client through the providers. The fixture lends only
    // its preferences and store, and api_ plays no part here.
    Scope scope;
    scope.override(sharedPrefsProvider, std::make_unique<SharedPrefs>(f_->prefs));
    scope.override(secureStoreProvider, std::make_unique<SecureStore>(f_->store));
    FakeClock& clock = scope.override(clockProvider, std::make_unique<FakeClock>());
    scope.override(initialSessionProvider,
                   std::make_unique<std::optional<Session>>(sessionOn(base(), clock.now())));
    HttpClient* first = &scope.read(apiClientProvider);
    QCOMPARE(first->settings().baseUrl, base() + u"/api/v1"_s);
    SessionNotifier& session = scope.read(sessionProvider);

    // Profile and server info change while the server address stays. The client must be the same
    // object afterwards, hence the comparison of addresses; the short wait lets a rebuild that is
    // put off to the event loop happen first.
    Profile renamed = session.session()->profile;
    renamed.displayName = u"Renamed"_s;
    session.updateProfile(renamed);
    session.updateInfo(session.session()->info);
    QTest::qWait(20);
    QCOMPARE(&scope.read(apiClientProvider), first);

    // A request in flight on the old client when the user signs out ends cancelled.
    server_.reply("GET", u"/api/v1/slow"_s,
                  TestResponse::json(200, QJsonObject{}).withDelay(60'000));
    // The reply is held back for 60 s, longer than QTRY_VERIFY waits by default, so only a
    // cancellation can end this call in time.
    auto pending = track(first->get(u"/slow"_s));
    QVERIFY(server_.waitForRequest("GET", u"/api/v1/slow"_s));
    QSignalSpy invalidated(&scope, &Scope::invalidated);
    await(session.logout());
    QTRY_COMPARE(invalidated.count(), 1);
    QTRY_VERIFY(pending->done);
    QVERIFY(pending->apiError()->isCancelled());
    // Read from the scope again, since `first` points to the client of the ended session. Signed
    // out, the base is the bare path with no server in front.
    QCOMPARE(scope.read(apiClientProvider).settings().baseUrl, u"/api/v1"_s);
    scope.dispose();
  }
};

int runRefreshTests(int argc, char** argv)
{
  // There is no main() here, so these tests can share a binary with the other run functions
  // declared in session_fixture.h. The result is 0 when no test failed.
  TestRefresh test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_refresh.moc"
