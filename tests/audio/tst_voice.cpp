// The player's view models: the queue list, the bar's values and the voice card's state.
#include "audio/fake_audio_engine.h"

#include "audio/audio_controller.h"
#include "audio/qml/player_object.h"
#include "audio/qml/playlist_model.h"
#include "audio/qml/voice_card_model.h"
#include "base/clock.h"
#include "base/preferences.h"
#include "base/prefs_store.h"
#include "base/scope.h"
#include "l10n/language.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// 65'000 ms is 65 s, which the views show as 01:05. It differs from the 10 s the engine reports,
// so a test can tell which of the two lengths is in use.
Track track(const QString& name, qint64 durationMs = 65'000)
{
  return testTrack(name, QStringLiteral("Sara"), durationMs);
}

QList<Track> tracks(int count)
{
  return testTracks(count, QStringLiteral("Sara"), 65'000);
}

/// A window's scope with a fake engine under its player.
struct Window
{
  // Declared before the scope and so removed after it: the preferences file has a folder for as
  // long as the scope may use it.
  QTemporaryDir dir;
  Scope scope;
  FakeAudioEngine* engine = nullptr;
  FakeClock* clock = nullptr;

  // The shared preferences are replaced before anything reads them, so the language patch works on
  // the file in the temporary folder. The controller comes last, built from the focus and
  // now-playing objects of this same scope.
  explicit Window(const QString& language = u"en"_s)
  {
    scope.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(dir.filePath(u"p.json"_s))));
    scope.read(preferencesProvider).patch([&](Preferences p) {
      p.language = language;
      return p;
    });
    // The scope owns the clock and override returns a reference to it. The address stays usable
    // while the window exists.
    clock = &scope.override(clockProvider, std::make_unique<FakeClock>());
    auto fake = std::make_unique<FakeAudioEngine>();
    engine = fake.get();
    scope.override(audioProvider, std::make_unique<AudioController>(
                                      std::move(fake), scope.read(mediaFocusProvider),
                                      scope.read(nowPlayingProvider)));
  }
  AudioController& audio() { return scope.read(audioProvider); }
  Language& language() { return scope.read(languageProvider); }
};

// Has its list ready and returns a copy without waiting, so a test can change or drop its own list
// freely.
class Source final : public TrackQueueSource
{
public:
  QList<Track> list;
  QCoro::Task<QList<Track>> load() override { co_return list; }
};

} // namespace

