// Photos made smaller before they are sent and tiny thumbnails: which types are compressed,
// the size estimates, orientation (EXIF of JPEG and WebP, HEIF's own), scaling to 2048,
// PNG kept for transparency, results kept only when smaller, HEIF decoding, and damaged,
// truncated or oversized pictures left as they are. Fixtures are encoded here (Qt, exiv2,
// libheif) into the test's temporary folder.
#include "await.h"
#include "media/image_compress.h"
#include "media/images/picture_decode.h"
#include "media/media_meta.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <exiv2/exiv2.hpp>
#include <libheif/heif.h>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

/// A busy picture (noise over a gradient) that JPEG cannot squeeze much at high quality.
QImage busy(int w, int h, bool alpha = false)
{
  // Both formats keep one pixel in 32 bits, so the loop can write whole rows as quint32. ARGB32 is
  // not premultiplied, which lets the qRgba() values go in as they are.
  QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // The fixed seed gives the same noise on each run. The tests compare encoded sizes, and these
  // must not change from one run to the next.
  QRandomGenerator random(7);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      // One random number serves the three colours of a pixel: bits 0 to 5 disturb red, bits 8 to
      // 13 green, and bits 16 to 23 are the whole of blue.
      const quint32 noise = random.generate();
      // With alpha, the left half is a quarter opaque (0x40) and the right half opaque, so the
      // picture really uses its alpha channel rather than merely having one.
      const int a = alpha ? (x < w / 2 ? 0x40 : 0xFF) : 0xFF;
      // x * 255 / w stays below 255 and the XOR touches only the low six bits, so red and green
      // stay within a byte while the gradient remains visible under the noise.
      line[x] = qRgba((x * 255 / w) ^ (noise & 0x3F), (y * 255 / h) ^ ((noise >> 8) & 0x3F),
                      (noise >> 16) & 0xFF, a);
    }
  }
  return image;
}

/// A w x h picture, red in its top-left quarter and blue elsewhere.
QImage marked(int w, int h)
{
  // For 80 x 40 the red part is x 0 to 39 and y 0 to 19. Being off centre on both axes, it shows
  // by its corner how the picture was turned or mirrored.
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::blue);
  for (int y = 0; y < h / 2; ++y)
    for (int x = 0; x < w / 2; ++x)
      image.setPixel(x, y, qRgb(255, 0, 0));
  return image;
}

// Encodes in memory; a quality of -1 leaves the choice to the format's writer. A failure is only
// logged here, so the tests that need the bytes check that they are not empty.
QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  if (!writer.write(image))
    qWarning() << "cannot encode" << format << writer.errorString();
  return out;
}

/// The bytes with the EXIF orientation set, written by exiv2.
QByteArray withOrientation(const QByteArray& bytes, int orientation)
{
  // Exiv2 works on an image held in memory here, so the changed file does not land in `bytes`; it
  // has to be read back through the image's io() below.
  auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()),
                                         long(bytes.size()));
  // The existing metadata is read first, so that writing it back changes the orientation and keeps
  // the rest.
  image->readMetadata();
  Exiv2::ExifData exif = image->exifData();
  // The tag is a 16-bit number in EXIF; the uint16_t makes exiv2 store it with that type.
  exif["Exif.Image.Orientation"] = uint16_t(orientation);
  image->setExifData(exif);
  image->writeMetadata();
  Exiv2::BasicIo& io = image->io();
  // Opening puts the read position back at the start, so the read below takes the whole rewritten
  // file.
  io.open();
  QByteArray out(int(io.size()), Qt::Uninitialized);
  io.read(reinterpret_cast<Exiv2::byte*>(out.data()), long(out.size()));
  io.close();
  return out;
}

