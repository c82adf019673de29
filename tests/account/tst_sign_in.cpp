// Sign-in calls of SessionNotifier against the loopback server: outcomes per endpoint and
// status, bad replies, the stored session, guest join and sign-out.

#include "account/session_notifier.h"
#include "account/stored_session.h"
#include "await.h"
#include "base/app_info.h"
#include "outcome.h"
#include "platform/device_info.h"
#include "session_fixture.h"
#include "test_server.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

// Lets a TestResponse travel in a QVariant, which addColumn and QFETCH need for the reply columns.
Q_DECLARE_METATYPE(quorel::test::TestResponse)

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// A complete successful sign-in reply, with the lifetime in seconds. The bad-reply rows start from
// it and spoil one member each.
QJsonObject tokens(const QString& access = u"access-1"_s, int expiresIn = 3600)
{
  return {{"access_token", access},
          {"refresh_token", "refresh-1"},
          {"expires_in", expiresIn},
          {"user", QJsonObject{{"id", 42}, {"username", "sara"}}}};
}

/// What a sign-in call ended with, as one word.
template <typename T> QString outcomeWord(QCoro::Task<T>&& task)
{
  // Turning exceptions into words lets one table column hold successes and failures alike. An
  // exception type not listed here passes on to the caller.
  try {
    await(std::move(task));
    return u"ok"_s;
  } catch (const OtpWait& w) {
    return u"wait %1"_s.arg(w.seconds);
  } catch (const LoginFailure& f) {
    // Rejection is looked at first, so a failure with both flags set would read "rejected".
    if (f.rejected)
      return u"rejected"_s;
    return f.smsFailed ? u"sms failed"_s : u"failed"_s;
  } catch (const NotQuorelServer&) {
    return u"not quorel"_s;
  } catch (const ApiError& e) {
    // A reply that could not be understood is kept apart from the other API errors, because
    // badReplies expects exactly that word.
    return e.kind() == ApiError::Kind::Format ? u"format"_s : u"api error"_s;
  }
}

} // namespace

// Each test gets a new notifier with its own store and clock, while the loopback server runs on
// through the suite. The tests set its routes, make a call and then look at the outcome, the
// requests received and the stored session.
class TestSignIn : public QObject
{
  Q_OBJECT

private:
  TestServer server_;
  // Made in init and dropped in cleanup, so it is null between tests.
  std::unique_ptr<NotifierFixture> f_;

  // Needs a living notifier, so it must not be called after a test has reset f_->notifier.
  SessionNotifier& notifier() { return *f_->notifier; }
  QString base() const { return server_.baseUrl().toString(); }
  // Points the calls at the loopback server. The other members keep their defaults, and
  // loginSignsInAndStores expects the session to hold this same value.
  ServerInfo info() const
  {
    ServerInfo i;
    i.url = base();
    i.name = u"Test"_s;
    return i;
  }

private slots:
  // Listens once, so the address stays the same for the whole suite.
  void initTestCase() { QVERIFY(server_.listen()); }

  void init()
  {
    // init runs before each data row as well. Without this a row could be answered by the routes
    // of the row before, and constLast() could return an old request.
    server_.clearRoutes();
    server_.clearRequests();
    f_ = std::make_unique<NotifierFixture>();
  }

  // Runs after a failed test too, so no notifier outlives its test.
  void cleanup() { f_.reset(); }

  // ---- probe and countries ----

