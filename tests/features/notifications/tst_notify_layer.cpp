// The new-message layer of the main window: batches announced through the system's
// notification centre while away, as a banner in front, clicks and taps opening rooms.

#include "base/clock.h"
#include "base/preferences.h"
#include "base/prefs_store.h"
#include "fake_keyring.h"
#include "fake_system.h"
#include "features/away/away_watch.h"
#include "features/notifications/qml/message_notifier.h"
#include "features/screenlock/screen_lock.h"
#include "kit/router.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// A notifier on a scope with a fake clock and temporary preferences. Members are destroyed in
// reverse order, so the notifier goes before the scope it was given, and the directory goes last.
struct NotifierFixture
{
  QTemporaryDir dir;
  Scope scope;
  // Both raw pointers are borrowed: the clock belongs to the scope, the system to the notifier.
  FakeClock* clock = nullptr;
  FakeSystem* system = nullptr;
  std::unique_ptr<MessageNotifier> notifier;

  explicit NotifierFixture(bool available = true)
  {
    scope.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(dir.filePath(u"p.json"_s))));
    auto fake = std::make_unique<FakeClock>();
    clock = fake.get();
    scope.override(clockProvider, std::move(fake));
    // Sound off keeps the run silent; the fixed language makes the expected English texts
    // independent of the machine's locale.
    scope.read(preferencesProvider).patch([](Preferences p) {
      p.messageSound = false;
      p.language = u"en"_s;
      return p;
    });
    auto sys = std::make_unique<FakeSystem>();
    // Set before the notifier exists, since the fake reports this value once its queued answer
    // runs.
    sys->available = available;
    system = sys.get();
    notifier = std::make_unique<MessageNotifier>(scope, std::move(sys));
  }

  // The room is in no cache, so alerts take the author's name, "Ali", as their title.
  void send(qint64 room, const QString& body, bool muted = false)
  {
    notifier->onMessage(
        QJsonObject{{"room", room},
                    {"message", QJsonObject{{"body", body}, {"author_name", "Ali"}}},
                    {"muted", muted}});
  }
};

} // namespace

class TestNotifyLayer : public QObject
{
  Q_OBJECT

private slots:
  void layerAwayUsesTheSystem()
  {
    NotifierFixture f;
    // The service's answer is queued; until it arrives a batch would be planned as if there were
    // no service, and become a banner.
    QTRY_VERIFY(f.notifier->systemAvailable());
    f.notifier->setInFront(false);
    f.notifier->setLockedRooms([](qint64 room) { return room == 2; });
    QSignalSpy announced(f.notifier.get(), &MessageNotifier::announced);
    f.send(1, u"one"_s);
    f.send(2, u"two"_s);
    f.send(3, u"muted"_s, true);
    f.clock->advance(MessageBatcher::kWindowMs);
    // One signal for the batch, not one per message; the two notes below come from that single
    // batch, and the muted message adds none.
    QTRY_COMPARE(announced.size(), 1);
    QCOMPARE(f.system->shown.size(), 2u);
    QCOMPARE(f.system->shown[0], (SystemNote{1, u"Ali"_s, u"Ali: one"_s, u"1"_s}));
    QCOMPARE(f.system->shown[1].body, u"You have a new message"_s);
    QVERIFY(f.notifier->banner().isEmpty());

    // A click opens the room.
    f.system->click(u"1"_s);
    QCOMPARE(f.scope.read(routerProvider).location(), u"/rooms/1"_s);
  }

  void layerWhileScreenLockedHidesEveryText()
  {
    NotifierFixture f;
    QTRY_VERIFY(f.notifier->systemAvailable());
    f.notifier->setInFront(false);
    std::shared_ptr<PrefsStore> prefs = f.scope.read(sharedPrefsProvider).store;
    // Stored before the ScreenLock is built, so that it starts out locked, without any call to
    // lock it.
    prefs->set(u"lock_enabled"_s, true);
    AwayWatch away;
    ScreenLock lock(prefs, SecureStore(prefs, u"quorel-test"_s, std::make_shared<FakeKeyring>()),
                    *f.clock, away, nullptr);
    ScreenLock::install(&lock);
    QSignalSpy announced(f.notifier.get(), &MessageNotifier::announced);
    // No room is locked by itself here; the text is hidden by the screen lock alone.
    f.send(1, u"one"_s);
    f.clock->advance(MessageBatcher::kWindowMs);
    QTRY_COMPARE(announced.size(), 1);
    QCOMPARE(f.system->shown.size(), 1u);
    QCOMPARE(f.system->shown[0].body, u"You have a new message"_s);

    // Unlocked, the text shows again.
    lock.unlock();
    f.send(1, u"two"_s);
    f.clock->advance(MessageBatcher::kWindowMs);
    QTRY_COMPARE(announced.size(), 2);
    QCOMPARE(f.system->shown.back().body, u"Ali: two"_s);
    // The installed lock is a local of this test, so it is withdrawn before it is destroyed;
    // otherwise later tests would reach a dangling pointer.
    ScreenLock::install(nullptr);
  }

  void layerInFrontShowsABanner()
  {
    NotifierFixture f(false); // no service: banners even when away
    // Lets the queued "not available" answer arrive. systemAvailable() gives no change to wait for
    // here, so one turn of the event loop is run instead.
    QTest::qWait(0);
    f.notifier->setInFront(false);
    QSignalSpy announced(f.notifier.get(), &MessageNotifier::announced);
    f.send(4, u"a"_s);
    f.send(5, u"b"_s);
    f.clock->advance(MessageBatcher::kWindowMs);
    QTRY_COMPARE(announced.size(), 1);
    QVERIFY(f.system->shown.empty());
    QCOMPARE(f.notifier->banner().value(u"text"_s).toString(), u"Ali: b  (+1)"_s);
    // It goes after four seconds, or when tapped, opening its room.
    f.clock->advance(MessageNotifier::kBannerMs - 1);
    // One millisecond before its time runs out the banner still stands, so it is the tap that
    // removes it.
    QVERIFY(!f.notifier->banner().isEmpty());
    f.notifier->tapBanner();
    QVERIFY(f.notifier->banner().isEmpty());
    QCOMPARE(f.scope.read(routerProvider).location(), u"/rooms/5"_s);
    // A given address wins over the room: the tap opens the post, not /rooms/9.
    f.notifier->showBanner(9, u"t"_s, u"x"_s, {}, u"/post/9/3"_s);
    f.notifier->tapBanner();
    QCOMPARE(f.scope.read(routerProvider).location(), u"/post/9/3"_s);
    // Left untapped this time, so that the clock alone closes it.
    f.notifier->showBanner(9, u"t"_s, u"x"_s, {});
    f.clock->advance(MessageNotifier::kBannerMs);
    QVERIFY(f.notifier->banner().isEmpty());
  }
};

QTEST_MAIN(TestNotifyLayer)
#include "tst_notify_layer.moc"
