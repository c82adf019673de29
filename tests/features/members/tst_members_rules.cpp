// The members page's rules: a server list read into rows (bad entries, missing roles, more than
// 500), the search by display name only, the role matrix and the role badges.

#include "features/members/members_rules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::members;

namespace {

// Turns a JSON array literal into the reader's input, with the id beside the whole object. Text
// that does not parse gives an empty list, and an entry that is not an object gives id 0 with an
// empty record.
QList<MemberRecord> records(const QByteArray& json)
{
  QList<MemberRecord> out;
  // array() returns its own value, which the loop keeps alive, so the document it came from may be
  // gone before the first round.
  for (const QJsonValue v : QJsonDocument::fromJson(json).array()) {
    const QJsonObject o = v.toObject();
    out.append({.userId = o.value("user_id"_L1).toInteger(), .record = o});
  }
  return out;
}

// Keeps the list's order, so a comparison of names checks the order of the rows as well as their
// number.
QStringList names(const QList<Member>& members)
{
  QStringList out;
  for (const Member& m : members)
    out << m.displayName;
  return out;
}

// Five members picked to tell the search rules apart: "sara" is the first one's name but the
// second one's username, and "zed" is a username and nobody's name. The search rows name these
// members in this order, so changing one here changes the expected lists there.
QList<Member> sample()
{
  return readMembers(records(R"([
      {"user_id": 1, "display_name": "Sara Rad", "username": "zed"},
      {"user_id": 2, "display_name": "ALI Karimi", "username": "sara"},
      {"user_id": 3, "display_name": "سارا احمدی"},
      {"user_id": 4, "display_name": "Mina 2024"},
      {"user_id": 5, "display_name": "İlker"}])"));
}

} // namespace

class TestMembersRules : public QObject
{
  Q_OBJECT

private slots:
  void readsRecords()
  {
    // Five records for four rows: one complete, one with just a name, one with members of the
    // wrong type, one with an empty role, and a second record with id 7.
    const QList<Member> read = readMembers(records(R"([
        {"user_id": 7, "role": "owner", "display_name": "Owner", "username": "own",
         "avatar_url": "/media/a.png", "is_bot": false, "presence": "busy", "verified": "blue"},
        {"user_id": 8, "display_name": "No role"},
        {"user_id": 9, "role": null, "display_name": 12, "username": ["x"], "is_bot": "yes"},
        {"user_id": 10, "role": "", "display_name": "Empty role", "is_bot": true},
        {"user_id": 7, "role": "member", "display_name": "Again"}])"));
    QCOMPARE(read.size(), 4); // the repeated id keeps its first entry
    QCOMPARE(read[0].userId, 7);
    QCOMPARE(read[0].role, u"owner"_s);
    QCOMPARE(read[0].username, u"own"_s);
    QCOMPARE(read[0].avatarUrl, u"/media/a.png"_s);
    QCOMPARE(read[0].presence, u"busy"_s);
    QCOMPARE(read[0].verified, u"blue"_s);
    // The display name "Owner" in lower case.
    QCOMPARE(read[0].lowerName, u"owner"_s);
    QCOMPARE(read[1].role, u"member"_s);
    // Members of the wrong type count as absent.
    QCOMPARE(read[2].role, u"member"_s);
    // A number is not turned into text: 12 gives an empty name, not "12".
    QCOMPARE(read[2].displayName, QString());
    QCOMPARE(read[2].username, QString());
    // The text "yes" is not a JSON boolean, so the flag stays false.
    QVERIFY(!read[2].isBot);
    // An empty role counts like a missing or null one and falls back to "member".
    QCOMPARE(read[3].role, u"member"_s);
    QVERIFY(read[3].isBot);
  }

  // The ids run from 1001 to 1600, so an id tells which record survived. The cut takes the end of
  // the list: the 500th record has id 1000 + 500, and 1501 to 1600 are dropped.
  void keepsTheFirst500()
  {
    QList<MemberRecord> many;
    for (int i = 1; i <= 600; ++i)
      many.append(
          {.userId = 1000 + i,
           .record = QJsonObject{{"user_id", 1000 + i}, {"display_name", u"Member %1"_s.arg(i)}}});
    const QList<Member> read = readMembers(many);
    QCOMPARE(read.size(), kMaxMembers);
    QCOMPARE(read.first().userId, 1001);
    QCOMPARE(read.last().userId, 1500);
  }

