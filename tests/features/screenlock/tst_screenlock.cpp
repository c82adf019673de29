// The screen lock's logic: the digest of a passcode, when the program locks again, the wait after
// wrong passcodes, the process's lock over a fake clock and the keypad in both of its modes.

#include "await.h"
#include "fake_keyring.h"

#include "base/clock.h"
#include "base/preferences.h"
#include "base/prefs_store.h"
#include "features/away/away_watch.h"
#include "features/screenlock/lock_rule.h"
#include "features/screenlock/lock_switch.h"
#include "features/screenlock/passcode_digest.h"
#include "features/screenlock/passcode_pad.h"
#include "features/screenlock/screen_lock.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using quorel::test::FakeKeyring;

namespace {

// A local check that answers as told, and counts its prompts.
class ScriptedAuth final : public LocalAuth
{
public:
  bool present = true;
  bool answer = true;
  int asks = 0;
  int cancels = 0;
  QCoro::Task<bool> available() override { co_return present; }
  QCoro::Task<bool> ask(QString) override
  {
    // Counted before the suspension, so a second prompt opened while the first is still waiting
    // would show up as 2.
    ++asks;
    // Answers on a later turn, as a reader waiting for a finger does.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    co_return answer;
  }
  // Only counts. An ask already under way still finishes with `answer`, so a cancelled prompt can
  // yet say yes here.
  void cancel() override { ++cancels; }
};

// One lock over its own preferences file, credential store and clock.
struct LockWorld
{
  // The order of the members matters: `prefs` needs the directory, `store` needs `prefs` and
  // `keyring`, and destruction runs backwards, so the directory is removed last.
  QTemporaryDir dir;
  std::shared_ptr<PrefsStore> prefs = PrefsStore::open(dir.filePath(u"prefs.json"_s));
  std::shared_ptr<FakeKeyring> keyring = std::make_shared<FakeKeyring>();
  SecureStore store{prefs, u"quorel-test"_s, keyring};
  // Time moves here by advance() alone, which lets the tests compare waits to the exact
  // millisecond however long a digest takes to compute.
  FakeClock clock;
  AwayWatch away;
  std::shared_ptr<ScriptedAuth> auth = std::make_shared<ScriptedAuth>();

  // Writes the preferences past any running lock; `after` is in minutes. A lock made later reads
  // them as it is built, while one already running has to be told with preferencesChanged().
  void setLock(bool on, int after = 0, bool biometrics = false)
  {
    prefs->write(
        {{u"lock_enabled"_s, on}, {u"lock_after"_s, after}, {u"lock_biometrics"_s, biometrics}});
  }
  // Stores the digest, never the digits. The keyring has to be available at this point, so a test
  // that wants it locked or missing changes its state afterwards.
  void storePasscode(const QString& passcode)
  {
    quorel::test::await(store.write(kScreenLockKey, passcodeDigest(passcode)));
  }
  // Each call builds a new lock over the same preferences, store and clock, which is how a restart
  // of the program is played. The lock uses members of this world, so it has to be destroyed
  // before the world is.
  std::unique_ptr<ScreenLock> makeLock()
  {
    return std::make_unique<ScreenLock>(prefs, store, clock, away, auth);
  }
};

// One digit() call per UTF-16 unit. That also suits the Persian digits, U+06F0 to U+06F9, which
// take one unit each.
void typeDigits(PasscodePad& pad, const QString& digits)
{
  for (QChar c : digits)
    pad.digit(QString(c));
}

} // namespace

// Hears fprintd's enrolment progress.
class EnrollListener : public QObject
{
  Q_OBJECT
public:
  // Keeps a reference, so the flag has to outlive the listener; enrol() declares it first for that
  // reason.
  explicit EnrollListener(bool& completed)
      : completed_(completed)
  {}
  int stages = 0;

public slots:
  // Connected by its text signature in enrol(): renaming it or changing its parameters still
  // compiles, but no progress would arrive.
  void status(const QString& result, bool done)
  {
    // Counts every report, also one that asks for the finger again, so enrol() can tell that its
    // last touch was noticed.
    ++stages;
    // `done` alone is not success: an enrolment that failed ends with it as well, under another
    // result.
    if (done && result == u"enroll-completed")
      completed_ = true;
  }

private:
  bool& completed_;
};

// fprintd on a bus of its own, over libfprint's virtual reader, with polkit played by
// python3-dbusmock allowing the fingerprint actions. Fingers are enrolled by script: the
// virtual reader takes "SCAN <name>" on its socket as a touch of the finger called <name>.
class FprintWorld
{
public:
  // Declared first and so removed last, after the destructor has stopped the processes that keep
  // their socket and state in it.
  QTemporaryDir dir;
  QProcess bus;
  QProcess polkit;
  QProcess fprintd;
  QString address;
  // Not connected until start() replaces it with a connection to the private bus.
  QDBusConnection client{QString()};

