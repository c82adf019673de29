// Preparing uploads: what is measured, when the sheet and the dialog are shown, the work the
// choice asks for (real ffmpeg transcodes and photo compression), the order of the files,
// cancelling (nothing returned, no transcodes left), a dismissed sheet, a screen that went
// away, a file gone before measuring, and the sheet's state and texts. The screen side is a
// scripted UploadPrompts; clips and photos are made in the test's temporary folder.
#include "await.h"
#include "features/composer/prepare_uploads.h"
#include "features/composer/quality_sheet.h"
#include "media/video_facility.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

/// The screen side, answering as a test tells it.
class ScriptedPrompts : public UploadPrompts
{
public:
  // What present() answers. Set to false before the call it stands for a screen already gone;
  // leaveWhileAsking turns it false later.
  bool shown = true;
  /// The quality sheet's answer; none: dismissed.
  std::optional<QualityChoice> answer;
  /// Cancels when this item (counting from 0) starts.
  int cancelAt = -1;
  /// The screen goes away while the sheet is open.
  bool leaveWhileAsking = false;

  // Counts openings and does not go down, while preparingOpen is the balance of openings and
  // closings. Opened 1 with open 0 means that the card was shown once and closed again.
  int preparingOpened = 0;
  int preparingOpen = 0;
  // One entry for each time the sheet was shown, so an empty list proves that nobody was asked.
  QList<UploadMeasure> asked;
  // The number of items each progress dialog was opened with; empty if there was no dialog.
  QList<int> progressCounts;
  // Item index and fraction at each change, in the order reported.
  QList<std::pair<int, double>> states;
  bool progressClosed = false;

  bool present() const override { return shown; }
  void openPreparing() override
  {
    ++preparingOpened;
    ++preparingOpen;
  }
  void closePreparing() override { --preparingOpen; }
  // The answer is returned even when the screen goes away meanwhile, so prepareUploads has to look
  // at present() again after the sheet and cannot rely on the answer alone.
  QCoro::Task<std::optional<QualityChoice>> askQuality(UploadMeasure measure) override
  {
    asked << measure;
    if (leaveWhileAsking)
      shown = false;
    co_return answer;
  }
  void openProgress(CompressionProgress* progress) override
  {
    progressCounts << progress->count();
    // The progress object is also the context, so the connection ends with it. The state is noted
    // before cancelling, which makes the cancelled item appear in states. The cancel runs inside
    // the change signal itself, and the default cancelAt of -1 matches no item.
    QObject::connect(progress, &CompressionProgress::changed, progress, [this, progress] {
      states << std::pair{progress->index(), progress->fraction()};
      if (progress->index() == cancelAt)
        progress->cancel();
    });
  }
  QCoro::Task<> closeProgress() override
  {
    progressClosed = true;
    co_return;
  }
};

// True only if the program started, ended by itself within 60 seconds and returned 0. Without
// -nostdin it could wait on the terminal, and -y stops it from asking before it overwrites a file.
bool ffmpeg(const QStringList& args)
{
  QProcess p;
  p.start(u"ffmpeg"_s, QStringList{u"-nostdin"_s, u"-y"_s, u"-v"_s, u"error"_s} + args);
  return p.waitForFinished(60'000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Draws a test pattern at 5 frames a second, so one second is only 5 frames and even 1920x1080
// encodes quickly. Width and height must be even, because yuv420p halves the colour planes in both
// directions.
bool makeClip(const QString& path, int w, int h, double seconds = 1)
{
  return ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=%1x%2:rate=5"_s.arg(w).arg(h),
                 u"-t"_s, QString::number(seconds), u"-c:v"_s, u"libx264"_s, u"-preset"_s,
                 u"ultrafast"_s, u"-pix_fmt"_s, u"yuv420p"_s, path});
}

// Gives the path back so that a file can be written and stored in a member in one expression.
// Empty bytes make a file of length zero.
QString writeFile(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  if (file.open(QIODevice::WriteOnly))
    file.write(bytes);
  return path;
}

