// The platform's side of audio, for real: Qt Multimedia playing generated files through the
// queue, the call tones and the message sound, and speech through speech-dispatcher.
//
// It needs an audio output. scripts/test.sh starts a private PulseAudio server with a null
// sink and sets QUOREL_REQUIRE_AUDIO, so there the tests fail instead of skipping.
#include "await.h"

#include "audio/audio_controller.h"
#include "audio/native_audio_engine.h"
#include "audio/sounds.h"
#include "audio/speech.h"
#include "base/clock.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// gcc says it builds with the address sanitizer through a macro, clang through a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define QUOREL_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUOREL_TEST_UNDER_ASAN 1
#endif
#endif
#ifndef QUOREL_TEST_UNDER_ASAN
#define QUOREL_TEST_UNDER_ASAN 0
#endif
using namespace quorel;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

/// Watches every snapshot an engine publishes.
struct SnapshotLog
{
  explicit SnapshotLog(AudioEngine& engine)
  {
    QObject::connect(&engine, &AudioEngine::snapshotChanged, &engine,
                     [this, &engine] { seen << engine.snapshot(); });
  }
  bool any(const std::function<bool(const AudioSnapshot&)>& test) const
  {
    return std::any_of(seen.begin(), seen.end(), test);
  }
  QList<AudioSnapshot> seen;
};

} // namespace

class TestAudioNative : public QObject
{
  Q_OBJECT

private:
  QTemporaryDir dir_;

  /// A generated tone of `ms` milliseconds, encoded by GStreamer's own tools.
  QString makeFile(const QString& name, const QString& encoder, int ms)
  {
    const QString path = dir_.filePath(name);
    if (QFile::exists(path))
      return path;
    const int buffers = ms / 20;
    QProcess gst;
    const QString pipeline =
        u"audiotestsrc num-buffers=%1 samplesperbuffer=960 freq=523 ! "
        "audio/x-raw,rate=48000,channels=1 ! audioconvert ! %2 ! filesink location=%3"_s
            .arg(buffers)
            .arg(encoder, path);
    gst.start(u"gst-launch-1.0"_s, QStringList{u"-q"_s} + QProcess::splitCommand(pipeline));
    if (!gst.waitForFinished(20'000) || gst.exitCode() != 0) {
      qWarning() << gst.readAllStandardError();
      return {};
    }
    return path;
  }

  static Track trackAt(const QString& path)
  {
    Track t;
    t.url = QUrl::fromLocalFile(path).toString();
    t.title = QFileInfo(path).fileName();
    return t;
  }

private Q_SLOTS:
  void initTestCase()
  {
    QVERIFY(dir_.isValid());
    if (QMediaDevices::audioOutputs().isEmpty()) {
      if (qEnvironmentVariableIsSet("QUOREL_REQUIRE_AUDIO"))
        QFAIL("no audio output, although the test run promised one");
      QSKIP("no audio output on this machine (scripts/test.sh provides one)");
    }
  }

  void playsRealFilesThroughTheQueue_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("encoder");
    QTest::newRow("Opus in Ogg") << u"tone.ogg"_s << u"opusenc ! oggmux"_s;
    QTest::newRow("AAC in MP4") << u"tone.m4a"_s << u"avenc_aac ! mp4mux"_s;
  }
  void playsRealFilesThroughTheQueue()
  {
    QFETCH(QString, name);
    QFETCH(QString, encoder);
    const QString path = makeFile(name, encoder, 600);
    QVERIFY(!path.isEmpty());
    MediaFocus focus;
    NowPlaying nowPlaying;
    AudioController audio(createAudioEngine(), focus, nowPlaying);
    SnapshotLog log(audio.engine());
    QSignalSpy failed(&audio, &AudioController::failed);
    const Track t = trackAt(path);
    audio.setSpeed(1.5);
    audio.playFrom(t, {t});
    QVERIFY(audio.playback().playing); // at once, before the player did anything
    QTRY_VERIFY_WITH_TIMEOUT(audio.playback().position > 0us, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!audio.current(), 5000); // the end of the queue clears it
    QCOMPARE(failed.count(), 0);
    // It played through: positions came up to the end (the completed report itself is
    // replaced at once by the cleared player).
    QVERIFY(log.any([](const AudioSnapshot& s) { return s.position >= 450ms; }));
    QVERIFY(log.any([](const AudioSnapshot& s) {
      return s.duration && *s.duration > 550ms && *s.duration < 700ms;
    }));
    QCOMPARE(audio.playback(), AudioSnapshot::idle());
  }

