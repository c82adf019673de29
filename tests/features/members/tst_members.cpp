// The members page's model over the loopback server: one read of at most 500 members (entries
// without ids left out), the search, the actions each role offers on each member (the user's own
// row none), role changes and removals that read the list again (a refusal shows nothing and
// leaves it), additions with the not-added dialog before the list is read again, the toasts of
// failed additions, and a reply that lands after the page went.

#include "await.h"
#include "features/members/qml/member_online.h"
#include "features/members/qml/members_model.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"
#include "ui/avatar.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// The request paths in these tests spell this id out as 81, so changing the constant alone would
// leave the request counts looking at the wrong address.
constexpr qint64 kRoom = 81;
// The DELETE path checked in menus() spells the user's id out as 42, and the two must agree for
// that check to mean anything.
constexpr qint64 kMe = SignedInWindow::kMe;

// An empty role or username leaves the key out of the object instead of sending an empty text.
// Helper (13) uses this to stand for a member whose entry has no role at all.
QJsonObject member(qint64 id, const QString& role, const QString& name,
                   const QString& username = {})
{
  QJsonObject m{{"user_id", id}, {"display_name", name}};
  if (!role.isEmpty())
    m.insert("role", role);
  if (!username.isEmpty())
    m.insert("username", username);
  return m;
}

/// The room with the user as `ownRole` (none: the room is not in the local database) and five
/// members: the owner Omid, the admins Ava and the user, the member Bahar and the bot.
void seed(SignedInWindow& w, const QString& ownRole)
{
  // The order here is the order the rows are expected in: search() compares the names as a list.
  // The user's own entry carries `ownRole`, even when that is "none".
  const QJsonArray members{member(10, u"owner"_s, u"Omid"_s, u"omid"_s),
                           member(11, u"admin"_s, u"Ava"_s), member(kMe, ownRole, u"Me"_s),
                           member(12, u"member"_s, u"Bahar"_s, u"bahar_k"_s),
                           member(13, {}, u"Helper"_s)};
  if (ownRole == u"none") {
    // A room the account's list does not hold: only its members are served.
    w.server.route("GET", u"/api/v1/rooms/81/members"_s,
                   [members](const TestRequest&) { return TestResponse::json(200, members); });
    return;
  }
  // The role goes into the room as well as into the member list. The refresh is awaited so that
  // the room is stored locally before a test attaches its model.
  w.world.addRoom({{"id", kRoom}, {"type", "group"}, {"name", "Crew"}, {"role", ownRole}});
  w.world.setMembers(kRoom, members);
  await(w.repo()->refreshRooms());
}

QStringList labels(const QVariantList& menu)
{
  QStringList out;
  for (const QVariant& entry : menu)
    out << entry.toMap().value(u"label"_s).toString();
  return out;
}

// Reads through the model's own rows, so after a search it gives only the names that still show,
// in row order.
QStringList shownNames(MemberRowsModel* rows)
{
  QStringList out;
  for (int i = 0; i < rows->rowCount(); ++i)
    out << rows->index(i).data(MemberRowsModel::NameRole).toString();
  return out;
}

// Counts from the start of the test's server, so the read made on attaching is 1 and a list read
// again after a change is 2. A request counts once it arrives, before its reply has reached the
// model; tests that need the new rows wait for them separately.
int reads(SignedInWindow& w)
{
  return int(w.server.requestsTo("GET", u"/api/v1/rooms/81/members"_s).size());
}

} // namespace

