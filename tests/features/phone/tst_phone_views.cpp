// The desk phone's screens: the rules behind them (key sizes, status lines, when a call can be
// placed, the history's rows), the floating card's model and the phone tab's model over the
// window's real phone on agents the test steers (fake_sip_agent.h) against SipWorld, and both
// on screen in English and Persian, light and dark, with sheets of screenshots to look at.

#include "account/account_prefs.h"
#include "await.h"
#include "base/prefs_store.h"
#include "fake_sip_agent.h"
#include "features/phone/phone_controller.h"
#include "features/phone/phone_rules.h"
#include "features/phone/qml/phone_layer_model.h"
#include "features/phone/qml/voip_tab_model.h"
#include "l10n/app_calendar.h"
#include "l10n/s.h"
#include "platform/web/media_host.h"
#include "platform/web/web_rules.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/sip_world.h"
#include "ui/view_shots.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

// Tests a desk phone's screens at three depths: plain rule functions over hand-built states, two
// view models driven by a real phone controller, and the QML items clicked in a real window. In
// the model and screen tests a fake agent stands for the SIP side: the phone's requests are read
// from its list of operations, and the state moves on when the test reports an event back. Time
// comes from the window's fake clock, so durations are advanced, not waited for. Each such test
// builds its own phone, so no state passes between tests. The metatype declared here lets a log
// entry be a column of a data table.
Q_DECLARE_METATYPE(quorel::CallLogEntry)

namespace {

/// A signed-in window whose phone runs on fake agents, in a language and a theme.
struct Phone
{
  // The two overrides go into the scope before anything reads the phone, so the controller is
  // built on the fake agents and the fake ring. The scope takes ownership of both fakes; the
  // members keep only references to steer and inspect them.
  explicit Phone(const QString& language = u"en"_s, ThemeChoice theme = ThemeChoice::light)
      : w({.language = language})
      , sip(w.server)
      , agents(w.scope.override(sipAgentFactoryProvider, std::make_unique<FakeSipAgents>()))
      , ring(w.scope.override(soundsProvider, std::make_unique<FakeRing>(*w.clock)))
  {
    // The account must have its address before the phone first starts, which is why it is set in
    // the constructor and not in ready().
    sip.account.insert("ws_url", "ws://127.0.0.1:9/");
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
  }

  // Goes through the provider at each call and keeps no reference, so after an invalidation the
  // tests reach the new controller and not the one that is gone.
  PhoneController& phone() { return w.scope.read(phoneProvider); }
  const PhoneState& state() { return phone().state(); }
  /// The phone started and its agent registered.
  FakeSipAgent& ready()
  {
    // Called for its effect alone: reading the provider brings the phone into being. Its agent
    // comes later, on a turn of the event loop, hence the wait before the pointer is used.
    phone();
    w.waitUntil([&] { return agents.last() != nullptr; });
    Q_ASSERT(agents.last());
    agents.last()->registered();
    return *agents.last();
  }
  /// A received call that rings.
  void ringIn(FakeSipAgent& agent, const QString& id = u"c1"_s, const QString& from = u"102"_s)
  {
    // The id is what ties later events to this call. A test that reports an answer or an end must
    // give the same id and number, c1 and 102 unless it chose others.
    agent.report(FakeSipAgent::in(id, from), SipCallEvent::newCall);
  }
  void setLog(const QList<CallLogEntry>& log)
  {
    // Writes the log in its stored text form under the signed-in account's own key. Both tests
    // that use it do so before ready(), so the phone finds the log when it starts.
    w.prefs()->set(accountPrefKey(u"phone_log", w.sessionFor(SignedInWindow::kMe)),
                   QString::fromUtf8(callLogText(log)));
  }

  // The order of these members matters: they are initialised from top to bottom, and the three
  // below are made from this window's server, scope and clock. They are destroyed in reverse, so
  // the window goes last.
  SignedInWindow w;
  SipWorld sip;
  FakeSipAgents& agents;
  FakeRing& ring;
};

// Builds a state by hand, with no controller behind it, for the rule tests. An empty `since` means
// the call is not answered yet. The status is registered, so a test that wants another must set it
// afterwards.
PhoneState withCall(bool incoming, std::optional<QDateTime> since, bool held = false)
{
  PhoneState state;
  state.status = PhoneStatus::registered;
  state.call = SipCall{.id = u"c1"_s, .incoming = incoming, .remoteUser = u"102"_s};
  state.incoming = incoming;
  state.since = since;
  state.held = held;
  state.number = u"102"_s;
  return state;
}

// A fixed local time, so that durations and the choice to show a year come out the same on any day
// the tests run.
const QDateTime kNow(QDate(2026, 6, 10), QTime(14, 30), Qt::LocalTime);

const S& lang(const QString& language)
{
  // Static, because the caller gets a reference that must outlive this function. The cast gives
  // both branches of the conditional the common base type. A language other than fa gets English.
  static const SEn en;
  static const SFa fa;
  return language == u"fa" ? static_cast<const S&>(fa) : en;
}

/// A document on screen in the phone's window, mirrored in Persian, with the lookups of its
/// items and clicks on them.
struct Shown : QmlOnScreen
{
  // The body is pasted inside the rectangle, so what it declares becomes a child and inherits the
  // mirroring. The window's phone must outlive this object, so tests declare the Phone first.
  Shown(Phone& p, QSize size, const QByteArray& body)
      : QmlOnScreen(p.w,
                    "import QtQuick\nimport Quorel.Ui\nimport Quorel.Features.Phone\n"
                    "Rectangle { color: Theme.tokens.background\n"
                    "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n" +
                        body + "\n}",
                    size)
  {}

