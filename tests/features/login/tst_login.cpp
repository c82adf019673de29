// The sign-in flow's view models against the loopback server: the steps and how they follow
// each other, the error line of every failure, the resend countdown, and the username step.

#include "account/session_notifier.h"
#include "await.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "demo_workspace.h"
#include "features/guest/qml/guest_join_model.h"
#include "features/invite/qml/invite_model.h"
#include "features/login/qml/credentials_model.h"
#include "features/login/qml/login_flow_model.h"
#include "features/login/qml/login_texts.h"
#include "features/onboarding/qml/onboarding_model.h"
#include "features/onboarding/qml/profile_photo.h"
#include "kit/file_picker.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "support/signed_in_window.h"
#include "test_server.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

// Makes TestResponse usable as a column of test data, so that a row can carry the server's whole
// answer.
Q_DECLARE_METATYPE(quorel::test::TestResponse)

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// The sign-in screens' window: signed out, its clock at the usual start.
SignedInWindow::Options signedOutWindow(const QString& language = u"en"_s)
{
  return {.signedIn = false, .language = language, .start = FakeClock::defaultStart()};
}

const QString kPhone = u"+989121234567"_s;

// Gives the steps the short words used in the table of steps_data(). The switch has no default, so
// a compiler can warn when a step is added; the empty string after it is reached only by a value
// outside the enumeration.
QString stepName(LoginFlowModel::Step step)
{
  switch (step) {
  case LoginFlowModel::Server:
    return u"server"_s;
  case LoginFlowModel::Phone:
    return u"phone"_s;
  case LoginFlowModel::Code:
    return u"code"_s;
  case LoginFlowModel::Totp:
    return u"totp"_s;
  case LoginFlowModel::Username:
    return u"username"_s;
  }
  return {};
}

/// An address where nothing listens.
QString closedAddress()
{
  QTcpServer probe;
  // No port is given, so the system picks a free one.
  probe.listen(QHostAddress::LocalHost);
  // Read before close(), because a server that no longer listens reports port 0.
  const quint16 port = probe.serverPort();
  probe.close();
  return u"http://127.0.0.1:%1"_s.arg(port);
}

} // namespace

/// A picker that answers with `picture` (none: closed without a choice).
struct OnePicture : FilePicker
{
  // May be changed between two calls: setupPhoto() first leaves it empty and later puts a file in.
  std::optional<QUrl> picture;
  int asked = 0;
  QCoro::Task<std::optional<QUrl>> pickImageFile() override
  {
    // Counted even when nothing is chosen, so a test can tell a closed picker from one that was
    // never opened.
    ++asked;
    co_return picture;
  }
};

// All tests share one loopback server and differ in the answers they lay over the demo workspace's
// routes. Such an answer stays until the next init(), so its place in a test matters: set after
// attach() has settled, it doesn't touch the first probe of the default server.
class TestLogin : public QObject
{
  Q_OBJECT

private:
  TestServer server_;
  // Optional because it can only be made once the server listens, and is replaced for each test.
  std::optional<DemoWorkspace> demo_;

  // Without the trailing slash, so that a path can be appended as it is, as setupPhoto() does with
  // /media/a.png.
  QString address() const { return server_.baseUrl().toString(QUrl::StripTrailingSlash); }

  /// Waits until no call of the flow is running.
  bool settle(const LoginFlowModel& flow)
  {
    // Relies on the flow being busy or loading as soon as the starting call returns; otherwise the
    // condition would hold before anything had happened. Gives up after 5 seconds and returns
    // false, so callers wrap it in QVERIFY.
    return server_.waitUntil([&] { return !flow.busy() && !flow.loading(); }, 5000);
  }

  /// One word of the step-transition table.
  void act(LoginFlowModel& flow, SignedInWindow& window, const QString& action)
  {
    if (action == u"connect") {
      flow.setAddress(address());
      flow.connectServer();
    } else if (action == u"username") {
      // Despite the word, this opens the step named "server". The step named "username" is reached
      // by a "connect" from there.
      flow.showServerStep();
    } else if (action == u"back") {
      flow.back();
    } else if (action == u"send") {
      flow.setPhone(kPhone);
      flow.sendCode();
    } else if (action == u"verify") {
      flow.verify(demoCode());
    } else if (action == u"wrong") {
      flow.verify(u"00000"_s);
    } else if (action == u"otp=wait") {
      // The words with "=" only change what the server will answer. The flow isn't touched, so the
      // expected list repeats the current step for them.
      server_.reply("POST", u"/api/v1/auth/otp"_s,
                    TestResponse::json(429, QJsonObject{{"retry_after", 30}}));
    } else if (action == u"verify=ticket") {
      server_.replyJson("POST", u"/api/v1/auth/otp/verify"_s, 200,
                        QJsonObject{{"totp_required", true}, {"ticket", "t-1"}});
    } else {
      // Leaves act() only, not the test that called it: steps() goes on with its next word, though
      // the row is already marked as failed. The same holds for the check at the end.
      QFAIL(qPrintable(u"unknown action "_s + action));
    }
    Q_UNUSED(window);
    QVERIFY(settle(flow));
  }

private slots:
  // Runs once, so the port and with it address() stay the same for all tests.
  void initTestCase() { QVERIFY(server_.listen()); }

  void init()
  {
    // The old routes go first, then the demo's are installed; the other way round would wipe the
    // demo as well. Clearing the requests lets each test count its calls from zero.
    server_.clearRoutes();
    server_.clearRequests();
    demo_.emplace(installDemoWorkspace(server_));
  }

