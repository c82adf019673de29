// New-message notifications: alert records, batches, the plan of each batch, and the calls
// to the freedesktop notification service on a private session bus.

#include "base/clock.h"
#include "features/notifications/message_batcher.h"
#include "features/notifications/notification_plan.h"
#include "platform/system_notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;

namespace {

// Builds the event directly, without parsing a frame. The JSON holds just the body and the
// author's name, so expectations can depend on nothing else in the message.
NewMessageEvent newMessage(qint64 room, const QString& body, const QString& author = u"Ali"_s,
                           bool muted = false)
{
  return {room, QJsonObject{{"body", body}, {"author_name", author}}, muted};
}

// The title carries the room number and the avatar stays empty, so a planned note shows by its
// title which room it was made from.
Alert alert(qint64 room, const QString& text)
{
  return {room, u"Room "_s + QString::number(room), text, {}};
}

/// The notification service, as a desktop's notification daemon offers it.
class FakeNotificationServer : public QObject
{
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
  // The arguments of Notify that the tests check; the application name, icon, hints and timeout
  // are dropped.
  struct Call
  {
    uint replaces;
    QString summary;
    QString body;
    QStringList actions;
  };
  QStringList capabilities;
  QList<Call> calls;
  // Starts far from the room ids used here, so a service id (100) can't be mistaken for a room
  // (12) or for 0, which means "replace nothing".
  uint nextId = 100;

public slots:
  QStringList GetCapabilities() { return capabilities; }
  // Parameter types and order make up the D-Bus signature, and the slot's name is the method name
  // on the bus. Changing either would keep the client's call from reaching it.
  uint Notify(const QString&, uint replaces, const QString&, const QString& summary,
              const QString& body, const QStringList& actions, const QVariantMap&, int)
  {
    calls.append({replaces, summary, body, actions});
    // A replacement keeps its number: replaces 100 returns 100 and leaves nextId alone. With
    // replaces 0 the first call returns 100 and the next such call 101.
    return replaces != 0 ? replaces : nextId++;
  }
};

} // namespace

class TestNotify : public QObject
{
  Q_OBJECT

private:
  // Started by the first test that needs a bus, then shared by the later ones until
  // cleanupTestCase().
  QProcess bus_;
  // Set once the daemon has printed its address, so a non-empty value also marks the bus as
  // running.
  QString address_;

  // Returns false if the daemon can't be started or prints no address; callers then skip their
  // test instead of failing it.
  bool startBus()
  {
    if (!address_.isEmpty())
      return true;
    // Without forking, the daemon stays the direct child that bus_ can terminate. The address goes
    // to standard output, where the loop below reads it.
    bus_.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
    if (!bus_.waitForStarted(5000))
      return false;
    // Output may arrive in pieces, so this waits for a whole line; a partial one would give a
    // broken address. The five seconds apply to each wait, not to the loop as a whole.
    while (!bus_.canReadLine()) {
      if (!bus_.waitForReadyRead(5000))
        return false;
    }
    address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    return !address_.isEmpty();
  }

private slots:
  void cleanupTestCase()
  {
    if (bus_.state() != QProcess::NotRunning) {
      bus_.terminate();
      // Waits for the exit so that the QProcess isn't destroyed while its child still runs.
      bus_.waitForFinished(3000);
    }
  }