// Output callback for heif_context_write(): `userdata` is the QByteArray that heic() passes there.
// It appends, so the result is right whether the file arrives in one piece or in several.
heif_error writeToArray(heif_context*, const void* data, size_t size, void* userdata)
{
  static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
  return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

/// A HEIC of the picture, stored with an HEIF orientation (irot/imir boxes).
QByteArray heic(const QImage& source, int orientation = 1)
{
  // RGB888 has three bytes a pixel in the order red, green, blue, the layout of libheif's
  // interleaved RGB plane, so rows can be copied without converting them.
  const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
  heif_context* context = heif_context_alloc();
  // Stays null when libheif has no HEVC encoder. The function then returns an empty array, which
  // orientations() reports as a fixture that could not be encoded.
  heif_encoder* encoder = nullptr;
  heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
  QByteArray out;
  if (encoder) {
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_image* image = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                      &image);
    heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    // Rows are copied one by one because the two sides may pad them differently: QImage aligns
    // rows to four bytes, while libheif reports its own stride. Only width * 3 bytes of each row
    // are pixels.
    for (int y = 0; y < rgb.height(); ++y)
      memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width() * 3));
    heif_encoding_options* options = heif_encoding_options_alloc();
    // heif_orientation uses the EXIF numbers 1 to 8. The pixels are encoded unturned and the turn
    // is only recorded: 6 asks the reader to turn them 90 degrees clockwise.
    options->image_orientation = heif_orientation(orientation);
    heif_context_encode_image(context, image, encoder, options, nullptr);
    heif_encoding_options_free(options);
    heif_image_release(image);
    heif_encoder_release(encoder);
    // The encoded picture belongs to the context, so it can still be written after the image and
    // the encoder were released, but not after the context is freed.
    heif_writer writer{1, writeToArray};
    heif_context_write(context, &writer, &out);
  }
  heif_context_free(context);
  return out;
}

// Where the red quarter of a marked() picture ends up once its orientation was applied.
enum class Corner
{
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight
};

/// Which corner of the picture is red.
std::optional<Corner> redCorner(const QImage& image)
{
  const int w = image.width();
  const int h = image.height();
  // The probes sit an eighth of each side in from the corners, well away from the border between
  // red and blue, which lossy encoding blurs. For 80 x 40 they are (10,5), (69,5), (10,34) and
  // (69,34), while the red ends at x 39 and y 19.
  const QList<std::pair<Corner, QPoint>> probes{
      {Corner::TopLeft, {w / 8, h / 8}},
      {Corner::TopRight, {w - 1 - w / 8, h / 8}},
      {Corner::BottomLeft, {w / 8, h - 1 - h / 8}},
      {Corner::BottomRight, {w - 1 - w / 8, h - 1 - h / 8}}};
  std::optional<Corner> found;
  for (const auto& [corner, point] : probes) {
    const QColor c = image.pixelColor(point);
    // Loose limits rather than pure red (255, 0, 0), since JPEG and HEVC shift the colours a
    // little.
    if (c.red() > 180 && c.blue() < 80) {
      if (found)
        return std::nullopt; // more than one
      found = corner;
    }
  }
  return found;
}

// Opening with WriteOnly empties a file of the same name, so the rows of badInput() can all use
// bad.jpg without seeing the bytes of the row before.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
  const QString path = dir.filePath(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly))
    file.write(bytes);
  return path;
}

} // namespace

// Lets the orientations table carry a Corner in a QVariant. The macro specialises a template of
// Qt, so it has to stand at global scope, after the enum.
Q_DECLARE_METATYPE(Corner)

class TestImageCompress : public QObject
{
  Q_OBJECT

  QTemporaryDir dir_;

private Q_SLOTS:
  // QtTest runs this before the other tests and skips them when it fails, so they can rely on the
  // folder being there.
  void initTestCase() { QVERIFY(dir_.isValid()); }

  // The type must match exactly, capitals included. HEIC is refused by this check, although
  // orientations() shows that compressPicture() itself takes HEIC bytes.
  void compressible_data()
  {
    QTest::addColumn<QString>("mime");
    QTest::addColumn<bool>("compressible");
    QTest::newRow("jpeg") << u"image/jpeg"_s << true;
    QTest::newRow("png") << u"image/png"_s << true;
    QTest::newRow("webp") << u"image/webp"_s << true;
    QTest::newRow("gif") << u"image/gif"_s << false;
    QTest::newRow("svg") << u"image/svg+xml"_s << false;
    QTest::newRow("heic") << u"image/heic"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("a video") << u"video/mp4"_s << false;
    QTest::newRow("case matters") << u"IMAGE/JPEG"_s << false;
  }

  void compressible()
  {
    QFETCH(QString, mime);
    QFETCH(bool, compressible);
    QCOMPARE(compressibleImage(mime), compressible);
  }

