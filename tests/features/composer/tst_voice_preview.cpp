// The voice draft's player on a test engine: nothing is made before the first press, which
// loads and plays the take; later presses pause, play on, or start again from the beginning
// once it finished; seeking does nothing before the first play; the played part follows the
// player's length once it knows it, the draft's before; a new take starts unloaded.

#include "audio/fake_audio_engine.h"
#include "features/composer/voice_preview.h"

#include <QSignalSpy>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

class TestVoicePreview : public QObject
{
  Q_OBJECT

  FakeAudioEngine* engine = nullptr;
  int made = 0;

  std::unique_ptr<VoicePreview> preview()
  {
    engine = nullptr;
    made = 0;
    return std::make_unique<VoicePreview>([this] {
      ++made;
      auto fake = std::make_unique<FakeAudioEngine>();
      engine = fake.get();
      return fake;
    });
  }

private slots:
  void toggles_data()
  {
    // What the player does before the press, the press's effect.
    QTest::addColumn<QString>("before"); // "playing", "paused", "finished"
    QTest::addColumn<int>("plays");
    QTest::addColumn<int>("pauses");
    QTest::addColumn<bool>("seekedToStart");
    QTest::addColumn<bool>("playing");
    QTest::newRow("playing: pauses") << u"playing"_s << 0 << 1 << false << false;
    QTest::newRow("paused: plays on") << u"paused"_s << 1 << 1 << false << true;
    QTest::newRow("finished: again from the start") << u"finished"_s << 1 << 0 << true << true;
  }

  void toggles()
  {
    QFETCH(QString, before);
    QFETCH(int, plays);
    QFETCH(int, pauses);
    QFETCH(bool, seekedToStart);
    QFETCH(bool, playing);
    auto p = preview();
    p->setSource(u"/tmp/voice-1.m4a"_s, 3500);
    QCOMPARE(made, 0);
    QVERIFY(!p->loaded());
    p->toggle();
    QCOMPARE(made, 1);
    QVERIFY(p->loaded());
    QCOMPARE(engine->opened, QStringList{u"/tmp/voice-1.m4a"_s});
    engine->reach(std::chrono::milliseconds(2000));
    QVERIFY(p->playing());
    int expectedPauses = pauses;
    if (before == u"paused"_s) {
      p->toggle();
      QVERIFY(!p->playing());
    } else if (before == u"finished"_s) {
      engine->finish();
      QVERIFY(!p->playing());
    }
    const int playsBefore = engine->plays;
    const qsizetype seeksBefore = engine->seeks.size();
    p->toggle();
    QCOMPARE(engine->plays - playsBefore, plays);
    QCOMPARE(engine->pauses, expectedPauses);
    QCOMPARE(engine->seeks.size() > seeksBefore && engine->seeks.last() == Micros(0),
             seekedToStart);
    QCOMPARE(p->playing(), playing);
    QCOMPARE(made, 1);
  }

  void seeksAndProgress()
  {
    auto p = preview();
    p->setSource(u"/tmp/voice-2.m4a"_s, 4500);
    // Before the first play: no engine, no progress, no seeking.
    p->seek(0.5);
    QCOMPARE(made, 0);
    QCOMPARE(p->progress(), 0.0);
    p->toggle();
    // The player does not know the length yet: the draft's 4.5 s count.
    QVERIFY(engine->seeks.isEmpty());
    p->seek(0.5);
    QCOMPARE(engine->seeks.last(), Micros(2'250'000));
    engine->length = Micros(5'000'000);
    engine->reach(std::chrono::milliseconds(1000));
    QCOMPARE(p->progress(), 0.2);
    p->seek(2.0);
    QCOMPARE(engine->seeks.last(), Micros(5'000'000));
    p->seek(-1);
    QCOMPARE(engine->seeks.last(), Micros(0));

    // A new take: unloaded, the old one forgotten, nothing played.
    QSignalSpy changed(p.get(), &VoicePreview::changed);
    p->setSource(u"/tmp/voice-3.m4a"_s, 1500);
    QVERIFY(changed.size() >= 1);
    QVERIFY(!p->loaded());
    QVERIFY(!p->playing());
    QCOMPARE(p->progress(), 0.0);
    QCOMPARE(engine->unloads, 1);
    p->toggle();
    QCOMPARE(engine->opened.last(), u"/tmp/voice-3.m4a"_s);
  }

  void nothingWithoutATake()
  {
    auto p = preview();
    p->toggle();
    QCOMPARE(made, 0);
    QVERIFY(!p->loaded());
  }
};

QTEST_GUILESS_MAIN(TestVoicePreview)
#include "tst_voice_preview.moc"
