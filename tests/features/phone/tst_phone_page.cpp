// The desk phone end to end: two windows' phones (extensions 101 and 102), each with its user
// agent in its own media page of the real web engine (Chromium's fake microphone), register with
// a real registrar (SipWorld's kamailio) and call each other: digest registration after the
// challenge, a refused password, a call answered with audio both ways, tones as SIP INFO, hold
// as a send-only re-offer, hang-up as BYE, and a declined incoming call as 486; the phone card
// and the phone tab driving those phones.

#include "await.h"
#include "chat/repository_provider.h"
#include "fake_sip_agent.h"
#include "features/phone/phone_controller.h"
#include "features/phone/qml/phone_layer_model.h"
#include "features/phone/qml/voip_tab_model.h"
#include "platform/web/media_host.h"
#include "platform/web/web_engine.h"
#include "shell/qml/feature_list.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/sip_world.h"

#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

constexpr int kPhoneMs = 30'000;

/// A signed-in window whose root shows the media page, with its phone as `extension`.
struct Side
{
  Side(const QString& extension, const QString& password, const QUrl& registrar)
      : w({.me = extension.toLongLong()})
      , sip(w.server)
      , ring(w.scope.override(soundsProvider, std::make_unique<FakeRing>(*w.clock)))
      , shown(w, "import QtQuick\nimport Quorel.Web\nItem { MediaHostView {} }", QSize(320, 240))
  {
    sip.account.insert("extension", extension);
    sip.account.insert("password", password);
    sip.account.insert("display_name", u"Phone "_s + extension);
    sip.account.insert("ws_url", registrar.toString());
  }

  PhoneController& phone() { return w.scope.read(phoneProvider); }
  const PhoneState& state() { return phone().state(); }
  bool waitFor(const std::function<bool()>& condition, int ms = kPhoneMs)
  {
    return w.waitUntil(condition, ms);
  }
  /// The bytes of audio the page's phone received and sent on its calls.
  QJsonObject bytes()
  {
    MediaHost& host = w.scope.read(mediaHostProvider);
    const int id = ++evals;
    const int agent = 1;
    host.runScript(u"quorelPhone.bytes(%1).then(b => quorelMedia.post({t: 'event', room: 0, "
                   u"event: 'bytes', id: %2, value: b}));"_s.arg(agent)
                       .arg(id));
    QJsonObject out;
    bool done = false;
    QMetaObject::Connection c =
        QObject::connect(&host, &MediaHost::roomMessage, [&](int, const QJsonObject& m) {
          if (m.value(u"event").toString() == "bytes"_L1 && m.value(u"id").toInt() == id) {
            out = m.value(u"value").toObject();
            done = true;
          }
        });
    w.waitUntil([&] { return done; }, kPhoneMs);
    QObject::disconnect(c);
    return out;
  }

  SignedInWindow w;
  SipWorld sip;
  FakeRing& ring;
  QmlOnScreen shown;
  int evals = 0;
};

/// The main window's services as the window starts them: within one provider's making.
struct WindowServices
{
  std::vector<std::shared_ptr<void>> running;
};

const Provider<WindowServices> windowServicesProvider{
    [](Scope& scope) {
      auto services = std::make_unique<WindowServices>();
      for (const WindowService& service : shellFeatures().mainWindowServices()) {
        if (service.name == "phone"_L1)
          services->running.push_back(service.start(scope));
      }
      return services;
    },
    "windowServices"};

} // namespace

class TestPhonePage : public QObject
{
  Q_OBJECT

public:
  static void initMain() { initWebEngine({u"--use-fake-device-for-media-stream"_s}); }

private slots:
  void init()
  {
    // A machine whose npm could not reach its registry builds without the SIP library; only
    // the test that plays the agent itself runs there.
    if (qstrcmp(QTest::currentTestFunction(), "theMainWindowKeepsItsPhone") != 0 &&
        !QFile::exists(u":/web/media/jssip.js"_s))
      QSKIP("the SIP library was not fetched for this build");
    registrar_ = std::make_unique<TestServer>();
    world_ = std::make_unique<SipWorld>(*registrar_);
    QString why;
    QVERIFY2(world_->startRegistrar(&why), qPrintable(why));
  }

  void cleanup()
  {
    world_.reset();
    registrar_.reset();
  }