  void estimates_data()
  {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<qint64>("width"); // -1: none
    QTest::addColumn<qint64>("height");
    QTest::addColumn<qint64>("estimate");
    QTest::newRow("no dimensions: 35 %") << 1'000'000LL << -1LL << -1LL << 350'000LL;
    QTest::newRow("a zero side counts as none") << 1'000'000LL << 0LL << 800LL << 350'000LL;
    // The longer side goes to 2048, a factor of 2048 / 4000 = 0.512, which gives 2048 x 1536 =
    // 3,145,728 pixels. At 0.18 bytes each that is 566,231.
    QTest::newRow("4000 x 3000 scaled by 0.512") << 5'000'000LL << 4000LL << 3000LL << 566'231LL;
    // A million pixels at 0.18 would be 180,000 bytes, more than the picture has now, so the
    // estimate stops at 100,000.
    QTest::newRow("never above the bytes") << 100'000LL << 1000LL << 1000LL << 100'000LL;
    QTest::newRow("small picture: 0.18 a pixel") << 1'000'000LL << 1000LL << 1000LL << 180'000LL;
    QTest::newRow("portrait like landscape") << 5'000'000LL << 3000LL << 4000LL << 566'231LL;
  }

  void estimates()
  {
    QFETCH(qint64, bytes);
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    QFETCH(qint64, estimate);
    // Only negative numbers become "none". The 0 of the zero-side row reaches
    // estimateCompressedImage() as a real value, which must itself treat it as missing.
    auto opt = [](qint64 v) { return v < 0 ? std::nullopt : std::optional<qint64>(v); };
    QCOMPARE(estimateCompressedImage(bytes, opt(width), opt(height)), estimate);
  }