  void steps_data()
  {
    QTest::addColumn<bool>("withDefault");
    QTest::addColumn<QString>("actions");
    // Always one word more than there are actions. In "send back send" the list reads phone, then
    // code, phone and code.
    QTest::addColumn<QString>("steps"); // the first step, then the step after each action

    QTest::newRow("empty default starts on the address") << false << u""_s << u"server"_s;
    QTest::newRow("default starts on the number") << true << u""_s << u"phone"_s;
    // The same action leads to two places. The first connect, from the starting step, gives the
    // number; after the user has opened the server step himself, connect gives the username step.
    // Going back from there leads to the server step, and once more to the number.
    QTest::newRow("empty default: connect leads to the number, then to the username step")
        << false << u"connect username back username connect back back"_s
        << u"server phone server phone server username server phone"_s;
    QTest::newRow("default: connect always leads to the username step")
        << true << u"username connect back"_s << u"phone server username server"_s;
    QTest::newRow("code sent, change number, code again")
        << true << u"send back send"_s << u"phone code phone code"_s;
    // Going back from the code returns to the number, and a second request is allowed.
    QTest::newRow("rate limit before any code stays on the number")
        << true << u"otp=wait send"_s << u"phone phone phone"_s;
    // Here 429 doesn't hold the user on the number: the code sent before can still be typed, so
    // the flow returns to it. In the row above no code was sent, so there is nothing to return to.
    QTest::newRow("rate limit after a code returns to the code")
        << true << u"send back otp=wait send"_s << u"phone code phone phone code"_s;
    QTest::newRow("wrong code stays") << true << u"send wrong"_s << u"phone code code"_s;
    // The right code is answered with a ticket in place of a session, which leads to the second
    // factor. Back from there skips the code step and goes to the number.
    QTest::newRow("second factor, back to the number")
        << true << u"send verify=ticket verify back"_s << u"phone code code totp phone"_s;
    // The last step stays "code" after a successful sign-in: the flow doesn't move on by itself.
    QTest::newRow("signed in: the flow stays, the router leaves")
        << true << u"send verify"_s << u"phone code code"_s;
  }

  void steps()
  {
    QFETCH(bool, withDefault);
    QFETCH(QString, actions);
    QFETCH(QString, steps);

    SignedInWindow window(signedOutWindow());
    LoginFlowModel flow;
    // The empty default means there is no server to probe, and the flow has to ask for an address
    // first.
    flow.attach(window.scope, withDefault ? address() : QString());
    QVERIFY(settle(flow));
    QStringList seen{stepName(flow.step())};
    // Skipping empty parts makes an empty action string mean no action at all; otherwise split()
    // would yield one empty word, which act() refuses.
    for (const QString& action : actions.split(u' ', Qt::SkipEmptyParts)) {
      act(flow, window, action);
      seen.append(stepName(flow.step()));
    }
    // Compared as one string, so a failure shows the whole path and the place where it leaves the
    // expected one.
    QCOMPARE(seen.join(u' '), steps);
  }

  void signInByCode()
  {
    SignedInWindow window(signedOutWindow());
    // A code left by an invitation. It is stored before the flow starts and must travel with the
    // check of the sign-in code, as the last line verifies.
    window.prefs()->set(u"referral_code"_s, u"FRIEND7"_s);
    LoginFlowModel flow;
    flow.attach(window.scope, address());
    QVERIFY(settle(flow));
    // The fallback list has a single country, as unreachableDefault() shows, so 2 can only come
    // from the server.
    QCOMPARE(flow.countries().size(), 2); // the server's list, not the fallback
    flow.setPhone(kPhone);
    flow.sendCode();
    QVERIFY(settle(flow));
    QCOMPARE(flow.codeLength(), int(demoCode().size()));
    QCOMPARE(flow.devCode(), demoCode());
    // The number as people read it: the dialling code, then the national digits in groups.
    QVERIFY(flow.explanation().contains(QChar(0x2066) + u"+98 912 123 4567"_s + QChar(0x2069)));
    flow.verify(demoCode());
    QVERIFY(settle(flow));
    QVERIFY(window.scope.read(sessionProvider).signedIn());
    QCOMPARE(flow.error(), QString());
    const QList<TestRequest> checks = server_.requestsTo("POST", u"/api/v1/auth/otp/verify"_s);
    // One tap, one request: a repeated check could use up the code or the tries.
    QCOMPARE(checks.size(), 1);
    QCOMPARE(checks.first().jsonObject().value("referral_code").toString(), u"FRIEND7"_s);
  }

  void errors_data()
  {
    // Names the request that gets the bad answer. "login" has no branch of its own in errors() and
    // is what remains after the others have returned.
    QTest::addColumn<QString>("call");
    QTest::addColumn<TestResponse>("reply");
    // Empty means that no error line may appear.
    QTest::addColumn<QString>("english");

    QTest::newRow("429 with wait")
        << u"send"_s << TestResponse::json(429, QJsonObject{{"retry_after", 30}})
        << u"Send the SMS again in 30s"_s;
    // With no wait in the answer the flow falls back to 60 seconds, where the row above takes its
    // 30 from the server.
    QTest::newRow("429 without wait")
        << u"send"_s << TestResponse::empty(429) << u"Send the SMS again in 60s"_s;
    QTest::newRow("400") << u"send"_s << TestResponse::error(400, u"bad_phone"_s, u"x"_s)
                         << u"This mobile number is not valid"_s;
    // The error code matters along with the status: sms_failed has its own sentence, while the 500
    // in the next row counts as an unreachable server.
    QTest::newRow("SMS failure")
        << u"send"_s << TestResponse::error(502, u"sms_failed"_s, u"x"_s)
        << u"The sign-in code could not be sent by SMS. Try again a little later"_s;
    QTest::newRow("server error on a code request")
        << u"send"_s << TestResponse::error(500, u"x"_s, u"y"_s) << u"Could not reach the server"_s;
    QTest::newRow("401 on the code")
        << u"verify"_s << TestResponse::error(401, u"x"_s, u"y"_s) << u"The code is not right"_s;
    QTest::newRow("500 on the code") << u"verify"_s << TestResponse::error(500, u"x"_s, u"y"_s)
                                     << u"Could not reach the server"_s;
    QTest::newRow("SMS failure on the SMS button")
        << u"sms"_s << TestResponse::error(502, u"sms_failed"_s, u"x"_s)
        << u"The sign-in code could not be sent by SMS. Try again a little later"_s;
    // The button already shows its own countdown, so a second message about waiting would say the
    // same thing twice.
    QTest::newRow("rate limit on the SMS button says nothing")
        << u"sms"_s << TestResponse::json(429, QJsonObject{{"retry_after", 9}}) << u""_s;
    QTest::newRow("not a Quorel server")
        << u"connect"_s << TestResponse::error(404, u"not_found"_s, u"x"_s)
        << u"This address is not a Quorel server"_s;
    QTest::newRow("401 on the password") << u"login"_s << TestResponse::error(401, u"x"_s, u"y"_s)
                                         << u"Wrong username or password"_s;
    QTest::newRow("500 on the password") << u"login"_s << TestResponse::error(500, u"x"_s, u"y"_s)
                                         << u"Could not reach the server"_s;
  }

