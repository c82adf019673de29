// The calls list's model over the loopback server: the log read once (a failure keeps what was
// read; before any success the list is empty), the texts of an empty list, rows against the
// chats list, opening and calling (the log read again once the call screen is left), rooms
// outside the chats list inert, the people a new call can ring, the new-call sheet's choice
// (a hidden chosen person is still called), a new call with one person (the direct chat) and
// with five (a group named after the first four, those not added named first), and failures.
// The call page's model over rooms the test steers against CallWorld: the title and running
// time, the body by state, the controls without a call, listen-only, the camera toast, screen
// sharing, closing once, the chat on a narrow window and the question of an outside link.

#include "await.h"
#include "fake_media_room.h"
#include "features/calls/call_controller.h"
#include "features/calls/incoming_call.h"
#include "features/calls/qml/call_screen_model.h"
#include "features/calls/qml/calls_model.h"
#include "features/calls/qml/in_call_bar_model.h"
#include "features/calls/qml/pick_people_model.h"
#include "kit/nav_trail.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "support/signed_in_window.h"
#include "support/worlds/call_world.h"

#include <QAbstractItemModelTester>
#include <QAudioDevice>
#include <QJsonArray>
#include <QMediaDevices>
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

/// A signed-in window with Sara's chat (5) and a group (6), its calls on rooms the test steers,
/// and a call page made by hand.
struct CallPage
{
  CallPage()
      : world(w.server)
      , rooms(w.scope.override(mediaRoomFactoryProvider, std::make_unique<FakeRooms>()))
      , sounds(w.scope.override(soundsProvider, std::make_unique<FakeSounds>(*w.clock)))
      , controller(w.scope.read(callControllerProvider))
  {
    w.world.addRoom({{"id", 5}, {"type", "dm"}, {"peer_id", 2}, {"peer_name", "Sara"}});
    w.world.addRoom({{"id", 6}, {"type", "group"}, {"name", "Team"}});
    await(w.repo()->refreshRooms());
  }
  /// The page of `room`, opened from `from` (the trail's last page) as the router would.
  std::unique_ptr<CallScreenModel> open(qint64 room, bool ring = false, bool video = false,
                                        bool outside = false, const QString& from = u"/rooms/5"_s)
  {
    if (!from.isEmpty())
      w.router().go(from);
    w.router().go(u"/call/"_s + QString::number(room));
    auto page = std::make_unique<CallScreenModel>();
    page->setRoomId(room);
    page->setRing(ring);
    page->setVideo(video);
    page->setOutside(outside);
    page->setGridWidth(1000);
    page->attach(w.scope);
    return page;
  }
  bool connected(qint64 room)
  {
    return w.waitUntil([&] {
      const std::optional<CallState>& s = controller.state();
      return s && s->roomId == room && s->connected;
    });
  }
  QString location() { return w.router().location(); }
  void setLanguage(const QString& code)
  {
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.language = code;
      return p;
    });
  }

  SignedInWindow w;
  CallWorld world;
  FakeRooms& rooms;
  FakeSounds& sounds;
  CallController& controller;
};

MediaParticipant caller(const QString& identity, bool camera = false)
{
  MediaParticipant p{.identity = identity, .name = identity};
  if (camera)
    p.tracks << MediaTrack{u"TR_"_s + identity, u"video"_s, u"camera"_s, false, true};
  return p;
}

/// A call page's window that listens for incoming calls, with a page on its root navigator (the
/// card's context) once `withPage` and the realtime link up.
struct Ringing : CallPage
{
  explicit Ringing(bool withPage = true)
  {
    if (withPage)
      w.navigator().push(NavRoute::make(NavRoute::Kind::Page, QVariant()));
    listener = std::make_unique<IncomingCallListener>(w.scope);
    repo = w.repo();
  }
  /// The link is up and the listener has the repository.
  bool listening()
  {
    if (!w.server.waitForWebSocket())
      return false;
    // The listener attaches on the next turn; a frame after that reaches it.
    QTest::qWait(0);
    return true;
  }
  /// Sends `frame` as a "call" frame and waits until the repository handed it on (the
  /// listener, connected first, has had it then).
  bool send(const QJsonObject& frame)
  {
    QSignalSpy heard(repo, &ChatRepository::callSignal);
    world.sendCall(frame);
    return heard.wait(5000);
  }
  bool ring(qint64 room, qint64 from = 2, const QString& name = u"Sara"_s, bool video = false)
  {
    return send(
        {{"kind", "ring"}, {"room", room}, {"from", from}, {"from_name", name}, {"video", video}});
  }
  bool end(qint64 room) { return send({{"kind", "end"}, {"room", room}, {"from", 2}}); }
  NavRoute* card() const { return listener->card(); }

