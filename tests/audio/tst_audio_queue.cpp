// The window's audio player over a fake engine: queue, repeat, speed, volume, end of a track,
// failures, media focus, the queue loader and the relay between windows.
#include "await.h"
#include "fake_audio_engine.h"

#include "audio/audio_controller.h"
#include "audio/relay_lines.h"

#include <QCoro/QCoroSignal>
#include <QJsonDocument>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

Track track(const QString& name)
{
  return testTrack(name);
}

QList<Track> tracks(int count)
{
  return testTracks(count);
}

/// Watches what the player publishes to the system's display.
class RecordingNowPlaying final : public NowPlaying
{
public:
  QList<Info> updates;
  int clears = 0;
  // The callback the controller registers, kept so that a test can send commands as the system
  // would. It is empty until a controller is built on this object.
  CommandHandler handler;
  // Live positions, one entry per tick, kept apart from seeks: a tick is normal playback, a seek
  // is a jump within the track.
  QList<Micros> progress_;
  QList<Micros> seeks;
  void update(const Info& info) override { updates << info; }
  void clear() override { ++clears; }
  void onCommand(CommandHandler h) override { handler = std::move(h); }
  void progress(Micros position, std::optional<Micros>) override { progress_ << position; }
  void seeked(Micros position) override { seeks << position; }
};

struct Player
{
  // The controller is declared last and so destroyed first, while the focus and the recorder it
  // was built with still exist. Keep that order.
  MediaFocus focus;
  RecordingNowPlaying nowPlaying;
  FakeAudioEngine* engine = nullptr;
  std::unique_ptr<AudioController> audio;

  Player()
  {
    auto fake = std::make_unique<FakeAudioEngine>();
    // The raw pointer has to be taken before the move, which leaves fake null. The controller owns
    // the engine from then on, so this pointer is good only while the controller lives.
    engine = fake.get();
    audio = std::make_unique<AudioController>(std::move(fake), focus, nowPlaying);
  }
};

/// Opens a gate from the test, for loaders that must wait.
class Gate : public QObject
{
  Q_OBJECT
signals:
  void opened();
};

/// An in-process stand-in for the sockets between a room window and the main window: lines
/// are written and read exactly as they cross.
class LoopbackRelay final : public PlaybackRelay
{
public:
  // A null main models a main window that can't be reached: nothing is connected and play answers
  // false. Otherwise main is the context of both connections, so they end with it, and the relay
  // must live as long as main reports changes.
  LoopbackRelay(AudioController* main, AudioController& room)
      : main_(main)
      , room_(room)
  {
    if (!main)
      return;
    // Both signals lead to tell, because either may alter what the room window has to show. One
    // action that raises both still crosses once, as tell drops a line equal to the last.
    QObject::connect(main, &AudioController::playbackChanged, main, [this] { tell(); });
    QObject::connect(main, &AudioController::changed, main, [this] { tell(); });
  }
  // The request goes through text and back, so a field that the line format loses is lost here as
  // well. False means that main is gone; a line that can't be read still answers true.
  QCoro::Task<bool> play(Track track, QList<Track> queue) override
  {
    // Counted before the check for main, so a failed attempt counts too.
    // unreachableMainWindowPlaysHere relies on this to show that the relay was tried exactly once.
    ++sent;
    if (!main_)
      co_return false;
    const QByteArray line = playLine(track, queue, u"/tmp/quorel-room-1-2.sock"_s);
    if (const auto request = readPlayLine(QJsonDocument::fromJson(line).object()))
      main_->playFrom(request->track, request->queue);
    co_return true;
  }
  /// The main window went away.
  void cut() { main_ = nullptr; }

  int sent = 0;

private:
  void tell()
  {
    const QByteArray line = nowLine(main_->now());
    // Comparing the written lines, not the states, means that a change which doesn't show in the
    // line is not sent to the room.
    if (line == lastLine_)
      return;
    lastLine_ = line;
    if (const auto now = readNowLine(QJsonDocument::fromJson(line).object()))
      room_.applyNow(*now);
  }