  void alerts_data()
  {
    QTest::addColumn<QString>("type"); // "" = not in the cache
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("persian");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("avatar");

    // A direct chat takes the peer's name and picture and needs no author prefix; the group row
    // below takes the room's own and prefixes the author. Markdown marks are stripped.
    QTest::newRow("direct") << u"dm"_s << u"**hi**"_s << false << false << u"Sara"_s << u"hi"_s
                            << u"/p.png"_s;
    QTest::newRow("group") << u"group"_s << u"hi"_s << false << false << u"Team"_s << u"Ali: hi"_s
                           << u"/g.png"_s;
    QTest::newRow("direct, attachment only")
        << u"dm"_s << u""_s << false << false << u"Sara"_s << u"📎"_s << u"/p.png"_s;
    QTest::newRow("group, attachment only")
        << u"group"_s << u""_s << false << false << u"Team"_s << u"Ali: 📎"_s << u"/g.png"_s;
    // With no room facts the author's name becomes the title, the prefix stays, and there is no
    // picture.
    QTest::newRow("not cached") << u""_s << u"hi"_s << false << false << u"Ali"_s << u"Ali: hi"_s
                                << u""_s;
    QTest::newRow("secret chat, sealed")
        << u"secret"_s << u"e2e1:AAAA"_s << false << false << u"Team"_s
        << u"Ali: You have a new message"_s << u"/g.png"_s;
    QTest::newRow("direct, sealed, Persian") << u"dm"_s << u"e2e1:AAAA"_s << false << true
                                             << u"Sara"_s << u"یک پیام تازه دارید"_s << u"/p.png"_s;
    QTest::newRow("sealed, not cached") << u""_s << u"e2e1:AAAA"_s << false << false << u"Ali"_s
                                        << u"Ali: You have a new message"_s << u""_s;
    // The body here is ordinary text, not a sealed one, so the lock alone hides it, along with the
    // author, the room's name and the picture.
    QTest::newRow("locked") << u"dm"_s << u"secret"_s << true << false << u"Quorel"_s
                            << u"You have a new message"_s << u""_s;
    QTest::newRow("locked, Persian") << u"group"_s << u"secret"_s << true << true << u"کورل"_s
                                     << u"یک پیام تازه دارید"_s << u""_s;
  }

  void alerts()
  {
    QFETCH(QString, type);
    QFETCH(QString, body);
    QFETCH(bool, locked);
    QFETCH(bool, persian);
    std::optional<RoomFacts> room;
    // Both names and both pictures differ, so picking the wrong one for a room type shows up in
    // the comparison.
    if (!type.isEmpty())
      room = RoomFacts{type, u"Team"_s, u"Sara"_s, u"/g.png"_s, u"/p.png"_s};
    const Alert a = alertFor(newMessage(5, body), room, locked, persian);
    QTEST(a.title, "title");
    QTEST(a.text, "text");
    QTEST(a.avatar, "avatar");
    // The room stays on the alert in every row, locked ones included.
    QCOMPARE(a.room, 5);
  }

  void batches_data()
  {
    QTest::addColumn<QList<qint64>>("rooms"); // one message each, in order
    QTest::addColumn<bool>("inFront");
    QTest::addColumn<bool>("system");
    QTest::addColumn<bool>("persian");
    QTest::addColumn<QStringList>("notes"); // "id|title|body|payload"
    QTest::addColumn<QString>("banner");    // "room|text", "" for none

    QTest::newRow("three rooms, away")
        << QList<qint64>{1, 2, 3} << false << true << false
        << QStringList{u"1|Room 1|m0|1"_s, u"2|Room 2|m1|2"_s, u"3|Room 3|m2|3"_s} << u""_s;
    // Several messages of one room become a single note with the newest text, m3, however many
    // there are; the summary needs more than one room.
    QTest::newRow("four from one room, away") << QList<qint64>{7, 7, 7, 7} << false << true << false
                                              << QStringList{u"7|Room 7|m3|7"_s} << u""_s;
    // More than three messages from different rooms collapse into one summary with id 0. It
    // belongs to no room, so it has no payload, written "-" here.
    QTest::newRow("four from two rooms, away")
        << QList<qint64>{1, 2, 1, 2} << false << true << false
        << QStringList{u"0|Quorel|4 new messages|-"_s} << u""_s;
    QTest::newRow("four from two rooms, away, Persian")
        << QList<qint64>{1, 2, 1, 2} << false << true << true
        << QStringList{u"0|کورل|۴ پیام جدید|-"_s} << u""_s;
    // Room 3 comes first because its first message (m0) did, yet its note shows its newest text,
    // m2.
    QTest::newRow("rooms in order of first message")
        << QList<qint64>{3, 1, 3} << false << true << false
        << QStringList{u"3|Room 3|m2|3"_s, u"1|Room 1|m1|1"_s} << u""_s;
    // A banner shows the last message and counts the others: three messages give "(+2)", a single
    // one gets no suffix.
    QTest::newRow("three in front")
        << QList<qint64>{1, 2, 3} << true << true << false << QStringList{} << u"3|m2  (+2)"_s;
    QTest::newRow("one in front") << QList<qint64>{4} << true << true << false << QStringList{}
                                  << u"4|m0"_s;
    QTest::newRow("away, no system service")
        << QList<qint64>{1, 2, 1, 2} << false << false << false << QStringList{} << u"2|m3  (+3)"_s;
  }

