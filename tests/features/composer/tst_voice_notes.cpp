// Voice notes: which takes become drafts and their durations (a recorder fed by the test), a
// cancelled take, files removed on delete and when the composer ends, a microphone that cannot
// be opened, one lost in the middle; and a real take from the test run's sine source, encoded
// by ffmpeg and read back by ffprobe (AAC-LC, 44.1 kHz, mono).

#include "audio/waveform_codec.h"
#include "features/composer/voice_notes.h"
#include "features/composer/voice_recorder.h"

#include <QAudioDevice>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "await.h"

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// A recorder that writes a second of silence when it starts and gives the levels the test
/// asks for.
class TestRecorder final : public VoiceRecorder
{
public:
  bool opens = true;
  bool microphone = true;
  QString path;

  bool hasMicrophone() const override { return microphone; }
  bool start(const QString& p) override
  {
    if (!opens)
      return false;
    path = p;
    QFile file(p);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(VoiceRecorder::kSampleRate * 2, '\0'));
    return true;
  }
  std::optional<QString> stop() override { return path; }
  void levels(int n, double dbfs)
  {
    for (int i = 0; i < n; ++i)
      emit level(dbfs);
  }
  void loseInput() { emit lost(); }
};

QString ffmpeg()
{
  return QStandardPaths::findExecutable(u"ffmpeg"_s);
}

QJsonObject probeAudio(const QString& path)
{
  QProcess p;
  p.start(QStandardPaths::findExecutable(u"ffprobe"_s),
          {u"-v"_s, u"error"_s, u"-show_streams"_s, u"-of"_s, u"json"_s, path});
  p.waitForFinished(30'000);
  const QJsonArray streams =
      QJsonDocument::fromJson(p.readAllStandardOutput()).object().value("streams").toArray();
  return streams.isEmpty() ? QJsonObject{} : streams.first().toObject();
}

} // namespace

class TestVoiceNotes : public QObject
{
  Q_OBJECT

  QTemporaryDir dir_;
  FakeClock clock_;
  TestRecorder* last_ = nullptr;

  std::unique_ptr<VoiceNotes> make(bool opens = true, bool microphone = true)
  {
    auto voice = std::make_unique<VoiceNotes>(clock_, [this, opens, microphone] {
      auto r = std::make_unique<TestRecorder>();
      r->opens = opens;
      r->microphone = microphone;
      last_ = r.get();
      return r;
    });
    voice->setFolder(dir_.path());
    return voice;
  }

  QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files); }

