// The desk phone's controller of a signed-in window against the loopback server's SipWorld,
// over user agents the test steers (fake_sip_agent.h) and a FakeClock: starting from the SIP
// account, the registration mirror, dialling, incoming calls and the busy answer, hang-up
// codes, hold and mute, the call log and its stored form, accounts and sign-out, the dial
// race and a stopped agent's late events.

#include "account/account_prefs.h"
#include "await.h"
#include "base/prefs_store.h"
#include "chat/repository_provider.h"
#include "fake_sip_agent.h"
#include "features/phone/phone_controller.h"
#include "features/phone/web_sip_agent.h"
#include "platform/web/media_host.h"
#include "platform/web/web_rules.h"
#include "support/signed_in_window.h"
#include "support/worlds/sip_world.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

/// A signed-in window with its phone on fake agents and tones.
struct Phone
{
  // The overrides go in before anything reads the phone, so the controller finds the fake factory
  // and the fake tones when it is built. The scope takes both objects over, and the references
  // stay for the test to steer them.
  explicit Phone(SignedInWindow::Options options = {}, std::function<void(SipWorld&)> setUp = {})
      : w(options)
      , sip(w.server)
      , agents(w.scope.override(sipAgentFactoryProvider, std::make_unique<FakeSipAgents>()))
      , ring(w.scope.override(soundsProvider, std::make_unique<FakeRing>(*w.clock)))
  {
    // Set before setUp runs, so a test can replace the address or take it away. The fake agent
    // merely records it and opens no socket.
    sip.account.insert("ws_url", "ws://127.0.0.1:9/");
    if (setUp)
      setUp(sip);
  }

  // Reads the provider on every call instead of keeping a reference, because sign-out and an
  // account switch put a new controller in place of the old one.
  PhoneController& phone() { return w.scope.read(phoneProvider); }
  const PhoneState& state() { return phone().state(); }
  /// Reads the phone and waits until its agent was started (or the account was read and
  /// nothing started).
  FakeSipAgent* started()
  {
    // Reading the provider builds the controller, which then asks for the account. Without this
    // read there would be nothing to wait for.
    phone();
    // The result of the wait is dropped: if no agent comes, last() is null, and that is what
    // callers check. last() follows the newest agent through a QPointer, so after a switch an
    // agent that was deleted does not end the wait.
    w.waitUntil([&] { return agents.last() != nullptr; });
    return agents.last();
  }
  /// Started and registered.
  FakeSipAgent& ready()
  {
    FakeSipAgent* agent = started();
    // QVERIFY cannot be used here, since it leaves by a plain return and this method returns a
    // reference. Tests whose phone may stay off use started() or phone() instead.
    Q_ASSERT(agent);
    agent->registered();
    return *agent;
  }
  // Runs the event loop for a fixed real time, for checks that something does not happen and so
  // offers no condition to wait for. The FakeClock does not move meanwhile.
  void settle(int ms = 150) { QTest::qWait(ms); }
  // The key is made from the session of the given id, not from whoever is signed in, so a test can
  // look at one account's log while another account is in the window.
  QString logKey(qint64 id = SignedInWindow::kMe)
  {
    return accountPrefKey(u"phone_log", w.sessionFor(id));
  }
  QJsonArray stored(qint64 id = SignedInWindow::kMe)
  {
    // A missing preference becomes empty text, which parses to a null document with an empty
    // array. No log and an empty log therefore look the same to a caller.
    return QJsonDocument::fromJson(w.prefs()->getString(logKey(id)).value_or(QString()).toUtf8())
        .array();
  }
  /// Switches the window to another account on the same server and waits for its phone.
  void switchTo(qint64 id)
  {
    // Changes the id in the running session's profile instead of signing out and in, so the server
    // and the rest of the session stay as they are.
    SessionNotifier& session = w.scope.read(sessionProvider);
    Profile other = session.session()->profile;
    other.id = id;
    session.updateProfile(other);
    w.waitUntil([&] {
      // The separator belongs to the match: waiting for 7 must not end at a key closing in |77.
      // The wait ends with the new account's repository; a test that needs the new agent calls
      // started() next.
      return w.scope.read(repositoryProvider).key().endsWith(u'|' + QString::number(id));
    });
  }

  // Members are built in this order and destroyed in reverse. The other three are initialised from
  // w, so it has to stay first.
  SignedInWindow w;
  SipWorld sip;
  FakeSipAgents& agents;
  FakeRing& ring;
};

/// Warnings of the application while it lives.
struct PhoneLines
{
  // Clears what an earlier instance collected, since the list is shared by the whole process, and
  // then puts its own handler in place. The handler ignores the message type, so debug output is
  // collected too, and nothing is printed while the object lives.
  PhoneLines()
  {
    lines().clear();
    previous_ = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { lines() << message; });
  }
  // Gives the former handler back, so that tests after this one print their messages again.
  ~PhoneLines() { qInstallMessageHandler(previous_); }
  // Qt takes a plain function pointer as its handler, so the lambda cannot capture anything. A
  // static list is what it can still reach.
  static QStringList& lines()
  {
    static QStringList all;
    return all;
  }

private:
  QtMessageHandler previous_;
};

/// A media host without a view, whose page the test plays: it hears the phone commands and
/// posts the page's reports.
struct PlayedPage
{
  // The lambda keeps a pointer to this object, so a PlayedPage must stay where it was built and
  // must not be copied or moved.
  PlayedPage()
      : host(QString(), clock)
  {
    QObject::connect(host.bridge(), &MediaBridge::phone, host.bridge(),
                     [this](int agent, const QJsonObject& command) {
                       // Keeps the agent's number beside its command, in the order sent, so a test
                       // can look at the arguments as well as at the names that ops() gives.
                       commands << QJsonObject{{u"agent"_s, agent}, {u"command"_s, command}};
                     });
  }
  void post(const QJsonObject& message)
  {
    // Origin and fragment are taken from the host for each message instead of being kept, so a
    // message posted after rendererGone() carries what the host's page address holds then.
    host.receive(web::mediaOrigin(), host.pageUrl().fragment(), message);
  }
  // Commands given before this report wait in the host. Tests post it after start() to see the
  // queue go out, and again after the page was lost.
  void ready() { post({{u"t"_s, u"ready"_s}, {u"library"_s, u""_s}}); }
  QStringList ops() const
  {
    // Gives the names of the commands in the order sent, from whichever agent. After
    // commands.clear() it shows just what came later.
    QStringList out;
    for (const QJsonObject& c : commands)
      out << c.value(u"command").toObject().value(u"op").toString();
    return out;
  }

  // Stands before host because the host is constructed with it.
  FakeClock clock;
  MediaHost host;
  QList<QJsonObject> commands;
};