  void probe_data()
  {
    QTest::addColumn<TestResponse>("reply");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("server") << TestResponse::json(
                                   200, QJsonObject{{"name", "Acme"},
                                                    {"version", "3.1"},
                                                    {"features", QJsonObject{{"x", true}}}})
                            << u"ok"_s;
    // A missing or null name means that some other kind of server answered. A name of the wrong
    // type, as in the row after next, counts as a malformed reply instead.
    QTest::newRow("no name") << TestResponse::json(200, QJsonObject{{"version", "3.1"}})
                             << u"not quorel"_s;
    QTest::newRow("null name") << TestResponse::json(200, QJsonObject{{"name", QJsonValue()}})
                               << u"not quorel"_s;
    QTest::newRow("name not text")
        << TestResponse::json(200, QJsonObject{{"name", 7}}) << u"format"_s;
    QTest::newRow("features not object")
        << TestResponse::json(200, QJsonObject{{"name", "A"}, {"features", "x"}}) << u"format"_s;
    QTest::newRow("a list") << TestResponse::json(200, QJsonArray{1}) << u"not quorel"_s;
    // A network's own login page may answer 200 with HTML, so the status alone does not prove the
    // right server.
    QTest::newRow("html page") << TestResponse::text(200, u"<html>router</html>"_s, "text/html")
                               << u"not quorel"_s;
    QTest::newRow("broken json") << TestResponse::malformedBody() << u"not quorel"_s;
    QTest::newRow("not found") << TestResponse::error(404, u"not_found"_s, u"x"_s)
                               << u"not quorel"_s;
  }

  void probe()
  {
    QFETCH(TestResponse, reply);
    QFETCH(QString, outcome);
    server_.reply("GET", u"/api/v1/server/info"_s, reply);
    const QString typed = u"  127.0.0.1:%1/ "_s.arg(server_.port());
    QCOMPARE(outcomeWord(notifier().probe(typed)), outcome);
    if (outcome == u"ok"_s) {
      // outcomeWord throws the result away, so a second probe fetches the value to look at.
      const ServerInfo i = await(notifier().probe(typed));
      QCOMPARE(i.url, base());
      QCOMPARE(i.name, u"Acme"_s);
      QCOMPARE(i.version, u"3.1"_s);
      // The reply has no logo, which gives an empty address and not an error.
      QCOMPARE(i.logoUrl, QString());
      QCOMPARE(i.features.value("x"), QJsonValue(true));
    }
  }

  void probeOfUnreachableAddress()
  {
    // Listening and closing again yields a port that was free a moment ago, so the connection is
    // refused at once without a guess at an unused number.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    QCOMPARE(outcomeWord(notifier().probe(u"127.0.0.1:%1"_s.arg(port))), u"not quorel"_s);
    // An empty address ends the same way as one that nobody answers.
    QCOMPARE(outcomeWord(notifier().probe(QString())), u"not quorel"_s);
  }

  void countries_data()
  {
    QTest::addColumn<TestResponse>("reply");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("list")
        << TestResponse::json(
               200,
               QJsonArray{
                   QJsonObject{{"code", "DE"}, {"dial", "49"}, {"name", "Germany"}, {"digits", 11}},
                   QJsonObject{{"code", "FR"}, {"dial", "33"}, {"name", "France"}}})
        << QStringList{u"DE"_s, u"FR"_s};
    // When the list cannot be fetched, the caller still gets one built-in country, so this call
    // does not throw.
    QTest::newRow("server error") << TestResponse::error(500, u"x"_s, u"y"_s)
                                  << QStringList{u"IR"_s};
    QTest::newRow("not a list") << TestResponse::json(200, QJsonObject{}) << QStringList{u"IR"_s};
    // One bad entry discards the whole list, because Country::fromJson refuses a country without a
    // dial code and name.
    QTest::newRow("bad entry") << TestResponse::json(200, QJsonArray{QJsonObject{{"code", "DE"}}})
                               << QStringList{u"IR"_s};
    QTest::newRow("broken json") << TestResponse::malformedBody() << QStringList{u"IR"_s};
  }

  void countries()
  {
    QFETCH(TestResponse, reply);
    QFETCH(QStringList, codes);
    server_.reply("GET", u"/api/v1/auth/countries"_s, reply);
    const QList<Country> list = await(notifier().countries(info()));
    QStringList got;
    for (const Country& c : list)
      got << c.code;
    QCOMPARE(got, codes);
    // The fallback is recognised by its single code, and then its other members are compared as
    // well.
    if (codes == QStringList{u"IR"_s}) {
      QCOMPARE(list.first(), (Country{u"IR"_s, u"98"_s, u"Iran"_s, 10}));
    }
  }

  // ---- outcomes per endpoint and status ----

