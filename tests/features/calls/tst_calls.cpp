// The calls list's model over the loopback server: the log read once (a failure keeps what was
// read; before any success the list is empty), the texts of an empty list, rows against the
// chats list, opening and calling (the log read again once the call screen is left), rooms
// outside the chats list inert, the people a new call can ring, the new-call sheet's choice
// (a hidden chosen person is still called), a new call with one person (the direct chat) and
// with five (a group named after the first four, those not added named first), and failures.

#include "await.h"
#include "features/calls/qml/calls_model.h"
#include "features/calls/qml/pick_people_model.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

constexpr qint64 kMe = SignedInWindow::kMe;

QJsonObject call(qint64 id, qint64 room, const QJsonObject& extra = {})
{
  QJsonObject c{{"id", id}, {"room_id", room}, {"started_at", "2024-05-01T08:00:00Z"}};
  for (auto it = extra.begin(); it != extra.end(); ++it)
    c.insert(it.key(), it.value());
  return c;
}

/// Sara's chat (5), a group (6), a bot's chat (7), Saved Messages (8) and a hidden room (9).
void seed(SignedInWindow& w)
{
  w.world.addRoom({{"id", 5}, {"type", "dm"}, {"peer_id", 2}, {"peer_name", "Sara"}});
  w.world.addRoom({{"id", 6}, {"type", "group"}, {"name", "Team"}});
  w.world.addRoom(
      {{"id", 7}, {"type", "dm"}, {"peer_id", 50}, {"peer_name", "Bot"}, {"peer_is_bot", true}});
  w.world.addRoom({{"id", 8}, {"type", "saved"}, {"peer_id", kMe}});
  w.world.addRoom(
      {{"id", 9}, {"type", "group"}, {"name", "Old"}, {"hidden_at", "2024-01-01T00:00:00Z"}});
  for (const auto& [id, name] :
       {std::pair{11, "Dara"}, {12, "ali"}, {13, "Cyrus"}, {14, "Elham"}, {15, "Bahar"}}) {
    w.world.addRoom({{"id", 100 + id}, {"type", "dm"}, {"peer_id", id}, {"peer_name", name}});
    w.world.addUser({{"id", id}, {"display_name", name}});
  }
  w.world.setCalls(QJsonArray{call(1, 5, {{"missed", true}, {"video", true}}),
                              call(2, 6, {{"outgoing", true}, {"duration_s", 65}}),
                              call(3, 9, {{"duration_s", 10}}), call(4, 404)});
  await(w.repo()->refreshRooms());
}

/// The chats list has reached the model (its rooms come through their own watch).
bool roomsKnown(SignedInWindow& w, CallsModel& calls)
{
  return w.waitUntil([&] { return calls.candidates().size() == 6; });
}

int reads(SignedInWindow& w)
{
  return int(w.server.requestsTo("GET", u"/api/v1/calls"_s).size());
}

QStringList keys(CallRowsModel* rows)
{
  QStringList out;
  for (int i = 0; i < rows->rowCount(); ++i)
    out << rows->index(i).data(CallRowsModel::KeyRole).toString();
  return out;
}

QVariantMap answer(const QList<std::pair<qint64, QString>>& people, bool video)
{
  QVariantList list;
  for (const auto& [id, name] : people)
    list.append(QVariantMap{{u"userId"_s, double(id)}, {u"name"_s, name}});
  return {{u"people"_s, list}, {u"video"_s, video}};
}

} // namespace

