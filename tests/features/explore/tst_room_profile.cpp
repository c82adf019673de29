// A room's public profile and a community's page against the loopback server: where the
// preview leads (the chat, the public preview, the owner's page, the community, the channel
// profile, the failed page), previews of the wrong shape, a late reply for another room,
// following and joining one request at a time, "New post" with and without a join, the
// Settings action following the cached role, and the community marker's rule for post cards;
// and the pure rules beneath: the follower count and the statistics line.

#include "await.h"
#include "chat/api/post_records.h"
#include "chat/api/rooms_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/explore/qml/community_page_model.h"
#include "features/explore/qml/room_profile_model.h"
#include "features/explore/room_profile.h"
#include "features/feed/qml/posts_of_room.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "platform/push_service.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"
#include "ui/view_shots.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kGroup = 20;
constexpr qint64 kChannel = 21;
constexpr qint64 kPersonal = 22;
constexpr qint64 kOwnerless = 23;
constexpr qint64 kWalks = 30;
constexpr qint64 kReaders = 31;

const SEn kEn;
const SFa kFa;

QString roomToast(SignedInWindow& w)
{
  return w.scope.read(toastsProvider).message();
}

std::unique_ptr<RoomProfileModel> roomModel(SignedInWindow& w, qint64 room)
{
  auto model = std::make_unique<RoomProfileModel>();
  model->setRoomIdValue(double(room));
  model->attach(w.scope);
  return model;
}

std::unique_ptr<CommunityPageModel> communityModel(SignedInWindow& w, qint64 room)
{
  auto model = std::make_unique<CommunityPageModel>();
  model->setRoomIdValue(double(room));
  model->attach(w.scope);
  return model;
}

/// The walks (followed), the readers (not followed), with their rules.
void seedCommunities(ExploreWorld& explore)
{
  explore.addRoom({{"id", kWalks},
                   {"type", "community"},
                   {"name", "Walks"},
                   {"rules", "Be kind"},
                   {"member_count", 1500},
                   {"online", 12}},
                  true);
  explore.addRoom({{"id", kReaders},
                   {"type", "community"},
                   {"name", "Readers"},
                   {"rules", "Read first"},
                   {"member_count", 40}});
}

QSharedPointer<Post> postOf(qint64 room, const QString& type, qint64 home = 0)
{
  QJsonObject o{
      {"room_id", room}, {"room_type", type}, {"message", QJsonObject{{"seq", 1}, {"body", "hi"}}}};
  if (home)
    o.insert("home_id", home);
  return Post::fromJson(o, QDateTime::currentDateTimeUtc());
}

} // namespace