  ~FprintWorld()
  {
    // The bus goes last, so that fprintd and polkit do not lose their connection while they are
    // shutting down.
    for (QProcess* p : {&fprintd, &polkit, &bus}) {
      if (p->state() != QProcess::NotRunning) {
        p->terminate();
        // Three seconds to leave politely, then a kill; the wait that follows collects the killed
        // process before its QProcess is destroyed.
        if (!p->waitForFinished(3000))
          p->kill();
        p->waitForFinished(1000);
      }
    }
    // Qt keeps connections by name for the whole process. Left in place, the next world's
    // connectToBus() would be handed this one, which leads to a bus that is gone.
    QDBusConnection::disconnectFromBus(u"fprint-client"_s);
    QDBusConnection::disconnectFromBus(u"fprint-program"_s);
  }

  QString socketPath() const { return dir.filePath(u"reader"_s); }

  /// Starts the bus, polkit and fprintd (with the virtual reader unless `withReader` is false).
  bool start(bool withReader = true)
  {
    // --nofork keeps the daemon a child of this process, so the destructor can stop it, and
    // --print-address=1 writes the address it chose to standard output, where it is read below.
    bus.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
    if (!bus.waitForStarted(5000))
      return false;
    // The address may arrive in pieces, so this waits for a whole line. The five seconds apply to
    // each piece, not to the sum.
    while (!bus.canReadLine())
      if (!bus.waitForReadyRead(5000))
        return false;
    address = QString::fromUtf8(bus.readLine()).trimmed();
    client = QDBusConnection::connectToBus(address, u"fprint-client"_s);
    if (!client.isConnected())
      return false;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Sends whatever asks for the system bus to the private one. It is set for the child processes
    // alone, so the machine's own system bus, polkit and fprintd stay out of the test.
    env.insert(u"DBUS_SYSTEM_BUS_ADDRESS"_s, address);
    polkit.setProcessEnvironment(env);
    // Debian's own interpreter, which has the python3-dbusmock package.
    polkit.start(u"/usr/bin/python3"_s,
                 {u"-m"_s, u"dbusmock"_s, u"--system"_s, u"--template"_s, u"polkitd"_s});
    // The interpreter takes a while to start, and SetAllowed below can be answered only once the
    // name has an owner.
    if (!waitForName(u"org.freedesktop.PolicyKit1"_s)) {
      qWarning() << "polkit stand-in:" << polkit.readAllStandardError();
      return false;
    }
    // Enrolling is for the test, verifying for the program's check. Both have to be allowed before
    // fprintd is asked for either, or it would refuse the call.
    QDBusMessage allow = QDBusMessage::createMethodCall(
        u"org.freedesktop.PolicyKit1"_s, u"/org/freedesktop/PolicyKit1/Authority"_s,
        u"org.freedesktop.DBus.Mock"_s, u"SetAllowed"_s);
    allow << QStringList{u"net.reactivated.fprint.device.enroll"_s,
                         u"net.reactivated.fprint.device.verify"_s};
    if (const QDBusMessage allowed = client.call(allow);
        allowed.type() != QDBusMessage::ReplyMessage) {
      qWarning() << "polkit stand-in refused:" << allowed.errorMessage();
      return false;
    }

    // fprintd keeps its prints under STATE_DIRECTORY. A fresh directory per world means no finger
    // is enrolled at the start, which the "no finger enrolled" row depends on.
    QDir(dir.path()).mkpath(u"state"_s);
    env.insert(u"STATE_DIRECTORY"_s, dir.filePath(u"state"_s));
    env.insert(u"FP_VIRTUAL_DEVICE"_s, socketPath());
    // The list names the drivers libfprint may use. "none" matches no driver, so fprintd runs
    // without any reader, even on a machine that has a real one.
    env.insert(u"FP_DRIVERS_ALLOWLIST"_s, withReader ? u"virtual_device"_s : u"none"_s);
    fprintd.setProcessEnvironment(env);
    fprintd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Without --no-timeout fprintd leaves when idle, which could happen between two steps of a
    // test.
    fprintd.start(u"/usr/libexec/fprintd"_s, {u"--no-timeout"_s});
    return waitForName(u"net.reactivated.Fprint"_s);
  }

  // Asks the bus over and over for up to ten seconds. An error reply counts as "not yet", and a
  // process that died at its start shows only as the time running out.
  bool waitForName(const QString& name)
  {
    return QTest::qWaitFor(
        [&] {
          const QDBusMessage reply = client.call(
              QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                             u"org.freedesktop.DBus"_s, u"NameHasOwner"_s)
              << name);
          return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                 reply.arguments().constFirst().toBool();
        },
        10'000);
  }

  // Blocks until the reply comes and does not run the event loop meanwhile. A refusal comes back
  // as an error message, not as a failure here, so callers compare the type with ReplyMessage.
  QDBusMessage device(const QString& method, const QVariantList& args = {})
  {
    QDBusMessage call = QDBusMessage::createMethodCall(u"net.reactivated.Fprint"_s,
                                                       u"/net/reactivated/Fprint/Device/0"_s,
                                                       u"net.reactivated.Fprint.Device"_s, method);
    call.setArguments(args);
    return client.call(call, QDBus::Block, 10'000);
  }

  /// Claims the reader for the test once it is free (the program lets go of it shortly after
  /// its check ends).
  bool claimSoon()
  {
    // fprintd refuses a claim while another client holds the reader, hence the repeats. The empty
    // name stands for the calling user. After a success the test holds the reader and has to call
    // Release.
    return QTest::qWaitFor(
        [&] { return device(u"Claim"_s, {QString()}).type() == QDBusMessage::ReplyMessage; }, 5000);
  }

  /// A touch of the finger `name` on the reader.
  bool touch(const QString& name)
  {
    // True means that the touch was sent, not that the finger was recognised; the outcome comes
    // over D-Bus.
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(3000))
      return false;
    socket.write((u"SCAN "_s + name + u'\n').toUtf8());
    socket.waitForBytesWritten(3000);
    socket.disconnectFromServer();
    return true;
  }