  // Each row searches the same sample, and the expected names stand in the sample's order.
  void search_data()
  {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("empty shows everyone")
        << QString()
        << QStringList{u"Sara Rad"_s, u"ALI Karimi"_s, u"سارا احمدی"_s, u"Mina 2024"_s, u"İlker"_s};
    QTest::newRow("any case") << u"SARA"_s << QStringList{u"Sara Rad"_s};
    QTest::newRow("inside a name") << u"ri"_s << QStringList{u"ALI Karimi"_s};
    // "zed" is Sara Rad's username, and usernames are not searched.
    QTest::newRow("username only finds nobody") << u"zed"_s << QStringList{};
    QTest::newRow("a username that is someone's name") << u"sara"_s << QStringList{u"Sara Rad"_s};
    QTest::newRow("Persian") << u"سارا"_s << QStringList{u"سارا احمدی"_s};
    QTest::newRow("digits as typed") << u"2024"_s << QStringList{u"Mina 2024"_s};
    // No folding: Persian digits do not find Latin ones.
    QTest::newRow("no digit folding") << u"۲۰۲۴"_s << QStringList{};
    // The space is part of the text; nothing is trimmed.
    QTest::newRow("untrimmed") << u"sara "_s << QStringList{u"Sara Rad"_s};
    // "sara " above matches the first five characters of "Sara Rad", but no name has a space
    // before "sara".
    QTest::newRow("untrimmed misses") << u" sara"_s << QStringList{};
  }
  void search()
  {
    QFETCH(QString, search);
    QFETCH(QStringList, found);
    QCOMPARE(names(matching(sample(), search)), found);
  }

  // "own" is the role of the person looking, "member" the role of the row, and "self" says that
  // the row is their own. The expected letters stand in the order p, a, r, x, because the test
  // appends them in that order.
  void roleMatrix_data()
  {
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("member");
    QTest::addColumn<bool>("self");
    QTest::addColumn<QString>("entries"); // p: profile, a: make admin, r: remove admin, x: remove
    QTest::newRow("owner on a member") << u"owner"_s << u"member"_s << false << u"pax"_s;
    QTest::newRow("owner on an admin") << u"owner"_s << u"admin"_s << false << u"prx"_s;
    QTest::newRow("owner on an owner") << u"owner"_s << u"owner"_s << false << u"p"_s;
    // The own row wins over the roles: even an owner gets no entry there, not even the profile.
    QTest::newRow("owner's own row") << u"owner"_s << u"owner"_s << true << QString();
    QTest::newRow("admin on a member") << u"admin"_s << u"member"_s << false << u"px"_s;
    // An admin may remove another admin but not take the role away, which the table grants to the
    // owner.
    QTest::newRow("admin on an admin") << u"admin"_s << u"admin"_s << false << u"px"_s;
    QTest::newRow("admin on the owner") << u"admin"_s << u"owner"_s << false << u"p"_s;
    QTest::newRow("admin's own row") << u"admin"_s << u"admin"_s << true << QString();
    QTest::newRow("member on an admin") << u"member"_s << u"admin"_s << false << u"p"_s;
    QTest::newRow("member on a member") << u"member"_s << u"member"_s << false << u"p"_s;
    QTest::newRow("member's own row") << u"member"_s << u"member"_s << true << QString();
    QTest::newRow("unknown own role") << u"guest"_s << u"member"_s << false << u"p"_s;
  }
  void roleMatrix()
  {
    QFETCH(QString, own);
    QFETCH(QString, member);
    QFETCH(bool, self);
    QFETCH(QString, entries);
    const MemberMenu menu = memberMenu(own, member, self);
    // The four flags become one string, so a failing row shows the whole menu at once: profile,
    // make admin and remove give "pax".
    QString got;
    if (menu.viewProfile)
      got += u'p';
    if (menu.makeAdmin)
      got += u'a';
    if (menu.removeAdmin)
      got += u'r';
    if (menu.remove)
      got += u'x';
    QCOMPARE(got, entries);
    // The same rows check the manager rule: true for owner and admin, false for "member" and the
    // unknown "guest".
    QCOMPARE(isManager(own), own == u"owner" || own == u"admin");
  }

  // Owner and admin carry their role as the badge. An ordinary member and an unknown role both
  // give an empty one.
  void badges_data()
  {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("badge");
    QTest::newRow("owner") << u"owner"_s << u"owner"_s;
    QTest::newRow("admin") << u"admin"_s << u"admin"_s;
    QTest::newRow("member") << u"member"_s << QString();
    QTest::newRow("unknown") << u"moderator"_s << QString();
  }
  void badges()
  {
    QFETCH(QString, role);
    QFETCH(QString, badge);
    QCOMPARE(badgeOf(role), badge);
  }
};

// No application object is made, as the tests call plain functions that need no event loop. The
// moc include that follows is needed because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestMembersRules)
#include "tst_members_rules.moc"