  void outcomes_data()
  {
    QTest::addColumn<QString>("call");
    QTest::addColumn<TestResponse>("reply");
    QTest::addColumn<QString>("outcome");

    // The same error code is sent with different statuses below, to show which of the two decides
    // for each call.
    const auto smsFailed = [](int status) {
      return TestResponse::error(status, u"sms_failed"_s, u"The SMS could not be sent"_s);
    };
    const QJsonObject sent{{"phone", "+989121234567"}};

    QTest::newRow("otp sent") << u"requestOtp"_s << TestResponse::json(200, sent) << u"ok"_s;
    // The wait comes from retry_after in the body. The next two rows have no such member to read
    // and fall back to 60 seconds.
    QTest::newRow("otp 429 with wait")
        << u"requestOtp"_s << TestResponse::json(429, QJsonObject{{"retry_after", 30}})
        << u"wait 30"_s;
    QTest::newRow("otp 429 empty") << u"requestOtp"_s << TestResponse::empty(429) << u"wait 60"_s;
    QTest::newRow("otp 429 html") << u"requestOtp"_s
                                  << TestResponse::text(429, u"<html>slow</html>"_s, "text/html")
                                  << u"wait 60"_s;
    QTest::newRow("otp 400") << u"requestOtp"_s << TestResponse::error(400, u"bad_phone"_s, u"x"_s)
                             << u"rejected"_s;
    // For this call status 400 means that the number was refused, even when the code says
    // sms_failed. With 502 the same code is reported as an SMS failure.
    QTest::newRow("otp 400 sms_failed") << u"requestOtp"_s << smsFailed(400) << u"rejected"_s;
    QTest::newRow("otp 502 sms_failed") << u"requestOtp"_s << smsFailed(502) << u"sms failed"_s;
    QTest::newRow("otp 500") << u"requestOtp"_s << TestResponse::error(500, u"x"_s, u"y"_s)
                             << u"failed"_s;
    // A reply that breaks off counts as a failed call, not as a malformed one.
    QTest::newRow("otp cut off") << u"requestOtp"_s << TestResponse::json(200, sent).cutOff(2)
                                 << u"failed"_s;

    QTest::newRow("sms sent") << u"requestSms"_s << TestResponse::json(200, sent) << u"ok"_s;
    // Here the code decides even with status 400, unlike in requestOtp, and a 400 with another
    // code is a plain failure.
    QTest::newRow("sms 400 sms_failed") << u"requestSms"_s << smsFailed(400) << u"sms failed"_s;
    // The header asks for 9 seconds, but the result is 60, so the header does not set the wait.
    QTest::newRow("sms 429") << u"requestSms"_s
                             << TestResponse::error(429, u"rate"_s, u"x"_s).withRetryAfter(9)
                             << u"wait 60"_s;
    QTest::newRow("sms 400") << u"requestSms"_s << TestResponse::error(400, u"x"_s, u"y"_s)
                             << u"failed"_s;

    QTest::newRow("verify 401") << u"verifyOtp"_s << TestResponse::error(401, u"x"_s, u"y"_s)
                                << u"rejected"_s;
    // Status 429 counts as a rejected code here and in verifyTotp, with no waiting time reported,
    // while 400 and 500 are plain failures.
    QTest::newRow("verify 429") << u"verifyOtp"_s << TestResponse::error(429, u"x"_s, u"y"_s)
                                << u"rejected"_s;
    QTest::newRow("verify 500") << u"verifyOtp"_s << TestResponse::error(500, u"x"_s, u"y"_s)
                                << u"failed"_s;
    QTest::newRow("verify 400") << u"verifyOtp"_s << TestResponse::error(400, u"x"_s, u"y"_s)
                                << u"failed"_s;

    QTest::newRow("totp 401") << u"verifyTotp"_s << TestResponse::error(401, u"x"_s, u"y"_s)
                              << u"rejected"_s;
    QTest::newRow("totp 429") << u"verifyTotp"_s << TestResponse::error(429, u"x"_s, u"y"_s)
                              << u"rejected"_s;
    QTest::newRow("totp 503") << u"verifyTotp"_s << TestResponse::error(503, u"x"_s, u"y"_s)
                              << u"failed"_s;

    QTest::newRow("login 401") << u"login"_s << TestResponse::error(401, u"x"_s, u"y"_s)
                               << u"rejected"_s;
    // For a password sign-in only 401 is a rejection among these rows. A 429 is a plain failure,
    // unlike for the two code checks.
    QTest::newRow("login 429") << u"login"_s << TestResponse::error(429, u"x"_s, u"y"_s)
                               << u"failed"_s;
    QTest::newRow("login html 502")
        << u"login"_s << TestResponse::text(502, u"<html>bad gateway</html>"_s, "text/html")
        << u"failed"_s;
    QTest::newRow("login ok") << u"login"_s << TestResponse::json(200, tokens()) << u"ok"_s;
  }

