// Bridges against the loopback server's bridge world: the readers of texts and errors, the
// records, the provisioning calls and their paths, the networks list and the two providers.

#include "await.h"
#include "features/bridges/bridges.h"
#include "features/bridges/bridges_api.h"
#include "net/api_client.h"
#include "support/signed_in_window.h"
#include "support/worlds/bridge_world.h"
#include "test_server.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

OrderedJson parsed(const QByteArray& json)
{
  return OrderedJson::parse(json);
}

/// The error a failed call threw, or none.
template <typename T> std::optional<ApiError> failureOf(QCoro::Task<T>&& task)
{
  // Only ApiError is turned into a value; an exception of another type leaves this function and
  // fails the test. The result of a successful call is dropped.
  try {
    await(std::move(task));
  } catch (const ApiError& e) {
    return e;
  }
  return std::nullopt;
}

} // namespace

// Each test runs against a signed-in window of its own, whose loopback server is given bridge
// replies by a BridgeWorld. The early tests look at single readers and calls, the later ones at
// the two providers built on them.
class TestBridges : public QObject
{
  Q_OBJECT

  std::unique_ptr<SignedInWindow> w_;
  // Built on the server inside `w_`, so it is made after the window and has to go before it.
  std::unique_ptr<BridgeWorld> bridges_;

  // A new object for each call. Where a test keeps the task, as errorOfATimeOut and stepWaitsLong
  // do, this object is gone while the request is still running, so a call must not use its
  // BridgesApi after it first suspends.
  BridgesApi api() { return BridgesApi(w_->scope.read(apiClientProvider)); }

  /// The paths of the requests under /api/v1/bridges/, as they came (percent-decoded).
  QList<TestRequest> bridgeRequests() const
  {
    QList<TestRequest> out;
    for (const TestRequest& r : w_->server.requests()) {
      // The prefix has no closing slash, so the request for the networks list itself is included.
      if (r.path.startsWith(u"/api/v1/bridges"_s))
        out << r;
    }
    return out;
  }

  // Counts the loads of one network's logins as the server saw them, which tells an answer kept by
  // the provider from one that was fetched again.
  int whoamiCount(const QString& network) const
  {
    int n = 0;
    for (const TestRequest& r : bridgeRequests())
      n += r.path == u"/api/v1/bridges/"_s + network + u"/provision/v3/whoami"_s ? 1 : 0;
    return n;
  }

private slots:
  // Runs before every test and every data row, so scripted failures and recorded requests do not
  // carry over.
  void init()
  {
    w_ = std::make_unique<SignedInWindow>();
    bridges_ = std::make_unique<BridgeWorld>(w_->server);
  }

  void cleanup()
  {
    // The reverse of init: the world refers to the window's server and must not outlive it.
    bridges_.reset();
    w_.reset();
  }

  // The reading order shown by the rows is: a plain text as it is, then the members "fa" and "en",
  // then the first member that is a text, else nothing.
  void text_data()
  {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << QByteArray(R"("Phone")") << u"Phone"_s;
    QTest::newRow("fa and en") << QByteArray(R"({"en":"Phone","fa":"تلفن"})") << u"تلفن"_s;
    QTest::newRow("en only") << QByteArray(R"({"de":1,"en":"Phone"})") << u"Phone"_s;
    // "ru" comes first in the document and wins. A QJsonObject sorts its keys and would put "de"
    // first, so the reply has to be read with its order kept.
    QTest::newRow("first text member")
        << QByteArray(R"({"ru":"Телефон","de":"Telefon"})") << u"Телефон"_s;
    // A value of the wrong type is passed over, not turned into the text "3".
    QTest::newRow("fa a number") << QByteArray(R"({"fa":3,"en":"Phone"})") << u"Phone"_s;
    QTest::newRow("no text member") << QByteArray(R"({"fa":null,"en":[]})") << QString();
    QTest::newRow("number") << QByteArray("12") << QString();
    QTest::newRow("null") << QByteArray("null") << QString();
    QTest::newRow("list") << QByteArray(R"(["Phone"])") << QString();
  }

  // The same in both languages: the order fa, en is the reader's own.
  void text()
  {
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    // QCOMPARE treats a null and an empty QString as equal, so the rows do not tell the two apart.
    QCOMPARE(bridgeText(parsed(json)), expected);
  }