  // A QPointer turns null by itself when the controller is destroyed, and play then reports false
  // instead of using a dead object.
  QPointer<AudioController> main_;
  AudioController& room_;
  QByteArray lastLine_;
};

} // namespace

class TestAudioQueue : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void initialState()
  {
    Player p;
    QVERIFY(!p.audio->current());
    // An index of -1 goes with having no current track. Clearing after an end or a failure returns
    // to it.
    QCOMPARE(p.audio->index(), -1);
    QCOMPARE(p.audio->repeat(), TrackRepeat::off);
    QCOMPARE(p.audio->speed(), 1.0);
    QCOMPARE(p.audio->volume(), 1.0);
    QVERIFY(!p.audio->muted());
    QVERIFY(!p.audio->hasNext());
    QCOMPARE(p.audio->playback(), AudioSnapshot::idle());
  }

  // Settings made before there is a track must reach the engine when one opens. Repeat goes off,
  // all, one in two steps, and one shows up as the engine's own loop. Mute sends 0.0 although the
  // volume was set to 0.4.
  void openingAppliesSettings()
  {
    Player p;
    p.audio->setSpeed(1.5);
    p.audio->setVolume(0.4);
    p.audio->toggleMute();
    p.audio->cycleRepeat(); // all
    p.audio->cycleRepeat(); // one
    // Watched only from here, so the signals of the settings above don't count as the one that
    // opening must give.
    QSignalSpy changed(p.audio.get(), &AudioController::changed);
    p.audio->playFrom(track(u"a"_s), {});
    QCOMPARE(p.engine->opened, QStringList{track(u"a"_s).url});
    QCOMPARE(p.engine->speed, 1.5);
    QCOMPARE(p.engine->volume, 0.0); // muted
    QVERIFY(p.engine->loop);
    QVERIFY(changed.count() >= 1);
    QVERIFY(p.audio->isCurrent(track(u"a"_s).url));
    QCOMPARE(p.focus.owner(), p.audio.get());
  }

  // The limit itself still goes back: at 3'000'000 µs track 2 gives way to track 1, and one
  // millisecond later track 2 restarts. Track 0 has nothing before it, so it restarts at any
  // position.
  void previous_data()
  {
    QTest::addColumn<int>("index");
    QTest::addColumn<qint64>("positionUs");
    QTest::addColumn<int>("expectedIndex");
    QTest::addColumn<bool>("restarts");
    QTest::newRow("3.000 s goes back") << 2 << qint64(3'000'000) << 1 << false;
    QTest::newRow("3.001 s restarts") << 2 << qint64(3'001'000) << 2 << true;
    QTest::newRow("first at 0 restarts") << 0 << qint64(0) << 0 << true;
    QTest::newRow("first later restarts") << 0 << qint64(8'000'000) << 0 << true;
  }
  void previous()
  {
    QFETCH(int, index);
    QFETCH(qint64, positionUs);
    QFETCH(int, expectedIndex);
    QFETCH(bool, restarts);
    Player p;
    const QList<Track> list = tracks(3);
    p.audio->playFrom(list[index], list);
    p.engine->reach(Micros(positionUs));
    // Taken after the first open, so going back makes it 1 + 1 = 2, while a restart leaves it at 1
    // and shows as a single seek to 0.
    const qsizetype opens = p.engine->opened.size();
    p.audio->previous();
    QCOMPARE(p.audio->index(), expectedIndex);
    QCOMPARE(p.engine->opened.size(), opens + (restarts ? 0 : 1));
    if (restarts) {
      QCOMPARE(p.engine->seeks, QList<Micros>{Micros(0)});
      QCOMPARE(p.audio->playback().position, Micros(0));
    }
  }

  // Pressing next and reaching the end differ for a queue of one with repeat all: next leaves the
  // track alone (1 open), the end starts it over (2 opens). With repeat off, next on the last
  // track does nothing, but its end clears the player. The expected opens include the first one
  // from playFrom.
  void nextAndRepeat_data()
  {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("repeatSteps");
    QTest::addColumn<bool>("byEnd");
    QTest::addColumn<int>("expectedIndex");
    QTest::addColumn<int>("expectedOpens");
    QTest::addColumn<bool>("stillLoaded");
    // Counting from the last track of the queue.
    QTest::newRow("next on one, repeat all: nothing") << 1 << 1 << false << 0 << 1 << true;
    QTest::newRow("end of one, repeat all: starts over") << 1 << 1 << true << 0 << 2 << true;
    QTest::newRow("next on last of three, all: wraps") << 3 << 1 << false << 0 << 2 << true;
    QTest::newRow("next on last of three, off: nothing") << 3 << 0 << false << 2 << 1 << true;
    QTest::newRow("end of last of three, off: cleared") << 3 << 0 << true << -1 << 1 << false;
    QTest::newRow("end of last of three, all: wraps") << 3 << 1 << true << 0 << 2 << true;
  }
  void nextAndRepeat()
  {
    QFETCH(int, count);
    QFETCH(int, repeatSteps);
    QFETCH(bool, byEnd);
    QFETCH(int, expectedIndex);
    QFETCH(int, expectedOpens);
    QFETCH(bool, stillLoaded);
    Player p;
    for (int i = 0; i < repeatSteps; ++i)
      p.audio->cycleRepeat();
    const QList<Track> list = tracks(count);
    p.audio->playFrom(list.last(), list);
    p.engine->reach(1s);
    // The end comes in as a report from the engine, next as a call on the controller. The two
    // paths have different rules on the last track, so both are run.
    if (byEnd)
      p.engine->finish();
    else
      p.audio->next();
    QCOMPARE(p.audio->index(), expectedIndex);
    QCOMPARE(p.engine->opened.size(), qsizetype(expectedOpens));
    QCOMPARE(bool(p.audio->current()), stillLoaded);
  }

  // Repeat is off here: moving on within the queue doesn't depend on it. Index 1 is the last of
  // two, so nothing is left to follow.
  void endMovesToNextTrack()
  {
    Player p;
    const QList<Track> list = tracks(2);
    p.audio->playFrom(list[0], list);
    p.engine->finish();
    QCOMPARE(p.audio->index(), 1);
    QCOMPARE(p.engine->opened.last(), list[1].url);
    QVERIFY(!p.audio->hasNext());
  }

  // With a playlist panel open, the end of the last track rewinds it and keeps the queue, so the
  // list on screen doesn't vanish. Without a panel the same end empties the player.
  void endWithPlaylistOpen()
  {
    Player p;
    const QList<Track> list = tracks(2);
    p.audio->panelOpened();
    p.audio->playFrom(list[1], list);
    QSignalSpy changed(p.audio.get(), &AudioController::changed);
    p.engine->finish();
    QVERIFY(p.audio->isCurrent(list[1].url));
    QCOMPARE(p.audio->queue(), list);
    QCOMPARE(p.engine->seeks, QList<Micros>{Micros(0)});
    QCOMPARE(p.audio->playback().position, Micros(0));
    QVERIFY(changed.count() >= 1);
    // Closed again, the next end clears the player.
    p.audio->panelClosed();
    // The rewound track is still loaded, so the engine can play it to a second end without another
    // open.
    p.engine->play();
    p.engine->finish();
    QVERIFY(!p.audio->current());
    QVERIFY(p.audio->queue().isEmpty());
  }

  // With seekLeavesEnd off, the engine still counts as completed after the rewind. If each report
  // of that were taken as a new end, each would seek again. The second finish differs in length,
  // 10.5 s, and must still add no seek.
  void completionIsHandledOnce()
  {
    Player p;
    p.engine->seekLeavesEnd = false; // a platform that stays completed after the rewind
    p.audio->panelOpened();
    p.audio->playFrom(track(u"a"_s), {});
    p.engine->finish();
    QCOMPARE(p.engine->seeks.size(), 1);
    // More reports of the same end (the duration settles) are not a new end.
    p.engine->length = 10'500'000us;
    p.engine->finish();
    QCOMPARE(p.engine->seeks.size(), 1);
  }

  // The steps are 0.5, 1, 1.5 and 2. A speed that is not one of them goes to the first step, not
  // to the nearest or the next one: 1.25 becomes 0.5.
  void cycleSpeed_data()
  {
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::newRow("0.5") << 0.5 << 1.0;
    QTest::newRow("1") << 1.0 << 1.5;
    QTest::newRow("1.5") << 1.5 << 2.0;
    QTest::newRow("2 wraps") << 2.0 << 0.5;
    QTest::newRow("off the steps") << 1.25 << 0.5;
  }
  void cycleSpeed()
  {
    QFETCH(double, from);
    QFETCH(double, to);
    Player p;
    p.audio->setSpeed(from);
    p.audio->cycleSpeed();
    QCOMPARE(p.audio->speed(), to);
    // No track is open, yet the engine already has the new speed: it is passed on at once and not
    // only at the next open.
    QCOMPARE(p.engine->speed, to);
  }

  // Volume and mute are separate values, and the engine gets 0.0 while muted: 0.8 muted stays 0.8
  // for the controller. Toggling mute at volume 0 would change nothing one can hear, so it raises
  // the volume to 0.6. Setting a volume lifts the mute and is clamped to 0..1, so 1.7 gives 1.0.
  void volumeAndMute_data()
  {
    QTest::addColumn<double>("volume");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<QString>("action");
    QTest::addColumn<double>("expectedVolume");
    QTest::addColumn<bool>("expectedMuted");
    QTest::addColumn<double>("engineVolume");
    QTest::newRow("unmute at 0 gives 0.6") << 0.0 << false << u"mute"_s << 0.6 << false << 0.6;
    QTest::newRow("mute") << 0.8 << false << u"mute"_s << 0.8 << true << 0.0;
    QTest::newRow("unmute") << 0.8 << true << u"mute"_s << 0.8 << false << 0.8;
    QTest::newRow("set 1.7 clamps and unmutes") << 0.3 << true << u"1.7"_s << 1.0 << false << 1.0;
    QTest::newRow("set -1 clamps") << 0.3 << false << u"-1"_s << 0.0 << false << 0.0;
  }
  void volumeAndMute()
  {
    QFETCH(double, volume);
    QFETCH(bool, muted);
    QFETCH(QString, action);
    QFETCH(double, expectedVolume);
    QFETCH(bool, expectedMuted);
    QFETCH(double, engineVolume);
    Player p;
    p.audio->setVolume(volume);
    // Muting through toggleMute works only from a volume above 0, since at 0 the toggle sets 0.6
    // instead. The muted rows therefore start from 0.8 and 0.3.
    if (muted)
      p.audio->toggleMute();
    // Created after the preparation, so it sees one action only. Even the 1.7 row, which changes
    // both volume and mute, must give a single signal.
    QSignalSpy changed(p.audio.get(), &AudioController::changed);
    if (action == u"mute")
      p.audio->toggleMute();
    else
      p.audio->setVolume(action.toDouble());
    QCOMPARE(p.audio->volume(), expectedVolume);
    QCOMPARE(p.audio->muted(), expectedMuted);
    QCOMPARE(p.engine->volume, engineVolume);
    QCOMPARE(changed.count(), 1);
  }

  // Only one is handed to the engine as a loop. For all, the controller opens the next track
  // itself, so the engine's loop has to be off or the end would not be reported.
  void repeatCyclesAndLoops()
  {
    Player p;
    const QList<TrackRepeat> expected{TrackRepeat::all, TrackRepeat::one, TrackRepeat::off};
    const QList<bool> loops{false, true, false};
    for (int i = 0; i < 3; ++i) {
      p.audio->cycleRepeat();
      QCOMPARE(p.audio->repeat(), expected[i]);
      QCOMPARE(p.engine->loop, loops[i]);
    }
  }

  void playFrom()
  {
    Player p;
    const QList<Track> list = tracks(3);
    // Not in the list: a queue of that one track.
    p.audio->playFrom(track(u"x"_s), list);
    QCOMPARE(p.audio->queue(), QList<Track>{track(u"x"_s)});
    QCOMPARE(p.audio->index(), 0);
    // In the list: that list, at its position.
    p.audio->playFrom(list[1], list);
    QCOMPARE(p.audio->queue(), list);
    QCOMPARE(p.audio->index(), 1);
    p.engine->reach(1s);
    // The current url again: pause, then resume; the old queue stays.
    p.audio->playFrom(list[1], {list[1]});
    QVERIFY(!p.audio->playback().playing);
    QCOMPARE(p.audio->queue(), list);
    p.audio->playFrom(list[1], {});
    QVERIFY(p.audio->playback().playing);
    // The two opens are x and list[1]. Pausing and resuming by the same url must not open
    // anything, or the track would lose its position.
    QCOMPARE(p.engine->opened.size(), 2);
  }

  // An index that is already current works as a pause button, another valid one opens its track,
  // and one past the end leaves the player as it was: 7 in a queue of three keeps index 2.
  void playAtTogglesCurrent()
  {
    Player p;
    const QList<Track> list = tracks(3);
    p.audio->playFrom(list[0], list);
    p.engine->reach(1s);
    p.audio->playAt(0);
    QVERIFY(!p.audio->playback().playing);
    p.audio->playAt(0);
    QVERIFY(p.audio->playback().playing);
    p.audio->playAt(2);
    QCOMPARE(p.audio->index(), 2);
    p.audio->playAt(7); // outside: nothing
    QCOMPARE(p.audio->index(), 2);
  }

  // The signal carries the failed track, since current() is empty once the player is cleared. The
  // second failure finds no track, so it neither emits nor unloads again.
  void failureEmitsOnceAndClears()
  {
    Player p;
    QSignalSpy failed(p.audio.get(), &AudioController::failed);
    const QList<Track> list = tracks(2);
    p.audio->playFrom(list[0], list);
    p.engine->fail();
    p.engine->fail(); // the engine repeats itself
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().value<Track>(), list[0]);
    QVERIFY(!p.audio->current());
    QVERIFY(p.audio->queue().isEmpty());
    QCOMPARE(p.audio->index(), -1);
    QCOMPARE(p.engine->unloads, 1);
  }

  // A report names its source. If one about another url were accepted, late news of a replaced
  // track would stop the new one.
  void reportsAboutOtherSourcesAreIgnored()
  {
    Player p;
    QSignalSpy failed(p.audio.get(), &AudioController::failed);
    p.audio->playFrom(track(u"a"_s), {});
    p.engine->reportAbout(track(u"old"_s).url, true);
    QCOMPARE(failed.count(), 0);
    QVERIFY(p.audio->isCurrent(track(u"a"_s).url));
  }

  // Stopping drops what belongs to the track: the track itself, the focus and the snapshot. Speed
  // and repeat belong to the player and apply to the next track.
  void stopClearsButKeepsSettings()
  {
    Player p;
    p.audio->setSpeed(2.0);
    p.audio->cycleRepeat();
    p.audio->playFrom(track(u"a"_s), {});
    p.audio->stop();
    QVERIFY(!p.audio->current());
    QCOMPARE(p.focus.owner(), nullptr);
    QCOMPARE(p.audio->speed(), 2.0);
    QCOMPARE(p.audio->repeat(), TrackRepeat::all);
    QCOMPARE(p.audio->playback(), AudioSnapshot::idle());
  }

  void mediaFocus()
  {
    Player p;
    p.audio->playFrom(track(u"a"_s), {});
    p.engine->reach(1s);
    int viewerStops = 0;
    // Only the address counts: the focus knows its owners by pointer, so a local variable will do
    // as a second player. Its value is not used.
    int viewer = 0;
    // Taking the focus runs the callback that the former owner left, which here pauses the queue.
    // The count of engine pauses shows that it happened once.
    p.focus.take(&viewer, [&] { ++viewerStops; });
    QVERIFY(!p.audio->playback().playing); // the queue paused
    QCOMPARE(p.engine->pauses, 1);
    p.audio->pause();
    QCOMPARE(p.focus.owner(), &viewer); // the queue's release left the viewer alone
    // Resuming takes it back and stops the viewer once.
    p.audio->resume();
    QCOMPARE(viewerStops, 1);
    QCOMPARE(p.focus.owner(), p.audio.get());
    p.focus.take(p.audio.get(), [] { QFAIL("the owner itself is not stopped"); });
  }

  void publishing()
  {
    Player p;
    p.audio->playFrom(track(u"a"_s), tracks(1));
    // Opening may publish more than once, so later checks count from here. Pausing and changing
    // repeat add one update each; position ticks add none.
    const qsizetype afterOpen = p.nowPlaying.updates.size();
    QVERIFY(afterOpen >= 1);
    p.engine->reach(1s);
    p.engine->reach(2s); // ticks publish nothing
    QCOMPARE(p.nowPlaying.updates.size(), afterOpen);
    p.audio->pause(); // a change of playing does
    QCOMPARE(p.nowPlaying.updates.size(), afterOpen + 1);
    QVERIFY(!p.nowPlaying.updates.last().playing);
    QCOMPARE(p.nowPlaying.updates.last().title, u"a"_s);
    p.audio->cycleRepeat();
    QCOMPARE(p.nowPlaying.updates.size(), afterOpen + 2);
    p.audio->stop();
    QVERIFY(p.nowPlaying.clears >= 1);
  }

  void mediaCommands()
  {
    Player p;
    // The controller registers its handler when it is built, so commands can arrive before a track
    // has been opened.
    QVERIFY(p.nowPlaying.handler);
    p.audio->playFrom(track(u"a"_s), {});
    p.engine->reach(1s);
    // The argument is in milliseconds while the player counts in microseconds: 4200 must arrive as
    // 4'200'000 µs.
    p.nowPlaying.handler(u"seek"_s, 4200);
    QCOMPARE(p.engine->seeks.last(), 4200ms);
    p.nowPlaying.handler(u"seek"_s, std::nullopt); // without milliseconds: ignored
    QCOMPARE(p.engine->seeks.size(), 1);
    p.nowPlaying.handler(u"play"_s, std::nullopt); // playing already: nothing
    // Opening starts a track without calling the engine's play, so the count is still 0 and shows
    // that the command did nothing.
    QCOMPARE(p.engine->plays, 0);
    p.nowPlaying.handler(u"toggle"_s, std::nullopt);
    QVERIFY(!p.audio->playback().playing);
    // An unknown command must change nothing: the player is paused before it, and the play that
    // follows still resumes.
    p.nowPlaying.handler(u"dance"_s, std::nullopt);
    p.nowPlaying.handler(u"play"_s, std::nullopt);
    QVERIFY(p.audio->playback().playing);
    p.nowPlaying.handler(u"stop"_s, std::nullopt);
    QVERIFY(!p.audio->current());
    QCOMPARE(p.engine->unloads, 1);
  }

  void publishedTrackAndItsMoves()
  {
    Player p;
    QList<Track> list = tracks(2);
    list[1].cover = u"data:image/png;base64,iVBORw0KGgo="_s;
    p.audio->playFrom(list[1], list);
    QCOMPARE(p.nowPlaying.updates.last().url, list[1].url);
    QCOMPARE(p.nowPlaying.updates.last().cover, list[1].cover);
    QVERIFY(p.nowPlaying.updates.last().hasPrevious);
    // Ticks go to the live position, not to the published state.
    p.engine->reach(5s);
    p.engine->reach(6s);
    // Only the last two entries are compared, as opening may already have reported positions of
    // its own.
    QCOMPARE(p.nowPlaying.progress_.mid(p.nowPlaying.progress_.size() - 2),
             (QList<Micros>{5s, 6s}));
    QVERIFY(p.nowPlaying.seeks.isEmpty());
    // Moves within the track are told: a seek, the restart of previous (past 3 s), and the
    // rewind at the end of the queue while a playlist panel is open.
    p.audio->seek(2s);
    // The seek left the position at 2 s, where previous would open track 0. At 4 s it is past the
    // 3 s limit and restarts this track.
    p.engine->reach(4s);
    p.audio->previous();
    QCOMPARE(p.audio->index(), 1);
    p.audio->panelOpened();
    p.engine->finish();
    QCOMPARE(p.nowPlaying.seeks, (QList<Micros>{2s, 0s, 0s}));
    // Opening another track is a new track, not a move.
    p.audio->playAt(0);
    QCOMPARE(p.nowPlaying.seeks.size(), 3);
    // The cover of list[1] must not stay on display once list[0] is published.
    QCOMPARE(p.nowPlaying.updates.last().cover, QString());
    // Nothing to tell without a track.
    p.audio->stop();
    p.audio->seek(1s);
    QCOMPARE(p.nowPlaying.seeks.size(), 3);
  }

  // ---- toggle and the queue loader ----

  void toggleStartsAtOnceThenAdoptsQueue()
  {
    Player p;
    const QList<Track> list = tracks(3);
    // The loader waits at this gate until the test emits opened, so the state before the queue
    // arrives can be checked.
    Gate gate;
    p.audio->toggle(list[1], [&]() -> QCoro::Task<QList<Track>> {
      co_await qCoro(&gate, &Gate::opened);
      co_return list;
    });
    // Playing before the queue is known.
    QCOMPARE(p.audio->queue(), QList<Track>{list[1]});
    QCOMPARE(p.engine->opened, QStringList{list[1].url});
    emit gate.opened();
    QTRY_COMPARE(p.audio->queue(), list);
    // The loaded list is searched for the playing track, which is the second one there, so the
    // index follows it while the sound goes on.
    QCOMPARE(p.audio->index(), 1);
    QCOMPARE(p.engine->opened.size(), 1); // not reopened
    QVERIFY(p.audio->hasNext());
  }

  void staleLoaderIsDropped()
  {
    Player p;
    const QList<Track> list = tracks(3);
    Gate gate;
    // Set once the loader has resumed. Without waiting for it, the check of the queue could pass
    // simply because the old load had not come back yet.
    bool loaded = false;
    p.audio->toggle(list[0], [&]() -> QCoro::Task<QList<Track>> {
      co_await qCoro(&gate, &Gate::opened);
      loaded = true;
      co_return list;
    });
    // Without a loader the queue is this track alone. The first load is still waiting, and its
    // list belongs to a track that is no longer current.
    p.audio->toggle(track(u"other"_s));
    emit gate.opened();
    QTRY_VERIFY(loaded);
    QCOMPARE(p.audio->queue(), QList<Track>{track(u"other"_s)});
  }

  void failingLoaderKeepsTheTrack()
  {
    Player p;
    test::await(p.audio->toggle(track(u"a"_s), []() -> QCoro::Task<QList<Track>> {
      // The co_return below is not reached, but it makes the lambda a coroutine. The exception is
      // therefore kept in the task and appears where the task is awaited, not at the call.
      throw std::runtime_error("no database");
      co_return {};
    }));
    QCOMPARE(p.audio->queue(), QList<Track>{track(u"a"_s)});
    QVERIFY(p.audio->playback().playing);
  }

  void togglePausesAndResumesCurrent()
  {
    Player p;
    test::await(p.audio->toggle(track(u"a"_s)));
    p.engine->reach(1s);
    test::await(p.audio->toggle(track(u"a"_s)));
    QVERIFY(!p.audio->playback().playing);
    test::await(p.audio->toggle(track(u"a"_s)));
    QVERIFY(p.audio->playback().playing);
    QCOMPARE(p.engine->opened.size(), 1);
  }

  void controllerGoneWhileLoading()
  {
    // On the heap, so that it can be destroyed in the middle of a load. The gate and the flag stay
    // outside it, because the waiting loader uses them afterwards.
    auto p = std::make_unique<Player>();
    Gate gate;
    bool loaded = false;
    p->audio->toggle(track(u"a"_s), [&]() -> QCoro::Task<QList<Track>> {
      co_await qCoro(&gate, &Gate::opened);
      loaded = true;
      co_return tracks(2);
    });
    p.reset(); // the window closed
    emit gate.opened();
    // The loader runs to its end although its player is gone. What continues after it must notice
    // that and leave the controller alone.
    QTRY_VERIFY(loaded);
  }

  // ---- between windows ----

  void roomWindowRelaysToMainWindow()
  {
    // Two complete players act as the two windows, each with its own engine and focus. The relay
    // is the only link between them.
    Player main;
    Player room;
    auto relay = std::make_shared<LoopbackRelay>(main.audio.get(), *room.audio);
    room.audio->setRelay(relay);
    const QList<Track> list = tracks(3);
    test::await(
        room.audio->toggle(list[2], [&]() -> QCoro::Task<QList<Track>> { co_return list; }));
    QVERIFY(room.engine->opened.isEmpty()); // nothing plays in the room window
    QCOMPARE(main.audio->queue(), list);
    QCOMPARE(main.audio->index(), 2);
    // This state came back from the main player: its change signal led to tell, and the line was
    // read and applied in the room.
    QCOMPARE(room.audio->elsewhere(), (ElsewhereState{true, list[2].url}));
    // Pressing the same card pauses the main window.
    test::await(room.audio->toggle(list[2]));
    QCOMPARE(room.audio->elsewhere(), (ElsewhereState{false, list[2].url}));
    main.audio->stop();
    QVERIFY(!room.audio->elsewhere());
    // One request started the track and one paused it. The stop was made in the main window and
    // came over as news, not as a request.
    QCOMPARE(relay->sent, 2);
  }

  // A failed load costs only the queue: the pressed track is still sent, as it is still played
  // when there is no relay.
  void relayLoaderFailureSendsTheTrackAlone()
  {
    Player main;
    Player room;
    room.audio->setRelay(std::make_shared<LoopbackRelay>(main.audio.get(), *room.audio));
    test::await(room.audio->toggle(track(u"a"_s), []() -> QCoro::Task<QList<Track>> {
      throw std::runtime_error("gone");
      co_return {};
    }));
    QCOMPARE(main.audio->queue(), QList<Track>{track(u"a"_s)});
  }

  // The relay answers false, so the controller drops it, says so once, and plays the request
  // itself with the queue already loaded. The next press then pauses the local engine, and sent
  // stays at 1.
  void unreachableMainWindowPlaysHere()
  {
    Player room;
    auto relay = std::make_shared<LoopbackRelay>(nullptr, *room.audio);
    room.audio->setRelay(relay);
    QSignalSpy relayChanged(room.audio.get(), &AudioController::relayChanged);
    const QList<Track> list = tracks(2);
    test::await(
        room.audio->toggle(list[0], [&]() -> QCoro::Task<QList<Track>> { co_return list; }));
    QVERIFY(!room.audio->hasRelay());
    QCOMPARE(relayChanged.count(), 1);
    QCOMPARE(room.audio->queue(), list);
    QCOMPARE(room.engine->opened, QStringList{list[0].url});
    // From now on requests play here without trying the relay again.
    test::await(room.audio->toggle(list[0]));
    QCOMPARE(relay->sent, 1);
    QVERIFY(!room.audio->playback().playing);
  }
};

// The coroutines and the waiting checks need an event loop but no display, so a QCoreApplication
// is enough.
QTEST_GUILESS_MAIN(TestAudioQueue)
#include "tst_audio_queue.moc"