class TestCalls : public QObject
{
  Q_OBJECT

private slots:
  void readsTheLog()
  {
    SignedInWindow w;
    seed(w);
    CallsModel calls;
    QAbstractItemModelTester tester(calls.rows(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    calls.attach(w.scope);
    QVERIFY(calls.loading());
    QCOMPARE(calls.emptyText(), QString());
    QVERIFY(w.waitUntil([&] { return calls.rows()->rowCount() == 4; }));
    QVERIFY(roomsKnown(w, calls));
    QVERIFY(!calls.loading());
    QCOMPARE(keys(calls.rows()), (QStringList{u"call-1"_s, u"call-2"_s, u"call-3"_s, u"call-4"_s}));
    QCOMPARE(reads(w), 1);
    const QModelIndex sara = calls.rows()->index(0);
    QCOMPARE(sara.data(CallRowsModel::NameRole).toString(), u"Sara"_s);
    QVERIFY(sara.data(CallRowsModel::FoundRole).toBool());
    QVERIFY(sara.data(CallRowsModel::MissedRole).toBool());
    QVERIFY(sara.data(CallRowsModel::VideoRole).toBool());
    QVERIFY(sara.data(CallRowsModel::SubtitleRole).toString().startsWith(u"Missed · "_s));
    QVERIFY(
        calls.rows()->index(1).data(CallRowsModel::SubtitleRole).toString().endsWith(u" · 1:05"_s));
    // A hidden room and an unknown one: shown without a name, and inert.
    for (int row : {2, 3}) {
      QVERIFY(!calls.rows()->index(row).data(CallRowsModel::FoundRole).toBool());
      QCOMPARE(calls.rows()->index(row).data(CallRowsModel::NameRole).toString(), QString());
    }
    QCOMPARE(calls.emptyText(), QString());
  }

  void emptyTexts_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("emptyLog");
    QTest::addColumn<QString>("text");
    QTest::newRow("no calls") << u"en"_s << QString() << true << u"No calls yet"_s;
    QTest::newRow("no calls, Persian")
        << u"fa"_s << QString() << true << u"هنوز تماسی نداشته‌اید"_s;
    QTest::newRow("nothing found") << u"en"_s << u"zz"_s << false << u"Nothing found"_s;
    // A name only a room outside the chats list has finds nothing.
    QTest::newRow("a hidden room's name") << u"en"_s << u"old"_s << false << u"Nothing found"_s;
    QTest::newRow("nothing found, Persian") << u"fa"_s << u"zz"_s << false << u"چیزی پیدا نشد"_s;
    QTest::newRow("found") << u"en"_s << u" TEAM"_s << false << QString();
  }
  void emptyTexts()
  {
    QFETCH(QString, language);
    QFETCH(QString, search);
    QFETCH(bool, emptyLog);
    QFETCH(QString, text);
    SignedInWindow w({.language = language});
    seed(w);
    if (emptyLog)
      w.world.setCalls({});
    CallsModel calls;
    calls.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return !calls.loading(); }));
    QVERIFY(roomsKnown(w, calls));
    calls.setSearch(search);
    QCOMPARE(calls.emptyText(), text);
  }

  void failedReads()
  {
    SignedInWindow w;
    seed(w);
    w.server.reply("GET", u"/api/v1/calls"_s, TestResponse::error(500, u"x"_s, u"x"_s));
    CallsModel calls;
    QSignalSpy refreshed(&calls, &CallsModel::refreshed);
    calls.attach(w.scope);
    // Before any success: an empty log.
    QVERIFY(w.waitUntil([&] { return !calls.loading(); }));
    QCOMPARE(calls.emptyText(), u"No calls yet"_s);
    QCOMPARE(refreshed.size(), 1);
    QCOMPARE(calls.error(), QString());
    w.server.reply("GET", u"/api/v1/calls"_s,
                   TestResponse::json(200, QJsonArray{call(1, 5), call(2, 6)}));
    calls.load();
    QVERIFY(w.waitUntil([&] { return calls.rows()->rowCount() == 2; }));
    // Afterwards a failure (here a reply that is no list) keeps the log.
    w.server.reply("GET", u"/api/v1/calls"_s, TestResponse::json(200, QJsonObject{}));
    calls.load();
    QVERIFY(w.waitUntil([&] { return refreshed.size() == 3; }));
    QCOMPARE(calls.rows()->rowCount(), 2);
  }

  void openAndCall_data()
  {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("called");
    QTest::newRow("voice") << 1 << false << u"/rooms/6"_s << u"/call/6?ring=1"_s;
    QTest::newRow("video") << 0 << true << u"/rooms/5"_s << u"/call/5?ring=1&video=1"_s;
    QTest::newRow("hidden room") << 2 << false << QString() << QString();
    QTest::newRow("unknown room") << 3 << true << QString() << QString();
  }
  void openAndCall()
  {
    QFETCH(int, row);
    QFETCH(bool, video);
    QFETCH(QString, opened);
    QFETCH(QString, called);
    SignedInWindow w;
    seed(w);
    CallsModel calls;
    calls.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return calls.rows()->rowCount() == 4; }));
    QVERIFY(roomsKnown(w, calls));
    const double room = calls.rows()->index(row).data(CallRowsModel::RoomIdRole).toDouble();
    w.router().commit(u"/calls"_s);
    calls.open(room);
    QCOMPARE(w.router().location(), opened.isEmpty() ? u"/calls"_s : opened);
    w.router().commit(u"/calls"_s);
    calls.call(room, video);
    QCOMPARE(w.router().location(), called.isEmpty() ? u"/calls"_s : called);
    if (called.isEmpty())
      return;
    // The log is read again once the call screen is left.
    QTest::qWait(100);
    QCOMPARE(reads(w), 1);
    w.router().commit(u"/calls"_s);
    QVERIFY(w.waitUntil([&] { return reads(w) == 2; }));
  }

  void candidates()
  {
    SignedInWindow w;
    seed(w);
    CallsModel calls;
    calls.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return calls.candidates().size() == 6; }));
    QStringList names;
    for (const QVariant& c : calls.candidates())
      names << c.toMap().value(u"name"_s).toString();
    // Sorted by lower-cased name; no bot, no Saved Messages.
    QCOMPARE(names,
             (QStringList{u"ali"_s, u"Bahar"_s, u"Cyrus"_s, u"Dara"_s, u"Elham"_s, u"Sara"_s}));
  }

  // The sheet's choice: ticks in any order, hidden by the search or not, come out in the
  // candidates' order with the choice of video.
  void pickPeople()
  {
    PickPeopleModel pick;
    QAbstractItemModelTester tester(pick.rows(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    pick.setCandidatesList(
        {QVariantMap{{u"userId"_s, 12.0}, {u"name"_s, u"ali"_s}},
         QVariantMap{{u"userId"_s, 15.0}, {u"name"_s, u"Bahar"_s}, {u"avatarUrl"_s, u"http://a"_s}},
         QVariantMap{{u"userId"_s, 13.0}, {u"name"_s, u"Cyrus"_s}}});
    QCOMPARE(pick.rows()->rowCount(), 3);
    QVERIFY(!pick.canCall());
    QSignalSpy ticks(pick.rows(), &QAbstractItemModel::dataChanged);
    pick.toggle(13);
    pick.toggle(12);
    QCOMPARE(ticks.size(), 2);
    QVERIFY(pick.rows()->index(0).data(PickPeopleRows::ChosenRole).toBool());
    QVERIFY(!pick.rows()->index(1).data(PickPeopleRows::ChosenRole).toBool());
    pick.setSearch(u" bah "_s);
    QCOMPARE(pick.rows()->rowCount(), 1);
    pick.toggle(15);
    pick.toggle(99); // not a candidate
    pick.toggle(15);
    QVERIFY(pick.canCall());
    pick.setVideo(true);
    const QVariantMap got = pick.answer();
    QCOMPARE(got.value(u"video"_s).toBool(), true);
    QStringList people;
    for (const QVariant& p : got.value(u"people"_s).toList())
      people << p.toMap().value(u"name"_s).toString();
    QCOMPARE(people, (QStringList{u"ali"_s, u"Cyrus"_s}));
    pick.toggle(12);
    pick.toggle(13);
    QVERIFY(!pick.canCall());
  }

  // One person: the direct chat, made when there is none, and only it rings.
  void newCallWithOnePerson_data()
  {
    QTest::addColumn<qint64>("person");
    QTest::addColumn<bool>("made");
    QTest::newRow("existing chat") << qint64(2) << false;
    QTest::newRow("new chat") << qint64(30) << true;
  }
  void newCallWithOnePerson()
  {
    QFETCH(qint64, person);
    QFETCH(bool, made);
    SignedInWindow w;
    seed(w);
    CallsModel calls;
    calls.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return !calls.loading(); }));
    const int roomsBefore = int(w.world.roomIds().size());
    calls.startNewCall(answer({{person, u"Someone"_s}}, true));
    QVERIFY(w.waitUntil([&] { return w.router().location().startsWith(u"/call/"_s); }));
    const QList<TestRequest> sent = w.server.requestsTo("POST", u"/api/v1/rooms/dm"_s);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().jsonObject(), (QJsonObject{{"user_id", person}}));
    QVERIFY(w.server.requestsTo("POST", u"/api/v1/rooms"_s).isEmpty());
    const qint64 room = made ? w.world.roomIds().last() : 5;
    QCOMPARE(int(w.world.roomIds().size()), roomsBefore + (made ? 1 : 0));
    QCOMPARE(w.router().location(), u"/call/%1?ring=1&video=1"_s.arg(room));
  }

  // Five people: a group named after the first four in name order; those the server did not
  // add are named before the call.
  void newCallWithFivePeople()
  {
    SignedInWindow w;
    seed(w);
    w.world.privateUsers = {14};
    CallsModel calls;
    calls.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return calls.candidates().size() == 6; }));
    PickPeopleModel pick;
    pick.setCandidatesList(calls.candidates());
    for (qint64 id : {14, 11, 13, 15, 12})
      pick.toggle(double(id));
    const int depth = w.navigator().depth();
    calls.startNewCall(pick.answer());
    QVERIFY(w.waitUntil([&] { return w.navigator().depth() == depth + 1; }));
    const QList<TestRequest> posts = w.server.requestsTo("POST", u"/api/v1/rooms"_s);
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.first().jsonObject(), (QJsonObject{{"type", "group"},
                                                      {"name", u"ali، Bahar، Cyrus، Dara"_s},
                                                      {"description", ""},
                                                      {"privacy", "private"},
                                                      {"members", QJsonArray{12, 15, 13, 11, 14}},
                                                      {"read_only", false}}));
    NavRoute* dialog = w.navigator().top();
    QCOMPARE(dialog->kind(), NavRoute::Kind::Dialog);
    QVERIFY(dialog->value(u"message"_s).toString().contains(u"Elham"_s));
    QTest::qWait(50);
    QVERIFY(!w.router().location().startsWith(u"/call/"_s));
    dialog->close(true);
    const qint64 room = w.world.roomIds().last();
    QVERIFY(w.waitUntil([&] { return w.router().location() == u"/call/%1?ring=1"_s.arg(room); }));
  }

  void newCallFails_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("people");
    QTest::addColumn<QString>("toast");
    QTest::newRow("direct chat") << u"en"_s << 1 << u"Something went wrong"_s;
    QTest::newRow("group, Persian") << u"fa"_s << 2 << u"مشکلی پیش آمد"_s;
  }
  void newCallFails()
  {
    QFETCH(QString, language);
    QFETCH(int, people);
    QFETCH(QString, toast);
    SignedInWindow w({.language = language, .openers = true});
    seed(w);
    w.server.reply("POST", u"/api/v1/rooms/dm"_s, TestResponse::error(403, u"closed"_s, u"x"_s));
    w.server.reply("POST", u"/api/v1/rooms"_s, TestResponse::error(500, u"x"_s, u"x"_s));
    CallsModel calls;
    calls.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return !calls.loading(); }));
    w.router().commit(u"/calls"_s);
    calls.startNewCall(people == 1 ? answer({{30, u"A"_s}}, false)
                                   : answer({{30, u"A"_s}, {31, u"B"_s}}, false));
    QVERIFY(w.waitUntil([&] { return !w.scope.read(toastsProvider).message().isEmpty(); }));
    QCOMPARE(w.scope.read(toastsProvider).message(), toast);
    QCOMPARE(w.router().location(), u"/calls"_s);
  }

  // The list goes while its read and a new call are on their way.
  void repliesAfterTheListWent()
  {
    SignedInWindow w({.openers = true});
    seed(w);
    auto calls = std::make_unique<CallsModel>();
    calls->attach(w.scope);
    QVERIFY(w.waitUntil([&] { return !calls->loading(); }));
    w.server.reply("GET", u"/api/v1/calls"_s, TestResponse::json(200, QJsonArray{}).withDelay(200));
    w.server.reply("POST", u"/api/v1/rooms/dm"_s,
                   TestResponse::json(200, w.world.roomRecord(5)).withDelay(200));
    w.router().commit(u"/calls"_s);
    calls->load();
    calls->startNewCall(answer({{2, u"Sara"_s}}, false));
    calls.reset();
    QTest::qWait(400);
    QCOMPARE(w.router().location(), u"/calls"_s);
    QCOMPARE(w.scope.read(toastsProvider).message(), QString());
  }
};

QTEST_MAIN(TestCalls)
#include "tst_calls.moc"
