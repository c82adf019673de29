// The story editor's rules and its model on a window with a test file picker and fake video
// players: what a picked file becomes, how a picked picture is prepared, picks that replace an
// empty slide or append, failures and a page closed mid-pick, text cards, captions that stay
// with their slides, removal, the tools of each kind of slide, taps on the media, typing,
// selecting, moving, scaling and turning texts and layers, drawing and undo, and which video
// plays. Part of the viewer's program (tst_story_viewer_views.cpp), which runs these first.

#include "await.h"
#include "features/composer/camera.h"
#include "features/media/fake_video_controller.h"
#include "features/roomedit/heic_fixture.h"
#include "features/stories/qml/story_editor_model.h"
#include "features/stories/story_editor_rules.h"
#include "kit/file_picker.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "media/images/picture_decode.h"
#include "media/pick_image.h"
#include "support/signed_in_window.h"

#include <QBuffer>
#include <QCoro/QCoroSignal>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <numbers>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;
namespace se = quorel::story_editor;

namespace {

constexpr double kPi = std::numbers::pi;

/// Answers a pick of media with `files`, throws when `broken`, and waits for `release()` first
/// when `held`.
class EditorPicker : public QObject, public FilePicker
{
  Q_OBJECT
public:
  // Copied out when a pick is answered, not when it is asked for, so a test may change it while a
  // pick is held.
  QList<QUrl> files;
  // Unset answers like a dialog closed without a choice; the cancelled row of photoLayerPick
  // relies on that.
  std::optional<QUrl> picture;
  bool broken = false;
  bool dismissed = false;
  bool held = false;
  // Counts requests of both kinds before a flag is looked at, so a failing or dismissed pick
  // counts too. A test can tell from it that the editor refused without opening a dialog.
  int asked = 0;

  QCoro::Task<std::optional<QList<QUrl>>> pickFiles(bool media) override
  {
    ++asked;
    // A pick not limited to media counts as dismissed at once, without waiting for release().
    if (!media)
      co_return std::nullopt;
    // The hold comes before the checks for broken and dismissed, so those flags are read after
    // release() and may be set while the pick is waiting.
    if (held)
      co_await qCoro(this, &EditorPicker::released);
    if (broken)
      throw std::runtime_error("no file dialog");
    if (dismissed)
      co_return std::nullopt;
    const QList<QUrl> answer = files;
    co_return answer;
  }
  // Ignores held and dismissed: an unset picture is the way to cancel here.
  QCoro::Task<std::optional<QUrl>> pickImageFile() override
  {
    ++asked;
    if (broken)
      throw std::runtime_error("no file dialog");
    const std::optional<QUrl> answer = picture;
    co_return answer;
  }
  void release() { emit released(); }

signals:
  void released();
};

// Writes the image into memory in the named format. A quality of zero or less is not passed on, so
// the writer's own default applies.
QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality > 0)
    writer.setQuality(quality);
  writer.write(image);
  return bytes;
}

/// A JPEG with an EXIF orientation (6: shown turned a quarter clockwise) after its start.
QByteArray withExifTurn(const QByteArray& jpeg, quint16 orientation)
{
  // A TIFF header: MM for big-endian, 42 (the asterisk) and the offset 8 of the first directory.
  // The lengths are given by hand because the literals hold zero bytes, at which a plain C string
  // would end.
  QByteArray tiff("MM\0*\0\0\0\x08", 8);
  tiff += QByteArray("\0\x01", 2);                   // one entry
  tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // Orientation, SHORT, one
  tiff += char(orientation >> 8);
  tiff += char(orientation & 0xFF);
  // The value field is four bytes wide. A SHORT fills the first two, high byte first, and these
  // zeros pad the rest.
  tiff += QByteArray("\0\0", 2);
  tiff += QByteArray("\0\0\0\0", 4); // no next directory
  const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray app1("\xFF\xE1", 2);
  // A JPEG segment's length counts its own two bytes but not the marker. Here the body is 6 + 26 =
  // 32 bytes, so the length is 34 and is written as 00 22.
  const int length = int(body.size()) + 2;
  app1 += char(length >> 8);
  app1 += char(length & 0xFF);
  app1 += body;
  // The first two bytes are the start-of-image marker, which has to stay in front; the new segment
  // goes between it and the rest of the file.
  return jpeg.left(2) + app1 + jpeg.mid(2);
}

// Red grows to the right and green downwards, so neighbouring areas differ. With alpha, the
// opacity grows to the right as well: column 0 is fully clear and the last one reaches 254 at
// most, so such a picture has no opaque pixel.
QImage gradientPicture(int w, int h, bool alpha = false)
{
  QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgba(255 * x / w, 255 * y / h, 120, alpha ? 255 * x / w : 255));
  return image;
}

/// A window with the test's picker and fake players that open (or fail) a turn later.
struct EditorRig
{
  // Declared first and so destroyed last: the editor below goes before the scope it is attached
  // to.
  SignedInWindow w{{.signedIn = false}};
  // Points into the picker that the scope's override took over; it is not owned here.
  EditorPicker* picker = nullptr;
  // Read when a player is made, so it has to be set before the pick that should fail.
  bool videosOpen = true;
  // In the order the players were made. An entry turns null when its player is destroyed, which is
  // how the tests see that players go with their slides.
  QList<QPointer<FakeVideoController>> players;
  // A pointer, so that a test can destroy the editor while the window, the scope and the picker
  // live on.
  std::unique_ptr<StoryEditorModel> editor = std::make_unique<StoryEditorModel>();

  EditorRig()
  {
    auto owned = std::make_unique<EditorPicker>();
    // The raw pointer is taken before the next line moves the ownership away.
    picker = owned.get();
    w.scope.override(filePickerProvider, std::unique_ptr<FilePicker>(std::move(owned)));
    w.scope.override(
        videoControllerFactoryProvider,
        std::make_unique<VideoControllerFactory>(VideoControllerFactory{
            .make = [](const QUrl&) -> std::unique_ptr<VideoController> { return nullptr; },
            .makeLocal = [this](const QString&) -> std::unique_ptr<VideoController> {
              auto player = std::make_unique<FakeVideoController>();
              FakeVideoController* raw = player.get();
              players << raw;
              // The outcome is fixed now, and the player is the timer's context: if it is
              // destroyed before the next turn of the event loop, the call is dropped instead of
              // reaching a dead object.
              const bool ok = videosOpen;
              QTimer::singleShot(0, raw, [raw, ok] { raw->settle(ok); });
              return player;
            }}));
    w.scope.read(toastsProvider).addHost();
    // Attached after both overrides are in place, so what the editor reads from the scope is the
    // test's picker and players.
    editor->attach(w.scope);
  }