// Complete settings for a WebSipAgent, with the address left to the test. registers and dtmfByInfo
// keep their defaults, and with those webAgentCommands() expects tones to go by INFO.
SipSettings webSettings(const QString& url)
{
  SipSettings s;
  s.webSocketUrl = url;
  s.uri = u"sip:101@quorel.test"_s;
  s.authorizationUser = u"101"_s;
  s.password = u"pw-101"_s;
  s.displayName = u"Sara"_s;
  s.userAgent = u"Quorel"_s;
  s.iceServers = {u"stun:stun.quorel.test"_s};
  return s;
}

// A log entry whose minute also serves as its duration, so neighbouring entries differ in more
// than the number. The minute must be 0 to 59 to make a valid time. The 123 milliseconds show
// whether storing keeps them.
CallLogEntry entry(const QString& number, int minute)
{
  return {.number = number,
          .at = QDateTime(QDate(2025, 3, 1), QTime(14, minute, 9, 123)),
          .seconds = minute};
}

} // namespace

// The class holds no data of its own: tests that need a window build a Phone, and those of
// WebSipAgent build a PlayedPage. The usual course is ready(), then report() in the agent's place,
// then a look at the agent's ops and the controller's state. The fake's signals reach the
// controller at once, so the state can be compared right after a report.
class TestPhoneController : public QObject
{
  Q_OBJECT

private slots:
  void startsFromTheAccount()
  {
    Phone p;
    // This first look at the state builds the controller. The account's answer needs the event
    // loop, which has not run yet, so the phone is still off.
    QCOMPARE(p.state().status, PhoneStatus::off);
    FakeSipAgent* agent = p.started();
    QVERIFY(agent);
    QCOMPARE(agent->ops, QStringList{u"start"_s});
    const SipSettings& s = *agent->settings;
    QCOMPARE(s.webSocketUrl, u"ws://127.0.0.1:9/"_s);
    // The address of the user is put together from two account fields, the extension 101 and the
    // domain quorel.test.
    QCOMPARE(s.uri, u"sip:101@quorel.test"_s);
    QCOMPARE(s.authorizationUser, u"101"_s);
    QCOMPARE(s.password, std::optional<QString>(u"pw-101"_s));
    QCOMPARE(s.displayName, u"Sara"_s);
    QCOMPARE(s.userAgent, u"Quorel"_s);
    QVERIFY(s.registers);
    QVERIFY(s.dtmfByInfo);
    QVERIFY(s.iceServers.isEmpty());
    // Starting the agent brings the phone to connecting and no further. Registered comes from the
    // agent's own report below.
    QCOMPARE(p.state().status, PhoneStatus::connecting);
    QCOMPARE(p.state().extension, u"101"_s);
    agent->registered();
    QCOMPARE(p.state().status, PhoneStatus::registered);
  }

  // Enabled, address, extension and domain decide whether there are settings at all; the other
  // fields have a fallback. In rows that do not start, the last three columns are fillers that the
  // test does not compare.
  void settingsOfAccounts_data()
  {
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QStringList>("ice");
    QTest::addColumn<bool>("password");
    const QJsonObject none;
    QTest::newRow("complete") << none << true << u"Sara"_s << QStringList() << true;
    // Without a display name the extension takes its place.
    QTest::newRow("display name null") << QJsonObject{{"display_name", QJsonValue::Null}} << true
                                       << u"101"_s << QStringList() << true;
    QTest::newRow("password null") << QJsonObject{{"password", QJsonValue::Null}} << true
                                   << u"Sara"_s << QStringList() << false;
    // Elements of the list that are not text are turned into text and kept: 3478 becomes "3478"
    // and null becomes "null". A value that is no list counts as an empty one, as the next row
    // shows.
    QTest::newRow("ice servers")
        << QJsonObject{{"ice_servers",
                        QJsonArray{"stun:stun.quorel.test:3478", 3478, true, QJsonValue::Null}}}
        << true << u"Sara"_s
        << QStringList{u"stun:stun.quorel.test:3478"_s, u"3478"_s, u"true"_s, u"null"_s} << true;
    QTest::newRow("ice servers not a list")
        << QJsonObject{{"ice_servers", "stun:x"}} << true << u"Sara"_s << QStringList() << true;
    // The flag must be the boolean true. Text that reads "true" leaves the phone off.
    QTest::newRow("enabled as text")
        << QJsonObject{{"enabled", "true"}} << false << QString() << QStringList() << false;
    QTest::newRow("disabled") << QJsonObject{{"enabled", false}} << false << QString()
                              << QStringList() << false;
    QTest::newRow("no address") << QJsonObject{{"ws_url", QJsonValue::Null}} << false << QString()
                                << QStringList() << false;
    QTest::newRow("empty address")
        << QJsonObject{{"ws_url", ""}} << false << QString() << QStringList() << false;
    // Unlike an ICE server, a numeric extension is not turned into text: 101 without quotes gives
    // no settings.
    QTest::newRow("extension a number")
        << QJsonObject{{"extension", 101}} << false << QString() << QStringList() << false;
    QTest::newRow("domain null") << QJsonObject{{"domain", QJsonValue::Null}} << false << QString()
                                 << QStringList() << false;
  }

  void settingsOfAccounts()
  {
    QFETCH(QJsonObject, changes);
    QFETCH(bool, starts);
    QFETCH(QString, displayName);
    QFETCH(QStringList, ice);
    QFETCH(bool, password);
    QJsonObject account{{"enabled", true},      {"ws_url", "wss://pbx.quorel.test/ws"},
                        {"extension", "101"},   {"domain", "quorel.test"},
                        {"password", "pw-101"}, {"display_name", "Sara"}};
    // Inserting replaces a field that is already there, so a row names just what differs from the
    // complete account.
    for (auto it = changes.begin(); it != changes.end(); ++it)
      account.insert(it.key(), it.value());
    const std::optional<SipSettings> s = PhoneController::settingsFor(account);
    QCOMPARE(s.has_value(), starts);
    // Rows without settings end here. started() would wait in vain for an agent, so phones that
    // stay off are tested in staysOff().
    if (!s)
      return;
    QCOMPARE(s->displayName, displayName);
    QCOMPARE(s->iceServers, ice);
    QCOMPARE(s->password.has_value(), password);

    // Through the server too: the phone starts, or stays off after reading the account.
    Phone p({}, [&](SipWorld& sip) {
      for (auto it = account.begin(); it != account.end(); ++it)
        sip.account.insert(it.key(), it.value());
    });
    QVERIFY(p.started());
    // Compares the whole settings, so the account read from the server must give the same result
    // as the direct call above.
    QCOMPARE(p.agents.last()->settings, s);
  }