  /// The `index`th visible item named `name`, or null.
  QQuickItem* item(const QString& name, int index = 0) const
  {
    // Hidden items are dropped before the index is applied, so index 2 is the third row that can
    // be seen. Tests also read null as "not on screen", for a card that is missing and for one
    // that is only hidden.
    QList<QQuickItem*> found;
    for (QQuickItem* i : itemsNamed(window.contentItem(), name))
      if (i->isVisible())
        found << i;
    return index < found.size() ? found.at(index) : nullptr;
  }
  QRectF rect(const QString& name, int index = 0) const
  {
    // Scene coordinates let items with different parents be compared, such as a button with the
    // card around it. A missing item gives an empty rectangle, so a comparison fails with numbers
    // instead of a null pointer being followed.
    QQuickItem* i = item(name, index);
    return i ? i->mapRectToScene(QRectF(0, 0, i->width(), i->height())) : QRectF();
  }
  void click(const QString& name)
  {
    QTest::qWait(50); // rows lay out when the window polishes
    QQuickItem* target = item(name);
    // On a missing item the macro records the failure and returns from this helper only; the
    // calling test goes on with its next line.
    QVERIFY2(target, qPrintable(name));
    // The centre is mapped through the scene, so the click lands on the item wherever mirroring
    // has moved it.
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  }
  QImage shot()
  {
    // Lets the event loop run for a moment, so that layout and transitions can finish before the
    // picture is taken.
    QTest::qWait(300);
    return window.grabWindow();
  }
};

/// A page under the phone card, so the card is seen over something.
const QByteArray kLayerPage =
    "Column { x: 24; y: 90; spacing: 14\n"
    "  Repeater { model: 6; Rectangle { width: 320; height: 44; radius: 10;"
    " color: Theme.tokens.fill } } }\n"
    "PhoneLayer { }";

} // namespace