  void batches()
  {
    QFETCH(QList<qint64>, rooms);
    QFETCH(bool, inFront);
    QFETCH(bool, system);
    QFETCH(bool, persian);
    std::vector<Alert> alerts;
    // The text is the message's position in the batch, so "m3" in an expectation means the fourth
    // message.
    for (int i = 0; i < rooms.size(); ++i)
      alerts.push_back(alert(rooms[i], u"m"_s + QString::number(i)));
    const BatchPlan plan = planBatch(alerts, inFront, system, persian);
    QStringList notes;
    for (const SystemNote& n : plan.notes)
      notes << QString::number(n.id) + u"|"_s + n.title + u"|"_s + n.body + u"|"_s +
                   n.payload.value_or(u"-"_s);
    QTEST(notes, "notes");
    QTEST(plan.banner ? QString::number(plan.banner->room) + u"|"_s + plan.banner->text : QString(),
          "banner");
  }

  void batcherWindowIsFixed()
  {
    FakeClock clock;
    MessageBatcher batcher(clock);
    QList<std::vector<NewMessageEvent>> batches;
    connect(&batcher, &MessageBatcher::batchReady, this,
            [&](const std::vector<NewMessageEvent>& b) { batches.append(b); });
    batcher.add(newMessage(1, u"muted"_s, u"A"_s, true)); // dropped, opens nothing
    QVERIFY(!batcher.open());
    batcher.add(newMessage(1, u"a"_s));
    clock.advance(500);
    batcher.add(newMessage(2, u"b"_s)); // does not extend the window
    // 500 + 299 = 799 ms since the window opened, one short of its 800. Had the second message
    // restarted it, the batch would come at 1300.
    clock.advance(299);
    QVERIFY(batches.isEmpty());
    clock.advance(1);
    QCOMPARE(batches.size(), 1);
    QCOMPARE(batches[0].size(), 2u);
    batcher.add(newMessage(3, u"c"_s)); // a new batch
    clock.advance(800);
    QCOMPARE(batches.size(), 2);
    QCOMPARE(batches[1].front().room, 3);
  }

  void escapesMarkup()
  {
    // The ampersand has to be replaced before the angle brackets; the other way round, "&lt;"
    // would turn into "&amp;lt;".
    QCOMPARE(FreedesktopNotifications::escapeMarkup(u"a<b>&c</b>"_s),
             u"a&lt;b&gt;&amp;c&lt;/b&gt;"_s);
  }

  void notifyOnPrivateBus_data()
  {
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("actions");
    // Both rows send the same raw body. It is escaped only for a service that lists body-markup,
    // and the "default" action is sent only to one that lists actions.
    QTest::newRow("markup and actions")
        << QStringList{u"body"_s, u"body-markup"_s, u"actions"_s} << u"Ali: &lt;b&gt; &amp; co"_s
        << QStringList{u"default"_s, u"Open"_s};
    QTest::newRow("plain, no actions")
        << QStringList{u"body"_s} << u"Ali: <b> & co"_s << QStringList{};
  }

