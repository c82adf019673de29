// The chat picker's rules: the kind of each room for `allow`, the rooms never offered, the names
// rows carry (Saved Messages in the interface language), the search, the title's icon and
// badge, and ticks kept in order up to fifty.

#include "features/chatpicker/chat_picker_rules.h"

#include <QtTest>

using namespace quorel;
using namespace quorel::chatpicker;
using namespace Qt::StringLiterals;

namespace {

// Calls the chat picker's free functions on rooms built in memory and compares what they return.
// kinds and offered take their cases from data tables, while titles, titleLine and ticks walk
// through theirs in the body. Rooms come from one helper whose defaults are a writable room owned
// by the user, so a case names only what it varies. The tests share no state and can run in any
// order.
db::Room room(const QString& type, const QString& role = u"owner"_s, bool readOnly = false,
              bool bot = false)
{
  db::Room r;
  r.id = 1;
  r.type = type;
  r.name = u"Stored name"_s;
  r.role = role;
  r.readOnly = readOnly;
  r.peerIsBot = bot;
  return r;
}

using Kinds = std::optional<QSet<QString>>;

} // namespace

// QTest keeps column values by their meta-type, which is how the Kinds column of offered_data
// reaches QFETCH. The macro specialises a Qt template, so it has to stand at global scope, outside
// the anonymous namespace.
Q_DECLARE_METATYPE(Kinds)

