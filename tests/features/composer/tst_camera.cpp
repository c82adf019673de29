// The camera: a capture's name, the photo's size and file (JPEG at quality 88, never wider than
// 2160 pixels), file names that do not overwrite, the recorder's format and the MIME types;
// openCamera through the window's navigator: nothing chosen, a choice on a machine without a
// camera (the failure reaches the caller), the window going away while the question or the
// capture page is open.

#include "base/preferences.h"
#include "base/prefs_store.h"
#include "base/scope.h"
#include "features/composer/camera.h"
#include "features/composer/camera_capture.h"
#include "kit/navigator.h"
#include "outcome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMediaFormat>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// A picture with detail everywhere (so that the JPEG quality shows in the file's size).
QImage busyPicture(int width, int height)
{
  // RGB32 stores each pixel in 32 bits, which is what allows a scan line to be written as QRgb
  // values below.
  QImage image(width, height, QImage::Format_RGB32);
  // The fixed seed makes the picture the same on every run, and with it the file sizes that
  // photoQuality compares.
  quint32 seed = 12345;
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // The unsigned product wraps at 32 bits, which is well defined and part of how the sequence
      // is made.
      seed = seed * 1664525u + 1013904223u;
      // The top six bits remain, so the noise runs from 0 to 63.
      const int noise = int(seed >> 26);
      // The mask wraps a sum over 255 instead of clamping it: at x = 799 of 800 the ramp gives
      // 254, and with noise 63 the sum 317 becomes 61. These jumps add further detail.
      line[x] = qRgb((x * 255 / width + noise) & 255, (y * 255 / height + noise) & 255,
                     ((x + y) / 4 + noise) & 255);
    }
  }
  return image;
}

/// A window's scope with its preferences in `folder`, in `language`.
std::unique_ptr<Scope> windowScope(const QString& folder, const QString& language)
{
  // The scope is handed over as a pointer so that a test can reset it in the middle of a call,
  // which stands for the window going away. Callers create the temporary folder first, so the
  // scope is destroyed before the folder that holds its preferences.
  auto scope = std::make_unique<Scope>();
  auto& prefs = scope->override(preferencesProvider, std::make_unique<PreferencesNotifier>(
                                                         PrefsStore::open(folder + u"/prefs"_s)));
  // The language has to be set before openCamera is called, because the labels of its question
  // depend on it.
  prefs.patch([&](Preferences p) {
    p.language = language;
    return p;
  });
  return scope;
}

/// The route named `name` on top of the window's navigator, or null.
NavRoute* topNamed(Scope& scope, const QString& name)
{
  // The navigator may have no route at all, so the pointer is checked before its name is read.
  NavRoute* top = scope.read(rootNavigatorProvider).top();
  return top && top->name() == name ? top : nullptr;
}

// An exception_ptr can be looked into only by rethrowing it. It must not be null, so callers
// verify call->error first.
QString failureText(const std::exception_ptr& error)
{
  try {
    std::rethrow_exception(error);
  } catch (const CameraFailed& failed) {
    return QString::fromUtf8(failed.what());
  } catch (...) {
    // This text equals no expected message, so an exception of another type fails the comparison
    // and says why.
    return u"another error"_s;
  }
}

} // namespace