  void outcomes()
  {
    QFETCH(QString, call);
    QFETCH(TestResponse, reply);
    QFETCH(QString, outcome);
    // The five endpoints get the same reply, so the row needs to name only the call and not its
    // path.
    server_.reply("POST", u"/api/v1/auth/otp"_s, reply);
    server_.reply("POST", u"/api/v1/auth/otp/sms"_s, reply);
    server_.reply("POST", u"/api/v1/auth/otp/verify"_s, reply);
    server_.reply("POST", u"/api/v1/auth/totp/verify"_s, reply);
    server_.reply("POST", u"/api/v1/auth/login"_s, reply);
    const QString phone = u"+989121234567"_s;
    QString got;
    if (call == u"requestOtp"_s)
      got = outcomeWord(notifier().requestOtp(info(), phone));
    else if (call == u"requestSms"_s)
      got = outcomeWord(notifier().requestSms(info(), phone));
    else if (call == u"verifyOtp"_s)
      got = outcomeWord(notifier().verifyOtp(info(), phone, u"12345"_s));
    else if (call == u"verifyTotp"_s)
      got = outcomeWord(notifier().verifyTotp(info(), u"ticket-1"_s, u"123456"_s));
    else
      got = outcomeWord(notifier().login(info(), u"sara"_s, u"pw"_s));
    QCOMPARE(got, outcome);
    // Only a successful login signs in here. An "ok" from requestOtp or requestSms just means that
    // a code was sent.
    QCOMPARE(notifier().signedIn(), outcome == u"ok"_s && call == u"login"_s);
  }

  void codeRequestBodyAndReply()
  {
    // The reply leaves out retry_after and length, so the 60 and 5 checked below are the defaults.
    server_.replyJson(
        "POST", u"/api/v1/auth/otp"_s, 200,
        QJsonObject{
            {"phone", "+989121234567"}, {"via", "app"}, {"sms_after", 30}, {"dev_code", "12345"}});
    const OtpSent sent = await(notifier().requestOtp(info(), u"+989121234567"_s));
    QCOMPARE(sent.phone, u"+989121234567"_s);
    QCOMPARE(sent.retryAfter, 60);
    QCOMPARE(sent.length, 5);
    QCOMPARE(sent.via, u"app"_s);
    QCOMPARE(sent.smsAfter, 30);
    QCOMPARE(sent.devCode, std::optional<QString>(u"12345"_s));
    // Compares the raw bytes, so the member order and the absence of further members are pinned
    // too.
    QCOMPARE(server_.requests().constLast().body,
             "{\"phone\":\"+989121234567\",\"app_code\":true}");
  }

