/*
 * Tests how a second start of the program hands its work to the first, and how the unread badge
 * reaches the launcher. Arguments are sorted into an OpenRequest, encoded as one line of JSON,
 * sent over a local socket to the start that holds the lock, and come out there as the requested
 * signal. The tests take these steps first singly and then together, with two SingleInstance
 * objects on one folder playing the two starts. becomePrimary has to succeed on one of them before
 * forward on the other can reach anything. Sockets and D-Bus signals are delivered by the event
 * loop, so the tests wait on spies or QTRY macros rather than check at once.
 */
#include "host/launcher_badge.h"
#include "host/single_instance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel::host;
using namespace Qt::StringLiterals;

// Receives the launcher's Update signal.
class BadgeListener : public QObject
{
  Q_OBJECT
public:
  // One entry per signal received, oldest first; inside an entry, index 0 is the application
  // address and index 1 the property map.
  QList<QList<QVariant>> updates;

public Q_SLOTS:
  // Taking the whole message keeps the arguments as they arrived, so the map is still a
  // QDBusArgument that the test has to cast.
  void update(const QDBusMessage& message) { updates << message.arguments(); }
};

class TestHostInstance : public QObject
{
  Q_OBJECT

private:
  QTemporaryDir files_;
  // A file that is really on disk, because decoding drops paths that don't exist.
  QString existing_;

private Q_SLOTS:
  void initTestCase()
  {
    QVERIFY(files_.isValid());
    existing_ = files_.filePath(u"photo one.png"_s);
    QFile f(existing_);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
  }