  /// Enrols the finger `name`: as many touches as the reader asks for, then lets go.
  bool enrol(const QString& name)
  {
    // fprintd wants the steps in this order: Claim, EnrollStart, the touches, EnrollStop, Release.
    if (device(u"Claim"_s, {QString()}).type() != QDBusMessage::ReplyMessage)
      return false;
    bool completed = false;
    EnrollListener listener(completed);
    // Connected before EnrollStart, so that the report on the first touch cannot be missed.
    client.connect(u"net.reactivated.Fprint"_s, u"/net/reactivated/Fprint/Device/0"_s,
                   u"net.reactivated.Fprint.Device"_s, u"EnrollStatus"_s, &listener,
                   SLOT(status(QString, bool)));
    if (device(u"EnrollStart"_s, {u"right-index-finger"_s}).type() != QDBusMessage::ReplyMessage)
      return false;
    // At most 20 touches. Round i goes on once more than i reports are in: the first touch (i = 0)
    // waits for `stages` to reach 1. When no report comes within three seconds, the finger simply
    // touches again.
    for (int i = 0; i < 20 && !completed; ++i) {
      if (!QTest::qWaitFor([&] { return QFile::exists(socketPath()); }, 5000) || !touch(name))
        return false;
      (void)QTest::qWaitFor([&] { return completed || listener.stages > i; }, 3000);
    }
    device(u"EnrollStop"_s);
    // The reader has to be free again, or the program's check could not claim it.
    device(u"Release"_s);
    return completed;
  }
};

class TestScreenLock : public QObject
{
  Q_OBJECT
private slots:
  void scryptKnownAnswers();
  void digestMatches_data();
  void digestMatches();
  void twoDigestsOfOnePasscodeDiffer();
  void lockRule_data();
  void lockRule();
  void waitAfterMisses_data();
  void waitAfterMisses();
  void startsLockedFromThePreference_data();
  void startsLockedFromThePreference();
  void absencesLock_data();
  void absencesLock();
  void absenceWhileOffCountsNothing();
  void missesMakeTheKeypadWait();
  void storedWaitFarAheadIsCapped();
  void digestUnreadableOffersTheWayOut_data();
  void digestUnreadableOffersTheWayOut();
  void fingerprintUnlocks_data();
  void fingerprintUnlocks();
  void switchOnAndOff();
  void switchOnRefusedByTheKeyring_data();
  void switchOnRefusedByTheKeyring();
  void fingerprintReader();
  void fingerprintWithoutFingerOrReader_data();
  void fingerprintWithoutFingerOrReader();
  void createPad();
  void createPadMismatch();
  void padKeys();
  void unlockPadWrongThenRight();
  void backspaceDuringACheck();
  void padIgnoresKeysWhileWaiting();
};

void TestScreenLock::scryptKnownAnswers()
{
  // The published test vectors of scrypt.
  QCOMPARE(scryptKey("password", "NaCl", 10, 8, 16, 64).toHex(),
           QByteArray("fdbabe1c9d3472007856e7190d01e9fe7c6ad7cbc8237830e77376634b3731622eaf30d92e"
                      "22a3886ff109279d9830dac727afb94a83ee6d8360cbdfa2cc0640"));
  // The cost is given as a power of two: 10 above stands for N = 1024, 14 here for N = 16384.
  QCOMPARE(scryptKey("pleaseletmein", "SodiumChloride", 14, 8, 1, 64).toHex(),
           QByteArray("7023bdcb3afd7348461c06cd81fd38ebfda8fbba904f8e3ea9b543f6545da1f2d5432955613f"
                      "0fcf62d49705242a9af9e61e85dc0d651e40dfcf017b45575887"));
  // A cost of 0 would mean N = 1, which scrypt does not permit; the answer is an empty key.
  QVERIFY(scryptKey("x", "y", 0, 8, 1, 32).isEmpty());
}

