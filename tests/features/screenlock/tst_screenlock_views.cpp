// The screen lock on screen: the gate over windows (the content under it kept, every window
// covered and lifted together, the way out only without a passcode), the pad's keys, and
// screenshots of the pad and the security page.

#include "await.h"
#include "features/chatpicker/picker_on_screen.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include "base/clock.h"
#include "base/preferences.h"
#include "features/away/away_watch.h"
#include "features/screenlock/passcode_digest.h"
#include "features/screenlock/screen_lock.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// A signed-in window whose process lock is one of the test's, on the window's clock and store.
struct GateWindow
{
  // Declared first and so destroyed last: the lock uses this window's store and clock, and `away`
  // as well.
  std::unique_ptr<SignedInWindow> w;
  AwayWatch away;
  std::unique_ptr<ScreenLock> lock;

  // The order counts: the preference and the passcode have to be in place before the lock is made,
  // since it starts covered from the one and reads the other.
  explicit GateWindow(const QString& language = u"en"_s, ThemeChoice theme = ThemeChoice::light,
                      bool withPasscode = true)
      : w(std::make_unique<SignedInWindow>(
            SignedInWindow::Options{.language = language, .openers = true}))
  {
    w->scope.read(preferencesProvider).patch([theme](Preferences p) {
      p.theme = theme;
      p.lockEnabled = true;
      return p;
    });
    SecureStore& store = w->scope.read(secureStoreProvider);
    if (withPasscode)
      wait(store.write(kScreenLockKey, passcodeDigest(u"123456"_s)));
    else
      wait(store.remove(kScreenLockKey));
    // The null pointer is the local check, so there is no fingerprint in these tests.
    lock = std::make_unique<ScreenLock>(w->scope.read(sharedPrefsProvider).store, store,
                                        w->scope.read(clockProvider), away, nullptr);
    // The gates find the lock through this process-wide place, so it is set before a test puts a
    // page on screen, and only one GateWindow can be in use at a time.
    ScreenLock::install(lock.get());
  }
  // Runs before the members are destroyed, so nothing can reach the lock through the process-wide
  // place while it goes away.
  ~GateWindow() { ScreenLock::install(nullptr); }

  // QVERIFY returns from this function alone. When the time runs out the test is marked as failed,
  // but the constructor carries on.
  void wait(QCoro::Task<> task)
  {
    bool done = false;
    // The task is moved into a parameter and so lives in the coroutine. A capture would die with
    // the lambda at the end of the statement.
    [](QCoro::Task<> t, bool& done) -> QCoro::Task<> {
      co_await std::move(t);
      done = true;
    }(std::move(task), done);
    QVERIFY(QTest::qWaitFor([&] { return done; }));
  }
};

// The gate comes last, so it is drawn over the field. The text "draft" is the mark by which the
// tests see that the content under the gate was left alone.
const QByteArray kGatedPage = "Item { anchors.fill: parent\n"
                              "  TextInput { objectName: \"under\"; text: \"draft\" }\n"
                              "  LockGate {} }";
const QByteArray kGateImports = "import Quorel.Features.ScreenLock";
// The field under the gate asks for the keyboard once the page has come up, as a page's first
// field does.
const QByteArray kGreedyPage =
    "Item { anchors.fill: parent\n"
    "  TextInput { id: under; objectName: \"under\"; text: \"draft\"\n"
    "    property bool asked: false\n"
    "    Timer { running: true; interval: 300\n"
    "      onTriggered: { under.asked = true; under.forceActiveFocus() } } }\n"
    "  LockGate {} }";

// Presses the drawn keys, which are found by object name ("passcode-1" for 1), so the digits have
// to be given as 0-9.
void typeOn(HostOnScreen& shown, const QString& digits)
{
  for (QChar c : digits)
    shown.click(shown.item(u"passcode-"_s + c));
}

/// The pushed pad has slid into place (keys are pressed where they are drawn).
bool padInPlace(SignedInWindow& w, HostOnScreen& shown)
{
  // While the page still slides in, its keys are not yet at their final place and a click could
  // land beside them. At x = 0 in the scene it has arrived.
  return w.waitUntil([&] {
    QQuickItem* pad = shown.item(u"passcodeScreen"_s);
    return pad && pad->mapToScene(QPointF()).x() == 0 && shown.item(u"passcode-1"_s);
  });
}

} // namespace