  void seekClampsAndReplayStartsOver()
  {
    const QString path = makeFile(u"tone.ogg"_s, u"opusenc ! oggmux"_s, 600);
    NativeAudioEngine engine;
    engine.open(trackAt(path).url);
    QTRY_VERIFY_WITH_TIMEOUT(engine.snapshot().duration, 5000);
    const Micros duration = *engine.snapshot().duration;
    engine.pause();
    engine.seek(-5s);
    QTRY_COMPARE_WITH_TIMEOUT(engine.snapshot().position, 0us, 3000);
    engine.seek(duration + 10s);
    QTRY_VERIFY_WITH_TIMEOUT(engine.snapshot().position >= duration - 50ms, 3000);
    QVERIFY(engine.snapshot().position <= duration);
    engine.play();
    QTRY_VERIFY_WITH_TIMEOUT(engine.snapshot().completed, 5000);
    QVERIFY(!engine.snapshot().playing);
    // Play after the end starts from the beginning.
    engine.play();
    QTRY_VERIFY_WITH_TIMEOUT(engine.snapshot().playing && !engine.snapshot().completed, 3000);
    QVERIFY(engine.snapshot().position < duration / 2);
  }

  void loopNeverCompletes()
  {
    const QString path = makeFile(u"short.ogg"_s, u"opusenc ! oggmux"_s, 200);
    NativeAudioEngine engine;
    SnapshotLog log(engine);
    engine.setLoop(true);
    engine.open(trackAt(path).url);
    QTRY_VERIFY_WITH_TIMEOUT(engine.snapshot().position > 0us, 5000);
    QTest::qWait(600); // three times around
    QVERIFY(engine.snapshot().playing);
    QVERIFY(!log.any([](const AudioSnapshot& s) { return s.completed; }));
    engine.unload();
    QCOMPARE(engine.snapshot(), AudioSnapshot::idle());
  }