  // Registration answers the challenge with the extension's digest.
  void registers()
  {
    Side a(u"101"_s, u"pw-101"_s, world_->registrarUrl());
    QCOMPARE(a.state().status, PhoneStatus::off);
    QVERIFY(a.waitFor([&] { return a.state().status == PhoneStatus::registered; }));
    QCOMPARE(a.state().extension, u"101"_s);
    const QStringList registers = world_->requestsStartingWith(u"REGISTER 101 101"_s);
    QVERIFY2(registers.size() >= 2, qPrintable(world_->requests().join(u" | "_s)));
    QVERIFY(!registers.first().endsWith(u" auth"_s));
    QVERIFY(registers.at(1).endsWith(u" auth"_s));
  }

  void wrongPasswordFails()
  {
    Side a(u"101"_s, u"not-the-password"_s, world_->registrarUrl());
    QVERIFY(a.waitFor([&] { return a.state().status == PhoneStatus::failed; }));
    QVERIFY(world_->requestsStartingWith(u"REGISTER 101 101"_s).size() >= 2);
  }

  // 101 calls 102, who answers: audio flows both ways, tones go as INFO, hold re-offers
  // send-only, and hanging up sends BYE; both logs keep the call.
  void callAnswered()
  {
    Side a(u"101"_s, u"pw-101"_s, world_->registrarUrl());
    Side b(u"102"_s, u"pw-102"_s, world_->registrarUrl());
    a.sip.names.insert(u"102"_s, u"Reza"_s);
    QVERIFY(a.waitFor([&] {
      return a.state().status == PhoneStatus::registered &&
             b.state().status == PhoneStatus::registered;
    }));
    await(a.phone().dial(u"102"_s));
    QCOMPARE(a.state().name, u"Reza"_s);
    QVERIFY(a.waitFor([&] { return b.state().call.has_value(); }));
    QVERIFY(b.state().incoming);
    QCOMPARE(b.state().number, u"101"_s);
    QCOMPARE(b.state().name, u"Phone 101"_s);
    QCOMPARE(b.ring.starts, 1);
    QVERIFY(a.state().call && !a.state().incoming);
    QVERIFY(world_->waitForRequest(u"INVITE 101 102 [application/sdp] auth"_s));
    // The first offer went without credentials: the registrar asked for them (407).
    QCOMPARE(world_->requestsStartingWith(u"INVITE 101 102"_s).first(),
             u"INVITE 101 102 [application/sdp]"_s);

    b.phone().answer();
    QVERIFY(a.waitFor([&] { return a.state().since && b.state().since; }));
    QVERIFY(!b.ring.ringing);
    QVERIFY(a.waitFor([&] { return a.state().remote && b.state().remote; }));
    QVERIFY(a.waitFor([&] {
      const QJsonObject ab = a.bytes(), bb = b.bytes();
      return ab.value(u"received").toDouble() > 0 && bb.value(u"received").toDouble() > 0;
    }));

    a.phone().dtmf(u"5#"_s);
    QVERIFY(a.waitFor([&] {
      return world_->requestsStartingWith(u"INFO 101 102 [application/dtmf-relay]"_s).size() == 2;
    }));

    a.phone().toggleHold();
    QVERIFY(a.state().held);
    QVERIFY(world_->waitForRequest(u"INVITE 101 102 [application/sdp] sendonly"_s));
    QVERIFY(a.waitFor([&] { return a.state().callState == SipCallEvent::hold; }));

    a.phone().hangUp();
    QVERIFY(world_->waitForRequest(u"BYE 101 102"_s));
    QVERIFY(a.waitFor([&] { return !a.state().call && !b.state().call; }));
    QCOMPARE(a.state().log.size(), 1);
    QCOMPARE(a.state().log.first().number, u"102"_s);
    QVERIFY(!a.state().log.first().incoming && !a.state().log.first().missed);
    QCOMPARE(b.state().log.size(), 1);
    QVERIFY(b.state().log.first().incoming && !b.state().log.first().missed);
  }