class TestScreenLockViews : public QObject
{
  Q_OBJECT
private slots:
  void gateStartsLockedAndKeepsWhatIsUnder();
  void typedDigitsReachThePadOnly();
  void turningTheLockOffLiftsTheCover();
  void everyWindowIsCoveredAndLiftedTogether();
  void signOutOnlyWithoutAPasscode_data();
  void signOutOnlyWithoutAPasscode();
  void pageHidesThePasswordWithAPhone_data();
  void pageHidesThePasswordWithAPhone();
  void pageTurnsTheLockOnAndOff();
  void leavingTheCreatePadLeavesTheLockOff();
  void screenshots();
};

void TestScreenLockViews::gateStartsLockedAndKeepsWhatIsUnder()
{
  GateWindow g;
  HostOnScreen shown(*g.w, {700, 900}, kGatedPage, kGateImports);
  QVERIFY(g.w->waitUntil([&] { return shown.item(u"passcodeScreen"_s) != nullptr; }));
  QVERIFY(!shown.item(u"passcodeFingerprint"_s)); // no fingerprint without the switch
  QCOMPARE(shown.item(u"passcodeDot"_s, 5) != nullptr, true);
  // The wrong entry is waited out before the right one is typed, because the pad does not take
  // further digits while a check runs.
  typeOn(shown, u"111111"_s);
  QVERIFY(g.w->waitUntil([&] {
    QQuickItem* error = shown.item(u"passcodeError"_s);
    return error && error->property("text").toString() == u"Wrong passcode";
  }));
  typeOn(shown, u"123456"_s);
  QVERIFY(g.w->waitUntil([&] { return shown.item(u"passcodeScreen"_s) == nullptr; }));
  QCOMPARE(shown.item(u"under"_s)->property("text").toString(), u"draft"_s);
}

void TestScreenLockViews::typedDigitsReachThePadOnly()
{
  GateWindow g;
  HostOnScreen shown(*g.w, {700, 900}, kGreedyPage, kGateImports);
  QVERIFY(g.w->waitUntil([&] { return shown.item(u"passcodeScreen"_s) != nullptr; }));
  // Waits until the field has made its grab for the keyboard. Looking at the focus earlier would
  // prove nothing.
  QVERIFY(g.w->waitUntil([&] { return shown.item(u"under"_s)->property("asked").toBool(); }));
  QVERIFY(g.w->waitUntil([&] {
    QQuickItem* focused = shown.window.activeFocusItem();
    return focused && focused->objectName() == u"passcodeScreen"_s;
  }));
  // Sent to the window rather than to the pad, so they go wherever the focus is. If the field had
  // kept it, "draft" would have gained the digits.
  for (char digit : QByteArrayLiteral("111111"))
    QTest::keyClick(&shown.window, digit);
  QVERIFY(g.w->waitUntil([&] {
    QQuickItem* error = shown.item(u"passcodeError"_s);
    return error && error->property("text").toString() == u"Wrong passcode";
  }));
  QCOMPARE(shown.item(u"under"_s)->property("text").toString(), u"draft"_s);
}

void TestScreenLockViews::turningTheLockOffLiftsTheCover()
{
  GateWindow g;
  HostOnScreen shown(*g.w, {700, 900}, kGatedPage, kGateImports);
  QVERIFY(g.w->waitUntil([&] { return shown.item(u"passcodeScreen"_s) != nullptr; }));
  // Nobody calls preferencesChanged() here: the gate itself has to pass the change on to the lock.
  g.w->scope.read(preferencesProvider).patch([](Preferences p) {
    p.lockEnabled = false;
    return p;
  });
  QVERIFY(g.w->waitUntil([&] { return shown.item(u"passcodeScreen"_s) == nullptr; }));
}