  void badReplies_data()
  {
    QTest::addColumn<QString>("call");
    QTest::addColumn<TestResponse>("reply");
    // These replies have status 200, so the failure must come from the content.
    const auto json = [](const QJsonValue& v) { return TestResponse::json(200, v); };
    QJsonObject noAccess = tokens();
    noAccess.remove("access_token");
    QJsonObject textExpiry = tokens();
    textExpiry.insert("expires_in", "3600");
    QJsonObject userNotObject = tokens();
    userNotObject.insert("user", "sara");
    QJsonObject userWithoutId = tokens();
    userWithoutId.insert("user", QJsonObject{{"username", "sara"}});

    QTest::newRow("login empty object") << u"login"_s << json(QJsonObject{});
    // A list is refused even though its one entry would be a valid reply.
    QTest::newRow("login list") << u"login"_s << json(QJsonArray{tokens()});
    QTest::newRow("login no access token") << u"login"_s << json(noAccess);
    QTest::newRow("login expiry text") << u"login"_s << json(textExpiry);
    QTest::newRow("login user text") << u"login"_s << json(userNotObject);
    QTest::newRow("login user without id") << u"login"_s << json(userWithoutId);
    // The same body makes probe say "not quorel". After that step a broken reply is reported as a
    // format error.
    QTest::newRow("login broken json") << u"login"_s << TestResponse::malformedBody();
    QTest::newRow("login html") << u"login"_s
                                << TestResponse::text(200, u"<html>hi</html>"_s, "text/html");
    // The phone is required, while length and retry_after may be missing.
    QTest::newRow("otp no phone") << u"requestOtp"_s << json(QJsonObject{{"length", 5}});
    QTest::newRow("otp length text")
        << u"requestOtp"_s << json(QJsonObject{{"phone", "+1"}, {"length", "5"}});
    // The code is not converted from a number. A number could not keep leading zeros.
    QTest::newRow("otp dev code number")
        << u"requestOtp"_s << json(QJsonObject{{"phone", "+1"}, {"dev_code", 12345}});
    QTest::newRow("otp null") << u"requestOtp"_s << json(QJsonValue());
    // The second step cannot be made without a ticket, so the reply is refused and not taken as a
    // finished sign-in.
    QTest::newRow("verify ticket missing")
        << u"verifyOtp"_s << json(QJsonObject{{"totp_required", true}});
    QTest::newRow("verify broken json") << u"verifyOtp"_s << TestResponse::malformedBody();
  }

  void badReplies()
  {
    QFETCH(QString, call);
    QFETCH(TestResponse, reply);
    server_.reply("POST", u"/api/v1/auth/login"_s, reply);
    server_.reply("POST", u"/api/v1/auth/otp"_s, reply);
    server_.reply("POST", u"/api/v1/auth/otp/verify"_s, reply);
    QString got;
    if (call == u"login"_s)
      got = outcomeWord(notifier().login(info(), u"sara"_s, u"pw"_s));
    else if (call == u"requestOtp"_s)
      got = outcomeWord(notifier().requestOtp(info(), u"+1"_s));
    else
      got = outcomeWord(notifier().verifyOtp(info(), u"+1"_s, u"1"_s));
    // The rows share one expected outcome, so the table has no column for it.
    QCOMPARE(got, u"format"_s);
    // A reply that fails halfway, for example with good tokens but a bad user, must not leave a
    // partly made session.
    QVERIFY(!notifier().signedIn());
  }

  // ---- signing in ----

  void loginSignsInAndStores()
  {
    server_.replyJson("POST", u"/api/v1/auth/login"_s, 200, tokens());
    // Both spies are set before the call, so the counts of 1 below cover the whole sign-in. A
    // second signal for the same step would fail the test.
    QSignalSpy changed(&notifier(), &SessionNotifier::changed);
    QSignalSpy serverChanged(&notifier(), &SessionNotifier::serverChanged);
    // The expiry is counted from this clock, so it is set before the login: 10:00 plus 3600
    // seconds gives the 11:00 checked below.
    f_->clock.setNow(QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));

    await(notifier().login(info(), u"  sara  "_s, u"pass word"_s));

    QVERIFY(notifier().signedIn());
    QVERIFY(notifier().remembered());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(serverChanged.count(), 1);
    const Session s = *notifier().session();
    QCOMPARE(s.server, base());
    QCOMPARE(s.info, info());
    QCOMPARE(s.profile.id, 42);
    QCOMPARE(s.accessToken, u"access-1"_s);
    QCOMPARE(s.expiresAt, QDateTime(QDate(2026, 3, 1), QTime(11, 0), Qt::UTC));
    // The session is already in the store when login returns, so no waiting is needed here.
    QCOMPARE(f_->stored(), std::optional<Session>(s));

