// Picking one picture: the MIME table by extension, HEIC and HEIF converted to PNG (in memory,
// scaled down to 2048 pixels wide, never up) on a worker, undecodable or oversized HEIC
// answering none as a dismissal does, and a picker that fails or a file that cannot be read
// reaching the caller. HEIC fixtures are encoded here by libheif into the test's temporary
// folder; the picker is the test's own in place of the window's dialog.

#include "await.h"
#include "base/scope.h"
#include "heic_fixture.h"
#include "kit/file_picker.h"
#include "media/pick_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// Answers every request for a picture with `answer`, or throws when `broken`.
class TestPicker : public FilePicker
{
public:
  std::optional<QUrl> answer;
  bool broken = false;
  int asked = 0;

  QCoro::Task<std::optional<QUrl>> pickImageFile() override
  {
    ++asked;
    if (broken)
      throw std::runtime_error("no file dialog");
    const std::optional<QUrl> picked = answer; // a copy: the answer stays for the next pick
    co_return picked;
  }
};

QSize pngSize(const QByteArray& png)
{
  QByteArray bytes = png;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  return reader.size();
}

} // namespace

class TestPickImage : public QObject
{
  Q_OBJECT

private:
  QTemporaryDir dir_;

  QString write(const QString& name, const QByteArray& bytes)
  {
    QFile file(dir_.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      return {};
    return file.fileName();
  }

private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void mimeByExtension_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mime");
    QTest::addColumn<bool>("heif");
    QTest::newRow("jpg") << u"photo.jpg"_s << u"image/jpeg"_s << false;
    QTest::newRow("JPEG in capitals") << u"PHOTO.JPEG"_s << u"image/jpeg"_s << false;
    QTest::newRow("png") << u"shot.Png"_s << u"image/png"_s << false;
    QTest::newRow("gif") << u"cat.gif"_s << u"image/gif"_s << false;
    QTest::newRow("webp") << u"a.b.webp"_s << u"image/webp"_s << false;
    QTest::newRow("unknown") << u"drawing.xyz"_s << u"image/jpeg"_s << false;
    QTest::newRow("no extension") << u"picture"_s << u"image/jpeg"_s << false;
    QTest::newRow("HEIC in capitals") << u"IMG_0001.HEIC"_s << u"image/jpeg"_s << true;
    QTest::newRow("heif") << u"x.heif"_s << u"image/jpeg"_s << true;
    QTest::newRow("heic only in the middle") << u"x.heic.jpg"_s << u"image/jpeg"_s << false;
  }

  void mimeByExtension()
  {
    QFETCH(QString, name);
    QFETCH(QString, mime);
    QFETCH(bool, heif);
    QCOMPARE(pickedImageMime(name), mime);
    QCOMPARE(isHeifName(name), heif);
  }