  QString toast() { return w.scope.read(toastsProvider).message(); }

  /// A gallery pick of `files`, awaited to its end.
  void pick(const QList<QString>& paths)
  {
    // The list is replaced, not added to, so one rig can pick several times.
    picker->files.clear();
    for (const QString& path : paths)
      picker->files << QUrl::fromLocalFile(path);
    const int before = editor->revision();
    const QString toastBefore = toast();
    // The serial is compared instead of the text, because two failures in a row show the same
    // words and the second would go unnoticed.
    const int toastsBefore = w.scope.read(toastsProvider).serial();
    // The outcome of the wait is not checked here. A pick that changes nothing uses up the whole
    // three seconds, and callers test the result themselves.
    editor->addMedia();
    // The pick ends with one change, or a toast, or nothing at all: wait for either, then a
    // little for "nothing".
    w.waitUntil(
        [&] {
          return editor->revision() != before ||
                 w.scope.read(toastsProvider).serial() != toastsBefore;
        },
        3000);
    Q_UNUSED(toastBefore);
  }
};

} // namespace

// The sample files are written once in initTestCase and shared by the tests, which read them but
// do not change them. The editor's state is not shared: a test that needs an editor builds its own
// EditorRig, so the order of the tests does not matter.
class TestStoryEditor : public QObject
{
  Q_OBJECT

private:
  // Deletes the folder and the samples in it when the test object goes. Tests that write more
  // files here use names other than the shared ones.
  QTemporaryDir dir_;
  QString png_;
  QString jpeg_;
  QString video_;
  QString pdf_;
  QString mp3_;
  QString broken_;