/// A noisy JPEG that compression makes smaller.
QByteArray photoBytes(int w, int h)
{
  QImage image(w, h, QImage::Format_RGB32);
  // The fixed seed gives the same pixels on each run. Noise at quality 98 makes a large JPEG,
  // which leaves room for compression to win.
  QRandomGenerator random(3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, random.generate() | 0xFF000000u);
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 98);
  return out;
}

} // namespace

// Lets the test tables carry these types in their columns. The macro has to stand outside any
// namespace, hence the full names.
Q_DECLARE_METATYPE(std::optional<quorel::VideoSize>)
Q_DECLARE_METATYPE(quorel::UploadMeasure)

class TestPrepareUploads : public QObject
{
  Q_OBJECT

  QTemporaryDir dir_;
  // Built in initTestCase, once the folder is known to be valid. It is declared after dir_ and so
  // is destroyed before the folder is removed.
  std::unique_ptr<FfmpegVideoFacility> video_;
  QString wide_, tall_, small_, broken_, photo_, pdf_;

  // The folder the video facility is told to write to. A path that starts with it therefore marks
  // a transcode, and any other path an original.
  QString out() const { return dir_.filePath(u"out"_s); }
  // Also 0 when the folder does not exist, so it can be asked before anything was transcoded.
  int transcodesLeft() const
  {
    return int(QDir(out()).entryList(QDir::Files | QDir::NoDotAndDotDot).size());
  }

private Q_SLOTS:
  void initTestCase()
  {
    QVERIFY(dir_.isValid());
    // Checked before the clips are made, so that a missing program is reported with a hint and not
    // as a failed clip.
    QVERIFY2(!QStandardPaths::findExecutable(u"ffmpeg"_s).isEmpty(),
             "ffmpeg comes with scripts/install-deps.sh");
    video_ =
        std::make_unique<FfmpegVideoFacility>(FfmpegVideoFacility::Settings{.outputFolder = out()});
    wide_ = dir_.filePath(u"wide.mov"_s);
    tall_ = dir_.filePath(u"tall.mp4"_s);
    small_ = dir_.filePath(u"small.mp4"_s);
    QVERIFY(makeClip(wide_, 1920, 1080));
    // Two seconds long and upright, unlike the wide clip, so that the rows can tell the clips
    // apart by duration and orientation.
    QVERIFY(makeClip(tall_, 1080, 1920, 2));
    QVERIFY(makeClip(small_, 640, 480));
    // Named like a video but with 5000 bytes no decoder understands: it is still counted as a
    // video although nothing can be read from it.
    broken_ = writeFile(dir_.filePath(u"broken.mp4"_s), QByteArray(5000, 'z'));
    photo_ = writeFile(dir_.filePath(u"photo.jpg"_s), photoBytes(900, 600));
    pdf_ = writeFile(dir_.filePath(u"report.pdf"_s), "%PDF-1.4\n%%EOF\n");
  }

  void measures_data()
  {
    QTest::addColumn<QStringList>("videos");
    QTest::addColumn<QStringList>("photos");
    QTest::addColumn<qint64>("videoLines");
    QTest::addColumn<qint64>("videoMs");
    QTest::addColumn<qint64>("imageCount");
    // The LL suffixes matter: a value must have exactly the type of its column, and a plain 1080
    // would be an int in a qint64 column.
    QTest::newRow("1080 lines") << QStringList{wide_} << QStringList{} << 1080LL << 1000LL << 0LL;
    QTest::newRow("portrait counts its shorter side")
        << QStringList{tall_} << QStringList{} << 1080LL << 2000LL << 0LL;
    // Lines are the maximum of 480 and 1080, and the durations are the sum 1000 + 1000 = 2000 ms.
    QTest::newRow("two videos: the larger, durations added")
        << QStringList{small_, wide_} << QStringList{} << 1080LL << 2000LL << 0LL;
    QTest::newRow("unreadable: bytes only")
        << QStringList{broken_} << QStringList{} << 0LL << 0LL << 0LL;
    QTest::newRow("a photo") << QStringList{} << QStringList{photo_} << 0LL << 0LL << 1LL;
  }