  void notifyOnPrivateBus()
  {
    QFETCH(QStringList, capabilities);
    if (!startBus())
      QSKIP("dbus-daemon is not available");
    // Qt hands back the existing connection when a name is reused, so each row needs names of its
    // own.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
    // Two connections make the calls travel over the bus, as they would between two processes.
    QDBusConnection serverBus = QDBusConnection::connectToBus(address_, u"server-"_s + tag);
    QDBusConnection clientBus = QDBusConnection::connectToBus(address_, u"client-"_s + tag);
    QVERIFY(serverBus.isConnected() && clientBus.isConnected());
    FakeNotificationServer server;
    server.capabilities = capabilities;
    // The object is registered before the service name, so whoever finds the name also finds the
    // object behind it.
    QVERIFY(serverBus.registerObject(u"/org/freedesktop/Notifications"_s, &server,
                                     QDBusConnection::ExportAllSlots));
    QVERIFY(serverBus.registerService(u"org.freedesktop.Notifications"_s));

    FreedesktopNotifications system(clientBus);
    bool ready = false;
    bool answered = false;
    system.initialize([&](bool ok, const QString&) {
      answered = true;
      ready = ok;
    });
    QVERIFY(!answered); // never answered from inside the call
    // Client and server live on this one thread, so the event loop run by QTRY is also what lets
    // the server answer.
    QTRY_VERIFY(answered);
    QVERIFY(ready);
    QCOMPARE(system.capabilities(), capabilities);

    system.show({12, u"Team"_s, u"Ali: <b> & co"_s, u"12"_s});
    QTRY_COMPARE(server.calls.size(), 1);
    QCOMPARE(server.calls[0].replaces, 0u);
    QCOMPARE(server.calls[0].summary, u"Team"_s);
    QTEST(server.calls[0].body, "body");
    QTEST(server.calls[0].actions, "actions");

    // The room's next notification replaces the one the service numbered.
    QTRY_COMPARE(system.serviceId(12).value_or(0), 100u);
    // Sent only once serviceId(12) is known: the number comes with the reply, after the server has
    // logged the call. Earlier, this note would go out with replaces 0.
    system.show({12, u"Team"_s, u"again"_s, u"12"_s});
    QTRY_COMPARE(server.calls.size(), 2);
    QCOMPARE(server.calls[1].replaces, 100u);
    system.show({0, u"Quorel"_s, u"4 new messages"_s, std::nullopt}); // the summary
    QTRY_COMPARE(server.calls.size(), 3);
    QCOMPARE(server.calls[2].replaces, 0u);
    // With no payload there is nothing to open, so no action is offered even where the service
    // supports them.
    QVERIFY(server.calls[2].actions.isEmpty());

    // A click on the room's notification comes back with its payload.
    QSignalSpy tapped(&system, &SystemNotifications::tapped);
    QDBusMessage click =
        QDBusMessage::createSignal(u"/org/freedesktop/Notifications"_s,
                                   u"org.freedesktop.Notifications"_s, u"ActionInvoked"_s);
    // The id must be unsigned to match the signal's signature. 100 is the service's number, which
    // the client has to map back to room 12's payload.
    click << 100u << u"default"_s;
    QVERIFY(serverBus.send(click));
    QTRY_COMPARE(tapped.size(), 1);
    QCOMPARE(tapped[0][0].toString(), u"12"_s);
    // The bus outlives this row, so the name is released for the next row and for the test that
    // expects no service.
    serverBus.unregisterService(u"org.freedesktop.Notifications"_s);
  }

  void noServiceMeansUnavailable()
  {
    if (!startBus())
      QSKIP("dbus-daemon is not available");
    QDBusConnection clientBus = QDBusConnection::connectToBus(address_, u"client-none"_s);
    FreedesktopNotifications system(clientBus);
    // Stays empty until the callback runs, which tells "not answered yet" from "answered false".
    std::optional<bool> ok;
    system.initialize([&](bool success, const QString&) { ok = success; });
    QTRY_VERIFY(ok.has_value());
    QVERIFY(!*ok);
  }
};

// D-Bus and QProcess need an event loop but no window system, so the tests run without a display.
QTEST_GUILESS_MAIN(TestNotify)
#include "tst_notify.moc"