void TestScreenLock::digestMatches_data()
{
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("matches");

  const QString digest = passcodeDigest(u"123456"_s);
  const QString sha = QString::fromLatin1(
      QCryptographicHash::hash("vexdrum-pin:123456", QCryptographicHash::Sha256).toHex());
  // Splitting "scrypt$15$8$1$..." gives the name at 0, the parameters at 1 to 3 and the salt at 4,
  // the two places altered below.
  QStringList parts = digest.split(u'$');
  QStringList cheaper = parts;
  cheaper[1] = u"10"_s;
  QStringList shortSalt = parts;
  shortSalt[4] = u"AAAA"_s;

  QTest::newRow("round trip") << digest << u"123456"_s << true;
  QTest::newRow("wrong") << digest << u"123457"_s << false;
  // The digits of other scripts are folded to 0-9 before the comparison, so a passcode set on one
  // keyboard layout can be typed on another.
  QTest::newRow("Persian digits") << digest << u"۱۲۳۴۵۶"_s << true;
  QTest::newRow("Arabic-Indic digits") << digest << u"١٢٣٤٥٦"_s << true;
  QTest::newRow("five digits") << digest << u"12345"_s << false;
  QTest::newRow("seven digits") << digest << u"1234567"_s << false;
  QTest::newRow("letters") << digest << u"12345a"_s << false;
  // The hash belongs to the right passcode, and is refused all the same because it is not in the
  // scrypt form.
  QTest::newRow("a bare SHA-256") << sha << u"123456"_s << false;
  QTest::newRow("other parameters") << cheaper.join(u'$') << u"123456"_s << false;
  QTest::newRow("short salt") << shortSalt.join(u'$') << u"123456"_s << false;
  // The right name and parameters, but the last two fields cannot be decoded: this has to end as a
  // plain "no match".
  QTest::newRow("junk") << u"scrypt$15$8$1$%%$%%"_s << u"123456"_s << false;
  // With nothing stored nothing matches, so a lost digest cannot open the lock.
  QTest::newRow("empty") << QString() << u"123456"_s << false;
}

void TestScreenLock::digestMatches()
{
  QFETCH(QString, stored);
  QFETCH(QString, typed);
  QFETCH(bool, matches);
  QCOMPARE(passcodeMatches(stored, typed), matches);
}

void TestScreenLock::twoDigestsOfOnePasscodeDiffer()
{
  const QString a = passcodeDigest(u"000000"_s);
  const QString b = passcodeDigest(u"۰۰۰۰۰۰"_s);
  QVERIFY(a.startsWith(u"scrypt$15$8$1$"));
  // The salt is drawn anew for each digest. The two differ although both passcodes fold to the
  // same six zeros, and each still matches "000000".
  QVERIFY(a != b);
  QVERIFY(passcodeMatches(a, u"000000"_s));
  QVERIFY(passcodeMatches(b, u"000000"_s));
  // Anything but six digits gives an empty digest, so callers have to expect one.
  QVERIFY(passcodeDigest(u"12345"_s).isEmpty());
}