  void measures()
  {
    QFETCH(QStringList, videos);
    QFETCH(QStringList, photos);
    QFETCH(qint64, videoLines);
    QFETCH(qint64, videoMs);
    QFETCH(qint64, imageCount);
    QList<Upload> v, p;
    qint64 videoBytes = 0, imageBytes = 0;
    for (const QString& path : videos) {
      v << Upload{.name = QFileInfo(path).fileName(), .path = path};
      videoBytes += QFileInfo(path).size();
    }
    for (const QString& path : photos) {
      p << Upload{.name = QFileInfo(path).fileName(), .path = path};
      imageBytes += QFileInfo(path).size();
    }
    // Has to be announced before the measuring starts. The test also fails if the warning does not
    // come, so this row checks that the unreadable clip is reported.
    if (videos.contains(broken_))
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"video info: "_s));
    const UploadMeasure m = test::await(measureUploads(video_.get(), v, p));
    QCOMPARE(m.videoCount, qint64(videos.size()));
    QCOMPARE(m.videoLines, videoLines);
    // Containers store durations in frames or ticks, so the length may differ slightly from the
    // one asked of ffmpeg; 150 ms is allowed.
    QVERIFY2(std::abs(m.videoMs - videoMs) <= 150, qPrintable(QString::number(m.videoMs)));
    QCOMPARE(m.videoBytes, videoBytes);
    QCOMPARE(m.imageCount, imageCount);
    QCOMPARE(m.imageBytes, imageBytes);
    // Fresh files carry no dimensions: 35 % of the bytes.
    QCOMPARE(m.imageEstimate, std::llround(imageBytes * 0.35));
  }

  void nothingToAskAbout()
  {
    // A PDF, a GIF and a video held only in memory: no sheet, no dialog; the card only while
    // they are described.
    auto prompts = std::make_shared<ScriptedPrompts>();
    const QList<Upload> given{
        Upload{.name = u"report.pdf"_s, .path = pdf_},
        Upload{.name = u"fun.gif"_s, .bytes = QByteArray("GIF89a"), .mime = u"image/gif"_s},
        Upload{.name = u"mem.mp4"_s, .bytes = QByteArray(10, 'v'), .mime = u"video/mp4"_s}};
    const auto ready = test::await(prepareUploads(prompts, video_.get(), given));
    QVERIFY(ready);
    QCOMPARE(ready->size(), 3);
    QCOMPARE(ready->at(0).name, u"report.pdf"_s);
    QCOMPARE(ready->at(1).name, u"fun.gif"_s);
    QVERIFY(prompts->asked.isEmpty());
    QVERIFY(prompts->progressCounts.isEmpty());
    QCOMPARE(prompts->preparingOpened, 1);
    QCOMPARE(prompts->preparingOpen, 0);
  }

  // The given files are wide.mov, report.pdf, photo.jpg and small.mp4. With 480p and compression
  // the dialog counts 3, two videos and a photo; the PDF passes through uncounted. Without a video
  // size only the photo is left, and without both there is no work and no dialog. A transcode
  // turns wide.mov into wide.mp4.
  void choices_data()
  {
    QTest::addColumn<std::optional<VideoSize>>("video");
    QTest::addColumn<bool>("compressImages");
    QTest::addColumn<int>("processed"); // the dialog's n
    QTest::addColumn<QStringList>("names");
    QTest::newRow("480p and compressed photos: order kept")
        << std::optional<VideoSize>(VideoSize::p480) << true << 3
        << QStringList{u"wide.mp4"_s, u"report.pdf"_s, u"photo.jpg"_s, u"small.mp4"_s};
    QTest::newRow("original video, compressed photos: only the photo")
        << std::optional<VideoSize>() << true << 1
        << QStringList{u"wide.mov"_s, u"report.pdf"_s, u"photo.jpg"_s, u"small.mp4"_s};
    QTest::newRow("originals: no dialog")
        << std::optional<VideoSize>() << false << 0
        << QStringList{u"wide.mov"_s, u"report.pdf"_s, u"photo.jpg"_s, u"small.mp4"_s};
  }

  void choices()
  {
    QFETCH(std::optional<VideoSize>, video);
    QFETCH(bool, compressImages);
    QFETCH(int, processed);
    QFETCH(QStringList, names);
    auto prompts = std::make_shared<ScriptedPrompts>();
    prompts->answer = QualityChoice{.compressImages = compressImages, .video = video};
    const QList<Upload> given{Upload{.name = u"wide.mov"_s, .path = wide_},
                              Upload{.name = u"report.pdf"_s, .path = pdf_},
                              Upload{.name = u"photo.jpg"_s, .path = photo_},
                              Upload{.name = u"small.mp4"_s, .path = small_}};
    const auto ready = test::await(prepareUploads(prompts, video_.get(), given));
    QVERIFY(ready);
    QStringList got;
    for (const Upload& u : *ready)
      got << u.name;
    QCOMPARE(got, names);
    // One sheet for the whole selection, measuring both videos and the photo together.
    QCOMPARE(prompts->asked.size(), 1);
    QCOMPARE(prompts->asked[0].videoCount, 2);
    QCOMPARE(prompts->asked[0].imageCount, 1);
    // A processed of 0 stands for no dialog at all, so the expected list is empty and not a list
    // holding 0.
    QCOMPARE(prompts->progressCounts, processed ? QList<int>{processed} : QList<int>{});
    QCOMPARE(prompts->preparingOpen, 0);
    // Every file was described.
    QVERIFY(ready->at(0).width && ready->at(2).width && ready->at(3).width);
    if (video) {
      QCOMPARE(ready->at(0).mime, std::optional<QString>(u"video/mp4"_s));
      QVERIFY(ready->at(0).path->startsWith(out()));
      // 1920x1080 divided by 3 is 640x360: the shape is kept, and the 480p choice limits the width
      // to 640 here and does not give 480 lines.
      QCOMPARE(*ready->at(0).width, 640);
      QCOMPARE(*ready->at(0).height, 360);
      // 480 lines already: the transcode is no larger but it was asked for.
      QVERIFY(ready->at(3).path->startsWith(out()));
      // Progress went from (0, 0) forward on each item.
      QVERIFY(!prompts->states.isEmpty());
      // A change with index 1 shows that the dialog moved on from the first item.
      QVERIFY(std::any_of(prompts->states.begin(), prompts->states.end(),
                          [](auto s) { return s.first == 1; }));
    } else {
      QCOMPARE(ready->at(0).path, std::optional<QString>(wide_));
    }
    if (compressImages) {
      // A compressed photo travels as bytes in memory. Its path must be gone, or the upload would
      // name two sources.
      QVERIFY(ready->at(2).bytes);
      QVERIFY(!ready->at(2).path);
    } else {
      QCOMPARE(ready->at(2).path, std::optional<QString>(photo_));
    }
    // The rows and the later tests share this folder, and those tests expect to find no transcode
    // in it, so the finished ones are removed here.
    for (const QString& f : QDir(out()).entryList(QDir::Files))
      QFile::remove(QDir(out()).filePath(f));
  }

  void cancelOnTheSecondItem()
  {
    auto prompts = std::make_shared<ScriptedPrompts>();
    prompts->answer = QualityChoice{.compressImages = true, .video = VideoSize::p480};
    // Index 1 is tall.mp4. By then wide.mov has been transcoded and its result lies in the output
    // folder, which is what makes the check for leftovers below meaningful.
    prompts->cancelAt = 1;
    const QList<Upload> given{Upload{.name = u"wide.mov"_s, .path = wide_},
                              Upload{.name = u"tall.mp4"_s, .path = tall_},
                              Upload{.name = u"photo.jpg"_s, .path = photo_}};
    const auto ready = test::await(prepareUploads(prompts, video_.get(), given));
    QVERIFY(!ready);
    // The dialog is opened with all 3 items before the work starts, whatever is cancelled later.
    QCOMPARE(prompts->progressCounts, QList<int>{3});
    QVERIFY(prompts->progressClosed);
    // The first item's transcode went too.
    QCOMPARE(transcodesLeft(), 0);
    // The photo was never started.
    QVERIFY(std::none_of(prompts->states.begin(), prompts->states.end(),
                         [](auto s) { return s.first == 2; }));
  }

  void dismissedOrGone_data()
  {
    QTest::addColumn<bool>("dismiss");
    QTest::addColumn<bool>("leave");
    QTest::newRow("sheet dismissed") << true << false;
    QTest::newRow("screen gone while asking") << false << true;
  }

  void dismissedOrGone()
  {
    QFETCH(bool, dismiss);
    QFETCH(bool, leave);
    auto prompts = std::make_shared<ScriptedPrompts>();
    // The answer asks for 720p on a 1080-line clip. If the choice were still carried out after the
    // screen went away, the result would have another path than the original.
    if (!dismiss)
      prompts->answer = QualityChoice{.compressImages = true, .video = VideoSize::p720};
    prompts->leaveWhileAsking = leave;
    const auto ready = test::await(
        prepareUploads(prompts, video_.get(), {Upload{.name = u"wide.mov"_s, .path = wide_}}));
    if (dismiss) {
      QVERIFY(!ready);
    } else {
      // Gone after asking: no dialog, files described without the card.
      QVERIFY(ready);
      QCOMPARE(ready->at(0).path, std::optional<QString>(wide_));
      // Opened only for the measuring. A second opening would mean that the card was shown again
      // on a screen that is gone.
      QCOMPARE(prompts->preparingOpened, 1);
    }
    QVERIFY(prompts->progressCounts.isEmpty());
    QCOMPARE(transcodesLeft(), 0);
  }

  // A photo would normally bring up the sheet. With the screen away from the start, neither card
  // nor sheet is shown and the original is passed on unchanged.
  void screenGoneBeforeAsking()
  {
    auto prompts = std::make_shared<ScriptedPrompts>();
    prompts->shown = false;
    const auto ready = test::await(
        prepareUploads(prompts, video_.get(), {Upload{.name = u"photo.jpg"_s, .path = photo_}}));
    QVERIFY(ready);
    QVERIFY(prompts->asked.isEmpty());
    QCOMPARE(prompts->preparingOpened, 0);
    QCOMPARE(ready->at(0).path, std::optional<QString>(photo_));
  }

  void fileGoneBeforeMeasuring()
  {
    auto prompts = std::make_shared<ScriptedPrompts>();
    prompts->answer = QualityChoice{.compressImages = true, .video = std::nullopt};
    const QList<Upload> given{Upload{.name = u"gone.jpg"_s, .path = dir_.filePath(u"gone.jpg"_s)}};
    // The failure has to come out of the awaited task as an exception; an empty result would look
    // like a cancelled upload.
    QVERIFY_THROWS_EXCEPTION(UploadFailed,
                             test::await(prepareUploads(prompts, video_.get(), given)));
    QCOMPARE(prompts->preparingOpen, 0); // the card closed
    QVERIFY(prompts->asked.isEmpty());
  }

  // The name says picture and compression is chosen, but there is nothing to compress in an empty
  // file: it keeps its path and gets no bytes.
  void zeroByteFilesPassAsFiles()
  {
    auto prompts = std::make_shared<ScriptedPrompts>();
    prompts->answer = QualityChoice{.compressImages = true, .video = std::nullopt};
    const QString empty = writeFile(dir_.filePath(u"empty.png"_s), {});
    const auto ready = test::await(
        prepareUploads(prompts, video_.get(), {Upload{.name = u"empty.png"_s, .path = empty}}));
    QVERIFY(ready);
    QCOMPARE(ready->at(0).path, std::optional<QString>(empty));
    QVERIFY(!ready->at(0).bytes);
  }

  void sheetState_data()
  {
    QTest::addColumn<UploadMeasure>("measure");
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("original");
    QTest::addColumn<QStringList>("options"); // "title|trailing"
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QVariantMap>("answer");
    // Only sizes below the video's own 1080 lines are offered. The known duration of 10 seconds is
    // what allows a size estimate beside each.
    const UploadMeasure hd{
        .videoBytes = 50'000'000, .videoCount = 1, .videoLines = 1080, .videoMs = 10'000};
    QTest::newRow("1080p video") << hd << false << u"Original · 1080p"_s
                                 << QStringList{u"720p|about 3.1 MB"_s, u"540p|about 1.9 MB"_s,
                                                u"480p|about 1.3 MB"_s}
                                 << 720
                                 << QVariantMap{{u"compressImages"_s, false}, {u"video"_s, 720}};
    // With 0 lines nothing is known about the picture, so all four sizes are offered. The duration
    // is unknown too, so they carry no estimate and the original's title no line count.
    QTest::newRow("unreadable video, Persian")
        << UploadMeasure{.videoBytes = 1000, .videoCount = 1} << true << u"کیفیت اصلی"_s
        << QStringList{u"1080p|"_s, u"720p|"_s, u"540p|"_s, u"480p|"_s} << 720
        << QVariantMap{{u"compressImages"_s, false}, {u"video"_s, 720}};
    // The sizes and the preset 720 exist here as well, but the answer gives 0 for video because
    // there is none to transcode. Photos are compressed unless the user says otherwise.
    QTest::newRow("photos only") << UploadMeasure{.imageBytes = 3'000'000,
                                                  .imageCount = 2,
                                                  .imageEstimate = 1'050'000}
                                 << false << u"Original"_s
                                 << QStringList{u"1080p|"_s, u"720p|"_s, u"540p|"_s, u"480p|"_s}
                                 << 720
                                 << QVariantMap{{u"compressImages"_s, true}, {u"video"_s, 0}};
    // No offered size lies below 480 lines, so the list is empty and the choice falls to 0, which
    // stands for the original.
    QTest::newRow("480-line video: original only")
        << UploadMeasure{.videoBytes = 9000, .videoCount = 1, .videoLines = 480, .videoMs = 900}
        << false << u"Original · 480p"_s << QStringList{} << 0
        << QVariantMap{{u"compressImages"_s, false}, {u"video"_s, 0}};
  }

  void sheetState()
  {
    QFETCH(UploadMeasure, measure);
    QFETCH(bool, fa);
    QFETCH(QString, original);
    QFETCH(QStringList, options);
    QFETCH(int, chosen);
    QFETCH(QVariantMap, answer);
    SEn en;
    SFa persian;
    // The two languages are different types, and the cast gives both branches the common base S.
    // Both objects are declared before the state, so they outlive it.
    QualitySheetState state(measure, fa ? static_cast<const S&>(persian) : en);
    QCOMPARE(state.originalTitle(), original);
    QStringList got;
    for (const QVariant& o : state.videoOptions())
      got << o.toMap()[u"title"_s].toString() + u"|"_s + o.toMap()[u"trailing"_s].toString();
    QCOMPARE(got, options);
    QCOMPARE(state.videoChoice(), chosen);
    QCOMPARE(state.answer(), answer);
    QCOMPARE(state.title(), fa ? u"ارسال"_s : u"Send"_s);
    // Read back as the choice.
    QCOMPARE(QualitySheetState::fromAnswer(state.answer()), std::optional(state.choice()));
    // An empty QVariant is no choice at all, unlike a video value of 0, which is a choice of the
    // original.
    QVERIFY(!QualitySheetState::fromAnswer(QVariant()));
  }

  void sheetChoices()
  {
    SEn en;
    QualitySheetState state(
        {.imageBytes = 10, .imageCount = 1, .videoBytes = 10, .videoCount = 1, .videoLines = 1080},
        en);
    QSignalSpy changed(&state, &QualitySheetState::changed);
    // The video has 1080 lines itself, so this value is not in the list. It must leave 720 in
    // place and stay silent: three setters are called before the count below, and only two signals
    // are expected.
    state.setVideoChoice(1080); // not offered
    QCOMPARE(state.videoChoice(), 720);
    state.setVideoChoice(480);
    state.setCompressPhotos(false);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(state.choice(), (QualityChoice{.compressImages = false, .video = VideoSize::p480}));
    // 0 becomes an absent video size in the choice, the form prepareUploads takes for keeping the
    // original.
    state.setVideoChoice(0);
    QCOMPARE(state.choice().video, std::nullopt);
    QVERIFY(state.compressedSubtitle().startsWith(u"about "_s));
  }
};

// No display is needed: the screen is scripted, and QImage works without a GUI application.
QTEST_GUILESS_MAIN(TestPrepareUploads)
#include "tst_prepare_uploads.moc"