class TestRoomProfile : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // ---- where a preview leads ----

  void dispatch_data()
  {
    QTest::addColumn<QJsonObject>("room");
    QTest::addColumn<bool>("follows");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("page");
    QTest::addColumn<double>("owner");
    QTest::newRow("group, a member") << QJsonObject{{"id", kGroup}, {"type", "group"}} << true
                                     << u"/rooms/20"_s << u"waiting"_s << 0.0;
    QTest::newRow("group, not a member") << QJsonObject{{"id", kGroup}, {"type", "group"}} << false
                                         << u"/preview/20"_s << u"waiting"_s << 0.0;
    QTest::newRow("channel, a member") << QJsonObject{{"id", kChannel}, {"type", "channel"}} << true
                                       << u"/rooms/21"_s << u"waiting"_s << 0.0;
    QTest::newRow("channel, not a member") << QJsonObject{{"id", kChannel}, {"type", "channel"}}
                                           << false << u"/preview/21"_s << u"waiting"_s << 0.0;
    QTest::newRow("personal with its owner")
        << QJsonObject{{"id", kPersonal}, {"type", "channel"}, {"personal_of", 46}} << false
        << QString() << u"person"_s << 46.0;
    QTest::newRow("personal without an owner")
        << QJsonObject{{"id", kOwnerless}, {"type", "channel"}, {"personal", true}} << false
        << QString() << u"channel"_s << 0.0;
    QTest::newRow("community") << QJsonObject{{"id", kWalks}, {"type", "community"}} << false
                               << QString() << u"community"_s << 0.0;
  }
  void dispatch()
  {
    QFETCH(QJsonObject, room);
    QFETCH(bool, follows);
    QFETCH(QString, location);
    QFETCH(QString, page);
    QFETCH(double, owner);
    SignedInWindow w;
    ExploreWorld explore(w.world);
    explore.addRoom(room, follows);
    const qint64 id = room.value("id").toInteger();
    auto m = roomModel(w, id);
    QCOMPARE(m->page(), u"waiting"_s);
    if (!location.isEmpty()) {
      QVERIFY(w.waitUntil([&] { return w.router().location() == location; }));
      // The preview is not kept: the page moves on.
      QCOMPARE(m->page(), page);
      return;
    }
    QVERIFY(w.waitUntil([&] { return m->page() == page; }));
    QCOMPARE(m->ownerId(), owner);
    QCOMPARE(w.router().location(), QString());
  }

  // A failed request, and previews that are no object, show the failed page.
  void failedPage_data()
  {
    QTest::addColumn<QJsonValue>("body");
    QTest::newRow("500") << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("a list") << QJsonValue(QJsonArray{1, 2});
    QTest::newRow("a text") << QJsonValue(u"room"_s);
    QTest::newRow("null") << QJsonValue();
  }
  void failedPage()
  {
    QFETCH(QJsonValue, body);
    SignedInWindow w;
    ExploreWorld explore(w.world);
    explore.addRoom({{"id", kChannel}, {"type", "channel"}, {"personal", true}});
    if (body.isUndefined())
      explore.failPreview = TestResponse::error(500, u"boom"_s, u"Down"_s);
    else
      explore.previewBody = body;
    auto m = roomModel(w, kChannel);
    QVERIFY(w.waitUntil([&] { return m->page() == u"failed"_s; }));
    QCOMPARE(m->title(), QString());
    auto c = communityModel(w, kChannel);
    QVERIFY(w.waitUntil([&] { return c->phase() == u"failed"_s; }));
  }

  // Members of the wrong type read as absent: the channel profile with zero counts, never an
  // address built from them. A failed reload keeps the preview.
  void badMembers()
  {
    SignedInWindow w;
    ExploreWorld explore(w.world);
    explore.previewBody = QJsonObject{{"member_count", "12"},
                                      {"owner_id", "46"},
                                      {"personal", true},
                                      {"name", 5},
                                      {"category", QJsonArray{}}};
    auto m = roomModel(w, kChannel);
    QVERIFY(w.waitUntil([&] { return m->page() == u"channel"_s; }));
    QCOMPARE(m->followers(), 0.0);
    QCOMPARE(m->ownerId(), 0.0);
    QCOMPARE(m->title(), QString());
    QCOMPARE(m->topic(), QString());
    QCOMPARE(w.router().location(), QString());
    for (const QJsonValue& owner : {QJsonValue(0), QJsonValue(-3), QJsonValue(4.5)})
      QVERIFY(!roomprofile::roomFacts({{"personal", true}, {"owner_id", owner}}).ownerId);
    QVERIFY(!roomprofile::roomRedirect(0, roomprofile::roomFacts({{"type", "group"}})));
    // A missing type stays on the profile.
    QCOMPARE(roomprofile::roomPageOf(roomprofile::roomFacts({})), roomprofile::RoomPage::channel);

    explore.failPreview = TestResponse::error(500, u"boom"_s, u"Down"_s);
    const int asked = int(w.server.requestsTo("GET", u"/api/v1/rooms/21/preview"_s).size());
    m->reload();
    QVERIFY(w.waitUntil(
        [&] { return w.server.requestsTo("GET", u"/api/v1/rooms/21/preview"_s).size() > asked; }));
    QTest::qWait(50);
    QCOMPARE(m->page(), u"channel"_s);
  }

  // A reply for the room shown before is dropped.
  void lateReplyDropped()
  {
    SignedInWindow w;
    ExploreWorld explore(w.world);
    explore.addRoom({{"id", kOwnerless}, {"type", "channel"}, {"personal", true}, {"name", "B"}});
    bool release = false;
    w.server.once(
        "GET", u"/api/v1/rooms/22/preview"_s,
        TestResponse::json(200, QJsonObject{{"type", "channel"}, {"personal", true}, {"name", "A"}})
            .heldUntil([&] { return release; }));
    auto m = roomModel(w, kPersonal);
    QVERIFY(w.server.waitForRequest("GET", u"/api/v1/rooms/22/preview"_s));
    m->setRoomIdValue(double(kOwnerless));
    QCOMPARE(m->page(), u"waiting"_s);
    QVERIFY(w.waitUntil([&] { return m->title() == u"B"_s; }));
    release = true;
    QTest::qWait(100);
    QCOMPARE(m->title(), u"B"_s);
  }

  // A page made while the session is being replaced finds no repository yet: it asks
  // nothing, and loads once the new repository comes, whether it builds it itself or another
  // screen does first. A page that goes before then leaves nothing behind.
  void withoutRepositoryLoadsWhenOneComes_data()
  {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("community");
    for (const bool community : {false, true}) {
      const char* page = community ? "community" : "profile";
      QTest::addRow("%s, nobody else reads it", page) << u"alone"_s << community;
      QTest::addRow("%s, another screen builds it", page) << u"read"_s << community;
      QTest::addRow("%s, the page goes first", page) << u"gone"_s << community;
    }
  }
  void withoutRepositoryLoadsWhenOneComes()
  {
    QFETCH(QString, how);
    QFETCH(bool, community);
    SignedInWindow w;
    ExploreWorld explore(w.world);
    seedCommunities(explore);
    const QString path = u"/api/v1/rooms/30/preview"_s;
    // Between the old account's repository and the new one's.
    w.scope.override(repositoryProvider, std::make_unique<AccountRepository>());
    std::unique_ptr<RoomProfileModel> room;
    std::unique_ptr<CommunityPageModel> page;
    if (community)
      page = communityModel(w, kWalks);
    else
      room = roomModel(w, kWalks);
    QTest::qWait(20);
    QVERIFY(w.server.requestsTo("GET", path).isEmpty());
    w.scope.invalidate(repositoryProvider);
    if (how == u"read"_s)
      QVERIFY(w.scope.read(repositoryProvider).get());
    if (how == u"gone"_s) {
      room.reset();
      page.reset();
      QVERIFY(w.waitUntil([&] { return w.scope.read(repositoryProvider).get() != nullptr; }));
      QCoreApplication::processEvents();
      QVERIFY(w.server.requestsTo("GET", path).isEmpty());
      return;
    }
    QVERIFY(w.waitUntil(
        [&] { return community ? page->phase() == u"page"_s : room->page() == u"community"_s; }));
    QCOMPARE(int(w.server.requestsTo("GET", path).size()), 1);
  }

  // ---- the channel profile ----

  void followerCount_data()
  {
    QTest::addColumn<QJsonObject>("preview");
    QTest::addColumn<qint64>("followers");
    QTest::newRow("absent") << QJsonObject{} << qint64(0);
    QTest::newRow("0") << QJsonObject{{"member_count", 0}} << qint64(0);
    QTest::newRow("1") << QJsonObject{{"member_count", 1}} << qint64(0);
    QTest::newRow("10") << QJsonObject{{"member_count", 10}} << qint64(9);
  }
  void followerCount()
  {
    QFETCH(QJsonObject, preview);
    QFETCH(qint64, followers);
    QCOMPARE(roomprofile::followerCount(roomprofile::roomFacts(preview)), followers);
  }

  // While a follow runs the button is busy and a second press starts nothing; the reloaded
  // preview turns it into Following. A failed follow says so and leaves the page.
  void followBusy()
  {
    SignedInWindow w;
    w.scope.read(toastsProvider).addHost();
    ExploreWorld explore(w.world);
    explore.addRoom({{"id", kOwnerless},
                     {"type", "channel"},
                     {"personal", true},
                     {"member_count", 10},
                     {"category", "art"}});
    auto m = roomModel(w, kOwnerless);
    QVERIFY(w.waitUntil([&] { return m->page() == u"channel"_s; }));
    QCOMPARE(m->followers(), 9.0);
    QCOMPARE(m->topic(), u"Art"_s);
    QVERIFY(!m->following());
    QVERIFY2(m->link().contains(u"23"_s), qPrintable(m->link()));
    bool release = false;
    w.server.once(
        "POST", u"/api/v1/explore/rooms/23/follow"_s,
        TestResponse::json(200, QJsonObject{{"ok", true}}).heldUntil([&] { return release; }));
    m->follow();
    QVERIFY(m->followBusy());
    m->follow();
    QVERIFY(w.server.waitForRequest("POST", u"/api/v1/explore/rooms/23/follow"_s));
    // The held answer did not follow: the world is told here, as the server would be.
    explore.addRoom(explore.previewOf(kOwnerless), true);
    release = true;
    QVERIFY(w.waitUntil([&] { return !m->followBusy() && m->following(); }));
    QCOMPARE(w.server.requestsTo("POST", u"/api/v1/explore/rooms/23/follow"_s).size(), 1);

    w.server.once("POST", u"/api/v1/explore/rooms/23/follow"_s,
                  TestResponse::error(500, u"boom"_s, u"Down"_s));
    m->follow();
    QVERIFY(w.waitUntil([&] { return !m->followBusy() && !roomToast(w).isEmpty(); }));
    QCOMPARE(roomToast(w), u"Something went wrong"_s);
    QCOMPARE(m->page(), u"channel"_s);
  }

  // ---- the community page ----

  void stats_data()
  {
    QTest::addColumn<QJsonObject>("preview");
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("line");
    QTest::newRow("online absent") << QJsonObject{{"member_count", 40}} << false << u"40 members"_s;
    QTest::newRow("online 0") << QJsonObject{{"member_count", 40}, {"online", 0}} << false
                              << u"40 members"_s;
    QTest::newRow("1,500") << QJsonObject{{"member_count", 1500}, {"online", 3}} << false
                           << u"1.5K members · 3 online"_s;
    QTest::newRow("12,000 with a topic")
        << QJsonObject{{"member_count", 12000}, {"category", "art"}} << false
        << u"12K members · Art"_s;
    QTest::newRow("Persian") << QJsonObject{{"member_count", 1500}, {"online", 12}} << true
                             << u"۱.۵K عضو · ۱۲ آنلاین"_s;
  }
  void stats()
  {
    QFETCH(QJsonObject, preview);
    QFETCH(bool, fa);
    QFETCH(QString, line);
    const S& s = fa ? static_cast<const S&>(kFa) : static_cast<const S&>(kEn);
    QCOMPARE(roomprofile::communityStats(roomprofile::roomFacts(preview), s), line);
  }

  // Settings shows for the owner and admins of the cached row, and follows the cache.
  void settingsFollowsRole()
  {
    SignedInWindow w;
    ExploreWorld explore(w.world);
    seedCommunities(explore);
    await(w.repo()->refreshRooms());
    auto m = communityModel(w, kWalks);
    QVERIFY(w.waitUntil([&] { return m->phase() == u"page"_s; }));
    QVERIFY(!m->canManage());
    // Each role is the server's too: a room list read meanwhile agrees with the cache.
    w.world.patchRoom(kWalks, {{"role", "admin"}});
    await(w.repo()->refreshRooms());
    QVERIFY(w.waitUntil([&] { return m->canManage(); }));
    const int asked = int(w.server.requestsTo("GET", u"/api/v1/rooms/30/preview"_s).size());
    w.world.patchRoom(kWalks, {{"role", "owner"}});
    QVERIFY(await(w.repo()->db().patchRoom(kWalks, db::RoomsCompanion{.role = u"owner"_s})));
    QTest::qWait(50);
    QVERIFY(m->canManage());
    w.world.patchRoom(kWalks, {{"role", "member"}});
    QVERIFY(await(w.repo()->db().patchRoom(kWalks, db::RoomsCompanion{.role = u"member"_s})));
    QVERIFY(w.waitUntil([&] { return !m->canManage(); }));
    QCOMPARE(int(w.server.requestsTo("GET", u"/api/v1/rooms/30/preview"_s).size()), asked);
  }

  // "New post": a member's composer at once; an outsider joins first, then the composer with
  // the preview's name and rules as they were; a failed join opens nothing.
  void newPost_data()
  {
    QTest::addColumn<qint64>("room");
    QTest::addColumn<bool>("joinFails");
    QTest::addColumn<bool>("composer");
    QTest::addColumn<QString>("rules");
    QTest::newRow("member") << kWalks << false << true << u"Be kind"_s;
    QTest::newRow("outsider") << kReaders << false << true << u"Read first"_s;
    QTest::newRow("the join fails") << kReaders << true << false << QString();
  }
  void newPost()
  {
    QFETCH(qint64, room);
    QFETCH(bool, joinFails);
    QFETCH(bool, composer);
    QFETCH(QString, rules);
    SignedInWindow w;
    w.scope.read(toastsProvider).addHost();
    ExploreWorld explore(w.world);
    seedCommunities(explore);
    const QString follow = u"/api/v1/explore/rooms/%1/follow"_s.arg(room);
    if (joinFails)
      w.server.once("POST", follow, TestResponse::error(500, u"boom"_s, u"Down"_s));
    auto m = communityModel(w, room);
    const int depth = w.navigator().depth();
    // Before the preview: nothing.
    m->write();
    QTest::qWait(20);
    QCOMPARE(w.navigator().depth(), depth);
    QVERIFY(w.waitUntil([&] { return m->phase() == u"page"_s; }));
    const bool wasMember = m->member();
    // The rules change with the join: the composer keeps those of before.
    QJsonObject changed = explore.previewOf(room);
    changed.remove("member");
    changed.insert("rules", "Changed");
    explore.addRoom(changed);
    m->write();
    if (composer) {
      QVERIFY(w.waitUntil([&] { return w.navigator().depth() > depth; }));
      NavRoute* route = w.navigator().top();
      QCOMPARE(route->name(), u"postComposer"_s);
      const QVariantMap target = route->properties().value(u"target"_s).toMap();
      QCOMPARE(target.value(u"room_id"_s).toDouble(), double(room));
      QCOMPARE(target.value(u"rules"_s).toString(), rules);
      QCOMPARE(target.value(u"kind"_s).toString(), u"community"_s);
      QCOMPARE(w.server.requestsTo("POST", follow).size(), wasMember ? 0 : 1);
      // The Join button turns into Joined with the reloaded preview.
      QVERIFY(w.waitUntil([&] { return m->member(); }));
    } else {
      QVERIFY(w.waitUntil([&] { return !m->joinBusy() && !roomToast(w).isEmpty(); }));
      QCOMPARE(roomToast(w), u"Something went wrong"_s);
      QTest::qWait(50);
      QCOMPARE(w.navigator().depth(), depth);
      QVERIFY(!m->member());
    }
  }

  // A page closed while its join runs opens no composer; a second press waits for the first.
  void closedDuringJoin()
  {
    SignedInWindow w;
    ExploreWorld explore(w.world);
    seedCommunities(explore);
    bool release = false;
    w.server.once(
        "POST", u"/api/v1/explore/rooms/31/follow"_s,
        TestResponse::json(200, QJsonObject{{"ok", true}}).heldUntil([&] { return release; }));
    auto m = communityModel(w, kReaders);
    QVERIFY(w.waitUntil([&] { return m->phase() == u"page"_s; }));
    const int depth = w.navigator().depth();
    m->write();
    QVERIFY(m->joinBusy());
    m->join();
    QVERIFY(w.server.waitForRequest("POST", u"/api/v1/explore/rooms/31/follow"_s));
    m.reset();
    release = true;
    QVERIFY(w.waitUntil([&] {
      return w.server.requestsTo("POST", u"/api/v1/explore/rooms/31/follow"_s).size() == 1;
    }));
    QTest::qWait(150);
    QCOMPARE(w.navigator().depth(), depth);
  }

  // ---- the community marker ----

  void postsOfRoomHome_data()
  {
    QTest::addColumn<qint64>("postRoom");
    QTest::addColumn<QString>("type");
    QTest::addColumn<qint64>("home");
    QTest::addColumn<qint64>("marker");
    QTest::addColumn<bool>("atHome");
    QTest::newRow("no marker") << kWalks << u"community"_s << qint64(0) << qint64(0) << false;
    QTest::newRow("its own community") << kWalks << u"community"_s << qint64(0) << kWalks << true;
    QTest::newRow("its home community")
        << qint64(900) << u"community"_s << kWalks << kWalks << true;
    QTest::newRow("another community")
        << kReaders << u"community"_s << qint64(0) << kWalks << false;
    QTest::newRow("a channel post") << kWalks << u"channel"_s << qint64(0) << kWalks << false;
  }
  void postsOfRoomHome()
  {
    QFETCH(qint64, postRoom);
    QFETCH(QString, type);
    QFETCH(qint64, home);
    QFETCH(qint64, marker);
    QFETCH(bool, atHome);
    const QSharedPointer<Post> post = postOf(postRoom, type, home);
    QVERIFY(post);
    QCOMPARE(PostsOfRoom::home(*post, marker), atHome);

    // The same through the items: a card below a marker (two items down) reads it.
    QQuickItem root;
    PostsOfRoom mark(&root);
    mark.setRoomIdValue(double(marker));
    QQuickItem middle;
    QQuickItem card;
    card.setParentItem(&middle);
    auto* attached = PostsOfRoom::qmlAttachedProperties(&card);
    attached->setPost(QVariant::fromValue(post));
    QCOMPARE(attached->home(), false);
    QSignalSpy told(attached, &PostsOfRoomAttached::changed);
    middle.setParentItem(marker ? static_cast<QQuickItem*>(&mark) : &root);
    QCOMPARE(attached->home(), atHome);
    QCOMPARE(attached->roomIdValue(), double(marker));
    // The same room again tells nobody.
    told.clear();
    mark.setRoomIdValue(double(marker));
    QCOMPARE(told.size(), 0);
    card.setParentItem(nullptr);
  }

  // ---- what the router reads stays as it was ----

  void routerKindUnchanged()
  {
    const RoomPreview p = RoomPreview::fromJson(QJsonObject{
        {"type", "channel"}, {"personal", true}, {"owner_id", 46}, {"category", "art"}});
    QCOMPARE(p.type, std::optional<QString>(u"channel"_s));
    QVERIFY(p.personal);
    QCOMPARE(p.ownerId, std::optional<qint64>(46));
    QCOMPARE(p.category, u"art"_s);
    QCOMPARE(p.record.value("owner_id").toInteger(), 46);
    const RoomPreview bare = RoomPreview::fromJson(QJsonObject{{"owner_id", "46"}});
    QVERIFY(!bare.type);
    QVERIFY(!bare.ownerId);
  }
};

QTEST_MAIN(TestRoomProfile)
#include "tst_room_profile.moc"
