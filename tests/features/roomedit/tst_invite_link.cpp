// Invite links against the loopback server: the switch (PATCH {invite_active}, the page
// following the row read again), a new link (the shown and copied link carrying the new key),
// copying, failures saying "Something went wrong"; and the invite screen's Open (a member: no
// join request) versus Join (the joined room stored before its chat opens), with previews
// missing their name or count and a failed join.

#include "await.h"
#include "chat/chat_repository.h"
#include "features/invite/qml/invite_model.h"
#include "features/roomedit/qml/invite_link_model.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"
#include "support/worlds/room_admin_world.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

// Lets a TestResponse travel in a test data column. The macro has to stand at global scope, ahead
// of the addColumn and QFETCH that use the type.
Q_DECLARE_METATYPE(quorel::test::TestResponse)

namespace {

constexpr qint64 kRoom = 71;

// A signed-in window whose server holds one room owned by the user, with key ORCHARD1 and its link
// switched on. Each test row builds its own, so no state carries over.
struct Rig
{
  // The admin world is built on `w.world`, so `w` must be initialised first. It is also handed
  // that world as its last argument and is not deleted here.
  explicit Rig(const QString& language = u"en"_s)
      : w({.language = language})
      , admin(*new RoomAdminWorld(w.world, {}, true, &w.world))
  {
    w.world.addRoom({{"id", kRoom},
                     {"type", "group"},
                     {"name", "Orchard crew"},
                     {"role", "owner"},
                     {"member_count", 3},
                     {"invite_key", "ORCHARD1"},
                     {"invite_active", true}});
    // These tests load no QML, so the rig registers the toast host itself; toast() reads from the
    // same provider.
    w.scope.read(toastsProvider).addHost();
    // Puts the room's row in the local cache before a model asks for it.
    await(w.repo()->refreshRoom(kRoom));
  }

  QString toast() { return w.scope.read(toastsProvider).message(); }

  std::unique_ptr<InviteLinkModel> page()
  {
    // The model gets its scope before its room id, as it has to find the repository through the
    // scope. On a timeout the caller receives null and must check for it.
    auto model = std::make_unique<InviteLinkModel>();
    model->attach(w.scope);
    model->setRoomId(kRoom);
    if (!w.waitUntil([&] { return model->ready(); }))
      return nullptr;
    return model;
  }

  QString link(const QString& key) const { return w.base() + u"/invite/"_s + key; }

  // Keep `w` above `admin`: members are initialised in declaration order, and `admin` is made from
  // `w`.
  SignedInWindow w;
  RoomAdminWorld& admin;
};

} // namespace