// Each test builds its own SignedInWindow, so request counts, toasts and dialogs never carry over.
// The usual order is seed, set the room, attach, wait for the five rows, then act. Where nothing
// should happen there is no event to wait for, so a short fixed wait gives a wrong request or
// reply time to show up.
class TestMembers : public QObject
{
  Q_OBJECT

private slots:
  // 600 members, two of them without an id: one request with limit 500, the first 500 read.
  void readsTheFirst500()
  {
    SignedInWindow w;
    // Both of these entries must be dropped: the first has no id, and the second has its id as a
    // text, which does not count as one.
    QJsonArray many{QJsonObject{{"display_name", "No id"}},
                    QJsonObject{{"user_id", "1000"}, {"display_name", "Text id"}}};
    // The loop fills entries 2 to 601 with the ids 1000 to 1599. Only the first three get a role,
    // so row 3 later shows what a member without one looks like.
    for (int i = 0; i < 600; ++i)
      many.append(member(1000 + i, i < 3 ? u"admin"_s : QString(), u"Member %1"_s.arg(i)));
    // Replaces "Member 0", keeping its id 1000, with an entry that has every field. Once the two
    // entries before it are dropped it becomes row 0.
    many[2] = QJsonObject{{"user_id", 1000},
                          {"role", "owner"},
                          {"display_name", "Founder"},
                          {"username", "founder"},
                          {"avatar_url", "/media/f.png"},
                          {"verified", "gold"}};
    w.world.addRoom({{"id", kRoom}, {"type", "group"}, {"role", "owner"}});
    w.world.setMembers(kRoom, many);
    MembersModel page;
    // The tester checks the model's signals and indexes on every change, and reports through Qt
    // Test. It is made before attaching so that it sees the rows arrive.
    QAbstractItemModelTester tester(page.rows(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    page.setRoomId(kRoom);
    page.attach(w.scope);
    // Loading is already true when attach() returns; otherwise the wait below could end before the
    // read had begun.
    QVERIFY(page.loading());
    QVERIFY(w.waitUntil([&] { return !page.loading(); }));
    // The cap counts kept members, not entries received. Cutting the array to 500 entries first
    // and then dropping the two without a usable id would leave 498 rows.
    QCOMPARE(page.rows()->rowCount(), 500);
    QCOMPARE(reads(w), 1);
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/rooms/81/members"_s)
                 .first()
                 .query.queryItemValue(u"limit"_s),
             u"500"_s);
    const QModelIndex first = page.rows()->index(0);
    QCOMPARE(first.data(MemberRowsModel::UserIdRole).toLongLong(), 1000);
    QCOMPARE(first.data(MemberRowsModel::NameRole).toString(), u"Founder"_s);
    QCOMPARE(first.data(MemberRowsModel::UsernameRole).toString(), u"founder"_s);
    // The server sends a path only; the model puts the server's base address in front of it.
    QCOMPARE(first.data(MemberRowsModel::AvatarUrlRole).toString(), w.base() + u"/media/f.png"_s);
    QCOMPARE(first.data(MemberRowsModel::VerifiedRole).toString(), u"gold"_s);
    QCOMPARE(first.data(MemberRowsModel::BadgeRole).toString(), u"owner"_s);
    // What the row draws: the initials and gradient of the name, the handle after a
    // left-to-right mark, the gold mark; nothing for a member without handle or mark.
    QCOMPARE(first.data(MemberRowsModel::InitialsRole).toString(), u"F"_s);
    // The gradient is seeded with the display name, not with the user id.
    QCOMPARE(first.data(MemberRowsModel::AvatarTopRole).value<QColor>(),
             avatarGradient(avatarSeed(u"Founder"_s))[0]);
    QCOMPARE(first.data(MemberRowsModel::AvatarBottomRole).value<QColor>(),
             avatarGradient(avatarSeed(u"Founder"_s))[1]);
    QCOMPARE(first.data(MemberRowsModel::HandleRole).toString(), u"\u200E@founder"_s);
    QCOMPARE(first.data(MemberRowsModel::VerifiedColorRole).value<QColor>(), QColor(0xF5B400));
    QCOMPARE(page.rows()->index(3).data(MemberRowsModel::HandleRole).toString(), QString());
    // Alpha 0 asks for a transparent colour. A default-constructed QColor would not do, since its
    // alpha reads as 255.
    QCOMPARE(page.rows()->index(3).data(MemberRowsModel::VerifiedColorRole).value<QColor>().alpha(),
             0);
    // A member without a role is given the role "member", and plain members have no badge.
    QCOMPARE(page.rows()->index(3).data(MemberRowsModel::RoleRole).toString(), u"member"_s);
    QCOMPARE(page.rows()->index(3).data(MemberRowsModel::BadgeRole).toString(), QString());
    // Row 499 is entry 501 of the array, two further on because of the dropped entries.
    QCOMPARE(page.rows()->index(499).data(MemberRowsModel::NameRole).toString(), u"Member 499"_s);
    QCOMPARE(page.memberIds().size(), 500);
  }

  void search_data()
  {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown");
    // An empty search shows everybody, in the server's order.
    QTest::newRow("all") << QString()
                         << QStringList{u"Omid"_s, u"Ava"_s, u"Me"_s, u"Bahar"_s, u"Helper"_s};
    QTest::newRow("name, any case") << u"BAH"_s << QStringList{u"Bahar"_s};
    QTest::newRow("two names") << u"a"_s << QStringList{u"Ava"_s, u"Bahar"_s};
    // This text is only in Bahar's username. The name "Bahar" does not contain it, so a match
    // would mean that usernames are searched too.
    QTest::newRow("a username finds nobody") << u"bahar_k"_s << QStringList{};
  }
  void search()
  {
    QFETCH(QString, search);
    QFETCH(QStringList, shown);
    SignedInWindow w;
    seed(w, u"member"_s);
    MembersModel page;
    QAbstractItemModelTester tester(page.rows(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    page.setRoomId(kRoom);
    page.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return page.rows()->rowCount() == 5; }));
    page.setSearch(search);
    // Compared without waiting: the filter must have been applied by the time setSearch() returns.
    QCOMPARE(shownNames(page.rows()), shown);
    // The search narrows what shows, not what is excluded from the picker.
    QCOMPARE(page.memberIds().size(), 5);
    // Clearing the search brings the five rows back at once, so the hidden members have to be kept
    // while a search is on.
    page.setSearch({});
    QCOMPARE(page.rows()->rowCount(), 5);
  }

