// The call controller of a signed-in window against the loopback server's CallWorld, over rooms
// the test steers (fake_media_room.h) and a FakeClock: one join per room however often the
// page starts it, another room's call ended first, hang-ups while joining, interleaved starts,
// older starts that must not touch a newer call, ringback, listen-only calls, the camera limit,
// the errors, the ends of a call, rooms the public ids did not know and the window's call room.

#include "await.h"
#include "chat/repository_provider.h"
#include "fake_media_room.h"
#include "features/calls/call_controller.h"
#include "features/chat/banner_sources.h"
#include "support/signed_in_window.h"
#include "support/worlds/call_world.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

/// A signed-in window with its call controller on fake rooms and tones.
struct Call
{
  explicit Call(SignedInWindow::Options options = {})
      : w(options)
      , world(w.server)
      , rooms(w.scope.override(mediaRoomFactoryProvider, std::make_unique<FakeRooms>()))
      , sounds(w.scope.override(soundsProvider, std::make_unique<FakeSounds>(*w.clock)))
      , controller(w.scope.read(callControllerProvider))
  {}

  /// Starts a call and waits until it stands still: connected, failed, or gone.
  void start(qint64 room, bool ring = false, bool video = false)
  {
    await(controller.start(room, ring, video));
  }
  const CallState& state() const { return *controller.state(); }
  bool waitFor(const std::function<bool()>& condition) { return w.waitUntil(condition); }
  /// Spins the event loop a little, for requests that must not come.
  void settle(int ms = 150) { QTest::qWait(ms); }

  SignedInWindow w;
  CallWorld world;
  FakeRooms& rooms;
  FakeSounds& sounds;
  CallController& controller;
};

/// Warnings of the application while it lives.
struct LogLines
{
  LogLines()
  {
    lines().clear();
    previous_ = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { lines() << message; });
  }
  ~LogLines() { qInstallMessageHandler(previous_); }
  static QStringList& lines()
  {
    static QStringList all;
    return all;
  }
  QStringList calls() const { return lines().filter(u"call: "_s); }

private:
  QtMessageHandler previous_;
};

} // namespace

class TestCallController : public QObject
{
  Q_OBJECT

private slots:
  void joinsAndConnects()
  {
    Call c;
    QSignalSpy changed(&c.controller, &CallController::changed);
    c.start(7, /*ring=*/false, /*video=*/true);
    const CallState& s = c.state();
    QCOMPARE(s.roomId, 7);
    QVERIFY(s.connected);
    QVERIFY(s.mic);
    QVERIFY(s.camera);
    QVERIFY(!s.listenOnly);
    QVERIFY(!s.error);
    QCOMPARE(s.since, c.w.clock->now().toLocalTime());
    QCOMPARE(c.world.joins().size(), 1);
    QVERIFY(c.world.joins().first().video);
    QVERIFY(!c.world.joins().first().ring);
    FakeMediaRoom* room = c.rooms.last();
    QCOMPARE(room->connects,
             QStringList{c.world.signallingAddress().toString() + u' ' + CallWorld::tokenOf(7)});
    QCOMPARE(room->audioStarts, 1);
    QCOMPARE(room->microphone, QList<bool>{true});
    QCOMPARE(room->camera, QList<bool>{true});
    QVERIFY(changed.size() >= 4);
    // The keep-alive runs every 30 s from the answer on.
    c.w.clock->advance(CallController::keepAliveMs);
    QVERIFY(c.waitFor([&] { return c.world.pings().size() == 1; }));
    c.w.clock->advance(CallController::keepAliveMs);
    QVERIFY(c.waitFor([&] { return c.world.pings().size() == 2; }));
    // The participants: the local one first, then the others in their order.
    room->join(person(u"sara"_s));
    room->join(person(u"ali"_s));
    QStringList order;
    for (const MediaParticipant& p : c.controller.participants())
      order << p.identity;
    QCOMPARE(order, (QStringList{u"me"_s, u"sara"_s, u"ali"_s}));
    // Hanging up tells the server and stops the keep-alive.
    await(c.controller.hangUp());
    QVERIFY(!c.controller.state());
    // Disconnected at once; the room goes once the event loop is back.
    QCOMPARE(room->disconnects, 1);
    QVERIFY(c.controller.participants().isEmpty());
    QVERIFY(c.waitFor([&] { return c.world.ends() == QList<qint64>{7}; }));
    QCOMPARE(c.rooms.live(), 0);
    c.w.clock->advance(3 * CallController::keepAliveMs);
    c.settle();
    QCOMPARE(c.world.pings().size(), 2);
  }