  void staysOff_data()
  {
    QTest::addColumn<QString>("why");
    QTest::newRow("server error") << u"500"_s;
    QTest::newRow("disabled") << u"disabled"_s;
    QTest::newRow("signed out") << u"signed out"_s;
  }

  void staysOff()
  {
    QFETCH(QString, why);
    Phone p({.signedIn = why != "signed out"_L1}, [&](SipWorld& sip) {
      if (why == "500"_L1)
        sip.accountStatus = 500;
      if (why == "disabled"_L1)
        sip.account.insert("enabled", false);
    });
    // Builds the controller without started(), which would spend its whole waiting time on an
    // agent that is not coming.
    p.phone();
    // Off is also the state before the account was read. Without this wait the checks below could
    // pass before the server was asked.
    if (why != "signed out"_L1)
      QVERIFY(p.w.waitUntil([&] { return p.sip.accountReads() == 1; }));
    // The server has counted the request, but its answer may still be on the way. This leaves time
    // for an unwanted agent to appear.
    p.settle();
    QVERIFY(p.agents.made.isEmpty());
    QCOMPARE(p.state().status, PhoneStatus::off);
    // Nothing to dial with, nothing asked again.
    await(p.phone().dial(u"102"_s));
    QVERIFY(p.sip.lookups().isEmpty());
    // A signed-out window does not ask for the account at all. In the other cases the one read
    // stays the last, even after a refusal by the server.
    QCOMPARE(p.sip.accountReads(), why == "signed out"_L1 ? 0 : 1);
  }

  void refusedStartFails()
  {
    Phone p;
    // The hook runs inside make(), before the controller calls start(), so it has to be set before
    // the phone is first read.
    p.agents.setUp = [](FakeSipAgent& a) { a.refuses = true; };
    QVERIFY(p.started());
    // The exception from start() ends in the failed status instead of leaving the controller, and
    // the extension stays known.
    QCOMPARE(p.state().status, PhoneStatus::failed);
    QCOMPARE(p.state().extension, u"101"_s);
  }

  void statusMirror_data()
  {
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QList<int>>("statuses");
    // The statuses go through the table as plain integers, so the list column needs no
    // registration of the enum with Qt's meta types.
    const auto s = [](PhoneStatus v) { return int(v); };
    const int c = s(PhoneStatus::connecting), r = s(PhoneStatus::registered),
              f = s(PhoneStatus::failed);
    QTest::newRow("registered") << QStringList{u"registered"_s} << QList<int>{r};
    QTest::newRow("refused") << QStringList{u"failed"_s} << QList<int>{f};
    QTest::newRow("unregistered") << QStringList{u"registered"_s, u"unregistered"_s}
                                  << QList<int>{r, c};
    QTest::newRow("none") << QStringList{u"registered"_s, u"none"_s} << QList<int>{r, c};
    // The same lost socket counts differently by status: a registered phone goes back to
    // connecting, while a failed one stays failed so that the refusal remains visible.
    QTest::newRow("socket drops while registered")
        << QStringList{u"registered"_s, u"disconnected"_s} << QList<int>{r, c};
    QTest::newRow("socket drops while failed")
        << QStringList{u"failed"_s, u"disconnected"_s} << QList<int>{f, f};
    // A socket that is coming or up says nothing about the registration, so the status stays as it
    // was.
    QTest::newRow("socket up or coming")
        << QStringList{u"registered"_s, u"connecting"_s, u"connected"_s} << QList<int>{r, r, r};
    QTest::newRow("failed, then registered")
        << QStringList{u"failed"_s, u"registered"_s} << QList<int>{f, r};
  }

  void statusMirror()
  {
    QFETCH(QStringList, events);
    QFETCH(QList<int>, statuses);
    Phone p;
    FakeSipAgent* agent = p.started();
    QVERIFY(agent);
    QList<int> seen;
    for (const QString& e : std::as_const(events)) {
      if (e == "registered"_L1)
        emit agent->registrationChanged(SipRegistration::registered);
      else if (e == "failed"_L1)
        emit agent->registrationChanged(SipRegistration::failed);
      else if (e == "unregistered"_L1)
        emit agent->registrationChanged(SipRegistration::unregistered);
      else if (e == "none"_L1)
        emit agent->registrationChanged(SipRegistration::none);
      else if (e == "disconnected"_L1)
        emit agent->transportChanged(SipTransport::disconnected);
      else if (e == "connecting"_L1)
        emit agent->transportChanged(SipTransport::connecting);
      else
        emit agent->transportChanged(SipTransport::connected);
      // Noted after every event, not just at the end, so a wrong step in between cannot be hidden
      // by a later one.
      seen << int(p.state().status);
    }
    QCOMPARE(seen, statuses);
    // The controller mirrors and does no more: a refusal or a lost socket makes it neither stop
    // the agent nor start it again.
    QCOMPARE(agent->ops, QStringList{u"start"_s});
  }

  // Digits, star, hash and plus stay and everything else is dropped, so "+98 (21) 555-12.34"
  // becomes "+98215551234". Persian digits are dropped as well, so "۱۰۲" leaves nothing to dial.
  void dialCleans_data()
  {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("dialled");
    QTest::newRow("punctuation") << u"+98 (21) 555-12.34"_s << u"+98215551234"_s;
    QTest::newRow("star and hash") << u"*21# "_s << u"*21#"_s;
    QTest::newRow("letters only") << u"Reza"_s << QString();
    QTest::newRow("Persian digits") << u"۱۰۲"_s << QString();
    QTest::newRow("empty") << QString() << QString();
  }

  void dialCleans()
  {
    QFETCH(QString, typed);
    QFETCH(QString, dialled);
    QCOMPARE(PhoneController::dialable(typed), dialled);
    Phone p;
    p.sip.names.insert(u"+98215551234"_s, u"Office"_s);
    FakeSipAgent& agent = p.ready();
    await(p.phone().dial(typed));
    // When nothing is left after cleaning, the dial ends before the name look-up and before the
    // agent is asked.
    if (dialled.isEmpty()) {
      QCOMPARE(agent.ops, QStringList{u"start"_s});
      QVERIFY(p.sip.lookups().isEmpty());
      return;
    }
    QCOMPARE(agent.ops, (QStringList{u"start"_s, u"call "_s + dialled}));
    QCOMPARE(p.sip.lookups(), QStringList{dialled});
    QCOMPARE(p.state().number, dialled);
    // The server knows a name for the number with the plus and none for *21#, so the second row
    // shows an unknown number giving an empty name.
    QCOMPARE(p.state().name, dialled.startsWith(u'+') ? u"Office"_s : QString());
    QVERIFY(!p.state().incoming);
    // Dialling fills in number and name but no call, because the call's id is the agent's to give.
    QVERIFY(!p.state().call);
    // The call itself comes with the agent's event, keeping the dial's number and name.
    agent.report(FakeSipAgent::out(u"o1"_s, u"ignored"_s), SipCallEvent::newCall);
    QCOMPARE(p.state().call->id, u"o1"_s);
    QCOMPARE(p.state().number, dialled);
    QCOMPARE(p.state().callState, SipCallEvent::newCall);
    // Our own call must not sound the ring tone of an incoming one.
    QCOMPARE(p.ring.starts, 0);
  }