  // The row names give the user's own role first, then the target's. "manager" is whether the user
  // may manage the room at all, which depends on the own role only and not on the target.
  void menus_data()
  {
    QTest::addColumn<QString>("own");
    QTest::addColumn<qint64>("target");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("manager");
    const QString profile = u"View profile"_s, make = u"Make admin"_s, unmake = u"Remove admin"_s,
                  remove = u"Remove from room"_s;
    QTest::newRow("owner, member")
        << u"owner"_s << qint64(12) << QStringList{profile, make, remove} << true;
    QTest::newRow("owner, admin") << u"owner"_s << qint64(11)
                                  << QStringList{profile, unmake, remove} << true;
    QTest::newRow("owner, no role is a member")
        << u"owner"_s << qint64(13) << QStringList{profile, make, remove} << true;
    // An admin may remove another admin but not take the role away: "Remove admin" is offered to
    // the owner only.
    QTest::newRow("admin, admin") << u"admin"_s << qint64(11) << QStringList{profile, remove}
                                  << true;
    QTest::newRow("admin, owner") << u"admin"_s << qint64(10) << QStringList{profile} << true;
    QTest::newRow("member, admin") << u"member"_s << qint64(11) << QStringList{profile} << false;
    // Without a stored room the user is treated as a plain member, even though the member list
    // itself was read.
    QTest::newRow("room not stored") << u"none"_s << qint64(12) << QStringList{profile} << false;
    // The user's own row has an empty menu, without even the profile entry, although the owner is
    // still a manager.
    QTest::newRow("own row") << u"owner"_s << kMe << QStringList{} << true;
    // Id 99 is not among the seeded members, so there is nothing to offer.
    QTest::newRow("not listed") << u"owner"_s << qint64(99) << QStringList{} << true;
  }
  void menus()
  {
    QFETCH(QString, own);
    QFETCH(qint64, target);
    QFETCH(QStringList, entries);
    QFETCH(bool, manager);
    SignedInWindow w;
    seed(w, own);
    MembersModel page;
    page.setRoomId(kRoom);
    page.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return page.rows()->rowCount() == 5; }));
    // Waited for apart from the rows, so the test does not rely on the own role and the member
    // list being ready at the same moment.
    QVERIFY(w.waitUntil([&] { return page.manager() == manager; }));
    QCOMPARE(page.ownRole(), own == u"none" ? u"member"_s : own);
    // Ids are passed as doubles, the number type of QML's JavaScript, which holds whole numbers
    // exactly up to 2^53.
    const QVariantList menu = page.menuFor(double(target));
    QCOMPARE(labels(menu), entries);
    // Removal is the one entry marked as dangerous. For an empty menu the loop checks nothing.
    for (const QVariant& entry : menu)
      QCOMPARE(entry.toMap().value(u"danger"_s).toBool(),
               entry.toMap().value(u"id"_s).toString() == u"remove");
    // The user's own row does nothing, whatever is asked of it.
    QSignalSpy profile(&page, &MembersModel::profileAsked);
    page.choose(double(kMe), u"remove"_s);
    page.choose(double(kMe), u"profile"_s);
    QTest::qWait(100);
    QCOMPARE(profile.size(), 0);
    QVERIFY(w.server.requestsTo("DELETE", u"/api/v1/rooms/81/members/42"_s).isEmpty());
    page.choose(double(target), u"profile"_s);
    // The signal is counted straight after the call. A target with an empty menu, such as id 99,
    // must not open a profile even when asked directly.
    QCOMPARE(profile.size(), entries.isEmpty() ? 0 : 1);
  }

  void menusInPersian()
  {
    SignedInWindow w({.language = u"fa"_s});
    seed(w, u"owner"_s);
    MembersModel page;
    page.setRoomId(kRoom);
    page.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return page.rows()->rowCount() == 5 && page.manager(); }));
    // The same two targets as "owner, member" and "owner, admin" in menus_data(), so the entries
    // and their order must match those rows in translation.
    QCOMPARE(labels(page.menuFor(12)),
             (QStringList{u"مشاهده‌ی پروفایل"_s, u"مدیر شود"_s, u"حذف از اتاق"_s}));
    QCOMPARE(labels(page.menuFor(11)), (QStringList{u"مشاهده‌ی پروفایل"_s,
                                                    u"حذف از مدیران"_s, u"حذف از اتاق"_s}));
  }

  // Taking the admin role away is a PUT of the role "member" to the same kind of address as
  // granting it; only removal from the room uses DELETE. Removal expects an empty object because
  // it sends no body.
  void changes_data()
  {
    QTest::addColumn<qint64>("target");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("roleAfter"); // "" when removed
    QTest::newRow("make admin") << qint64(12) << u"makeAdmin"_s << QByteArray("PUT")
                                << u"/api/v1/rooms/81/members/12/role"_s
                                << QJsonObject{{"role", "admin"}} << u"admin"_s;
    QTest::newRow("remove admin") << qint64(11) << u"removeAdmin"_s << QByteArray("PUT")
                                  << u"/api/v1/rooms/81/members/11/role"_s
                                  << QJsonObject{{"role", "member"}} << u"member"_s;
    QTest::newRow("remove") << qint64(12) << u"remove"_s << QByteArray("DELETE")
                            << u"/api/v1/rooms/81/members/12"_s << QJsonObject{} << QString();
  }
  void changes()
  {
    QFETCH(qint64, target);
    QFETCH(QString, action);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QJsonObject, body);
    QFETCH(QString, roleAfter);
    // Each row runs twice, accepted and then refused, with a fresh window and server each time, so
    // the counts of the first pass do not leak into the second.
    for (const bool refused : {false, true}) {
      SignedInWindow w({.openers = true});
      seed(w, u"owner"_s);
      w.world.refuseMemberChanges = refused;
      MembersModel page;
      QAbstractItemModelTester tester(page.rows(),
                                      QAbstractItemModelTester::FailureReportingMode::QtTest);
      page.setRoomId(kRoom);
      page.attach(w.scope);
      QVERIFY(w.waitUntil([&] { return page.rows()->rowCount() == 5 && page.manager(); }));
      // Taken before the change, so that the refused pass can compare names and order and not just
      // the number of rows.
      const QStringList before = shownNames(page.rows());
      page.choose(double(target), action);
      QVERIFY(w.server.waitForRequest(method, path));
      const QList<TestRequest> sent = w.server.requestsTo(method, path);
      QCOMPARE(sent.size(), 1);
      QCOMPARE(sent.first().jsonObject(), body);
      if (refused) {
        // Nothing is said and the list stays as it was, without a second read.
        QTest::qWait(200);
        QCOMPARE(reads(w), 1);
        QCOMPARE(shownNames(page.rows()), before);
        QCOMPARE(w.scope.read(toastsProvider).message(), QString());
        QCOMPARE(page.error(), QString());
        continue;
      }
      // The second read shows that the change went through the server's list. Its request arrives
      // before the rows change, hence the further waits below.
      QVERIFY(w.waitUntil([&] { return reads(w) == 2; }));
      if (roleAfter.isEmpty()) {
        QVERIFY(w.waitUntil([&] { return page.rows()->rowCount() == 4; }));
        QVERIFY(!page.memberIds().contains(double(target)));
      } else {
        // Looks the target up by id and compares its role. If the target is gone the result is
        // false, so a member removed by mistake cannot pass for one whose role changed.
        QVERIFY(w.waitUntil([&] {
          for (const members::Member& m : page.members())
            if (m.userId == target)
              return m.role == roleAfter;
          return false;
        }));
      }
    }
  }

  // Of two people chosen the server adds one: the dialog names the other, and the list is read
  // again once it closes.
  void partialAddition()
  {
    SignedInWindow w;
    seed(w, u"admin"_s);
    w.world.addUser({{"id", 20}, {"display_name", "Reza"}});
    w.world.addUser({{"id", 21}, {"display_name", "Nika"}});
    // The test server leaves the people listed here out of an addition and reports them as not
    // added.
    w.world.privateUsers = {20};
    MembersModel page;
    page.setRoomId(kRoom);
    page.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return page.rows()->rowCount() == 5; }));
    const int depth = w.navigator().depth();
    // Nika comes first although her id is higher, so the body checked below also shows that the
    // order of choosing is kept.
    page.addChosen(QVariantList{QVariantMap{{u"userId"_s, 21}, {u"name"_s, u"Nika"_s}},
                                QVariantMap{{u"userId"_s, 20}, {u"name"_s, u"Reza"_s}}});
    QVERIFY(w.waitUntil([&] { return w.navigator().depth() == depth + 1; }));
    const QList<TestRequest> posts = w.server.requestsTo("POST", u"/api/v1/rooms/81/members"_s);
    QCOMPARE(posts.size(), 1);
    // Both people go in one request, as ids only; the names stay on this side.
    QCOMPARE(posts.first().jsonObject(), (QJsonObject{{"user_ids", QJsonArray{21, 20}}}));
    NavRoute* dialog = w.navigator().top();
    QCOMPARE(dialog->kind(), NavRoute::Kind::Dialog);
    QCOMPARE(dialog->value(u"message"_s).toString(),
             u"Not added because of their privacy settings: Reza. You can send them the invite "
             u"link."_s);
    QTest::qWait(100);
    // With the dialog still open only the first read has been made. Reading earlier would change
    // the list behind it.
    QCOMPARE(reads(w), 1);
    dialog->close(true);
    // Five seeded members and Nika make six; Reza was not added.
    QVERIFY(w.waitUntil([&] { return page.rows()->rowCount() == 6; }));
    QCOMPARE(reads(w), 2);
    QCOMPARE(shownNames(page.rows()).last(), u"Nika"_s);
  }

  void nothingChosen()
  {
    SignedInWindow w;
    seed(w, u"owner"_s);
    MembersModel page;
    page.setRoomId(kRoom);
    page.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return page.rows()->rowCount() == 5; }));
    // Neither an empty choice nor an entry without an id may reach the server. With no addition
    // there is no reason to read the list again either, so the count stays at 1.
    page.addChosen({});
    page.addChosen(QVariantList{QVariantMap{{u"name"_s, u"No id"_s}}});
    QTest::qWait(150);
    QVERIFY(w.server.requestsTo("POST", u"/api/v1/rooms/81/members"_s).isEmpty());
    QCOMPARE(reads(w), 1);
  }

  void failedAddition_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("toast");
    // The reason is taken from the error's code. The message "x" appears in none of the expected
    // toasts, so showing the server's own text would fail the test.
    const QJsonObject full{{"error", QJsonObject{{"code", "limit_reached"}, {"message", "x"}}}};
    const QJsonObject other{{"error", QJsonObject{{"code", "internal"}, {"message", "x"}}}};
    // Here "error" is a plain text instead of an object with a code, and the model has to
    // understand both shapes.
    const QJsonObject federated{{"error", "org_unreachable"}};
    QTest::newRow("full") << u"en"_s << 403 << full << u"This group is full"_s;
    QTest::newRow("full, Persian") << u"fa"_s << 403 << full << u"ظرفیت این گروه پر است"_s;
    QTest::newRow("federation")
        << u"en"_s << 502 << federated
        << u"Their organisation's server cannot be reached right now. Try again in a little "
           u"while."_s;
    QTest::newRow("other") << u"en"_s << 500 << other << u"Something went wrong"_s;
    QTest::newRow("other, Persian") << u"fa"_s << 500 << other << u"مشکلی پیش آمد"_s;
  }
  void failedAddition()
  {
    QFETCH(QString, language);
    QFETCH(int, status);
    QFETCH(QJsonObject, reply);
    QFETCH(QString, toast);
    SignedInWindow w({.language = language, .openers = true});
    seed(w, u"owner"_s);
    // A fixed reply takes the place of the test server's own handling of additions, so the status
    // and body are exactly those of the data row.
    w.server.reply("POST", u"/api/v1/rooms/81/members"_s, TestResponse::json(status, reply));
    MembersModel page;
    page.setRoomId(kRoom);
    page.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return page.rows()->rowCount() == 5; }));
    const int depth = w.navigator().depth();
    page.addChosen(QVariantList{QVariantMap{{u"userId"_s, 30}, {u"name"_s, u"Sam"_s}}});
    // A failed addition reads the list again as well. The toast is checked as soon as that request
    // has arrived, so it has to be shown by then.
    QVERIFY(w.waitUntil([&] { return reads(w) == 2; }));
    QCOMPARE(w.scope.read(toastsProvider).message(), toast);
    // The depth is unchanged: a failure is told by a toast alone, with no dialog.
    QCOMPARE(w.navigator().depth(), depth);
  }

  // The full group of the test server: its limit refuses the addition, and the list is read
  // again unchanged.
  void fullGroup()
  {
    SignedInWindow w({.openers = true});
    seed(w, u"owner"_s);
    // Five members are already in the room, so a limit of 5 leaves no place for a sixth. Unlike in
    // failedAddition(), the refusal comes from the test server's own rule.
    w.world.memberLimit = 5;
    MembersModel page;
    page.setRoomId(kRoom);
    page.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return page.rows()->rowCount() == 5; }));
    page.addChosen(QVariantList{QVariantMap{{u"userId"_s, 30}, {u"name"_s, u"Sam"_s}}});
    QVERIFY(w.waitUntil([&] { return reads(w) == 2; }));
    QCOMPARE(w.scope.read(toastsProvider).message(), u"This group is full"_s);
    // The row count was 5 before as well, so the second reply needs time to land before the count
    // proves anything.
    QTest::qWait(100);
    QCOMPARE(page.rows()->rowCount(), 5);
  }

  void failedReadEmptiesTheList()
  {
    SignedInWindow w;
    seed(w, u"owner"_s);
    MembersModel page;
    QAbstractItemModelTester tester(page.rows(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    page.setRoomId(kRoom);
    page.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return page.rows()->rowCount() == 5; }));
    // Set only after the first read has filled the list, so the failure has five rows to clear.
    w.server.reply("GET", u"/api/v1/rooms/81/members"_s, TestResponse::malformedBody());
    page.load();
    QVERIFY(w.waitUntil([&] { return page.rows()->rowCount() == 0; }));
    // A failed read must end the loading state too, or the page would go on waiting.
    QVERIFY(!page.loading());
    QVERIFY(page.memberIds().isEmpty());
    QCOMPARE(page.error(), QString()); // no message
    // A reply that is not a list is a failure too.
    w.server.reply("GET", u"/api/v1/rooms/81/members"_s,
                   TestResponse::json(200, QJsonObject{{"members", QJsonArray{}}}));
    page.setSearch(u"a"_s);
    page.load();
    // The third read: one on attaching, one with the broken body and this one. The list is already
    // empty, so the wait below lets the reply land before the test checks that it added no rows.
    QVERIFY(w.waitUntil([&] { return reads(w) == 3; }));
    QTest::qWait(100);
    QCOMPARE(page.rows()->rowCount(), 0);
  }

  // A row's dot follows the local users row of its member: on when the row says online.
  void onlineFollowsTheUsersRow()
  {
    SignedInWindow w;
    // A direct room whose peer is 12 is what puts that person into the local users table when the
    // rooms are refreshed. Id 77 appears in no room here.
    w.world.addRoom({{"id", 5}, {"type", "dm"}, {"peer_id", 12}, {"peer_name", "Bahar"}});
    await(w.repo()->refreshRooms());
    MemberOnline dot;
    dot.setUserIdValue(12);
    dot.attach(w.scope);
    MemberOnline stranger;
    stranger.setUserIdValue(77);
    stranger.attach(w.scope);
    // Made after attaching, so it counts only changes from here on.
    QSignalSpy changed(&dot, &MemberOnline::onlineChanged);
    QTest::qWait(100);
    QVERIFY(!dot.online());
    w.world.setOnline(12, true);
    await(w.repo()->refreshOnline());
    QVERIFY(w.waitUntil([&] { return dot.online(); }));
    w.world.setOnline(12, false);
    await(w.repo()->refreshOnline());
    QVERIFY(w.waitUntil([&] { return !dot.online(); }));
    // One signal for going online and one for going offline; repeating the same state must not add
    // more.
    QCOMPARE(changed.size(), 2);
    QVERIFY(!stranger.online());
    // Another person: the dot follows the new row.
    w.world.setOnline(12, true);
    await(w.repo()->refreshOnline());
    QVERIFY(w.waitUntil([&] { return dot.online(); }));
    // The dot is on at this point. Changing the person must turn it off at once, without waiting
    // for a refresh, or the new row would briefly show someone else's state.
    dot.setUserIdValue(77);
    QVERIFY(!dot.online());
  }

  // The page goes while its read, its change and its addition are still on their way.
  void repliesAfterThePageWent()
  {
    SignedInWindow w({.openers = true});
    seed(w, u"owner"_s);
    // Held by pointer so that it can be destroyed in the middle of the test, while the window and
    // its server live on.
    auto page = std::make_unique<MembersModel>();
    page->setRoomId(kRoom);
    page->attach(w.scope);
    QVERIFY(w.waitUntil([&] { return page->rows()->rowCount() == 5; }));
    w.server.reply("GET", u"/api/v1/rooms/81/members"_s,
                   TestResponse::json(200, QJsonArray{}).withDelay(200));
    // A name in "not_added" is what opens the dialog while the page lives, so a late reply that
    // was still acted on would show as a deeper navigator.
    w.server.reply(
        "POST", u"/api/v1/rooms/81/members"_s,
        TestResponse::json(200, QJsonObject{{"not_added", QJsonArray{"Reza"}}}).withDelay(200));
    page->load();
    page->addChosen(QVariantList{QVariantMap{{u"userId"_s, 30}, {u"name"_s, u"Sam"_s}}});
    const int depth = w.navigator().depth();
    // Both replies are held back for 200 ms, so the model is gone before either arrives. The 400
    // ms wait then lets them land, and touching the destroyed model could crash the test here.
    page.reset();
    QTest::qWait(400);
    QCOMPARE(w.navigator().depth(), depth);
  }
};

// Supplies main() and runs the private slots, each once per row of its _data function where it has
// one. The .moc include has to follow because a class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TestMembers)
#include "tst_members.moc"