  // "error" is read first, and "message" is read when "error" is missing or null. Any other
  // "error", even an empty or unusable one, ends the search, so "message" does not replace it.
  void error_data()
  {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("error and errcode")
        << 400 << QByteArray(R"({"error":"Wrong code","errcode":"FI.MAU.BAD_CODE"})")
        << u"Wrong code"_s;
    QTest::newRow("message only") << 500 << QByteArray(R"({"message":"Bridge is down"})")
                                  << u"Bridge is down"_s;
    QTest::newRow("error null, message")
        << 502 << QByteArray(R"({"error":null,"message":"M"})") << u"M"_s;
    // An empty "error" is present, so the result is empty although a message stands beside it.
    QTest::newRow("empty error") << 400 << QByteArray(R"({"error":"","message":"not read"})")
                                 << QString();
    QTest::newRow("object error") << 400
                                  << QByteArray(R"({"error":{"code":"x"},"message":"not read"})")
                                  << QString();
    QTest::newRow("numeric error") << 400 << QByteArray(R"({"error":5})") << QString();
    QTest::newRow("a list") << 400 << QByteArray(R"(["error"])") << QString();
    QTest::newRow("not json") << 502 << QByteArray("<html>Bad gateway</html>") << QString();
  }

  void error()
  {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    // The content type follows the body, so the HTML row arrives as a gateway's error page would
    // and not as broken JSON.
    TestResponse reply = TestResponse::text(
        status, QString::fromUtf8(body), body.startsWith('<') ? "text/html" : "application/json");
    // Replaces the answer to the next whoami request, which is the request bridgeLogins sends
    // below.
    bridges_->failNext(u"whoami"_s, reply);
    const std::optional<ApiError> e = failureOf(api().bridgeLogins(u"telegram"_s));
    QVERIFY(e);
    QCOMPARE(bridgeError(*e), expected);
    // The overload for a caught exception must find the same ApiError inside and give the same
    // text.
    QCOMPARE(bridgeError(std::make_exception_ptr(*e)), expected);
  }

  // Failures without a server's answer have no text for the user: the internal "no answer" and
  // "odd" must not come through. A foreign exception and a null exception pointer are accepted
  // too.
  void errorOfOtherFailures()
  {
    QCOMPARE(bridgeError(ApiError::timeout(u"no answer"_s)), QString());
    QCOMPARE(bridgeError(ApiError::format(u"odd"_s)), QString());
    QCOMPARE(bridgeError(std::runtime_error("other")), QString());
    QCOMPARE(bridgeError(std::exception_ptr()), QString());
  }

  // A call that gets no answer in time fails with no message of its own.
  void errorOfATimeOut()
  {
    // Works on a copy, so the window's own client keeps its time-outs. 200 ms lies well below the
    // 300 ms by which the clock is moved further down.
    HttpClient::Settings settings = w_->scope.read(apiClientProvider).settings();
    settings.receiveTimeoutMs = 200;
    HttpClient client(*w_->clock, settings);
    // A normal call first, which proves that this client works. It is also why the wait below
    // looks for two requests and not one.
    QCOMPARE(await(BridgesApi(client).bridgeFlows(u"telegram"_s)).size(), 3);
    bridges_->delayMs = 60'000;
    auto task = BridgesApi(client).bridgeFlows(u"telegram"_s);
    // The clock may move once the request has reached the server; moved earlier, the time could
    // run out in a different phase of the call.
    QVERIFY(w_->waitUntil([&] {
      return w_->server.requestsTo("GET", u"/api/v1/bridges/telegram/provision/v3/login/flows"_s)
                 .size() == 2;
    }));
    // Past the connect phase, then past the receive time-out.
    w_->clock->advance(settings.connectTimeoutMs);
    w_->clock->advance(300);
    const std::optional<ApiError> e = failureOf(std::move(task));
    QVERIFY(e);
    QCOMPARE(e->kind(), ApiError::Kind::Timeout);
    QCOMPARE(bridgeError(*e), QString());
  }