void TestScreenLock::lockRule_data()
{
  QTest::addColumn<int>("minutes");
  QTest::addColumn<qint64>("awayMs");
  QTest::addColumn<bool>("locks");
  QTest::newRow("5 min: 4:59") << 5 << qint64(299'000) << false;
  // The limit itself counts: 5 × 60'000 = 300'000 ms locks, one second less does not.
  QTest::newRow("5 min: 5:00") << 5 << qint64(300'000) << true;
  // "Immediately" still forgives two seconds, and here the limit itself does not lock: 2'000 ms
  // passes, 2'001 ms locks.
  QTest::newRow("0 min: 2.0 s") << 0 << qint64(2'000) << false;
  QTest::newRow("0 min: 2.001 s") << 0 << qint64(2'001) << true;
  QTest::newRow("0 min: 2.1 s") << 0 << qint64(2'100) << true;
  // The two seconds belong to 0 minutes alone; with 1 minute the limit is 60'000 ms.
  QTest::newRow("1 min: 3 s") << 1 << qint64(3'000) << false;
  QTest::newRow("negative as 0") << -4 << qint64(2'100) << true;
  QTest::newRow("negative, 1 s") << -4 << qint64(1'000) << false;
  // An absence of negative length, after the clock was set back, does not lock.
  QTest::newRow("clock went back") << 0 << qint64(-60'000) << false;
}

void TestScreenLock::lockRule()
{
  QFETCH(int, minutes);
  QFETCH(qint64, awayMs);
  QFETCH(bool, locks);
  QCOMPARE(lockDue(minutes, awayMs), locks);
}

void TestScreenLock::waitAfterMisses_data()
{
  QTest::addColumn<int>("misses");
  QTest::addColumn<qint64>("waitMs");
  QTest::newRow("none") << 0 << qint64(0);
  QTest::newRow("4") << 4 << qint64(0);
  // From the fifth miss on the wait starts at 30 s and doubles: 30, 60, 120, 240 s. The ninth
  // would give 480 s and is held at 300 s.
  QTest::newRow("5") << 5 << qint64(30'000);
  QTest::newRow("6") << 6 << qint64(60'000);
  QTest::newRow("8") << 8 << qint64(240'000);
  QTest::newRow("9: capped") << 9 << qint64(300'000);
  // Doubling 995 times would overflow any integer, so the limit has to take effect before the
  // arithmetic runs away.
  QTest::newRow("1000: capped") << 1000 << qint64(300'000);
}

void TestScreenLock::waitAfterMisses()
{
  QFETCH(int, misses);
  QFETCH(qint64, waitMs);
  QCOMPARE(lockWaitAfter(misses), waitMs);
}

void TestScreenLock::startsLockedFromThePreference_data()
{
  QTest::addColumn<bool>("on");
  QTest::newRow("on") << true;
  QTest::newRow("off") << false;
}

void TestScreenLock::startsLockedFromThePreference()
{
  QFETCH(bool, on);
  LockWorld world;
  // Written before makeLock(), because the lock decides at its construction whether it starts
  // covered.
  world.setLock(on);
  auto lock = world.makeLock();
  QCOMPARE(lock->covered(), on);

  // Turning the lock on in a running program does not lock it; turning it off lifts the cover.
  world.setLock(!on);
  lock->preferencesChanged();
  QVERIFY(!lock->covered());
}

void TestScreenLock::absencesLock_data()
{
  // Events: 'a' away, 'b' back, digits: seconds to wait.
  QTest::addColumn<int>("minutes");
  QTest::addColumn<QString>("script");
  QTest::addColumn<bool>("locks");
  QTest::newRow("5 min, away 4:59") << 5 << u"a 299 b"_s << false;
  QTest::newRow("5 min, away 5:00") << 5 << u"a 300 b"_s << true;
  // Exactly two seconds is still forgiven, as in lockRule_data().
  QTest::newRow("immediately, 2 s") << 0 << u"a 2 b"_s << false;
  QTest::newRow("immediately, 3 s") << 0 << u"a 3 b"_s << true;
  // 40 + 30 = 70 s since the first "a" is over the minute. Had the second "a" begun a new absence,
  // 30 s would not lock.
  QTest::newRow("hidden then paused counts from the first") << 1 << u"a 40 a 30 b"_s << true;
  // With no absence begun there is nothing to measure, so the 60 s do not count.
  QTest::newRow("back without away") << 0 << u"60 b"_s << false;
  // The first "b" ends the absence after 1 s. If its start were kept, the second "b" would measure
  // 61 s and lock.
  QTest::newRow("back twice") << 0 << u"a 1 b 60 b"_s << false;
}

void TestScreenLock::absencesLock()
{
  QFETCH(int, minutes);
  QFETCH(QString, script);
  QFETCH(bool, locks);
  LockWorld world;
  // Made while the lock is off and switched on afterwards: a lock that started covered would make
  // the outcome of the script meaningless.
  auto lock = world.makeLock();
  world.setLock(true, minutes);
  lock->preferencesChanged();
  QVERIFY(!lock->covered());
  for (const QString& step : script.split(u' ')) {
    if (step == u"a")
      emit world.away.wentAway();
    else if (step == u"b")
      emit world.away.cameBack();
    else
      world.clock.advance(step.toLongLong() * 1000);
  }
  QCOMPARE(lock->covered(), locks);
}

void TestScreenLock::absenceWhileOffCountsNothing()
{
  LockWorld world;
  auto lock = world.makeLock();
  // Goes away while the lock is off. Had this start been remembered, coming back after 600 s with
  // "immediately" would lock at once.
  emit world.away.wentAway();
  world.clock.advance(600'000);
  world.setLock(true, 0);
  lock->preferencesChanged();
  emit world.away.cameBack();
  QVERIFY(!lock->covered());
}

void TestScreenLock::missesMakeTheKeypadWait()
{
  LockWorld world;
  world.setLock(true);
  world.storePasscode(u"246810"_s);
  auto lock = world.makeLock();
  for (int i = 0; i < 4; ++i)
    QVERIFY(!quorel::test::await(lock->check(u"111111"_s)));
  // Four misses cost nothing; the fifth starts the wait.
  QCOMPARE(lock->waitLeftMs(), 0);
  QVERIFY(!quorel::test::await(lock->check(u"111111"_s)));
  QCOMPARE(lock->waitLeftMs(), 30'000);
  // While it waits even the right passcode is not checked.
  QVERIFY(!quorel::test::await(lock->check(u"246810"_s)));
  QVERIFY(lock->covered());
  // The pad relies on this signal to count down and to take keys again, so time passing has to
  // emit it without anyone calling the lock.
  QSignalSpy changes(lock.get(), &ScreenLock::changed);
  world.clock.advance(30'000);
  QCOMPARE(lock->waitLeftMs(), 0);
  QVERIFY(changes.count() > 0);
  QVERIFY(!quorel::test::await(lock->check(u"111111"_s)));
  // The sixth miss gives 60 s. The attempt refused during the wait was not counted, or this would
  // be the seventh, with 120 s.
  QCOMPARE(lock->waitLeftMs(), 60'000);

  // A restart keeps the misses and the wait.
  lock.reset();
  // The end of the wait is stored as a point in time, so the 10 s during which no lock exists
  // count too: 60 - 10 = 50 s are left.
  world.clock.advance(10'000);
  lock = world.makeLock();
  QCOMPARE(lock->misses(), 6);
  QCOMPARE(lock->waitLeftMs(), 50'000);
  world.clock.advance(50'000);
  QVERIFY(quorel::test::await(lock->check(u"246810"_s)));
  QVERIFY(!lock->covered());
  QCOMPARE(lock->misses(), 0);
  // A right passcode clears the stored wait as well as the misses, so the next start finds
  // neither.
  QVERIFY(!world.prefs->contains(u"lock_wait_until"_s));
}

void TestScreenLock::storedWaitFarAheadIsCapped()
{
  LockWorld world;
  world.setLock(true);
  // An end a whole day ahead, as a changed system clock could leave it, must not shut the user out
  // for a day. A negative count of misses is read as 0.
  world.prefs->write({{u"lock_misses"_s, -3},
                      {u"lock_wait_until"_s, world.clock.now().toMSecsSinceEpoch() + 86'400'000}});
  auto lock = world.makeLock();
  QCOMPARE(lock->waitLeftMs(), kLongestLockWaitMs);
  QCOMPARE(lock->misses(), 0);
}

void TestScreenLock::digestUnreadableOffersTheWayOut_data()
{
  QTest::addColumn<bool>("stored");
  QTest::addColumn<int>("keyring");
  QTest::addColumn<bool>("readable");
  QTest::newRow("stored") << true << int(FakeKeyring::State::Available) << true;
  QTest::newRow("deleted") << false << int(FakeKeyring::State::Available) << false;
  QTest::newRow("keyring locked") << true << int(FakeKeyring::State::Locked) << false;
  QTest::newRow("no keyring") << true << int(FakeKeyring::State::Missing) << false;
}

void TestScreenLock::digestUnreadableOffersTheWayOut()
{
  QFETCH(bool, stored);
  QFETCH(int, keyring);
  QFETCH(bool, readable);
  LockWorld world;
  world.setLock(true);
  if (stored)
    world.storePasscode(u"135790"_s);
  // Changed after the digest was stored and before the lock is made, so that it is the lock's own
  // reading that fails.
  world.keyring->state = FakeKeyring::State(keyring);
  auto lock = world.makeLock();
  QTRY_COMPARE(lock->digestReadable(), readable);
  // The digest is read asynchronously, and the check above can pass on the value the lock starts
  // with. The pause gives a late reading the chance to change it.
  QTest::qWait(20);
  QCOMPARE(lock->digestReadable(), readable);
  // Without a digest no passcode unlocks.
  const bool unlocked = quorel::test::await(lock->check(u"135790"_s));
  QCOMPARE(unlocked, readable);
  QCOMPARE(lock->covered(), !readable);
}

void TestScreenLock::fingerprintUnlocks_data()
{
  QTest::addColumn<bool>("present");
  QTest::addColumn<bool>("flag");
  QTest::addColumn<bool>("answer");
  QTest::addColumn<int>("asks");
  QTest::addColumn<bool>("unlocked");
  QTest::newRow("match") << true << true << true << 1 << true;
  QTest::newRow("no match") << true << true << false << 1 << false;
  // Without a reader or finger the prompt is not opened at all, although the scripted answer would
  // be yes.
  QTest::newRow("no reader or finger") << false << true << true << 0 << false;
  QTest::newRow("flag off") << true << false << true << 0 << false;
}

void TestScreenLock::fingerprintUnlocks()
{
  QFETCH(bool, present);
  QFETCH(bool, flag);
  QFETCH(bool, answer);
  QFETCH(int, asks);
  QFETCH(bool, unlocked);
  LockWorld world;
  world.setLock(true, 0, flag);
  world.auth->present = present;
  world.auth->answer = answer;
  auto lock = world.makeLock();
  // Availability is found out asynchronously. Asking before it is known could be turned down for
  // that reason alone.
  QTRY_COMPARE(lock->biometricsAvailable(), present);
  QCOMPARE(lock->biometrics(), present && flag);
  // The first prompt is still in its sleep when the second call comes, so the second is dropped
  // and `asks` stays at 1.
  lock->askBiometrics(u"Unlock"_s);
  lock->askBiometrics(u"Unlock"_s); // one prompt at a time
  QTRY_VERIFY(!lock->asking());
  QCOMPARE(world.auth->asks, asks);
  QCOMPARE(lock->covered(), !unlocked);
}

void TestScreenLock::switchOnAndOff()
{
  LockWorld world;
  PreferencesNotifier prefs(world.prefs);
  // A value other than the usual one, to show further down that turning the lock off and on leaves
  // it alone.
  prefs.patch([](Preferences p) {
    p.lockAfterMinutes = 15;
    return p;
  });
  QVERIFY(quorel::test::await(turnLockOn(world.store, &prefs, u"۱۱۲۲۳۳"_s)));
  QVERIFY(prefs.state().lockEnabled);
  QVERIFY(quorel::test::await(checkPasscode(world.store, u"112233"_s)));
  prefs.patch([](Preferences p) {
    p.lockBiometrics = true;
    return p;
  });

  // Turning off takes away the digest and the fingerprint switch with the lock, so neither comes
  // back into force by itself when the lock is turned on later.
  QVERIFY(quorel::test::await(turnLockOff(world.store, &prefs)));
  QVERIFY(!prefs.state().lockEnabled);
  QVERIFY(!prefs.state().lockBiometrics);
  QCOMPARE(prefs.state().lockAfterMinutes, 15);
  QVERIFY(!quorel::test::await(world.store.read(kScreenLockKey)));
  QVERIFY(!quorel::test::await(checkPasscode(world.store, u"112233"_s)));

  // On again: a new passcode, biometrics still off, "Lock after" as it was.
  QVERIFY(quorel::test::await(turnLockOn(world.store, &prefs, u"445566"_s)));
  QVERIFY(!prefs.state().lockBiometrics);
  QCOMPARE(prefs.state().lockAfterMinutes, 15);
  QVERIFY(!quorel::test::await(checkPasscode(world.store, u"112233"_s)));
}

void TestScreenLock::switchOnRefusedByTheKeyring_data()
{
  QTest::addColumn<int>("keyring");
  QTest::newRow("locked") << int(FakeKeyring::State::Locked);
  QTest::newRow("missing") << int(FakeKeyring::State::Missing);
}

void TestScreenLock::switchOnRefusedByTheKeyring()
{
  QFETCH(int, keyring);
  LockWorld world;
  world.keyring->state = FakeKeyring::State(keyring);
  PreferencesNotifier prefs(world.prefs);
  // Counts changes rather than looking at the end state alone, so a lock switched on for a moment
  // and taken back would be noticed.
  QSignalSpy changes(&prefs, &PreferencesNotifier::changed);
  QVERIFY(!quorel::test::await(turnLockOn(world.store, &prefs, u"123456"_s)));
  QVERIFY(!prefs.state().lockEnabled);
  QCOMPARE(changes.count(), 0);
  QVERIFY(world.keyring->items.isEmpty());
  // Nor is a clear copy kept anywhere else.
  QVERIFY(!world.prefs->contains(SecureStore::clearCopyKey(kScreenLockKey)));
}

void TestScreenLock::fingerprintReader()
{
  FprintWorld fp;
  QVERIFY2(fp.start(), "fprintd did not start on its own bus");
  QVERIFY2(fp.enrol(u"ann"_s), "the virtual finger was not enrolled");
  // The program's own connection, apart from the test's.
  std::shared_ptr<LocalAuth> auth =
      fprintdAuth(QDBusConnection::connectToBus(fp.address, u"fprint-program"_s));
  QVERIFY(quorel::test::await(auth->available()));

  // A matching finger confirms; another finger does not.
  const auto askWith = [&](const QString& finger) {
    bool answered = false;
    bool confirmed = false;
    // The lambda captures nothing on purpose: it is gone at the end of this statement while its
    // coroutine still runs. The shared pointer is passed by value and so lives in the coroutine;
    // the two flags outlive it in the enclosing scope.
    [](std::shared_ptr<LocalAuth> auth, bool& answered, bool& confirmed) -> QCoro::Task<> {
      confirmed = co_await auth->ask(u"Unlock"_s);
      answered = true;
    }(auth, answered, confirmed);
    // The check has claimed the reader and started when the reader's socket is there.
    QTest::qWait(300);
    fp.touch(finger);
    // No answer within ten seconds gives an empty optional, which equals neither true nor false,
    // so a check that hangs fails both comparisons below.
    if (!QTest::qWaitFor([&] { return answered; }, 10'000))
      return std::optional<bool>();
    return std::optional<bool>(confirmed);
  };
  QCOMPARE(askWith(u"ann"_s), std::optional<bool>(true));
  QCOMPARE(askWith(u"bob"_s), std::optional<bool>(false));

  // Each check let go of the reader: another client can claim it.
  QVERIFY(fp.claimSoon());
  fp.device(u"Release"_s);

  // A cancelled check answers no and lets go too.
  bool answered = false;
  // Starts as true, so the check below passes only if the cancelled ask really answered no.
  bool confirmed = true;
  [](std::shared_ptr<LocalAuth> auth, bool& answered, bool& confirmed) -> QCoro::Task<> {
    confirmed = co_await auth->ask(u"Unlock"_s);
    answered = true;
  }(auth, answered, confirmed);
  // Gives the check time to claim the reader, so that cancel() meets one that is running.
  QTest::qWait(300);
  auth->cancel();
  QTRY_VERIFY(answered);
  QVERIFY(!confirmed);
  QVERIFY(fp.claimSoon());
  fp.device(u"Release"_s);
}

void TestScreenLock::fingerprintWithoutFingerOrReader_data()
{
  QTest::addColumn<bool>("reader");
  QTest::newRow("no finger enrolled") << true;
  QTest::newRow("no reader") << false;
}

void TestScreenLock::fingerprintWithoutFingerOrReader()
{
  QFETCH(bool, reader);
  FprintWorld fp;
  QVERIFY2(fp.start(reader), "fprintd did not start on its own bus");
  std::shared_ptr<LocalAuth> auth = fprintdAuth(fp.client);
  QVERIFY(!quorel::test::await(auth->available()));
  // With no reader, ask() has to come back with a no instead of waiting for a touch that cannot
  // come.
  if (!reader)
    QVERIFY(!quorel::test::await(auth->ask(u"Unlock"_s)));
}

void TestScreenLock::createPad()
{
  PasscodePad pad;
  QSignalSpy created(&pad, &PasscodePad::created);
  typeDigits(pad, u"12345"_s);
  QCOMPARE(pad.entered(), 5);
  // The sixth digit ends the first entry by itself: the count goes back to 0 for the confirmation.
  pad.digit(u"۶"_s);
  QCOMPARE(pad.entered(), 0);
  QVERIFY(pad.confirming());
  typeDigits(pad, u"123456"_s);
  QCOMPARE(created.count(), 1);
  // The first entry mixed in a Persian 6; what is handed over is written in 0-9, and the two
  // entries count as equal.
  QCOMPARE(created.at(0).at(0).toString(), u"123456"_s);
}

void TestScreenLock::createPadMismatch()
{
  PasscodePad pad;
  QSignalSpy created(&pad, &PasscodePad::created);
  // Twelve digits in a row: six for the first entry, six for the confirmation. They differ, so the
  // pad goes back to the first entry.
  typeDigits(pad, u"111111222222"_s);
  QCOMPARE(created.count(), 0);
  QVERIFY(!pad.confirming());
  QCOMPARE(pad.error(), PasscodePad::Error::Mismatch);
  QCOMPARE(pad.entered(), 0);
  // The error stays through a backspace, and the next digit clears it.
  pad.backspace();
  QCOMPARE(pad.error(), PasscodePad::Error::Mismatch);
  pad.digit(u"3"_s);
  QCOMPARE(pad.error(), PasscodePad::Error::None);
  // Leaving halfway (the page resets or is dropped) hands nothing over.
  typeDigits(pad, u"33333"_s);
  pad.reset();
  QVERIFY(!pad.confirming());
  QCOMPARE(created.count(), 0);
}

void TestScreenLock::padKeys()
{
  PasscodePad pad;
  pad.backspace();
  QCOMPARE(pad.entered(), 0);
  // A key has to be exactly one digit: a letter and a pair of digits are both dropped.
  pad.digit(u"x"_s);
  pad.digit(u"12"_s);
  QCOMPARE(pad.entered(), 0);
  typeDigits(pad, u"98765"_s);
  pad.backspace();
  QCOMPARE(pad.entered(), 4);
}

void TestScreenLock::unlockPadWrongThenRight()
{
  LockWorld world;
  world.setLock(true);
  world.storePasscode(u"424242"_s);
  auto lock = world.makeLock();
  PasscodePad pad;
  pad.setMode(PasscodePad::Mode::Unlock);
  pad.setLock(lock.get());
  typeDigits(pad, u"1234567"_s); // the seventh is ignored
  QCOMPARE(pad.entered(), 6);
  // The check runs asynchronously. Once it says no, the digits are cleared for the next try.
  QTRY_COMPARE(pad.error(), PasscodePad::Error::Wrong);
  QCOMPARE(pad.entered(), 0);
  QVERIFY(lock->covered());
  typeDigits(pad, u"۴۲۴۲۴۲"_s);
  QTRY_VERIFY(!lock->covered());
  QCOMPARE(pad.error(), PasscodePad::Error::None);
}

void TestScreenLock::backspaceDuringACheck()
{
  LockWorld world;
  world.setLock(true);
  world.storePasscode(u"424242"_s);
  auto lock = world.makeLock();
  PasscodePad pad;
  pad.setMode(PasscodePad::Mode::Unlock);
  pad.setLock(lock.get());
  typeDigits(pad, u"000000"_s);
  QVERIFY(pad.checking());
  pad.backspace();
  QCOMPARE(pad.entered(), 5);
  pad.digit(u"1"_s); // six again: ignored while the first check runs
  QTRY_VERIFY(!pad.checking());
  QCOMPARE(pad.entered(), 0);
  QCOMPARE(pad.error(), PasscodePad::Error::Wrong);
  // The altered entry, 000001, was never sent: one check ran, on the six digits there at its
  // start, and one miss was counted.
  QCOMPARE(lock->misses(), 1);
}

void TestScreenLock::padIgnoresKeysWhileWaiting()
{
  LockWorld world;
  world.setLock(true);
  world.storePasscode(u"424242"_s);
  // The lock takes up stored misses and waits at its construction, so this comes before
  // makeLock().
  world.prefs->write({{u"lock_misses"_s, 5},
                      {u"lock_wait_until"_s, world.clock.now().toMSecsSinceEpoch() + 30'000}});
  auto lock = world.makeLock();
  PasscodePad pad;
  pad.setMode(PasscodePad::Mode::Unlock);
  pad.setLock(lock.get());
  QCOMPARE(pad.waitSeconds(), 30);
  // Even the right first digit is dropped during the wait, so no part of an entry is left over
  // when it ends.
  pad.digit(u"4"_s);
  QCOMPARE(pad.entered(), 0);
  world.clock.advance(1'000);
  QCOMPARE(pad.waitSeconds(), 29);
  world.clock.advance(29'000);
  QCOMPARE(pad.waitSeconds(), 0);
  typeDigits(pad, u"424242"_s);
  QTRY_VERIFY(!lock->covered());
}

// The logic needs an event loop for its timers, D-Bus and coroutines, but no display.
QTEST_GUILESS_MAIN(TestScreenLock)
#include "tst_screenlock.moc"