  void dialDuringACallDoesNothing()
  {
    Phone p;
    FakeSipAgent& agent = p.ready();
    agent.report(FakeSipAgent::in(u"c1"_s, u"102"_s), SipCallEvent::newCall);
    // The call is there before the dial begins, so neither number nor agent is touched. dialRace()
    // covers a call that arrives while the dial is under way.
    await(p.phone().dial(u"103"_s));
    QCOMPARE(agent.ops, QStringList{u"start"_s});
    QCOMPARE(p.state().number, u"102"_s);
  }

  void incomingCall()
  {
    Phone p;
    p.sip.names.insert(u"102"_s, u"Reza Karimi"_s);
    FakeSipAgent& agent = p.ready();
    // The look-up of the name needs the event loop, so the checks right below still see the name
    // from the signalling.
    agent.report(FakeSipAgent::in(u"c1"_s, u"102"_s, u"Reza"_s), SipCallEvent::newCall);
    QVERIFY(p.state().incoming);
    QCOMPARE(p.state().number, u"102"_s);
    QCOMPARE(p.state().name, u"Reza"_s);
    QCOMPARE(p.ring.starts, 1);
    QVERIFY(!p.state().since);
    // The server's name replaces the signalling's.
    QVERIFY(p.w.waitUntil([&] { return p.state().name == u"Reza Karimi"_s; }));
    // Later events carry just the id. The controller matches the call by it and keeps the number
    // and name it has.
    agent.report(FakeSipAgent::in(u"c1"_s), SipCallEvent::progress);
    QCOMPARE(p.state().callState, SipCallEvent::progress);
    p.phone().answer();
    QCOMPARE(agent.ops.last(), u"answer c1"_s);
    // The tone stops with the user's answer and does not wait for the agent to report the call as
    // accepted.
    QVERIFY(!p.ring.ringing);
    // The window's own audio comes by the same event. It is marked local and must not be taken for
    // the other side's.
    agent.report(FakeSipAgent::in(u"c1"_s), SipCallEvent::remoteStream,
                 {.id = u"local-1"_s, .local = true});
    QVERIFY(!p.state().remote);
    agent.report(FakeSipAgent::in(u"c1"_s), SipCallEvent::remoteStream, {.id = u"s1"_s});
    QCOMPARE(p.state().remote, std::optional<QString>(u"s1"_s));
    agent.report(FakeSipAgent::in(u"c1"_s), SipCallEvent::accepted);
    // The clock moves only when told to, so the moment of answering can be compared exactly. The
    // state keeps it in local time.
    const QDateTime answered = p.w.clock->now().toLocalTime();
    QCOMPARE(p.state().since, answered);
    QCOMPARE(p.state().callState, SipCallEvent::accepted);
    // Confirmed later changes nothing more.
    p.w.clock->advance(2000);
    agent.report(FakeSipAgent::in(u"c1"_s), SipCallEvent::confirmed);
    QCOMPARE(p.state().since, answered);
    QCOMPARE(p.state().callState, SipCallEvent::accepted);
    p.phone().dtmf(u"5#"_s);
    p.phone().toggleMute();
    // Takes the last two requests, since start and answer stand before them. The mute request
    // carries the new state, 1 for on.
    QCOMPARE(agent.ops.mid(agent.ops.size() - 2), (QStringList{u"dtmf c1 5#"_s, u"mute c1 1"_s}));
    QVERIFY(p.state().muted);
  }

  void incomingNameAfterTheCallIsNotApplied()
  {
    Phone p;
    p.sip.names.insert(u"102"_s, u"Reza Karimi"_s);
    // Holds the look-ups back so that the first call is over before the name for 102 arrives.
    p.sip.whoDelayMs = 300;
    FakeSipAgent& agent = p.ready();
    agent.report(FakeSipAgent::in(u"c1"_s, u"102"_s, u"Reza"_s), SipCallEvent::newCall);
    agent.report(FakeSipAgent::in(u"c1"_s, u"102"_s), SipCallEvent::failed);
    agent.report(FakeSipAgent::in(u"c2"_s, u"103"_s), SipCallEvent::newCall);
    QVERIFY(p.w.waitUntil([&] { return p.sip.lookups().size() == 2; }));
    // Longer than the delay of 300 ms, so both answers have come by the checks. The name for 102
    // must not land on the call from 103, for which the server has none.
    p.settle(500);
    QCOMPARE(p.state().call->id, u"c2"_s);
    QCOMPARE(p.state().name, QString());
  }

  void secondIncomingIsBusy()
  {
    Phone p;
    FakeSipAgent& agent = p.ready();
    agent.report(FakeSipAgent::in(u"c1"_s, u"102"_s, u"Reza"_s), SipCallEvent::newCall);
    // A copy of the whole state, so the comparisons below notice a change in any field that
    // equality covers.
    const PhoneState before = p.state();
    agent.report(FakeSipAgent::in(u"c2"_s, u"103"_s, u"Nika"_s), SipCallEvent::newCall);
    // SIP's 486 means busy here. The second caller is turned away at once, without a second ring
    // and without the user.
    QCOMPARE(agent.ops.last(), u"terminate c2 486"_s);
    QCOMPARE(p.ring.starts, 1);
    QCOMPARE(p.state(), before);
    // Its failure stops the tone even while the current call still rings, and nothing else.
    agent.report(FakeSipAgent::in(u"c2"_s), SipCallEvent::failed);
    QCOMPARE(p.ring.stops, 1);
    QCOMPARE(p.state(), before);
    // The refused call leaves no entry: the log gets the calls that were current.
    QVERIFY(p.stored().isEmpty());
    // Other events of other calls change nothing either, nor does their audio.
    agent.report(FakeSipAgent::in(u"c2"_s), SipCallEvent::hold);
    agent.report(FakeSipAgent::in(u"c2"_s), SipCallEvent::remoteStream, {.id = u"s2"_s});
    QCOMPARE(p.state(), before);
  }