  // Returns the full path, or an empty string when the file can't be opened or takes fewer bytes
  // than given. The file is closed on return, so its content is on disk before the caller uses the
  // path.
  QString write(const QString& name, const QByteArray& bytes)
  {
    QFile file(dir_.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      return {};
    return file.fileName();
  }

private slots:
  void initTestCase()
  {
    QVERIFY(dir_.isValid());
    png_ = write(u"alpha.png"_s, encoded(gradientPicture(320, 240, true), "png"));
    jpeg_ = write(u"photo.jpg"_s, encoded(gradientPicture(400, 300), "jpeg", 90));
    const QByteArray whole = encoded(gradientPicture(400, 300), "jpeg", 90);
    // A third of the bytes keeps the JPEG's start, so the file is still recognised as one, but the
    // picture data breaks off.
    broken_ = write(u"truncated.jpg"_s, whole.left(whole.size() / 3));
    pdf_ = write(u"paper.pdf"_s, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\n%%EOF\n");
    // A bare ten-byte ID3 header with a tag size of zero; the explicit length keeps its zero
    // bytes.
    mp3_ = write(u"song.mp3"_s, QByteArray("ID3\x03\0\0\0\0\0\0", 10));
    // The fake players never read it; enrichUpload's tools do.
    video_ = dir_.filePath(u"clip.mp4"_s);
    // Makes a real clip of one second, 160 x 90 at ten frames a second.
    QProcess ffmpeg;
    ffmpeg.start(QStandardPaths::findExecutable(u"ffmpeg"_s),
                 {u"-loglevel"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                  u"testsrc=duration=1:size=160x90:rate=10"_s, u"-c:v"_s, u"libx264"_s,
                  u"-pix_fmt"_s, u"yuv420p"_s, video_});
    // Without ffmpeg the start fails, the wait returns false and 2048 filler bytes take the clip's
    // place. The exit code is looked at only once the process has finished.
    if (!ffmpeg.waitForFinished(60'000) || ffmpeg.exitCode() != 0)
      video_ = write(u"clip.mp4"_s, QByteArray(2048, 'v'));
  }

  // What a picked file becomes: the picker's type first, then the extension, else a JPEG.
  void slideKinds_data()
  {
    QTest::addColumn<QString>("pickerMime");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mime");
    QTest::addColumn<int>("kind");
    // The kinds travel through the table as plain ints and are cast back for the comparison in
    // slideKinds.
    const int photo = int(se::SlideKind::photo);
    const int video = int(se::SlideKind::video);
    const int none = int(se::SlideKind::none);
    // The .bin extension would say nothing useful; the picker's type decides before the name is
    // looked at.
    QTest::newRow("picker's video") << u"video/mp4"_s << u"upload.bin"_s << u"video/mp4"_s << video;
    QTest::newRow("picker's photo over extension")
        << u"image/png"_s << u"clip.mp4"_s << u"image/png"_s << photo;
    // The upper-case extension has to count like the lower-case one.
    QTest::newRow("png by extension") << u""_s << u"shot.PNG"_s << u"image/png"_s << photo;
    QTest::newRow("mov by extension")
        << u""_s << u"/home/me/holiday.mov"_s << u"video/quicktime"_s << video;
    QTest::newRow("no extension is a JPEG") << u""_s << u"IMG_0001"_s << u"image/jpeg"_s << photo;
    QTest::newRow("unknown extension is a JPEG")
        << u""_s << u"scan.zzq"_s << u"image/jpeg"_s << photo;
    QTest::newRow("pdf skipped") << u""_s << u"paper.pdf"_s << u"application/pdf"_s << none;
    QTest::newRow("audio skipped") << u""_s << u"song.mp3"_s << u"audio/mpeg"_s << none;
  }
  void slideKinds()
  {
    QFETCH(QString, pickerMime);
    QFETCH(QString, name);
    QFETCH(QString, mime);
    QFETCH(int, kind);
    // An empty cell means the picker named no type, so it is passed as nullopt and not as an empty
    // type.
    const QString got =
        se::slideMime(pickerMime.isEmpty() ? std::nullopt : std::optional(pickerMime), name);
    QCOMPARE(got, mime);
    QCOMPARE(int(se::slideKindOf(got)), kind);
  }

  // Pictures: upright, scaled down past the width and encoded again (JPEG 90, PNG with
  // alpha, HEIC as PNG); narrower ones without a turn keep their bytes.
  void preparedPictures_data()
  {
    // The size column is the upright result after turning and scaling; same tells whether the
    // original bytes must come back untouched.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("mime");
    QTest::addColumn<QString>("sentName");
    QTest::addColumn<bool>("same");
    const QByteArray big = encoded(gradientPicture(4000, 3000), "jpeg", 92);
    // The turn comes before the width check: 4000 x 3000 becomes 3000 x 4000, and 2160 / 3000 =
    // 0.72 gives 2160 x 2880. Scaling first would end at 1620 x 2160.
    QTest::newRow("4000x3000 turned")
        << withExifTurn(big, 6) << u"IMG_1.jpg"_s << 2160 << QSize(2160, 2880) << u"image/jpeg"_s
        << u"IMG_1.jpg"_s << false;
    // The same picture under the smaller limit: 1600 / 4000 = 0.4, so 3000 becomes 1200.
    QTest::newRow("4000x3000 for a layer") << big << u"IMG_2.jpg"_s << 1600 << QSize(1600, 1200)
                                           << u"image/jpeg"_s << u"IMG_2.jpg"_s << false;
    const QByteArray small = encoded(gradientPicture(640, 480), "jpeg", 90);
    QTest::newRow("narrow kept") << small << u"small.jpg"_s << 2160 << QSize(640, 480)
                                 << u"image/jpeg"_s << u"small.jpg"_s << true;
    // Narrow enough to be kept, but the turn alone forces a new encoding: orientation 8 swaps 640
    // x 480 to 480 x 640.
    QTest::newRow("narrow turned") << withExifTurn(small, 8) << u"t.jpg"_s << 2160
                                   << QSize(480, 640) << u"image/jpeg"_s << u"t.jpg"_s << false;
    const QByteArray alpha = encoded(gradientPicture(2400, 200, true), "png");
    // The factor is 2160 / 2400 = 0.9, so the height goes from 200 to 180. A JPEG would lose the
    // transparency.
    QTest::newRow("wide alpha stays png")
        << alpha << u"a.png"_s << 2160 << QSize(2160, 180) << u"image/png"_s << u"a.png"_s << false;
    const QByteArray opaque = encoded(gradientPicture(2400, 200), "png");
    // What decides is whether the picture has alpha, not the format it came in. The extension in
    // the name follows the new format.
    QTest::newRow("wide opaque png as jpeg") << opaque << u"o.png"_s << 2160 << QSize(2160, 180)
                                             << u"image/jpeg"_s << u"o.jpg"_s << false;
    const QByteArray heic = encodeHeic(quarteredPicture(640, 480));
    // Where the fixture can't encode HEIC it gives no bytes, and the row is left out instead of
    // failing.
    if (!heic.isEmpty())
      QTest::newRow("heic as png") << heic << u"IMG_3.HEIC"_s << 2160 << QSize(640, 480)
                                   << u"image/png"_s << u"IMG_3.png"_s << false;
  }
  void preparedPictures()
  {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(int, maxWidth);
    QFETCH(QSize, size);
    QFETCH(QString, mime);
    QFETCH(QString, sentName);
    QFETCH(bool, same);
    // Checks the EXIF helper itself first, so that a broken fixture isn't taken for a fault in the
    // preparation.
    QCOMPARE(exifOrientation(withExifTurn(encoded(gradientPicture(8, 8), "jpeg"), 6)), 6);
    const std::optional<PreparedPicture> picture = preparePicture(bytes, name, maxWidth);
    // Ends the test here when there is no picture, before the optional is read below.
    QVERIFY(picture);
    QCOMPARE(picture->image.size(), size);
    QCOMPARE(picture->mime, mime);
    QCOMPARE(picture->name, sentName);
    // Checks both directions: kept bytes must be identical, and a new encoding must really differ.
    QCOMPARE(picture->bytes == bytes, same);
    // What is sent shows as the picture does: upright, at its size, without a turn left.
    QCOMPARE(decodeOriented(picture->bytes).size(), size);
    // The narrow file that had no turn and the PNG results expect 1 too, so 1 is also the answer
    // where no orientation is stored.
    QCOMPARE(exifOrientation(picture->bytes), 1);
  }

  // Each row must come back as no picture at all, not as a partly decoded one or an exception.
  void badPictures_data()
  {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray whole = encoded(gradientPicture(400, 300), "jpeg", 90);
    QTest::newRow("truncated jpeg") << whole.left(whole.size() / 3);
    QTest::newRow("not a picture") << QByteArray("%PDF-1.4 not a picture");
    QTest::newRow("empty") << QByteArray();
    // A PNG header claiming 100000 x 100000 pixels: past what a decode may take.
    QByteArray bomb = encoded(gradientPicture(4, 4), "png");
    // In a PNG the width and height start at byte 16, after the signature (8), the chunk length
    // (4) and its name (4). 0x000186A0 is 100000, and at four bytes a pixel the image would need
    // 40 GB.
    bomb.replace(16, 8, QByteArray("\x00\x01\x86\xA0\x00\x01\x86\xA0", 8));
    QTest::newRow("past the allocation limit") << bomb;
  }
  void badPictures()
  {
    QFETCH(QByteArray, bytes);
    QVERIFY(!preparePicture(bytes, u"x.jpg"_s, 2160));
  }

  // The lists are compared in order, so the order of the tools is tested along with their
  // presence. A photo has filters and fit where a card has the background; a video takes no photo
  // layers.
  void tools_data()
  {
    QTest::addColumn<bool>("upload");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QStringList>("tools");
    QTest::newRow("text card") << false << false
                               << QStringList{u"text"_s, u"sticker"_s, u"draw"_s, u"photo"_s,
                                              u"background"_s};
    QTest::newRow("photo") << true << false << QStringList{u"text"_s,  u"sticker"_s, u"draw"_s,
                                                           u"photo"_s, u"filters"_s, u"fit"_s};
    QTest::newRow("video") << true << true
                           << QStringList{u"text"_s, u"sticker"_s, u"draw"_s, u"filters"_s,
                                          u"fit"_s};
  }
  void tools()
  {
    QFETCH(bool, upload);
    QFETCH(bool, video);
    QFETCH(QStringList, tools);
    QCOMPARE(se::toolsFor(upload, video), tools);
  }

  // x, y kept on the stage; the scale within 0.2..5; g = 1 and r = 0 leave scale and turn.
  void transforms_data()
  {
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("rotation");
    // From x 0.5, y 0.5, scale 2, turn 0.3, the gesture begun at scale 1.5 and turn 0.1, on a
    // 400 x 800 stage.
    QTest::newRow("drag only") << QPointF(40, -80) << 1.0 << 0.0 << 0.6 << 0.4 << 2.0 << 0.3;
    QTest::newRow("past the right and bottom")
        << QPointF(1000, 5000) << 1.0 << 0.0 << 1.0 << 1.0 << 2.0 << 0.3;
    QTest::newRow("past the left and top")
        << QPointF(-1000, -5000) << 1.0 << 0.0 << 0.0 << 0.0 << 2.0 << 0.3;
    // Pinches count from where the gesture began, not from the current values: 1.5 x 2 = 3 and 0.1
    // + 0.5 = 0.6.
    QTest::newRow("pinch") << QPointF(0, 0) << 2.0 << 0.5 << 0.5 << 0.5 << 3.0 << 0.6;
    // 1.5 x 10 = 15 is held at 5. The turn becomes the gesture's 0.1 and not the current 0.3,
    // since a g other than 1 puts both values in play.
    QTest::newRow("pinch past 5") << QPointF(0, 0) << 10.0 << 0.0 << 0.5 << 0.5 << 5.0 << 0.1;
    QTest::newRow("pinch below 0.2") << QPointF(0, 0) << 0.01 << 0.0 << 0.5 << 0.5 << 0.2 << 0.1;
    // A turn without a pinch also sets the scale anew, to 1.5 x 1, and the turn to 0.1 + 1.
    QTest::newRow("turn alone") << QPointF(0, 0) << 1.0 << 1.0 << 0.5 << 0.5 << 1.5 << 1.1;
  }
  void transforms()
  {
    QFETCH(QPointF, delta);
    QFETCH(double, g);
    QFETCH(double, r);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, scale);
    QFETCH(double, rotation);
    // The arguments are the current placement, the scale and turn at the start of the gesture, the
    // drag, the pinch factor, the turn and the stage's size.
    const se::Placement now =
        se::moved({0.5, 0.5, 2, 0.3}, 1.5, 0.1, delta, g, r, QSizeF(400, 800));
    // QCOMPARE allows doubles a relative error, which is none at zero, so the clamped rows need an
    // exact 0.
    QCOMPARE(now.x, x);
    QCOMPARE(now.y, y);
    QCOMPARE(now.scale, scale);
    QVERIFY2(qAbs(now.rotation - rotation) < 1e-9, qPrintable(QString::number(now.rotation)));
  }

  // Whole turns are taken off until the angle lies within half a turn either way: pi + 0.5 less 2
  // pi is -pi + 0.5. The last row needs two turns removed, so a single subtraction would not do.
  void wrappedRotation_data()
  {
    QTest::addColumn<double>("rotation");
    QTest::addColumn<double>("shown");
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("a quarter") << kPi / 2 << kPi / 2;
    QTest::newRow("past half a turn") << kPi + 0.5 << -kPi + 0.5;
    QTest::newRow("back past half a turn") << -kPi - 0.5 << kPi - 0.5;
    QTest::newRow("two turns and a bit") << 4 * kPi + 0.25 << 0.25;
  }
  void wrappedRotation()
  {
    QFETCH(double, rotation);
    QFETCH(double, shown);
    QVERIFY(qAbs(se::wrappedRotation(rotation) - shown) < 1e-9);
  }

  void cycles()
  {
    // The lists start with 0 because last() must not be called on an empty list.
    QList<int> fonts{0}, aligns{0}, boxes{0};
    for (int i = 0; i < 4; ++i) {
      fonts << se::nextFont(fonts.last());
      aligns << se::nextAlign(aligns.last());
      boxes << se::nextBox(boxes.last());
    }
    // Four steps bring the four fonts back to the first, while the three alignments and the three
    // boxes have already begun again.
    QCOMPARE(fonts, (QList<int>{0, 1, 2, 3, 0}));
    QCOMPARE(aligns, (QList<int>{0, 1, 2, 0, 1}));
    QCOMPARE(boxes, (QList<int>{0, 1, 2, 0, 1}));
  }

  void stage()
  {
    // Tall: the width decides; wide: the height does, centred across.
    QCOMPARE(se::stageRect(QSizeF(416, 2000)), QRectF(8, 6, 400, 400 / 0.5625));
    // 16 points across and 10 down are left free. 650 - 10 = 640 high gives 640 x 0.5625 = 360
    // wide, and the 824 points left of 1184 are split evenly, so x is 8 + 412 = 420.
    const QRectF wide = se::stageRect(QSizeF(1200, 650));
    QCOMPARE(wide.height(), 640.0);
    QCOMPARE(wide.width(), 360.0);
    QCOMPARE(wide.x(), 8 + (1184 - 360) / 2.0);
    // -5 / 100 and 900 / 200 = 4.5 lie off the stage and are held at its edges, 0 and 1.
    QCOMPARE(se::strokePoint(QPointF(-5, 900), QSizeF(100, 200)), QPointF(0, 1));
  }

  void entryBox()
  {
    // Box 0 is no box, so just the alpha matters here. Box 1 is see-through and contrasts with the
    // text, dark behind white and light behind black; box 2 is the chosen colour itself, solid.
    QCOMPARE(qAlpha(se::entryBoxColor(0xFFFFFFFF, 0)), 0);
    QCOMPARE(se::entryBoxColor(0xFFFFFFFF, 1), qRgba(0, 0, 0, 140));
    QCOMPARE(se::entryBoxColor(0xFF000000, 1), qRgba(255, 255, 255, 230));
    QCOMPARE(se::entryBoxColor(0xFFFF3B30, 2), QRgb(0xFFFF3B30));
  }

  void freshEditor()
  {
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    QCOMPARE(e.slideCount(), 1);
    QCOMPARE(e.current(), 0);
    QCOMPARE(e.modeName(), u"idle"_s);
    QCOMPARE(e.audience(), u"contacts"_s);
    QVERIFY(!e.showFilters());
    QVERIFY(!e.publishing());
    QVERIFY(e.slideEmpty());
    QCOMPARE(e.drawColor(), QColor(Qt::white));
    QCOMPARE(e.drawWidth(), 6.0);
    // -1 stands for nothing selected, for texts and layers alike.
    QCOMPARE(e.selectedText(), -1);
    QCOMPARE(e.selectedLayer(), -1);
    QVERIFY(e.slide(0).style->cover);
    QCOMPARE(e.slide(0).style->bg, 0);
    QCOMPARE(e.kind(), u"text"_s);
    QCOMPARE(e.slides()->rowCount(), 1);
    e.setAudience(u"everyone"_s);
    // An unknown audience is ignored and the last valid one stays.
    e.setAudience(u"nobody"_s);
    QCOMPARE(e.audience(), u"everyone"_s);
  }

  // Twelve files give ten slides, replacing the empty slide; its caption stays shown.
  void pickReplacesEmpty()
  {
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    e.setCaption(u"first words"_s);
    QStringList twelve;
    // The widths run from 60 to 71, so the pictures can be told apart by size.
    for (int i = 0; i < 12; ++i)
      twelve << write(u"p%1.png"_s.arg(i), encoded(gradientPicture(60 + i, 40), "png"));
    rig.pick(twelve);
    // Ten, not eleven: the empty slide is gone. The first ten files are taken in order, and p10
    // and p11 are left out.
    QTRY_COMPARE(e.slideCount(), 10);
    QCOMPARE(e.current(), 0);
    QCOMPARE(e.kind(), u"photo"_s);
    QCOMPARE(e.caption(), u"first words"_s);
    QCOMPARE(e.slide(0).upload->name, u"p0.png"_s);
    QCOMPARE(e.slide(9).upload->name, u"p9.png"_s);
    QVERIFY(!e.slide(0).image.isEmpty());
    QVERIFY(!e.slide(0).thumb.isNull());
    QCOMPARE(e.slide(0).picture.size(), QSize(60, 40));
    QCOMPARE(e.slides()->rowCount(), 10);
  }

  // A slide with content stays: the new slides come after the last one, the first shown.
  void pickAppends()
  {
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    e.addTextCard();
    e.setEntryText(u"hello"_s);
    e.endText();
    e.addTextCard();
    // Ending with nothing typed leaves the card without texts, so this third slide is an empty
    // one.
    e.endText();
    QCOMPARE(e.slideCount(), 3);
    // Slide 1 has a text and is the current one, so nothing is replaced, although slides 0 and 2
    // are empty: what counts is the slide being shown.
    e.go(1);
    e.setCaption(u"card"_s);
    rig.pick({jpeg_, png_});
    QTRY_COMPARE(e.slideCount(), 5);
    QCOMPARE(e.current(), 3);
    QCOMPARE(e.slide(3).upload->name, u"photo.jpg"_s);
    QCOMPARE(e.slide(4).upload->mime, std::optional(u"image/png"_s));
    QCOMPARE(e.caption(), QString());
    QCOMPARE(e.slide(1).caption, u"card"_s);
  }

  // Files of other types are skipped without a word; a failure adds nothing and says so.
  void pickOutcomes_data()
  {
    QTest::addColumn<QStringList>("files");
    // How many slides the pick adds to the two that are there before it.
    QTest::addColumn<int>("slides");
    QTest::addColumn<bool>("toast");
    QTest::newRow("pdf and audio skipped")
        << QStringList{u"pdf"_s, u"jpeg"_s, u"mp3"_s} << 1 << false;
    QTest::newRow("only a pdf") << QStringList{u"pdf"_s} << 0 << false;
    // The good picture comes first and still isn't added: one bad file fails the whole pick.
    QTest::newRow("a truncated jpeg fails the pick")
        << QStringList{u"jpeg"_s, u"broken"_s} << 0 << true;
    QTest::newRow("a missing file fails the pick") << QStringList{u"missing"_s} << 0 << true;
    QTest::newRow("an unplayable video fails the pick")
        << QStringList{u"jpeg"_s, u"deadvideo"_s} << 0 << true;
    QTest::newRow("an empty video fails the pick") << QStringList{u"emptyvideo"_s} << 0 << true;
    QTest::newRow("the picker fails") << QStringList{u"throw"_s} << 0 << true;
    QTest::newRow("dismissed") << QStringList{u"dismiss"_s} << 0 << false;
  }
  void pickOutcomes()
  {
    QFETCH(QStringList, files);
    QFETCH(int, slides);
    QFETCH(bool, toast);
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    e.addTextCard();
    e.setEntryText(u"kept"_s);
    e.endText();
    const QString empty = write(u"empty.mp4"_s, {});
    QStringList paths;
    // The table holds words instead of paths; they are turned into the shared files here. The
    // words throw and dismiss add no path but set the picker's flags.
    for (const QString& f : files) {
      if (f == u"pdf")
        paths << pdf_;
      else if (f == u"jpeg")
        paths << jpeg_;
      else if (f == u"mp3")
        paths << mp3_;
      else if (f == u"broken")
        paths << broken_;
      else if (f == u"missing")
        paths << dir_.filePath(u"gone.jpg"_s);
      else if (f == u"deadvideo") {
        paths << video_;
        // Holds for every player this rig makes from now on, so it is set before the pick starts.
        rig.videosOpen = false;
      } else if (f == u"emptyvideo")
        paths << empty;
      else if (f == u"throw")
        rig.picker->broken = true;
      else if (f == u"dismiss")
        rig.picker->dismissed = true;
    }
    const int serial = rig.w.scope.read(toastsProvider).serial();
    rig.pick(paths);
    // Leaves a late toast time to appear, so that its absence means something.
    if (!toast)
      QTest::qWait(200);
    QCOMPARE(e.slideCount(), 2 + slides);
    QCOMPARE(rig.w.scope.read(toastsProvider).serial() != serial, toast);
    if (toast)
      QCOMPARE(rig.toast(), u"Upload failed"_s);
    // The slides there were are untouched.
    QCOMPARE(e.slide(1).style->texts.size(), 1);
    // No row ends with a video slide added, so any player made for a failed pick has to be freed
    // again.
    for (const auto& player : rig.players)
      QTRY_VERIFY(!player);
  }

  // The page closed (or gone) while the picker is open: nothing is added, nothing breaks.
  void closedMidPick_data()
  {
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("closed") << false;
    QTest::newRow("destroyed") << true;
  }
  void closedMidPick()
  {
    QFETCH(bool, destroyed);
    EditorRig rig;
    rig.picker->held = true;
    rig.picker->files = {QUrl::fromLocalFile(jpeg_), QUrl::fromLocalFile(video_)};
    // The editor asks the picker within this call, without a turn of the event loop, so the next
    // line can count the request straight away. The pick then stays suspended until release().
    rig.editor->addMedia();
    QCOMPARE(rig.picker->asked, 1);
    if (destroyed)
      rig.editor.reset();
    else
      rig.editor->close();
    // Taken after the closing, so that just what follows the release is compared.
    const int serial = rig.w.scope.read(toastsProvider).serial();
    rig.picker->release();
    QTest::qWait(300);
    if (!destroyed)
      QCOMPARE(rig.editor->slideCount(), 1);
    QCOMPARE(rig.w.scope.read(toastsProvider).serial(), serial);
    // A video is among the files, so a player here would mean the pick went on after the page was
    // gone.
    QVERIFY(rig.players.isEmpty());
  }

  // The camera: nothing chosen adds nothing silently; a choice on a machine without a camera
  // says the upload failed; the slides stay as they were.
  void camera_data()
  {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("toast");
    QTest::newRow("nothing chosen") << QString() << false;
    QTest::newRow("a photo without a camera") << u"photo"_s << true;
  }
  void camera()
  {
    QFETCH(QString, choice);
    QFETCH(bool, toast);
    // Only the row that expects a failure is skipped; choosing nothing works the same with a
    // camera.
    if (toast && hasCamera())
      QSKIP("this machine has a camera");
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    const int serial = rig.w.scope.read(toastsProvider).serial();
    e.addMedia(true);
    Navigator& nav = rig.w.scope.read(rootNavigatorProvider);
    QTRY_VERIFY(nav.top() && nav.top()->name() == u"cameraChoice"_s);
    // Closing the page without a value counts as nothing chosen; a value is handed back to the
    // editor as the choice.
    if (choice.isEmpty())
      nav.top()->close();
    else
      nav.top()->close(choice);
    if (toast)
      QTRY_VERIFY(rig.w.scope.read(toastsProvider).serial() != serial);
    else
      QTest::qWait(200);
    QCOMPARE(rig.w.scope.read(toastsProvider).serial() != serial, toast);
    QCOMPARE(e.slideCount(), 1);
    QVERIFY(e.slideEmpty());
    // The choice page is gone and no other page was left open on top of the editor.
    QCOMPARE(nav.depth(), 0);
  }

  void textCardsTakeBackgrounds()
  {
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    for (int i = 0; i < 3; ++i) {
      e.addTextCard();
      // A new card goes straight into typing, so each round ends the text before it adds the next
      // card.
      QCOMPARE(e.modeName(), u"text"_s);
      e.setEntryText(u"card %1"_s.arg(i));
      e.endText();
    }
    // Unlike a pick, a text card doesn't replace the empty first slide; it is appended. A card at
    // index 1 gets background 1, and so on.
    QCOMPARE(e.slideCount(), 4);
    QCOMPARE(e.slide(1).style->bg, 1);
    QCOMPARE(e.slide(2).style->bg, 2);
    QCOMPARE(e.slide(3).style->bg, 3);
    QCOMPARE(e.current(), 3);
    QCOMPARE(e.slide(3).style->texts.first().text, u"card 2"_s);
    // Background 8 is background 0 again.
    QCOMPARE(storyBackground(8).first, storyBackground(0).first);
  }

  // A caption stays with its slide across switching, text cards and picks.
  void captionsStay()
  {
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    e.addTextCard();
    e.setEntryText(u"a"_s);
    e.endText();
    e.setCaption(u"second"_s);
    e.go(0);
    QCOMPARE(e.caption(), QString());
    e.setCaption(u"first"_s);
    e.go(1);
    QCOMPARE(e.caption(), u"second"_s);
    e.addTextCard();
    // Nothing was typed, so this card counts as empty and the pick below can replace it.
    e.endText();
    QCOMPARE(e.caption(), QString());
    QCOMPARE(e.slide(1).caption, u"second"_s);
    // The empty card makes way for the photo, which takes its caption.
    e.setCaption(u"third"_s);
    rig.pick({jpeg_});
    QTRY_COMPARE(e.kind(), u"photo"_s);
    QCOMPARE(e.slideCount(), 3);
    QCOMPARE(e.caption(), u"third"_s);
    QCOMPARE(e.slide(1).caption, u"second"_s);
    e.go(0);
    QCOMPARE(e.caption(), u"first"_s);
    // Both indexes lie outside the three slides; the editor must still end up on slide 0.
    e.go(7);
    e.go(-1);
    QCOMPARE(e.current(), 0);
  }

  void removal()
  {
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    // Removing the sole slide leaves a fresh empty one, so the editor is not without a slide.
    e.removeSlide(0);
    QCOMPARE(e.slideCount(), 1);
    QVERIFY(e.slideEmpty());
    for (int i = 0; i < 2; ++i) {
      e.addTextCard();
      e.setEntryText(u"slide %1"_s.arg(i + 1));
      e.endText();
    }
    e.setCaption(u"dropped"_s);
    QCOMPARE(e.current(), 2);
    // The current slide was the last, so the one before it is shown, along with that slide's own
    // caption, which is empty.
    e.removeSlide(2);
    QCOMPARE(e.slideCount(), 2);
    QCOMPARE(e.current(), 1);
    QCOMPARE(e.slide(1).style->texts.first().text, u"slide 1"_s);
    QCOMPARE(e.caption(), QString());
    e.go(0);
    // The next slide moves down into index 0 and is shown; the index stays the same while the
    // content changes.
    e.removeSlide(0);
    QCOMPARE(e.current(), 0);
    QCOMPARE(e.slide(0).style->texts.first().text, u"slide 1"_s);
  }

  // Tools per kind, through the model: a video slide, a photo slide, a text card.
  void toolsPerSlide()
  {
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    QCOMPARE(e.tools(), se::toolsFor(false, false));
    rig.pick({video_, jpeg_});
    QTRY_COMPARE(e.slideCount(), 2);
    QCOMPARE(e.kind(), u"video"_s);
    QVERIFY(!e.tools().contains(u"photo"_s));
    QVERIFY(!e.tools().contains(u"background"_s));
    QVERIFY(e.slide(0).video);
    // The video is referred to by the path of the picked file itself.
    QCOMPARE(e.slide(0).upload->path, std::optional(video_));
    QCOMPARE(e.slide(0).upload->mime, std::optional(u"video/mp4"_s));
    e.go(1);
    QCOMPARE(e.kind(), u"photo"_s);
    QVERIFY(e.tools().contains(u"photo"_s));
    QVERIFY(e.tools().contains(u"filters"_s));
    // The video slide refuses a photo layer.
    e.go(0);
    e.addPhotoLayer();
    QCOMPARE(rig.toast(), u"Photos can be placed on photo and text slides only."_s);
    // The one request is the pick above: the layer was refused before a dialog was opened.
    QCOMPARE(rig.picker->asked, 1);
  }

  // A tap on the media: clears a selection, else the next background on a card, else nothing.
  void tapOnMedia()
  {
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    e.tapMedia();
    QCOMPARE(e.slide().style->bg, 1);
    e.addSticker(u"🙂"_s);
    QCOMPARE(e.selectedText(), 0);
    // With a selection, the tap is used up by clearing it, so the background stays at 1.
    e.tapMedia();
    QCOMPARE(e.selectedText(), -1);
    QCOMPARE(e.slide().style->bg, 1);
    // The sticker counts as content, so the photo is appended instead of replacing the card.
    rig.pick({jpeg_});
    QTRY_COMPARE(e.slideCount(), 2);
    e.tapMedia();
    QCOMPARE(e.slide().style->bg, 0);
    // Asking for the next background directly has no effect on a photo either.
    e.nextBackground();
    QCOMPARE(e.slide().style->bg, 0);
  }

  void endingTexts_data()
  {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("spaces leave none") << u"   \n "_s << false << QStringList{u"old"_s};
    QTest::newRow("a new text is trimmed")
        << u"  hi  "_s << false << QStringList{u"old"_s, u"hi"_s};
    QTest::newRow("an edited text keeps its place") << u"new"_s << true << QStringList{u"new"_s};
    QTest::newRow("clearing deletes") << u" "_s << true << QStringList{};
  }
  void endingTexts()
  {
    QFETCH(QString, typed);
    QFETCH(bool, existing);
    QFETCH(QStringList, texts);
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    e.startText();
    e.setEntryText(u"old"_s);
    e.endText();
    // -1 begins a new text; an index takes that text off the slide and into the entry until typing
    // ends.
    e.startText(existing ? 0 : -1);
    QCOMPARE(e.entryText(), existing ? u"old"_s : QString());
    // The text being typed is not on the stage.
    QCOMPARE(e.slide().style->texts.size(), existing ? 0 : 1);
    e.setEntryText(typed);
    e.endText();
    // Ending a second time must change nothing, neither adding the text again nor deleting one.
    e.endText();
    QStringList got;
    for (const StoryText& t : e.slide().style->texts)
      got << t.text;
    QCOMPARE(got, texts);
    QCOMPARE(e.modeName(), u"idle"_s);
    QCOMPARE(e.selectedText(), -1);
    QVERIFY(!e.editing());
  }

  void newTextDefaults()
  {
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    // Starts a new text just as startText() does without an index.
    e.tool(u"text"_s);
    QVERIFY(e.editing());
    QCOMPARE(e.editing()->x, 0.5);
    QCOMPARE(e.editing()->y, 0.4);
    QCOMPARE(e.editing()->size, 30.0);
    QList<int> fonts;
    for (int i = 0; i < 4; ++i) {
      e.cycleFont();
      fonts << e.entry().font();
    }
    QCOMPARE(fonts, (QList<int>{1, 2, 3, 0}));
    e.cycleAlign();
    e.cycleBox();
    e.cycleBox();
    // Sizes are held at 72 at most, as checked below.
    e.setEntrySize(200);
    // A QColor made from a QRgb ignores the top byte and is opaque, which is why 0xFF3B30 is
    // stored as 0xFFFF3B30.
    e.setEntryColor(QColor(0xFF3B30));
    e.setEntryText(u"styled"_s);
    e.endText();
    const StoryText& t = e.slide().style->texts.first();
    QCOMPARE(t.align, 1);
    QCOMPARE(t.bg, 2);
    QCOMPARE(t.size, 72.0);
    QCOMPARE(t.color, QRgb(0xFFFF3B30));
  }

  // A second tap edits a text; a sticker stays selected.
  void secondTaps()
  {
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    e.startText();
    e.setEntryText(u"words"_s);
    e.endText();
    e.addSticker(u"🔥"_s);
    // An empty sticker is dropped, so two texts remain and the fire stays selected.
    e.addSticker(QString());
    QCOMPARE(e.slide().style->texts.size(), 2);
    QCOMPARE(e.selectionKind(), u"sticker"_s);
    // The sticker is already selected, so this is its second tap; a text would open for typing
    // here.
    e.tapText(1);
    QCOMPARE(e.modeName(), u"idle"_s);
    QCOMPARE(e.selectedText(), 1);
    // Only moves the selection from the sticker to the text. The next tap on the same text opens
    // it.
    e.tapText(0);
    QCOMPARE(e.selectedText(), 0);
    QCOMPARE(e.selectionKind(), u"text"_s);
    e.tapText(0);
    QCOMPARE(e.modeName(), u"text"_s);
    QCOMPARE(e.entryText(), u"words"_s);
    // Ending without a change puts the text back at index 0, below the sticker, and not at the end
    // of the list.
    e.endText();
    QCOMPARE(e.slide().style->texts.at(0).text, u"words"_s);
  }

  // Moving by gestures through the model, the rotation slider wrapped, the selection bar.
  void textGestures()
  {
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    e.addSticker(u"⭐"_s);
    e.addSticker(u"🌙"_s);
    // The moon was added last and so was selected; the gesture takes the selection to the star,
    // which the selection calls below then act on.
    e.startTextGesture(0);
    e.transformText(0, QPointF(4000, 0), 1, 0, QSizeF(400, 700));
    QCOMPARE(e.slide().style->texts.at(0).x, 1.0);
    e.transformText(0, QPointF(0, 0), 3, kPi * 0.75, QSizeF(400, 700));
    // Pinch and turn are totals since the gesture began, not steps. The repeated 3 leaves the
    // scale at 3 instead of 9, and the turn ends at 1.25 pi, not 2 pi.
    e.transformText(0, QPointF(0, 0), 3, kPi * 1.25, QSizeF(400, 700));
    QCOMPARE(e.slide().style->texts.at(0).scale, 3.0);
    QVERIFY(qAbs(e.slide().style->texts.at(0).rotation - kPi * 1.25) < 1e-9);
    // The stored turn stays at 1.25 pi; what the slider shows is wrapped, 1.25 pi - 2 pi = -0.75
    // pi.
    QVERIFY(qAbs(e.selectionRotation() - (-kPi * 0.75)) < 1e-9);
    e.setSelectionScale(9);
    QCOMPARE(e.selectionScale(), 5.0);
    // The order in the list is the stacking order, the last on top. The star moves from index 0 to
    // 1, and the selection has to follow it.
    e.bringToFront();
    QCOMPARE(e.slide().style->texts.last().text, u"⭐"_s);
    QCOMPARE(e.selectedText(), 1);
    e.deleteSelection();
    QCOMPARE(e.slide().style->texts.size(), 1);
    QCOMPARE(e.selectedText(), -1);
  }

  // One pointer drags a layer without scaling it; two scale it within bounds.
  void layers()
  {
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    e.addLayer(encoded(gradientPicture(200, 100), "png"), gradientPicture(200, 100));
    QCOMPARE(e.slide().layers.size(), 1);
    QCOMPARE(e.selectedLayer(), 0);
    QCOMPARE(e.slide().layers.first().aspect, 2.0);
    QCOMPARE(e.layers()->rowCount(), 1);
    e.startLayerGesture(0);
    // The last argument is the number of pointers. With one, the pinch of 2.5 and the turn of 0.4
    // are ignored, and just the drag counts: 40 / 400 and 70 / 700 each add 0.1 to the centre.
    e.transformLayer(0, QPointF(40, 70), 2.5, 0.4, QSizeF(400, 700), 1);
    const StoryLayer& layer = e.slide().layers.first();
    QCOMPARE(layer.scale, 1.0);
    QCOMPARE(layer.rotation, 0.0);
    QCOMPARE(layer.x, 0.6);
    QCOMPARE(layer.y, 0.6);
    e.transformLayer(0, QPointF(0, 0), 80, 0.4, QSizeF(400, 700), 2);
    QCOMPARE(e.slide().layers.first().scale, 5.0);
    e.transformLayer(0, QPointF(0, 0), 0.001, 0.4, QSizeF(400, 700), 2);
    QCOMPARE(e.slide().layers.first().scale, 0.2);
    e.deselect();
    e.tapLayer(0);
    QCOMPARE(e.selectionKind(), u"layer"_s);
    e.deleteSelection();
    QVERIFY(e.slide().layers.isEmpty());
    // With its last layer gone the slide counts as empty again, so a pick would replace it.
    QVERIFY(e.slideEmpty());
  }

  void photoLayerPick_data()
  {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("layers");
    QTest::addColumn<bool>("toast");
    QTest::newRow("a png") << u"png"_s << 1 << false;
    QTest::newRow("cancelled") << u""_s << 0 << false;
    QTest::newRow("truncated") << u"broken"_s << 0 << true;
    QTest::newRow("the picker fails") << u"throw"_s << 0 << true;
  }
  void photoLayerPick()
  {
    QFETCH(QString, file);
    QFETCH(int, layers);
    QFETCH(bool, toast);
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    // The empty name of the cancelled row matches none of these, so the picker's picture stays
    // unset.
    if (file == u"png")
      rig.picker->picture = QUrl::fromLocalFile(png_);
    else if (file == u"broken")
      rig.picker->picture = QUrl::fromLocalFile(broken_);
    else if (file == u"throw")
      rig.picker->broken = true;
    const int serial = rig.w.scope.read(toastsProvider).serial();
    e.tool(u"photo"_s);
    // Each outcome has its own sign to wait for: a layer, a toast, or for a cancelled pick a short
    // pause in which neither may appear.
    if (layers > 0)
      QTRY_COMPARE(e.slide().layers.size(), layers);
    else if (toast)
      QTRY_VERIFY(rig.w.scope.read(toastsProvider).serial() != serial);
    else
      QTest::qWait(200);
    QCOMPARE(e.slide().layers.size(), layers);
    QCOMPARE(rig.w.scope.read(toastsProvider).serial() != serial, toast);
    if (layers > 0)
      QCOMPARE(e.slide().layers.first().aspect, 320.0 / 240.0);
  }

  // Drawing: strokes in the editor's colour and width, points kept on the stage, undo newest
  // first; colour and width stay across slides.
  void drawing()
  {
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    QVERIFY(!e.canUndo());
    e.addSticker(u"🙂"_s);
    // Taking up the pen also drops the selection the sticker had.
    e.tool(u"draw"_s);
    QCOMPARE(e.modeName(), u"draw"_s);
    QCOMPARE(e.selectedText(), -1);
    e.setDrawColor(QColor(0xFF3B30));
    // Widths are held at 28 at most.
    e.setDrawWidth(40);
    QCOMPARE(e.drawWidth(), 28.0);
    e.strokeStart(QPointF(100, 100), QSizeF(400, 800));
    e.strokeAppend(QPointF(-50, 900), QSizeF(400, 800));
    // Changes the width for strokes begun later; the first keeps its 28.
    e.setDrawWidth(10);
    // A stroke of a single point counts as a stroke and can be undone.
    e.strokeStart(QPointF(200, 400), QSizeF(400, 800));
    QVERIFY(e.canUndo());
    const QList<StoryStroke>& strokes = e.slide().style->strokes;
    QCOMPARE(strokes.size(), 2);
    // Points are stored flat, x then y, as shares of the stage: 100 / 400 and 100 / 800, then -50
    // and 900 held at the edges 0 and 1.
    QCOMPARE(strokes.at(0).points, (QList<qreal>{0.25, 0.125, 0, 1}));
    QCOMPARE(strokes.at(0).color, QRgb(0xFFFF3B30));
    QCOMPARE(strokes.at(0).width, 28.0);
    QCOMPARE(strokes.at(1).width, 10.0);
    e.undoStroke();
    QCOMPARE(e.slide().style->strokes.size(), 1);
    QCOMPARE(e.slide().style->strokes.first().width, 28.0);
    e.undoStroke();
    QVERIFY(!e.canUndo());
    // With no strokes left, undo does nothing; it must not reach for the sticker, which the next
    // line finds still there.
    e.undoStroke();
    QCOMPARE(e.slide().style->texts.size(), 1);
    e.endDrawing();
    QCOMPARE(e.modeName(), u"idle"_s);
    e.addTextCard();
    e.endText();
    QCOMPARE(e.drawColor(), QColor(0xFF3B30));
    QCOMPARE(e.drawWidth(), 10.0);
  }

  // Only the current slide's video plays; each video slide loops; players go with their
  // slides.
  void videos()
  {
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    rig.pick({video_, jpeg_, video_});
    QTRY_COMPARE(e.slideCount(), 3);
    // The photo between the videos makes no player, so players 0 and 1 belong to slides 0 and 2.
    QCOMPARE(rig.players.size(), 2);
    FakeVideoController* first = rig.players.at(0);
    FakeVideoController* second = rig.players.at(1);
    QVERIFY(first->looping);
    QVERIFY(second->looping);
    QCOMPARE(first->initialisations, 1);
    QVERIFY(first->isPlaying);
    QVERIFY(!second->isPlaying);
    QCOMPARE(e.player(), first);
    e.go(2);
    QVERIFY(!first->isPlaying);
    QVERIFY(second->isPlaying);
    e.go(1);
    QVERIFY(!first->isPlaying);
    QVERIFY(!second->isPlaying);
    // A photo slide has no player, so leaving the video has to pause it, not just hide it.
    QCOMPARE(e.player(), nullptr);
    e.go(2);
    e.removeSlide(2);
    // Waits for the player to go, as it may be freed a turn after its slide.
    QTRY_VERIFY(!rig.players.at(1));
    QCOMPARE(e.current(), 1);
    rig.editor.reset();
    QTRY_VERIFY(!rig.players.at(0));
  }

  void filtersAndFit()
  {
    EditorRig rig;
    StoryEditorModel& e = *rig.editor;
    // A text card takes no filter, so the style keeps none.
    e.setFilter(u"warm"_s);
    QCOMPARE(e.slide().style->filter, u"none"_s);
    rig.pick({jpeg_});
    QTRY_COMPARE(e.kind(), u"photo"_s);
    e.tool(u"filters"_s);
    QVERIFY(e.showFilters());
    e.setFilter(u"warm"_s);
    // An unknown filter name is ignored and warm stays.
    e.setFilter(u"sepia-of-doom"_s);
    QCOMPARE(e.slide().style->filter, u"warm"_s);
    // Switches between filling the stage and fitting into it; slides begin with cover set, so one
    // use turns it off.
    e.tool(u"fit"_s);
    QVERIFY(!e.slide().style->cover);
    QCOMPARE(e.filters().size(), 7);
    QCOMPARE(e.filterLabel(u"mono"_s), u"Mono"_s);
  }
};

// Returns what qExec does, the number of failed tests, so the calling program can add it to its
// own result; 0 means they passed.
int runStoryEditorTests(int argc, char** argv)
{
  TestStoryEditor tests;
  return QTest::qExec(&tests, argc, argv);
}

#include "tst_story_editor.moc"