  std::unique_ptr<IncomingCallListener> listener;
  ChatRepository* repo = nullptr;
};

/// The call of `room` running in the window, connected.
bool runCall(CallPage& c, qint64 room)
{
  c.controller.start(room, false, false);
  return c.connected(room);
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

  // ---- the call page ----

  void pageFollowsTheCall()
  {
    CallPage c;
    c.rooms.setUp = [](FakeMediaRoom& r) { r.holdConnect(); };
    auto page = c.open(5, /*ring=*/true, /*video=*/false);
    // Nothing is asked while the page is built: the start comes on the next turn.
    QVERIFY(c.world.joins().isEmpty());
    QCOMPARE(page->body(), u"connecting"_s);
    QVERIFY(c.w.waitUntil([&] { return c.rooms.last() != nullptr; }));
    QVERIFY(c.w.waitUntil([&] { return c.world.joins().size() == 1; }));
    QVERIFY(c.world.joins().first().ring);
    QVERIFY(!c.world.joins().first().video);
    QVERIFY(c.w.waitUntil([&] { return page->title() == u"Sara"_s; }));
    QCOMPARE(page->body(), u"connecting"_s);
    c.rooms.last()->finishConnect();
    QVERIFY(c.connected(5));
    QCOMPARE(page->body(), u"grid"_s);
    QCOMPARE(page->people(), 1);
    QCOMPARE(page->subtitle(), u"00:00 • 1 people"_s);
    QSignalSpy ticked(page.get(), &CallScreenModel::ticked);
    c.w.clock->advance(1000);
    QVERIFY(ticked.size() >= 1);
    QCOMPARE(page->subtitle(), u"00:01 • 1 people"_s);
    // People join: tiles keyed by identity, the columns by the grid's width; the media page
    // gets each new layout once.
    c.rooms.last()->join(caller(u"sara"_s, true));
    QCOMPARE(page->people(), 2);
    QCOMPARE(page->columns(), 2);
    page->setGridWidth(700);
    QCOMPARE(page->columns(), 1);
    const QList<QJsonObject>& layouts = c.rooms.last()->layouts;
    QCOMPARE(layouts.last().value(u"columns"_s).toInt(), 1);
    QCOMPARE(layouts.last().value(u"tiles"_s).toArray().at(1).toObject().value(u"video"_s),
             u"TR_sara"_s);
    const qsizetype sent = layouts.size();
    emit c.rooms.last()->changed();
    QCOMPARE(layouts.size(), sent);
    // Persian digits.
    c.setLanguage(u"fa"_s);
    QCOMPARE(page->subtitle(), u"۰۰:۰۱ • ۲ نفر"_s);
    // Returning to the running call's page neither rings nor rejoins.
    auto again = c.open(5, true, true, false, QString());
    QTest::qWait(100);
    QCOMPARE(c.world.joins().size(), 1);
    QCOMPARE(again->body(), u"grid"_s);
  }

  void pageBodyByError_data()
  {
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("message");
    QTest::newRow("network") << u"network"_s
                             << u"The call could not connect. Check your internet connection and "
                                "try again."_s;
    QTest::newRow("closed") << u"closed"_s
                            << u"This person does not take calls from you. You can send them a "
                               "message."_s;
    QTest::newRow("failed") << u"failed"_s << u"The call could not be started. Please try again."_s;
    QTest::newRow("no room") << u"room 0"_s
                             << u"The call could not be started. Please try again."_s;
  }
  void pageBodyByError()
  {
    QFETCH(QString, error);
    QFETCH(QString, message);
    CallPage c;
    qint64 room = 6;
    if (error == u"network")
      c.rooms.setUp = [](FakeMediaRoom& r) {
        r.connectError = MediaError(MediaError::Kind::Signal, u"ConnectionError"_s);
      };
    else if (error == u"closed")
      c.world.callsClosed = true;
    else if (error == u"failed")
      c.world.failStatus = 500;
    else
      room = 0;
    auto page = c.open(room);
    QVERIFY(c.w.waitUntil([&] { return page->body() == u"failed"_s; }));
    QCOMPARE(page->message(), message);
    // The controls stay; Hang up ends the call and closes the page.
    QVERIFY(page->hasState());
    page->leave();
    QVERIFY(c.w.waitUntil([&] { return c.location() == u"/rooms/5"_s; }));
    QVERIFY(!c.controller.state());
  }

  void pageControlsWithoutACall()
  {
    CallPage c;
    // An outside link's page asks first: there is no call yet.
    auto page = c.open(5, false, false, /*outside=*/true);
    QVERIFY(page->asking());
    QVERIFY(!page->hasState());
    QVERIFY(page->micActive());
    QVERIFY(!page->cameraActive());
    QVERIFY(!page->screenActive());
    page->toggleMic();
    page->toggleCamera();
    page->toggleScreen();
    QTest::qWait(100);
    QVERIFY(!c.controller.state());
    QVERIFY(c.rooms.made.isEmpty());
    QVERIFY(c.world.joins().isEmpty());
    QVERIFY(c.w.scope.read(toastsProvider).message().isEmpty());
  }

  void pageListenOnly()
  {
    CallPage c;
    c.world.listenOnly = true;
    auto page = c.open(6);
    QVERIFY(c.connected(6));
    c.rooms.last()->join(caller(u"sara"_s));
    QVERIFY(page->listenOnly());
    QCOMPARE(page->people(), 1);
    QCOMPARE(page->tiles().first().identity, u"sara"_s);
    QCOMPARE(page->subtitle(), u"00:00 • 1 people"_s);
  }

  void pageCameraToast()
  {
    CallPage c;
    c.w.scope.read(toastsProvider).addHost();
    auto page = c.open(6);
    QVERIFY(c.connected(6));
    for (int i = 0; i < 5; ++i)
      c.rooms.last()->join(caller(u"p"_s + QString::number(i), true));
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      c.setLanguage(language);
      page->toggleCamera();
      const QString expected =
          language == u"en"_s
              ? u"At most 5 cameras can be on at once."_s
              : u"حداکثر ۵ دوربین همزمان روشن می‌شود."_s;
      QVERIFY(c.w.waitUntil([&] { return c.w.scope.read(toastsProvider).message() == expected; }));
    }
    QVERIFY(!page->cameraActive());
  }

  void pageSharesTheScreen()
  {
    CallPage c;
    auto page = c.open(6);
    QVERIFY(c.connected(6));
    FakeMediaRoom* room = c.rooms.last();
    page->toggleScreen();
    QVERIFY(c.w.waitUntil([&] { return page->screenActive(); }));
    page->toggleScreen();
    QVERIFY(c.w.waitUntil([&] { return !page->screenActive(); }));
    QCOMPARE(room->screen, (QList<bool>{true, false}));
    room->screenFails = true;
    page->toggleScreen();
    QVERIFY(c.w.waitUntil([&] { return room->screen.size() == 3; }));
    QTest::qWait(50);
    QVERIFY(!page->screenActive());
  }

  void pageCloses_data()
  {
    QTest::addColumn<QString>("how");
    QTest::newRow("hang up here") << u"leave"_s;
    QTest::newRow("hang up elsewhere") << u"hangUp"_s;
    QTest::newRow("connection lost") << u"drop"_s;
    QTest::newRow("moved elsewhere") << u"moved"_s;
  }
  void pageCloses()
  {
    QFETCH(QString, how);
    CallPage c;
    c.w.router().go(u"/explore"_s);
    auto page = c.open(6);
    QVERIFY(c.connected(6));
    QStringList went;
    connect(&c.w.router(), &Router::locationChanged, page.get(),
            [&](const QString& l) { went << l; });
    if (how == u"leave")
      page->leave();
    else if (how == u"hangUp")
      c.controller.hangUp();
    else
      c.rooms.last()->drop(how == u"moved" ? u"DUPLICATE_IDENTITY"_s : u"SIGNAL_CLOSE"_s);
    QVERIFY(c.w.waitUntil([&] { return !went.isEmpty(); }));
    QTest::qWait(100);
    // Back to the page before the call, once.
    QCOMPARE(went, QStringList{u"/rooms/5"_s});
  }

  void pageWithoutATrailGoesToTheChat()
  {
    CallPage c;
    c.w.scope.read(navTrailProvider).clear();
    auto page = c.open(6, false, false, false, QString());
    QVERIFY(c.connected(6));
    page->leave();
    QVERIFY(c.w.waitUntil([&] { return c.location() == u"/rooms/6"_s; }));
  }

  void pageOfAnotherRoomStays()
  {
    CallPage c;
    auto a = c.open(5);
    QVERIFY(c.connected(5));
    a.reset();
    // Room 6's page while room 5's call runs: the old call ends, the page stays for its own.
    auto b = c.open(6, false, false, false, QString());
    QVERIFY(c.connected(6));
    QCOMPARE(c.location(), u"/call/6"_s);
    QCOMPARE(c.world.ends(), QList<qint64>{5});
    QCOMPARE(b->body(), u"grid"_s);
  }

  void pageNarrowChat()
  {
    CallPage c;
    auto page = c.open(6);
    QVERIFY(c.connected(6));
    page->chat(/*wide=*/true);
    QVERIFY(page->sideChat());
    QCOMPARE(c.location(), u"/call/6"_s);
    page->chat(/*wide=*/false);
    QCOMPARE(c.location(), u"/rooms/6"_s);
    page.reset();
    QTest::qWait(50);
    QVERIFY(c.controller.state() && c.controller.state()->connected);
    QVERIFY(c.world.ends().isEmpty());
  }

  void pageAsksForAnOutsideLink_data()
  {
    QTest::addColumn<bool>("joins");
    QTest::newRow("join") << true;
    QTest::newRow("cancel") << false;
  }
  void pageAsksForAnOutsideLink()
  {
    QFETCH(bool, joins);
    CallPage c;
    auto page = c.open(6, true, true, /*outside=*/true);
    QVERIFY(page->asking());
    QTest::qWait(100);
    QVERIFY(c.world.joins().isEmpty());
    if (!joins) {
      page->cancel();
      QCOMPARE(c.location(), u"/rooms/5"_s);
      QTest::qWait(100);
      QVERIFY(c.world.joins().isEmpty());
      return;
    }
    page->join();
    QCOMPARE(c.location(), u"/call/6"_s);
    // The router gives the kept page its new address's flags.
    page->setRing(false);
    page->setVideo(false);
    page->setOutside(false);
    QVERIFY(c.connected(6));
    QVERIFY(c.w.waitUntil([&] { return c.world.joins().size() == 1; }));
    QVERIFY(!c.world.joins().first().ring);
    QVERIFY(!c.world.joins().first().video);
  }

  // ---- incoming calls ----

  void incomingFrames_data()
  {
    QTest::addColumn<QJsonObject>("frame");
    QTest::addColumn<bool>("rings");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("video");
    const QJsonObject ring{{"kind", "ring"}, {"room", 5}, {"from", 2}, {"from_name", "Sara"}};
    const auto with = [&](const QString& key, const QJsonValue& value) {
      QJsonObject f = ring;
      if (value.isUndefined())
        f.remove(key);
      else
        f.insert(key, value);
      return f;
    };
    QTest::newRow("a ring") << ring << true << u"Sara"_s << false;
    QTest::newRow("a video ring") << with(u"video"_s, true) << true << u"Sara"_s << true;
    QTest::newRow("video not the literal true")
        << with(u"video"_s, u"yes"_s) << true << u"Sara"_s << false;
    QTest::newRow("own call") << with(u"from"_s, kMe) << false << QString() << false;
    QTest::newRow("kind other") << with(u"kind"_s, u"other"_s) << false << QString() << false;
    QTest::newRow("no kind") << with(u"kind"_s, QJsonValue::Undefined) << false << QString()
                             << false;
    QTest::newRow("room as text") << with(u"room"_s, u"5"_s) << false << QString() << false;
    QTest::newRow("room 0") << with(u"room"_s, 0) << false << QString() << false;
    QTest::newRow("room below 0") << with(u"room"_s, -5) << false << QString() << false;
    QTest::newRow("room not whole") << with(u"room"_s, 5.5) << false << QString() << false;
    QTest::newRow("no room") << with(u"room"_s, QJsonValue::Undefined) << false << QString()
                             << false;
    QTest::newRow("room the cache lacks") << with(u"room"_s, 404) << true << u"Sara"_s << false;
    QTest::newRow("caller as text") << with(u"from"_s, u"42"_s) << true << u"Sara"_s << false;
    QTest::newRow("no caller") << with(u"from"_s, QJsonValue::Undefined) << true << u"Sara"_s
                               << false;
    QTest::newRow("name not text") << with(u"from_name"_s, 7) << true << QString() << false;
    QTest::newRow("name an object")
        << with(u"from_name"_s, QJsonObject{{"a", 1}}) << true << QString() << false;
    const QString longName = QString(u"س"_s).repeated(5000);
    QTest::newRow("a name of 5000 characters")
        << with(u"from_name"_s, longName) << true << longName.left(CallSignal::kMaxName) << false;
    QTest::newRow("an end with no card")
        << with(u"kind"_s, u"end"_s) << false << QString() << false;
  }

  void incomingFrames()
  {
    QFETCH(QJsonObject, frame);
    QFETCH(bool, rings);
    QFETCH(QString, name);
    QFETCH(bool, video);
    Ringing r;
    QVERIFY(r.listening());
    QVERIFY(r.send(frame));
    QCOMPARE(r.listener->ringing(), rings);
    QCOMPARE(r.sounds.ringStarts, rings ? 1 : 0);
    QCOMPARE(r.w.navigator().depth(), rings ? 2 : 1);
    if (!rings)
      return;
    NavRoute* card = r.card();
    QCOMPARE(r.w.navigator().top(), card);
    QCOMPARE(card->kind(), NavRoute::Kind::Overlay);
    QCOMPARE(card->content().toUrl(), IncomingCallListener::cardUrl());
    QVERIFY(!card->dismissible());
    QCOMPARE(card->value(u"name"_s).toString(), name);
    QCOMPARE(card->value(u"video"_s).toBool(), video);
    QCOMPARE(r.listener->ringingRoom(), frame.value(u"room").toInteger());
  }

  // The card rings for 45 s at most: then it closes as declined and the tone stops.
  void incomingTimesOut()
  {
    Ringing r;
    QVERIFY(r.listening());
    QVERIFY(r.ring(5));
    QSignalSpy answered(r.listener.get(), &IncomingCallListener::answered);
    r.w.clock->advance(IncomingCallListener::kRingMs - 1);
    QVERIFY(r.listener->ringing());
    QVERIFY(r.sounds.ringPlaying);
    r.w.clock->advance(1);
    QCOMPARE(answered.size(), 1);
    QCOMPARE(answered.first(), (QVariantList{qint64(5), false}));
    QVERIFY(!r.listener->ringing());
    QVERIFY(!r.sounds.ringPlaying);
    QCOMPARE(r.w.navigator().depth(), 1);
    QVERIFY(!r.location().startsWith(u"/call/"_s));
    QVERIFY(r.world.joins().isEmpty());
    // The timer went with the card.
    r.w.clock->advance(IncomingCallListener::kRingMs);
    QCOMPARE(answered.size(), 1);
  }

  // One card at a time, for any room; after it closed, the next ring shows.
  void incomingSecondRings()
  {
    Ringing r;
    QVERIFY(r.listening());
    QVERIFY(r.ring(5));
    NavRoute* card = r.card();
    QVERIFY(r.ring(5, 3, u"Kian"_s));
    QVERIFY(r.ring(6, 3, u"Kian"_s, true));
    QCOMPARE(r.card(), card);
    QCOMPARE(r.listener->ringingRoom(), 5);
    QCOMPARE(r.sounds.ringStarts, 1);
    QCOMPARE(r.w.navigator().depth(), 2);
    card->close(false); // Decline
    QVERIFY(!r.listener->ringing());
    QCOMPARE(r.sounds.ringStops, 1);
    QVERIFY(r.ring(6, 3, u"Kian"_s, true));
    QCOMPARE(r.listener->ringingRoom(), 6);
    QCOMPARE(r.card()->value(u"name"_s).toString(), u"Kian"_s);
    QCOMPARE(r.sounds.ringStarts, 2);
  }

  // An end for another room leaves the card; one for its room closes the card itself, without
  // joining, also under a dialog opened later (which stays).
  void incomingEnds_data()
  {
    QTest::addColumn<bool>("dialogAbove");
    QTest::newRow("the card on top") << false;
    QTest::newRow("a dialog above the card") << true;
  }

  void incomingEnds()
  {
    QFETCH(bool, dialogAbove);
    Ringing r;
    QVERIFY(r.listening());
    QVERIFY(r.ring(5));
    QPointer<NavRoute> dialog;
    if (dialogAbove)
      dialog = r.w.navigator().push(NavRoute::make(NavRoute::Kind::Dialog, QVariant()));
    QSignalSpy answered(r.listener.get(), &IncomingCallListener::answered);
    QVERIFY(r.end(6));
    QVERIFY(r.listener->ringing());
    QVERIFY(r.end(5));
    QCOMPARE(answered.size(), 1);
    QCOMPARE(answered.first().at(1).toBool(), false);
    QVERIFY(!r.sounds.ringPlaying);
    QCOMPARE(r.w.navigator().depth(), dialogAbove ? 2 : 1);
    if (dialogAbove)
      QCOMPARE(r.w.navigator().top(), dialog.data());
    QTest::qWait(50);
    QVERIFY(r.world.joins().isEmpty());
    QVERIFY(!r.location().startsWith(u"/call/"_s));
  }

  // Escape is Decline: nothing goes to the server.
  void incomingEscapeDeclines()
  {
    Ringing r;
    QVERIFY(r.listening());
    QVERIFY(r.ring(5));
    QSignalSpy answered(r.listener.get(), &IncomingCallListener::answered);
    QVERIFY(escapeTop(nullptr, r.w.navigator()));
    QCOMPARE(answered.size(), 1);
    QCOMPARE(answered.first().at(1).toBool(), false);
    QVERIFY(!r.sounds.ringPlaying);
    QVERIFY(!r.location().startsWith(u"/call/"_s));
    QTest::qWait(50);
    QVERIFY(r.world.log().isEmpty());
  }

  // Accept while in another call: that call ends on the server, then this room's page joins
  // without ringing and with the camera off, although the call is a video call.
  void incomingAcceptDuringAnotherCall()
  {
    Ringing r;
    QVERIFY(r.listening());
    QVERIFY(runCall(r, 6));
    QVERIFY(r.ring(5, 2, u"Sara"_s, /*video=*/true));
    r.card()->close(true);
    QVERIFY(!r.listener->ringing());
    QVERIFY(!r.sounds.ringPlaying);
    QCOMPARE(r.location(), u"/call/5"_s);
    // The page the router makes of "/call/5": no ring, no video.
    auto page = std::make_unique<CallScreenModel>();
    page->setRoomId(5);
    page->attach(r.w.scope);
    QVERIFY(r.connected(5));
    QVERIFY(r.w.waitUntil([&] { return r.world.joins().size() == 2; }));
    QVERIFY(r.w.waitUntil([&] { return r.world.ends().contains(6); }));
    const QStringList log = r.world.log();
    QVERIFY(log.indexOf(u"end 6"_s) < log.indexOf(u"join 5"_s));
    QVERIFY(!r.world.joins().last().ring);
    QVERIFY(!r.world.joins().last().video);
    QVERIFY(!r.controller.state()->camera);
  }

  // The window's services close while a card rings: the tone stops and the card goes.
  void incomingListenerGoesWhileRinging()
  {
    Ringing r;
    QVERIFY(r.listening());
    QVERIFY(r.ring(5));
    r.listener.reset();
    QVERIFY(!r.sounds.ringPlaying);
    QCOMPARE(r.w.navigator().depth(), 1);
    QVERIFY(!r.location().startsWith(u"/call/"_s));
  }

  // With no page on the root navigator yet, frames are ignored and ends are not told.
  void incomingWithoutANavigatorContext()
  {
    Ringing r(/*withPage=*/false);
    QVERIFY(r.listening());
    QVERIFY(r.ring(5));
    QVERIFY(!r.listener->ringing());
    QCOMPARE(r.sounds.ringStarts, 0);
    QCOMPARE(r.w.navigator().depth(), 0);
    r.w.scope.read(toastsProvider).addHost();
    QVERIFY(runCall(r, 6));
    r.rooms.last()->drop(u"SERVER_SHUTDOWN"_s);
    QVERIFY(r.w.waitUntil([&] { return !r.controller.state(); }));
    QVERIFY(r.w.scope.read(toastsProvider).message().isEmpty());
  }

  // Signed out, the old account's link no longer reaches the listener.
  void incomingAfterSignOut()
  {
    Ringing r;
    QVERIFY(r.listening());
    QVERIFY(r.ring(5));
    r.card()->close(false);
    QPointer<ChatRepository> old(r.repo);
    await(r.w.scope.read(sessionProvider).logout());
    QVERIFY(r.w.waitUntil([&] { return !old; }));
    r.world.ring(6, 2, u"Sara"_s);
    QTest::qWait(200);
    QVERIFY(!r.listener->ringing());
    QCOMPARE(r.sounds.ringStarts, 1);
  }

  // The caller's picture: the row's address made absolute against the account's server.
  void incomingCallerPicture()
  {
    Ringing r;
    QVERIFY(r.listening());
    QVERIFY(r.ring(5));
    QCOMPARE(r.card()->value(u"avatarUrl"_s).toString(), QString());
    // The row comes after the card showed: its picture follows.
    await(r.repo->db().upsertUser(db::UsersCompanion{.id = 2,
                                                     .username = u"sara"_s,
                                                     .displayName = u"Sara"_s,
                                                     .avatarUrl = u"/media/sara.jpg"_s}));
    QVERIFY(r.w.waitUntil([&] {
      return r.card()->value(u"avatarUrl"_s).toString() == r.w.base() + u"/media/sara.jpg"_s;
    }));
  }

  // The tone plays for real (the suite's null sink).
  void incomingRingsForReal()
  {
    if (QMediaDevices::audioOutputs().isEmpty()) {
      if (qEnvironmentVariableIsSet("QUOREL_REQUIRE_AUDIO"))
        QFAIL("no audio output, although the test run promised one");
      QSKIP("no audio output on this machine (scripts/test.sh provides one)");
    }
    SignedInWindow w;
    Sounds& sounds = w.scope.override(soundsProvider, std::make_unique<Sounds>(*w.clock));
    w.navigator().push(NavRoute::make(NavRoute::Kind::Page, QVariant()));
    IncomingCallListener listener(w.scope);
    CallWorld world(w.server);
    ChatRepository* repo = w.repo();
    QVERIFY(w.server.waitForWebSocket());
    QTest::qWait(0);
    QSignalSpy heard(repo, &ChatRepository::callSignal);
    world.ring(5, 2, u"Sara"_s);
    QVERIFY(heard.wait(5000));
    QVERIFY(listener.ringing());
    QVERIFY(sounds.ringPlayer());
    QTRY_VERIFY_WITH_TIMEOUT(sounds.ringPlayer()->isPlaying(), 5000);
    listener.card()->close(false);
    QTRY_VERIFY(!sounds.ringPlayer()->isPlaying());
  }

  // A call of the window that ended by itself says how; a hang-up says nothing.
  void callEndToasts_data()
  {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("toast");
    QTest::newRow("moved elsewhere")
        << u"DUPLICATE_IDENTITY"_s << u"en"_s << u"The call moved to another window or device."_s;
    QTest::newRow("moved elsewhere, Persian")
        << u"DUPLICATE_IDENTITY"_s << u"fa"_s << u"تماس به پنجره یا دستگاه دیگری منتقل شد."_s;
    QTest::newRow("disconnected") << u"SERVER_SHUTDOWN"_s << u"en"_s
                                  << u"The call was disconnected."_s;
    QTest::newRow("disconnected, Persian")
        << u"SERVER_SHUTDOWN"_s << u"fa"_s << u"ارتباط تماس قطع شد."_s;
    QTest::newRow("hang up") << QString() << u"en"_s << QString();
  }

  void callEndToasts()
  {
    QFETCH(QString, reason);
    QFETCH(QString, language);
    QFETCH(QString, toast);
    Ringing r;
    r.setLanguage(language);
    Toasts& toasts = r.w.scope.read(toastsProvider);
    toasts.addHost();
    QVERIFY(runCall(r, 5));
    if (reason.isEmpty())
      await(r.controller.hangUp());
    else
      r.rooms.last()->drop(reason);
    QVERIFY(r.w.waitUntil([&] { return !r.controller.state(); }));
    QCOMPARE(toasts.message(), toast);
    toasts.removeHost();
  }

  // ---- the in-call bar ----

  void barFollowsTheCall()
  {
    CallPage c;
    c.rooms.setUp = [](FakeMediaRoom& r) { r.holdConnect(); };
    InCallBarModel bar;
    bar.attach(c.w.scope);
    QVERIFY(!bar.shown());
    QCOMPARE(bar.line(), QString());
    QVERIFY(!bar.timer());
    c.controller.start(5, false, false);
    QVERIFY(bar.shown());
    QVERIFY(bar.timer() && bar.timer()->isActive());
    QCOMPARE(bar.timer()->interval(), 1000);
    QVERIFY(c.w.waitUntil([&] { return bar.line() == u"Sara • Connecting… • Return to call"_s; }));
    QVERIFY(bar.mic());
    QVERIFY(!bar.listenOnly());
    QVERIFY(c.w.waitUntil([&] { return c.rooms.last() != nullptr; }));
    c.rooms.last()->finishConnect();
    QVERIFY(c.connected(5));
    QSignalSpy ticked(&bar, &InCallBarModel::ticked);
    c.w.clock->advance(65'000);
    QVERIFY(ticked.size() >= 1);
    QCOMPARE(bar.line(), u"Sara • 01:05 • Return to call"_s);
    c.setLanguage(u"fa"_s);
    QCOMPARE(bar.line(), u"Sara • ۰۱:۰۵ • بازگشت به تماس"_s);
    c.setLanguage(u"en"_s);
    // The microphone.
    bar.toggleMic();
    QVERIFY(c.w.waitUntil([&] { return !bar.mic(); }));
    QCOMPARE(c.rooms.last()->microphone.last(), false);
    // A tap goes back to the page; the page of the running call does not join again.
    c.w.router().go(u"/rooms/6"_s);
    bar.open();
    QCOMPARE(c.location(), u"/call/5"_s);
    auto page = std::make_unique<CallScreenModel>();
    page->setRoomId(5);
    page->attach(c.w.scope);
    QTest::qWait(100);
    QCOMPARE(c.world.joins().size(), 1);
    // Hang up: no call, no bar, no timer.
    bar.hangUp();
    QVERIFY(c.w.waitUntil([&] { return !bar.shown(); }));
    QVERIFY(!bar.timer());
    QCOMPARE(bar.line(), QString());
    QVERIFY(c.w.waitUntil([&] { return c.world.ends().contains(5); }));
  }

  // A failed call shows "Connecting…" until Hang up; a listen-only one has no microphone.
  void barFailedAndListenOnly()
  {
    CallPage c;
    c.world.failStatus = 500;
    InCallBarModel bar;
    bar.attach(c.w.scope);
    c.controller.start(6, false, false);
    QVERIFY(c.w.waitUntil([&] { return c.controller.state() && c.controller.state()->error; }));
    c.w.clock->advance(5000);
    QCOMPARE(bar.line(), u"Team • Connecting… • Return to call"_s);
    QVERIFY(bar.shown());
    bar.hangUp();
    QVERIFY(c.w.waitUntil([&] { return !bar.shown(); }));

    c.world.failStatus = 0;
    c.world.listenOnly = true;
    c.controller.start(6, false, false);
    QVERIFY(c.connected(6));
    QVERIFY(bar.listenOnly());
    bar.toggleMic();
    QTest::qWait(50);
    QVERIFY(c.rooms.last()->microphone.isEmpty());
  }
};

QTEST_MAIN(TestCalls)
#include "tst_calls.moc"
