// Who reacted to a message, read from the loopback server page by page: 120 people come as
// 50 + 50 + 20 as the list nears its end, the chips count them per emoji (most first, ties in
// the server's order), a filter chosen while a page is on its way drops that page, the chosen
// chip does not reload, a first failure leaves "All 0", a missing next page ends the list, an
// empty first page shows nothing, and pages of the wrong shape end the list cleanly. The model
// runs under QAbstractItemModelTester throughout.

#include "chat/api/messages_api.h"
#include "features/chat/reactions_list.h"
#include "support/signed_in_window.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kRoom = 7;
constexpr qint64 kSeq = 3;
const QString kPath = u"/api/v1/rooms/7/messages/3/reactions"_s;

/// `count` people who chose `emoji`, named from `from` on.
QList<QJsonObject> people(int count, const QString& emoji, int from = 0)
{
  QList<QJsonObject> out;
  for (int i = from; i < from + count; ++i)
    out.append({{"display_name", u"Person %1"_s.arg(i)},
                {"avatar_url", u"/media/p%1.png"_s.arg(i)},
                {"username", u"p%1"_s.arg(i)},
                {"emoji", emoji}});
  return out;
}

struct Rig
{
  Rig()
  {
    w.world.addRoom({{"id", kRoom}, {"type", "group"}});
    MessagesApi* api = &w.scope.read(messagesApiProvider);
    list = std::make_unique<ReactionsList>(
        [api](QString emoji, std::optional<QString> after, QObject* owner) {
          return api->reactions(kRoom, kSeq, emoji, std::move(after), ReactionsList::kPageSize,
                                owner);
        },
        [this](const QString& link) { return w.base() + link; });
    tester = std::make_unique<QAbstractItemModelTester>(
        list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  }

  /// Waits until no page is on its way.
  bool settled()
  {
    return w.waitUntil([&] { return !list->loading(); });
  }
  QStringList chips() const
  {
    QStringList out;
    for (const QVariant& c : list->chips())
      out << c.toMap().value(u"label"_s).toString();
    return out;
  }
  QString selectedChip() const
  {
    for (const QVariant& c : list->chips())
      if (c.toMap().value(u"selected"_s).toBool())
        return c.toMap().value(u"label"_s).toString();
    return {};
  }
  QStringList emoji() const
  {
    QStringList out;
    for (const ReactionPerson& p : list->people())
      out << p.emoji;
    return out;
  }
  QList<QUrlQuery> queries() const
  {
    QList<QUrlQuery> out;
    for (const TestRequest& r : w.server.requestsTo("GET", kPath))
      out << r.query;
    return out;
  }

  SignedInWindow w;
  std::unique_ptr<ReactionsList> list;
  std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

class TestReactionsList : public QObject
{
  Q_OBJECT

private slots:
  // 120 people over three emoji: 50, then 50 more near the end, then the last 20.
  void pages()
  {
    Rig rig;
    rig.w.world.setReactionPeople(
        kRoom, kSeq, people(40, u"❤️"_s) + people(60, u"👍"_s, 40) + people(20, u"😂"_s, 100));
    rig.list->start();
    QVERIFY(rig.settled());
    QCOMPARE(rig.list->rowCount(), 50);
    QVERIFY(!rig.list->done());
    QCOMPARE(rig.chips(), QStringList({u"All 120"_s, u"👍 60"_s, u"❤️ 40"_s, u"😂 20"_s}));
    QCOMPARE(rig.selectedChip(), u"All 120"_s);
    // Far from the end nothing is asked.
    rig.list->scrolled(100, 2500);
    QTest::qWait(50);
    QCOMPARE(rig.queries().size(), 1);
    rig.list->scrolled(2300, 2500);
    QVERIFY(rig.settled());
    QCOMPARE(rig.list->rowCount(), 100);
    rig.list->scrolled(5000, 5000);
    QVERIFY(rig.settled());
    QCOMPARE(rig.list->rowCount(), 120);
    QVERIFY(rig.list->done());
    // Once done, scrolling asks nothing more.
    rig.list->scrolled(6000, 6000);
    QTest::qWait(50);
    const QList<QUrlQuery> q = rig.queries();
    QCOMPARE(q.size(), 3);
    QCOMPARE(q[0].queryItemValue(u"limit"_s), u"50"_s);
    QVERIFY(!q[0].hasQueryItem(u"after"_s));
    QVERIFY(!q[0].hasQueryItem(u"emoji"_s));
    QCOMPARE(q[1].queryItemValue(u"after"_s), u"50"_s);
    QCOMPARE(q[2].queryItemValue(u"after"_s), u"100"_s);
    // The rows: name, picture made absolute, handle and emoji.
    const QModelIndex first = rig.list->index(0);
    QCOMPARE(first.data(ReactionsList::NameRole).toString(), u"Person 0"_s);
    QCOMPARE(first.data(ReactionsList::AvatarRole).toString(), rig.w.base() + u"/media/p0.png"_s);
    QCOMPARE(first.data(ReactionsList::UsernameRole).toString(), u"p0"_s);
    QCOMPARE(first.data(ReactionsList::EmojiRole).toString(), u"❤️"_s);
  }

  // Within 300 pixels of the end the next page is asked for.
  void nearTheEnd_data()
  {
    QTest::addColumn<double>("position");
    QTest::addColumn<bool>("asks");
    QTest::newRow("301 from the end") << 699.0 << false;
    QTest::newRow("300 from the end") << 700.0 << false;
    QTest::newRow("299 from the end") << 701.0 << true;
    QTest::newRow("at the end") << 1000.0 << true;
  }

  void nearTheEnd()
  {
    QFETCH(double, position);
    QFETCH(bool, asks);
    Rig rig;
    rig.w.world.setReactionPeople(kRoom, kSeq, people(80, u"👍"_s));
    rig.list->start();
    QVERIFY(rig.settled());
    rig.list->scrolled(position, 1000);
    QVERIFY(rig.settled());
    QCOMPARE(rig.queries().size(), asks ? 2 : 1);
  }

  // A second chip chosen before the first one's page came: that page is dropped, the list shows
  // the second emoji's people, and the counts stay.
  void filterSwitchedMidPage_data()
  {
    QTest::addColumn<bool>("whileAllPages");
    QTest::newRow("two chips in a row") << false;
    QTest::newRow("a chip while All's next page loads") << true;
  }

  void filterSwitchedMidPage()
  {
    QFETCH(bool, whileAllPages);
    Rig rig;
    rig.w.world.setReactionPeople(kRoom, kSeq, people(60, u"👍"_s) + people(10, u"😂"_s, 60));
    rig.list->start();
    QVERIFY(rig.settled());
    const QStringList counts = rig.chips();
    // The slow page: 👍's first page, or All's second.
    rig.w.server.route("GET", kPath, [whileAllPages](const TestRequest& r) {
      const bool slow = whileAllPages
                            ? r.query.hasQueryItem(u"after"_s)
                            : r.query.queryItemValue(u"emoji"_s, QUrl::FullyDecoded) == u"👍"_s;
      const QString emoji = r.query.queryItemValue(u"emoji"_s, QUrl::FullyDecoded);
      const int after = r.query.queryItemValue(u"after"_s).toInt();
      QJsonArray items;
      for (const QJsonObject& p : people(60, u"👍"_s) + people(10, u"😂"_s, 60))
        if (emoji.isEmpty() || p.value("emoji").toString() == emoji)
          items.append(p);
      QJsonArray page;
      for (int i = after; i < items.size() && i < after + 50; ++i)
        page.append(items.at(i));
      const bool more = after + 50 < items.size();
      TestResponse response = TestResponse::json(
          200,
          QJsonObject{{"counts", QJsonObject{{"👍", 1}}},
                      {"items", page},
                      {"next", more ? QJsonValue(QString::number(after + 50)) : QJsonValue()}});
      return slow ? response.withDelay(300) : response;
    });
    if (whileAllPages) {
      rig.list->scrolled(1000, 1000);
      QVERIFY(rig.list->loading());
    } else {
      rig.list->setFilter(u"👍"_s);
      QVERIFY(rig.list->loading());
    }
    rig.list->setFilter(u"😂"_s);
    QVERIFY(rig.settled());
    QTest::qWait(400); // the slow page lands, and is dropped
    QCOMPARE(rig.emoji(), QStringList(10, u"😂"_s));
    QVERIFY(rig.list->done());
    QCOMPARE(rig.chips(), counts);
    QCOMPARE(rig.selectedChip(), u"😂 10"_s);
  }

  // The sheet closes while a page is on its way: the request goes with it, nothing breaks.
  void closedMidPage()
  {
    Rig rig;
    rig.w.world.setReactionPeople(kRoom, kSeq, people(5, u"👍"_s));
    rig.w.server.reply("GET", kPath, TestResponse::json(200, QJsonObject()).withDelay(200));
    rig.list->start();
    QVERIFY(rig.w.server.waitForRequest("GET", kPath));
    rig.tester.reset();
    rig.list.reset();
    QTest::qWait(300);
  }

  // The chosen chip again: nothing is reloaded.
  void sameChip()
  {
    Rig rig;
    rig.w.world.setReactionPeople(kRoom, kSeq, people(5, u"👍"_s));
    rig.list->start();
    QVERIFY(rig.settled());
    rig.list->setFilter(QString());
    rig.list->setFilter(u"👍"_s);
    QVERIFY(rig.settled());
    rig.list->setFilter(u"👍"_s);
    QTest::qWait(50);
    QCOMPARE(rig.queries().size(), 2);
    QCOMPARE(rig.list->rowCount(), 5);
  }

  // The very first page fails: "All 0" and the failure, no rows; the failure stays.
  void firstFailure()
  {
    Rig rig;
    rig.w.server.reply("GET", kPath, TestResponse::error(500, u"down"_s, u"later"_s));
    rig.list->start();
    QVERIFY(rig.settled());
    QVERIFY(rig.list->failed());
    QVERIFY(!rig.list->done());
    QCOMPARE(rig.list->rowCount(), 0);
    QCOMPARE(rig.chips(), QStringList({u"All 0"_s}));
  }

  // A failure after rows came: they stay, and scrolling near the end asks again.
  void laterFailure()
  {
    Rig rig;
    rig.w.world.setReactionPeople(kRoom, kSeq, people(70, u"👍"_s));
    rig.list->start();
    QVERIFY(rig.settled());
    const int id = rig.w.server.reply("GET", kPath, TestResponse::error(500, u"down"_s, u"x"_s));
    rig.list->scrolled(1000, 1000);
    QVERIFY(rig.settled());
    QVERIFY(rig.list->failed());
    QCOMPARE(rig.list->rowCount(), 50);
    rig.w.server.removeRoute(id);
    rig.list->scrolled(1000, 1000);
    QVERIFY(rig.settled());
    QCOMPARE(rig.list->rowCount(), 70);
    QVERIFY(rig.list->done());
  }

  // Pages that end early or hold nothing.
  void shortPages_data()
  {
    QTest::addColumn<int>("count");
    QTest::newRow("next null with 30") << 30;
    QTest::newRow("an empty first page") << 0;
  }

  void shortPages()
  {
    QFETCH(int, count);
    Rig rig;
    rig.w.world.setReactionPeople(kRoom, kSeq, people(count, u"👍"_s));
    rig.list->start();
    QVERIFY(rig.settled());
    QCOMPARE(rig.list->rowCount(), count);
    QVERIFY(rig.list->done());
    QVERIFY(!rig.list->failed());
  }

  // Equal counts keep the order of the server's counts; Persian digits in Persian.
  void chipOrder()
  {
    Rig rig;
    rig.w.world.setReactionPeople(kRoom, kSeq,
                                  people(2, u"🙏"_s) + people(3, u"😮"_s, 2) + people(2, u"👍"_s, 5));
    rig.list->start();
    QVERIFY(rig.settled());
    QCOMPARE(rig.chips(), QStringList({u"All 7"_s, u"😮 3"_s, u"🙏 2"_s, u"👍 2"_s}));
    rig.list->setPersian(true);
    QCOMPARE(rig.chips().first(), u"همه ۷"_s);
  }

  // Members of the wrong type read as absent: the list ends, nothing breaks.
  void wrongShapes_data()
  {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("counts"); // -1: none
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("next");
    QTest::newRow("well formed")
        << QByteArray(R"({"counts":{"b":2,"a":1},"items":[{"emoji":"b"}],"next":"1"})") << 2 << 1
        << true;
    QTest::newRow("counts a list")
        << QByteArray(R"({"counts":[1],"items":[],"next":null})") << -1 << 0 << false;
    QTest::newRow("a count not a number")
        << QByteArray(R"({"counts":{"a":"x","b":2.7},"items":[],"next":null})") << 1 << 0 << false;
    QTest::newRow("items an object")
        << QByteArray(R"({"items":{"a":1},"next":"2"})") << -1 << 0 << false;
    QTest::newRow("items not records")
        << QByteArray(R"({"items":[1,"x",{"display_name":7}],"next":null})") << -1 << 1 << false;
    QTest::newRow("next a number") << QByteArray(R"({"items":[],"next":50})") << -1 << 0 << false;
    QTest::newRow("not an object") << QByteArray("[1,2]") << -1 << 0 << false;
    QTest::newRow("not JSON") << QByteArray("<html>") << -1 << 0 << false;
  }

  void wrongShapes()
  {
    QFETCH(QByteArray, body);
    QFETCH(int, counts);
    QFETCH(int, items);
    QFETCH(bool, next);
    const ReactionsPage page = ReactionsPage::fromBody(body);
    QCOMPARE(page.counts ? int(page.counts->size()) : -1, counts);
    QCOMPARE(page.items.size(), items);
    QCOMPARE(page.next.has_value(), next);
    if (counts == 2)
      QCOMPARE(page.counts->first().first, u"b"_s); // the order received
    if (QTest::currentDataTag() == QByteArray("a count not a number"))
      QCOMPARE(page.counts->first().second, qint64(2)); // truncated
    if (items == 1)
      QCOMPARE(page.items.first().displayName, QString()); // a name of the wrong type is empty

    // The list over such a page ends cleanly; a body that is no JSON at all is a failed page.
    const bool json = QTest::currentDataTag() != QByteArray("not JSON");
    Rig rig;
    TestResponse response = TestResponse::json(200, QJsonObject());
    response.body = body;
    rig.w.server.reply("GET", kPath, response);
    rig.list->start();
    QVERIFY(rig.settled());
    QCOMPARE(rig.list->failed(), !json);
    QCOMPARE(rig.list->done(), json && !next);
    QCOMPARE(rig.list->rowCount(), items);
  }
};

QTEST_MAIN(TestReactionsList)
#include "tst_reactions_list.moc"
