// Tracks and their JSON, the waveform codec, the lines between windows, what the player's
// views show, and the choice of a speech language.
#include "audio/player_view.h"
#include "audio/relay_lines.h"
#include "audio/speech.h"
#include "audio/track.h"
#include "audio/waveform_codec.h"
#include "l10n/format.h"

#include "await.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cmath>

using namespace quorel;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A parse error gives a null document, whose object() is empty. A mistyped literal would therefore
// make the tests that expect a refusal pass for the wrong reason.
QJsonObject object(const char* json)
{
  return QJsonDocument::fromJson(json).object();
}

// Fills every field but the cover, so the round trip through JSON covers both set and null values.
// The 65'000 ms come back as 01:05 in the row detail and as the fallback length in the voice card
// rows.
Track voiceNote()
{
  Track t;
  t.url = u"https://files.test/voice-1.m4a"_s;
  t.title = u"Sara"_s;
  t.subtitle = u"Voice message"_s;
  t.roomId = 7;
  t.seq = 12;
  t.durationMs = 65'000;
  t.waveform = encodeWaveform({-20});
  return t;
}

// Logs each request as text, so that a test can compare the order of language, stop and say as one
// list. Nothing here locks: the lists are filled on the thread that runs the engine, and a test
// reads them after awaiting the answers.
class FakeSpeechEngine final : public SpeechEngine
{
public:
  QStringList languages{u"fa-IR"_s, u"en-US"_s};
  QStringList calls;
  /// The threads it was made, used and destroyed on.
  std::shared_ptr<QList<QThread*>> threads = std::make_shared<QList<QThread*>>();

  FakeSpeechEngine() { *threads << QThread::currentThread(); }
  // The list is shared, so a test that copied the pointer can still read this last entry once the
  // engine is gone.
  ~FakeSpeechEngine() override { *threads << QThread::currentThread(); }
  bool hasLanguage(const QString& tag) override { return languages.contains(tag); }
  void setLanguage(const QString& tag) override { calls << u"language "_s + tag; }
  void stop() override { calls << u"stop"_s; }
  // Adds one thread entry per text spoken. Together with the constructor and the destructor, two
  // texts make four entries, the count a later test relies on.
  bool say(const QString& text) override
  {
    *threads << QThread::currentThread();
    calls << u"say "_s + text;
    return true;
  }
};

} // namespace