class TestChatPickerRules : public QObject
{
  Q_OBJECT

private slots:
  void kinds_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("bot");
    QTest::addColumn<QString>("kind");
    QTest::newRow("group") << u"group"_s << false << u"groups"_s;
    QTest::newRow("community") << u"community"_s << false << u"groups"_s;
    QTest::newRow("channel") << u"channel"_s << false << u"channels"_s;
    // The bot flag decides only for a dm: with it the kind is bots, without it users. The next row
    // sets the same flag on a group and still expects groups.
    QTest::newRow("a bot's chat") << u"dm"_s << true << u"bots"_s;
    QTest::newRow("a group flagged bot stays a group") << u"group"_s << true << u"groups"_s;
    QTest::newRow("a person") << u"dm"_s << false << u"users"_s;
    QTest::newRow("saved") << u"saved"_s << false << u"users"_s;
    QTest::newRow("bridged") << u"bridged"_s << false << u"users"_s;
  }
  void kinds()
  {
    QFETCH(QString, type);
    QFETCH(bool, bot);
    QFETCH(QString, kind);
    // The literal false fills readOnly, only to reach the bot argument behind it.
    QCOMPARE(chatKind(room(type, u"owner"_s, false, bot)), kind);
  }

  void offered_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("bot");
    QTest::addColumn<Kinds>("allow");
    QTest::addColumn<bool>("offered");
    // A default Kinds holds no set and means no filter, while none holds an empty set and lets
    // nothing through. The two must not be merged.
    const Kinds all;
    const Kinds users = QSet<QString>{u"users"_s};
    const Kinds none = QSet<QString>{};
    // A secret room is refused both without a filter and with users allowed, so no allow set here
    // brings it back.
    QTest::newRow("secret never") << u"secret"_s << u"owner"_s << false << false << all << false;
    QTest::newRow("secret, users allowed")
        << u"secret"_s << u"owner"_s << false << false << users << false;
    // In a read-only room the role decides: a member is refused, an owner or admin is offered. The
    // same member gets the channel once it is writable.
    QTest::newRow("read-only channel, member")
        << u"channel"_s << u"member"_s << true << false << all << false;
    QTest::newRow("read-only channel, owner")
        << u"channel"_s << u"owner"_s << true << false << all << true;
    QTest::newRow("read-only group, admin")
        << u"group"_s << u"admin"_s << true << false << all << true;
    QTest::newRow("writable channel, member")
        << u"channel"_s << u"member"_s << false << false << all << true;
    QTest::newRow("users: a person") << u"dm"_s << u"member"_s << false << false << users << true;
    QTest::newRow("users: saved") << u"saved"_s << u"owner"_s << false << false << users << true;
    QTest::newRow("users: a group")
        << u"group"_s << u"member"_s << false << false << users << false;
    QTest::newRow("users: a community")
        << u"community"_s << u"member"_s << false << false << users << false;
    QTest::newRow("users: a channel")
        << u"channel"_s << u"owner"_s << false << false << users << false;
    QTest::newRow("users: a bot") << u"dm"_s << u"member"_s << false << true << users << false;
    QTest::newRow("empty set: a person")
        << u"dm"_s << u"member"_s << false << false << none << false;
    QTest::newRow("empty set: saved")
        << u"saved"_s << u"owner"_s << false << false << none << false;
  }
  void offered()
  {
    QFETCH(QString, type);
    QFETCH(QString, role);
    QFETCH(bool, readOnly);
    QFETCH(bool, bot);
    QFETCH(Kinds, allow);
    QFETCH(bool, offered);
    // readOnly and bot are neighbouring bools, so swapping them would still compile and quietly
    // test other cases.
    QCOMPARE(offeredChat(room(type, role, readOnly, bot), allow), offered);
  }

  void titles()
  {
    const SEn en;
    const SFa fa;
    // The helper gives each room the name "Stored name", so a title that ignores it shows up at
    // once.
    db::Room saved = room(u"saved"_s);
    QCOMPARE(pickerTitle(saved, en), u"Saved Messages"_s);
    QCOMPARE(pickerTitle(saved, fa), u"پیام‌های ذخیره‌شده"_s);
    db::Room dm = room(u"dm"_s);
    QCOMPARE(pickerTitle(dm, en), QString()); // no peer name: empty, not the stored name
    dm.peerName = u"Sara"_s;
    QCOMPARE(pickerTitle(dm, en), u"Sara"_s);
    QCOMPARE(pickerTitle(room(u"group"_s), fa), u"Stored name"_s);
    // The search: lower case against lower case, as typed.
    QVERIFY(titleMatches(u"Saved Messages"_s, u"MESSAGES"_s));
    QVERIFY(titleMatches(u"پیام‌های ذخیره‌شده"_s, u"ذخیره"_s));
    // Only the title passed in is searched: "stored" finds nothing here, although the saved room's
    // stored name contains it.
    QVERIFY(!titleMatches(u"Saved Messages"_s, u"stored"_s));
    QVERIFY(titleMatches(u"Team"_s, QString()));
  }

  void titleLine()
  {
    QCOMPARE(titleIconKind(room(u"group"_s)), u"group"_s);
    QCOMPARE(titleIconKind(room(u"channel"_s)), u"channel"_s);
    QCOMPARE(titleIconKind(room(u"dm"_s, u"member"_s, false, true)), u"bot"_s);
    // A community gets no icon, although chatKind counts it under groups.
    QCOMPARE(titleIconKind(room(u"community"_s)), QString());
    QCOMPARE(titleIconKind(room(u"dm"_s)), QString());
    db::Room dm = room(u"dm"_s);
    // Both marks are set, so each result shows which one was chosen: the peer's for a dm, the
    // room's own after the type changes.
    dm.verified = u"gold"_s;
    dm.peerVerified = u"blue"_s;
    QCOMPARE(titleVerified(dm), u"blue"_s);
    dm.type = u"group"_s;
    QCOMPARE(titleVerified(dm), u"gold"_s);
  }

  void ticks()
  {
    QList<qint64> ticks;
    for (qint64 id = 1; id <= kMaxChats; ++id)
      QVERIFY(toggleTick(ticks, id));
    // A 51st changes nothing.
    QVERIFY(!toggleTick(ticks, 51));
    QCOMPARE(ticks.size(), kMaxChats);
    QVERIFY(!ticks.contains(51));
    // Unticking one makes room; ticked again, a room goes to the end.
    QVERIFY(toggleTick(ticks, 3));
    // Unticking 3 left 49, so 51 now fits as the fiftieth.
    QVERIFY(toggleTick(ticks, 51));
    QCOMPARE(ticks.last(), 51);
    // The first call removes 1 and the second appends it, so the size is again fifty, 1 is last
    // and 2 has moved up to first.
    QVERIFY(toggleTick(ticks, 1));
    QVERIFY(toggleTick(ticks, 1));
    QCOMPARE(ticks.size(), kMaxChats);
    QCOMPARE(ticks.last(), 1);
    QCOMPARE(ticks.first(), 2);
  }
};

QTEST_GUILESS_MAIN(TestChatPickerRules)
#include "tst_chat_picker_rules.moc"