  void steps()
  {
    // The demo's phone flow: two forms, then done.
    LoginStep step = await(api().bridgeLoginStart(u"telegram"_s, u"phone"_s));
    QCOMPARE(step.type, u"user_input"_s);
    QCOMPARE(step.loginId, u"login-1"_s);
    QCOMPARE(step.instructions, u"شماره تلفن‌تان را وارد کنید"_s);
    const QList<OrderedJson> fields = step.list(u"user_input"_s);
    QCOMPARE(fields.size(), 1);
    QCOMPARE(fields.first().value(u"id"_s).toString(), u"phone_number"_s);
    // A part the step does not have reads as an empty object, and a missing list as an empty list,
    // so callers need no check of their own.
    QCOMPARE(step.part(u"cookies"_s), OrderedJson::object());
    QVERIFY(step.list(u"cookies"_s).isEmpty());

    // The world leaves the login id out of the next steps: the submitted one is kept.
    bridges_->setSteps(u"telegram"_s, u"phone"_s,
                       {QJsonObject{{"type", "user_input"}, {"step_id", "s/1"}},
                        QJsonObject{{"type", "user_input"}, {"step_id", "s2"}, {"login_id", "own"}},
                        QJsonObject{{"type", "complete"}, {"step_id", "done"}}});
    step = await(api().bridgeLoginStart(u"telegram"_s, u"phone"_s));
    QCOMPARE(step.stepId, u"s/1"_s);
    step = await(api().bridgeLoginStep(
        u"telegram"_s, step, OrderedJson::object().insert(u"phone_number"_s, u"+98912"_s)));
    // The submitted id is a fallback: an id in the reply takes precedence over it.
    QCOMPARE(step.loginId, u"own"_s); // its own replaces it
    QCOMPARE(bridges_->submitted().last(), (QJsonObject{{"phone_number", "+98912"}}));
    // Submitted without fields, which must reach the server as an empty object; the last check of
    // this test looks at that.
    const LoginStep last = await(api().bridgeLoginStep(u"telegram"_s, step));
    QCOMPARE(last.type, u"complete"_s);
    QCOMPARE(last.loginId, u"own"_s);
    QCOMPARE(bridges_->submitted().last(), QJsonObject());
  }

  // A null "login_id" has to count as missing. Otherwise the second step would lose its login, and
  // the third could not be submitted for it.
  void stepKeepsTheSubmittedLogin()
  {
    bridges_->setSteps(
        u"telegram"_s, u"phone"_s,
        {QJsonObject{{"type", "user_input"}, {"step_id", "one"}},
         QJsonObject{{"type", "user_input"}, {"step_id", "two"}, {"login_id", QJsonValue::Null}},
         QJsonObject{{"type", "complete"}, {"step_id", "three"}}});
    LoginStep step = await(api().bridgeLoginStart(u"telegram"_s, u"phone"_s));
    step = await(api().bridgeLoginStep(u"telegram"_s, step));
    QCOMPARE(step.stepId, u"two"_s);
    // The kept id is written into the raw document as well, so both ways of reading the step
    // agree.
    QCOMPARE(step.loginId, step.raw.value(u"login_id"_s).toString());
    // Two empty texts would have passed the comparison above, so the id is also checked for being
    // there.
    QVERIFY(!step.loginId.isEmpty());
  }