  void errors()
  {
    QFETCH(QString, call);
    QFETCH(TestResponse, reply);
    QFETCH(QString, english);

    SignedInWindow window(signedOutWindow());
    LoginFlowModel flow;
    // The default server is probed with the demo's good answers; the failing reply is put in place
    // only after this has settled.
    flow.attach(window.scope, address());
    QVERIFY(settle(flow));
    flow.setPhone(kPhone);
    if (call == u"send") {
      server_.reply("POST", u"/api/v1/auth/otp"_s, reply);
      flow.sendCode();
      QVERIFY(settle(flow));
      // A failed request must not lead to the code step, where the user would wait for a code that
      // never comes.
      QCOMPARE(flow.step(), LoginFlowModel::Phone);
      QCOMPARE(flow.error(), english);
      return;
    }
    if (call == u"verify" || call == u"sms") {
      // Both calls start from the code step, so a good answer comes first. With sms_after at 0 the
      // SMS button can be pressed at once, without moving the clock.
      server_.replyJson("POST", u"/api/v1/auth/otp"_s, 200,
                        QJsonObject{{"phone", kPhone}, {"via", "app"}, {"sms_after", 0}});
      flow.sendCode();
      QVERIFY(settle(flow));
      QCOMPARE(flow.step(), LoginFlowModel::Code);
      // Created before the code is checked, as a spy records only the signals sent after it was
      // made.
      QSignalSpy cleared(&flow, &LoginFlowModel::codeCleared);
      if (call == u"verify") {
        server_.reply("POST", u"/api/v1/auth/otp/verify"_s, reply);
        flow.verify(u"12345"_s);
        QVERIFY(settle(flow));
        QCOMPARE(cleared.size(), 1); // a refused code can be typed again at once
      } else {
        server_.reply("POST", u"/api/v1/auth/otp/sms"_s, reply);
        flow.pressSmsButton();
        QVERIFY(settle(flow));
      }
      QCOMPARE(flow.error(), english);
      return;
    }
    if (call == u"connect") {
      server_.reply("GET", u"/api/v1/server/info"_s, reply);
      // Goes back to the address by hand, since a flow with a working default starts on the
      // number.
      flow.showServerStep();
      flow.setAddress(address());
      flow.connectServer();
      QVERIFY(settle(flow));
      QCOMPARE(flow.step(), LoginFlowModel::Server);
      QCOMPARE(flow.error(), english);
      return;
    }
    // The password form is a model of its own, separate from the flow, and needs the server handed
    // to it before it can submit.
    server_.reply("POST", u"/api/v1/auth/login"_s, reply);
    CredentialsModel form;
    form.attach(window.scope);
    ServerInfo info;
    info.url = address();
    info.name = u"Demo"_s;
    form.setServer(info);
    form.setUser(u"demo"_s);
    form.setPassword(u"pw"_s);
    form.submit();
    QVERIFY(server_.waitUntil([&] { return !form.busy(); }, 5000));
    QCOMPARE(form.error(), english);
    QCOMPARE(form.user(), u"demo"_s); // kept as typed
    QCOMPARE(form.password(), u"pw"_s);
    // A refused or failed password must leave no half-made session behind.
    QVERIFY(!window.scope.read(sessionProvider).signedIn());
  }