  void startTwiceJoinsOnce_data()
  {
    QTest::addColumn<QString>("phase");
    QTest::newRow("joining") << u"joining"_s;
    QTest::newRow("connected") << u"connected"_s;
    QTest::newRow("failed") << u"failed"_s;
  }

  void startTwiceJoinsOnce()
  {
    QFETCH(QString, phase);
    Call c;
    c.rooms.setUp = [phase](FakeMediaRoom& r) {
      if (phase == "joining"_L1)
        r.holdConnect();
      if (phase == "failed"_L1)
        r.connectError = MediaError(MediaError::Kind::Signal, u"ConnectionError"_s);
    };
    c.controller.start(7, true, false);
    QVERIFY(c.waitFor([&] {
      return c.rooms.last() && !c.rooms.last()->connects.isEmpty() &&
             (phase == "joining"_L1 || c.state().connected || c.state().error);
    }));
    const CallState before = c.state();
    c.start(7, true, false);
    c.settle();
    QCOMPARE(c.world.joins().size(), 1);
    QCOMPARE(c.rooms.made.size(), 1);
    QCOMPARE(c.state(), before);
    QCOMPARE(c.rooms.last()->disconnects, 0);
  }

  // A call of room B while room A's runs: A is ended on the server before B is joined.
  void anotherRoomEndsTheCallFirst()
  {
    Call c;
    c.start(7);
    c.start(8);
    QVERIFY(c.waitFor([&] { return c.world.log().size() == 3; }));
    QCOMPARE(c.world.log(), (QStringList{u"join 7"_s, u"end 7"_s, u"join 8"_s}));
    QCOMPARE(c.rooms.disconnects, 1);
    QCOMPARE(c.state().roomId, 8);
    QVERIFY(c.state().connected);
    QCOMPARE(c.rooms.live(), 1);
  }