// Qt Test runs the private slots in order, and a slot ending in `_data` fills the table for the
// slot of the same name. Many slots are named after the function they test and hide it inside the
// class, which is why those calls are written with `quorel::`.
class TestAudio : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  // ---- tracks ----

  void trackJsonWritesEveryKeyInOrder()
  {
    Track t;
    t.url = u"https://files.test/a.ogg"_s;
    t.title = u"a.ogg"_s;
    t.durationMs = 1200;
    // The bytes are compared whole because the order of the keys is part of the format; a
    // QJsonObject would sort them. Unset optional fields are written as null instead of being left
    // out, while an empty subtitle stays an empty string.
    QCOMPARE(t.toJson().toJson(),
             QByteArray(R"({"url":"https://files.test/a.ogg","title":"a.ogg","subtitle":"",)"
                        R"("room_id":null,"seq":null,"duration_ms":1200,"waveform":null,)"
                        R"("cover":null})"));
    const Track note = voiceNote();
    QCOMPARE(Track::fromJson(note.toJson().toJsonValue()), note);
  }

  // Only the url is required. Rows that are refused carry an empty url and title, which the test
  // does not look at.
  void trackFromJson_data()
  {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("title");
    QTest::newRow("minimal") << QByteArray(R"({"url":"u"})") << true << u"u"_s << u""_s;
    QTest::newRow("null title") << QByteArray(R"({"url":"u","title":null})") << true << u"u"_s
                                << u""_s;
    // A number is taken as text for the url, though the title row further down refuses one.
    QTest::newRow("numeric url") << QByteArray(R"({"url":5})") << true << u"5"_s << u""_s;
    // 4.0 has no fraction and counts as a whole number; 1.5 in the room row does not.
    QTest::newRow("integral double")
        << QByteArray(R"({"url":"u","seq":4.0})") << true << u"u"_s << u""_s;
    QTest::newRow("seq as text") << QByteArray(R"({"url":"u","seq":"4"})") << false << u""_s
                                 << u""_s;
    QTest::newRow("fractional room")
        << QByteArray(R"({"url":"u","room_id":1.5})") << false << u""_s << u""_s;
    QTest::newRow("waveform number")
        << QByteArray(R"({"url":"u","waveform":3})") << false << u""_s << u""_s;
    QTest::newRow("title number") << QByteArray(R"({"url":"u","title":3})") << false << u""_s
                                  << u""_s;
    QTest::newRow("no url") << QByteArray(R"({"title":"x"})") << false << u""_s << u""_s;
    QTest::newRow("null url") << QByteArray(R"({"url":null})") << false << u""_s << u""_s;
    QTest::newRow("array") << QByteArray(R"([1])") << false << u""_s << u""_s;
  }
  void trackFromJson()
  {
    QFETCH(QByteArray, json);
    QFETCH(bool, accepted);
    QFETCH(QString, url);
    QFETCH(QString, title);
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // An array has to be handed over as an array. Calling object() on it would give an empty
    // object, and the row would then repeat the "no url" case.
    const QJsonValue value = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    if (!accepted) {
      QVERIFY_THROWS_EXCEPTION(TrackJsonError, Track::fromJson(value));
      return;
    }
    const Track t = Track::fromJson(value);
    QCOMPARE(t.url, url);
    QCOMPARE(t.title, title);
  }

  // ---- waveform codec ----

  void encodeWaveform_data()
  {
    QTest::addColumn<QList<double>>("levels");
    QTest::addColumn<QByteArray>("bytes");
    // The range from -50 to 0 dB maps onto 0 to 255: (-20 + 50) / 50 * 255 = 153. A single reading
    // is spread over all 64 bytes.
    QTest::newRow("one reading of -20") << QList<double>{-20} << QByteArray(64, char(153));
    QTest::newRow("all below -50") << QList<double>{-60, -90, -51} << QByteArray(64, '\0');
    QTest::newRow("0 dB") << QList<double>{0} << QByteArray(64, char(255));
    QTest::newRow("above 0 clamps") << QList<double>{12} << QByteArray(64, char(255));
    // The NaN still takes up its half of the bytes but adds no level, so the first 32 stay 0 and
    // are not filled from the neighbouring reading.
    QTest::newRow("not a number is skipped")
        << QList<double>{std::nan(""), -20} << QByteArray(32, '\0') + QByteArray(32, char(153));
    QTest::newRow("two readings feed halves")
        << QList<double>{-50, 0} << QByteArray(32, '\0') + QByteArray(32, char(255));
    QByteArray mixed(64, '\0');
    // 128 readings over 64 bytes put two into each. The louder, -25, wins over -50 and gives 25 /
    // 50 * 255 = 127.5, rounded up to 128; an average would come out near 64.
    QList<double> many;
    for (int i = 0; i < 128; ++i)
      many << (i % 2 ? -25.0 : -50.0); // the loudest of each pair counts
    QTest::newRow("loudest of a range") << many << QByteArray(64, char(128));
  }
  void encodeWaveform()
  {
    QFETCH(QList<double>, levels);
    QFETCH(QByteArray, bytes);
    const QString text = quorel::encodeWaveform(levels);
    // 64 bytes make 22 groups of three, the last one padded, and each group takes four characters:
    // 22 * 4 = 88.
    QCOMPARE(text.size(), 88);
    QCOMPARE(QByteArray::fromBase64(text.toLatin1()), bytes);
  }

  // Without readings there is no text at all, which differs from 64 zero bytes for a silent
  // recording.
  void encodeNothing() { QCOMPARE(quorel::encodeWaveform({}), QString()); }

  void decodeWaveform()
  {
    // One byte: every bar alike.
    const QList<double> one = quorel::decodeWaveform(u"gA=="_s, u"s"_s); // 128
    // 40 is the number of bars when the caller names none.
    QCOMPARE(one.size(), 40);
    QVERIFY(std::all_of(one.begin(), one.end(), [](double h) { return h == 128 / 255.0; }));
    // A byte of 0 stays visible.
    QCOMPARE(quorel::decodeWaveform(u"AA=="_s, u"s"_s, 3), (QList<double>{0.08, 0.08, 0.08}));
    // 64 bytes sampled for 48 bars.
    QByteArray ramp;
    // The steps of 4 end at 63 * 4 = 252, so no value wraps around within a byte.
    for (int i = 0; i < 64; ++i)
      ramp.append(char(i * 4));
    const QList<double> bars = quorel::decodeWaveform(QString::fromLatin1(ramp.toBase64()), {}, 48);
    QCOMPARE(bars.size(), 48);
    // The last of 48 bars reads byte 64 * 47 / 48 = 62 in whole numbers, which holds 248, giving
    // about 0.97. The cast to quint8 matters because char may be signed and 248 would turn
    // negative.
    QCOMPARE(bars[47], std::clamp(quint8(ramp[64 * 47 / 48]) / 255.0, 0.08, 1.0));
    // Anything that is not base64 falls back to the seed's filler bars.
    const QList<double> filler = quorel::decodeWaveform({}, u"https://files.test/a"_s);
    QCOMPARE(quorel::decodeWaveform(u"%%not base64"_s, u"https://files.test/a"_s), filler);
    QCOMPARE(quorel::decodeWaveform({}, u"https://files.test/a"_s), filler);
    // The filler depends on the seed alone: the same address draws the same bars each time, and
    // another address gets a different picture.
    QVERIFY(filler != quorel::decodeWaveform({}, u"https://files.test/b"_s));
    QVERIFY(
        std::all_of(filler.begin(), filler.end(), [](double h) { return h >= 0.25 && h < 0.8; }));
    QCOMPARE(quorel::decodeWaveform({}, u"x"_s, 0), QList<double>{});
  }

  // ---- lines between windows ----

  void playLineForm()
  {
    Track t;
    t.url = u"u"_s;
    // A missing reply path leaves the "reply" key out altogether, while the track's unset fields
    // are written as null.
    QCOMPARE(playLine(t, {t}, std::nullopt),
             QByteArray(R"({"type":"play","track":{"url":"u","title":"","subtitle":"",)"
                        R"("room_id":null,"seq":null,"duration_ms":null,"waveform":null,)"
                        R"("cover":null},"queue":[{"url":"u","title":"","subtitle":"",)"
                        R"("room_id":null,"seq":null,"duration_ms":null,"waveform":null,)"
                        R"("cover":null}]})"));
    QVERIFY(playLine(t, {}, u"/tmp/r.sock"_s).endsWith(R"("queue":[],"reply":"/tmp/r.sock"})"));
    QCOMPARE(helloLine(u"/tmp/r.sock"_s), QByteArray(R"({"type":"hello","reply":"/tmp/r.sock"})"));
    QCOMPARE(nowLine({}), QByteArray(R"({"type":"now","url":null,"playing":false})"));
    QCOMPARE(nowLine({u"u"_s, true}), QByteArray(R"({"type":"now","url":"u","playing":true})"));
  }

  void readPlayLine()
  {
    // A line without a queue is accepted and read as an empty queue; a queue of the wrong type, as
    // in the `"queue":3` case, refuses the line.
    const auto noQueue = quorel::readPlayLine(object(R"({"type":"play","track":{"url":"u"}})"));
    QVERIFY(noQueue);
    QCOMPARE(noQueue->track.url, u"u"_s);
    QVERIFY(noQueue->queue.isEmpty());
    QVERIFY(!quorel::readPlayLine(object(R"({"type":"play","track":{"url":"u","seq":"x"}})")));
    // One bad entry refuses the whole line, even though the track itself is good, so a caller
    // never gets a shortened queue.
    QVERIFY(!quorel::readPlayLine(
        object(R"({"type":"play","track":{"url":"u"},"queue":[{"title":"no url"}]})")));
    QVERIFY(!quorel::readPlayLine(object(R"({"type":"play","track":{"url":"u"},"queue":3})")));
    QVERIFY(!quorel::readPlayLine(object(R"({"type":"hello","reply":"x"})")));
  }

  void readNowLine_data()
  {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("playing");
    QTest::newRow("playing") << QByteArray(R"({"type":"now","url":"u","playing":true})") << true
                             << u"u"_s << true;
    QTest::newRow("paused") << QByteArray(R"({"type":"now","url":"u","playing":false})") << true
                            << u"u"_s << false;
    // Anything but a real true counts as not playing; the line itself is still accepted.
    QTest::newRow("not a bool") << QByteArray(R"({"type":"now","url":"u","playing":1})") << true
                                << u"u"_s << false;
    // With no url nothing can be playing, so the true in the line is overruled.
    QTest::newRow("nothing") << QByteArray(R"({"type":"now","url":null,"playing":true})") << true
                             << QString() << false;
    // Stricter than the track reader, which takes a number as a url.
    QTest::newRow("bad url") << QByteArray(R"({"type":"now","url":4})") << false << QString()
                             << false;
    QTest::newRow("other type") << QByteArray(R"({"type":"play"})") << false << QString() << false;
  }
  void readNowLine()
  {
    QFETCH(QByteArray, json);
    QFETCH(bool, read);
    QFETCH(QString, url);
    QFETCH(bool, playing);
    const auto now = quorel::readNowLine(QJsonDocument::fromJson(json).object());
    QCOMPARE(bool(now), read);
    if (!now)
      return;
    QCOMPARE(now->url.value_or(QString()), url);
    // Tells a null string from an empty one: the "nothing" row expects no url at all, and value_or
    // alone would hide the difference.
    QCOMPARE(bool(now->url), !url.isNull());
    QCOMPARE(now->playing, playing);
  }

  // ---- what the views show ----

  void voiceCard_data()
  {
    QTest::addColumn<bool>("current");
    QTest::addColumn<qint64>("positionMs");
    QTest::addColumn<qint64>("durationMs"); // reported by the engine; -1 unknown
    QTest::addColumn<bool>("snapshotPlaying");
    QTest::addColumn<int>("remote"); // 0 none, 1 main plays this url, 2 main plays another
    QTest::addColumn<bool>("playing");
    QTest::addColumn<double>("progress");
    QTest::addColumn<qint64>("timeMs");
    QTest::newRow("not current: full length")
        << false << qint64(0) << qint64(-1) << false << 0 << false << 0.0 << qint64(65'000);
    QTest::newRow("current at 0 shows the length")
        << true << qint64(0) << qint64(-1) << true << 0 << true << 0.0 << qint64(65'000);
    // The engine's length wins over the track's own: 13'000 / 130'000 = 0.1, where the track's
    // 65'000 would give 0.2.
    QTest::newRow("current moving shows the position")
        << true << qint64(13'000) << qint64(130'000) << true << 0 << true << 0.1 << qint64(13'000);
    // The card shows as playing because the other window reports this url, yet it is not active
    // and has no progress of its own.
    QTest::newRow("room window: main plays this")
        << false << qint64(0) << qint64(-1) << false << 1 << true << 0.0 << qint64(65'000);
    QTest::newRow("room window: main plays another")
        << false << qint64(0) << qint64(-1) << false << 2 << false << 0.0 << qint64(65'000);
  }
  void voiceCard()
  {
    QFETCH(bool, current);
    QFETCH(qint64, positionMs);
    QFETCH(qint64, durationMs);
    QFETCH(bool, snapshotPlaying);
    QFETCH(int, remote);
    QFETCH(bool, playing);
    QFETCH(double, progress);
    QFETCH(qint64, timeMs);
    const Track t = voiceNote();
    AudioSnapshot s;
    // A card that is not current gets an empty snapshot, so its time can only come from the track.
    if (current) {
      s.url = t.url;
      s.playing = snapshotPlaying;
      s.position = Micros(positionMs * 1000);
      if (durationMs >= 0)
        s.duration = Micros(durationMs * 1000);
    }
    std::optional<ElsewhereState> elsewhere;
    if (remote == 1)
      elsewhere = ElsewhereState{true, t.url};
    else if (remote == 2)
      elsewhere = ElsewhereState{true, u"other"_s};
    const VoiceCardView view = voiceCardView(t, current, s, elsewhere);
    QCOMPARE(view.playing, playing);
    QCOMPARE(view.progress, progress);
    QCOMPARE(view.timeMs, timeMs);
    QCOMPARE(view.active, current);
  }

  void voiceCardWithoutAnyLength()
  {
    // Neither the track nor the snapshot knows a length. The snapshot is even about the same url
    // at 2 s, but the card is not current, so that position must not show.
    Track t;
    t.url = u"u"_s;
    AudioSnapshot s;
    s.url = t.url;
    s.position = 2s;
    const VoiceCardView view = voiceCardView(t, false, s, std::nullopt);
    QCOMPARE(view.timeMs, 0);
    QCOMPARE(view.progress, 0.0);
    QCOMPARE(formatDuration(std::chrono::milliseconds(view.timeMs)), u"00:00"_s);
  }

  void speedLabel_data()
  {
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("label");
    QTest::newRow("1") << 1.0 << u"1×"_s;
    QTest::newRow("2") << 2.0 << u"2×"_s;
    QTest::newRow("0.5") << 0.5 << u"0.5×"_s;
    QTest::newRow("1.5") << 1.5 << u"1.5×"_s;
    QTest::newRow("1.25") << 1.25 << u"1.25×"_s;
  }
  void speedLabel()
  {
    QFETCH(double, speed);
    QFETCH(QString, label);
    QCOMPARE(quorel::speedLabel(speed), label);
  }

  void volumeIcon()
  {
    // Muting wins over the level, and a level of 0 looks the same as muted. From 0.5 upward, 0.5
    // included, the louder icon is used.
    QCOMPARE(quorel::volumeIcon(0.8, true), VolumeIcon::off);
    QCOMPARE(quorel::volumeIcon(0, false), VolumeIcon::off);
    QCOMPARE(quorel::volumeIcon(0.5, false), VolumeIcon::up);
    QCOMPARE(quorel::volumeIcon(0.49, false), VolumeIcon::down);
  }

  void compactBar()
  {
    QVERIFY(barIsCompact(519));
    // The width is compared as a fraction: 519.9 would round to 520 but still counts as compact.
    QVERIFY(barIsCompact(519.9));
    QVERIFY(!barIsCompact(520));
  }

  void barDetailLine()
  {
    Track t;
    t.url = u"u"_s;
    t.subtitle = u"Sara"_s;
    // The index counts from 0 and is shown from 1, so 1 of 3 reads "2 of 3". The characters U+2066
    // and U+2069 isolate the times as left-to-right text, which keeps position and length in order
    // inside a Persian line.
    QCOMPARE(quorel::barDetailLine(t, 5'000, 65'000, 1, 3, false),
             u"Sara  ·  \u206600:05 / 01:05\u2069  ·  2 of 3"_s);
    QCOMPARE(quorel::barDetailLine(t, 5'000, 65'000, 1, 3, true),
             u"Sara  ·  \u2066۰۰:۰۵ / ۰۱:۰۵\u2069  ·  ۲ از ۳"_s);
    // An empty subtitle and a queue of one drop their parts together with the separators.
    t.subtitle.clear();
    QCOMPARE(quorel::barDetailLine(t, 0, 0, 0, 1, false), u"\u206600:00 / 00:00\u2069"_s);
  }

  void playlistRowDetail()
  {
    Track t = voiceNote();
    QCOMPARE(quorel::playlistRowDetail(t, false), u"01:05  ·  Voice message"_s);
    t.durationMs.reset();
    QCOMPARE(quorel::playlistRowDetail(t, false), u"Voice message"_s);
  }

  void touchFraction()
  {
    QCOMPARE(quorel::touchFraction(-4, 200), 0.0);
    QCOMPARE(quorel::touchFraction(50, 200), 0.25);
    QCOMPARE(quorel::touchFraction(260, 200), 1.0);
    // A width of 0, as before a layout, answers 0 instead of dividing by it.
    QCOMPARE(quorel::touchFraction(10, 0), 0.0);
  }

  // ---- speech ----

  void speechLanguage_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("language");
    QTest::newRow("five Latin, four Persian") << u"Hello سلام"_s << u"en-US"_s;
    // English needs strictly more Latin letters than Arabic-block characters, so a tie of four to
    // four goes to Persian. The same rule settles the digits-only and empty rows, where both
    // counts are 0.
    QTest::newRow("four of each") << u"Helo سلام"_s << u"fa-IR"_s;
    QTest::newRow("digits only") << u"12345"_s << u"fa-IR"_s;
    QTest::newRow("empty") << u""_s << u"fa-IR"_s;
    QTest::newRow("Persian digits are Arabic block") << u"abc ۱۲۳۴"_s << u"fa-IR"_s;
    QTest::newRow("English sentence") << u"See you at 5"_s << u"en-US"_s;
  }
  void speechLanguage()
  {
    QFETCH(QString, text);
    QFETCH(QString, language);
    QCOMPARE(speechLanguageFor(text), language);
  }

  void speakNative()
  {
    FakeSpeechEngine* engine = nullptr;
    int made = 0;
    Speech speech([&] {
      ++made;
      auto fake = std::make_unique<FakeSpeechEngine>();
      engine = fake.get();
      return fake;
    });
    // Asking for the url answers with nothing and must not make the engine, as the count after it
    // shows.
    QVERIFY(!test::await(speech.speechUrl()));
    QCOMPARE(made, 0); // made on first use only
    QVERIFY(test::await(speech.speakNative(u"سلام"_s)));
    QVERIFY(test::await(speech.speakNative(u"Hello there"_s)));
    QCOMPARE(made, 1);
    // Each text sets its language and stops what was still being spoken first.
    QCOMPARE(engine->calls, (QStringList{u"language fa-IR"_s, u"stop"_s, u"say سلام"_s,
                                         u"language en-US"_s, u"stop"_s, u"say Hello there"_s}));
    // Changed while no speech is under way, since both earlier ones were awaited. The refusal then
    // comes before any language, stop or say call, and the log stays at six entries.
    engine->languages = {u"en-US"_s};
    QVERIFY(!test::await(speech.speakNative(u"سلام"_s))); // no Persian voice
    QCOMPARE(engine->calls.size(), 6);
  }

  void speakingNeverWaitsForTheEngine()
  {
    // An engine that takes long to be made, as the platform's does while it lists its voices.
    FakeSpeechEngine* engine = nullptr;
    // Declared outside the block so that the list can be read after the speech and its engine are
    // destroyed.
    std::shared_ptr<QList<QThread*>> threads;
    {
      Speech speech([&] {
        QThread::msleep(400);
        auto fake = std::make_unique<FakeSpeechEngine>();
        engine = fake.get();
        threads = fake->threads;
        return fake;
      });
      QElapsedTimer timer;
      timer.start();
      QCoro::Task<bool> first = speech.speakNative(u"Hello there"_s);
      QCoro::Task<bool> second = speech.speakNative(u"سلام"_s); // while the engine is made
      // Both calls must come back long before the 400 ms the engine takes; 50 ms leaves room for a
      // slow machine.
      QVERIFY2(timer.elapsed() < 50, qPrintable(QString::number(timer.elapsed())));
      QVERIFY(test::await(std::move(first)));
      QVERIFY(timer.elapsed() >= 400); // the answer came once the engine was there
      QVERIFY(test::await(std::move(second)));
      QCOMPARE(engine->calls, (QStringList{u"language en-US"_s, u"stop"_s, u"say Hello there"_s,
                                           u"language fa-IR"_s, u"stop"_s, u"say سلام"_s}));
    }
    // Made, used and destroyed on one thread that is not the caller's.
    QCOMPARE(threads->size(), 4);
    // The four entries are the constructor, the two texts and the destructor. The last is there
    // only because the speech finishes destroying its engine before its own destructor returns.
    QCOMPARE(threads->count(threads->first()), 4);
    QVERIFY(threads->first() != QThread::currentThread());
  }

  void goingAwayWhileTheEngineIsMade()
  {
    // Set on the engine's thread and read on this one, hence atomic.
    std::atomic<bool> making = false;
    std::atomic<bool> made = false;
    {
      Speech speech([&] {
        making = true;
        QThread::msleep(200);
        made = true;
        return std::make_unique<FakeSpeechEngine>();
      });
      // Never resumes: its speech goes away first.
      QCoro::Task<bool> pending = speech.speakNative(u"Hello"_s);
      // Leaving the block before the factory has begun would test a different case. This wait
      // makes sure the speech is destroyed in the middle of the 200 ms.
      QTRY_VERIFY(making);
    }
    QVERIFY(made); // the speech waited for the thread's job; its answer reaches nothing
    // Keeps the event loop running for a while, so that an answer posted late would be delivered
    // here and show up as a crash within this test.
    QTest::qWait(50);
  }
};

QTEST_GUILESS_MAIN(TestAudio)
#include "tst_audio.moc"