class TestVoice : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void playlistModel()
  {
    Window w;
    PlaylistModel model(w.audio(), w.language());
    // Checks the model's signals and indexes on every change. In this mode a broken rule fails the
    // running test instead of only being logged.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);
    const QList<Track> list = tracks(3);
    w.audio().playFrom(list[1], list);
    QCOMPARE(model.rowCount(), 3);
    const auto role = [&](int row, int r) { return model.data(model.index(row), r); };
    QCOMPARE(role(1, PlaylistModel::CurrentRole).toBool(), true);
    QCOMPARE(role(0, PlaylistModel::CurrentRole).toBool(), false);
    QCOMPARE(role(0, PlaylistModel::TitleRole).toString(), u"t0"_s);
    // 65 s is one minute and 5 seconds, followed by the performer.
    QCOMPARE(role(0, PlaylistModel::DetailRole).toString(), u"01:05  ·  Sara"_s);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    w.audio().next();
    QCOMPARE(changed.count(), 2); // the old and the new current row
    QCOMPARE(reset.count(), 0);
    QCOMPARE(role(2, PlaylistModel::CurrentRole).toBool(), true);
    w.scope.read(preferencesProvider).patch([](Preferences p) {
      p.language = u"fa"_s;
      return p;
    });
    // The model has to follow a change of language while it is shown: no track was touched, yet
    // the digits are now Persian.
    QCOMPARE(role(0, PlaylistModel::DetailRole).toString(), u"۰۱:۰۵  ·  Sara"_s);
    w.audio().stop();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(reset.count(), 0); // the rows are removed, not reset
  }

  void playlistKeepsItsRows()
  {
    // A new queue that differs from the old in one track changes that row (and the current
    // flags); the rows keep their persistent indexes and nothing resets. A url queued twice
    // has a row for each time.
    Window w;
    PlaylistModel model(w.audio(), w.language());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<Track> list = tracks(3);
    w.audio().playFrom(list[1], list);
    // Persistent indexes follow their row through inserts, removals and moves, and turn invalid
    // when it is removed. They show whether the model kept its rows or rebuilt them.
    QList<QPersistentModelIndex> rows;
    for (int row = 0; row < 3; ++row)
      rows << QPersistentModelIndex(model.index(row));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    list[2].title = u"renamed"_s;
    // It has to be a track other than the current one. The current url would only pause, and the
    // player would keep its old queue with the old title.
    w.audio().playFrom(list[0], list);
    QCOMPARE(changed.count(), 3); // two current flags and the renamed track
    QCOMPARE(model.data(model.index(2), PlaylistModel::TitleRole).toString(), u"renamed"_s);
    QVERIFY(model.data(model.index(0), PlaylistModel::CurrentRole).toBool());
    for (int row = 0; row < 3; ++row)
      QCOMPARE(rows[row].row(), row);

    // From t0, t1, t2 to t0, t2, t0: the row of t1 goes, t2 moves from row 2 to row 1, and the
    // second t0 gets a new row 2. So the first index stays, the second turns invalid and the third
    // says 1.
    w.audio().playFrom(list[2], {list[0], list[2], list[0]});
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.data(model.index(2), PlaylistModel::TitleRole).toString(), u"t0"_s);
    QCOMPARE(rows[0].row(), 0);
    QVERIFY(!rows[1].isValid());
    QCOMPARE(rows[2].row(), 1);
    QCOMPARE(reset.count(), 0);
  }

  void playerValues()
  {
    Window w;
    PlayerObject player(w.audio(), w.language());
    QVERIFY(!player.shown());
    const QList<Track> list = tracks(3);
    w.audio().playFrom(list[1], list);
    w.engine->reach(5s);
    QVERIFY(player.shown());
    QCOMPARE(player.detailLine(), u"Sara  ·  \u206600:05 / 00:10\u2069  ·  2 of 3"_s);
    QCOMPARE(player.lengthMs(), 10'000); // the engine's duration wins over the track's
    QCOMPARE(player.progress(), 0.5);
    QVERIFY(player.previousEnabled());
    QVERIFY(player.hasNext());
    QCOMPARE(player.speedText(), u"1×"_s);
    QCOMPARE(player.volumeIcon(), u"volume_up"_s);
    player.setVolume(0.3);
    QCOMPARE(player.volumeIcon(), u"volume_down"_s);
    player.toggleMute();
    QCOMPARE(player.volumeIcon(), u"volume_off"_s);
    // The slider shows 0 while muted, though the volume of 0.3 is kept for when the mute is
    // lifted.
    QCOMPARE(player.sliderVolume(), 0.0);
    player.seekTo(0.25);
    // The slider gives a fraction of the length: 0.25 of 10'000 ms is 2500 ms.
    QCOMPARE(w.engine->seeks.last(), 2500ms);
    QCOMPARE(player.repeatTip(), u"Repeat: off"_s);
    // The panel's Next counts the wrap of "repeat all", the bar's does not.
    w.audio().playAt(2);
    QVERIFY(!player.hasNext());
    QVERIFY(!player.panelNextEnabled());
    player.cycleRepeat();
    QVERIFY(player.panelNextEnabled());
    QCOMPARE(player.repeatTip(), u"Repeat the list"_s);
    QCOMPARE(player.trackJson().value(u"url"_s).toString(), list[2].url);
    // Cleared: the bar keeps the last track while it folds away.
    QSignalSpy changed(&player, &PlayerObject::changed);
    player.stop();
    QVERIFY(changed.count() >= 1);
    QVERIFY(!player.shown());
    QCOMPARE(player.title(), u"t2"_s);
  }

  // A single track at position 0 has nothing to go back to, so the button is off. One millisecond
  // is enough to turn it on, and it then rewinds without opening the track again.
  void previousAtTheStartOfOneTrack()
  {
    Window w;
    PlayerObject player(w.audio(), w.language());
    w.audio().playFrom(track(u"a"_s), {});
    QVERIFY(!player.previousEnabled());
    w.engine->reach(1ms);
    QVERIFY(player.previousEnabled());
    player.previous();
    QCOMPARE(w.engine->seeks, QList<Micros>{Micros(0)});
    QCOMPARE(w.engine->opened.size(), 1);
  }

  // Neither the track nor the engine gives a length here, so a fraction can't be turned into a
  // position and no seek may be sent.
  void seekWithoutLength()
  {
    Window w;
    PlayerObject player(w.audio(), w.language());
    w.audio().playFrom(track(u"a"_s, 0), {});
    w.audio().playFrom(track(u"b"_s, 0), {});
    player.seekTo(0.5);
    QVERIFY(w.engine->seeks.isEmpty());
  }

  void persianDetailLine()
  {
    Window w(u"fa"_s);
    PlayerObject player(w.audio(), w.language());
    const QList<Track> list = tracks(3);
    w.audio().playFrom(list[1], list);
    // The engine has not reported yet, so the length is the track's own 65 s, not the 10 s seen in
    // playerValues. The digits are Persian, but the times keep their left-to-right order.
    QCOMPARE(player.detailLine(), u"Sara  ·  \u2066۰۰:۰۰ / ۰۱:۰۵\u2069  ·  ۲ از ۳"_s);
    QCOMPARE(player.repeatTip(), u"تکرار: خاموش"_s);
  }

  // ---- the voice card ----

  void cardFollowsThePlayer()
  {
    Window w;
    VoiceCardModel card;
    VoiceCardModel other;
    card.attach(w.audio(), w.language(), *w.clock);
    other.attach(w.audio(), w.language(), *w.clock);
    const QList<Track> list = tracks(3);
    card.setTrack(list[0]);
    other.setTrack(list[1]);
    QVERIFY(!card.current());
    QCOMPARE(card.timeText(), u"01:05"_s);
    QVERIFY(!card.canSeek());
    QCOMPARE(card.levels().size(), 40);
    Source source;
    source.list = list;
    card.setQueue(&source);
    // The queue comes from the source through a coroutine, so the check that follows waits for it
    // instead of reading it at once.
    card.press();
    QTRY_COMPARE(w.audio().queue(), list);
    QVERIFY(card.current());
    QVERIFY(card.playing());
    QVERIFY(card.canSeek());
    QCOMPARE(card.timeText(), u"01:05"_s); // at 0 the card shows the length
    // Only the current card redraws on position ticks.
    QSignalSpy otherState(&other, &VoiceCardModel::stateChanged);
    w.engine->reach(3s);
    QCOMPARE(card.timeText(), u"00:03"_s);
    // 3 s of the engine's 10 s. By the track's own 65 s it would be below 0.05.
    QCOMPARE(card.progress(), 0.3);
    QCOMPARE(otherState.count(), 0);
    card.seekTo(0.5);
    QCOMPARE(w.engine->seeks.last(), 5s);
    other.seekTo(0.5); // not current: ignored
    QCOMPARE(w.engine->seeks.size(), 1);
    // Pressing again pauses, and again resumes.
    card.press();
    QVERIFY(!card.playing());
    card.press();
    QVERIFY(card.playing());
  }

  // A card shows a failure only if it follows its own press within 20 s and concerns its own
  // track. 19'000 ms after the press is inside that, 20'001 ms is one past it.
  void cardShowsFailureOfItsTrackWithin20Seconds()
  {
    Window w;
    VoiceCardModel card;
    card.attach(w.audio(), w.language(), *w.clock);
    card.setTrack(track(u"a"_s));
    QSignalSpy failed(&card, &VoiceCardModel::failed);
    card.press();
    w.clock->advance(19'000);
    w.engine->fail();
    QCOMPARE(failed.count(), 1);
    // Too late, or about another track: nothing.
    card.press();
    w.clock->advance(20'001);
    w.engine->fail();
    card.press();
    w.audio().playFrom(track(u"b"_s), {});
    w.engine->fail();
    QCOMPARE(failed.count(), 1);
  }

  void roomWindowCard()
  {
    Window w;
    // Only counts requests and accepts them. It sends no news back, so the test gives the state of
    // the main window itself with applyNow.
    class Relay final : public PlaybackRelay
    {
    public:
      int sent = 0;
      QCoro::Task<bool> play(Track, QList<Track>) override
      {
        ++sent;
        co_return true;
      }
    };
    auto relay = std::make_shared<Relay>();
    w.audio().setRelay(relay);
    VoiceCardModel card;
    card.attach(w.audio(), w.language(), *w.clock);
    const Track t = track(u"a"_s);
    card.setTrack(t);
    w.audio().applyNow({t.url, true});
    QVERIFY(card.playing());
    // The track plays in the other window, so the card shows it as playing while this window's
    // player has no track. Without a local position there is nothing to seek in, and the time
    // stays at the full length.
    QVERIFY(!card.current());
    QVERIFY(!card.canSeek());
    QCOMPARE(card.progress(), 0.0);
    QCOMPARE(card.timeText(), u"01:05"_s);
    w.audio().applyNow({t.url, false});
    QVERIFY(!card.playing());
    // Nothing plays in the main window: the card is a card of this window's idle player.
    w.audio().applyNow({});
    QVERIFY(!card.playing());
    card.press();
    QTRY_COMPARE(relay->sent, 1);
    QVERIFY(w.engine->opened.isEmpty()); // handed to the main window, not played here
  }

  // The card can take its track before it is attached to a player, so properties may be set in
  // that order.
  void cardReadsTrackJson()
  {
    VoiceCardModel card;
    card.setTrackJson({{u"url"_s, u"u"_s}, {u"duration_ms"_s, 4000}});
    QCOMPARE(card.track().url, u"u"_s);
    QCOMPARE(card.track().durationMs, 4000);
    // One field that can't be read makes the whole track invalid, even with a good url, and the
    // earlier track is not kept in its place.
    card.setTrackJson({{u"url"_s, u"u"_s}, {u"seq"_s, u"bad"_s}});
    QVERIFY(!card.track().valid());
  }
};

QTEST_MAIN(TestVoice)
#include "tst_voice.moc"