private slots:
  void initTestCase()
  {
    QVERIFY(dir_.isValid());
    if (ffmpeg().isEmpty())
      QSKIP("ffmpeg is not installed");
  }

  void cleanup()
  {
    for (const QString& f : files())
      QFile::remove(dir_.filePath(f));
  }

  void takes_data()
  {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("samples");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<qint64>("durationMs");
    QTest::newRow("0.5 s: dropped") << 0 << 5 << false << qint64(0);
    QTest::newRow("0.9 s: 500 ms") << 0 << 9 << true << qint64(500);
    QTest::newRow("3.4 s: 3,500 ms") << 3 << 34 << true << qint64(3500);
  }

  void takes()
  {
    QFETCH(int, seconds);
    QFETCH(int, samples);
    QFETCH(bool, kept);
    QFETCH(qint64, durationMs);
    auto voice = make();
    QVERIFY(voice->startRecording());
    QVERIFY(voice->recording());
    last_->levels(samples, -20);
    clock_.advance(seconds * 1000 + 400);
    QCOMPARE(voice->elapsedMs(), seconds * 1000);
    await(voice->stopRecording());
    QVERIFY(!voice->recording());
    QCOMPARE(voice->draft().has_value(), kept);
    if (!kept) {
      QVERIFY(files().isEmpty());
      return;
    }
    const Upload& note = *voice->draft();
    QCOMPARE(note.durationMs, std::optional<qint64>(durationMs));
    QCOMPARE(note.mime, std::optional<QString>(u"audio/mp4"_s));
    QVERIFY(note.name.startsWith(u"voice-"_s) && note.name.endsWith(u".m4a"_s));
    QCOMPARE(note.waveform, std::optional<QString>(encodeWaveform(QList<double>(samples, -20))));
    // Only the encoded note is left; the raw take is gone.
    QCOMPARE(files(), QStringList{note.name});
    QCOMPARE(probeAudio(*note.path).value("codec_name").toString(), u"aac"_s);
  }

  void cancelDeleteAndEnd()
  {
    // Cancel: no draft, no file.
    auto voice = make();
    QVERIFY(voice->startRecording());
    last_->levels(30, -10);
    clock_.advance(3000);
    await(voice->stopRecording(true));
    QVERIFY(!voice->draft());
    QVERIFY(files().isEmpty());

    // Delete: the draft's file goes.
    QVERIFY(voice->startRecording());
    last_->levels(20, -10);
    clock_.advance(2000);
    await(voice->stopRecording());
    QVERIFY(voice->draft());
    QCOMPARE(files().size(), 1);
    QVERIFY(!voice->startRecording()); // one draft at a time
    voice->discardDraft();
    QVERIFY(files().isEmpty());

    // The composer ends with a draft and with a running take: their files go.
    QVERIFY(voice->startRecording());
    last_->levels(20, -10);
    clock_.advance(2000);
    await(voice->stopRecording());
    voice.reset();
    QVERIFY(files().isEmpty());
    voice = make();
    QVERIFY(voice->startRecording());
    QCOMPARE(files().size(), 1);
    voice.reset();
    QVERIFY(files().isEmpty());

    // A draft handed on belongs to the sender.
    voice = make();
    QVERIFY(voice->startRecording());
    last_->levels(20, -10);
    clock_.advance(2000);
    await(voice->stopRecording());
    const std::optional<Upload> sent = voice->takeDraft();
    QVERIFY(sent && sent->path);
    voice.reset();
    QVERIFY(QFile::exists(*sent->path));
  }

  // A take that cannot start changes nothing; whether the device has a microphone at all is
  // told apart from one that does not open.
  void noMicrophone_data()
  {
    QTest::addColumn<bool>("microphone");
    QTest::newRow("none on the device") << false;
    QTest::newRow("one that does not open") << true;
  }

  void noMicrophone()
  {
    QFETCH(bool, microphone);
    auto voice = make(false, microphone);
    QVERIFY(!voice->startRecording());
    QVERIFY(!voice->recording());
    QCOMPARE(voice->microphoneMissing(), !microphone);
    QVERIFY(files().isEmpty());
  }

  void aLostMicrophoneStops()
  {
    auto voice = make();
    QVERIFY(voice->startRecording());
    last_->levels(15, -12);
    clock_.advance(1500);
    last_->loseInput();
    QVERIFY(!voice->recording());
    QTRY_VERIFY(voice->draft().has_value());
    QCOMPARE(voice->draft()->durationMs, std::optional<qint64>(1500));
  }

  // The test run's sound server gives a 440 Hz sine as its default input.
  void aRealTake()
  {
    if (QMediaDevices::audioInputs().isEmpty()) {
      if (qEnvironmentVariableIsSet("QUOREL_REQUIRE_AUDIO"))
        QFAIL("no audio input, although the test run promised one");
      QSKIP("no audio input on this machine (scripts/test.sh provides one)");
    }
    VoiceRecorder recorder;
    QList<double> levels;
    connect(&recorder, &VoiceRecorder::level, this, [&](double db) { levels << db; });
    const QString raw = dir_.filePath(u"take.pcm"_s);
    QVERIFY(recorder.start(raw));
    QTRY_VERIFY_WITH_TIMEOUT(levels.size() >= 10, 10'000);
    const std::optional<QString> stopped = recorder.stop();
    QCOMPARE(stopped, std::optional<QString>(raw));
    // A tone, not silence.
    QVERIFY2(*std::max_element(levels.begin(), levels.end()) > -40,
             qPrintable(QString::number(levels.last())));
    const QString out = dir_.filePath(u"take.m4a"_s);
    QVERIFY(await(encodeVoiceNote(ffmpeg(), raw, out)));
    const QJsonObject stream = probeAudio(out);
    QCOMPARE(stream.value("codec_name").toString(), u"aac"_s);
    QCOMPARE(stream.value("profile").toString(), u"LC"_s);
    QCOMPARE(stream.value("sample_rate").toString(), u"44100"_s);
    QCOMPARE(stream.value("channels").toInt(), 1);
  }

  void encodingFailsCleanly()
  {
    const QString out = dir_.filePath(u"bad.m4a"_s);
    QVERIFY(!await(encodeVoiceNote(ffmpeg(), dir_.filePath(u"missing.pcm"_s), out)));
    QVERIFY(!QFile::exists(out));
    QVERIFY(!await(encodeVoiceNote(u"/nonexistent/ffmpeg"_s, dir_.filePath(u"x.pcm"_s), out)));
  }

  void silenceGivesZeroBytes()
  {
    const QByteArray bytes =
        QByteArray::fromBase64(encodeWaveform(QList<double>(40, -160)).toLatin1());
    QCOMPARE(bytes, QByteArray(64, '\0'));
    QCOMPARE(peakDbfs(nullptr, 0), -160.0);
    const qint16 full[] = {0, -32768, 100};
    QCOMPARE(peakDbfs(full, 3), 0.0);
  }
};

QTEST_MAIN(TestVoiceNotes)
#include "tst_voice_notes.moc"