void TestScreenLockViews::everyWindowIsCoveredAndLiftedTogether()
{
  GateWindow g;
  HostOnScreen main(*g.w, {700, 900}, kGatedPage, kGateImports);
  HostOnScreen room(*g.w, {500, 700}, kGatedPage, kGateImports);
  QVERIFY(g.w->waitUntil([&] { return room.item(u"passcodeScreen"_s) != nullptr; }));
  QVERIFY(main.item(u"passcodeScreen"_s));
  // Unlocking in the room window lifts the main window's cover too.
  typeOn(room, u"123456"_s);
  QVERIFY(g.w->waitUntil([&] { return main.item(u"passcodeScreen"_s) == nullptr; }));
  QVERIFY(!room.item(u"passcodeScreen"_s));

  // Locked again after an absence: both, and a window opened later as well.
  g.w->scope.read(preferencesProvider).patch([](Preferences p) {
    // One minute, so the 61 s below are just over the limit.
    p.lockAfterMinutes = 1;
    return p;
  });
  emit g.away.wentAway();
  // The provider hands out the general clock type. The test window runs on a FakeClock, and the
  // cast is needed to move it.
  static_cast<FakeClock&>(g.w->scope.read(clockProvider)).advance(61'000);
  emit g.away.cameBack();
  QVERIFY(g.w->waitUntil([&] { return main.item(u"passcodeScreen"_s) != nullptr; }));
  QVERIFY(room.item(u"passcodeScreen"_s));
  // Opened while the lock already covers, so this gate has to take its state from the lock and not
  // from a signal that has passed.
  HostOnScreen later(*g.w, {500, 700}, kGatedPage, kGateImports);
  QVERIFY(g.w->waitUntil([&] { return later.item(u"passcodeScreen"_s) != nullptr; }));
  typeOn(later, u"123456"_s);
  QVERIFY(g.w->waitUntil([&] { return main.item(u"passcodeScreen"_s) == nullptr; }));
  QVERIFY(!room.item(u"passcodeScreen"_s));
}

void TestScreenLockViews::signOutOnlyWithoutAPasscode_data()
{
  QTest::addColumn<bool>("withPasscode");
  QTest::newRow("a passcode stored") << true;
  QTest::newRow("none stored") << false;
}

void TestScreenLockViews::signOutOnlyWithoutAPasscode()
{
  QFETCH(bool, withPasscode);
  GateWindow g(u"en"_s, ThemeChoice::light, withPasscode);
  HostOnScreen shown(*g.w, {700, 900}, kGatedPage, kGateImports);
  QVERIFY(g.w->waitUntil([&] { return shown.item(u"passcodeScreen"_s) != nullptr; }));
  // Whether a digest exists is read asynchronously. The pause lets a button that comes late appear
  // before its absence is checked.
  QTest::qWait(200);
  QCOMPARE(shown.item(u"passcodeSignOut"_s) != nullptr, !withPasscode);
  if (withPasscode)
    return;
  // It asks first; then it signs out and turns the lock off.
  shown.click(shown.item(u"passcodeSignOut"_s));
  QVERIFY(g.w->waitUntil([&] { return shown.item(u"passcodeSignOutConfirm"_s) != nullptr; }));
  // Backing out of the question must change nothing: the button is there again and the cover
  // stays.
  shown.click(shown.item(u"passcodeSignOutCancel"_s));
  QVERIFY(g.w->waitUntil([&] { return shown.item(u"passcodeSignOut"_s) != nullptr; }));
  QVERIFY(g.lock->covered());
  shown.click(shown.item(u"passcodeSignOut"_s));
  QVERIFY(g.w->waitUntil([&] { return shown.item(u"passcodeSignOutConfirm"_s) != nullptr; }));
  shown.click(shown.item(u"passcodeSignOutConfirm"_s));
  QVERIFY(g.w->waitUntil([&] { return shown.item(u"passcodeScreen"_s) == nullptr; }));
  // The lock has to go off together with the session. With no passcode stored, leaving it on would
  // cover the sign-in that follows.
  QVERIFY(!g.w->scope.read(preferencesProvider).state().lockEnabled);
  QVERIFY(!g.w->scope.read(sessionProvider).session());
}

void TestScreenLockViews::pageHidesThePasswordWithAPhone_data()
{
  QTest::addColumn<QString>("phone");
  QTest::addColumn<bool>("shown");
  QTest::newRow("no phone") << QString() << true;
  QTest::newRow("a phone") << u"+989121234567"_s << false;
}

void TestScreenLockViews::pageHidesThePasswordWithAPhone()
{
  QFETCH(QString, phone);
  QFETCH(bool, shown);
  GateWindow g;
  // The fixture starts locked, and these rows are about the settings page, not the cover.
  g.lock->unlock();
  SessionNotifier& session = g.w->scope.read(sessionProvider);
  Profile me = session.session()->profile;
  me.phone = phone;
  session.updateProfile(me);
  HostOnScreen page(*g.w, {700, 900}, "SecurityPage {}", "import Quorel.Features.Settings");
  // The two-step row serves as the sign that the page has loaded, so a missing password row means
  // hidden and not merely late.
  QVERIFY(g.w->waitUntil([&] { return page.item(u"securityTwoStep"_s) != nullptr; }));
  QCOMPARE(page.item(u"securityPassword"_s) != nullptr, shown);
}

void TestScreenLockViews::pageTurnsTheLockOnAndOff()
{
  GateWindow g;
  PreferencesNotifier& prefs = g.w->scope.read(preferencesProvider);
  // The fixture begins with the lock on, so it is switched off first; 5 minutes is the value that
  // has to survive to the end.
  prefs.patch([](Preferences p) {
    p.lockEnabled = false;
    p.lockAfterMinutes = 5;
    return p;
  });
  // No gate is on screen in this test, so the lock has to be told by hand.
  g.lock->preferencesChanged(); // as the main window's gate hears it
  HostOnScreen page(*g.w, {700, 1200}, "SecurityPage {}", "import Quorel.Features.Settings");
  QVERIFY(g.w->waitUntil([&] { return page.item(u"securityLock"_s) != nullptr; }));
  QVERIFY(!page.item(u"securityLockAfter"_s));
  page.click(page.item(u"securityLock"_s));
  // Clicking the switch does not turn the lock on yet: it opens the pad, and the preference
  // follows once both entries agree.
  QVERIFY(padInPlace(*g.w, page));
  // The pushed pad takes the keyboard: the first passcode is typed, the second pressed.
  QVERIFY(g.w->waitUntil([&] {
    QQuickItem* focused = page.window.activeFocusItem();
    return focused && focused->objectName() == u"passcodeScreen"_s;
  }));
  for (char digit : QByteArrayLiteral("975310"))
    QTest::keyClick(&page.window, digit);
  // The title shows that the first entry was taken, so the digits pressed next belong to the
  // confirmation.
  QVERIFY(g.w->waitUntil([&] {
    return page.item(u"passcodeTitle"_s)->property("text").toString() == u"Confirm passcode"_s;
  }));
  typeOn(page, u"975310"_s);
  QVERIFY(g.w->waitUntil([&] { return prefs.state().lockEnabled; }));
  QVERIFY(g.w->waitUntil([&] { return page.item(u"lockAfter-60"_s) != nullptr; }));
  QVERIFY(page.item(u"securityBiometrics"_s));
  // Turning it on does not lock the running program.
  QVERIFY(!g.lock->covered());
  SecureStore& store = g.w->scope.read(secureStoreProvider);
  QVERIFY(quorel::test::await(checkPasscode(store, u"975310"_s)));

  // Switched on so that turning the lock off can be seen to clear it.
  prefs.patch([](Preferences p) {
    p.lockBiometrics = true;
    return p;
  });
  // Turning the lock off needs no pad: the switch alone does it, and the passcode is removed with
  // it.
  page.click(page.item(u"securityLock"_s));
  QVERIFY(g.w->waitUntil([&] { return !prefs.state().lockEnabled; }));
  QVERIFY(!prefs.state().lockBiometrics);
  QCOMPARE(prefs.state().lockAfterMinutes, 5);
  QVERIFY(g.w->waitUntil([&] { return page.item(u"securityLockAfter"_s) == nullptr; }));
  QVERIFY(!quorel::test::await(store.read(kScreenLockKey)));
}

void TestScreenLockViews::leavingTheCreatePadLeavesTheLockOff()
{
  GateWindow g(u"en"_s, ThemeChoice::light, false);
  PreferencesNotifier& prefs = g.w->scope.read(preferencesProvider);
  prefs.patch([](Preferences p) {
    p.lockEnabled = false;
    return p;
  });
  HostOnScreen page(*g.w, {700, 900}, "SecurityPage {}", "import Quorel.Features.Settings");
  QVERIFY(g.w->waitUntil([&] { return page.item(u"securityLock"_s) != nullptr; }));
  // Remembered before the pad is pushed, so that coming back to the same depth shows the pad was
  // really left.
  const int depth = g.w->navigator().depth();
  page.click(page.item(u"securityLock"_s));
  QVERIFY(padInPlace(*g.w, page));
  typeOn(page, u"123456"_s); // the first entry only
  QVERIFY(g.w->navigator().pop());
  QVERIFY(g.w->waitUntil([&] { return g.w->navigator().depth() == depth; }));
  // Leaves time for a late write, so the checks below cannot pass merely by being early.
  QTest::qWait(100);
  QVERIFY(!prefs.state().lockEnabled);
  QVERIFY(!quorel::test::await(g.w->scope.read(secureStoreProvider).read(kScreenLockKey)));
  // The switch has to show the real state as well, and not stay on from the click.
  QVERIFY(!page.item(u"securityLock"_s)->property("value").toBool());
}

// The pad (create, its mismatch, the wait, the way out) and the security page with the lock on,
// 700 and 1200 wide, English and Persian, light, dark and black.
void TestScreenLockViews::screenshots()
{
  // Collects the pictures of each view over all combinations: 3 themes × 2 languages × 2 widths =
  // 12 per sheet, the four of a theme one after another.
  QHash<QString, QList<QImage>> sheets;
  for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (int width : {700, 1200}) {
        // For example "en_700_light", which makes the file of the first picture
        // "screenlock_create_en_700_light".
        const QString suffix =
            u"%1_%2_%3"_s.arg(language).arg(width).arg(theme == ThemeChoice::black  ? u"black"_s
                                                       : theme == ThemeChoice::dark ? u"dark"_s
                                                                                    : u"light"_s);
        const auto keep = [&](const QString& name, HostOnScreen& shown) {
          const QImage image = shown.shot();
          keepScreenshot(image, u"screenlock_%1_"_s.arg(name) + suffix);
          // All are brought to one size for the sheet without keeping their proportions, so the
          // 700 wide ones look stretched there; the single screenshots are kept as they were
          // taken.
          sheets[name] << image.scaled(1200, 900);
        };
        {
          // Each view has a block of its own, so that its GateWindow is gone, and its lock taken
          // out of the process-wide place, before the next one puts its own there.
          GateWindow g(language, theme);
          HostOnScreen shown(*g.w, {width, 900}, "PasscodeScreen { create: true }", kGateImports);
          QVERIFY(g.w->waitUntil([&] { return shown.item(u"passcode-1"_s) != nullptr; }));
          // Two digits, so the picture shows the pad partly filled.
          typeOn(shown, u"12"_s);
          keep(u"create"_s, shown);
          // The first four digits complete 123456; the other six, 654321, are a confirmation that
          // does not match.
          typeOn(shown, u"3456654321"_s);
          QVERIFY(g.w->waitUntil([&] {
            return !shown.item(u"passcodeError"_s)->property("text").toString().isEmpty();
          }));
          keep(u"mismatch"_s, shown);
        }
        {
          GateWindow g(language, theme);
          // The fixture's lock was built without misses, and stored ones are read at construction
          // alone. So it is dropped, the preferences are written and a new lock is made.
          g.lock.reset();
          std::shared_ptr<PrefsStore> prefs = g.w->scope.read(sharedPrefsProvider).store;
          // Five misses with 30 s to go, the state right after the fifth wrong passcode. The
          // window's clock stands still, so each picture shows the same time left.
          prefs->write({{u"lock_misses"_s, 5},
                        {u"lock_wait_until"_s,
                         g.w->scope.read(clockProvider).now().toMSecsSinceEpoch() + 30'000}});
          g.lock = std::make_unique<ScreenLock>(prefs, g.w->scope.read(secureStoreProvider),
                                                g.w->scope.read(clockProvider), g.away, nullptr);
          // Needed again: the process-wide place still points to the lock that was just destroyed.
          ScreenLock::install(g.lock.get());
          HostOnScreen shown(*g.w, {width, 900}, kGatedPage, kGateImports);
          QVERIFY(g.w->waitUntil([&] { return shown.item(u"passcodeScreen"_s) != nullptr; }));
          keep(u"waiting"_s, shown);
        }
        {
          GateWindow g(language, theme, false);
          HostOnScreen shown(*g.w, {width, 900}, kGatedPage, kGateImports);
          // The way out appears only after the store was found to hold no passcode, so the picture
          // waits for it and not just for the pad.
          QVERIFY(g.w->waitUntil([&] { return shown.item(u"passcodeSignOut"_s) != nullptr; }));
          keep(u"escape"_s, shown);
        }
        {
          GateWindow g(language, theme);
          g.lock->unlock();
          HostOnScreen shown(*g.w, {width, 900}, "SecurityPage {}",
                             "import Quorel.Features.Settings");
          // The "lock after" choices are there only while the lock is on, so this waits for the
          // full page.
          QVERIFY(g.w->waitUntil([&] { return shown.item(u"lockAfter-60"_s) != nullptr; }));
          keep(u"page"_s, shown);
        }
      }
    }
  }
  // Made after the loops, when each list holds the pictures of all the themes, languages and
  // widths.
  for (auto it = sheets.cbegin(); it != sheets.cend(); ++it)
    keepSheet(it.value(), 4, u"screenlock_%1_sheet"_s.arg(it.key()));
}

QUOREL_VIEW_TEST_MAIN(TestScreenLockViews)
#include "tst_screenlock_views.moc"