  // 486 is busy here and 603 is decline. An incoming call that was not answered gets 486; the
  // other three cases get 603.
  void hangUpCodes_data()
  {
    QTest::addColumn<bool>("incoming");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("status");
    QTest::newRow("declining a ringing call") << true << false << 486;
    QTest::newRow("ending an answered incoming call") << true << true << 603;
    QTest::newRow("cancelling a ringing outgoing call") << false << false << 603;
    QTest::newRow("ending an answered outgoing call") << false << true << 603;
  }

  void hangUpCodes()
  {
    QFETCH(bool, incoming);
    QFETCH(bool, answered);
    QFETCH(int, status);
    Phone p;
    FakeSipAgent& agent = p.ready();
    const SipCall call =
        incoming ? FakeSipAgent::in(u"c1"_s, u"102"_s) : FakeSipAgent::out(u"c1"_s);
    // An outgoing call takes its number from the dial, not from the agent's event, so the dial
    // comes first as in the application.
    if (!incoming)
      await(p.phone().dial(u"102"_s));
    agent.report(call, SipCallEvent::newCall);
    // Confirmed alone counts as answered, without an accepted event before it.
    if (answered)
      agent.report(call, SipCallEvent::confirmed);
    p.phone().hangUp();
    QCOMPARE(agent.ops.last(), u"terminate c1 "_s + QString::number(status));
    // The state clears when the agent says the call ended, not before.
    QVERIFY(p.state().call);
    agent.report(call, SipCallEvent::ended);
    QVERIFY(!p.state().call);
  }

  // -1 stands for a call that was not answered. Durations are cut to whole seconds, so 65.9 s
  // gives 65. Missed means incoming and not answered, which includes a call the user declined.
  void logEntries_data()
  {
    QTest::addColumn<bool>("incoming");
    QTest::addColumn<int>("answeredForMs");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("missed");
    QTest::newRow("answered for 65.9 s") << true << 65900 << 65 << false;
    QTest::newRow("outgoing, never answered") << false << -1 << 0 << false;
    QTest::newRow("declined") << true << -1 << 0 << true;
    QTest::newRow("outgoing, answered") << false << 1000 << 1 << false;
  }

  void logEntries()
  {
    QFETCH(bool, incoming);
    QFETCH(int, answeredForMs);
    QFETCH(int, seconds);
    QFETCH(bool, missed);
    Phone p;
    p.sip.names.insert(u"102"_s, u"Reza"_s);
    FakeSipAgent& agent = p.ready();
    const SipCall call =
        incoming ? FakeSipAgent::in(u"c1"_s, u"102"_s) : FakeSipAgent::out(u"c1"_s);
    if (!incoming)
      await(p.phone().dial(u"102"_s));
    agent.report(call, SipCallEvent::newCall);
    // The entry takes the name known when the call ends, so the look-up must have arrived by then.
    QVERIFY(p.w.waitUntil([&] { return p.state().name == u"Reza"_s; }));
    if (answeredForMs >= 0) {
      agent.report(call, SipCallEvent::accepted);
      p.w.clock->advance(answeredForMs);
    } else {
      // Five seconds of ringing pass without an answer. They must not count as duration: the entry
      // is expected to have 0 seconds.
      p.w.clock->advance(5000);
      if (incoming)
        p.phone().hangUp();
    }
    agent.report(call, answeredForMs >= 0 ? SipCallEvent::ended : SipCallEvent::failed);
    const PhoneState& s = p.state();
    // What belongs to the call is cleared once it has ended, while the log keeps the new entry.
    QVERIFY(!s.call && !s.callState && !s.since && !s.incoming && s.number.isEmpty());
    QCOMPARE(s.log.size(), 1);
    const CallLogEntry& e = s.log.first();
    QCOMPARE(e.number, u"102"_s);
    QCOMPARE(e.name, u"Reza"_s);
    QCOMPARE(e.incoming, incoming);
    QCOMPARE(e.seconds, seconds);
    QCOMPARE(e.missed, missed);
    // The clock has stood still since the last advance, so now is the moment of the end. An entry
    // carries this time and not the time the call began.
    const QDateTime end = p.w.clock->now().toLocalTime();
    QCOMPARE(e.at, end);
    // Stored in the order n m i a s x, the time local with milliseconds.
    const QString text = p.w.prefs()->getString(p.logKey()).value_or(QString());
    // Compares the text itself instead of parsed JSON, because the order of the keys counts here.
    // A QJsonObject would write them sorted, starting with a.
    const QString expected = uR"([{"n":"102","m":"Reza","i":%1,"a":"%2","s":%3,"x":%4}])"_s.arg(
        incoming ? u"true"_s : u"false"_s, end.toString(u"yyyy-MM-ddTHH:mm:ss.zzz"),
        QString::number(seconds), missed ? u"true"_s : u"false"_s);
    QCOMPARE(text, expected);
  }

  void hundredFirstEntry()
  {
    Phone p;
    QList<CallLogEntry> old;
    // Fills the log to its limit of 100 with the numbers 1000 to 1099. The remainder keeps the
    // minute valid, so entry 60 has minute 0 again.
    for (int i = 0; i < PhoneController::logLimit; ++i)
      old << entry(QString::number(1000 + i), i % 60);
    // Written before the phone is first read, because the controller loads the log when it is
    // built.
    p.w.prefs()->set(p.logKey(), QString::fromUtf8(callLogText(old)));
    FakeSipAgent& agent = p.ready();
    QCOMPARE(p.state().log, old);
    agent.report(FakeSipAgent::in(u"c1"_s, u"102"_s), SipCallEvent::newCall);
    agent.report(FakeSipAgent::in(u"c1"_s), SipCallEvent::failed);
    QCOMPARE(p.state().log.size(), PhoneController::logLimit);
    QCOMPARE(p.state().log.first().number, u"102"_s);
    // New entries go to the front, so the one that falls out is the last: 1099 goes and 1098
    // closes the list.
    QCOMPARE(p.state().log.last().number, u"1098"_s);
    const QJsonArray stored = p.stored();
    QCOMPARE(stored.size(), PhoneController::logLimit);
    QCOMPARE(stored.first().toObject().value("n").toString(), u"102"_s);
    // The stored list is cut and ordered like the one in the state: the new call first, then the
    // former first entry.
    QCOMPARE(stored.at(1).toObject().value("n").toString(), u"1000"_s);
  }