class TestPhoneViews : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  // Qt Test runs this slot once, ahead of the tests. The slots ending in _data are not tests: each
  // fills the table for the slot of the same name, which then runs once per row.
  void initTestCase() { startViewTest(); }

  // ---- the rules ----

  void keySize_data()
  {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("size");
    // The width gives (360 - 32) / 3 - 22 = 87.33 and the height (700 - 206) / 5 - 14 = 84.8. Both
    // exceed the upper bound, so the key is 78.
    QTest::newRow("both above the limit") << 360.0 << 700.0 << 78.0;
    // The smaller of the two results counts: the width would give 67.33, but the height gives (400
    // - 206) / 5 - 14 = 24.8, which is raised to the lower bound of 52.
    QTest::newRow("both below the limit") << 300.0 << 400.0 << 52.0;
    // (330 - 32) / 3 - 22 = 77.33; (640 - 206) / 5 - 14 = 72.8.
    QTest::newRow("the height decides") << 330.0 << 640.0 << 72.8;
    // (320 - 32) / 3 - 22 = 74; (800 - 206) / 5 - 14 = 104.8.
    QTest::newRow("the width decides") << 320.0 << 800.0 << 74.0;
    // The height decides here: (600 - 206) / 5 - 14 = 64.8, less than the 87.33 that a width of
    // 360 gives.
    QTest::newRow("a wide area counts as 360") << 1200.0 << 600.0 << 64.8;
    // Both formulas go negative, to -32.67 and -55.2. The lower bound still gives a key of usable
    // size, so a layout that has no size yet does no harm.
    QTest::newRow("no room at all") << 0.0 << 0.0 << 52.0;
  }
  void keySize()
  {
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, size);
    // QCOMPARE on doubles allows a tiny relative difference, so a value such as 72.8 need not
    // match to the last bit. The gap scales with the key: a key of 78 has a gap of 20.28.
    QCOMPARE(phone::dialKeySize(width, height), size);
    QCOMPARE(phone::dialKeyGap(size), 0.26 * size);
  }

  void registrationLine_data()
  {
    // The status travels as an int and is cast back in the test. The extension keeps its Latin
    // digits in the Persian line, unlike the durations in callStatus, which are written in Persian
    // digits.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("fa");
    QTest::addColumn<QString>("tone");
    QTest::newRow("off") << int(PhoneStatus::off) << QString()
                         << u"VoIP is not configured for your account"_s
                         << u"VoIP برای حساب شما تنظیم نشده است"_s << u"muted"_s;
    QTest::newRow("connecting") << int(PhoneStatus::connecting) << u"101"_s
                                << u"Connecting to the phone system…"_s
                                << u"در حال اتصال به مرکز تلفن…"_s << u"warning"_s;
    QTest::newRow("registered") << int(PhoneStatus::registered) << u"101"_s
                                << u"Ready • extension 101"_s << u"آماده • داخلی 101"_s
                                << u"success"_s;
    // With no extension known the line keeps its wording and ends in a space; nothing is put in
    // the number's place.
    QTest::newRow("registered without an extension")
        << int(PhoneStatus::registered) << QString() << u"Ready • extension "_s
        << u"آماده • داخلی "_s << u"success"_s;
    QTest::newRow("failed") << int(PhoneStatus::failed) << u"101"_s
                            << u"Could not connect to the phone system"_s
                            << u"اتصال به مرکز تلفن ناموفق بود"_s << u"danger"_s;
  }
  void registrationLine()
  {
    QFETCH(int, status);
    QFETCH(QString, extension);
    QFETCH(QString, en);
    QFETCH(QString, fa);
    QFETCH(QString, tone);
    PhoneState state;
    state.status = PhoneStatus(status);
    state.extension = extension;
    // One state is worded in both languages, so a row checks that the two texts agree about it.
    // The tone depends on the status alone and needs no language.
    QCOMPARE(phone::registrationLine(state, lang(u"en"_s)), en);
    QCOMPARE(phone::registrationLine(state, lang(u"fa"_s)), fa);
    QCOMPARE(phone::registrationTone(state.status), tone);
  }

  void canDial_data()
  {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("call");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("can");
    const int r = int(PhoneStatus::registered);
    // The one row that may dial. Each row below changes a single condition from it, so a failure
    // points at the condition that is not honoured.
    QTest::newRow("all clear") << r << false << u"102"_s << true;
    QTest::newRow("empty number") << r << false << QString() << false;
    QTest::newRow("off") << int(PhoneStatus::off) << false << u"102"_s << false;
    QTest::newRow("connecting") << int(PhoneStatus::connecting) << false << u"102"_s << false;
    QTest::newRow("failed") << int(PhoneStatus::failed) << false << u"102"_s << false;
    QTest::newRow("a call current") << r << true << u"102"_s << false;
  }
  void canDial()
  {
    QFETCH(int, status);
    QFETCH(bool, call);
    QFETCH(QString, number);
    QFETCH(bool, can);
    PhoneState state = call ? withCall(false, {}) : PhoneState();
    // Set after the state is built because withCall() has already made it registered; in the other
    // order the row's status would be lost.
    state.status = PhoneStatus(status);
    QCOMPARE(phone::canDial(state, number), can);
    // canCall is the same rule without the number. The "empty number" row shows the difference: a
    // call could be placed, but there is nothing to dial.
    QCOMPARE(phone::canCall(state), status == int(PhoneStatus::registered) && !call);
  }

  void callStatus_data()
  {
    QTest::addColumn<bool>("incoming");
    // Seconds since the answer, with -1 for a call that is not answered. 0 is a real value: a call
    // answered this instant, shown as 00:00.
    QTest::addColumn<qint64>("answeredAgo");
    QTest::addColumn<bool>("held");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("status");
    QTest::newRow("placed, not answered")
        << false << qint64(-1) << false << u"en"_s << u"Calling…"_s;
    // Hold does not show before the answer: while the other side has not picked up, the line stays
    // "Calling…" even if hold is on.
    QTest::newRow("placed, not answered, held")
        << false << qint64(-1) << true << u"en"_s << u"Calling…"_s;
    QTest::newRow("placed, Persian")
        << false << qint64(-1) << false << u"fa"_s << u"در حال تماس…"_s;
    QTest::newRow("answered, held") << true << qint64(30) << true << u"en"_s << u"On hold"_s;
    QTest::newRow("answered, held, Persian")
        << true << qint64(30) << true << u"fa"_s << u"در انتظار"_s;
    QTest::newRow("just answered") << true << qint64(0) << false << u"en"_s << u"00:00"_s;
    QTest::newRow("65 s") << false << qint64(65) << false << u"en"_s << u"01:05"_s;
    // From 3600 s on, an hours field appears, without a leading zero; below that the line has only
    // minutes and seconds, as in 01:05.
    QTest::newRow("an hour") << true << qint64(3600) << false << u"en"_s << u"1:00:00"_s;
    QTest::newRow("65 s, Persian") << true << qint64(65) << false << u"fa"_s << u"۰۱:۰۵"_s;
    QTest::newRow("an hour, Persian") << true << qint64(3600) << false << u"fa"_s << u"۱:۰۰:۰۰"_s;
  }
  void callStatus()
  {
    QFETCH(bool, incoming);
    QFETCH(qint64, answeredAgo);
    QFETCH(bool, held);
    QFETCH(QString, language);
    QFETCH(QString, status);
    // Turns an age into a moment: 65 becomes 14:28:55 against the fixed 14:30, and callStatus must
    // get 01:05 back from the difference. A negative age becomes an empty `since`.
    const PhoneState state = withCall(
        incoming, answeredAgo < 0 ? std::nullopt : std::optional(kNow.addSecs(-answeredAgo)), held);
    QCOMPARE(phone::callStatus(state, kNow, lang(language)), status);
    // With no call there is no line at all, whatever the language.
    QCOMPARE(phone::callStatus(PhoneState(), kNow, lang(language)), QString());
  }

  void cardChoice_data()
  {
    QTest::addColumn<bool>("call");
    QTest::addColumn<bool>("incoming");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("card");
    QTest::newRow("no call") << false << false << false << int(phone::PhoneCard::none);
    // The ringing card is for a received call that is not answered, and for nothing else. A placed
    // call gets the in-call card from the start, as the rows below show, since there is nothing to
    // accept.
    QTest::newRow("ringing") << true << true << false << int(phone::PhoneCard::incoming);
    QTest::newRow("received, answered") << true << true << true << int(phone::PhoneCard::inCall);
    QTest::newRow("placed") << true << false << false << int(phone::PhoneCard::inCall);
    QTest::newRow("placed, answered") << true << false << true << int(phone::PhoneCard::inCall);
  }
  void cardChoice()
  {
    QFETCH(bool, call);
    QFETCH(bool, incoming);
    QFETCH(bool, answered);
    QFETCH(int, card);
    // Only the presence of an answer time matters to this choice, so any moment will do for it.
    const PhoneState state =
        call ? withCall(incoming, answered ? std::optional(kNow) : std::nullopt) : PhoneState();
    QCOMPARE(int(phone::cardFor(state)), card);
  }

  void historyRows_data()
  {
    QTest::addColumn<CallLogEntry>("entry");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    const QDateTime at(QDate(2026, 6, 9), QTime(9, 5), Qt::LocalTime);
    // Most rows are copies of this entry with a few fields changed. It has no duration, and its
    // date is in the same Shamsi year as the fixed now, so its subtitle has neither a duration nor
    // a year.
    const CallLogEntry base{.number = u"102"_s, .name = u"Reza"_s, .at = at};
    // 9 June 2026 is 19 Khordad 1405.
    CallLogEntry missed = base;
    missed.incoming = true;
    missed.missed = true;
    QTest::newRow("missed, 0 s") << missed << u"en"_s << u"Reza"_s << u"19 Khordad 09:05"_s;
    CallLogEntry longer = base;
    // 75 s is 1 minute 15, added after the bullet as 01:15. In Persian the digits of the date, the
    // time and the duration all change.
    longer.seconds = 75;
    QTest::newRow("75 s") << longer << u"en"_s << u"Reza"_s << u"19 Khordad 09:05 • 01:15"_s;
    QTest::newRow("75 s, Persian") << longer << u"fa"_s << u"Reza"_s << u"۱۹ خرداد ۰۹:۰۵ • ۰۱:۱۵"_s;
    CallLogEntry unnamed = base;
    unnamed.name.clear();
    // A negative duration counts as none and is left out, bullet included. With the name empty,
    // the title falls back to the number.
    unnamed.seconds = -5;
    QTest::newRow("no name, negative seconds")
        << unnamed << u"en"_s << u"102"_s << u"19 Khordad 09:05"_s;
    CallLogEntry lastYear = base;
    // 1 March 2025 is 11 Esfand 1403, while the fixed now falls in 1405. The year is therefore
    // written out, which the 1405 rows do not do.
    lastYear.at = QDateTime(QDate(2025, 3, 1), QTime(18, 0), Qt::LocalTime);
    lastYear.seconds = 3600;
    QTest::newRow("last year") << lastYear << u"en"_s << u"Reza"_s
                               << u"11 Esfand 1403 18:00 • 1:00:00"_s;
  }
  void historyRows()
  {
    QFETCH(CallLogEntry, entry);
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    const QList<phone::HistoryRow> rows =
        phone::historyRows({entry}, AppCalendar(CalendarKind::shamsi, language), kNow);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].title, title);
    QCOMPARE(rows[0].subtitle, subtitle);
    // The row keeps the number apart from the title, so a row titled with a name can still be
    // dialled.
    QCOMPARE(rows[0].number, entry.number);
    QCOMPARE(rows[0].missed, entry.missed);
    QCOMPARE(rows[0].incoming, entry.incoming);
  }

  void historyKeepsTheFirstHundredWithTheirOwnKeys()
  {
    QList<CallLogEntry> log;
    const QDateTime at(QDate(2026, 6, 9), QTime(9, 5), Qt::LocalTime);
    // Makes entries that are hard to tell apart. Six in a row share one second and the numbers
    // cycle through 100, 101 and 102, so entries 0 and 3 have the same number and the same time. A
    // key made of those two alone would repeat.
    for (int i = 0; i < 120; ++i)
      log << CallLogEntry{.number = u"10"_s + QString::number(i % 3), .at = at.addSecs(-(i / 6))};
    const QList<phone::HistoryRow> rows = phone::historyRows(log, AppCalendar(), kNow);
    QCOMPARE(rows.size(), 100);
    QSet<QString> keys;
    for (qsizetype i = 0; i < rows.size(); ++i) {
      // The order of the log is kept, and the entries cut off are those at its end, from index 100
      // on.
      QCOMPARE(rows[i].number, log[i].number);
      keys.insert(rows[i].key);
    }
    // A set drops duplicates, so 100 keys left means that no two rows share one. The tab's model
    // finds a row by its key, in call() and pick().
    QCOMPARE(keys.size(), 100);
  }

  void keysKeepTheirOrder()
  {
    // The order is that of a phone's keypad read row by row. The screen tests rely on it to work
    // out which key stands beside or below which.
    QCOMPARE(phone::toneKeys(), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s,
                                             u"8"_s, u"9"_s, u"*"_s, u"0"_s, u"#"_s}));
    QStringList keys, letters;
    for (const phone::DialKey& key : phone::dialKeys()) {
      keys << key.key;
      letters << key.letters;
    }
    // The dial pad and the in-call tones must list the same keys in the same order; only the
    // letters are extra. The "+" under 0 is also what a long press on 0 types.
    QCOMPARE(keys, phone::toneKeys());
    QCOMPARE(letters, (QStringList{{},
                                   u"ABC"_s,
                                   u"DEF"_s,
                                   u"GHI"_s,
                                   u"JKL"_s,
                                   u"MNO"_s,
                                   u"PQRS"_s,
                                   u"TUV"_s,
                                   u"WXYZ"_s,
                                   {},
                                   u"+"_s,
                                   {}}));
  }
  // ---- the floating card's model ----

  // Ringing, Accept, the answer, the running duration, hold, mute, the keypad, the end; then
  // the next call starts with its keypad closed.
  void layerFollowsAReceivedCall()
  {
    Phone p;
    PhoneLayerModel vm;
    vm.attach(p.w.scope);
    FakeSipAgent& agent = p.ready();
    QCOMPARE(vm.card(), QString());
    // The tick exists only while there is a call, so an idle card wakes nothing up.
    QVERIFY(!vm.tick());
    p.ringIn(agent);
    QCOMPARE(vm.card(), u"incoming"_s);
    QCOMPARE(vm.who(), u"102"_s);
    QVERIFY(vm.tick());
    QCOMPARE(vm.tick()->interval(), 1000);
    // Accept: the card stays until the answer is reported.
    QVERIFY(p.ring.ringing);
    // The ring stops as soon as the user accepts, though the card changes only when the agent
    // reports the answer.
    vm.answer();
    QCOMPARE(agent.ops.last(), u"answer c1"_s);
    QVERIFY(!p.ring.ringing);
    // Four seconds pass between the click and the reported answer. The status then starts at
    // 00:00, which shows that the duration runs from the answer and not from the click.
    p.w.clock->advance(4000);
    QCOMPARE(vm.card(), u"incoming"_s);
    agent.report(FakeSipAgent::in(u"c1"_s, u"102"_s), SipCallEvent::accepted);
    QCOMPARE(vm.card(), u"inCall"_s);
    QCOMPARE(vm.status(), u"00:00"_s);
    QSignalSpy ticks(&vm, &PhoneLayerModel::statusChanged);
    p.w.clock->advance(65'000);
    // One signal for each second of the 65 the fake clock was moved, so the shown duration is
    // refreshed once per second.
    QCOMPARE(ticks.size(), 65);
    QCOMPARE(vm.status(), u"01:05"_s);
    vm.toggleHold();
    QVERIFY(vm.held());
    // While the call is held this text takes the place of the running duration.
    QCOMPARE(vm.status(), u"On hold"_s);
    vm.toggleMute();
    QVERIFY(vm.muted());
    vm.toggleKeypad();
    QVERIFY(vm.keypadOpen());
    vm.tone(u"5"_s);
    vm.tone(u"#"_s);
    // Not a single key, so it must not reach the agent. The last two operations are then still the
    // tones 5 and #.
    vm.tone(u"55"_s);
    QCOMPARE(agent.ops.mid(agent.ops.size() - 2), (QStringList{u"dtmf c1 5"_s, u"dtmf c1 #"_s}));
    // The end: no card, no tick, the keypad closed; keys do nothing.
    agent.report(FakeSipAgent::in(u"c1"_s, u"102"_s), SipCallEvent::ended);
    QCOMPARE(vm.card(), QString());
    QVERIFY(!vm.tick());
    QVERIFY(!vm.keypadOpen());
    // Counting the operations before and after shows that the four calls below asked nothing of
    // the agent, since no call is left for them to act on.
    const qsizetype asked = agent.ops.size();
    vm.tone(u"1"_s);
    vm.toggleKeypad();
    vm.answer();
    vm.toggleHold();
    QCOMPARE(agent.ops.size(), asked);
    QVERIFY(!vm.keypadOpen());
    // The next call rings with the keypad closed, and shows it closed once answered.
    p.ringIn(agent, u"c2"_s, u"103"_s);
    QCOMPARE(vm.card(), u"incoming"_s);
    // This call gets no accepted event, only confirmed, and that alone is enough to count as
    // answered. The hold set on the first call must not carry over to this one.
    agent.report(FakeSipAgent::in(u"c2"_s, u"103"_s), SipCallEvent::confirmed);
    QCOMPARE(vm.card(), u"inCall"_s);
    QVERIFY(!vm.keypadOpen());
    QVERIFY(!vm.held());
    QCOMPARE(vm.status(), u"00:00"_s);
  }

  void layerDeclines()
  {
    Phone p;
    PhoneLayerModel vm;
    vm.attach(p.w.scope);
    FakeSipAgent& agent = p.ready();
    p.ringIn(agent);
    // The same method declines and hangs up. For a received call that is still unanswered the
    // request carries 486; the tests of an answered call expect 603.
    vm.hangUp();
    QCOMPARE(agent.ops.last(), u"terminate c1 486"_s);
    // The card goes when the failure is reported, not before.
    QCOMPARE(vm.card(), u"incoming"_s);
    agent.report(FakeSipAgent::in(u"c1"_s, u"102"_s), SipCallEvent::failed);
    QCOMPARE(vm.card(), QString());
    QVERIFY(!vm.tick());
  }

  void layerShowsAPlacedCall()
  {
    Phone p;
    p.sip.names.insert(u"103"_s, u"Office"_s);
    PhoneLayerModel vm;
    vm.attach(p.w.scope);
    FakeSipAgent& agent = p.ready();
    // Dialling only asks the agent. The phone has no current call until the agent reports the new
    // one, so the report on the next line is what brings up the card.
    await(p.phone().dial(u"103"_s));
    agent.report(FakeSipAgent::out(u"o1"_s, u"103"_s), SipCallEvent::newCall);
    QCOMPARE(vm.card(), u"inCall"_s);
    QCOMPARE(vm.who(), u"Office"_s);
    QCOMPARE(vm.status(), u"Calling…"_s);
    // The hold is remembered though it does not show yet: the line says "On hold" as soon as the
    // answer is reported.
    vm.toggleHold();
    QCOMPARE(vm.status(), u"Calling…"_s);
    p.w.clock->advance(3000);
    agent.report(FakeSipAgent::out(u"o1"_s, u"103"_s), SipCallEvent::accepted);
    QCOMPARE(vm.status(), u"On hold"_s);
    vm.toggleHold();
    // Counted from the answer: the three seconds of calling before it are not in the hour.
    p.w.clock->advance(3600'000);
    QCOMPARE(vm.status(), u"1:00:00"_s);
    vm.hangUp();
    QCOMPARE(agent.ops.last(), u"terminate o1 603"_s);
  }

  void layerFollowsTheMediaPage()
  {
    Phone p;
    PhoneLayerModel vm;
    vm.attach(p.w.scope);
    FakeSipAgent& agent = p.ready();
    // The layer does not bring the media page (and the web engine) itself: the phone's agent
    // and the calls do.
    QVERIFY(!p.w.scope.has(mediaHostProvider));
    QVERIFY(!vm.rendererReady());
    p.ringIn(agent);
    // A stream marked as not local is the other side's sound. The phone notes it at once, but it
    // can be attached only when a page is there to play it.
    agent.report(FakeSipAgent::in(u"c1"_s, u"102"_s), SipCallEvent::remoteStream,
                 {.id = u"s1"_s, .local = false});
    QVERIFY(p.state().remote);
    // The page is not ready: nothing plays, the card works all the same.
    QVERIFY(!vm.remoteAttached());
    QCOMPARE(vm.card(), u"incoming"_s);
    // The page tells it is ready: it plays the call's stream, until the call is over.
    MediaHost& host = p.w.scope.read(mediaHostProvider);
    QSignalSpy changes(&vm, &PhoneLayerModel::stateChanged);
    // The test speaks for the page: it passes the media origin, the fragment of the host's own
    // page address and the "ready" message.
    host.receive(web::mediaOrigin(), host.pageUrl().fragment(),
                 QJsonObject{{u"t"_s, u"ready"_s}, {u"library"_s, u""_s}});
    QVERIFY(vm.rendererReady());
    QVERIFY(!changes.isEmpty());
    QVERIFY(vm.remoteAttached());
    agent.report(FakeSipAgent::in(u"c1"_s, u"102"_s), SipCallEvent::ended);
    // Readiness belongs to the page and outlasts the call; only the call's stream is let go.
    QVERIFY(vm.rendererReady());
    QVERIFY(!vm.remoteAttached());
  }

  void layerFollowsTheAccount()
  {
    Phone p;
    PhoneLayerModel vm;
    vm.attach(p.w.scope);
    FakeSipAgent& first = p.ready();
    p.ringIn(first);
    QCOMPARE(vm.card(), u"incoming"_s);
    // The phone made anew (as a change of account does): the old one's call is gone, the new
    // one is followed on the next turn.
    p.w.scope.invalidate(phoneProvider);
    // Checked with no wait in between: the model must let go of the old phone at the moment of the
    // invalidation, not when the new one arrives. Until then phone() is null.
    QCOMPARE(vm.card(), QString());
    QVERIFY(!vm.tick());
    QVERIFY(!vm.phone());
    // Two agents made means that the new phone has started its own. From here the test speaks to
    // the latest one and leaves `first` alone, as it served the phone that is gone.
    QVERIFY(p.w.waitUntil([&] { return p.agents.made.size() == 2 && p.agents.last(); }));
    QVERIFY(vm.phone());
    p.agents.last()->registered();
    p.ringIn(*p.agents.last(), u"c9"_s);
    QCOMPARE(vm.card(), u"incoming"_s);
  }

  // ---- the phone tab's model ----

  void tabStatusFollowsThePhone()
  {
    Phone p;
    VoipTabModel vm;
    vm.attach(p.w.scope);
    // Before the phone is first read here, the tab already has the muted tone that belongs to the
    // off status.
    QCOMPARE(vm.statusTone(), u"muted"_s);
    p.phone();
    QVERIFY(p.w.waitUntil([&] { return p.agents.last() != nullptr; }));
    QCOMPARE(vm.statusLine(), u"Connecting to the phone system…"_s);
    QCOMPARE(vm.statusTone(), u"warning"_s);
    p.agents.last()->registered();
    QCOMPARE(vm.statusLine(), u"Ready • extension 101"_s);
    QCOMPARE(vm.statusTone(), u"success"_s);
  }

  void tabCallButton()
  {
    Phone p;
    VoipTabModel vm;
    vm.attach(p.w.scope);
    QCOMPARE(vm.section(), int(VoipTabModel::keypad));
    vm.press(u"1"_s);
    // Typing works without a registration, but dialling does not. When the agent registers below,
    // the same typed number becomes diallable with no further key.
    QVERIFY(!vm.canDial()); // not registered
    FakeSipAgent& agent = p.ready();
    QVERIFY(vm.canDial());
    vm.backspace();
    QCOMPARE(vm.number(), QString());
    QVERIFY(!vm.canDial()); // empty
    vm.press(u"1"_s);
    vm.press(u"0"_s);
    vm.press(u"3"_s);
    QCOMPARE(vm.number(), u"103"_s);
    QVERIFY(vm.canDial());
    vm.dial();
    // The request reaches the agent on a later turn of the event loop, so the test waits for it
    // and does not look at once.
    QVERIFY(p.w.waitUntil([&] { return agent.ops.last() == u"call 103"_s; }));
    agent.report(FakeSipAgent::out(u"o1"_s, u"103"_s), SipCallEvent::newCall);
    // A call current: disabled; the dial kept the number and the section.
    QVERIFY(!vm.canDial());
    QVERIFY(!vm.canCall());
    QCOMPARE(vm.number(), u"103"_s);
    QCOMPARE(vm.section(), int(VoipTabModel::keypad));
    const qsizetype asked = agent.ops.size();
    // The model itself refuses during a call, so the rule holds even if dial() is reached by a way
    // other than the disabled button.
    vm.dial();
    QCOMPARE(agent.ops.size(), asked);
    agent.report(FakeSipAgent::out(u"o1"_s, u"103"_s), SipCallEvent::ended);
    // The number was kept through the call, so it can be dialled again as soon as the call ends.
    QVERIFY(vm.canDial());
  }

  void tabEditsTheNumber_data()
  {
    QTest::addColumn<QString>("start");
    // A small language of the test's own: "press X" and "hold X" name a key, "back" is a tap on
    // backspace and "clear" a long press on it.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("number");
    QTest::newRow("tap a key") << u"12"_s << u"press 5"_s << u"125"_s;
    QTest::newRow("tap the star") << u"12"_s << u"press *"_s << u"12*"_s;
    // A long press on 0 types "+" in place of the digit, not after it. On a key such as 5 a long
    // press types nothing.
    QTest::newRow("long press on 0") << u"12"_s << u"hold 0"_s << u"12+"_s;
    QTest::newRow("long press on 0, empty") << QString() << u"hold 0"_s << u"+"_s;
    QTest::newRow("long press on another key") << u"12"_s << u"hold 5"_s << u"12"_s;
    QTest::newRow("backspace tap") << u"123"_s << u"back"_s << u"12"_s;
    QTest::newRow("backspace tap, one left") << u"1"_s << u"back"_s << QString();
    // Backspace on an empty number must leave it empty and not reach before its start.
    QTest::newRow("backspace tap, empty") << QString() << u"back"_s << QString();
    QTest::newRow("backspace long press") << u"+98215551234"_s << u"clear"_s << QString();
  }
  void tabEditsTheNumber()
  {
    QFETCH(QString, start);
    QFETCH(QString, action);
    QFETCH(QString, number);
    Phone p;
    VoipTabModel vm;
    vm.attach(p.w.scope);
    // The number is built one key at a time, as a user would do it.
    for (const QChar c : start)
      vm.press(c);
    // The offsets below skip the word and its space: 6 characters for "press ", 5 for "hold ". The
    // last branch handles both "back" and "clear"; the flag it passes is true for "clear", which
    // empties the whole number.
    if (action.startsWith(u"press "))
      vm.press(action.mid(6));
    else if (action.startsWith(u"hold "))
      vm.longPress(action.mid(5));
    else
      vm.backspace(action == u"clear");
    QCOMPARE(vm.number(), number);
  }

  void tabHistory()
  {
    Phone p;
    // The entries are dated from the fake clock, the one the window runs on, and not from the
    // computer's time.
    const QDateTime now = p.w.clock->now().toLocalTime();
    p.setLog({
        CallLogEntry{.number = u"102"_s,
                     .name = u"Reza"_s,
                     .incoming = true,
                     .at = now.addSecs(-60),
                     .missed = true},
        CallLogEntry{.number = u"0215551234"_s, .at = now.addSecs(-3600), .seconds = 75},
    });
    VoipTabModel vm;
    vm.attach(p.w.scope);
    FakeSipAgent& agent = p.ready();
    QVERIFY(!vm.historyEmpty());
    const QList<phone::HistoryRow>& rows = vm.history()->rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].title, u"Reza"_s);
    QVERIFY(rows[0].missed);
    // A missed call has no duration, so the bullet that would come before one is absent too.
    QVERIFY(!rows[0].subtitle.contains(u"•"));
    QCOMPARE(rows[1].title, u"0215551234"_s);
    QVERIFY(rows[1].subtitle.endsWith(u" • 01:15"_s));
    // A row's call button dials at once, from any section.
    vm.setSection(VoipTabModel::historySection);
    // Rows are named by key and not by position. Calling from a row uses the row's own number and
    // leaves the dial pad's number and the chosen section as they were.
    vm.call(rows[1].key);
    QVERIFY(p.w.waitUntil([&] { return agent.ops.last() == u"call 0215551234"_s; }));
    QCOMPARE(vm.section(), int(VoipTabModel::historySection));
    QCOMPARE(vm.number(), QString());
    agent.report(FakeSipAgent::out(u"o1"_s, u"0215551234"_s), SipCallEvent::newCall);
    // During the call a row tap fills the number and shows the dial pad, which cannot call.
    const qsizetype asked = agent.ops.size();
    // The row's call button does nothing during a call, whereas pick() still works, because it
    // only fills in the number.
    vm.call(rows[0].key);
    QCOMPARE(agent.ops.size(), asked);
    vm.pick(rows[0].key);
    QCOMPARE(vm.number(), u"102"_s);
    QCOMPARE(vm.section(), int(VoipTabModel::keypad));
    QVERIFY(!vm.canDial());
    // The finished call goes to the top of the history.
    agent.report(FakeSipAgent::out(u"o1"_s, u"0215551234"_s), SipCallEvent::ended);
    // Read afresh from the model, as the finished call has just changed the list: two stored rows
    // and the new one on top.
    QCOMPARE(vm.history()->rows().size(), 3);
    QCOMPARE(vm.history()->rows().first().number, u"0215551234"_s);
    QVERIFY(vm.canDial());
  }

  // ---- on screen ----

  void layerOnScreen_data() { languageThemeRows(); }
  void layerOnScreen()
  {
    // The row gives a language and a theme. Within it the whole call is played at two window
    // widths, each with a phone of its own, so the second starts with no call.
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    const bool fa = language == u"fa";
    QList<QImage> shots;
    for (const int width : {700, 1200}) {
      Phone p(language, theme);
      const QString name = fa ? u"رضا کریمی"_s : u"Reza Karimi"_s;
      p.sip.names.insert(u"102"_s, name);
      FakeSipAgent& agent = p.ready();
      Shown shown(p, {width, 420}, kLayerPage);
      QVERIFY(shown.rootItem());
      QVERIFY(!shown.item(u"phone-incoming"_s));
      QVERIFY(!shown.item(u"phone-in-call"_s));
      p.ringIn(agent);
      // The name is looked up after the call starts to ring, so it arrives a little later. The
      // picture must wait for it, or it would show the bare number.
      QVERIFY(p.w.waitUntil([&] { return p.state().name == name; }));
      QTRY_VERIFY(shown.item(u"phone-incoming"_s));
      // At most 420 pixels wide, centred, 8 pixels under the top.
      const QRectF card = shown.rect(u"phone-incoming"_s);
      // Both windows are wider than the limit. At 700 the card leaves 140 on each side and its
      // centre is at 350; at 1200 the centre is at 600.
      QCOMPARE(card.width(), 420.0);
      QCOMPARE(card.y(), 8.0);
      QCOMPARE(card.center().x(), width / 2.0);
      shots << shown.shot();
      shown.click(u"phone-accept"_s);
      QCOMPARE(agent.ops.last(), u"answer c1"_s);
      QVERIFY(shown.item(u"phone-incoming"_s));
      agent.report(FakeSipAgent::in(u"c1"_s, u"102"_s), SipCallEvent::accepted);
      QTRY_VERIFY(shown.item(u"phone-in-call"_s));
      p.w.clock->advance(65'000);
      // Read as the text on screen, so the digits are checked in the form the user sees, Persian
      // ones included.
      QCOMPARE(qvariant_cast<QString>(shown.item(u"phone-status"_s)->property("text")),
               fa ? u"۰۱:۰۵"_s : u"01:05"_s);
      shown.click(u"phone-mute"_s);
      QCOMPARE(agent.ops.last(), u"mute c1 1"_s);
      shown.click(u"phone-keypad"_s);
      QTRY_VERIFY(shown.item(u"phone-tones"_s));
      // The tones run left to right in either language, wrapping onto a new line at the
      // left edge, 6 pixels apart.
      QTRY_VERIFY(shown.rect(u"phone-tone-#"_s).y() > shown.rect(u"phone-tone-1"_s).y());
      const QStringList keys = phone::toneKeys();
      const QRectF first = shown.rect(u"phone-tone-1"_s);
      for (int i = 1; i < keys.size(); ++i) {
        const QRectF key = shown.rect(u"phone-tone-"_s + keys[i]);
        const QRectF before = shown.rect(u"phone-tone-"_s + keys[i - 1]);
        QCOMPARE(key.size(), QSizeF(44, 40));
        if (key.y() == before.y())
          QCOMPARE(key.x(), before.right() + 6);
        else
          QVERIFY2(key.y() == before.bottom() + 6 && key.x() == first.x(), qPrintable(keys[i]));
      }
      shown.click(u"phone-tone-5"_s);
      QCOMPARE(agent.ops.last(), u"dtmf c1 5"_s);
      shots << shown.shot();
      shown.click(u"phone-hang-up"_s);
      QCOMPARE(agent.ops.last(), u"terminate c1 603"_s);
      agent.report(FakeSipAgent::in(u"c1"_s, u"102"_s), SipCallEvent::ended);
      QTRY_VERIFY(!shown.item(u"phone-in-call"_s));
    }
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    // Two pictures were taken per width, the ringing card and the open keypad, so the first two
    // belong to 700 and the rest to 1200. Taking a different number of shots above means changing
    // these ranges.
    keepSheet(shots.mid(0, 2), 2, u"phone-card-"_s + tag + u"-700"_s);
    keepSheet(shots.mid(2), 2, u"phone-card-"_s + tag + u"-1200"_s);
  }

  void layerElidesLongNames()
  {
    Phone p(u"fa"_s, ThemeChoice::black);
    // Six copies of a long phrase cannot fit on the card, so the name has to be cut short.
    p.sip.names.insert(u"102"_s, QString(u"دفتر مرکزی شرکت بازرگانی "_s).repeated(6));
    FakeSipAgent& agent = p.ready();
    Shown shown(p, {700, 300}, kLayerPage);
    p.ringIn(agent);
    QVERIFY(p.w.waitUntil([&] { return !p.state().name.isEmpty(); }));
    QTRY_VERIFY(shown.item(u"phone-who"_s));
    QTRY_VERIFY(shown.item(u"phone-who"_s)->property("truncated").toBool());
    // The buttons stay on the card.
    const QRectF card = shown.rect(u"phone-incoming"_s);
    // The name must give way to the buttons: both have to lie wholly within the card, or the call
    // could not be accepted or declined.
    QVERIFY(card.contains(shown.rect(u"phone-accept"_s)));
    QVERIFY(card.contains(shown.rect(u"phone-decline"_s)));
    keepSheet({shown.shot()}, 1, u"phone-card-long-name-black"_s);
  }

  void layerDeclinesOnScreen()
  {
    Phone p;
    FakeSipAgent& agent = p.ready();
    Shown shown(p, {700, 300}, kLayerPage);
    p.ringIn(agent);
    QTRY_VERIFY(shown.item(u"phone-incoming"_s));
    shown.click(u"phone-decline"_s);
    QCOMPARE(agent.ops.last(), u"terminate c1 486"_s);
    // As in the model's test, the card leaves on the agent's report and not on the click.
    agent.report(FakeSipAgent::in(u"c1"_s, u"102"_s), SipCallEvent::failed);
    QTRY_VERIFY(!shown.item(u"phone-incoming"_s));
  }

  void tabOnScreen_data() { languageThemeRows(); }
  void tabOnScreen()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    const bool fa = language == u"fa";
    QList<QImage> shots;
    for (const int width : {700, 1200}) {
      Phone p(language, theme);
      const QDateTime now = p.w.clock->now().toLocalTime();
      // Three kinds of row in one picture: missed, placed and unnamed, and one with a very long
      // name, an older date and a duration of over an hour (3725 s is 1:02:05).
      p.setLog({
          CallLogEntry{.number = u"102"_s,
                       .name = fa ? u"رضا کریمی"_s : u"Reza Karimi"_s,
                       .incoming = true,
                       .at = now.addSecs(-600),
                       .missed = true},
          CallLogEntry{.number = u"0215551234"_s, .at = now.addSecs(-3 * 3600), .seconds = 75},
          CallLogEntry{.number = u"103"_s,
                       .name =
                           fa ? u"دفتر مرکزی شرکت بازرگانی و صنعتی آسمان آبی تهران و حومه"_s
                              : u"The head office of the Blue Sky Trading and Industry Company"_s,
                       .incoming = true,
                       .at = now.addDays(-400),
                       .seconds = 3725},
      });
      FakeSipAgent& agent = p.ready();
      Shown shown(p, {width, 700}, "VoipTab { anchors.fill: parent }");
      QVERIFY(shown.rootItem());
      QTRY_COMPARE(qvariant_cast<QString>(shown.item(u"voip-status"_s)->property("text")),
                   fa ? u"آماده • داخلی 101"_s : u"Ready • extension 101"_s);
      // The dial pad: keys of the size the section gives, left to right in either language.
      for (const QString& key : {u"0"_s, u"2"_s, u"1"_s})
        shown.click(u"voip-key-"_s + key);
      QCOMPARE(qvariant_cast<QString>(shown.item(u"voip-number"_s)->property("text")), u"021"_s);
      QQuickItem* pad = shown.item(u"voip-keypad"_s);
      // The expected size comes from the same rule, fed with the pad's real size, so this checks
      // that the screen uses the rule and not a fixed number.
      const double d = phone::dialKeySize(pad->width(), pad->height());
      QCOMPARE(shown.rect(u"voip-key-5"_s).width(), d);
      const QList<phone::DialKey>& keys = phone::dialKeys();
      for (int i = 1; i < keys.size(); ++i) {
        // Every third key opens a new row and starts again at the left, so it has no left
        // neighbour to compare with.
        if (i % 3 == 0)
          continue;
        QVERIFY2(shown.rect(u"voip-key-"_s + keys[i].key).x() >
                     shown.rect(u"voip-key-"_s + keys[i - 1].key).x(),
                 qPrintable(keys[i].key));
      }
      // Shown because a number has been typed; with an empty number the button is not on screen,
      // as the test of the empty tab checks.
      QVERIFY(shown.item(u"voip-backspace"_s));
      QCOMPARE(shown.item(u"voip-call"_s)->property("color").value<QColor>(), QColor(0x34C759));
      shots << shown.shot();
      // The history.
      shown.click(u"voip-section-1"_s);
      // Index 2 asks for the third visible row, so the wait ends only when all three entries are
      // on screen.
      QTRY_VERIFY(shown.item(u"voip-history-row"_s, 2));
      QTest::qWait(200);
      shots << shown.shot();
      // A row's tap fills the number and shows the dial pad.
      shown.click(u"voip-history-title"_s);
      QTRY_VERIFY(shown.item(u"voip-keypad"_s));
      QCOMPARE(qvariant_cast<QString>(shown.item(u"voip-number"_s)->property("text")), u"102"_s);
      shown.click(u"voip-call"_s);
      QTRY_COMPARE(agent.ops.last(), u"call 102"_s);
      // The phone book.
      shown.click(u"voip-section-2"_s);
      QTRY_VERIFY(shown.item(u"voip-book"_s));
      shots << shown.shot();
    }
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    // Three pictures per width, the dial pad, the history and the phone book, so the split falls
    // after the third.
    keepSheet(shots.mid(0, 3), 3, u"phone-tab-"_s + tag + u"-700"_s);
    keepSheet(shots.mid(3), 3, u"phone-tab-"_s + tag + u"-1200"_s);
  }

  void tabEmptyOnScreen()
  {
    QList<QImage> shots;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      Phone p(language, ThemeChoice::black);
      // ready() is not called here, so no agent has registered and the log is empty.
      Shown shown(p, {400, 640}, "VoipTab { anchors.fill: parent }");
      QTRY_VERIFY(shown.item(u"voip-status"_s));
      // Off: the number's placeholder, a disabled call button.
      QCOMPARE(shown.item(u"voip-call"_s)->property("color").value<QColor>() == QColor(0x34C759),
               false);
      QVERIFY(!shown.item(u"voip-backspace"_s));
      shots << shown.shot();
      shown.click(u"voip-section-1"_s);
      QTRY_VERIFY(shown.item(u"voip-history-empty"_s));
      shots << shown.shot();
    }
    keepSheet(shots, 4, u"phone-tab-empty"_s);
  }

  void tabEmptyHistory()
  {
    Phone p;
    VoipTabModel vm;
    vm.attach(p.w.scope);
    p.ready();
    QVERIFY(vm.historyEmpty());
    // A section number the tab does not have must not be taken over: the keypad, which was chosen
    // before, is still chosen.
    vm.setSection(5);
    QCOMPARE(vm.section(), int(VoipTabModel::keypad));
  }
};

// Supplies the program's main function. The generated moc file is included after it because the
// class with Q_OBJECT is defined in this source file and not in a header.
QUOREL_VIEW_TEST_MAIN(TestPhoneViews)
#include "tst_phone_views.moc"