    const OrderedJson body = OrderedJson::parse(server_.requests().constLast().body);
    // The names are listed in the order in which they must appear in the body.
    QStringList expectedKeys{u"username"_s,    u"password"_s, u"device_id"_s,
                             u"device_name"_s, u"os"_s,       u"app_version"_s};
    for (const auto& [name, value] : deviceDetails()) {
      // Names already in the list keep their place. device_name stays fourth even when the device
      // details contain it, while system is added at the end.
      if (!expectedKeys.contains(name))
        expectedKeys << name;
    }
    QCOMPARE(body.keys(), expectedKeys);
    // The blanks typed around the name are not sent.
    QCOMPARE(body.value(u"username"_s).toString(), u"sara"_s);
    QCOMPARE(body.value(u"password"_s).toString(), u"pass word"_s);
    QCOMPARE(body.value(u"os"_s).toString(), platformName());
#if defined(Q_OS_LINUX)
    QCOMPARE(platformName(), u"Linux"_s);
#endif
    QCOMPARE(body.value(u"app_version"_s).toString(), appVersion());
    QCOMPARE(body.value(u"device_id"_s).toString(), notifier().deviceId());
  }

  void deviceIdIsMadeOnceAndKept()
  {
    // The id is made on first use, not when the notifier is built.
    QVERIFY(!f_->prefs->contains(u"device_id"_s));
    const QString id = notifier().deviceId();
    QVERIFY(QUuid::fromString(id).version() == QUuid::Random);
    // 32 hex digits and 4 hyphens make 36 characters, so the id has no braces. QUuid's default
    // text form would have 38.
    QCOMPARE(id.size(), 36);
    QCOMPARE(notifier().deviceId(), id);
    // The id is kept in the preferences file, so a later run can find it again.
    QCOMPARE(f_->prefs->getString(u"device_id"_s), std::optional<QString>(id));
  }

  void codeWithSecondFactor()
  {
    // This reply carries no tokens, only a ticket that the second call has to hand back.
    server_.replyJson("POST", u"/api/v1/auth/otp/verify"_s, 200,
                      QJsonObject{{"totp_required", true}, {"ticket", "ticket-7"}});
    server_.replyJson("POST", u"/api/v1/auth/totp/verify"_s, 200, tokens(u"access-2"_s));
    // Set before the code check, which is the request that carries the referral.
    notifier().setPendingReferral(u"INVITE9"_s);

    const std::optional<QString> ticket =
        await(notifier().verifyOtp(info(), u"+989121234567"_s, u"12345"_s));
    QCOMPARE(ticket, std::optional<QString>(u"ticket-7"_s));
    // The code alone does not sign in while a second factor is pending.
    QVERIFY(!notifier().signedIn());
    const QJsonObject verifyBody = server_.requests().constLast().jsonObject();
    QCOMPARE(verifyBody.value("referral_code").toString(), u"INVITE9"_s);
    QCOMPARE(verifyBody.value("code").toString(), u"12345"_s);
    QVERIFY(verifyBody.contains("device_id"));

    await(notifier().verifyTotp(info(), *ticket, u"654321"_s));
    QVERIFY(notifier().signedIn());
    QCOMPARE(notifier().session()->accessToken, u"access-2"_s);
    const QJsonObject totpBody = server_.requests().constLast().jsonObject();
    QCOMPARE(totpBody.value("ticket").toString(), u"ticket-7"_s);
    // The referral went out with the code check and must not be sent a second time.
    QVERIFY(!totpBody.contains("referral_code"));
  }

  void codeWithoutReferral()
  {
    server_.replyJson("POST", u"/api/v1/auth/otp/verify"_s, 200, tokens());
    // An empty result means that no ticket is needed and the sign-in is complete.
    QCOMPARE(await(notifier().verifyOtp(info(), u"+1"_s, u"1"_s)), std::nullopt);
    QVERIFY(notifier().signedIn());
    // Without a pending referral the member is left out, not sent as an empty text.
    QVERIFY(!server_.requests().constLast().jsonObject().contains("referral_code"));
  }

  void guestJoin()
  {
    // joinAsGuest asks for the server info first. Without a name in this reply it would stop
    // before joining.
    server_.replyJson("GET", u"/api/v1/server/info"_s, 200, QJsonObject{{"name", "Acme"}});
    // The key is part of the path, and the route stores the matched text in params.
    server_.route("POST", u"/api/v1/guest/<key>/join"_s, [](const TestRequest& r) {
      QJsonObject reply = tokens();
      reply.insert("room", 77);
      reply.insert("user", QJsonObject{{"id", 9}, {"is_guest", true}});
      reply.insert("key", r.params.value("key"));
      return TestResponse::json(200, reply);
    });
    // The key holds a slash and a blank. It has to be percent-encoded as one path segment, or the
    // slash would split it and the route would not match.
    const qint64 room = await(
        notifier().joinAsGuest(u"127.0.0.1:%1"_s.arg(server_.port()), u"k/ey 1"_s, u"  Guest  "_s));
    QCOMPARE(room, 77);
    QCOMPARE(server_.requests().constLast().params.value("key"), u"k/ey 1"_s);
    QCOMPARE(server_.requests().constLast().jsonObject().value("name").toString(), u"Guest"_s);
    QVERIFY(notifier().session()->profile.isGuest);
    // The room stands beside the user in the reply, and the sign-in copies it into the profile.
    QCOMPARE(notifier().session()->profile.guestRoom, std::optional<qint64>(77));

    // A later profile without the room keeps it.
    Profile p;
    p.id = 9;
    p.displayName = u"Guest"_s;
    // This profile has no guest room. Plainly replacing the old one would lose the room, so the
    // notifier carries it over and takes the new display name.
    notifier().updateProfile(p);
    QCOMPARE(notifier().session()->profile.guestRoom, std::optional<qint64>(77));
    QCOMPARE(notifier().session()->profile.displayName, u"Guest"_s);
  }

  void guestJoinOfNoServer()
  {
    // The first half fails at the server check and the second at the join itself, so the two
    // errors can be told apart.
    server_.reply("GET", u"/api/v1/server/info"_s, TestResponse::error(404, u"x"_s, u"y"_s));
    QCOMPARE(outcomeWord(notifier().joinAsGuest(base(), u"k"_s, u"n"_s)), u"not quorel"_s);
    server_.replyJson("GET", u"/api/v1/server/info"_s, 200, QJsonObject{{"name", "Acme"}});
    server_.reply("POST", u"/api/v1/guest/<key>/join"_s,
                  TestResponse::error(410, u"gone"_s, u"x"_s));
    // A refused join comes through as the plain API error and is not turned into a login failure.
    QCOMPARE(outcomeWord(notifier().joinAsGuest(base(), u"k"_s, u"n"_s)), u"api error"_s);
  }

  void logout()
  {
    server_.replyJson("POST", u"/api/v1/auth/login"_s, 200, tokens());
    // The server refuses the sign-out on purpose. The local session must end all the same.
    server_.reply("POST", u"/api/v1/auth/logout"_s, TestResponse::error(500, u"x"_s, u"y"_s));
    await(notifier().login(info(), u"sara"_s, u"pw"_s));
    // Created after the login, so the signal of the sign-in is not counted.
    QSignalSpy serverChanged(&notifier(), &SessionNotifier::serverChanged);
    await(notifier().logout());
    QVERIFY(!notifier().signedIn());
    QCOMPARE(serverChanged.count(), 1);
    const QList<TestRequest> sent = server_.requestsTo("POST", u"/api/v1/auth/logout"_s);
    QCOMPARE(sent.size(), 1);
    // The request still carries the access token, so it has to be taken from the session before
    // that is dropped.
    QCOMPARE(sent.first().header("Authorization"), "Bearer access-1");
    QVERIFY(sent.first().body.isEmpty());
    // Waits for the stored copy to go, as its removal need not be finished when logout returns.
    QVERIFY(f_->waitStored(std::nullopt));

    // Signed out: nothing is sent.
    server_.clearRequests();
    // A second sign-out has no token to send, so it must end without a request and without an
    // error.
    await(notifier().logout());
    QVERIFY(server_.requests().isEmpty());
    QCOMPARE(f_->stored(), std::nullopt);
  }

  void infoAndProfileUpdates()
  {
    server_.replyJson("POST", u"/api/v1/auth/login"_s, 200, tokens());
    await(notifier().login(info(), u"sara"_s, u"pw"_s));
    // The session was made with the name "Test", so "Renamed" can only come from refreshInfo.
    server_.replyJson("GET", u"/api/v1/server/info"_s, 200,
                      QJsonObject{{"name", "Renamed"}, {"version", "9"}});
    await(notifier().refreshInfo());
    QCOMPARE(notifier().session()->info.name, u"Renamed"_s);
    // The new info has to reach the store too, or a restart would bring back the old name.
    QVERIFY(f_->waitStored(notifier().session()));

    server_.reply("GET", u"/api/v1/server/info"_s, TestResponse::error(500, u"x"_s, u"y"_s));
    await(notifier().refreshInfo()); // ignored
    // A failed refresh keeps the last good info.
    QCOMPARE(notifier().session()->info.name, u"Renamed"_s);
  }

  void storedSessionSurvivesARestart()
  {
    server_.replyJson("POST", u"/api/v1/auth/login"_s, 200, tokens());
    await(notifier().login(info(), u"sara"_s, u"pw"_s));
    // A new process with the same keyring reads what this one stored.
    QVERIFY(notifier().remembered());
    // The child gets the same preferences path as the fixture, but it shares no memory with this
    // process, so what it prints was really stored.
    const QString out = child(u"load-session"_s, f_->dir.filePath(u"preferences.json"_s));
    const QJsonObject stored = QJsonDocument::fromJson(out.toUtf8()).object();
    QVERIFY2(!stored.isEmpty(), qPrintable(out)); // the child's own words when it found none
    const Session loaded = Session::fromJson(stored);
    // Compares the whole record, including the profile and the expiry.
    QCOMPARE(loaded, *notifier().session());
  }

  void aStoredSessionThatIsNotOneFailsToLoad()
  {
    // Valid JSON with a server of the wrong type. The next write is not JSON at all, and both must
    // give an ApiError.
    await(f_->store.write(storedSessionKey(), u"{\"server\":1}"_s));
    QVERIFY_THROWS_EXCEPTION(ApiError, await(loadStoredSession(f_->store)));
    await(f_->store.write(storedSessionKey(), u"not json"_s));
    QVERIFY_THROWS_EXCEPTION(ApiError, await(loadStoredSession(f_->store)));
    // Reads the same bad entry, but this variant reports "no session" where loadStoredSession
    // throws.
    QCOMPARE(await(loadStoredSessionOrNone(f_->store)), std::nullopt);
  }

  void aSignInOutlivedByItsWindow()
  {
    // The delay of 200 milliseconds keeps the login unanswered while the notifier is destroyed.
    server_.reply("POST", u"/api/v1/auth/login"_s,
                  TestResponse::json(200, tokens()).withDelay(200));
    auto call = track(notifier().login(info(), u"sara"_s, u"pw"_s));
    // Without this wait the notifier could be gone before the request was sent, and the test would
    // not cover a reply under way.
    QVERIFY(server_.waitForRequest("POST", u"/api/v1/auth/login"_s));
    f_->notifier.reset();
    // Runs the event loop until the task ends. A call left hanging fails here.
    QTRY_VERIFY(call->done);
    // The caller gets a cancelled error, not a login failure, so it can tell a closed window from
    // a refused password.
    QVERIFY(call->apiError() && call->apiError()->isCancelled());
  }

  void withoutKeyringTheSignInIsNotRemembered()
  {
    // A separate file, so that the child does not mix with the fixture's preferences.
    const QString prefsPath = f_->dir.filePath(u"child.json"_s);
    // The sign-in itself works without a credential store, but it lasts only as long as the
    // process.
    QCOMPARE(child(u"signin"_s, prefsPath, false), u"signedIn=1 remembered=0"_s);
    QFile file(prefsPath);
    // The file may not exist if the child saved nothing, and then there is nothing to search. Both
    // tokens of the child's server begin with "child-", so one search covers them.
    if (file.open(QIODevice::ReadOnly))
      QVERIFY(!file.readAll().contains("child-")); // no token in the clear
  }
};

// Called from main in tst_session.cpp, which has already created the application object. The
// result is the number of failed tests, which main adds to its exit code.
int runSignInTests(int argc, char** argv)
{
  TestSignIn test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_sign_in.moc"