  void classify_data()
  {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("nothing") << QStringList{} << QStringList{} << QStringList{};
    // The text must survive unchanged: %20 stays encoded and the fragment stays on, unlike the
    // file address below, where a%20b.png turns into "a b.png".
    QTest::newRow("a link, exactly as given")
        << QStringList{u"quorel://join?invite=AbC&x=%20y#f"_s}
        << QStringList{u"quorel://join?invite=AbC&x=%20y#f"_s} << QStringList{};
    QTest::newRow("other schemes travel too (the receiver decides)")
        << QStringList{u"https://example.org/"_s} << QStringList{u"https://example.org/"_s}
        << QStringList{};
    QTest::newRow("file address") << QStringList{u"file:///home/me/a%20b.png"_s} << QStringList{}
                                  << QStringList{u"/home/me/a b.png"_s};
    // Joined to the working folder and then cleaned: /work/dir/pics/../a.png becomes
    // /work/dir/a.png.
    QTest::newRow("relative path")
        << QStringList{u"pics/../a.png"_s} << QStringList{} << QStringList{u"/work/dir/a.png"_s};
    QTest::newRow("absolute path")
        << QStringList{u"/tmp/x"_s} << QStringList{} << QStringList{u"/tmp/x"_s};
    // The empty argument is skipped as well; it must not resolve to the working folder itself.
    QTest::newRow("options are skipped")
        << QStringList{u"--verbose"_s, u""_s} << QStringList{} << QStringList{};
  }
  void classify()
  {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, links);
    QFETCH(QStringList, files);
    const OpenRequest request = classifyArguments(arguments, u"/work/dir"_s);
    QCOMPARE(request.links, links);
    QCOMPARE(request.files, files);
  }

  void roundTrip()
  {
    const OpenRequest sent{
        {u"quorel://join?invite=x"_s, u"https://evil.example/"_s, u"quorel:room/7"_s},
        {existing_, files_.filePath(u"missing.png"_s), u"relative.png"_s, files_.path()}};
    // The folder files_.path() is absolute and exists, yet it must be gone after the trip, since a
    // folder is not a file to open.
    const QByteArray line = encodeOpenRequest(sent);
    QVERIFY(line.endsWith('\n'));
    // The newline marks the end of the message, so one inside the data would cut the request in
    // two.
    QCOMPARE(line.count('\n'), 1);
    const std::optional<OpenRequest> got = decodeOpenRequest(line);
    QVERIFY(got);
    // Only own links and existing absolute files are kept.
    QCOMPARE(got->links, (QStringList{u"quorel://join?invite=x"_s, u"quorel:room/7"_s}));
    QCOMPARE(got->files, QStringList{existing_});
  }

  void decodeRejects_data()
  {
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("not JSON") << QByteArray("quorel://join\n");
    QTest::newRow("an array") << QByteArray("[\"quorel://x\"]\n");
    // Well formed apart from its length: 20 bytes before the run of letters and 4 after it make it
    // 24 bytes longer than the cap, so the length alone must reject it.
    QTest::newRow("too long") << QByteArray("{\"links\":[\"quorel://") +
                                     QByteArray(kMaxForwardBytes, 'a') + "\"]}\n";
  }
  void decodeRejects()
  {
    QFETCH(QByteArray, line);
    QVERIFY(!decodeOpenRequest(line));
  }

  // A wrong entry costs that entry and a list of the wrong type counts as empty, while the rest of
  // the request stands. The input has no closing newline and still decodes.
  void decodeSkipsMistypedEntries()
  {
    const auto got = decodeOpenRequest(
        "{\"links\": [1, null, \"quorel://ok\", {\"a\": 1}], \"files\": \"nope\"}");
    QVERIFY(got);
    QCOMPARE(got->links, QStringList{u"quorel://ok"_s});
    QVERIFY(got->files.isEmpty());
    QCOMPARE(decodeOpenRequest("{}"), OpenRequest{});
  }

  void encodeKeepsUnderTheCap()
  {
    OpenRequest many;
    // Each link is 21 characters plus 5 to 20 digits, 199,450 characters in all for the 5000.
    for (int i = 0; i < 5000; ++i)
      many.links << u"quorel://join?invite="_s + QString::number(i).repeated(5);
    const QByteArray line = encodeOpenRequest(many);
    QVERIFY(line.size() <= kMaxForwardBytes);
    const auto got = decodeOpenRequest(line);
    QVERIFY(got);
    // Loose bounds: some links had to be left out, but far from all of them.
    QVERIFY(got->links.size() > 100 && got->links.size() < 5000);
    QCOMPARE(got->links.first(), many.links.first()); // the first ones are kept
  }

  void secondStartForwardsToTheFirst()
  {
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QVERIFY(first.becomePrimary());
    SingleInstance second(dir.path());
    QVERIFY(!second.becomePrimary());
    QSignalSpy requested(&first, &SingleInstance::requested);
    QVERIFY(second.forward({{u"quorel://join?invite=z"_s}, {existing_}}));
    // The spy's wait counts emissions made while it runs, so the request has to be delivered by
    // the event loop after forward has returned.
    QVERIFY(requested.wait(5000));
    const auto got = requested[0][0].value<OpenRequest>();
    QCOMPARE(got.links, QStringList{u"quorel://join?invite=z"_s});
    QCOMPARE(got.files, QStringList{existing_});

    // Nothing to forward still arrives (it brings the main window forward).
    QVERIFY(second.forward({}));
    QVERIFY(requested.wait(5000));
    QCOMPARE(requested[1][0].value<OpenRequest>(), OpenRequest{});
  }

  void garbageOnTheSocketIsDropped()
  {
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QVERIFY(first.becomePrimary());
    QSignalSpy requested(&first, &SingleInstance::requested);
    QLocalSocket socket;
    socket.connectToServer(first.socketPath());
    QVERIFY(socket.waitForConnected(2000));
    // No newline is sent, so the receiver can't wait for the end of the line; it has to give up
    // once the cap is passed.
    socket.write(QByteArray(kMaxForwardBytes + 10, 'x'));
    socket.flush();
    // Runs the event loop until the receiver hangs up. Checked before that, the zero below would
    // prove nothing.
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(requested.size(), 0);
  }

  void lockIsReleasedWithTheFirst()
  {
    QTemporaryDir dir;
    {
      SingleInstance first(dir.path());
      QVERIFY(first.becomePrimary());
    }
    // This one stays alive to the end of the test, so the lock is taken when the last one tries.
    SingleInstance next(dir.path());
    QVERIFY(next.becomePrimary());
    // Nobody listens for a start that holds no lock.
    SingleInstance late(dir.path());
    QVERIFY(!late.becomePrimary());
  }

  void forwardWithoutListenerFails()
  {
    QTemporaryDir dir;
    SingleInstance nobody(dir.path());
    // Nothing listens on this fresh folder, so forward has to report failure instead of waiting
    // on.
    QVERIFY(!nobody.forward({}, 200));
  }

  void instanceFolderIsPrivate()
  {
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Stays set for the rest of the process; a later slot that uses the runtime folder has to set
    // its own.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString folder = instanceDirectory();
    QCOMPARE(folder, runtime.filePath(u"quorel"_s));
    QCOMPARE(QFileInfo(folder).permissions() & 0077,
             QFileDevice::Permissions()); // group and others: nothing
    // A folder opened to others is closed again.
    QFile::setPermissions(folder, QFileInfo(folder).permissions() | QFileDevice::ReadOther);
    // The call itself tightens the permissions again, so it must come before the check below,
    // which reads them through a fresh QFileInfo.
    QCOMPARE(instanceDirectory(), folder);
    QVERIFY(!(QFileInfo(folder).permissions() & QFileDevice::ReadOther));
  }

  // The badge reaches the launcher as a D-Bus signal, here on a bus of the test's own.
  void badgeOnAPrivateBus()
  {
    QProcess daemon;
    daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address"_s});
    if (!daemon.waitForStarted(5000))
      QSKIP("dbus-daemon is not installed");
    // The daemon prints its address once it is ready, and without it neither side can connect.
    QVERIFY(daemon.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    QVERIFY(!address.isEmpty());
    {
      QDBusConnection launcher = QDBusConnection::connectToBus(address, u"launcher"_s);
      QDBusConnection app = QDBusConnection::connectToBus(address, u"app"_s);
      QVERIFY(launcher.isConnected() && app.isConnected());
      BadgeListener listener;
      // Empty service and path match any sender and object, leaving the interface and signal name
      // as the filter.
      QVERIFY(launcher.connect(QString(), QString(), DBusLauncherBadge::interfaceName(),
                               u"Update"_s, &listener, SLOT(update(QDBusMessage))));
      // The match rule reaches the bus before the signal is sent.
      QVERIFY(launcher.interface()->isServiceRegistered(launcher.baseService()).value());

      DBusLauncherBadge badge(app, u"app.quorel.Quorel"_s);
      badge.setCount(7);
      // Sent straight after the 7: both signals must arrive, in order, and not be merged into one.
      badge.setCount(0);
      QTRY_COMPARE(listener.updates.size(), 2);
      for (int i = 0; i < 2; ++i)
        QCOMPARE(listener.updates[i][0].toString(), u"application://app.quorel.Quorel.desktop"_s);
      const auto properties = [&](int i) {
        return qdbus_cast<QVariantMap>(listener.updates[i][1]);
      };
      QCOMPARE(properties(0).value(u"count"_s).toLongLong(), 7);
      QCOMPARE(properties(0).value(u"count-visible"_s).toBool(), true);
      // A zero is still sent as a count, with count-visible false to hide the badge.
      QCOMPARE(properties(1).value(u"count"_s).toLongLong(), 0);
      QCOMPARE(properties(1).value(u"count-visible"_s).toBool(), false);
    }
    // The block above has ended, so no QDBusConnection copy keeps these connections open any
    // longer.
    QDBusConnection::disconnectFromBus(u"launcher"_s);
    QDBusConnection::disconnectFromBus(u"app"_s);
    daemon.kill();
    daemon.waitForFinished();
  }
};

QTEST_GUILESS_MAIN(TestHostInstance)
#include "tst_host_instance.moc"