  // A picked file that is not HEIC goes by its path, with its own name, no bytes.
  void plainFileByPath_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mime");
    QTest::newRow("jpg") << u"holiday.JPG"_s << u"image/jpeg"_s;
    QTest::newRow("gif") << u"dance.gif"_s << u"image/gif"_s;
    QTest::newRow("unknown") << u"scan.tiff2"_s << u"image/jpeg"_s;
  }

  void plainFileByPath()
  {
    QFETCH(QString, name);
    QFETCH(QString, mime);
    const QString path = write(name, "not read at all");
    QVERIFY(!path.isEmpty());
    Scope scope;
    auto& picker = scope.override(filePickerProvider, std::make_unique<TestPicker>());
    picker.answer = QUrl::fromLocalFile(path);
    const std::optional<Upload> upload = await(pickImage(scope));
    QCOMPARE(picker.asked, 1);
    QVERIFY(upload);
    QCOMPARE(upload->name, name);
    QCOMPARE(upload->path, std::optional<QString>(QFileInfo(path).absoluteFilePath()));
    QVERIFY(!upload->bytes);
    QCOMPARE(upload->mime, std::optional<QString>(mime));
  }

  // HEIC and HEIF come back as PNG in memory named after the file, 2048 wide at most.
  void heicToPng_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QString>("uploadName");
    QTest::newRow("wide HEIC in capitals")
        << u"IMG_2040.HEIC"_s << QSize(2560, 1280) << QSize(2048, 1024) << u"IMG_2040.png"_s;
    QTest::newRow("narrow heif keeps its size")
        << u"small.photo.heif"_s << QSize(640, 480) << QSize(640, 480) << u"small.photo.png"_s;
    QTest::newRow("exactly 2048") << u"edge.heic"_s << QSize(2048, 512) << QSize(2048, 512)
                                  << u"edge.png"_s;
  }

  void heicToPng()
  {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QSize, shown);
    QFETCH(QString, uploadName);
    const QByteArray heic = encodeHeic(quarteredPicture(size.width(), size.height()));
    if (heic.isEmpty())
      QSKIP("this libheif has no HEVC encoder");
    const QString path = write(name, heic);
    Scope scope;
    auto& picker = scope.override(filePickerProvider, std::make_unique<TestPicker>());
    picker.answer = QUrl::fromLocalFile(path);
    auto picking = pickImage(scope);
    // The decode runs on a worker: the task is still waiting when the call returns.
    QVERIFY(!picking.isReady());
    const std::optional<Upload> upload = await(std::move(picking));
    QVERIFY(upload);
    QCOMPARE(upload->name, uploadName);
    QVERIFY(!upload->path);
    QVERIFY(upload->bytes);
    QCOMPARE(upload->mime, std::optional<QString>(u"image/png"_s));
    QVERIFY(upload->bytes->startsWith("\x89PNG\r\n\x1a\n"));
    QCOMPARE(pngSize(*upload->bytes), shown);
    // The picture itself survived: red top left, blue bottom right.
    const QImage png = QImage::fromData(*upload->bytes, "png");
    const QColor topLeft = png.pixelColor(shown.width() / 8, shown.height() / 8);
    const QColor bottomRight = png.pixelColor(shown.width() * 7 / 8, shown.height() / 2 + 4);
    QVERIFY2(topLeft.red() > 200 && topLeft.blue() < 60, qPrintable(topLeft.name()));
    QVERIFY2(bottomRight.blue() > 200 && bottomRight.red() < 60, qPrintable(bottomRight.name()));
  }

  // Nothing to send: a dismissed dialog, a HEIC that does not decode, or one with more pixels
  // than a decode may take.
  void answersNone_data()
  {
    QTest::addColumn<QString>("how");
    QTest::newRow("dismissed") << u"dismissed"_s;
    QTest::newRow("damaged HEIC") << u"damaged"_s;
    QTest::newRow("no picture named heic") << u"text"_s;
  }

  void answersNone()
  {
    QFETCH(QString, how);
    Scope scope;
    auto& picker = scope.override(filePickerProvider, std::make_unique<TestPicker>());
    if (how == u"damaged") {
      QByteArray heic = encodeHeic(quarteredPicture(320, 240));
      if (heic.isEmpty())
        QSKIP("this libheif has no HEVC encoder");
      // The header stays (it is still taken for HEIF), the coded picture is cut away.
      heic.truncate(heic.size() / 3);
      picker.answer = QUrl::fromLocalFile(write(u"cut.heic"_s, heic));
    } else if (how == u"text") {
      picker.answer = QUrl::fromLocalFile(write(u"notes.HEIF"_s, "plain words"));
    }
    QVERIFY(!await(pickImage(scope)));
    QCOMPARE(picker.asked, 1);
  }

  void oversizedIsNone()
  {
    const QByteArray heic = encodeHeic(quarteredPicture(400, 300));
    if (heic.isEmpty())
      QSKIP("this libheif has no HEVC encoder");
    QVERIFY(pictureToPng(heic, kPickedPngWidth, 400 * 300));
    QCOMPARE(pictureToPng(heic, kPickedPngWidth, 400 * 300 - 1), std::optional<QByteArray>());
  }

  // The picker's own failure and an unreadable file reach the caller.
  void failuresReachTheCaller()
  {
    Scope scope;
    auto& picker = scope.override(filePickerProvider, std::make_unique<TestPicker>());
    picker.broken = true;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(pickImage(scope)));
    picker.broken = false;
    picker.answer = QUrl::fromLocalFile(dir_.filePath(u"gone.heic"_s));
    QVERIFY_THROWS_EXCEPTION(UploadFailed, await(pickImage(scope)));
    picker.answer = QUrl(u"https://example.org/a.jpg"_s);
    QVERIFY_THROWS_EXCEPTION(UploadFailed, await(pickImage(scope)));
  }
};

QTEST_GUILESS_MAIN(TestPickImage)
#include "tst_pick_image.moc"
