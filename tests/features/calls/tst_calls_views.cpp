// The calls list on screen, in English and Persian, light and dark: calls of every kind (missed,
// outgoing, incoming, video, of a room outside the chats list), the call button, the new-call
// sheet from "New call" to the call screen, and the chats list's "calls" folder showing the
// list; the call page in each of its states at 700 and 1200 px (connecting, each error, a
// listen-only call, the side chat, the question of an outside link); the incoming-call card
// of a voice and of a video call (its buttons, a tap beside it), the in-call bar at 700 and
// 1200 px and under a chat's header on a narrow window only; sheets of screenshots to look at.

#include "await.h"
#include "base/preferences.h"
#include "fake_media_room.h"
#include "features/calls/call_controller.h"
#include "features/calls/incoming_call.h"
#include "features/calls/qml/call_screen_model.h"
#include "features/calls/qml/calls_model.h"
#include "features/calls/qml/pick_people_model.h"
#include "features/chatpicker/picker_on_screen.h"
#include "features/rooms/qml/rooms_model.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "support/signed_in_window.h"
#include "support/worlds/call_world.h"
#include "ui/view_shots.h"

#include <QAccessible>
#include <QJsonArray>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// Counts back from the real time, not from the window's test clock, and writes UTC, so the text
// ends in "Z": at 12:00:00 UTC, ago(600) gives the same day's 11:50:00Z.
QString ago(qint64 seconds)
{
  return QDateTime::currentDateTimeUtc().addSecs(-seconds).toString(Qt::ISODate);
}

// Builds a signed-in window whose server world holds four direct chats, a group, a bot's chat and
// five calls. The tests address rows by position, so a change in the order or number of these
// entries also changes what index 0, 3 or 4 means below.
std::unique_ptr<SignedInWindow> windowIn(const QString& language, ThemeChoice theme)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  // The patch gets the current preferences and returns them with only the theme changed, so the
  // other settings stay as the window made them.
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  const bool fa = language == u"fa";
  // Adds the peer both as a room's other side and as a user, under one name. Room and peer IDs
  // differ for Sara (5 and 2) and Dara (10 and 11), so a test can tell which of the two the code
  // sent.
  const auto dm = [&](qint64 room, qint64 peer, const QString& name) {
    w->world.addRoom({{"id", room}, {"type", "dm"}, {"peer_id", peer}, {"peer_name", name}});
    w->world.addUser({{"id", peer}, {"display_name", name}});
  };
  dm(5, 2, fa ? u"سارا رادمنش"_s : u"Sara Radmanesh"_s);
  dm(10, 11, fa ? u"دارا"_s : u"Dara"_s);
  // The small "a" is deliberate: newCall() expects "ali" ahead of "Bahar" and "Dara", which a
  // plain case-sensitive sort would not give, as it puts capitals first.
  dm(12, 12, fa ? u"علی"_s : u"ali"_s);
  dm(13, 13, fa ? u"بهار"_s : u"Bahar"_s);
  w->world.addRoom(
      {{"id", 6}, {"type", "group"}, {"name", fa ? u"تیم طراحی"_s : u"Design team"_s}});
  // The bot is a direct chat like the others but for its flag; newCall() relies on it to show that
  // the sheet leaves bots out.
  w->world.addRoom({{"id", 7},
                    {"type", "dm"},
                    {"peer_id", 50},
                    {"peer_name", "Weather"},
                    {"peer_is_bot", true}});
  // Newest first, with the odd cases among them: call 3 leaves out the outgoing, missed and video
  // flags, call 4 names room 404, which is not added above, and call 5 has an unreadable time and
  // a fractional duration. The lengths cover seconds, minutes (65 s is 1:05) and hours (3725 s is
  // 1:02:05).
  w->world.setCalls(QJsonArray{
      QJsonObject{{"id", 1},
                  {"room_id", 5},
                  {"video", true},
                  {"missed", true},
                  {"started_at", ago(600)},
                  {"duration_s", 0}},
      QJsonObject{{"id", 2},
                  {"room_id", 6},
                  {"outgoing", true},
                  {"started_at", ago(3 * 3600)},
                  {"duration_s", 65}},
      QJsonObject{{"id", 3}, {"room_id", 10}, {"started_at", ago(26 * 3600)}, {"duration_s", 3725}},
      QJsonObject{{"id", 4},
                  {"room_id", 404},
                  {"outgoing", true},
                  {"video", true},
                  {"started_at", ago(9 * 86400)},
                  {"duration_s", 30}},
      QJsonObject{{"id", 5},
                  {"room_id", 12},
                  {"outgoing", true},
                  {"missed", false},
                  {"started_at", "not a time"},
                  {"duration_s", 12.7}}});
  // Comes after the rooms are added, so that this refresh finds them on the server.
  await(w->repo()->refreshRooms());
  return w;
}