  void names_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("png");
    QTest::addColumn<QString>("result");
    QTest::newRow("webp becomes jpg") << u"photo.webp"_s << false << u"photo.jpg"_s;
    QTest::newRow("last extension only") << u"a.b.jpeg"_s << false << u"a.b.jpg"_s;
    QTest::newRow("no dot: appended") << u"photo"_s << false << u"photo.jpg"_s;
    // A dot at the very start does not begin an extension; otherwise the whole name would be
    // replaced and only ".jpg" remain.
    QTest::newRow("leading dot kept") << u".hidden"_s << false << u".hidden.jpg"_s;
    QTest::newRow("png") << u"shot.PNG"_s << true << u"shot.png"_s;
  }

  void names()
  {
    QFETCH(QString, name);
    QFETCH(bool, png);
    QFETCH(QString, result);
    QCOMPARE(compressedName(name, png), result);
  }

  void compressesPhotos_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");     // of the result; empty: the upload comes back as given
    QTest::addColumn<QString>("result"); // name
    QTest::addColumn<QString>("mime");
    QTest::newRow("4032 x 3024 JPEG to 2048 x 1536")
        << u"IMG_1.jpg"_s << encoded(busy(4032, 3024), "jpeg", 95) << QSize(2048, 1536)
        << u"IMG_1.jpg"_s << u"image/jpeg"_s;
    QTest::newRow("portrait 3024 x 4032 to 1536 x 2048")
        << u"tall.jpeg"_s << encoded(busy(3024, 4032), "jpeg", 95) << QSize(1536, 2048)
        << u"tall.jpg"_s << u"image/jpeg"_s;
    // Both sides are under 2048, so the pixel size stays and the saving comes from the encoding
    // alone. Quality 100 on noise makes the WebP large enough for the JPEG to be smaller.
    QTest::newRow("WebP sent as JPEG") << u"shot.webp"_s << encoded(busy(1600, 1200), "webp", 100)
                                       << QSize(1600, 1200) << u"shot.jpg"_s << u"image/jpeg"_s;
    // 1000 * 2048 / 3000 is 682.67, rounded to 683. The name has no extension, so ".png" is
    // appended.
    QTest::newRow("transparency stays PNG")
        << u"screen"_s << encoded(busy(3000, 1000, true), "png") << QSize(2048, 683)
        << u"screen.png"_s << u"image/png"_s;
    // Quality 20 has already squeezed the photo so far that encoding it again does not pay; the
    // empty size tells the test to expect the upload as given.
    QTest::newRow("already small: unchanged")
        << u"small.jpg"_s << encoded(busy(800, 600), "jpeg", 20) << QSize() << QString()
        << QString();
  }

  void compressesPhotos()
  {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QString, result);
    QFETCH(QString, mime);
    QVERIFY(!bytes.isEmpty());
    const QString path = write(dir_, name, bytes);
    // The made-up type cannot pass for a result: the type checked below must have been set by
    // compressImage().
    const Upload given{.name = name, .path = path, .mime = u"image/x-given"_s};
    const Upload out = test::await(compressImage(given));
    if (size.isEmpty()) {
      QCOMPARE(out.name, name);
      QCOMPARE(out.path, std::optional<QString>(path));
      QVERIFY(!out.bytes);
      return;
    }
    QCOMPARE(out.name, result);
    QCOMPARE(out.mime, std::optional<QString>(mime));
    // A compressed upload carries its bytes and no path any more; if the path stayed, it would
    // still point to the large original.
    QVERIFY(!out.path);
    QVERIFY(out.bytes);
    QVERIFY(out.bytes->size() < bytes.size());
    QVERIFY(!out.width && !out.height && !out.preview); // left for the enrichment
    const QImage back = QImage::fromData(*out.bytes);
    QCOMPARE(back.size(), size);
    QCOMPARE(back.hasAlphaChannel(), mime == u"image/png"_s);
    // Re-encoded photos carry no EXIF.
    QCOMPARE(exifOrientation(*out.bytes), 1);
    // An orientation of 1 alone would also fit a picture whose EXIF says "upright", so the bytes
    // are searched for the EXIF block's own marker as well.
    QVERIFY(!out.bytes->contains("Exif"));
  }

  void orientations_data()
  {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<Corner>("red");
    const QByteArray jpeg = encoded(marked(80, 40), "jpeg", 95);
    // The red corner for orientations 1 to 8, at index o - 1. Orientations 5 to 8 also swap the
    // sides, so size and corner together differ for each of the eight: 2 and 6 both end top right,
    // but as 80 x 40 and 40 x 80.
    const QList<Corner> corners{Corner::TopLeft,     Corner::TopRight,  Corner::BottomRight,
                                Corner::BottomLeft,  Corner::TopLeft,   Corner::TopRight,
                                Corner::BottomRight, Corner::BottomLeft};
    for (int o = 1; o <= 8; ++o)
      QTest::addRow("JPEG orientation %d", o)
          << withOrientation(jpeg, o) << (o >= 5 ? QSize(40, 80) : QSize(80, 40)) << corners[o - 1];
    QTest::newRow("WebP orientation 6") << withOrientation(encoded(marked(80, 40), "webp", 95), 6)
                                        << QSize(40, 80) << Corner::TopRight;
    QTest::newRow("WebP without EXIF")
        << encoded(marked(80, 40), "webp", 95) << QSize(80, 40) << Corner::TopLeft;
    QTest::newRow("HEIC turned 90 clockwise")
        << heic(marked(80, 40), 6) << QSize(40, 80) << Corner::TopRight;
    QTest::newRow("HEIC turned 270 clockwise")
        << heic(marked(80, 40), 8) << QSize(40, 80) << Corner::BottomLeft;
  }

  void orientations()
  {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, shown);
    QFETCH(Corner, red);
    QVERIFY2(!bytes.isEmpty(), "the fixture could not be encoded");
    // Called on the bytes directly, without an Upload, so that HEIC goes the same way as JPEG and
    // WebP.
    const std::optional<CompressedPicture> picture = compressPicture(bytes);
    QVERIFY(picture);
    QVERIFY(!picture->png);
    const QImage back = QImage::fromData(picture->bytes);
    // QImage::fromData() does not apply an EXIF orientation, so size and corner only match when
    // the pixels themselves were turned.
    QCOMPARE(back.size(), shown);
    QCOMPARE(redCorner(back), std::optional<Corner>(red));
  }

  void thumbs_data()
  {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size"); // empty: none
    QTest::newRow("60 x 40 enlarged to 120 x 80")
        << encoded(marked(60, 40), "png") << QSize(120, 80);
    // 1080 * 120 / 1920 is 67.5, which may round either way; thumbs() therefore allows the width
    // one pixel of difference.
    QTest::newRow("1080 x 1920: 120 high")
        << encoded(marked(1080, 1920), "jpeg", 90) << QSize(68, 120);
    // Stored as 80 x 40 but shown as 40 x 80, so the thumbnail is upright: 120 high and 60 wide.
    QTest::newRow("HEIC turned: 60 x 120") << heic(marked(80, 40), 6) << QSize(60, 120);
    QTest::newRow("not a picture") << QByteArray("plain words, no picture") << QSize();
    QTest::newRow("nothing") << QByteArray() << QSize();
  }

  void thumbs()
  {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    const std::optional<QString> uri = test::await(thumbDataUri(bytes));
    if (size.isEmpty()) {
      QVERIFY(!uri);
      return;
    }
    QVERIFY(uri);
    const QString prefix = u"data:image/jpeg;base64,"_s;
    QVERIFY(uri->startsWith(prefix));
    // By default fromBase64() skips characters that do not belong. With this option a malformed
    // text gives an empty array, and loading the JPEG below fails.
    const QByteArray jpeg = QByteArray::fromBase64(uri->mid(prefix.size()).toLatin1(),
                                                   QByteArray::AbortOnBase64DecodingErrors);
    QImage back;
    QVERIFY(back.loadFromData(jpeg, "JPEG"));
    QCOMPARE(back.height(), size.height());
    QVERIFY2(std::abs(back.width() - size.width()) <= 1, qPrintable(QString::number(back.width())));
  }

  void heifPreviews()
  {
    // What the enrichment of a HEIC upload reads: its shown size and a tiny preview.
    const QByteArray bytes = heic(marked(80, 40), 6);
    QVERIFY(isHeif(bytes));
    QVERIFY(!isHeif(encoded(marked(80, 40), "jpeg")));
    const std::optional<TinyPreview> tiny = tinyPng(bytes);
    QVERIFY(tiny);
    QCOMPARE(tiny->size, QSize(40, 80));
    QVERIFY(tiny->dataUri.startsWith(u"data:image/png;base64,"_s));
    // A HEIC too large to decode gives nothing.
    QVERIFY(decodeHeif(bytes, 40 * 80 - 1).isNull());
    // The limit counts pixels and is inclusive: the picture has 40 * 80 = 3200, so 3200 decodes it
    // and 3199 does not.
    QCOMPARE(decodeHeif(bytes, 40 * 80).size(), QSize(40, 80));
  }

  void badInput_data()
  {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray jpeg = encoded(busy(1200, 900), "jpeg", 95);
    QTest::newRow("zero bytes") << QByteArray();
    QTest::newRow("not a picture") << QByteArray(4096, 'x');
    QTest::newRow("truncated JPEG") << jpeg.left(jpeg.size() / 2);
    QTest::newRow("truncated PNG") << encoded(busy(600, 400), "png").left(20'000);
    QTest::newRow("truncated WebP") << encoded(busy(600, 400), "webp", 100).left(5'000);
    QTest::newRow("truncated HEIC") << heic(busy(256, 256)).left(400);
    // A JPEG whose frame header claims 60000 x 60000: no pixels are allocated for it.
    QByteArray bomb = jpeg;
    // FF C0 starts the frame header of a baseline JPEG. Two bytes of length and one of precision
    // follow the marker, so the height is at offsets 5 and 6 and the width at 7 and 8, high byte
    // first: EA 60 is 60000.
    const qsizetype sof = bomb.indexOf(QByteArrayView("\xFF\xC0", 2));
    if (sof >= 0) {
      bomb[sof + 5] = char(0xEA); // height 60000
      bomb[sof + 6] = char(0x60);
      bomb[sof + 7] = char(0xEA); // width 60000
      bomb[sof + 8] = char(0x60);
    }
    QTest::newRow("picture bomb") << bomb;
  }

  void badInput()
  {
    QFETCH(QByteArray, bytes);
    const QString path = write(dir_, u"bad.jpg"_s, bytes);
    const Upload given{.name = u"bad.jpg"_s, .path = path, .mime = u"image/jpeg"_s};
    // The same bytes go through three ways in: the upload comes back with its path and no bytes,
    // the thumbnail is none, and the decoder gives a null picture.
    const Upload out = test::await(compressImage(given));
    QCOMPARE(out.name, given.name);
    QCOMPARE(out.path, given.path);
    QVERIFY(!out.bytes);
    QVERIFY(!test::await(thumbDataUri(bytes)));
    QVERIFY(decodeOriented(bytes).isNull());
  }

  void goneFilesComeBackUnchanged()
  {
    const Upload given{.name = u"gone.jpg"_s, .path = dir_.filePath(u"gone.jpg"_s)};
    // Has to come before the call that logs. It also makes the warning part of the test, which
    // fails if no such message appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"image compress: "_s));
    const Upload out = test::await(compressImage(given));
    QCOMPARE(out.name, given.name);
    QCOMPARE(out.path, given.path);
  }

  void bytesInMemory()
  {
    const QByteArray bytes = encoded(busy(2500, 1000), "jpeg", 95);
    const Upload given{.name = u"pasted.jpg"_s, .bytes = bytes, .mime = u"image/jpeg"_s};
    const Upload out = test::await(compressImage(given));
    QVERIFY(out.bytes && out.bytes->size() < bytes.size());
    // 1000 * 2048 / 2500 is 819.2, rounded to 819.
    QCOMPARE(QImage::fromData(*out.bytes).size(), QSize(2048, 819));
  }
};

// QImage needs no window system, so the tests run on a plain QCoreApplication, also on machines
// without a display.
QTEST_GUILESS_MAIN(TestImageCompress)
#include "tst_image_compress.moc"