  void sessionEndedNotice_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("refused"); // the server refused the refresh; else the user signed out
    QTest::addColumn<QString>("notice");
    QTest::newRow("refused, English")
        << u"en"_s << true << u"Your session has ended. Please sign in again."_s;
    QTest::newRow("refused, Persian")
        << u"fa"_s << true << u"نشست شما به پایان رسید. لطفاً دوباره وارد شوید."_s;
    QTest::newRow("signed out by the user") << u"en"_s << false << QString();
  }

  void sessionEndedNotice()
  {
    QFETCH(QString, language);
    QFETCH(bool, refused);
    QFETCH(QString, notice);
    SignedInWindow window(signedOutWindow(language));
    Session old;
    old.server = address();
    old.info.url = address();
    old.profile.id = 1;
    // Because the server doesn't know these tokens, refresh() is refused by the demo's own routes
    // and no special reply is needed.
    old.accessToken = u"unknown"_s; // tokens the demo server never issued
    old.refreshToken = u"unknown"_s;
    old.expiresAt = window.clock->now().addSecs(3600);
    // Has to come before the first read of sessionProvider, which starts from this session.
    window.scope.override(initialSessionProvider, std::make_unique<std::optional<Session>>(old));
    SessionNotifier& session = window.scope.read(sessionProvider);
    // Both ways end signed out, but only the refusal comes as a surprise to the user and leaves a
    // notice for the next sign-in screen.
    if (refused)
      QCOMPARE(await(session.refresh()), std::nullopt);
    else
      await(session.logout());
    QVERIFY(!session.signedIn());

    LoginFlowModel flow;
    flow.attach(window.scope, address());
    // Read before settling: the notice must be there from the first moment, not only after the
    // default server has answered.
    QCOMPARE(flow.error(), notice);
    QVERIFY(settle(flow));
    QCOMPARE(flow.error(), notice); // the default server's probe keeps it
    flow.setPhone(kPhone);          // the user's first step clears it
    QCOMPARE(flow.error(), QString());

    // Signed in again and out by the user: the next sign-in screen has nothing to explain.
    await(session.login(await(session.probe(address())), u"demo"_s, demoPassword()));
    // This session ended by the user's own choice, so a reason kept from the earlier refusal would
    // show up as a wrong notice in the new flow below.
    await(session.logout());
    LoginFlowModel next;
    next.attach(window.scope, address());
    QCOMPARE(next.error(), QString());
  }

  void unreachableDefault()
  {
    SignedInWindow window(signedOutWindow());
    LoginFlowModel flow;
    // The probe of the default server fails, yet the flow must not fall back to the address step
    // or keep the number's field in its loading state.
    flow.attach(window.scope, closedAddress());
    QVERIFY(settle(flow));
    // The number can still be typed, with the fallback country list.
    QCOMPARE(flow.step(), LoginFlowModel::Phone);
    QVERIFY(!flow.loadingPhone());
    // The fallback holds one country, IR, so a number can be entered with no answer from the
    // server at all.
    QCOMPARE(flow.countries().size(), 1);
    QCOMPARE(flow.countries().first().toMap().value("code").toString(), u"IR"_s);
    flow.setPhone(kPhone);
    // The failure is told only when the user asks for something that needs the server.
    flow.sendCode();
    QVERIFY(settle(flow));
    QCOMPARE(flow.error(), u"Could not reach the server"_s);
    // Typing again clears the line.
    flow.setPhone(QString());
    QCOMPARE(flow.error(), QString());
  }

  void persianErrorLine()
  {
    SignedInWindow window(signedOutWindow(u"fa"_s));
    LoginFlowModel flow;
    flow.attach(window.scope, address());
    QVERIFY(settle(flow));
    // The 45 differs from the default of 60, so the number in the text can only come from this
    // answer.
    server_.reply("POST", u"/api/v1/auth/otp"_s,
                  TestResponse::json(429, QJsonObject{{"retry_after", 45}}));
    flow.setPhone(kPhone);
    flow.sendCode();
    QVERIFY(settle(flow));
    // Needs the digits as ۴۵ and both zero-width non-joiners in place; the comparison is exact.
    QCOMPARE(flow.error(), u"ارسال دوباره\u200Cی پیامک تا ۴۵ ثانیه\u200Cی دیگر"_s);
  }

  void connectFailures_data()
  {
    // "closed" uses an address where nothing listens, and the row's reply is then not used; "here"
    // puts the reply on the test server.
    QTest::addColumn<QString>("where");
    QTest::addColumn<TestResponse>("reply");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("persian");
    const QString notOurs = u"This address is not a Quorel server"_s;
    const QString unreachable = u"Could not reach the server"_s;
    QTest::newRow("nothing listens")
        << u"closed"_s << TestResponse() << unreachable << u"ارتباط با سرور برقرار نشد"_s;
    // A 503 is read like no answer at all: the address may be right and the server behind it down.
    // A 404, in the next row, means that something else lives there.
    QTest::newRow("a gateway without its server")
        << u"here"_s << TestResponse::error(503, u"x"_s, u"y"_s) << unreachable
        << u"ارتباط با سرور برقرار نشد"_s;
    QTest::newRow("another kind of server") << u"here"_s << TestResponse::error(404, u"x"_s, u"y"_s)
                                            << notOurs << u"این آدرس یک سرور کورل نیست"_s;
    // A status of 200 isn't enough. The answer must carry the server's name to be accepted, which
    // guards against any web server that replies with JSON.
    QTest::newRow("an answer without a name")
        << u"here"_s << TestResponse::json(200, QJsonObject{{"version", "1"}}) << notOurs
        << u"این آدرس یک سرور کورل نیست"_s;
  }

  void connectFailures()
  {
    QFETCH(QString, where);
    QFETCH(TestResponse, reply);
    QFETCH(QString, english);
    QFETCH(QString, persian);
    // Each language gets its own window and flow, as the language is fixed when the window is
    // made. The reply on the server is set again for the second pass.
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      SignedInWindow window(signedOutWindow(language));
      LoginFlowModel flow;
      // With no default the flow starts on the server step, where it must also stay after the
      // failure.
      flow.attach(window.scope, QString());
      if (where == u"closed") {
        flow.setAddress(closedAddress());
      } else {
        server_.reply("GET", u"/api/v1/server/info"_s, reply);
        flow.setAddress(address());
      }
      flow.connectServer();
      QVERIFY(settle(flow));
      QCOMPARE(flow.step(), LoginFlowModel::Server);
      QCOMPARE(flow.error(), language == u"en" ? english : persian);
    }
  }

  void digitsAndDirection_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("code");
    // The wait of 60 seconds less the 2 by which the clock is moved: 58, written ۵۸ in Persian.
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("length");
    QTest::newRow("en") << u"en"_s << u"+98 912 123 4567"_s << u"12345"_s << u"58"_s << u"5"_s;
    QTest::newRow("fa") << u"fa"_s << u"+۹۸ ۹۱۲ ۱۲۳ ۴۵۶۷"_s << u"۱۲۳۴۵"_s << u"۵۸"_s << u"۵"_s;
  }

  // Numbers in Persian text are written with Persian digits; the phone number, the test code
  // and the version read left to right (isolated), the plus sign at the number's start.
  void digitsAndDirection()
  {
    QFETCH(QString, language);
    QFETCH(QString, number);
    QFETCH(QString, code);
    QFETCH(QString, seconds);
    QFETCH(QString, length);
    SignedInWindow window(signedOutWindow(language));
    // The answer gives no code length, so the 5 expected in the texts is the flow's default.
    server_.replyJson(
        "POST", u"/api/v1/auth/otp"_s, 200,
        QJsonObject{{"phone", kPhone}, {"retry_after", 60}, {"via", "sms"}, {"dev_code", "12345"}});
    LoginFlowModel flow;
    flow.attach(window.scope, address());
    QVERIFY(settle(flow));
    flow.setPhone(kPhone);
    flow.sendCode();
    QVERIFY(settle(flow));
    QCOMPARE(flow.step(), LoginFlowModel::Code);
    // Moves only the fake clock, so the countdown takes its two steps without any real waiting.
    window.clock->advance(2000);
    QCOMPARE(flow.secondsLeft(), 58);

    // U+2066 and U+2069 open and close a left-to-right isolate. Without them the plus sign would
    // move to the other end of the number within Persian text.
    const QString isolated = QChar(0x2066) + number + QChar(0x2069);
    QVERIFY2(flow.explanation().contains(isolated), qPrintable(flow.explanation()));
    // Looks for the digit together with what follows it, "5-digit" or "۵ ", so that a 5 elsewhere,
    // such as in the phone number, doesn't satisfy the check.
    QVERIFY2(flow.explanation().contains(length + (language == u"en" ? u"-digit"_s : u" "_s)),
             qPrintable(flow.explanation()));
    QVERIFY2(flow.smsButtonText().contains(seconds), qPrintable(flow.smsButtonText()));
    QVERIFY2(flow.testCodeLine().endsWith(QChar(0x2066) + code + QChar(0x2069)),
             qPrintable(flow.testCodeLine()));
    QVERIFY(flow.versionLine().contains(QChar(0x2066)));
    // Only the displayed line is translated. The code handed to the input keeps its Latin digits,
    // which is the form the server gave.
    QCOMPARE(flow.devCode(), u"12345"_s); // what is typed stays Latin
    // The English texts can be compared whole, and the check for Latin digits below would make no
    // sense for them.
    if (language == u"en") {
      QCOMPARE(flow.explanation(), u"We sent a 5-digit code by SMS to "_s + isolated);
      QCOMPARE(flow.smsButtonText(), u"Send the SMS again in 58s"_s);
      return;
    }
    // No Latin digit is left in the Persian texts.
    static const QRegularExpression latin(u"[0-9]"_s);
    for (const QString& text :
         {flow.explanation(), flow.smsButtonText(), flow.testCodeLine(), flow.versionLine()})
      QVERIFY2(!text.contains(latin), qPrintable(text));
  }

  void countdownNeverNegative()
  {
    SignedInWindow window(signedOutWindow());
    server_.replyJson("POST", u"/api/v1/auth/otp"_s, 200,
                      QJsonObject{{"phone", kPhone}, {"retry_after", 3}, {"via", "sms"}});
    // On the heap so that it can be destroyed in the middle of the test, with the clock still
    // running.
    auto flow = std::make_unique<LoginFlowModel>();
    flow->attach(window.scope, address());
    QVERIFY(settle(*flow));
    QList<int> seen;
    // Records the value at each change signal, so a negative number that shows for one tick only
    // is caught as well.
    connect(flow.get(), &LoginFlowModel::changed, this, [&] { seen.append(flow->secondsLeft()); });
    flow->setPhone(kPhone);
    flow->sendCode();
    QVERIFY(settle(*flow));
    QCOMPARE(flow->secondsLeft(), 3);
    QVERIFY(!flow->smsButtonEnabled());
    QCOMPARE(flow->smsButtonText(), u"Send the SMS again in 3s"_s);
    // One jump far past the end: 3 seconds less 10 would be -7 if the count weren't held at 0.
    window.clock->advance(10'000);
    QCOMPARE(flow->secondsLeft(), 0);
    QVERIFY(flow->smsButtonEnabled());
    QCOMPARE(flow->smsButtonText(), u"Send the SMS again"_s);
    QVERIFY(!seen.isEmpty());
    // Exactly 0 says two things: no signal showed less, and the end of the countdown was announced
    // and not just reached in silence.
    QCOMPARE(*std::min_element(seen.begin(), seen.end()), 0);
    // Leaving the screen stops the timer: the clock moving on finds nothing.
    seen.clear();
    flow->setPhone(kPhone);
    // Starts another countdown, so that a timer is running when the flow is destroyed.
    flow->pressSmsButton();
    QVERIFY(settle(*flow));
    flow.reset();
    // A timer that outlived the flow would fire here and call into a destroyed object.
    window.clock->advance(10'000);
  }

  void viaAppAllowsSmsAtOnce()
  {
    SignedInWindow window(signedOutWindow());
    // The code goes to the user's app, and sms_after at 0 means that SMS may be asked for without
    // waiting. The SMS button then offers another way and not a repeat, hence its different text.
    server_.replyJson("POST", u"/api/v1/auth/otp"_s, 200,
                      QJsonObject{{"phone", kPhone}, {"via", "app"}, {"sms_after", 0}});
    LoginFlowModel flow;
    flow.attach(window.scope, address());
    QVERIFY(settle(flow));
    flow.setPhone(kPhone);
    flow.sendCode();
    QVERIFY(settle(flow));
    QVERIFY(flow.viaApp());
    QCOMPARE(flow.codeLength(), 5); // no length in the answer
    QCOMPARE(flow.devCode(), QString());
    QVERIFY(flow.smsButtonEnabled());
    QCOMPARE(flow.smsButtonText(), u"Get the code by SMS"_s);
    flow.pressSmsButton(); // the demo answers by SMS now
    QVERIFY(settle(flow));
    QVERIFY(!flow.viaApp());
    // The button uses its own route and doesn't ask for a first code again.
    QCOMPARE(server_.requestsTo("POST", u"/api/v1/auth/otp/sms"_s).size(), 1);
    // After the switch to SMS the usual countdown applies, starting from 60.
    QCOMPARE(flow.smsButtonText(), u"Send the SMS again in 60s"_s);
  }

  void credentialsValidity()
  {
    SignedInWindow window(signedOutWindow());
    CredentialsModel form;
    form.attach(window.scope);
    ServerInfo info;
    info.url = address();
    form.setServer(info);
    // Spaces make no username, so the form stays closed; the password below is not trimmed, since
    // spaces may be part of it.
    form.setUser(u"   "_s);
    form.setPassword(u"x"_s);
    QVERIFY(!form.canSubmit());
    form.setUser(u"demo"_s);
    form.setPassword(u"   "_s); // a password of spaces counts
    QVERIFY(form.canSubmit());
    form.setPassword(u"demo"_s);
    form.submit();
    // Busy has to be set before submit() returns, as this is what makes the second call a no-op.
    QVERIFY(form.busy());
    form.submit(); // ignored while busy
    QVERIFY(server_.waitUntil([&] { return !form.busy(); }, 5000));
    QVERIFY(window.scope.read(sessionProvider).signedIn());
    // Proves that the second submit() was dropped and not queued until the first had ended.
    QCOMPARE(server_.requestsTo("POST", u"/api/v1/auth/login"_s).size(), 1);
  }

  void guestLinkCheck_data()
  {
    QTest::addColumn<TestResponse>("reply");
    QTest::addColumn<bool>("invalid");
    QTest::addColumn<QString>("roomName");

    QTest::newRow("named") << TestResponse::json(200, QJsonObject{{"name", "Board"}}) << false
                           << u"Board"_s;
    // The link works but tells no name: the ellipsis stands in its place, and the join button
    // stays off although the link isn't invalid.
    QTest::newRow("without a name") << TestResponse::json(200, QJsonObject{}) << false << u"…"_s;
    QTest::newRow("turned off") << TestResponse::error(404, u"not_found"_s, u"x"_s) << true
                                << u"…"_s;
    // JSON that isn't an object is treated like a link that was turned off.
    QTest::newRow("not an object") << TestResponse::json(200, QJsonArray{}) << true << u"…"_s;
  }

  void guestLinkCheck()
  {
    QFETCH(TestResponse, reply);
    QFETCH(bool, invalid);
    QFETCH(QString, roomName);

    // The space in the key checks that it survives the way through the request's address.
    server_.reply("GET", u"/api/v1/guest/k 1"_s, reply);
    SignedInWindow window(signedOutWindow());
    GuestJoinModel guest;
    guest.attach(window.scope, address());
    guest.setGuestKey(u"k 1"_s);
    // True as soon as the key is set; the wait that follows would otherwise end before the check
    // had begun.
    QVERIFY(guest.checking());
    QVERIFY(server_.waitUntil([&] { return !guest.checking(); }, 5000));
    QCOMPARE(guest.invalid(), invalid);
    QCOMPARE(guest.roomName(), roomName);
    // Joining takes both a valid link and a known name, so only the first row allows it.
    QCOMPARE(guest.canJoin(), !invalid && roomName != u"…"_s);
  }

  void guestJoin()
  {
    server_.replyJson("GET", u"/api/v1/guest/abc"_s, 200, QJsonObject{});
    SignedInWindow window(signedOutWindow());
    Router& router = window.scope.read(routerProvider);
    Toasts& toasts = window.scope.read(toastsProvider);
    toasts.addHost(); // as the window's toast layer does
    GuestJoinModel guest;
    guest.attach(window.scope, address());
    guest.setGuestKey(u"abc"_s);
    QVERIFY(server_.waitUntil([&] { return !guest.checking(); }, 5000));
    QVERIFY(!guest.canJoin()); // no name in the answer

    // A name of spaces does nothing.
    guest.setName(u"   "_s);
    // Checked right after the call: join() returns early without sending, so it never becomes
    // busy.
    guest.join();
    QVERIFY(!guest.busy());

    // A failed join keeps the name and says so.
    server_.reply("POST", u"/api/v1/guest/abc/join"_s, TestResponse::error(500, u"x"_s, u"y"_s));
    guest.setName(u" Mina "_s);
    guest.join();
    QVERIFY(guest.busy());
    QVERIFY(server_.waitUntil([&] { return !guest.busy(); }, 5000));
    QCOMPARE(toasts.message(), u"Something went wrong; please try again."_s);
    // The name stays as it was typed, spaces included; it is trimmed only for the request, which
    // carries "Mina".
    QCOMPARE(guest.name(), u" Mina "_s);
    // A failed join must not navigate.
    QVERIFY(router.location().isEmpty());

    // Enter joins even before the conversation's name arrived; the screen opens the room.
    server_.replyJson("POST", u"/api/v1/guest/abc/join"_s, 200,
                      QJsonObject{{"access_token", "g-a"},
                                  {"refresh_token", "g-r"},
                                  {"expires_in", 3600},
                                  {"room", 77},
                                  {"user", QJsonObject{{"id", 9}, {"is_guest", true}}}});
    guest.join();
    QVERIFY(server_.waitUntil([&] { return !guest.busy(); }, 5000));
    QCOMPARE(router.location(), u"/rooms/77"_s);
    const SessionNotifier& session = window.scope.read(sessionProvider);
    QVERIFY(session.signedIn());
    // The room from the answer becomes part of the guest's profile, which is how the session knows
    // the one room it belongs to.
    QCOMPARE(session.session()->profile.guestRoom, std::optional<qint64>(77));
    // Takes the last request, as the failed attempt above was sent to the same address.
    QCOMPARE(server_.requestsTo("POST", u"/api/v1/guest/abc/join"_s)
                 .last()
                 .jsonObject()
                 .value("name")
                 .toString(),
             u"Mina"_s);
    QVERIFY(!guest.replacesSession()); // a guest session is not an account
  }

  void guestJoinAsksOverAnAccount()
  {
    // Two screens in one window: the guest model is attached while nobody is signed in, and the
    // password form then signs in next to it.
    SignedInWindow window(signedOutWindow());
    CredentialsModel form;
    form.attach(window.scope);
    ServerInfo info;
    info.url = address();
    form.setServer(info);
    form.setUser(u"demo"_s);
    form.setPassword(demoPassword());
    GuestJoinModel guest;
    guest.attach(window.scope, address());
    QVERIFY(!guest.replacesSession());
    // Made before the sign-in, so that the signal which tells the screen to ask again is among
    // those recorded.
    QSignalSpy changed(&guest, &GuestJoinModel::changed);
    form.submit();
    QVERIFY(server_.waitUntil([&] { return !form.busy(); }, 5000));
    // Entering as a guest would now take the place of a real account, so the screen has something
    // to warn about.
    QVERIFY(guest.replacesSession());
    QVERIFY(!changed.isEmpty());
  }

  /// A new account's session on the test server: suggested username "sara5", no name yet.
  /// Signs in as `id`; the server's /me answers for the demo's own user, so an account of
  /// another id becomes that one (a new cache) once the answer is in.
  void signInNewAccount(SignedInWindow& window, qint64 id = 5)
  {
    // Takes a parameter, so QtTest doesn't run it as a test although it stands among the private
    // slots. To be called before anything reads the session, because it sets the value the session
    // starts from.
    Session s;
    s.server = address();
    s.info.url = address();
    s.profile.id = id;
    s.profile.username = u"sara5"_s;
    s.accessToken = u"a5"_s;
    s.refreshToken = u"r5"_s;
    // Tokens of the server's own: its realtime link keeps the socket rather than refusing it.
    demo_->acceptTokens(s.accessToken.toUtf8(), s.refreshToken.toUtf8());
    // Reckoned from the window's fake clock; by the system's clock the session could count as
    // expired or as valid for years.
    s.expiresAt = window.clock->now().addSecs(3600);
    window.scope.override(initialSessionProvider, std::make_unique<std::optional<Session>>(s));
    window.scope.read(toastsProvider).addHost();
  }

  void setupKeepsSuggestedName()
  {
    SignedInWindow window(signedOutWindow());
    signInNewAccount(window);
    OnboardingModel setup;
    setup.attach(window.scope);
    QCOMPARE(setup.usernameField()->text(), u"sara5"_s);
    QVERIFY(setup.canSaveUsername());
    // The name equals the one the account already has, so the step is passed at once, without
    // becoming busy.
    setup.saveUsername();
    QCOMPARE(setup.page(), OnboardingModel::NamePage);
    // Leaves time for a request that should not exist to reach the server, before the list is
    // read.
    QTest::qWait(20);
    QVERIFY(server_.requests().isEmpty()); // no check and no save of the kept name
  }

  void setupUsernameChecks_data()
  {
    QTest::addColumn<TestResponse>("check");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("ok");

    QTest::newRow("available") << TestResponse::json(200, QJsonObject{{"available", true}})
                               << u"available"_s << true;
    QTest::newRow("reserved") << TestResponse::json(
                                     200, QJsonObject{{"available", false}, {"reason", "reserved"}})
                              << u"reserved"_s << false;
    // With no reason given, a name that isn't available is shown as taken.
    QTest::newRow("taken without reason")
        << TestResponse::json(200, QJsonObject{{"available", false}}) << u"taken"_s << false;
    // A check that fails is not a yes: the name can't be saved until some answer says it is
    // available.
    QTest::newRow("failed") << TestResponse::error(500, u"x"_s, u"y"_s) << u"failed"_s << false;
  }

  void setupUsernameChecks()
  {
    QFETCH(TestResponse, check);
    QFETCH(QString, state);
    QFETCH(bool, ok);

    SignedInWindow window(signedOutWindow());
    signInNewAccount(window);
    server_.reply("GET", u"/api/v1/handles/mina_7"_s, check);
    OnboardingModel setup;
    setup.attach(window.scope);
    UsernameFieldModel& field = *setup.usernameField();
    // Clearing the field disables Continue until a usable name is reported.
    QCOMPARE(field.edit(QString()), QString());
    // An empty field has its own state, so it is not reported as an invalid or taken name.
    QCOMPARE(field.state(), u"empty"_s);
    QVERIFY(!setup.canSaveUsername());
    // Starts the delay for "mi"; the edit that follows replaces it, and so only the last text is
    // checked.
    QCOMPARE(field.edit(u"mi"_s), u"mi"_s);
    // edit() returns the text as cleaned: the space, the Persian letter and the exclamation mark
    // are dropped, and the result is what the field should show.
    QCOMPARE(field.edit(u"mina_7 پ!"_s), u"mina_7"_s); // only A-Z, a-z, 0-9 and _
    QVERIFY(!setup.canSaveUsername());
    // One millisecond short of the delay of 350. The step of 1 further down completes it, which
    // pins the limit from both sides.
    window.clock->advance(349);
    QTest::qWait(20);
    QVERIFY(server_.requests().isEmpty()); // "mi" was never checked, "mina_7" not yet
    window.clock->advance(1);
    QVERIFY(server_.waitUntil([&] { return field.state() == state; }, 5000));
    QCOMPARE(setup.canSaveUsername(), ok);
    // One request for three edits.
    QCOMPARE(server_.requests().size(), 1);
  }

  void setupSavesUsernameAndName()
  {
    SignedInWindow window(signedOutWindow());
    signInNewAccount(window);
    server_.replyJson("GET", u"/api/v1/handles/mina_7"_s, 200, QJsonObject{{"available", true}});
    OnboardingModel setup;
    setup.attach(window.scope);
    setup.usernameField()->edit(u"mina_7"_s);
    // Saving needs a name reported as available, so the delay has to pass and the answer arrive
    // before saveUsername() is called.
    window.clock->advance(UsernameFieldModel::kCheckDelayMs);
    QVERIFY(server_.waitUntil([&] { return setup.canSaveUsername(); }, 5000));

    // A taken name is said in a toast; the page stays.
    server_.reply("PUT", u"/api/v1/me/username"_s, TestResponse::error(409, u"reserved"_s, u"x"_s));
    setup.saveUsername();
    QVERIFY(server_.waitUntil([&] { return !setup.busy(); }, 5000));
    QCOMPARE(setup.page(), OnboardingModel::UsernamePage);
    QCOMPARE(window.scope.read(toastsProvider).message(), u"This ID is reserved"_s);

    // The refusal is replaced by a good answer, and the same name is sent again without a new
    // check.
    server_.replyJson("PUT", u"/api/v1/me/username"_s, 200,
                      QJsonObject{{"id", 5}, {"username", "mina_7"}});
    setup.saveUsername();
    QVERIFY(server_.waitUntil([&] { return !setup.busy(); }, 5000));
    QCOMPARE(setup.page(), OnboardingModel::NamePage);
    // A reference to the live notifier, so the display name read further down is the one after the
    // second save.
    const SessionNotifier& session = window.scope.read(sessionProvider);
    QCOMPARE(session.session()->profile.username, u"mina_7"_s);

    setup.setFirst(u"   "_s);
    QVERIFY(!setup.canSaveName());
    setup.setFirst(u" Mina "_s);
    QVERIFY(setup.canSaveName()); // the last name may stay empty
    server_.replyJson(
        "PATCH", u"/api/v1/me"_s, 200,
        QJsonObject{
            {"id", 5}, {"username", "mina_7"}, {"first_name", "Mina"}, {"display_name", "Mina"}});
    setup.save();
    QVERIFY(server_.waitUntil([&] { return !setup.busy(); }, 5000));
    QCOMPARE(setup.page(), OnboardingModel::WelcomePage);
    QCOMPARE(setup.welcomeTitle(), u"Welcome, Mina!"_s);
    QCOMPARE(session.session()->profile.displayName, u"Mina"_s);
    const QJsonObject sent = server_.requestsTo("PATCH", u"/api/v1/me"_s).last().jsonObject();
    // Both fields are sent, the first trimmed and the last as an empty string and not left out.
    QCOMPARE(sent, (QJsonObject{{"first_name", "Mina"}, {"last_name", ""}}));
    setup.start();
    QCOMPARE(window.scope.read(routerProvider).location(), u"/"_s);
  }

  void setupPhoto()
  {
    SignedInWindow window(signedOutWindow());
    signInNewAccount(window);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = window.dir.filePath(u"me.png"_s);
    QVERIFY(picture.save(png));
    // Named like a picture but filled with words: the decision has to come from the content and
    // not from the file name.
    const QString text = window.dir.filePath(u"notes.png"_s);
    QFile notes(text);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("just words");
    // Closed before it is read again, so that the words are really in the file and not in a
    // buffer.
    notes.close();
    QVERIFY(!avatarUpload(text)); // not a picture, whatever its name says
    QVERIFY(!avatarUpload(window.dir.filePath(u"missing.png"_s)));

    server_.replyJson(
        "PUT", u"/api/v1/me/avatar"_s, 200,
        QJsonObject{{"id", 5}, {"username", "sara5"}, {"avatar_url", "/media/a.png"}});
    OnboardingModel setup;
    setup.attach(window.scope);
    setup.setPhoto(QUrl::fromLocalFile(png));
    QVERIFY(server_.waitUntil([&] { return !setup.uploading(); }, 5000));
    // The relative address in the answer is completed with the server's address.
    QCOMPARE(setup.avatarUrl(), address() + u"/media/a.png"_s);
    const TestRequest upload = server_.requestsTo("PUT", u"/api/v1/me/avatar"_s).last();
    QVERIFY(upload.header("Content-Type").startsWith("multipart/form-data; boundary="));
    // The upload has a fixed name, so nothing about the user's own file names leaves the machine.
    QVERIFY(upload.body.contains("name=\"file\"; filename=\"photo.png\""));
    QVERIFY(!upload.body.contains("me.png")); // the file's own name stays here

    // The photo is chosen through the window's file picker (its own dialog or the
    // desktop's); closed without one, nothing is sent.
    auto* picker = new OnePicture;
    window.scope.override(filePickerProvider, std::unique_ptr<FilePicker>(picker));
    // Counted from here, since the direct setPhoto() above has already sent one.
    const qsizetype sent = server_.requestsTo("PUT", u"/api/v1/me/avatar"_s).size();
    setup.pickPhoto();
    QVERIFY(server_.waitUntil([&] { return !setup.uploading(); }, 5000));
    QCOMPARE(server_.requestsTo("PUT", u"/api/v1/me/avatar"_s).size(), sent);
    QCOMPARE(picker->asked, 1);
    picker->picture = QUrl::fromLocalFile(png);
    setup.pickPhoto();
    // Waits for the request itself, because "not uploading" would also be true before the upload
    // has begun.
    QVERIFY(server_.waitUntil(
        [&] { return server_.requestsTo("PUT", u"/api/v1/me/avatar"_s).size() == sent + 1; },
        5000));
    QCOMPARE(picker->asked, 2);
  }

  void invite()
  {
    SignedInWindow window(signedOutWindow());
    // The server's own account: a joined room is kept in this account's cache, not one
    // replaced when the server's profile comes in.
    signInNewAccount(window, kDemoUserId);
    Router& router = window.scope.read(routerProvider);

    // Already a member: opening goes straight to room 31, and the check below makes sure that no
    // join request was sent.
    server_.replyJson("GET", u"/api/v1/invites/member"_s, 200,
                      QJsonObject{{"id", 31}, {"name", "Hikers"}, {"member", true}});
    InviteModel open;
    open.attach(window.scope);
    open.setKey(u"member"_s);
    QVERIFY(server_.waitUntil([&] { return open.loaded(); }, 5000));
    QCOMPARE(open.members(), u"0 members"_s); // no count in the answer
    open.open();
    QCOMPARE(router.location(), u"/rooms/31"_s);
    QVERIFY(server_.requestsTo("POST", u"/api/v1/invites/member/join"_s).isEmpty());

    server_.replyJson("GET", u"/api/v1/invites/new"_s, 200,
                      QJsonObject{{"id", 32}, {"name", "Readers"}, {"member_count", 1234}});
    // The joined room's record is stored before its chat opens.
    server_.replyJson("POST", u"/api/v1/invites/new/join"_s, 200,
                      QJsonObject{{"id", 32},
                                  {"name", "Readers"},
                                  {"type", "group"},
                                  {"role", "member"},
                                  {"last_seq", 0},
                                  {"last_read_seq", 0}});
    InviteModel join;
    join.attach(window.scope);
    join.setKey(u"new"_s);
    QVERIFY(server_.waitUntil([&] { return join.loaded(); }, 5000));
    // The count is written with a thousands separator, so 1234 becomes 1,234.
    QCOMPARE(join.members(), u"1,234 members"_s);
    join.open();
    // A longer limit than elsewhere, as the join is followed by storing the room before the
    // address changes.
    QVERIFY(server_.waitUntil([&] { return router.location() == u"/rooms/32"; }, 15000));
    // The account's cache opens on its own turn: a loaded machine may show the room first.
    QVERIFY(server_.waitUntil(
        [&] { return window.scope.read(repositoryProvider).get() != nullptr; }, 5000));
    // Read after the wait above, which has made sure that there is a repository.
    ChatRepository* repo = window.scope.read(repositoryProvider).get();
    // Asks the account's own database and not the model, which shows that the room was really
    // stored.
    const std::optional<db::Room> stored = await(repo->db().room(32));
    QVERIFY(stored);
    QCOMPARE(stored->name, u"Readers"_s);

    // A link that is gone ends as failed and never as loaded, so the screen can tell it from one
    // that is still being fetched.
    server_.reply("GET", u"/api/v1/invites/gone"_s, TestResponse::error(404, u"x"_s, u"y"_s));
    InviteModel gone;
    gone.attach(window.scope);
    gone.setKey(u"gone"_s);
    QVERIFY(server_.waitUntil([&] { return gone.failed(); }, 5000));
    QVERIFY(!gone.loaded());
  }

  void texts()
  {
    // The text tables are used directly, without a window or a language setting, so both languages
    // can be checked side by side.
    const SEn en;
    const SFa fa;
    QCOMPARE(login::problemText(fa, login::Problem::NotQuorelServer),
             u"این آدرس یک سرور کورل نیست"_s);
    QCOMPARE(login::smsInsteadIn(en, 7), u"Get the code by SMS in 7s"_s);
    // With the first flag set the text speaks of 6 digits, although a length of 5 is passed. Only
    // the first 21 characters are compared, which is as far as that number needs.
    QCOMPARE(login::codeExplanation(en, true, false, 5, {}).left(21), u"Enter the 6-digit cod"_s);
    // The version is translated digit by digit, with its dots kept, inside a left-to-right
    // isolate.
    QCOMPARE(login::versionLine(fa, u"1.2.3"_s), u"نسخه اپلیکیشن: \u2066۱.۲.۳\u2069"_s);
    QCOMPARE(login::versionLine(en, u"1.2.3"_s), u"App version: \u20661.2.3\u2069"_s);
    // Unlike the version, an invite code keeps its Latin digits: it has to be copied exactly as it
    // is.
    QCOMPARE(login::inviteCodeLabel(fa, u"AB12"_s), u"کد معرف: \u2066AB12\u2069"_s);
    // The spaces around ۱۷ make sure that the number stands alone and isn't part of a longer one.
    QVERIFY(login::smsInsteadIn(fa, 17).contains(u" ۱۷ "_s));
  }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