  void storedLogs_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("entries");
    const QString good =
        uR"({"n":"102","m":"Reza","i":true,"a":"2025-03-01T14:05:09.123","s":7,"x":false})"_s;
    QTest::newRow("good") << u"["_s + good + u"]"_s << 1;
    QTest::newRow("no m and s") << uR"([{"n":"102","a":"2025-03-01T14:05:09.123"}])"_s << 1;
    // Up to six fraction digits are accepted and read to the millisecond, so .123456 counts as
    // .123. Null for seconds or name is the same as leaving them out.
    QTest::newRow("microseconds")
        << uR"([{"n":"102","a":"2025-03-01T14:05:09.123456","s":null,"m":null}])"_s << 1;
    // One bad element rejects the whole list: the good entry before the 5 is not kept.
    QTest::newRow("one malformed element") << u"["_s + good + u",5]"_s << 0;
    QTest::newRow("no number") << uR"([{"a":"2025-03-01T14:05:09.123"}])"_s << 0;
    QTest::newRow("number not text") << uR"([{"n":102,"a":"2025-03-01T14:05:09.123"}])"_s << 0;
    QTest::newRow("no time") << uR"([{"n":"102"}])"_s << 0;
    // The stored times are local and carry no zone, so a time ending in Z is refused instead of
    // being converted.
    QTest::newRow("time with a zone") << uR"([{"n":"102","a":"2025-03-01T14:05:09.123Z"}])"_s << 0;
    QTest::newRow("seven fraction digits")
        << uR"([{"n":"102","a":"2025-03-01T14:05:09.1234567"}])"_s << 0;
    QTest::newRow("seconds as text")
        << uR"([{"n":"102","a":"2025-03-01T14:05:09.123","s":"7"}])"_s << 0;
    QTest::newRow("seconds a fraction")
        << uR"([{"n":"102","a":"2025-03-01T14:05:09.123","s":7.5}])"_s << 0;
    QTest::newRow("name a number")
        << uR"([{"n":"102","a":"2025-03-01T14:05:09.123","m":5}])"_s << 0;
    QTest::newRow("not JSON") << u"[{"_s << 0;
    QTest::newRow("an object") << u"{}"_s << 0;
    QTest::newRow("empty text") << QString() << 0;
  }

  void storedLogs()
  {
    QFETCH(QString, text);
    QFETCH(int, entries);
    Phone p;
    p.w.prefs()->set(p.logKey(), text);
    // The log comes from the preferences as the controller is built, so there is no need to wait
    // for the account or an agent.
    const QList<CallLogEntry> log = p.state().log;
    QCOMPARE(log.size(), entries);
    if (entries == 0)
      return;
    const CallLogEntry& e = log.first();
    QCOMPARE(e.number, u"102"_s);
    QCOMPARE(e.at, QDateTime(QDate(2025, 3, 1), QTime(14, 5, 9, 123)));
    // This row leaves out name, seconds and both flags, so it shows their defaults.
    if (QTest::currentDataTag() == "no m and s"_L1) {
      QCOMPARE(e.name, QString());
      QCOMPARE(e.seconds, 0);
      QVERIFY(!e.incoming && !e.missed);
    }
  }

  void storedFlagsAreExactlyTrue()
  {
    // Puts the given text into the JSON unquoted, as the value of both flags, so a caller can try
    // a number or a quoted text as well as a boolean.
    const auto read = [](const QString& i) {
      return CallLogEntry::fromJson(
          QJsonDocument::fromJson(
              (uR"({"n":"1","a":"2025-03-01T14:05:09.000","i":)"_s + i + u",\"x\":"_s + i + u"}"_s)
                  .toUtf8())
              .object());
    };
    QVERIFY(read(u"true"_s)->incoming && read(u"true"_s)->missed);
    // A flag of another type reads as false, but the entry itself is kept. Both results are
    // dereferenced, so they must hold an entry.
    QVERIFY(!read(u"1"_s)->incoming && !read(u"\"true\""_s)->missed);
  }

  void holdTwice()
  {
    Phone p;
    FakeSipAgent& agent = p.ready();
    const SipCall call = FakeSipAgent::in(u"c1"_s, u"102"_s);
    agent.report(call, SipCallEvent::newCall);
    agent.report(call, SipCallEvent::confirmed);
    p.phone().toggleHold();
    // The state changes with the toggle itself, without waiting for the agent to report the hold.
    QVERIFY(p.state().held);
    p.phone().toggleHold();
    QVERIFY(!p.state().held);
    QCOMPARE(agent.ops.mid(agent.ops.size() - 2), (QStringList{u"hold c1 1"_s, u"hold c1 0"_s}));
    // What the agent reports later changes only the call's last event.
    agent.report(call, SipCallEvent::hold);
    QVERIFY(!p.state().held);
    QCOMPARE(p.state().callState, SipCallEvent::hold);
  }

  void controlsWithoutACall()
  {
    Phone p;
    FakeSipAgent& agent = p.ready();
    const PhoneState before = p.state();
    p.phone().answer();
    p.phone().hangUp();
    p.phone().dtmf(u"1"_s);
    p.phone().toggleHold();
    p.phone().toggleMute();
    // The phone is registered, so it is the lack of a call that stops these requests. None reaches
    // the agent, and the state stays equal as a whole.
    QCOMPARE(agent.ops, QStringList{u"start"_s});
    QCOMPARE(p.state(), before);
  }

  void dialRace()
  {
    Phone p;
    p.sip.whoDelayMs = 300;
    FakeSipAgent& agent = p.ready();
    bool dialled = false;
    // What the coroutine uses comes in as its arguments: a closure made and called in one
    // expression is gone by the time the coroutine resumes.
    auto dialling = [](Phone& p, bool& dialled) -> QCoro::Task<> {
      co_await p.phone().dial(u"103"_s);
      dialled = true;
    }(p, dialled);
    // Once the server has the request, the dial is waiting for its answer, and this is the gap in
    // which the call has to come in.
    QVERIFY(p.w.waitUntil([&] { return p.sip.lookups() == QStringList{u"103"_s}; }));
    // A call comes in while the dial's look-up runs: it stays, with its own number.
    agent.report(FakeSipAgent::in(u"c1"_s, u"102"_s, u"Reza"_s), SipCallEvent::newCall);
    QVERIFY(p.w.waitUntil([&] { return dialled; }));
    // No "call 103" follows: the dial looks again for a current call after the look-up, and gives
    // way to the one it finds.
    QCOMPARE(agent.ops, QStringList{u"start"_s});
    QCOMPARE(p.state().call->id, u"c1"_s);
    QCOMPARE(p.state().number, u"102"_s);
    QCOMPARE(p.state().name, u"Reza"_s);
    QVERIFY(p.state().incoming);
  }

  void failedLookupsGiveNoName()
  {
    Phone p;
    p.sip.whoStatus = 500;
    FakeSipAgent& agent = p.ready();
    await(p.phone().dial(u"102"_s));
    // The name is an extra, so a server error in the look-up must not keep the number from being
    // dialled.
    QCOMPARE(agent.ops.last(), u"call 102"_s);
    QCOMPARE(p.state().name, QString());
  }

  void signOutDuringACall()
  {
    Phone p;
    FakeSipAgent& agent = p.ready();
    agent.report(FakeSipAgent::in(u"c1"_s, u"102"_s), SipCallEvent::newCall);
    QVERIFY(p.state().call);
    await(p.w.scope.read(sessionProvider).logout());
    QVERIFY(p.w.waitUntil([&] { return !p.w.scope.read(repositoryProvider).get(); }));
    // Read from the factory's list, since the agent may be gone by now. The agent was stopped
    // once, and the running call did not keep it alive.
    QCOMPARE(p.agents.ops, (QStringList{u"1: start"_s, u"1: stop"_s}));
    // The new phone: off, no call, no agent of its own.
    QCOMPARE(p.state().status, PhoneStatus::off);
    QVERIFY(!p.state().call);
    QVERIFY(!p.phone().agent());
    // Still the one agent from before the sign-out: without an account the new phone makes none.
    QCOMPARE(p.agents.made.size(), 1);
  }

  void logsBelongToTheAccount()
  {
    Phone p;
    FakeSipAgent* first = &p.ready();
    first->report(FakeSipAgent::in(u"c1"_s, u"102"_s), SipCallEvent::newCall);
    first->report(FakeSipAgent::in(u"c1"_s), SipCallEvent::failed);
    QCOMPARE(p.state().log.size(), 1);

    p.switchTo(77);
    // The new controller reads the log under its own account's key, where nothing is stored yet.
    QVERIFY(p.state().log.isEmpty());
    FakeSipAgent* second = p.started();
    QVERIFY(second && second != first);
    second->registered();
    second->report(FakeSipAgent::in(u"d1"_s, u"105"_s), SipCallEvent::newCall);
    second->report(FakeSipAgent::in(u"d1"_s), SipCallEvent::failed);
    QCOMPARE(p.state().log.first().number, u"105"_s);

    p.switchTo(SignedInWindow::kMe);
    // Back at the first account a new controller loads the stored log. It holds the entry for 102
    // and not the one for 105, which was written under the key of account 77.
    QCOMPARE(p.state().log.size(), 1);
    QCOMPARE(p.state().log.first().number, u"102"_s);
    QCOMPARE(p.stored(77).first().toObject().value("n").toString(), u"105"_s);
  }

  void stoppedAgentsLateEvents()
  {
    Phone p;
    // Stopping, the agent reports at once what a library would: unregistered, the call ended.
    p.agents.setUp = [](FakeSipAgent& a) {
      // Runs inside stop(), so these reports arrive while the old controller is still shutting its
      // agent down.
      a.onStop = [](FakeSipAgent& self) {
        emit self.registrationChanged(SipRegistration::unregistered);
        self.report(FakeSipAgent::in(u"c1"_s), SipCallEvent::ended);
        self.report(FakeSipAgent::in(u"c9"_s, u"109"_s), SipCallEvent::newCall);
      };
    };
    FakeSipAgent& agent = p.ready();
    agent.report(FakeSipAgent::in(u"c1"_s, u"102"_s), SipCallEvent::newCall);
    QList<PhoneStatus> seen;
    // The old controller is both the receiver and the captured pointer. Calling p.phone() inside
    // the lambda would read the provider again and could give the new controller.
    QObject::connect(&p.phone(), &PhoneController::changed, &p.phone(),
                     [&seen, phone = &p.phone()] { seen << phone->state().status; });
    p.switchTo(77);
    // There is no second agent at this point: switchTo() waits for the repository, and started()
    // below brings the next agent.
    QCOMPARE(p.agents.ops, (QStringList{u"1: start"_s, u"1: stop"_s}));
    // The old phone heard none of it: no status change, no entry in the old account's log.
    QVERIFY(seen.isEmpty());
    // The ended call c1 would have made an entry if the old phone had still been listening. Both
    // accounts' logs are checked, so it cannot have landed in the wrong one either.
    QVERIFY(p.stored().isEmpty());
    QVERIFY(p.stored(77).isEmpty());
    QVERIFY(p.started());
    QVERIFY(!p.state().call);
    // The new agent has started but not registered, and the old one's reports have left no trace
    // in this status.
    QCOMPARE(p.state().status, PhoneStatus::connecting);
  }

  // An address needs the scheme ws or wss and a host. The refused rows fail on one or the other.
  void webAgentRefusesAddresses_data()
  {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("starts");
    QTest::newRow("ws") << u"ws://127.0.0.1:5066/"_s << true;
    QTest::newRow("wss") << u"wss://pbx.quorel.test/ws"_s << true;
    QTest::newRow("http") << u"http://pbx.quorel.test/"_s << false;
    QTest::newRow("file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("no host") << u"wss:///ws"_s << false;
    QTest::newRow("not an address") << u"pbx"_s << false;
  }

  void webAgentRefusesAddresses()
  {
    QFETCH(QString, url);
    QFETCH(bool, starts);
    PlayedPage page;
    WebSipAgent agent(&page.host);
    bool threw = false;
    try {
      agent.start(webSettings(url));
    } catch (const SipStartError&) {
      threw = true;
    }
    QCOMPARE(threw, !starts);
    // Posted after start() so that a queued command would go out now. A refused start must not
    // have left one in the queue.
    page.ready();
    QCOMPARE(page.ops(), starts ? QStringList{u"start"_s} : QStringList());
    // The host of the address is admitted while the agent runs. An address without a host has an
    // empty key, which must not be looked up as if it were one. The list belongs to the process,
    // not to this agent.
    const auto admitted = [&] {
      const QString host = web::hostKey(QUrl(url));
      return !host.isEmpty() && web::Admissions::instance().hostsOf(QString()).contains(host);
    };
    QCOMPARE(admitted(), starts);
    // Stopping takes the admission back. It is called in the refused rows too, where start() threw
    // and nothing was admitted.
    agent.stop();
    QVERIFY(!admitted());
  }

  void webAgentCommands()
  {
    PlayedPage page;
    // Held by pointer so that the test can destroy the agent while the page is still there to hear
    // of it.
    auto agent = std::make_unique<WebSipAgent>(&page.host);
    agent->start(webSettings(u"ws://127.0.0.1:5066/"_s));
    agent->call(u"102"_s);
    // Nothing reaches the page before it is ready; then everything, in order.
    QVERIFY(page.commands.isEmpty());
    page.ready();
    agent->answer(u"c1"_s);
    agent->terminate(u"c1"_s, 486);
    agent->sendDtmf(u"c1"_s, u"5#"_s);
    agent->setHeld(u"c1"_s, true);
    agent->setMuted(u"c1"_s, false);
    QCOMPARE(page.ops(), (QStringList{u"start"_s, u"call"_s, u"answer"_s, u"terminate"_s, u"dtmf"_s,
                                      u"hold"_s, u"mute"_s}));
    const QJsonObject start = page.commands.first().value(u"command").toObject();
    QCOMPARE(start.value(u"ws_url").toString(), u"ws://127.0.0.1:5066/"_s);
    QCOMPARE(start.value(u"uri").toString(), u"sip:101@quorel.test"_s);
    QCOMPARE(start.value(u"password").toString(), u"pw-101"_s);
    QCOMPARE(start.value(u"user_agent").toString(), u"Quorel"_s);
    // Tones go as SIP INFO messages; the settings say so with a flag and the page is told by name.
    QCOMPARE(start.value(u"dtmf").toString(), u"INFO"_s);
    // The settings hold plain addresses, and the page gets them as objects with a urls field, the
    // form WebRTC takes.
    QCOMPARE(start.value(u"ice_servers").toArray(),
             (QJsonArray{QJsonObject{{u"urls"_s, u"stun:stun.quorel.test"_s}}}));
    // Fourth in the order checked above, after start, call and answer.
    const QJsonObject terminate = page.commands.at(3).value(u"command").toObject();
    QCOMPARE(terminate.value(u"status").toInt(), 486);
    QCOMPARE(terminate.value(u"call").toString(), u"c1"_s);
    // An agent that goes stops its page agent.
    agent.reset();
    QCOMPARE(page.ops().last(), u"stop"_s);
  }

  void webAgentReports()
  {
    // Declared first and so destroyed last: messages from the agent and the page as they go are
    // still collected.
    PhoneLines log;
    PlayedPage page;
    WebSipAgent agent(&page.host);
    agent.start(webSettings(u"ws://127.0.0.1:5066/"_s));
    page.ready();
    QSignalSpy registration(&agent, &SipUserAgent::registrationChanged);
    QSignalSpy transport(&agent, &SipUserAgent::transportChanged);
    QSignalSpy calls(&agent, &SipUserAgent::callStateChanged);
    const QJsonObject call{
        {u"id"_s, u"c1"_s}, {u"incoming"_s, true}, {u"user"_s, u"102"_s}, {u"name"_s, u"Reza"_s}};
    // Adds what every phone report carries. The agent is the one under test unless another number
    // is given; 0 stands for no choice.
    const auto report = [&](QJsonObject m, int to = 0) {
      m.insert(u"t"_s, u"phone"_s);
      m.insert(u"agent"_s, to ? to : agent.pageAgent());
      page.post(m);
    };
    report({{u"kind"_s, u"transport"_s}, {u"state"_s, u"connected"_s}});
    report({{u"kind"_s, u"registration"_s}, {u"state"_s, u"registered"_s}});
    report({{u"kind"_s, u"call"_s}, {u"call"_s, call}, {u"event"_s, u"newCall"_s}});
    report({{u"kind"_s, u"call"_s},
            {u"call"_s, call},
            {u"event"_s, u"remoteStream"_s},
            {u"stream"_s, QJsonObject{{u"id"_s, u"s1"_s}, {u"local"_s, false}}}});
    QCOMPARE(transport.size(), 1);
    QCOMPARE(registration.size(), 1);
    QCOMPARE(registration.first().first().value<SipRegistration>(), SipRegistration::registered);
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.first().at(0).value<SipCall>(), FakeSipAgent::in(u"c1"_s, u"102"_s, u"Reza"_s));
    QCOMPARE(calls.at(1).at(1).value<SipCallEvent>(), SipCallEvent::remoteStream);
    QCOMPARE(calls.at(1).at(2).value<SipStream>().id, u"s1"_s);

    // Odd reports: one line each, no signal, no crash.
    const int lines = int(PhoneLines::lines().size());
    // Five odd reports follow: an unknown state, a call whose id is a number, an unknown event, a
    // call that is text, and a kind that is a number.
    report({{u"kind"_s, u"registration"_s}, {u"state"_s, u"sleeping"_s}});
    report({{u"kind"_s, u"call"_s},
            {u"call"_s, QJsonObject{{u"id"_s, 5}}},
            {u"event"_s, u"newCall"_s}});
    report({{u"kind"_s, u"call"_s}, {u"call"_s, call}, {u"event"_s, u"exploded"_s}});
    report({{u"kind"_s, u"call"_s}, {u"call"_s, u"c1"_s}, {u"event"_s, u"ended"_s}});
    report({{u"kind"_s, 7}});
    QCOMPARE(PhoneLines::lines().size() - lines, 5);
    // Another agent's reports are not this one's.
    report({{u"kind"_s, u"registration"_s}, {u"state"_s, u"failed"_s}}, agent.pageAgent() + 1);
    QCOMPARE(registration.size(), 1);
    QCOMPARE(calls.size(), 2);

    // The page goes: its call fails, the socket and the registration went, and the agent
    // starts again in the next page.
    page.commands.clear();
    page.host.rendererGone();
    QCOMPARE(calls.size(), 3);
    // The agent remembers the call from the earlier reports and fails it itself, as the lost page
    // can no longer report its end.
    QCOMPARE(calls.last().at(1).value<SipCallEvent>(), SipCallEvent::failed);
    QCOMPARE(transport.last().first().value<SipTransport>(), SipTransport::disconnected);
    QCOMPARE(registration.last().first().value<SipRegistration>(), SipRegistration::unregistered);
    page.ready();
    // The test does not call start() again: the agent has kept its settings and sends them to the
    // new page on its own.
    QCOMPARE(page.ops(), QStringList{u"start"_s});
  }

  void copyWithClearsTheCall()
  {
    PhoneState s;
    // Fills every field that clearing must reset, so a forgotten one would show in the comparison
    // below.
    s = s.copyWith({.status = PhoneStatus::registered,
                    .extension = u"101"_s,
                    .call = FakeSipAgent::in(u"c1"_s),
                    .callState = SipCallEvent::confirmed,
                    .incoming = true,
                    .muted = true,
                    .held = true,
                    .number = u"102"_s,
                    .name = u"Reza"_s,
                    .since = QDateTime::currentDateTime(),
                    .remote = u"s1"_s});
    // Clearing wins over a value given in the same call: the number 7 is not kept. Status and
    // extension belong to the phone and stay.
    const PhoneState cleared = s.copyWith({.number = u"7"_s, .clearCall = true});
    PhoneState expected;
    expected.status = PhoneStatus::registered;
    expected.extension = u"101"_s;
    QCOMPARE(cleared, expected);
  }
};

// These tests wait on the event loop for the loopback server, so unlike plain arithmetic tests
// they need an application object.
QTEST_MAIN(TestPhoneController)
#include "tst_phone_controller.moc"