// The models are driven directly, without their pages, and checked from three sides: their own
// properties, what the server received, and what the local cache holds.
class TestInviteLink : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void switchFollowsTheRow()
  {
    Rig rig;
    auto page = rig.page();
    QVERIFY(page);
    QVERIFY(page->active());
    QVERIFY(page->linkShown());
    QCOMPARE(page->link(), rig.link(u"ORCHARD1"_s));

    page->setActive(false);
    // The switch follows the row read again, not the tap.
    QVERIFY(page->active());
    QVERIFY(rig.w.waitUntil([&] { return !page->active(); }));
    QVERIFY(!page->linkShown());
    // One patch, with the single field. The raw body is compared as well, so an extra field or a
    // different spelling would show.
    QCOMPARE(rig.admin.patches(kRoom), QList<QJsonObject>({{{"invite_active", false}}}));
    QCOMPARE(rig.w.server.requestsTo("PATCH", u"/api/v1/rooms/%1"_s.arg(kRoom)).last().body,
             QByteArray(R"({"invite_active":false})"));
    // Off, there is nothing to copy or replace.
    page->rotate();
    page->copy();
    // A request that must not happen cannot be waited for, so a short pause gives a wrong one time
    // to arrive.
    QTest::qWait(50);
    QCOMPARE(rig.admin.rotations(kRoom), 0);
    QCOMPARE(rig.toast(), QString());

    page->setActive(true);
    QVERIFY(rig.w.waitUntil([&] { return page->linkShown(); }));
    // Switching off and on again keeps the old key; rotate() is what replaces it.
    QCOMPARE(page->link(), rig.link(u"ORCHARD1"_s));
  }

  void newLinkIsCopied()
  {
    Rig rig(u"fa"_s);
    auto page = rig.page();
    QVERIFY(page);
    page->rotate();
    // The new key is made on the server's side, so the test waits for the link to differ from the
    // old one and then reads the key from the server's record.
    QVERIFY(rig.w.waitUntil([&] { return page->link() != rig.link(u"ORCHARD1"_s); }));
    const QString key = rig.w.world.roomRecord(kRoom).value("invite_key").toString();
    QVERIFY(key != u"ORCHARD1");
    QCOMPARE(page->link(), rig.link(key));
    QCOMPARE(rig.admin.rotations(kRoom), 1);
    QCOMPARE(rig.toast(), QString()); // done without a word
    page->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), rig.link(key));
    QCOMPARE(rig.toast(), u"لینک کپی شد"_s);
  }

  void failuresSaySo_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("rotate");
    QTest::addColumn<TestResponse>("answer");
    QTest::addColumn<QString>("toast");
    QTest::newRow("switch refused")
        << u"en"_s << false << TestResponse::error(403, u"forbidden"_s, u"no"_s)
        << u"Something went wrong"_s;
    // The status is 200 but the answer is cut off at byte 0, so the failure comes from the
    // connection and not from a status code.
    QTest::newRow("switch without an answer, fa")
        << u"fa"_s << false << TestResponse::json(200, QJsonObject{}).cutOff(0)
        << u"مشکلی پیش آمد"_s;
    QTest::newRow("new link refused")
        << u"en"_s << true << TestResponse::error(500, u"boom"_s, u"boom"_s)
        << u"Something went wrong"_s;
    // A 200 is not enough: an object without the expected content counts as a failure too.
    QTest::newRow("new link of the wrong shape")
        << u"en"_s << true << TestResponse::json(200, QJsonObject{{"key", "x"}})
        << u"Something went wrong"_s;
  }

  void failuresSaySo()
  {
    QFETCH(QString, language);
    QFETCH(bool, rotate);
    QFETCH(TestResponse, answer);
    QFETCH(QString, toast);
    Rig rig(language);
    auto page = rig.page();
    QVERIFY(page);
    // The failing answer is put in place before the action that will meet it.
    if (rotate) {
      rig.admin.failRotate = answer;
      page->rotate();
    } else {
      rig.admin.failPatch = answer;
      page->setActive(false);
    }
    QVERIFY(rig.w.waitUntil([&] { return !rig.toast().isEmpty(); }, 10000));
    QCOMPARE(rig.toast(), toast);
    // After a failure the page still shows what it had: the switch on and the old link.
    QVERIFY(page->active());
    QCOMPARE(page->link(), rig.link(u"ORCHARD1"_s));
  }

  // Open for a member (no join), Join otherwise (the room stored, then opened).
  void openOrJoin_data()
  {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("members");
    QTest::addColumn<bool>("member");
    QTest::addColumn<qint64>("room");
    // The `room` column is qint64 and QtTest checks the type of streamed data, hence the typed
    // constant here and the qint64(72) and qint64(73) below.
    QTest::newRow("member: Open") << u"ORCHARD1"_s << u"Orchard crew"_s << u"3 members"_s << true
                                  << kRoom;
    QTest::newRow("outsider: Join")
        << u"BOOK22"_s << u"Book club"_s << u"1,204 members"_s << false << qint64(72);
    // The preview of BARE3 holds nothing but an id: the name is then empty and the missing count
    // reads as 0.
    QTest::newRow("no name, no count")
        << u"BARE3"_s << QString() << u"0 members"_s << false << qint64(73);
  }

  void openOrJoin()
  {
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, members);
    QFETCH(bool, member);
    QFETCH(qint64, room);
    Rig rig;
    // Both outside rooms exist in every row and `key` picks the one previewed. The count 1204 is
    // expected back with a thousands separator, "1,204 members".
    rig.admin.addOutsideRoom(u"BOOK22"_s, {{"id", 72},
                                           {"type", "group"},
                                           {"name", "Book club"},
                                           {"member_count", 1204},
                                           {"description", "One book a month."}});
    rig.admin.addOutsideRoom(u"BARE3"_s, {{"id", 73}});
    InviteModel invite;
    invite.attach(rig.w.scope);
    invite.setKey(key);
    QVERIFY(rig.w.waitUntil([&] { return invite.loaded(); }));
    QCOMPARE(invite.name(), name);
    QCOMPARE(invite.members(), members);
    QCOMPARE(invite.member(), member);
    // The same call serves members and outsiders; the difference shows in the number of join
    // requests, 0 or 1.
    invite.open();
    const QString path = u"/rooms/%1"_s.arg(room);
    // The row is looked up as soon as the location changes, with no further wait, so it has to be
    // stored before the chat opens.
    QVERIFY(rig.w.waitUntil([&] { return rig.w.router().location() == path; }));
    QCOMPARE(rig.w.server.requestsTo("POST", u"/api/v1/invites/%1/join"_s.arg(key)).size(),
             member ? 0 : 1);
    // The joined room is in the cache.
    const std::optional<db::Room> row = await(rig.w.repo()->db().room(room));
    QVERIFY(row);
    QVERIFY(rig.w.world.hasRoom(room));
  }

  void failedJoinOrPreview_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("invalid");
    QTest::newRow("join refused") << u"en"_s << u"BOOK22"_s << u"Something went wrong"_s << false;
    QTest::newRow("join refused, fa") << u"fa"_s << u"BOOK22"_s << u"مشکلی پیش آمد"_s << false;
    QTest::newRow("unknown link") << u"en"_s << u"NOPE"_s << QString() << true;
  }

  void failedJoinOrPreview()
  {
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(QString, error);
    QFETCH(bool, invalid);
    Rig rig(language);
    rig.admin.addOutsideRoom(u"BOOK22"_s, {{"id", 72}, {"name", "Book club"}});
    // Set for the unknown link too, where it plays no part: that row ends at its failed preview.
    rig.admin.failJoin = TestResponse::error(429, u"slow_down"_s, u"later"_s);
    InviteModel invite;
    invite.attach(rig.w.scope);
    invite.setKey(key);
    // Either outcome ends the wait, so the unknown link does not have to run into the timeout.
    QVERIFY(rig.w.waitUntil([&] { return invite.loaded() || invite.failed(); }));
    QCOMPARE(invite.failed(), invalid);
    if (invalid)
      return;
    invite.open();
    QVERIFY(rig.w.waitUntil([&] { return !invite.error().isEmpty(); }));
    QCOMPARE(invite.error(), error);
    QVERIFY(!invite.busy());
    // A refused join leaves no trace, neither a membership on the server nor a row in the cache.
    QVERIFY(!rig.w.world.hasRoom(72));
    QVERIFY(!await(rig.w.repo()->db().room(72)));
  }
};

// The full main, not the guiless one: the clipboard needs a QGuiApplication.
QTEST_MAIN(TestInviteLink)
#include "tst_invite_link.moc"