  void failureIsReportedOnce()
  {
    MediaFocus focus;
    NowPlaying nowPlaying;
    AudioController audio(createAudioEngine(), focus, nowPlaying);
    QSignalSpy failed(&audio, &AudioController::failed);
    QFile junk(dir_.filePath(u"junk.ogg"_s));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    const Track t = trackAt(junk.fileName());
    audio.playFrom(t, {t});
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 5000);
    QTest::qWait(200);
    QCOMPARE(failed.count(), 1);
    QVERIFY(!audio.current());
  }

  void newerOpenDropsTheEarlierSource()
  {
    // A server that accepts and never answers keeps the first source loading.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    const QString stalled = u"http://127.0.0.1:%1/voice.ogg"_s.arg(silent.serverPort());
    const QString path = makeFile(u"tone.ogg"_s, u"opusenc ! oggmux"_s, 600);
    NativeAudioEngine engine;
    SnapshotLog log(engine);
    engine.open(stalled);
    QTest::qWait(100);
    engine.open(trackAt(path).url);
    silent.close(); // whatever the first source says now comes too late
    QTRY_VERIFY_WITH_TIMEOUT(engine.snapshot().completed, 5000);
    QVERIFY(!log.any([](const AudioSnapshot& s) { return s.failed; }));
    QVERIFY(!log.any([&](const AudioSnapshot& s) { return s.url == stalled && !s.loading; }));
  }

  void unloadWhileLoading()
  {
    const QString path = makeFile(u"tone.ogg"_s, u"opusenc ! oggmux"_s, 600);
    NativeAudioEngine engine;
    engine.open(trackAt(path).url);
    engine.unload();
    QTest::qWait(300);
    QCOMPARE(engine.snapshot(), AudioSnapshot::idle());
  }

  // ---- sounds ----

  void ringTones()
  {
    Sounds sounds(*std::make_unique<SystemClock>());
    sounds.stopRing(); // before any start: nothing, and no player is made
    QVERIFY(!sounds.ringPlayer());
    sounds.startRing();
    QSoundEffect* ring = sounds.ringPlayer();
    QVERIFY(ring);
    QCOMPARE(ring->source(), Sounds::ringAsset());
    QCOMPARE(ring->loopCount(), int(QSoundEffect::Infinite));
    QTRY_VERIFY_WITH_TIMEOUT(ring->isPlaying() && ring->status() == QSoundEffect::Ready, 5000);
    sounds.stopRing();
    QTRY_VERIFY(!ring->isPlaying());

    sounds.startRingback();
    sounds.startRingback(); // one tone, started over
    QSoundEffect* ringback = sounds.ringbackPlayer();
    QTRY_VERIFY_WITH_TIMEOUT(ringback->isPlaying(), 5000);
    QCOMPARE(ringback->volume(), 0.7f);
    QCOMPARE(sounds.ringbackPlayer(), ringback);
    sounds.stopRingback();
    QTRY_VERIFY(!ringback->isPlaying());
  }

  void stopWhileTheToneLoads()
  {
    Sounds sounds(*std::make_unique<SystemClock>());
    sounds.startRingback();
    sounds.stopRingback();
    QSoundEffect* ringback = sounds.ringbackPlayer();
    QTRY_COMPARE_WITH_TIMEOUT(ringback->status(), QSoundEffect::Ready, 5000);
    QTest::qWait(100);
    QVERIFY(!ringback->isPlaying());
  }

  void messageSoundAtMostEveryThreeSeconds()
  {
    FakeClock clock;
    Sounds sounds(clock);
    sounds.message();
    QSoundEffect* effect = sounds.messagePlayer();
    QVERIFY(effect);
    QCOMPARE(effect->volume(), 0.6f);
    QTRY_VERIFY_WITH_TIMEOUT(effect->isPlaying(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!effect->isPlaying(), 5000); // a short chime
    clock.advance(1000);
    sounds.message();
    QTest::qWait(100);
    QVERIFY(!effect->isPlaying());
    clock.advance(2500); // 3.5 s after the first
    sounds.message();
    QTRY_VERIFY_WITH_TIMEOUT(effect->isPlaying(), 5000);
  }

  void bundledSoundsAreWaves()
  {
    for (const QUrl& asset :
         {Sounds::messageAsset(), Sounds::ringAsset(), Sounds::ringbackAsset()}) {
      QFile file(u":"_s + asset.path());
      QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(asset.toString()));
      const QByteArray head = file.read(12);
      QVERIFY(head.startsWith("RIFF") && head.endsWith("WAVE"));
    }
  }

  // ---- speech ----

  void speaksPersianAndEnglish()
  {
#if QUOREL_TEST_UNDER_ASAN
    // speech-dispatcher's client scans its list of a few thousand voices with strstr, which the
    // sanitizer's string checks make quadratic: minutes instead of a second. The speech logic
    // itself runs under the sanitizer in tst_audio.
    QSKIP("speech-dispatcher's voice listing is too slow under the address sanitizer");
#endif
    Speech speech;
    QSignalSpy silent(&speech, &Speech::silent);
    // The engine is made while the window goes on: the first call returns at once.
    QElapsedTimer timer;
    timer.start();
    QCoro::Task<bool> first = speech.speakNative(u"سلام، این یک آزمایش است"_s);
    const qint64 held = timer.elapsed();
    // How long the window's event loop stalls at most while the engine is made.
    qint64 last = timer.elapsed();
    qint64 longestStall = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&] {
      longestStall = std::max(longestStall, timer.elapsed() - last);
      last = timer.elapsed();
    });
    tick.start(5);
    const bool started = test::await(std::move(first));
    tick.stop();
    qInfo("first speech: the call held the caller %lld ms; speaking started after %lld ms; "
          "the event loop stalled at most %lld ms meanwhile",
          held, timer.elapsed(), longestStall);
    QVERIFY2(held < 50, qPrintable(QString::number(held)));
    QVERIFY(started);
    QTRY_VERIFY_WITH_TIMEOUT(silent.count() == 1, 30'000); // spoken to its end
    QVERIFY(test::await(speech.speakNative(u"Hello, this is a test"_s)));
    QTRY_VERIFY_WITH_TIMEOUT(silent.count() == 2, 30'000);
  }
};

QTEST_MAIN(TestAudioNative)
#include "tst_audio_native.moc"