  // Every id goes as one segment: a login "a/b c" and a step "s/1" arrive whole; ordinary
  // ids go byte for byte.
  void paths()
  {
    // Made by hand, because the path is built from these three fields and no login has to be
    // started for it.
    LoginStep step;
    step.loginId = u"a/b c"_s;
    step.stepId = u"s/1"_s;
    step.type = u"user_input"_s;
    QString loginSeen, stepSeen, typeSeen;
    // Each placeholder takes one path segment. An unescaped "/" in an id would give extra
    // segments, and the request would not match the route.
    w_->server.route("POST", u"/api/v1/bridges/telegram/provision/v3/login/step/<l>/<s>/<t>"_s,
                     [&](const TestRequest& r) {
                       // The handler writes to locals of this test by reference, so no step
                       // request may arrive after the test function has returned.
                       loginSeen = r.params.value(u"l"_s);
                       stepSeen = r.params.value(u"s"_s);
                       typeSeen = r.params.value(u"t"_s);
                       return TestResponse::json(200, QJsonObject{{"type", "complete"}});
                     });
    const LoginStep next = await(api().bridgeLoginStep(u"telegram"_s, step));
    QCOMPARE(loginSeen, u"a/b c"_s);
    QCOMPARE(stepSeen, u"s/1"_s);
    QCOMPARE(typeSeen, u"user_input"_s);
    QCOMPARE(next.loginId, u"a/b c"_s);

    HttpRequest request;
    request.path = bridgePath(u"telegram"_s, u"login/step/"_s + pathSegment(u"a/b c"_s));
    const QUrl sent = w_->scope.read(apiClientProvider).urlOf(request);
    // FullyEncoded shows the address as sent: "a/b c" has to appear as a%2Fb%20c. A decoded form
    // would hide whether the slash had been escaped.
    QVERIFY(sent.toString(QUrl::FullyEncoded)
                .endsWith(u"/api/v1/bridges/telegram/provision/v3/login/step/a%2Fb%20c"_s));
    // bridgePath leaves out "/api/v1", which the client puts in front, as the check above shows.
    // Ordinary ids pass through unchanged.
    QCOMPARE(bridgePath(u"telegram"_s, u"login/start/qr"_s),
             u"/bridges/telegram/provision/v3/login/start/qr"_s);

    bridges_->setLogins(u"telegram"_s, {QJsonObject{{"id", "a/b"}}});
    await(api().bridgeLogout(u"telegram"_s, u"a/b"_s));
    // One entry "a/b" proves that the id arrived whole; cut at the slash, it would have been
    // another login.
    QCOMPARE(bridges_->loggedOut(), QStringList{u"a/b"_s});
    await(api().bridgeLoginCancel(u"telegram"_s, u"x/y"_s));
    QCOMPARE(bridges_->cancelled(), QStringList{u"x/y"_s});
  }