  // The phone tab dials 102; 102's card rings and answers; the cards follow both ends, the
  // caller's keypad sends tones, the callee's card hangs up, and the caller's history has it.
  void theCardsDriveThePhones()
  {
    Side a(u"101"_s, u"pw-101"_s, world_->registrarUrl());
    Side b(u"102"_s, u"pw-102"_s, world_->registrarUrl());
    PhoneLayerModel cardA, cardB;
    cardA.attach(a.w.scope);
    cardB.attach(b.w.scope);
    VoipTabModel tab;
    tab.attach(a.w.scope);
    QVERIFY(a.waitFor([&] {
      return a.state().status == PhoneStatus::registered &&
             b.state().status == PhoneStatus::registered;
    }));
    QCOMPARE(tab.statusLine(), u"Ready • extension 101"_s);
    for (const QString& key : {u"1"_s, u"0"_s, u"2"_s})
      tab.press(key);
    QVERIFY(tab.canDial());
    tab.dial();
    QVERIFY(a.waitFor([&] { return cardA.card() == "inCall"_L1; }));
    QCOMPARE(cardA.status(), u"Calling…"_s);
    QVERIFY(!tab.canDial());
    QVERIFY(a.waitFor([&] { return cardB.card() == "incoming"_L1; }));
    QCOMPARE(cardB.who(), u"Phone 101"_s);
    cardB.answer();
    QVERIFY(a.waitFor([&] { return cardB.card() == "inCall"_L1 && a.state().since; }));
    QCOMPARE(cardA.status(), u"00:00"_s);
    // Both pages play the other party's audio.
    QVERIFY(a.waitFor([&] { return cardA.remoteAttached() && cardB.remoteAttached(); }));
    cardA.toggleKeypad();
    cardA.tone(u"7"_s);
    QVERIFY(a.waitFor([&] {
      return world_->requestsStartingWith(u"INFO 101 102 [application/dtmf-relay]"_s).size() == 1;
    }));
    cardB.hangUp();
    QVERIFY(world_->waitForRequest(u"BYE 102 101"_s));
    QVERIFY(a.waitFor([&] { return cardA.card().isEmpty() && cardB.card().isEmpty(); }));
    QVERIFY(!cardA.keypadOpen() && !cardA.tick() && !cardB.tick());
    QCOMPARE(tab.history()->rows().size(), 1);
    QCOMPARE(tab.history()->rows().first().number, u"102"_s);
    QVERIFY(tab.canDial());
  }

  // 102 calls us and we decline: the caller hears 486, our log has it missed.
  void declined()
  {
    Side a(u"101"_s, u"pw-101"_s, world_->registrarUrl());
    Side b(u"102"_s, u"pw-102"_s, world_->registrarUrl());
    QVERIFY(a.waitFor([&] {
      return a.state().status == PhoneStatus::registered &&
             b.state().status == PhoneStatus::registered;
    }));
    await(b.phone().dial(u"101"_s));
    QVERIFY(a.waitFor([&] { return a.state().call.has_value(); }));
    QVERIFY(a.state().incoming);
    QCOMPARE(a.state().number, u"102"_s);
    a.phone().hangUp();
    QVERIFY(world_->waitForRequest(u"reply 486 INVITE"_s));
    QVERIFY(a.waitFor([&] { return !a.state().call && !b.state().call; }));
    QCOMPARE(a.state().log.size(), 1);
    QVERIFY(a.state().log.first().missed);
    QCOMPARE(a.state().log.first().seconds, 0);
    QCOMPARE(b.state().log.size(), 1);
    QVERIFY(!b.state().log.first().missed);
  }

  // The main window keeps its phone: built after the window's services start, and again after
  // the account changes, while the services themselves stay.
  void theMainWindowKeepsItsPhone()
  {
    SignedInWindow w;
    SipWorld sip(w.server);
    sip.account.insert("ws_url", "ws://127.0.0.1:9/");
    auto& agents = w.scope.override(sipAgentFactoryProvider, std::make_unique<FakeSipAgents>());
    w.scope.override(soundsProvider, std::make_unique<FakeRing>(*w.clock));
    w.scope.read(windowServicesProvider);
    QVERIFY(w.waitUntil([&] { return agents.made.size() == 1; }));
    SessionNotifier& session = w.scope.read(sessionProvider);
    Profile other = session.session()->profile;
    other.id = 77;
    session.updateProfile(other);
    QVERIFY(w.waitUntil([&] { return agents.made.size() == 2; }));
    QVERIFY(w.scope.has(windowServicesProvider));
    QCOMPARE(agents.ops, (QStringList{u"1: start"_s, u"1: stop"_s, u"2: start"_s}));
  }

private:
  std::unique_ptr<TestServer> registrar_;
  std::unique_ptr<SipWorld> world_;
};

QTEST_MAIN(TestPhonePage)
#include "tst_phone_page.moc"