  // Hanging up while the join is outstanding: nothing connects, no keep-alive is ever sent
  // for that call, and no call remains.
  void hangUpWhileJoining()
  {
    Call c;
    c.world.joinDelayMs = 300;
    c.controller.start(7, true, false);
    QVERIFY(c.waitFor([&] { return c.world.joins().size() == 1; }));
    await(c.controller.hangUp());
    QVERIFY(!c.controller.state());
    QVERIFY(!c.sounds.ringbackPlaying);
    QTest::qWait(500); // the join's answer arrives meanwhile
    c.w.clock->advance(90'000);
    c.settle();
    QVERIFY(c.world.pings().isEmpty());
    QVERIFY(c.rooms.connects.isEmpty());
    QVERIFY(!c.controller.state());
    QCOMPARE(c.world.ends(), QList<qint64>{7});
  }

  // Starts that come one after another before any of them got far: one room is left, the
  // last start's, and every other room was disconnected.
  void interleavedStartsLeaveOneRoom()
  {
    Call c;
    c.world.joinDelayMs = 100;
    c.controller.start(7, false, false);
    c.controller.start(8, false, false);
    c.controller.start(9, false, true);
    c.controller.start(8, false, false);
    QVERIFY(c.waitFor([&] { return c.controller.state() && c.state().connected; }));
    c.settle(300);
    QCOMPARE(c.state().roomId, 8);
    QCOMPARE(c.rooms.live(), 1);
    QCOMPARE(c.rooms.made.size(), 4);
    QVERIFY(c.rooms.last() && !c.rooms.last()->isDisconnected());
    QList<qint64> ends = c.world.ends();
    std::sort(ends.begin(), ends.end());
    QCOMPARE(ends, (QList<qint64>{7, 8, 9}));
  }

  // An older start that resumes after a newer call began never switches the newer call's
  // camera on, whether it was switching the microphone or the camera of its own room.
  void staleStartLeavesTheNextCameraOff_data()
  {
    QTest::addColumn<bool>("atCamera");
    QTest::newRow("microphone") << false;
    QTest::newRow("camera") << true;
  }

  void staleStartLeavesTheNextCameraOff()
  {
    QFETCH(bool, atCamera);
    Call c;
    c.rooms.setUp = [&c, atCamera](FakeMediaRoom& r) {
      if (!c.rooms.made.isEmpty())
        return; // the second call's room answers at once
      if (atCamera)
        r.holdCamera();
      else
        r.holdMicrophone();
    };
    c.controller.start(7, false, /*video=*/true);
    FakeMediaRoom* a = nullptr;
    QVERIFY(c.waitFor([&] {
      a = c.rooms.last();
      return a && (atCamera ? !a->camera.isEmpty() : !a->microphone.isEmpty());
    }));
    const FakeMediaRoom::Gate gate = atCamera ? a->cameraGate() : a->microphoneGate();
    c.start(8, false, /*video=*/false);
    QCOMPARE(c.state().roomId, 8);
    FakeMediaRoom* b = c.rooms.last();
    QVERIFY(b != a);
    // The first room's switch completes, after its room went.
    FakeMediaRoom::open(gate);
    c.settle();
    QVERIFY(b->camera.isEmpty());
    QVERIFY(!c.state().camera);
    QVERIFY(c.state().mic);
    QCOMPARE(c.state().roomId, 8);
  }

  void ringbackStops_data()
  {
    QTest::addColumn<QString>("how");
    QTest::newRow("first remote joins") << u"joined"_s;
    QTest::newRow("somebody there at connect") << u"present"_s;
    QTest::newRow("after 60 s") << u"limit"_s;
    QTest::newRow("failure") << u"failure"_s;
    QTest::newRow("hang-up") << u"hangup"_s;
  }

  void ringbackStops()
  {
    QFETCH(QString, how);
    Call c;
    c.rooms.setUp = [how](FakeMediaRoom& r) {
      if (how == "present"_L1)
        r.remote = {person(u"sara"_s)};
      if (how == "failure"_L1)
        r.connectError = MediaError(MediaError::Kind::Media, u"ConnectionError"_s);
    };
    c.start(7, /*ring=*/true, false);
    QCOMPARE(c.sounds.ringbackStarts, 1);
    const bool stopsAtConnect = how == "present"_L1 || how == "failure"_L1;
    QCOMPARE(c.sounds.ringbackPlaying, !stopsAtConnect);
    QCOMPARE(c.controller.ringingBack(), !stopsAtConnect);
    if (how == "joined"_L1) {
      c.w.clock->advance(59'000);
      QVERIFY(c.sounds.ringbackPlaying);
      c.rooms.last()->join(person(u"sara"_s));
    } else if (how == "limit"_L1) {
      c.w.clock->advance(59'999);
      QVERIFY(c.sounds.ringbackPlaying);
      c.w.clock->advance(1);
    } else if (how == "hangup"_L1) {
      await(c.controller.hangUp());
    }
    QVERIFY(!c.sounds.ringbackPlaying);
    QVERIFY(!c.controller.ringingBack());
    QCOMPARE(c.sounds.ringbackStops, 1);
    // Nothing starts it again.
    c.w.clock->advance(120'000);
    QCOMPARE(c.sounds.ringbackStarts, 1);
  }

  void noRingNoRingback()
  {
    Call c;
    c.start(7, /*ring=*/false, false);
    c.w.clock->advance(61'000);
    QCOMPARE(c.sounds.ringbackStarts, 0);
    QCOMPARE(c.sounds.ringbackStops, 0);
    QVERIFY(!c.controller.ringingBack());
  }

  // Admitted to watch and listen only: the microphone and the camera are never switched on.
  void listenOnly()
  {
    Call c;
    c.world.listenOnly = true;
    c.start(7, false, /*video=*/true);
    const CallState& s = c.state();
    QVERIFY(s.connected);
    QVERIFY(s.listenOnly);
    QVERIFY(!s.mic);
    QVERIFY(!s.camera);
    FakeMediaRoom* room = c.rooms.last();
    QVERIFY(room->microphone.isEmpty());
    QVERIFY(room->camera.isEmpty());
    await(c.controller.setMic(true));
    QVERIFY(!await(c.controller.setCamera(true)));
    QVERIFY(room->microphone.isEmpty());
    QVERIFY(room->camera.isEmpty());
    QVERIFY(!c.state().mic);
    QVERIFY(!c.state().camera);
    // Switching off is not refused.
    QVERIFY(await(c.controller.setCamera(false)));
  }

  // At most five cameras besides the user's own: a screen share or a muted camera does not
  // count.
  void cameraLimit_data()
  {
    QTest::addColumn<int>("cameras");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("four others") << 4 << true;
    QTest::newRow("five others") << 5 << false;
  }

  void cameraLimit()
  {
    QFETCH(int, cameras);
    QFETCH(bool, allowed);
    Call c;
    c.rooms.setUp = [cameras](FakeMediaRoom& r) {
      for (int i = 0; i < cameras; ++i)
        r.remote.append(person(u"cam%1"_s.arg(i), {cameraTrack()}));
      r.remote.append(person(u"sharing"_s, {screenTrack()}));
      r.remote.append(person(u"muted"_s, {cameraTrack(/*muted=*/true)}));
      r.remote.append(person(u"voice"_s));
    };
    c.start(7, false, /*video=*/true);
    QCOMPARE(c.controller.otherCameras(), cameras);
    QCOMPARE(c.state().camera, allowed);
    await(c.controller.setCamera(false));
    QVERIFY(!c.state().camera);
    QCOMPARE(await(c.controller.setCamera(true)), allowed);
    QCOMPARE(c.state().camera, allowed);
    QCOMPARE(c.rooms.last()->camera.count(true), allowed ? 2 : 0);
  }

  void switchesWithoutACall()
  {
    Call c;
    await(c.controller.setMic(false));
    QVERIFY(await(c.controller.setCamera(true)));
    c.controller.setScreen(true);
    await(c.controller.enableAudio());
    QVERIFY(!c.controller.state());
    QVERIFY(c.controller.participants().isEmpty());
    QCOMPARE(c.controller.otherCameras(), 0);
  }

  void switchesOfACall()
  {
    Call c;
    c.rooms.setUp = [](FakeMediaRoom& r) {
      r.canPlay = false;
      r.microphoneFails = true;
    };
    c.start(7, false, false);
    FakeMediaRoom* room = c.rooms.last();
    // A blocked playback and a microphone that failed at the start.
    QVERIFY(c.state().audioBlocked);
    QVERIFY(!c.state().mic);
    // A later microphone failure shows what was asked for.
    await(c.controller.setMic(true));
    QVERIFY(c.state().mic);
    // A camera that fails stays off.
    room->cameraFails = true;
    QVERIFY(await(c.controller.setCamera(true)));
    QVERIFY(!c.state().camera);
    // The screen flag only records; the user allows the audio and the room reports it.
    c.controller.setScreen(true);
    QVERIFY(c.state().screen);
    room->canPlay = true;
    await(c.controller.enableAudio());
    QVERIFY(!c.state().audioBlocked);
    emit room->audioPlaybackChanged(false);
    QVERIFY(c.state().audioBlocked);
  }

  void errors_data()
  {
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("media"); // -1 none, else MediaError::Kind
    QTest::addColumn<QString>("error");
    QTest::newRow("calls closed") << u"closed"_s << -1 << u"closed"_s;
    QTest::newRow("server 500") << u"500"_s << -1 << u"failed"_s;
    QTest::newRow("server unreachable") << u"unreachable"_s << -1 << u"failed"_s;
    QTest::newRow("answer without a token") << u"no token"_s << -1 << u"failed"_s;
    QTest::newRow("answer with a numeric url") << u"number url"_s << -1 << u"failed"_s;
    QTest::newRow("media connection") << u""_s << int(MediaError::Kind::Media) << u"network"_s;
    QTest::newRow("signalling connection")
        << u""_s << int(MediaError::Kind::Signal) << u"network"_s;
    QTest::newRow("another media failure") << u""_s << int(MediaError::Kind::Other) << u"failed"_s;
  }

  void errors()
  {
    QFETCH(QString, server);
    QFETCH(int, media);
    QFETCH(QString, error);
    Call c;
    if (server == "closed"_L1)
      c.world.callsClosed = true;
    else if (server == "500"_L1)
      c.world.failStatus = 500;
    else if (server == "unreachable"_L1)
      c.w.server.reply("POST", u"/api/v1/rooms/<id>/call"_s, TestResponse::dropped());
    else if (server == "no token"_L1)
      c.world.joinReply = QJsonObject{{"url", "wss://media.example"}, {"listen_only", false}};
    else if (server == "number url"_L1)
      c.world.joinReply = QJsonObject{{"url", 7}, {"token", "t"}};
    if (media >= 0)
      c.rooms.setUp = [media](FakeMediaRoom& r) {
        r.connectError =
            MediaError(MediaError::Kind(media), u"ConnectionError"_s, u"ServerUnreachable"_s);
      };
    LogLines log;
    c.start(7, /*ring=*/true, false);
    QVERIFY(c.controller.state());
    QCOMPARE(c.state().error, std::optional<QString>(error));
    QVERIFY(!c.state().connected);
    QVERIFY(!c.sounds.ringbackPlaying);
    QCOMPARE(log.calls().size(), 1);
    // The room stays until the hang-up, which ends the failed call on the server too.
    QCOMPARE(c.rooms.live(), 1);
    c.start(7, true, false);
    QCOMPARE(c.rooms.made.size(), 1);
    await(c.controller.hangUp());
    QVERIFY(c.waitFor([&] { return c.world.ends() == QList<qint64>{7}; }));
    QCOMPARE(c.rooms.live(), 0);
  }

  // The "call: " line names the failure's kind, class and reason, never its message.
  void failureLineKeepsTheTokenOut()
  {
    Call c;
    c.rooms.setUp = [](FakeMediaRoom& r) {
      r.connectError =
          MediaError(MediaError::Kind::Signal, u"ConnectionError"_s, u"ServerUnreachable"_s);
    };
    LogLines log;
    c.start(7);
    QCOMPARE(log.calls().size(), 1);
    const QString line = log.calls().first();
    QVERIFY2(line.contains(u"signal ConnectionError ServerUnreachable"_s), qPrintable(line));
    QVERIFY2(!line.contains(CallWorld::tokenOf(7)), qPrintable(line));
  }

  void ends_data()
  {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("end");
    QTest::newRow("the same user elsewhere")
        << u"DUPLICATE_IDENTITY"_s << u"CallEnd.movedElsewhere"_s;
    QTest::newRow("the server closed the room") << u"ROOM_DELETED"_s << u"CallEnd.disconnected"_s;
    QTest::newRow("the page's renderer ended") << u"RENDERER_GONE"_s << u"CallEnd.disconnected"_s;
  }

  void ends()
  {
    QFETCH(QString, reason);
    QFETCH(QString, end);
    Call c;
    QSignalSpy ended(&c.controller, &CallController::ended);
    c.start(7, true, false);
    c.rooms.last()->drop(reason);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(callEndText(ended.first().first().value<CallEnd>()), end);
    QVERIFY(!c.controller.state());
    QCOMPARE(c.w.scope.read(callProvider).roomId(), 0);
    QVERIFY(!c.sounds.ringbackPlaying);
    c.w.clock->advance(CallController::keepAliveMs);
    c.settle();
    QVERIFY(c.world.pings().isEmpty());
    // The room of a call that went is not heard any more.
    c.start(8);
    QCOMPARE(ended.size(), 1);
  }

  void hangUpSaysNoEnd()
  {
    Call c;
    QSignalSpy ended(&c.controller, &CallController::ended);
    c.start(7);
    QPointer<FakeMediaRoom> room = c.rooms.last();
    await(c.controller.hangUp());
    if (room)
      room->drop(u"CLIENT_INITIATED"_s);
    QCOMPARE(ended.size(), 0);
  }

  // A room whose public id was not learned is 0: no request, the call fails at once.
  void unknownRoom_data()
  {
    QTest::addColumn<qint64>("room");
    QTest::newRow("0") << qint64(0);
    QTest::newRow("negative") << qint64(-3);
  }

  void unknownRoom()
  {
    QFETCH(qint64, room);
    Call c;
    c.start(room, true, true);
    QVERIFY(c.controller.state());
    QCOMPARE(c.state().error, std::optional<QString>(u"failed"_s));
    QCOMPARE(c.state().roomId, room);
    QVERIFY(c.rooms.made.isEmpty());
    QCOMPARE(c.sounds.ringbackStarts, 0);
    await(c.controller.hangUp());
    c.settle();
    QVERIFY(!c.controller.state());
    QVERIFY(c.world.log().isEmpty());
  }

  void signedOutDoesNothing()
  {
    Call c({.signedIn = false});
    c.start(7, true, true);
    QVERIFY(!c.controller.state());
    QVERIFY(c.rooms.made.isEmpty());
    QVERIFY(c.world.log().isEmpty());
  }

  // The window's call room follows the call: set at the start, 0 after a hang-up or a loss.
  void windowCallFollows()
  {
    Call c;
    WindowCall& windowCall = c.w.scope.read(callProvider);
    QSignalSpy changed(&windowCall, &WindowCall::changed);
    c.start(7);
    QCOMPARE(windowCall.roomId(), 7);
    c.start(8);
    QCOMPARE(windowCall.roomId(), 8);
    await(c.controller.hangUp());
    QCOMPARE(windowCall.roomId(), 0);
    c.start(9);
    QCOMPARE(windowCall.roomId(), 9);
    c.rooms.last()->drop(u"ROOM_DELETED"_s);
    QCOMPARE(windowCall.roomId(), 0);
    QVERIFY(changed.size() >= 5);
  }

  // The window goes: the call's room is released without an end request.
  void disposalReleasesWithoutEnding()
  {
    auto c = std::make_unique<Call>();
    c->start(7, true, false);
    QPointer<FakeMediaRoom> room = c->rooms.last();
    c->w.scope.invalidate(callControllerProvider);
    QVERIFY(!room || room->isDisconnected());
    QVERIFY(!c->sounds.ringbackPlaying);
    QCOMPARE(c->w.scope.read(callProvider).roomId(), 0);
    c->settle();
    QVERIFY(c->world.ends().isEmpty());
  }

  void copyWithKeepsWhatIsNotGiven()
  {
    const CallState s{.roomId = 4, .connected = true, .mic = true, .camera = true};
    const CallState failed = s.copyWith({.error = u"network"_s});
    QCOMPARE(failed.roomId, 4);
    QVERIFY(failed.connected && failed.mic && failed.camera);
    QCOMPARE(failed.error, std::optional<QString>(u"network"_s));
    const CallState later = failed.copyWith({.mic = false});
    QCOMPARE(later.error, std::optional<QString>(u"network"_s));
    QVERIFY(!later.mic);
  }
};

QTEST_MAIN(TestCallController)
#include "tst_call_controller.moc"