const QByteArray kView = "CallsView { anchors.fill: parent }";

} // namespace

// Holds no fields: each test builds its own windows, worlds and fakes, so the slots don't depend
// on one another's order. QtTest runs initTestCase() once before them and feeds a slot from the
// one of the same name ending in "_data".
class TestCallsViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void lists()
  {
    QList<QImage> sheet;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
        auto w = windowIn(language, theme);
        HostOnScreen shown(*w, {400, 520}, kView, "import Quorel.Features.Calls");
        // Index 4 is the last of the five calls, so this waits for the whole list and also shows
        // that the call with the unreadable time still gets a row.
        QVERIFY(w->waitUntil([&] { return shown.item(u"callRow"_s, 4) != nullptr; }));
        // The chats list comes through its own watch: then the rows of its rooms respond.
        QVERIFY(w->waitUntil([&] { return shown.item(u"callAgain"_s, 0)->isEnabled(); }));
        QVERIFY(shown.item(u"newCall"_s));
        QCOMPARE(shown.item(u"callsEmpty"_s), nullptr);
        // A call of a room outside the chats list: no name, its button inert.
        QVERIFY(!shown.item(u"callAgain"_s, 3)->isEnabled());
        // Checked next to the inert button of row 3: with row 0 enabled the rooms have arrived, so
        // row 3 is not merely waiting for them.
        QVERIFY(shown.item(u"callAgain"_s, 0)->isEnabled());
        sheet << shown.shot();
      }
    }
    keepSheet(sheet, 4, u"calls"_s);
  }

  void emptyAndNothingFound()
  {
    QList<QImage> sheet;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      auto w = windowIn(language, ThemeChoice::light);
      // windowIn() has already filled in five calls; they are emptied before the view is created,
      // so it never has rows to show.
      w->world.setCalls({});
      HostOnScreen shown(*w, {400, 300}, kView, "import Quorel.Features.Calls");
      QVERIFY(w->waitUntil([&] { return shown.item(u"callsEmpty"_s) != nullptr; }));
      sheet << shown.shot();
    }
    keepSheet(sheet, 2, u"calls-empty"_s);
  }

  // The call button rings the room as the call was: a video call with video.
  void callButton()
  {
    auto w = windowIn(u"en"_s, ThemeChoice::light);
    HostOnScreen shown(*w, {400, 520}, kView, "import Quorel.Features.Calls");
    QVERIFY(w->waitUntil([&] { return shown.item(u"callRow"_s, 4) != nullptr; }));
    QVERIFY(w->waitUntil([&] { return shown.item(u"callAgain"_s, 0)->isEnabled(); }));
    // Row 3 is the call of room 404.
    shown.click(shown.item(u"callAgain"_s, 3)); // outside the chats list: nothing
    // Nothing announces that a click did nothing, so the test gives a wrong navigation some time
    // to happen before it looks.
    QTest::qWait(100);
    QVERIFY(!w->router().location().startsWith(u"/call/"_s));
    // Row 0 is call 1, a missed video call in room 5. The address must carry the room's ID, not
    // the call's, and keep the video: /call/5?ring=1&video=1.
    shown.click(shown.item(u"callAgain"_s, 0));
    QVERIFY(w->waitUntil([&] { return w->router().location() == u"/call/5?ring=1&video=1"_s; }));
  }

  // "New call": the sheet lists the people of the direct chats by name (no bot); two chosen,
  // one of them then hidden by the search, are both called in a new group.
  void newCall()
  {
    QList<QImage> sheet;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
        auto w = windowIn(language, theme);
        HostOnScreen shown(*w, {420, 700}, kView, "import Quorel.Features.Calls");
        QVERIFY(w->waitUntil([&] { return shown.item(u"callRow"_s, 4) != nullptr; }));
        QVERIFY(w->waitUntil([&] { return shown.item(u"callAgain"_s, 0)->isEnabled(); }));
        // Taken before the sheet opens, to compare with at the end: a sheet left on the stack
        // under the call screen would make the depth larger than this.
        const int depth = w->navigator().depth();
        shown.click(shown.item(u"newCall"_s));
        // Waits for the fourth row, index 3; the check for a fifth means something only once these
        // are there.
        QVERIFY(w->waitUntil([&] { return shown.item(u"pickRow"_s, 3) != nullptr; }));
        QCOMPARE(w->navigator().top()->kind(), NavRoute::Kind::Sheet);
        QCOMPARE(shown.item(u"pickRow"_s, 4), nullptr); // four people, no bot
        // With nobody chosen there is no one to call.
        QVERIFY(!shown.item(u"pickCall"_s)->isEnabled());
        // By name the rows are ali, Bahar, Dara, Sara, so in English rows 0 and 2 choose ali (user
        // 12) and Dara (user 11).
        shown.click(shown.item(u"pickRow"_s, 0));
        shown.click(shown.item(u"pickRow"_s, 2));
        // Switches the call to video, which shows up later as "&video=1" at the end of the
        // address.
        shown.click(shown.item(u"videoKind"_s));
        QVERIFY(shown.item(u"pickCall"_s)->isEnabled());
        sheet << shown.shot();
        // The four combinations are all opened and shot, but the call itself is made once, in
        // English and light, because the names expected below are the English ones.
        if (language != u"en" || theme != ThemeChoice::light)
          continue;
        auto* pick = shown.item(u"pickPeople"_s)->property("pick").value<PickPeopleModel*>();
        QVERIFY(pick);
        // Only Sara matches, so row 1 disappears and neither chosen person is listed any more. The
        // request below must still name both, so the choice can't depend on the visible rows.
        pick->setSearch(u"sara"_s);
        QVERIFY(w->waitUntil([&] { return shown.item(u"pickRow"_s, 1) == nullptr; }));
        shown.click(shown.item(u"pickCall"_s));
        QVERIFY(w->server.waitForRequest("POST", u"/api/v1/rooms"_s));
        const QJsonObject body =
            w->server.requestsTo("POST", u"/api/v1/rooms"_s).first().jsonObject();
        // The group's name joins the chosen names with the Persian comma "،", in English too.
        QCOMPARE(body.value("name"_L1).toString(), u"ali، Dara"_s);
        // These are user IDs, not room IDs: Dara is 11 here, while her direct chat is room 10.
        QCOMPARE(body.value("members"_L1).toArray(), (QJsonArray{12, 11}));
        // The new group's ID is given by the server, so only the two ends of the address are
        // compared.
        QVERIFY(w->waitUntil([&] {
          return w->router().location().startsWith(u"/call/"_s) &&
                 w->router().location().endsWith(u"&video=1"_s);
        }));
        QVERIFY(w->navigator().depth() <= depth);
      }
    }
    keepSheet(sheet, 4, u"calls-new-call"_s);
  }

  // The chats list's "calls" folder shows the calls in place of the rooms.
  void callsFolder()
  {
    QList<QImage> sheet;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      auto w = windowIn(language, ThemeChoice::dark);
      HostOnScreen shown(*w, {400, 600}, "RoomsList { anchors.fill: parent }",
                         "import Quorel.Features.Rooms");
      QQuickItem* list = nullptr;
      // Keeps the pointer found by the wait, so the same list can be examined after the folder has
      // changed.
      QVERIFY(w->waitUntil([&] { return (list = shown.item(u"roomsView"_s)) != nullptr; }));
      QCOMPARE(shown.item(u"callsView"_s), nullptr);
      auto* rooms = shown.root()->findChild<RoomsModel*>();
      QVERIFY(rooms);
      rooms->selectFolder(u"calls"_s);
      QVERIFY(w->waitUntil([&] { return shown.item(u"callRow"_s, 4) != nullptr; }));
      // The rooms list stays in place and is only hidden while the calls are shown, whereas the
      // calls view is gone again once "all" is selected.
      QVERIFY(!list->isVisible());
      sheet << shown.shot();
      rooms->selectFolder(u"all"_s);
      QVERIFY(w->waitUntil([&] { return shown.item(u"callsView"_s) == nullptr; }));
    }
    keepSheet(sheet, 2, u"calls-folder"_s);
  }
  // The call page in its states, in both languages and at both widths (the page is dark in
  // every theme). Without the media page the grid itself stays empty here; its tiles are
  // drawn and shot by the media page's own test.
  void callPage()
  {
    // One row of the table. setUp changes the fake server or media room before the page exists;
    // outside is handed to the page; sideChat makes the test open the chat; body is what the model
    // should report, except that an outside link is checked by its question instead.
    struct State
    {
      const char* name;
      std::function<void(CallWorld&, FakeRooms&)> setUp;
      bool outside = false;
      bool sideChat = false;
      QString body;
    };
    const QList<State> states{
        {"connecting",
         [](CallWorld&, FakeRooms& r) {
           // The connection is held and never finished here, so the page stays in "connecting" for
           // as long as the shot needs.
           r.setUp = [](FakeMediaRoom& room) { room.holdConnect(); };
         },
         false, false, u"connecting"_s},
        {"network",
         [](CallWorld&, FakeRooms& r) {
           // Here the call is granted but the media room refuses to connect; in "closed" and
           // "failed" below it is the call server that says no. The three end in the same body,
           // "failed", with a message.
           r.setUp = [](FakeMediaRoom& room) {
             room.connectError = MediaError(MediaError::Kind::Media, u"ConnectionError"_s);
           };
         },
         false, false, u"failed"_s},
        {"closed", [](CallWorld& c, FakeRooms&) { c.callsClosed = true; }, false, false,
         u"failed"_s},
        {"failed", [](CallWorld& c, FakeRooms&) { c.failStatus = 500; }, false, false, u"failed"_s},
        {"listen-only", [](CallWorld& c, FakeRooms&) { c.listenOnly = true; }, false, false,
         u"grid"_s},
        {"side-chat", [](CallWorld&, FakeRooms&) {}, false, true, u"grid"_s},
        {"join-question", [](CallWorld&, FakeRooms&) {}, true, false, u"connecting"_s},
    };
    for (const State& state : states) {
      QHash<int, QList<QImage>> sheets; // by width: English, then Persian
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        for (const int width : {700, 1200}) {
          // Fetched anew for each width, since adding a key to a QHash may move its values and
          // leave an older reference dangling. Nothing is added while this one is in use.
          QList<QImage>& sheet = sheets[width];
          // Declared before the world and the host that use it, so it is destroyed after them.
          auto w = windowIn(language, ThemeChoice::light);
          CallWorld world(w->server);
          // The fakes go in before the page is made, so the call it starts opens a fake room and
          // plays no real sound. The scope owns the factory; the reference serves to set it up and
          // to ask for the last room made.
          auto& rooms = w->scope.override(mediaRoomFactoryProvider, std::make_unique<FakeRooms>());
          w->scope.override(soundsProvider, std::make_unique<FakeSounds>(*w->clock));
          state.setUp(world, rooms);
          // Setting the host's size is not enough: the width in Nav is set as well, so that the
          // page's layout follows the width under test.
          const QByteArray page =
              "CallScreen { anchors.fill: parent; roomId: 6; outside: " +
              QByteArray(state.outside ? "true" : "false") +
              "; Component.onCompleted: Nav.windowWidth = " + QByteArray::number(width) + " }";
          HostOnScreen shown(*w, {width, 640}, page, "import Quorel.Features.Calls");
          QQuickItem* screen = nullptr;
          QVERIFY(w->waitUntil([&] { return (screen = shown.item(u"callScreen"_s)) != nullptr; }));
          auto* model = screen->property("call").value<CallScreenModel*>();
          QVERIFY(model);
          if (state.outside) {
            QVERIFY(shown.item(u"callJoinQuestion"_s));
          } else if (state.body == u"connecting") {
            // A room exists once the call has got as far as the media connection, so "connecting"
            // is seen with the connection really held, not before the call began.
            QVERIFY(w->waitUntil([&] { return rooms.last() != nullptr; }));
            QVERIFY(shown.item(u"callConnecting"_s));
          } else {
            // The state's name goes into the failure message, since one test function runs through
            // the whole table.
            QVERIFY2(w->waitUntil([&] { return model->body() == state.body; }), state.name);
          }
          if (state.body == u"failed")
            QVERIFY(shown.item(u"callMessage"_s));
          if (QByteArrayView(state.name) == "listen-only") {
            QVERIFY(shown.item(u"callListenOnly"_s));
            // The three controls are absent from the page, not just disabled.
            QCOMPARE(shown.item(u"callMicrophone"_s), nullptr);
            QCOMPARE(shown.item(u"callCamera"_s), nullptr);
            QCOMPARE(shown.item(u"callShareScreen"_s), nullptr);
          }
          if (state.sideChat) {
            shown.click(shown.item(u"callChat"_s));
            // The two widths lie on either side of this limit: at 1200 the chat opens beside the
            // call, at 700 the same button leaves for the room's own page.
            if (width >= 750)
              QVERIFY(w->waitUntil([&] { return shown.item(u"call-chat-6"_s) != nullptr; }));
            else
              QVERIFY(w->waitUntil([&] { return w->router().location() == u"/rooms/6"_s; }));
          }
          // The title is the room's name once its row is read.
          QVERIFY(w->waitUntil([&] { return !model->title().isEmpty(); }));
          sheet << shown.shot();
          // A call still running is ended before its window and fakes are destroyed at the end of
          // this round. A state that left no call has nothing to end.
          if (CallController* call = &w->scope.read(callControllerProvider); call->state())
            await(call->hangUp());
        }
      }
      for (const int width : {700, 1200})
        keepSheet(sheets.value(width), 2,
                  u"call-page-%1-%2"_s.arg(QString::fromUtf8(state.name)).arg(width));
    }
  }

  // The card of a voice and of a video call, light, dark and black; Decline and Accept are
  // buttons named by their labels; a tap beside the card leaves it ringing.
  void incomingCard()
  {
    for (const bool video : {false, true}) {
      QList<QImage> sheet;
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
          auto w = windowIn(language, theme);
          CallWorld world(w->server);
          w->scope.override(mediaRoomFactoryProvider, std::make_unique<FakeRooms>());
          w->scope.override(soundsProvider, std::make_unique<FakeSounds>(*w->clock));
          // No page is given: the card has to appear over an otherwise empty window.
          HostOnScreen shown(*w, {480, 640});
          IncomingCallListener listener(w->scope);
          ChatRepository* repo = w->repo();
          // The ring must not be sent before the client's socket is connected, or there would be
          // nobody to hear it; the empty wait after it lets pending events run.
          QVERIFY(w->server.waitForWebSocket());
          QTest::qWait(0);
          // Set up before the ring, as a spy records only the signals sent after it was made.
          QSignalSpy heard(repo, &ChatRepository::callSignal);
          world.ring(5, 2, language == u"fa" ? u"سارا رادمنش"_s : u"Sara Radmanesh"_s, video);
          QVERIFY(heard.wait(5000));
          QQuickItem* decline = nullptr;
          QVERIFY(w->waitUntil(
              [&] { return (decline = shown.item(u"incomingCallDecline"_s)) != nullptr; }));
          QQuickItem* accept = shown.item(u"incomingCallAccept"_s);
          QVERIFY(accept);
          const bool fa = language == u"fa";
          QCOMPARE(QAccessible::queryAccessibleInterface(decline)->role(), QAccessible::Button);
          QCOMPARE(QAccessible::queryAccessibleInterface(decline)->text(QAccessible::Name),
                   fa ? u"رد"_s : u"Decline"_s);
          QCOMPARE(QAccessible::queryAccessibleInterface(accept)->role(), QAccessible::Button);
          QCOMPARE(QAccessible::queryAccessibleInterface(accept)->text(QAccessible::Name),
                   fa ? u"پاسخ"_s : u"Accept"_s);
          QCOMPARE(shown.item(u"incomingCallKind"_s)->property("text").toString(),
                   video ? (fa ? u"تماس تصویری ورودی"_s : u"Incoming video call"_s)
                         : (fa ? u"تماس ورودی"_s : u"Incoming call"_s));
          sheet << shown.shot();
          // Beside the card: nothing.
          QTest::mouseClick(&shown.window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
          QTest::qWait(50);
          QVERIFY(listener.ringing());
          // The themes share out the two answers: light declines, dark and black accept. Each
          // language and kind of call thus goes through both.
          if (theme == ThemeChoice::light) {
            shown.click(decline);
            QVERIFY(w->waitUntil([&] { return !listener.ringing(); }));
            QVERIFY(!w->router().location().startsWith(u"/call/"_s));
          } else {
            shown.click(accept);
            QVERIFY(w->waitUntil([&] { return !listener.ringing(); }));
            // Accepting opens the plain address, without the "ring" that calling from the list
            // adds, and without "video" even for a video call.
            QCOMPARE(w->router().location(), u"/call/5"_s);
          }
        }
      }
      keepSheet(sheet, 3, video ? u"incoming-call-video"_s : u"incoming-call-voice"_s);
    }
  }

  // The bar at both widths: connecting, then a minute in (a listen-only call has no
  // microphone); under a chat's header on a narrow window only.
  void inCallBar()
  {
    QHash<int, QList<QImage>> sheets;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
        for (const int width : {700, 1200}) {
          auto w = windowIn(language, theme);
          CallWorld world(w->server);
          // The dark rounds double as the listen-only case, which saves another loop; the
          // microphone check below depends on this.
          world.listenOnly = theme == ThemeChoice::dark;
          auto& rooms = w->scope.override(mediaRoomFactoryProvider, std::make_unique<FakeRooms>());
          w->scope.override(soundsProvider, std::make_unique<FakeSounds>(*w->clock));
          rooms.setUp = [](FakeMediaRoom& room) { room.holdConnect(); };
          // The bar is 40 high and the rectangle 80, which together fill the window's 120.
          const QByteArray page =
              "Column { anchors.fill: parent; Component.onCompleted: Nav.windowWidth = " +
              QByteArray::number(width) +
              "\n InCallBar { width: parent.width }\n"
              " Rectangle { width: parent.width; height: 80; color: Theme.tokens.background } }";
          HostOnScreen shown(*w, {width, 120}, page, "import Quorel.Features.Calls");
          QTest::qWait(50);
          QQuickItem* bar = nullptr;
          QVERIFY(!shown.item(u"inCallBar"_s));
          CallController& call = w->scope.read(callControllerProvider);
          // Started through the controller, with no call page open: the bar must follow the call's
          // state by itself.
          call.start(5, false, false);
          QVERIFY(w->waitUntil([&] { return (bar = shown.item(u"inCallBar"_s)) != nullptr; }));
          QCOMPARE(bar->height(), 40.0);
          QVERIFY(w->waitUntil([&] { return rooms.last() != nullptr; }));
          QVERIFY(w->waitUntil([&] {
            return shown.item(u"inCallLine"_s)
                ->property("text")
                .toString()
                .contains(language == u"fa" ? u"در حال اتصال…"_s : u"Connecting…"_s);
          }));
          sheets[width] << shown.shot();
          rooms.last()->finishConnect();
          QVERIFY(w->waitUntil([&] { return call.state() && call.state()->connected; }));
          // Moved only after the call is connected, so the time counts toward its length: 65,000
          // ms are 65 s, shown as 01:05, in Persian digits for "fa".
          w->clock->advance(65'000);
          QVERIFY(w->waitUntil([&] {
            return shown.item(u"inCallLine"_s)
                ->property("text")
                .toString()
                .contains(language == u"fa" ? u"۰۱:۰۵"_s : u"01:05"_s);
          }));
          // One comparison for both cases: the microphone is missing exactly when the call is
          // listen-only.
          QCOMPARE(shown.item(u"inCallMic"_s) == nullptr, world.listenOnly);
          sheets[width] << shown.shot();
          // Ends the call with the bar's own button, which must clear the controller's state and
          // then take the bar away.
          shown.click(shown.item(u"inCallHangUp"_s));
          QVERIFY(w->waitUntil([&] { return !call.state(); }));
          QVERIFY(w->waitUntil([&] { return shown.item(u"inCallBar"_s) == nullptr; }));
        }
      }
    }
    for (const int width : {700, 1200})
      keepSheet(sheets.value(width), 2, u"in-call-bar-%1"_s.arg(width));
  }

  void inCallBarUnderANarrowChat_data()
  {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shown");
    QTest::newRow("narrow") << 700 << true;
    QTest::newRow("wide") << 1200 << false;
  }

  void inCallBarUnderANarrowChat()
  {
    QFETCH(int, width);
    QFETCH(bool, shown);
    auto w = windowIn(u"en"_s, ThemeChoice::light);
    CallWorld world(w->server);
    w->scope.override(mediaRoomFactoryProvider, std::make_unique<FakeRooms>());
    w->scope.override(soundsProvider, std::make_unique<FakeSounds>(*w->clock));
    CallController& call = w->scope.read(callControllerProvider);
    // The call is in room 6 while the chat opened below is room 5, so the bar shows a call going
    // on elsewhere.
    call.start(6, false, false);
    QVERIFY(w->waitUntil([&] { return call.state() && call.state()->connected; }));
    const QByteArray page = "ChatScreen { anchors.fill: parent; roomId: 5; "
                            "Component.onCompleted: Nav.windowWidth = " +
                            QByteArray::number(width) + " }";
    HostOnScreen screen(*w, {width, 500}, page, "import Quorel.Features.Chat");
    QVERIFY(w->waitUntil([&] { return screen.item(u"chatScreen"_s) != nullptr; }));
    if (shown) {
      QVERIFY(w->waitUntil([&] { return screen.item(u"inCallBar"_s) != nullptr; }));
      keepSheet({screen.shot()}, 1, u"in-call-bar-chat"_s);
    } else {
      // An absence can't be waited for, so the bar gets 200 ms in which it could wrongly appear.
      QTest::qWait(200);
      QCOMPARE(screen.item(u"inCallBar"_s), nullptr);
    }
    await(call.hangUp());
  }
};

// The class with Q_OBJECT is defined in this .cpp, so the code moc generates for it has to be
// included after it, as the next line does.
QUOREL_VIEW_TEST_MAIN(TestCallsViews)
#include "tst_calls_views.moc"
