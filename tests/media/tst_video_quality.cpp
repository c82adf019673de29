// Video qualities offered before sending: lines and bitrates of the sizes, which sizes a video
// is offered and which is chosen first, the size estimate and its cap, the names of
// transcoded files, the frame a quality gives (turned with the clip), and transcodes at 30
// frames a second by the real ffmpeg.
#include "await.h"
#include "media/video_facility.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

// The data tables below use these types as columns, and a column is stored through its Qt
// metatype, so each type is declared here.
Q_DECLARE_METATYPE(QList<quorel::VideoSize>)
Q_DECLARE_METATYPE(std::optional<quorel::VideoSize>)
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestVideoQuality : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void sizes_data()
  {
    QTest::addColumn<VideoSize>("size");
    QTest::addColumn<qint64>("lines");
    QTest::addColumn<qint64>("kbps");
    QTest::addColumn<QSize>("box");
    QTest::newRow("1080p") << VideoSize::p1080 << 1080LL << 4500LL << QSize(1920, 1080);
    QTest::newRow("720p") << VideoSize::p720 << 720LL << 2500LL << QSize(1280, 720);
    QTest::newRow("540p") << VideoSize::p540 << 540LL << 1500LL << QSize(960, 540);
    // This box is 4:3 while the three above are 16:9. A 16:9 clip therefore does not fill it and
    // comes out at 640 x 360.
    QTest::newRow("480p") << VideoSize::p480 << 480LL << 1000LL << QSize(640, 480);
  }

  void sizes()
  {
    QFETCH(VideoSize, size);
    QFETCH(qint64, lines);
    QFETCH(qint64, kbps);
    QFETCH(QSize, box);
    // The fetched variables lines and kbps hide the functions of the same names, so the calls have
    // to be qualified.
    QCOMPARE(quorel::lines(size), lines);
    QCOMPARE(quorel::kbps(size), kbps);
    QCOMPARE(presetBox(size), box);
  }

  void offered_data()
  {
    using enum VideoSize;
    QTest::addColumn<qint64>("videoLines");
    QTest::addColumn<QList<VideoSize>>("offered");
    QTest::addColumn<std::optional<VideoSize>>("preselected");
    // A video is not offered its own size: at 1080 lines the list begins with 720p.
    QTest::newRow("1080 lines") << 1080LL << QList{p720, p540, p480}
                                << std::optional<VideoSize>(p720);
    // The first choice is 720p or nothing. Once 720p is not in the list, no smaller size takes its
    // place.
    QTest::newRow("720 lines") << 720LL << QList{p540, p480} << std::optional<VideoSize>();
    // Being larger than 480 lines is not enough for 480p. It is offered at 521 lines, 41 more than
    // its own, and no longer at 520.
    QTest::newRow("521 lines: 480 only") << 521LL << QList{p480} << std::optional<VideoSize>();
    QTest::newRow("520 lines: nothing")
        << 520LL << QList<VideoSize>{} << std::optional<VideoSize>();
    QTest::newRow("500 lines") << 500LL << QList<VideoSize>{} << std::optional<VideoSize>();
    QTest::newRow("480 lines") << 480LL << QList<VideoSize>{} << std::optional<VideoSize>();
    // Zero lines stands for a height that could not be read. It hides no size, so even 1080p is
    // offered.
    QTest::newRow("unreadable: all")
        << 0LL << QList{p1080, p720, p540, p480} << std::optional<VideoSize>(p720);
    QTest::newRow("2160 lines: all")
        << 2160LL << QList{p1080, p720, p540, p480} << std::optional<VideoSize>(p720);
  }

  void offered()
  {
    QFETCH(qint64, videoLines);
    QFETCH(QList<VideoSize>, offered);
    QFETCH(std::optional<VideoSize>, preselected);
    QCOMPARE(offeredVideoSizes(videoLines), offered);
    // The choice is made from the offered list and not from the line count, so the expected list
    // serves as its input.
    QCOMPARE(preselectedVideoSize(offered), preselected);
  }

  void estimates_data()
  {
    QTest::addColumn<VideoSize>("size");
    QTest::addColumn<qint64>("videoMs");
    QTest::addColumn<qint64>("videoBytes");
    QTest::addColumn<std::optional<qint64>>("estimate");
    // (2500 * 1000 + 128000) / 8 bytes a second.
    QTest::newRow("10 s at 720p") << VideoSize::p720 << 10'000LL << 100'000'000LL
                                  << std::optional<qint64>(3'285'000);
    QTest::newRow("rounded: 1 ms at 480p")
        << VideoSize::p480 << 1LL << 100'000'000LL << std::optional<qint64>(141); // 141.0
    // (1500 * 1000 + 128000) / 8 gives 203,500 bytes a second, and 3 ms of that is 610.5 bytes.
    QTest::newRow("3 ms at 540p rounds half up")
        << VideoSize::p540 << 3LL << 100'000'000LL << std::optional<qint64>(611); // 610.5
    // Uncapped, (4500 * 1000 + 128000) / 8 * 60 would be 34,710,000 bytes, so the size of the
    // video itself is the answer.
    QTest::newRow("capped at the bytes")
        << VideoSize::p1080 << 60'000LL << 5'000'000LL << std::optional<qint64>(5'000'000);
    // An unknown duration gives an empty optional, which a caller can tell from an estimate of
    // zero bytes.
    QTest::newRow("unknown duration: none")
        << VideoSize::p720 << 0LL << 5'000'000LL << std::optional<qint64>();
  }

  void estimates()
  {
    QFETCH(VideoSize, size);
    QFETCH(qint64, videoMs);
    QFETCH(qint64, videoBytes);
    QFETCH(std::optional<qint64>, estimate);
    QCOMPARE(estimateVideoBytes(size, videoMs, videoBytes), estimate);
  }

  void names_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mp4");
    QTest::newRow("mov") << u"IMG_0001.MOV"_s << u"IMG_0001.mp4"_s;
    QTest::newRow("last dot only") << u"trip.2024.mkv"_s << u"trip.2024.mp4"_s;
    QTest::newRow("mp4 stays") << u"clip.mp4"_s << u"clip.mp4"_s;
    QTest::newRow("no dot") << u"clip"_s << u"clip.mp4"_s;
    // A leading dot is part of the name and starts no extension. Cutting there would leave an
    // empty stem.
    QTest::newRow("only a leading dot") << u".clip"_s << u".clip.mp4"_s;
    QTest::newRow("Persian name") << u"فیلم.webm"_s << u"فیلم.mp4"_s;
  }

  void names()
  {
    QFETCH(QString, name);
    QFETCH(QString, mp4);
    QCOMPARE(mp4Name(name), mp4);
  }

  void frames_data()
  {
    QTest::addColumn<QSize>("clip");
    QTest::addColumn<VideoSize>("size");
    QTest::addColumn<QSize>("frame");
    // The box is turned to 720 x 1280 for an upright clip. Left lying, it would shrink the clip to
    // a height of 720.
    QTest::newRow("portrait 1080 x 1920 at 720p")
        << QSize(1080, 1920) << VideoSize::p720 << QSize(720, 1280);
    // The tighter side decides: 640 / 1920 is 1/3 and 480 / 1080 is about 0.44, so both sides are
    // scaled by 1/3.
    QTest::newRow("1920 x 1080 at 480p") << QSize(1920, 1080) << VideoSize::p480 << QSize(640, 360);
    QTest::newRow("never enlarged") << QSize(320, 240) << VideoSize::p1080 << QSize(320, 240);
    // The height is the tighter side here: 540 / 1081 turns 1921 into about 959.6, which ends as
    // the even 960. H.264 in yuv420p needs even sides.
    QTest::newRow("odd sides made even") << QSize(1921, 1081) << VideoSize::p540 << QSize(960, 540);
  }

  void frames()
  {
    QFETCH(QSize, clip);
    QFETCH(VideoSize, size);
    QFETCH(QSize, frame);
    QCOMPARE(fitInBox(clip.width(), clip.height(), presetBox(size)), frame);
  }

  // Runs the whole path with real tools: ffmpeg makes a clip, compressVideo() transcodes it, and
  // ffprobe reads the frame rate and size of the result.
  void transcodesAtThirtyFrames()
  {
    // A missing ffmpeg fails the test instead of skipping it.
    QVERIFY2(!QStandardPaths::findExecutable(u"ffmpeg"_s).isEmpty(),
             "ffmpeg comes with scripts/install-deps.sh");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString clip = dir.filePath(u"clip.mp4"_s);
    QProcess make;
    // The source runs at 12 frames a second, so a rate of 30 in the result can only come from the
    // transcode.
    make.start(u"ffmpeg"_s,
               {u"-nostdin"_s, u"-y"_s, u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                u"testsrc=size=1280x720:rate=12"_s, u"-t"_s, u"1"_s, u"-c:v"_s, u"libx264"_s,
                u"-preset"_s, u"ultrafast"_s, u"-pix_fmt"_s, u"yuv420p"_s, clip});
    QVERIFY(make.waitForFinished(60'000) && make.exitCode() == 0);
    // The output goes inside the temporary folder, which QTemporaryDir removes with everything in
    // it when the test ends.
    FfmpegVideoFacility video({.outputFolder = dir.filePath(u"out"_s)});
    const auto small = test::await(compressVideo(
        video, clip, [](double) {}, VideoSize::p480));
    // The result may be empty, so it is checked before it is dereferenced for ffprobe.
    QVERIFY(small);
    QProcess probe;
    probe.start(u"ffprobe"_s,
                {u"-v"_s, u"error"_s, u"-print_format"_s, u"json"_s, u"-show_streams"_s, *small});
    QVERIFY(probe.waitForFinished(30'000) && probe.exitCode() == 0);
    // The generated clip has no sound, so the first stream is taken to be the video.
    const QJsonObject stream =
        QJsonDocument::fromJson(probe.readAllStandardOutput())[u"streams"_s][0].toObject();
    QCOMPARE(stream[u"avg_frame_rate"_s].toString(), u"30/1"_s);
    // 1280 x 720 in the 640 x 480 box is scaled by 1/2, the smaller of 1/2 and 2/3.
    QCOMPARE(stream[u"width"_s].toInt(), 640);
    QCOMPARE(stream[u"height"_s].toInt(), 360);
  }
};

QTEST_GUILESS_MAIN(TestVideoQuality)
#include "tst_video_quality.moc"