  // Only a step's call waits long: the others keep the client's receive time-out.
  void stepWaitsLong()
  {
    // Makes the world hold back its answer to a waiting step until release() is called.
    bridges_->holdWaits = true;
    LoginStep step = await(api().bridgeLoginStart(u"whatsapp"_s, u"qr"_s));
    QCOMPARE(step.type, u"display_and_wait"_s);
    bool done = false;
    LoginStep next;
    // Kept alive while it waits: its captures are used after the wait.
    const auto submit = [&]() -> QCoro::Task<> {
      // The coroutine starts running as soon as it is called, so the request is on its way before
      // submit() returns its task.
      QCoro::Task<LoginStep> request = api().bridgeLoginStep(u"whatsapp"_s, step);
      next = co_await std::move(request);
      done = true;
    };
    QCoro::Task<> wait = submit();
    QVERIFY(w_->waitUntil([&] {
      return !w_->server
                  .requestsTo("POST", u"/api/v1/bridges/whatsapp/provision/v3/login/step/"_s +
                                          step.loginId + u"/fi.mau.whatsapp.qr/display_and_wait"_s)
                  .isEmpty();
    }));
    // Past the client's 30 s, inside the step's 600 s.
    w_->clock->advance(120'000);
    // Moving the clock by 120 s passes the 30 s limit fourfold. The real 50 ms then give a
    // time-out, had one fired, the chance to finish the call before `done` is checked.
    QTest::qWait(50);
    QVERIFY(!done);
    bridges_->release();
    QVERIFY(w_->waitUntil([&] { return done; }));
    QCOMPARE(next.type, u"complete"_s);
    // Completing the flow has added a login to the world, which had none for this network.
    QCOMPARE(bridges_->logins(u"whatsapp"_s).size(), 1);
  }

  // A missing or null list means no logins, but a value of the wrong type is a format error. One
  // bad element fails the whole reply, so a caller does not mistake a partial list for a complete
  // one.
  void whoami_data()
  {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("no logins") << QByteArray("{}") << false << QStringList();
    QTest::newRow("null logins") << QByteArray(R"({"logins":null})") << false << QStringList();
    // A numeric id is read as text, 42 as "42", and an element without an id is kept with an empty
    // one.
    QTest::newRow("numeric id") << QByteArray(R"({"logins":[{"id":42},{"id":"x"},{}]})") << false
                                << QStringList{u"42"_s, u"x"_s, QString()};
    QTest::newRow("an element not an object")
        << QByteArray(R"({"logins":[{"id":1},7]})") << true << QStringList();
    QTest::newRow("logins not a list") << QByteArray(R"({"logins":{}})") << true << QStringList();
    QTest::newRow("a list") << QByteArray("[]") << true << QStringList();
  }

  void whoami()
  {
    QFETCH(QByteArray, reply);
    QFETCH(bool, fails);
    QFETCH(QStringList, ids);
    // QJsonDocument::fromJson takes an object or an array at the top, so each reply of the table
    // has to be one of these.
    bridges_->setWhoamiReply(u"telegram"_s,
                             QJsonDocument::fromJson(reply).isObject()
                                 ? QJsonValue(QJsonDocument::fromJson(reply).object())
                                 : QJsonValue(QJsonDocument::fromJson(reply).array()));
    if (fails) {
      const std::optional<ApiError> e = failureOf(api().bridgeLogins(u"telegram"_s));
      QVERIFY(e);
      QCOMPARE(e->kind(), ApiError::Kind::Format);
      return;
    }
    QStringList got;
    for (const BridgeLogin& l : await(api().bridgeLogins(u"telegram"_s))) {
      // The reply does not name the network; each login gets it from the call's argument.
      QCOMPARE(l.network, u"telegram"_s);
      got << l.id;
    }
    QCOMPARE(got, ids);
  }

  // The fields are looked for inside "state" first and at the top level when that is missing. The
  // message is the human text if there is one, else the error code, and a login with neither is
  // still valid.
  void loginState_data()
  {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("message");
    QTest::newRow("in state") << QByteArray(R"({"state":{"state_event":"CONNECTED"}})")
                              << u"CONNECTED"_s << QString();
    QTest::newRow("top level") << QByteArray(R"({"state_event":"BACKFILLING"})") << u"BACKFILLING"_s
                               << QString();
    // Both places are filled and the inner one wins, so "X" must not show up.
    QTest::newRow("state wins")
        << QByteArray(R"({"state":{"state_event":"CONNECTING"},"state_event":"X"})")
        << u"CONNECTING"_s << QString();
    QTest::newRow("message")
        << QByteArray(
               R"({"state":{"state_event":"BAD_CREDENTIALS","message":"Log in again","error":"tg-auth"}})")
        << u"BAD_CREDENTIALS"_s << u"Log in again"_s;
    QTest::newRow("error as message")
        << QByteArray(R"({"state":{"state_event":"TRANSIENT_DISCONNECT","error":"tg-timeout"}})")
        << u"TRANSIENT_DISCONNECT"_s << u"tg-timeout"_s;
    QTest::newRow("neither") << QByteArray("{}") << QString() << QString();
  }

  void loginState()
  {
    QFETCH(QByteArray, json);
    QFETCH(QString, event);
    QFETCH(QString, message);
    const BridgeLogin login = BridgeLogin::fromJson(u"telegram"_s, parsed(json));
    QCOMPARE(login.stateEvent, event);
    QCOMPARE(login.stateMessage, message);
  }

  // The title is the first usable text, going from the profile's name to the login's name, the
  // other profile fields and finally the id. Empty texts and values of another type are passed
  // over.
  void titles_data()
  {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("title");
    QTest::newRow("profile name in languages")
        << QByteArray(R"({"id":1,"name":"n","profile":{"name":{"en":"Sara","fa":"سارا"}}})")
        << u"سارا"_s;
    QTest::newRow("login name") << QByteArray(R"({"id":1,"name":"Work","profile":{"name":""}})")
                                << u"Work"_s;
    QTest::newRow("username") << QByteArray(
                                     R"({"id":1,"profile":{"username":"sara","phone":"+98"}})")
                              << u"sara"_s;
    // The phone is a number, not a text, so the title moves on to the email instead of showing
    // 98912.
    QTest::newRow("phone as a number passed over")
        << QByteArray(R"({"id":1,"profile":{"phone":98912,"email":"s@x.org"}})") << u"s@x.org"_s;
    // With no usable name left, the id closes the search and is turned into text even when it is a
    // number.
    QTest::newRow("only the id") << QByteArray(R"({"id":42,"name":"","profile":{"phone":98912}})")
                                 << u"42"_s;
    QTest::newRow("no profile") << QByteArray(R"({"id":"tg-7"})") << u"tg-7"_s;
  }

  // The same in both languages.
  void titles()
  {
    QFETCH(QByteArray, json);
    QFETCH(QString, title);
    QCOMPARE(BridgeLogin::fromJson(u"telegram"_s, parsed(json)).title(), title);
  }

  void flows()
  {
    const QList<LoginFlow> flows = await(api().bridgeFlows(u"telegram"_s));
    QCOMPARE(flows.size(), 3);
    QCOMPARE(flows.at(0).id, u"phone"_s);
    QCOMPARE(flows.at(0).name, u"شماره تلفن"_s);
    QVERIFY(flows.at(0).requiredCapabilities.isEmpty());
    QCOMPARE(flows.at(2).requiredCapabilities, QStringList{u"bot_login"_s});
  }

  // Flows are read more strictly than logins: a flow id must be a text, so 4 is an error here,
  // while a login id of 42 is accepted. Two rows start with a good flow to show that it is not
  // returned alone.
  void flowsOfTheWrongShape_data()
  {
    QTest::addColumn<QJsonArray>("flows");
    QTest::newRow("numeric id") << QJsonArray{QJsonObject{{"id", "qr"}}, QJsonObject{{"id", 4}}};
    QTest::newRow("no id") << QJsonArray{QJsonObject{{"name", "QR"}}};
    QTest::newRow("not an object") << QJsonArray{QJsonObject{{"id", "qr"}}, u"phone"_s};
  }

  // No partial list.
  void flowsOfTheWrongShape()
  {
    QFETCH(QJsonArray, flows);
    bridges_->setFlows(u"telegram"_s, flows);
    const std::optional<ApiError> e = failureOf(api().bridgeFlows(u"telegram"_s));
    QVERIFY(e);
    QCOMPARE(e->kind(), ApiError::Kind::Format);
  }

  void networks()
  {
    const Bridges list = await(api().bridges());
    QCOMPARE(list.networks.size(), 4);
    QCOMPARE(list.networks.at(0),
             (BridgeNetworkInfo{.network = u"telegram"_s, .botId = 9101, .provisioning = true}));
    // This network has no provisioning; loginsProviderFails relies on that to get a 404.
    QCOMPARE(list.networks.at(3),
             (BridgeNetworkInfo{.network = u"bale"_s, .botId = 9104, .provisioning = false}));
  }

  // Missing optional members fall back to bot id 0 and no provisioning, while a member that is
  // present with the wrong type fails the whole reply.
  void networksOfOddReplies_data()
  {
    QTest::addColumn<QJsonValue>("reply");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("count");
    QTest::newRow("empty object") << QJsonValue(QJsonObject()) << false << 0;
    QTest::newRow("null networks")
        << QJsonValue(QJsonObject{{"networks", QJsonValue::Null}}) << false << 0;
    QTest::newRow("only network")
        << QJsonValue(QJsonObject{{"networks", QJsonArray{QJsonObject{{"network", "signal"}}}}})
        << false << 1;
    // A text name is accepted but makes no difference to the entry, which must equal the one built
    // from the network alone.
    QTest::newRow("a text name") << QJsonValue(QJsonObject{
                                        {"networks", QJsonArray{QJsonObject{{"network", "signal"},
                                                                            {"name", "Signal"}}}}})
                                 << false << 1;
    QTest::newRow("an element without network")
        << QJsonValue(QJsonObject{{"networks", QJsonArray{QJsonObject{{"network", "signal"}},
                                                          QJsonObject{{"bot_id", 3}}}}})
        << true << 0;
    QTest::newRow("a numeric name")
        << QJsonValue(QJsonObject{
               {"networks", QJsonArray{QJsonObject{{"network", "signal"}, {"name", 5}}}}})
        << true << 0;
    QTest::newRow("a text bot id")
        << QJsonValue(QJsonObject{
               {"networks", QJsonArray{QJsonObject{{"network", "signal"}, {"bot_id", "7"}}}}})
        << true << 0;
    QTest::newRow("not an object") << QJsonValue(QJsonArray{}) << true << 0;
  }

  // A failed call here is an empty list for the provider.
  void networksOfOddReplies()
  {
    QFETCH(QJsonValue, reply);
    QFETCH(bool, fails);
    QFETCH(int, count);
    bridges_->setBridgesReply(reply);
    if (fails) {
      QVERIFY(failureOf(api().bridges()));
    } else {
      const Bridges list = await(api().bridges());
      QCOMPARE(list.networks.size(), count);
      if (count == 1)
        QCOMPARE(list.networks.first(),
                 (BridgeNetworkInfo{.network = u"signal"_s, .botId = 0, .provisioning = false}));
    }
    // The provider reads the same odd reply by itself. Where the direct call threw, it must still
    // end with a value, an empty list, which is why such rows have a count of 0.
    BridgesNotifier& provider = w_->scope.read(bridgesProvider);
    QVERIFY(w_->waitUntil([&] { return provider.value().has_value(); }));
    QCOMPARE(provider.value()->networks.size(), count);
  }

  void providerNeverFails()
  {
    bridges_->failNext(u"bridges"_s, BridgeWorld::bridgeFailure(500, u"down"_s, u"M_UNKNOWN"_s));
    BridgesNotifier& provider = w_->scope.read(bridgesProvider);
    // No value yet means "still loading", which differs from a loaded list without networks.
    QVERIFY(!provider.value());
    QVERIFY(w_->waitUntil([&] { return provider.value().has_value(); }));
    QVERIFY(provider.value()->isEmpty());
    // Set up before reload() so that the signal cannot be missed. The scripted failure was used up
    // by the first load, so this one gets the world's four networks.
    QSignalSpy changed(&provider, &BridgesNotifier::changed);
    provider.reload();
    QVERIFY(changed.wait());
    QCOMPARE(provider.value()->networks.size(), 4);
  }

  void providersSignedOut()
  {
    // The world has to go before the window it is attached to is replaced in the next line, just
    // as in cleanup.
    bridges_.reset();
    w_ = std::make_unique<SignedInWindow>(WindowOptions{.signedIn = false});
    bridges_ = std::make_unique<BridgeWorld>(w_->server);
    BridgesNotifier& networks = w_->scope.read(bridgesProvider);
    // Signed out, the value is there at the first read, without a wait, because there is nothing
    // to load.
    QVERIFY(networks.value());
    QVERIFY(networks.value()->isEmpty());
    BridgeLoginsNotifier& logins = w_->scope.read(bridgeLoginsProvider);
    const BridgeLoginsEntry& entry = logins.entry(u"telegram"_s);
    QVERIFY(!entry.loading);
    QVERIFY(entry.logins.isEmpty());
    QVERIFY(!entry.error);
    // Reloading everything must not lead to a request either. The wait below gives a wrongly sent
    // one time to reach the server.
    logins.invalidateAll();
    QTest::qWait(50);
    QVERIFY(bridgeRequests().isEmpty());
  }

  void loginsProvider()
  {
    BridgeLoginsNotifier& logins = w_->scope.read(bridgeLoginsProvider);
    // Asking for an entry is what starts its load, and the first answer says that it is loading.
    QVERIFY(logins.entry(u"telegram"_s).loading);
    QVERIFY(logins.entry(u"whatsapp"_s).loading);
    QVERIFY(w_->waitUntil([&] {
      return !logins.entry(u"telegram"_s).loading && !logins.entry(u"whatsapp"_s).loading;
    }));
    QCOMPARE(logins.entry(u"telegram"_s).logins.size(), 1);
    QCOMPARE(logins.entry(u"telegram"_s).logins.first().title(), u"سارا (کار)"_s);
    QVERIFY(logins.entry(u"whatsapp"_s).logins.isEmpty());
    // Kept: asking again asks nothing.
    (void)logins.entry(u"telegram"_s);
    QCOMPARE(whoamiCount(u"telegram"_s), 1);

    // One key: only it reloads.
    bridges_->setLogins(u"telegram"_s, {});
    // Reloads the named network and leaves the kept answer of the other one alone, so the counts
    // become 2 and 1.
    logins.invalidate(u"telegram"_s);
    QVERIFY(w_->waitUntil([&] { return !logins.entry(u"telegram"_s).loading; }));
    QVERIFY(logins.entry(u"telegram"_s).logins.isEmpty());
    QCOMPARE(whoamiCount(u"telegram"_s), 2);
    QCOMPARE(whoamiCount(u"whatsapp"_s), 1);

    // All of them.
    logins.invalidateAll();
    QVERIFY(w_->waitUntil([&] {
      return !logins.entry(u"telegram"_s).loading && !logins.entry(u"whatsapp"_s).loading;
    }));
    // Telegram was loaded by the first question, by invalidate and by invalidateAll, which makes
    // 3. Whatsapp missed the middle one and stands at 2.
    QCOMPARE(whoamiCount(u"telegram"_s), 3);
    QCOMPARE(whoamiCount(u"whatsapp"_s), 2);
    // A network never asked for is not loaded by either.
    QCOMPARE(whoamiCount(u"instagram"_s), 0);
  }

  void loginsProviderFails()
  {
    bridges_->failNext(u"whoami"_s,
                       BridgeWorld::messageFailure(502, u"The bridge is not answering"_s));
    BridgeLoginsNotifier& logins = w_->scope.read(bridgeLoginsProvider);
    (void)logins.entry(u"telegram"_s);
    QVERIFY(w_->waitUntil([&] { return !logins.entry(u"telegram"_s).loading; }));
    // The failure is kept in the entry and not thrown at the reader; bridgeError then takes the
    // text to show from it.
    QVERIFY(logins.entry(u"telegram"_s).error);
    QCOMPARE(bridgeError(*logins.entry(u"telegram"_s).error), u"The bridge is not answering"_s);
    // A network without provisioning fails too (the bridge is not there).
    (void)logins.entry(u"bale"_s);
    QVERIFY(w_->waitUntil([&] { return !logins.entry(u"bale"_s).loading; }));
    QCOMPARE(logins.entry(u"bale"_s).error->status(), 404);
    // The failure was scripted for one request, so the reload succeeds, and the good answer has to
    // clear the old error.
    logins.invalidate(u"telegram"_s);
    QVERIFY(w_->waitUntil([&] { return !logins.entry(u"telegram"_s).loading; }));
    QVERIFY(!logins.entry(u"telegram"_s).error);
    QCOMPARE(logins.entry(u"telegram"_s).logins.size(), 1);
  }

  void adminCalls()
  {
    // The admin paths are answered by replies set on the server here, so the test fixes both the
    // shape that is read and the bodies that are sent.
    w_->server.replyJson("GET", u"/api/v1/admin/bridges"_s, 200,
                         QJsonObject{{"networks", QJsonArray{QJsonObject{{"network", "telegram"},
                                                                         {"enabled", true}}}}});
    w_->server.replyJson("GET", u"/api/v1/admin/bridges/access"_s, 200,
                         QJsonArray{QJsonObject{{"id", 7}, {"networks", QJsonArray{"*"}}}});
    w_->server.replyJson("PUT", u"/api/v1/admin/bridges/<network>"_s, 200, QJsonObject{});
    w_->server.replyJson("PUT", u"/api/v1/admin/users/<id>/bridges"_s, 200, QJsonObject{});
    const OrderedJson all = await(api().adminBridges());
    QCOMPARE(all.value(u"networks"_s).at(0).value(u"network"_s).toString(), u"telegram"_s);
    const QList<OrderedJson> people = await(api().adminBridgeAccess());
    QCOMPARE(people.size(), 1);
    await(api().adminSetBridge(u"telegram"_s, false));
    await(api().adminSetBridgeAccess(7, {u"telegram"_s, u"whatsapp"_s}));
    // The recorded request bodies are the real check, as the replies to both PUT calls are empty
    // objects.
    QCOMPARE(w_->server.requestsTo("PUT", u"/api/v1/admin/bridges/telegram"_s).first().jsonObject(),
             (QJsonObject{{"enabled", false}}));
    QCOMPARE(w_->server.requestsTo("PUT", u"/api/v1/admin/users/7/bridges"_s).first().jsonObject(),
             (QJsonObject{{"networks", QJsonArray{"telegram", "whatsapp"}}}));

    // Takes the place of the earlier reply. The first person is well formed, but the bare 3 after
    // it must fail the call instead of being skipped.
    w_->server.replyJson("GET", u"/api/v1/admin/bridges/access"_s, 200,
                         QJsonArray{QJsonObject{{"id", 7}}, 3});
    QVERIFY(failureOf(api().adminBridgeAccess()));
  }
};

// Runs with a QCoreApplication and no GUI, so nothing in these tests may create a QWindow.
QTEST_GUILESS_MAIN(TestBridges)
#include "tst_bridges.moc"
