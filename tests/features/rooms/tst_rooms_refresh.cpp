// Pull to refresh on the chats list against the loopback server: the rooms are read again and
// then the promotions, one after the other, and the list hears that it is over only once both
// are in; a refused read of the rooms ends it there, the promotions left as they were. The
// story feed of the strip above the list reloads beside them.

#include "features/promos/promos.h"
#include "features/rooms/qml/rooms_model.h"
#include "features/stories/stories.h"
#include "support/signed_in_window.h"
#include "support/worlds/social_world.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

class TestRoomsRefresh : public QObject
{
  Q_OBJECT

private slots:
  void cleanup() { db::detail::waitForAbandonedWorkers(5000); }

  void reloadsRoomsThenPromotions_data()
  {
    QTest::addColumn<bool>("roomsRefused");
    QTest::newRow("rooms read") << false;
    QTest::newRow("rooms refused") << true;
  }
  void reloadsRoomsThenPromotions()
  {
    QFETCH(bool, roomsRefused);
    SignedInWindow w;
    w.world.addRoom({{"id", 70}, {"name", "Design team"}});
    int sponsor = 1;
    w.server.route("GET", u"/api/v1/promos"_s, [&](const TestRequest&) {
      TestResponse answer = TestResponse::json(
          200, QJsonObject{{"banners", QJsonArray{}},
                           {"popups", QJsonArray{}},
                           {"sponsor", QJsonObject{{"id", sponsor}, {"title", "Sponsored"}}}});
      answer.delayMs = 200;
      return answer;
    });
    const auto sponsorShown = [&] {
      const std::optional<Promos>& now = w.scope.read(promosProvider).value();
      return now && now->sponsor ? now->sponsor->id : 0;
    };
    QVERIFY(w.waitUntil([&] { return sponsorShown() == 1; }));
    QVERIFY(w.repo());
    RoomsModel model;
    model.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return model.rowCount() == 1; }));

    if (roomsRefused)
      w.server.reply("GET", u"/api/v1/rooms"_s, TestResponse::error(500, u"down"_s, u"down"_s));
    sponsor = 2;
    w.server.clearRequests();
    QSignalSpy refreshed(&model, &RoomsModel::refreshed);
    model.refresh();
    QVERIFY(refreshed.wait(5000));
    QCOMPARE(sponsorShown(), roomsRefused ? 1 : 2);
    QStringList asked;
    for (const TestRequest& r : w.server.requests())
      if (r.method == "GET" && (r.path == u"/api/v1/rooms" || r.path == u"/api/v1/promos"))
        asked << r.path;
    QStringList expected{u"/api/v1/rooms"_s};
    if (!roomsRefused)
      expected << u"/api/v1/promos"_s;
    QCOMPARE(asked, expected);
    QCOMPARE(model.rowCount(), 1); // the cached rooms stay either way
  }

  void reloadsTheStoryFeed_data()
  {
    QTest::addColumn<bool>("roomsRefused");
    QTest::newRow("rooms read") << false;
    QTest::newRow("rooms refused") << true;
  }
  void reloadsTheStoryFeed()
  {
    QFETCH(bool, roomsRefused);
    SignedInWindow w;
    SocialWorld social(w.server);
    social.addGroup({{"user_id", 46}}, {{{"id", 1}}});
    StoriesNotifier& feed = w.scope.read(storiesProvider);
    QVERIFY(w.waitUntil([&] { return feed.value().has_value(); }));
    QCOMPARE(feed.value()->size(), 1);
    QVERIFY(w.repo());
    RoomsModel model;
    model.attach(w.scope);
    if (roomsRefused)
      w.server.reply("GET", u"/api/v1/rooms"_s, TestResponse::error(500, u"down"_s, u"down"_s));
    social.addGroup({{"user_id", 47}}, {{{"id", 2}}});
    QSignalSpy refreshed(&model, &RoomsModel::refreshed);
    model.refresh();
    QVERIFY(refreshed.wait(5000));
    // In by the time the list hears the refresh is over.
    QCOMPARE(feed.value()->size(), 2);
  }
};

QTEST_MAIN(TestRoomsRefresh)
#include "tst_rooms_refresh.moc"