// The first tests cover the helpers for names, sizes, files and formats. The later ones start
// openCamera or showCapturePage through track(), act on the route that appears, and then read the
// outcome from the tracked call: done, error, or a value that is itself optional and empty when
// nothing was captured.
class TestCamera : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void initTestCase()
  {
    // What this machine offers, for whoever reads the log.
    const QMediaFormat format = recordingFormat();
    // Nothing is checked here, so a machine without a camera or codecs goes on to the tests.
    qInfo() << "camera listed:" << hasCamera()
            << "recording:" << QMediaFormat::fileFormatName(format.fileFormat())
            << QMediaFormat::videoCodecName(format.videoCodec())
            << QMediaFormat::audioCodecName(format.audioCodec());
  }

  // The name is whatever follows the last slash, so a path ending in one gives an empty name, and
  // dots in folder names play no part.
  void capturedName_data()
  {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("a photo") << u"/home/u/.cache/quorel/transcodes/photo_1.jpg"_s
                             << u"photo_1.jpg"_s;
    QTest::newRow("no folder") << u"video.mp4"_s << u"video.mp4"_s;
    QTest::newRow("a folder only") << u"/tmp/camera/"_s << QString();
    QTest::newRow("dots in folders") << u"/a.b/c.d/e"_s << u"e"_s;
    QTest::newRow("Persian") << u"/tmp/عکس ۱.jpg"_s << u"عکس ۱.jpg"_s;
  }

  void capturedName()
  {
    QFETCH(QString, path);
    QFETCH(QString, name);
    // The parentheses keep the comma between the braces from splitting the macro's arguments.
    QCOMPARE((Captured{.path = path, .mime = u"image/jpeg"_s}).name(), name);
  }

  // Only the width is limited, and the height follows in proportion: 3000×2000 becomes 2160 wide
  // and 2000 × 2160 / 3000 = 1440 high.
  void photoSizes_data()
  {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("saved");
    QTest::newRow("wide: scaled down") << QSize(3000, 2000) << QSize(2160, 1440);
    QTest::newRow("small: kept") << QSize(1200, 800) << QSize(1200, 800);
    QTest::newRow("exactly the widest") << QSize(2160, 3840) << QSize(2160, 3840);
    QTest::newRow("tall: no height limit") << QSize(1000, 4000) << QSize(1000, 4000);
    QTest::newRow("tall and wide") << QSize(4320, 8000) << QSize(2160, 4000);
    // In proportion the height would be 2 × 2160 / 100000, about 0.04, which rounds to 0. It is
    // held at 1, since a picture without height could not be saved.
    QTest::newRow("a strip keeps a pixel") << QSize(100000, 2) << QSize(2160, 1);
    // QSize() is the invalid size of -1 by -1, not 0 by 0, so the comparison tells the two apart.
    QTest::newRow("empty") << QSize(0, 0) << QSize();
  }

  void photoSizes()
  {
    QFETCH(QSize, size);
    QFETCH(QSize, saved);
    QCOMPARE(photoSize(size), saved);
  }

  void writesPhotos_data()
  {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("saved");
    QTest::newRow("3000×2000") << QSize(3000, 2000) << QSize(2160, 1440);
    QTest::newRow("1200×800") << QSize(1200, 800) << QSize(1200, 800);
    QTest::newRow("1000×4000") << QSize(1000, 4000) << QSize(1000, 4000);
  }

  void writesPhotos()
  {
    QFETCH(QSize, size);
    QFETCH(QSize, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"photo.jpg"_s);
    // The picture goes in at full size, so the scaling under test is writePhoto's own.
    QVERIFY(writePhoto(busyPicture(size.width(), size.height()), path));
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), saved);
    // Format and size can be told from the start of the file; decoding it shows that the picture
    // data is usable too.
    QVERIFY(!reader.read().isNull());
    // Private to the user.
    QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFileDevice::Permissions());
  }

  void photoQuality()
  {
    // Quality 88 lies between 80 and 95 on the same picture: the file size tells.
    QTemporaryDir dir;
    // At 800 pixels wide the picture is not scaled by writePhoto, so its file can be compared with
    // those written directly from the same picture.
    const QImage picture = busyPicture(800, 600);
    // Writes the picture with a plain QImageWriter as a reference and returns the file's size, or
    // -1 when writing fails. Each quality has its own file, so photo.jpg is left alone.
    auto sizeAt = [&](int quality) {
      const QString path = dir.filePath(u"q%1.jpg"_s.arg(quality));
      QImageWriter writer(path, "jpeg");
      writer.setQuality(quality);
      return writer.write(picture) ? QFileInfo(path).size() : -1;
    };
    const QString path = dir.filePath(u"photo.jpg"_s);
    QVERIFY(writePhoto(picture, path));
    const qint64 size = QFileInfo(path).size();
    QVERIFY2(sizeAt(80) < size && size < sizeAt(95),
             qPrintable(u"%1 %2 %3"_s.arg(sizeAt(80)).arg(size).arg(sizeAt(95))));
    // The same picture, encoder and quality give the same number of bytes. Any other writer option
    // set in writePhoto, such as progressive scans, would be likely to break this equality.
    QCOMPARE(size, sizeAt(kPhotoQuality));
  }

  // JPEG has no alpha channel, and the colour stored under Qt::transparent is black. Merely
  // dropping the alpha would therefore give a black picture; it has to be laid on white first.
  void photoWithTransparency()
  {
    QTemporaryDir dir;
    QImage clear(40, 20, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QString path = dir.filePath(u"clear.jpg"_s);
    QVERIFY(writePhoto(clear, path));
    const QImage back(path);
    QCOMPARE(back.size(), QSize(40, 20));
    // JPEG is lossy, so the centre pixel may be a little off pure white; hence a threshold and not
    // 255.
    QVERIFY(qGray(back.pixel(20, 10)) > 245); // white, not black
  }

  void photoFailures()
  {
    QTemporaryDir dir;
    // No folder to write into: nothing left behind.
    const QString missing = dir.filePath(u"gone/photo.jpg"_s);
    // writePhoto reports the missing folder by returning false and does not create it.
    QVERIFY(!writePhoto(busyPicture(10, 10), missing));
    QVERIFY(!QFileInfo::exists(missing));
    // An empty picture.
    QVERIFY(!writePhoto(QImage(), dir.filePath(u"empty.jpg"_s)));
    QVERIFY(!QFileInfo::exists(dir.filePath(u"empty.jpg"_s)));
    // A file of that name stays as it was.
    const QString taken = dir.filePath(u"taken.jpg"_s);
    {
      // The inner block closes the file, so its content is on disk before writePhoto meets the
      // name.
      QFile file(taken);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("mine");
    }
    // An existing file is a failure, not something to replace, so a caller needs an unused name,
    // such as freePath finds.
    QVERIFY(!writePhoto(busyPicture(10, 10), taken));
    QFile file(taken);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("mine"));
  }

  void fileNames_data()
  {
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("name");
    QTest::newRow("photo") << false << u"photo_20261218_031501.jpg"_s;
    QTest::newRow("video") << true << u"video_20261218_031501.mp4"_s;
  }

  void fileNames()
  {
    QFETCH(bool, video);
    QFETCH(QString, name);
    // The name goes down to seconds and the 250 milliseconds are dropped, so two captures within
    // one second get the same name.
    const QDateTime at(QDate(2026, 12, 18), QTime(3, 15, 1, 250));
    QCOMPARE(captureFileName(video ? CaptureKind::Video : CaptureKind::Photo, at), name);
  }

  // A taken name gets a number before its suffix, counted from 2 until one is free. The "_1" in
  // "photo_1" is an ordinary part of the name and is not counted up.
  void freePaths()
  {
    QTemporaryDir dir;
    const QString folder = dir.path();
    QCOMPARE(freePath(folder, u"photo_1.jpg"_s), folder + u"/photo_1.jpg"_s);
    for (const QString& name : {u"photo_1.jpg"_s, u"photo_1_2.jpg"_s, u"plain"_s}) {
      // Opening for writing is enough to create the file; an empty one already makes its name
      // taken.
      QFile file(folder + u'/' + name);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Both photo_1.jpg and photo_1_2.jpg exist by now, so the first free number is 3.
    QCOMPARE(freePath(folder, u"photo_1.jpg"_s), folder + u"/photo_1_3.jpg"_s);
    QCOMPARE(freePath(folder, u"plain"_s), folder + u"/plain_2"_s);
  }

  // A type that is already known wins over the one the kind of capture would give, which serves
  // only when nothing is known.
  void mimes_data()
  {
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("known");
    QTest::addColumn<QString>("mime");
    QTest::newRow("photo") << false << QString() << u"image/jpeg"_s;
    QTest::newRow("video") << true << QString() << u"video/mp4"_s;
    QTest::newRow("photo as known") << false << u"image/png"_s << u"image/png"_s;
    QTest::newRow("video as known") << true << u"video/webm"_s << u"video/webm"_s;
  }

  void mimes()
  {
    QFETCH(bool, video);
    QFETCH(QString, known);
    QFETCH(QString, mime);
    QCOMPARE(capturedMime(video ? CaptureKind::Video : CaptureKind::Photo, known), mime);
  }

  // The container is MPEG-4 on every machine, but the codecs depend on its encoders: H.264 and AAC
  // where they are offered, otherwise Unspecified. The expectation is therefore worked out on the
  // spot.
  void recorderFormat()
  {
    const QMediaFormat format = recordingFormat();
    QCOMPARE(format.fileFormat(), QMediaFormat::MPEG4);
    QCOMPARE(format.mimeType().name(), u"video/mp4"_s);
    // This format names the container alone, because the codecs Qt reports as supported depend on
    // what the format already has set.
    QMediaFormat mp4(QMediaFormat::MPEG4);
    if (mp4.supportedVideoCodecs(QMediaFormat::Encode).contains(QMediaFormat::VideoCodec::H264))
      QCOMPARE(format.videoCodec(), QMediaFormat::VideoCodec::H264);
    else
      QCOMPARE(format.videoCodec(), QMediaFormat::VideoCodec::Unspecified);
    if (mp4.supportedAudioCodecs(QMediaFormat::Encode).contains(QMediaFormat::AudioCodec::AAC))
      QCOMPARE(format.audioCodec(), QMediaFormat::AudioCodec::AAC);
    else
      QCOMPARE(format.audioCodec(), QMediaFormat::AudioCodec::Unspecified);
  }

  void question_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("English") << u"en"_s << QStringList{u"Take a photo"_s, u"Record a video"_s};
    QTest::newRow("Persian") << u"fa"_s << QStringList{u"گرفتن عکس"_s, u"گرفتن ویدیو"_s};
  }

  void question()
  {
    // The two entries, then nothing chosen: none, and no capture page.
    QFETCH(QString, language);
    QFETCH(QStringList, labels);
    QTemporaryDir dir;
    auto scope = windowScope(dir.path(), language);
    // The sheet is looked up right after this call with no wait between, so openCamera has to open
    // it before it first suspends.
    auto call = track(openCamera(*scope));
    NavRoute* sheet = topNamed(*scope, u"cameraChoice"_s);
    QVERIFY(sheet);
    QCOMPARE(sheet->kind(), NavRoute::Kind::Sheet);
    QCOMPARE(sheet->content().toUrl(), QUrl(u"qrc:/Quorel/Kit/ActionSheet.qml"_s));
    const QVariantList options = sheet->value(u"options"_s).toList();
    QCOMPARE(options.size(), 2);
    QStringList shown, icons, keys;
    for (const QVariant& option : options) {
      shown << option.toMap().value(u"label"_s).toString();
      icons << option.toMap().value(u"icon"_s).toString();
      keys << option.toMap().value(u"key"_s).toString();
    }
    QCOMPARE(shown, labels);
    QCOMPARE(icons, (QStringList{u"photo_camera"_s, u"videocam"_s}));
    // The keys are the same in both languages; they, not the labels, are what the sheet answers
    // with.
    QCOMPARE(keys, (QStringList{u"photo"_s, u"video"_s}));
    QVERIFY(!call->done);

    // Closing without a value is how the sheet reports that nothing was chosen.
    sheet->close();
    QTRY_VERIFY(call->done);
    QVERIFY(!call->error);
    // The outer optional says that the call returned, the inner one that it returned no capture;
    // testing only the outer one would accept a photo.
    QVERIFY(call->value && !*call->value);
    QCOMPARE(scope->read(rootNavigatorProvider).depth(), 0);
  }

  void choiceWithoutCamera_data()
  {
    QTest::addColumn<QString>("choice");
    QTest::newRow("photo") << u"photo"_s;
    QTest::newRow("video") << u"video"_s;
  }

  void choiceWithoutCamera()
  {
    // What CI sees: the choice is made, then the failure reaches the caller; no page stays.
    if (hasCamera())
      QSKIP("this machine has a camera");
    QFETCH(QString, choice);
    QTemporaryDir dir;
    auto scope = windowScope(dir.path(), u"en"_s);
    auto call = track(openCamera(*scope));
    NavRoute* sheet = topNamed(*scope, u"cameraChoice"_s);
    QVERIFY(sheet);
    // The answer is the entry's key, as the sheet itself would give it.
    sheet->close(choice);
    QTRY_VERIFY(call->done);
    // The failure arrives as an exception, unlike a dismissed question, which ends with an empty
    // value.
    QVERIFY(call->error);
    QCOMPARE(failureText(call->error), u"no camera"_s);
    QCOMPARE(scope->read(rootNavigatorProvider).depth(), 0);
  }

  void otherAnswer()
  {
    // A key that is neither entry counts as nothing chosen.
    QTemporaryDir dir;
    auto scope = windowScope(dir.path(), u"en"_s);
    auto call = track(openCamera(*scope));
    NavRoute* sheet = topNamed(*scope, u"cameraChoice"_s);
    QVERIFY(sheet);
    // The label stands in for a wrong key here, so an answer matched by its visible text would
    // fail this test.
    sheet->close(u"Take a photo"_s);
    QTRY_VERIFY(call->done);
    QVERIFY(!call->error);
    QVERIFY(call->value && !*call->value);
  }

  void windowClosesDuringQuestion()
  {
    QTemporaryDir dir;
    auto scope = windowScope(dir.path(), u"en"_s);
    auto call = track(openCamera(*scope));
    QVERIFY(topNamed(*scope, u"cameraChoice"_s));
    // Destroys the navigator and its open sheet while openCamera is still waiting. The call must
    // then end with none and without using the scope again; its outcome can still be read because
    // the tracked call does not live in the scope.
    scope.reset();
    QTRY_VERIFY(call->done);
    QVERIFY(!call->error);
    QVERIFY(call->value && !*call->value);
  }

  void capturePage_data()
  {
    QTest::addColumn<bool>("video");
    QTest::addColumn<bool>("windowCloses");
    QTest::newRow("photo, closed") << false << false;
    QTest::newRow("video, closed") << true << false;
    QTest::newRow("photo, window gone") << false << true;
    QTest::newRow("video, window gone") << true << true;
  }

  void capturePage()
  {
    // The page over the window for a capture that never started (no camera needed): closing it,
    // or the window going away under it, answers none and leaves no file.
    QFETCH(bool, video);
    QFETCH(bool, windowCloses);
    QTemporaryDir dir;
    auto scope = windowScope(dir.path(), u"en"_s);
    auto capture = std::make_unique<CameraCapture>(video ? CaptureKind::Video : CaptureKind::Photo,
                                                   dir.filePath(u"out"_s));
    // The capture is about to be moved into the page, so a QPointer follows it: it gives the
    // address to compare and turns null once the object is deleted.
    QPointer<CameraCapture> watched(capture.get());
    QCOMPARE(capture->video(), video);
    QVERIFY(!capture->ready());
    // The controls do nothing while the camera is not ready.
    capture->shoot();
    capture->record();
    capture->stop();
    QVERIFY(!capture->busy() && !capture->recording());

    auto call = track(showCapturePage(*scope, std::move(capture)));
    NavRoute* page = topNamed(*scope, u"camera"_s);
    QVERIFY(page);
    QCOMPARE(page->kind(), NavRoute::Kind::Overlay);
    // The page cannot be dismissed by the user in passing; here it goes only through close() or
    // with its scope.
    QVERIFY(!page->dismissible());
    QCOMPARE(page->value(u"capture"_s).value<QObject*>(), watched.data());
    QVERIFY(!call->done);

    if (windowCloses)
      scope.reset();
    else
      page->close();
    QTRY_VERIFY(call->done);
    QVERIFY(!call->error);
    QVERIFY(call->value && !*call->value);
    // The page's end must also delete the capture it took over. The check waits because the
    // deletion may come in a later turn of the event loop.
    QTRY_VERIFY(!watched);
  }

  void startWithoutCamera()
  {
    if (hasCamera())
      QSKIP("this machine has a camera");
    QTemporaryDir dir;
    for (const CaptureKind kind : {CaptureKind::Photo, CaptureKind::Video}) {
      CameraCapture capture(kind, dir.path());
      QVERIFY(!capture.start());
      QVERIFY(!capture.ready());
      // A refused start is not an end: the capture does not count as finished, so the caller must
      // act on the false that start() returns.
      QVERIFY(!capture.isFinished());
    }
  }

  void finishedBeforeThePage()
  {
    // A capture that ended before its page opens answers at once; no page is shown.
    QTemporaryDir dir;
    auto scope = windowScope(dir.path(), u"en"_s);
    auto capture = std::make_unique<CameraCapture>(CaptureKind::Photo, dir.path());
    // Cancelling before the page exists means that finished has already been emitted, so
    // showCapturePage must look at the state and not wait for the signal.
    capture->cancel();
    auto call = track(showCapturePage(*scope, std::move(capture)));
    // A plain QVERIFY, without waiting: the answer has to be there when the call returns.
    QVERIFY(call->done);
    QVERIFY(!call->error);
    QVERIFY(call->value && !*call->value);
    QCOMPARE(scope->read(rootNavigatorProvider).depth(), 0);
  }

  void cancelFinishesOnce()
  {
    QTemporaryDir dir;
    CameraCapture capture(CaptureKind::Photo, dir.path());
    QSignalSpy finished(&capture, &CameraCapture::finished);
    capture.cancel();
    // The second cancel must not emit finished again, or whoever waits for the signal would be
    // answered twice.
    capture.cancel();
    QCOMPARE(finished.size(), 1);
    QVERIFY(capture.isFinished());
    QVERIFY(!capture.result());
    // Cancelling is no failure, so the text stays empty and the caller gets none instead of an
    // error.
    QVERIFY(capture.failure().isEmpty());
    QVERIFY(!capture.takeResult());
  }
};

QTEST_MAIN(TestCamera)
#include "tst_camera.moc"
