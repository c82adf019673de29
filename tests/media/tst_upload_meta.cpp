// Upload metadata: picture previews, covers in ID3 tags (built here, byte by byte), and video
// facts, first frames and compression through ffprobe and ffmpeg on clips made at test time.

#include "await.h"
#include "media/enrich_upload.h"
#include "media/id3.h"
#include "media/media_meta.h"
#include "media/video_facility.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorel;

namespace {

// Encodes in memory through a QBuffer, so no test picture has to exist on disk. The format name
// picks Qt's image writer: PNG keeps the pixels exact, JPG does not.
QByteArray encoded(const QImage& image, const char* format)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QByteArray picture(int w, int h, const char* format = "PNG", QColor colour = Qt::red)
{
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return encoded(image, format);
}

// Random pixels hardly compress, so the PNG stays near its raw size: a side of 200 gives about 200
// * 200 * 3 = 120000 bytes. audioCovers relies on that to exceed the preview limit. The fixed seed
// gives the same picture on each run, and the OR sets the top byte that Format_RGB32 expects to be
// 0xff.
QByteArray noise(int side)
{
  QImage image(side, side, QImage::Format_RGB32);
  QRandomGenerator gen(3);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      image.setPixel(x, y, gen.generate() | 0xff000000u);
  return encoded(image, "PNG");
}

// Undoes a preview's data URI. A wrong prefix or undecodable data gives a null image, whose size
// is 0x0, so the callers' size comparisons fail instead of passing by accident.
QImage fromUri(const QString& uri)
{
  const QString prefix = u"data:image/png;base64,"_s;
  if (!uri.startsWith(prefix))
    return {};
  return QImage::fromData(QByteArray::fromBase64(uri.mid(prefix.size()).toLatin1()), "PNG");
}

// Big-endian, as ID3 2.3 stores frame and extended header sizes: 1000 becomes 00 00 03 E8.
QByteArray be32(quint32 v)
{
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i)
    b[i] = char((v >> (24 - 8 * i)) & 0xff);
  return b;
}

// Seven bits per byte with the top bit clear, so a size can never look like an MPEG sync byte of
// 0xFF. 300 is 2 * 128 + 44 and becomes 00 00 02 2C. Only the low 28 bits of the value survive.
QByteArray syncSafe(quint32 v)
{
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i)
    b[i] = char((v >> (21 - 7 * i)) & 0x7f);
  return b;
}

/// An APIC frame body: encoding, MIME type, picture type, description, picture.
QByteArray apic(quint8 type, const QByteArray& image, quint8 encoding = 0,
                const QByteArray& description = "d")
{
  QByteArray body;
  body += char(encoding);
  body += "image/png";
  body += '\0';
  body += char(type);
  body += description;
  // Encodings 1 and 2 are UTF-16, where the description ends with a two-byte zero; the single-byte
  // encodings end with one. With the wrong count, the picture would start one byte off.
  body += encoding == 1 || encoding == 2 ? QByteArray(2, '\0') : QByteArray(1, '\0');
  body += image;
  return body;
}

QByteArray frame(int version, const QByteArray& id, const QByteArray& body)
{
  if (version == 2) {
    QByteArray size(3, '\0');
    size[0] = char((body.size() >> 16) & 0xff);
    size[1] = char((body.size() >> 8) & 0xff);
    size[2] = char(body.size() & 0xff);
    return id + size + body;
  }
  return id + (version == 4 ? syncSafe(quint32(body.size())) : be32(quint32(body.size()))) +
         QByteArray(2, '\0') + body;
}

// Puts the ten-byte header in front of the frames. The size it stores does not count the header.
// `declared` replaces the true size, so a test can make the tag claim more than it holds. In
// `flags`, 0x80 marks unsynchronisation and 0x40 an extended header.
QByteArray tag(int version, const QByteArray& frames, quint8 flags = 0,
               std::optional<quint32> declared = {})
{
  QByteArray out = "ID3";
  out += char(version);
  out += '\0';
  out += char(flags);
  out += syncSafe(declared.value_or(quint32(frames.size())));
  out += frames;
  return out;
}

/// 0xFF bytes followed by 0x00 after unsynchronisation (what a writer of such tags does).
QByteArray unsynchronise(const QByteArray& bytes)
{
  QByteArray out;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    out += bytes[i];
    if (quint8(bytes[i]) == 0xff)
      out += '\0';
  }
  return out;
}

bool haveTool(const QString& name)
{
  return !QStandardPaths::findExecutable(name).isEmpty();
}

// Runs ffmpeg and blocks until it ends. A program that cannot start, takes over a minute, crashes
// or exits with an error gives false. -nostdin keeps it from waiting on the terminal, and -y lets
// it replace an existing file without asking.
bool ffmpeg(const QStringList& args)
{
  QProcess p;
  p.start(u"ffmpeg"_s, QStringList{u"-nostdin"_s, u"-y"_s, u"-v"_s, u"error"_s} + args);
  return p.waitForFinished(60'000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

/// Makes a one-second clip with ffmpeg; `rotate` adds a display rotation (as phones record).
bool makeClip(const QString& path, int w, int h, int rotate = 0, int seconds = 1)
{
  // A rotated clip takes two runs: the first encodes an unrotated file, the second copies that
  // stream and adds the rotate tag. Nothing is encoded again, so the stored pixels stay w x h and
  // only the way they are shown turns.
  const QString plain = rotate ? path + u".plain.mp4"_s : path;
  // Ten frames per second, so a one-second clip has ten frames. Both sides must be even, because
  // yuv420p halves the colour planes in each direction.
  if (!ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=%1x%2:rate=10"_s.arg(w).arg(h), u"-t"_s,
               QString::number(seconds), u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"ultrafast"_s,
               u"-pix_fmt"_s, u"yuv420p"_s, plain}))
    return false;
  if (rotate && !ffmpeg({u"-i"_s, plain, u"-c"_s, u"copy"_s, u"-metadata:s:v:0"_s,
                         u"rotate=%1"_s.arg(rotate), path}))
    return false;
  return QFileInfo(path).size() > 0;
}

// Answers from `probe` and `fail` without running a program. Its one instance is shared by the
// test functions and keeps its values between them, so a test that depends on either field sets it
// first.
class FakeVideo : public VideoFacility
{
public:
  VideoProbe probe;
  bool fail = false;
  QCoro::Task<VideoProbe> mediaInfo(QString) override
  {
    // The co_return below makes this a coroutine, so the exception is kept in the task and comes
    // out where the task is awaited, not at the call.
    if (fail)
      throw VideoError("cannot read");
    co_return probe;
  }
  // Landscape 1920x1080 whatever `probe` says, rotation included. Tests that compare a preview's
  // shape with the facts have to allow for that.
  QCoro::Task<QByteArray> firstFrame(QString) override { co_return picture(1920, 1080, "JPG"); }
  QCoro::Task<QString> compress(QString, QSize) override
  {
    // Percentages, the second one beyond 100 on purpose: videoFailuresGiveNothing expects them to
    // arrive as 0.5 and 1.0.
    emit progress(50);
    emit progress(140);
    co_return QString();
  }
  void cancelCompression() override {}
};

} // namespace

// Qt Test runs the private slots in the order they are declared, on one object, and calls a test
// once per row of its _data function. The rows therefore share `dir_` and `fake_`. Files in `dir_`
// have their own names per test or are overwritten by the next row, and the folder goes when the
// object does.
class TstUploadMeta : public QObject
{
  Q_OBJECT

  QTemporaryDir dir_;
  FakeVideo fake_;

  // Waits for the coroutine to finish, so temporaries passed as `source` are still alive while it
  // works.
  std::optional<MediaMeta> meta(const MediaSource& source, VideoFacility& video)
  {
    return test::await(mediaMetaOf(source, &video));
  }

private slots:
  void picturePreviews_data()
  {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("preview");
    // The longer side becomes 24 and the other follows: 1000x500 gives 24x12, and 600x800 gives
    // 18x24. A small picture is enlarged, as 50x50 shows. For 2000x10 the short side would be
    // 0.12, so it is held at one pixel.
    QTest::newRow("landscape jpeg") << 1000 << 500 << "JPG"_ba << QSize(24, 12);
    QTest::newRow("portrait png") << 600 << 800 << "PNG"_ba << QSize(18, 24);
    QTest::newRow("square") << 50 << 50 << "PNG"_ba << QSize(24, 24);
    QTest::newRow("thin") << 2000 << 10 << "PNG"_ba << QSize(24, 1);
  }
  void picturePreviews()
  {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QByteArray, format);
    QFETCH(QSize, preview);
    const QByteArray bytes = picture(w, h, format.constData());
    // The name has no extension and the subtype is no real format, so the decoder has to go by the
    // bytes.
    const auto fromMemory = meta({.name = u"p"_s, .bytes = bytes, .mime = u"image/x"_s}, fake_);
    QVERIFY(fromMemory);
    QCOMPARE(fromMemory->width, w);
    QCOMPARE(fromMemory->height, h);
    QCOMPARE(fromUri(*fromMemory->preview).size(), preview);
    QVERIFY(!fromMemory->cover && !fromMemory->durationMs);

    // From a file, its type from its name (an empty type is none).
    const QString path = dir_.filePath(u"p."_s + QString::fromLatin1(format).toLower());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const auto fromFile =
        meta({.name = QFileInfo(path).fileName(), .path = path, .mime = QString()}, fake_);
    QVERIFY(fromFile);
    QCOMPARE(fromFile->preview, fromMemory->preview);
  }

  void nothingApplies_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mime");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("svg") << u"a.svg"_s << QString()
                         << "<svg xmlns='http://www.w3.org/2000/svg'/>"_ba;
    // The bytes are a valid PNG, so this row shows that the content is not examined when neither
    // name nor type says picture.
    QTest::newRow("unknown extension") << u"blob.qqq"_s << QString() << picture(10, 10);
    QTest::newRow("picture that does not decode")
        << u"a.png"_s << u"image/png"_s << "\x89PNG\r\n"_ba;
    QTest::newRow("empty picture") << u"a.jpg"_s << QString() << QByteArray();
    // The tag holds a complete front cover, so getting nothing here must come from the name or
    // type and not from a failed parse.
    QTest::newRow("voice note") << u"voice-1.m4a"_s << u"audio/mp4"_s
                                << tag(3, frame(3, "APIC", apic(3, picture(8, 8))));
    QTest::newRow("audio without tag") << u"a.mp3"_s << QString() << "not a tag at all"_ba;
    QTest::newRow("video in memory") << u"v.mp4"_s << QString() << "xx"_ba;
  }
  void nothingApplies()
  {
    QFETCH(QString, name);
    QFETCH(QString, mime);
    QFETCH(QByteArray, bytes);
    MediaSource source{.name = name, .bytes = bytes};
    // Leaves the type unset when the row has none. The empty but present type is covered by
    // picturePreviews.
    if (!mime.isEmpty())
      source.mime = mime;
    QVERIFY(!meta(source, fake_));
  }

  void uploadsGetTheirMeta()
  {
    // A picture: preview and size; what the upload had stays.
    const Upload photo{
        .name = u"photo.jpg"_s, .bytes = picture(1000, 500, "JPG"), .waveform = u"keep"_s};
    const Upload enriched = test::await(enrichUpload(photo, &fake_));
    QCOMPARE(enriched.width, 1000);
    QCOMPARE(enriched.height, 500);
    QCOMPARE(fromUri(*enriched.preview).size(), QSize(24, 12));
    QCOMPARE(enriched.waveform, u"keep"_s);
    QCOMPARE(enriched.bytes, photo.bytes);

    // A video on disk: its facts, its first frame as the cover and a preview of that frame.
    fake_.fail = false;
    // In order: width, height, rotation, file size, duration in milliseconds. The quarter turn
    // swaps the sides to 1080x1920, and 2500.4 rounds to 2500.
    fake_.probe = {1920, 1080, 90, 1234, 2500.4};
    const Upload clip{.name = u"clip.mp4"_s, .path = u"/x/clip.mp4"_s};
    const Upload video = test::await(enrichUpload(clip, &fake_));
    QCOMPARE(video.width, 1080);
    QCOMPARE(video.height, 1920);
    QCOMPARE(video.durationMs, 2500);
    QVERIFY(video.cover && !QImage::fromData(*video.cover).isNull());
    // The preview follows the fake's frame, which is landscape, and not the turned facts: 24 *
    // 1080 / 1920 = 13.5, rounded to 14.
    QCOMPARE(fromUri(*video.preview).size(), QSize(24, 14));

    // Nothing applies, the facility failed or there is none: the upload as it was.
    const Upload doc{.name = u"notes.qqq"_s, .bytes = "text"_ba};
    // Comparing the JSON checks the upload's stored fields in one go, not just the ones that
    // enrichment fills.
    QCOMPARE(test::await(enrichUpload(doc, &fake_)).toLocal().toJson(), doc.toLocal().toJson());
    QVERIFY(!test::await(enrichUpload(clip, nullptr)).preview);
    fake_.fail = true;
    const Upload failed = test::await(enrichUpload(clip, &fake_));
    QVERIFY(!failed.preview && !failed.width && !failed.cover);
  }

  // An empty expected cover stands for none. The covers are arbitrary bytes, which is enough
  // because id3Cover hands out the frame's content without decoding it.
  void id3Covers_data()
  {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("cover");
    // Contains FF 00 and FF EE, the sequences that unsynchronisation alters, so a reader that
    // restores too much or too little gives a different result.
    const QByteArray a = "AAAA\xff\x00\xff\xee"_ba;
    const QByteArray b = "BBBB"_ba;
    // Type 3 is the front cover. It wins although the type 0 picture comes first.
    QTest::newRow("front cover wins")
        << tag(3, frame(3, "TIT2", "\x00title"_ba) + frame(3, "APIC", apic(0, a)) +
                      frame(3, "APIC", apic(3, b)))
        << b;
    QTest::newRow("first picture without a front cover")
        << tag(3, frame(3, "APIC", apic(4, a)) + frame(3, "APIC", apic(5, b))) << a;
    // The description is FF FE 64 00, then 00 00. The zero pair has to be sought in steps of two:
    // a byte-wise search would match the second half of the letter and leave a stray zero before
    // the picture. The literal is split because "\xfed" would read as one escape.
    QTest::newRow("utf-16 description") << tag(3, frame(3, "APIC",
                                                        apic(3, b, 1,
                                                             "\xff\xfe"
                                                             "d\x00"_ba)))
                                        << b;
    // 2.2 has a three-letter picture format in place of the zero-terminated MIME type. The split
    // after \x03 keeps the following d from being taken as a hex digit.
    QTest::newRow("version 2.2") << tag(2, frame(2, "PIC",
                                                 "\x00PNG\x03"
                                                 "d\x00"_ba +
                                                     b))
                                 << b;
    QTest::newRow("version 2.4") << tag(4, frame(4, "APIC", apic(3, b))) << b;
    // The tag's size counts the added zeros, while the frame's size was taken before they went in.
    // FF 00 FF EE is stored as FF 00 00 FF 00 EE, so the pairs have to be restored before the
    // frames are walked.
    QTest::newRow("2.3 unsynchronised: pairs restored")
        << tag(3, unsynchronise(frame(3, "APIC", apic(3, a))), 0x80) << a;
    // The tag flag is set but the frame's own flags are zero, and the bytes were never altered, so
    // removing the zero after FF would damage the picture.
    QTest::newRow("2.4 flag: pairs kept")
        << tag(4, frame(4, "APIC", apic(3, a + "\x00"_ba)), 0x80) << a + "\x00"_ba;
    // In 2.3 the extended header's size leaves out its own four bytes: 4 + 6 = 10 bytes to skip.
    QTest::newRow("2.3 extended header")
        << tag(3, be32(6) + QByteArray(6, '\0') + frame(3, "APIC", apic(3, b)), 0x40) << b;
    // In 2.4 the size is sync-safe and includes itself: 4 + 2 = 6 bytes to skip. Treating it as in
    // 2.3 would land inside the first frame.
    QTest::newRow("2.4 extended header")
        << tag(4, syncSafe(6) + QByteArray(2, '\0') + frame(4, "APIC", apic(3, b)), 0x40) << b;
    // A zero where a frame id should start ends the walk. The front cover behind the padding must
    // not be reached, or it would win over the first picture.
    QTest::newRow("padding ends the frames")
        << tag(3,
               frame(3, "APIC", apic(0, a)) + QByteArray(30, '\0') + frame(3, "APIC", apic(3, b)))
        << a;
    // The second frame claims 1000 bytes and has two. The picture already found still counts.
    QTest::newRow("frame running past the tag")
        << tag(3, frame(3, "APIC", apic(0, a)) + "APIC"_ba + be32(1000) + "\0\0xx"_ba) << a;
    // Twenty bytes are exactly the tag header and the frame header, with nothing of the body.
    QTest::newRow("truncated file")
        << tag(3, frame(3, "APIC", apic(3, b))).left(20) << QByteArray();
    QTest::newRow("tag declaring more than the file")
        << tag(3, frame(3, "APIC", apic(3, b)), 0, 5000) << b;
    QTest::newRow("zero-sized frame") << tag(3, "APIC"_ba + be32(0) + "\0\0"_ba) << QByteArray();
    QTest::newRow("picture frame too short")
        << tag(3, frame(3, "APIC", "\x00im"_ba)) << QByteArray();
    QTest::newRow("no mime end") << tag(3, frame(3, "APIC", "\x00image/png"_ba)) << QByteArray();
    // As a signed 32-bit number this size is -16, which would pass a plain "not beyond the end"
    // check and move the reader backwards.
    QTest::newRow("huge extended header")
        << tag(3, be32(0xfffffff0) + frame(3, "APIC", apic(3, b)), 0x40) << QByteArray();
    // The sixteen declared bytes are present, so the version is what rules this tag out.
    QTest::newRow("version 5") << "ID3\x05\x00\x00\x00\x00\x00\x10"_ba + QByteArray(16, 'x')
                               << QByteArray();
    QTest::newRow("no tag") << "RIFF....WAVE"_ba << QByteArray();
  }
  void id3Covers()
  {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, cover);
    QCOMPARE(id3Cover(file).value_or(QByteArray()), cover);
  }

  void id3TagSizes()
  {
    // The result leaves out the ten header bytes. The next case is four times seven set bits, the
    // largest size the field can hold, and shows that the size is read without the body being
    // there.
    QCOMPARE(id3TagSize(tag(3, QByteArray(300, 'x'))), qint64(300));
    QCOMPARE(id3TagSize("ID3\x03\x00\x00\x7f\x7f\x7f\x7f"_ba), qint64(0x0fffffff));
    QCOMPARE(id3TagSize("ID3\x03\x00\x00\x00\x00"_ba), std::nullopt); // shorter than 10
    QCOMPARE(id3TagSize("ID4\x03\x00\x00\x00\x00\x00\x01"_ba), std::nullopt);
  }

  void hostileTagsNeverReadOutside()
  {
    // Mutations of a valid tag: every outcome is a picture or none, inside the bytes given
    // (the sanitizer build checks the reads).
    const QByteArray base =
        tag(3, frame(3, "TIT2", "\x00t"_ba) + frame(3, "APIC", apic(3, "XYZ")), 0xc0);
    // The fixed seed makes a failing round repeat on the next run.
    QRandomGenerator gen(11);
    for (int round = 0; round < 3000; ++round) {
      QByteArray bytes = base;
      const int edits = 1 + gen.bounded(4);
      for (int e = 0; e < edits; ++e)
        bytes[gen.bounded(int(bytes.size()))] = char(gen.bounded(256));
      // bounded() excludes its upper limit, so the + 1 lets the full length occur; zero bytes
      // occur as well.
      bytes.truncate(gen.bounded(int(bytes.size()) + 1));
      const auto cover = id3Cover(bytes);
      QVERIFY(!cover || cover->size() <= bytes.size());
    }
  }

  void audioCovers()
  {
    // A flat picture fits at 64 pixels.
    const QByteArray flat = tag(3, frame(3, "APIC", apic(3, picture(300, 200))));
    const auto plain = meta({.name = u"song.mp3"_s, .bytes = flat}, fake_);
    QVERIFY(plain && plain->preview);
    QCOMPARE(fromUri(*plain->preview).size(), QSize(64, 64));
    QVERIFY(!plain->width && !plain->cover);

    // Noise does not: the side steps down until the preview is at most 8000 characters.
    const QString path = dir_.filePath(u"noisy.mp3"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The bytes after the tag stand in for the audio that follows it in a real file.
    f.write(tag(3, frame(3, "APIC", apic(3, noise(200)))) + QByteArray(1000, 'a'));
    f.close();
    const auto noisy = meta({.name = u"noisy.mp3"_s, .path = path}, fake_);
    QVERIFY(noisy && noisy->preview);
    QVERIFY(noisy->preview->size() <= kMaxCoverPreview);
    const int side = fromUri(*noisy->preview).width();
    // Base64 turns three bytes into four characters, so 8000 characters hold about 6000 bytes of
    // PNG. Noise at 64x64 is some 12288 bytes raw. Which smaller side fits depends on how well the
    // scaled noise compresses, so the three are accepted alike.
    QVERIFY2(side == 52 || side == 40 || side == 32, qPrintable(QString::number(side)));
    // Confirms that 64 really was too large for this picture, so that the smaller side above was
    // needed.
    QVERIFY(!squarePng(noise(200), 64) || squarePng(noise(200), 64)->size() > kMaxCoverPreview);

    // A cover that is no picture, and a tag declaring more than 8 MiB: no cover.
    QVERIFY(!audioCover(
        {.name = u"a.mp3"_s, .bytes = tag(3, frame(3, "APIC", apic(3, "not an image")))}));
    const QString big = dir_.filePath(u"big.mp3"_s);
    QFile g(big);
    QVERIFY(g.open(QIODevice::WriteOnly));
    // One byte over the limit in the declared size alone; the picture in the file is small and
    // complete.
    g.write(tag(3, frame(3, "APIC", apic(3, picture(8, 8))), 0, quint32(kMaxId3Tag + 1)));
    g.close();
    QVERIFY(!audioCover({.name = u"big.mp3"_s, .path = big}));
  }

  void squareCrops()
  {
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // Paints x from 100 to 199, exactly the centred 100x100 square of this 300x100 picture. A crop
    // taken from the left edge would be blue.
    for (int y = 0; y < 100; ++y)
      for (int x = 100; x < 200; ++x)
        image.setPixel(x, y, qRgb(255, 0, 0));
    const QImage crop = fromUri(*squarePng(encoded(image, "PNG"), 32));
    QCOMPARE(crop.size(), QSize(32, 32));
    QCOMPARE(QColor(crop.pixel(16, 16)), QColor(Qt::red)); // the middle third
  }

  void boxes_data()
  {
    QTest::addColumn<QSize>("video");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QSize>("fitted");
    QTest::newRow("landscape 1080 to 720")
        << QSize(1920, 1080) << int(VideoSize::p720) << QSize(1280, 720);
    // The box turns with the video. Inside an unturned 1280x720 box, this one would shrink to
    // 405x720.
    QTest::newRow("portrait keeps its shape")
        << QSize(1080, 1920) << int(VideoSize::p720) << QSize(720, 1280);
    QTest::newRow("portrait to 480") << QSize(720, 1280) << int(VideoSize::p480) << QSize(360, 640);
    // The height is the limit: 1080 / 1500 = 0.72, and 2000 * 0.72 = 1440.
    QTest::newRow("4:3 into 16:9")
        << QSize(2000, 1500) << int(VideoSize::p1080) << QSize(1440, 1080);
    QTest::newRow("never larger") << QSize(320, 240) << int(VideoSize::p1080) << QSize(320, 240);
    // The width is the limit: 960 / 1001 brings 563 to about 539.9, which has to end as 540.
    // Cutting off the fraction would leave an odd 539.
    QTest::newRow("odd sides made even")
        << QSize(1001, 563) << int(VideoSize::p540) << QSize(960, 540);
    // QSize() is -1x-1, Qt's invalid size, and does not equal 0x0.
    QTest::newRow("no size") << QSize(0, 0) << int(VideoSize::p720) << QSize();
  }
  void boxes()
  {
    QFETCH(QSize, video);
    QFETCH(int, preset);
    QFETCH(QSize, fitted);
    QCOMPARE(fitInBox(video.width(), video.height(), presetBox(VideoSize(preset))), fitted);
  }

  void rotations()
  {
    // The % operator keeps the sign in C++, so -90 % 360 is still -90 and a full turn has to be
    // added to get 270.
    QCOMPARE(normalisedRotation(-90), 270);
    QCOMPARE(normalisedRotation(-270), 90);
    QCOMPARE(normalisedRotation(450), 90);
    QCOMPARE(normalisedRotation(-360), 0);
    QCOMPARE(presetBox(VideoSize::p540), QSize(960, 540));
  }

  // The stored size is 1920x1080 in each row. Quarter turns in either direction swap the sides; a
  // half turn does not.
  void videoFactsTurnWithTheRotation_data()
  {
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QSize>("size");
    QTest::newRow("90") << 90 << QSize(1080, 1920);
    QTest::newRow("-90") << -90 << QSize(1080, 1920);
    QTest::newRow("270") << 270 << QSize(1080, 1920);
    QTest::newRow("180") << 180 << QSize(1920, 1080);
    QTest::newRow("none") << 0 << QSize(1920, 1080);
  }
  void videoFactsTurnWithTheRotation()
  {
    QFETCH(int, rotation);
    QFETCH(QSize, size);
    fake_.fail = false;
    fake_.probe = {1920, 1080, rotation, 1234, 1500.6};
    const auto facts = test::await(nativeVideoInfo(fake_, u"/x.mp4"_s));
    QVERIFY(facts);
    QCOMPARE(QSize(facts->width, facts->height), size);
    // 1500.6 gives 1501, so the duration is rounded to the nearest millisecond and not cut off.
    QCOMPARE(facts->durationMs, 1501);
    QCOMPARE(facts->size, 1234);
    QVERIFY(facts->frame);
    QVERIFY(!test::await(nativeVideoInfo(fake_, u"/x.mp4"_s, false))->frame);
  }

  void videoFailuresGiveNothing()
  {
    fake_.fail = true;
    QVERIFY(!test::await(nativeVideoInfo(fake_, u"/x.mp4"_s)));
    QVERIFY(!meta({.name = u"x.mp4"_s, .path = u"/x.mp4"_s}, fake_));
    QList<double> seen;
    // `fail` is still set, yet the progress values show that compress() was reached: facts that
    // cannot be read do not by themselves stop a compression. The empty path it returns then
    // counts as no result.
    const auto none = test::await(compressVideo(
        fake_, u"/x.mp4"_s, [&](double p) { seen << p; }, VideoSize::p720));
    QVERIFY(!none); // an empty answer
    QCOMPARE(seen, (QList<double>{0.5, 1.0}));
  }

  void probesRead_data()
  {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("rotation");
    // The audio stream comes first, so the video has to be found by its codec_type and not by
    // position. The rotation stays -90 here, because parseProbe reports it as written. In the
    // other row it is a string in the tags. Duration and size are strings in both, the duration in
    // seconds.
    QTest::newRow("display matrix")
        << R"({"streams":[{"codec_type":"audio"},{"codec_type":"video","width":1920,"height":1080,
             "side_data_list":[{"side_data_type":"Display Matrix","rotation":-90}]}],
             "format":{"duration":"2.500000","size":"999"}})"_ba
        << -90;
    QTest::newRow("rotate tag")
        << R"({"streams":[{"codec_type":"video","width":1920,"height":1080,"tags":{"rotate":"90"}}],
             "format":{"duration":"2.5","size":"999"}})"_ba
        << 90;
  }
  void probesRead()
  {
    QFETCH(QByteArray, json);
    QFETCH(int, rotation);
    const VideoProbe probe = FfmpegVideoFacility::parseProbe(json);
    QCOMPARE(probe.width, 1920);
    QCOMPARE(probe.rotation, rotation);
    QCOMPARE(probe.durationMs, 2500.0);
    QCOMPARE(probe.size, 999);
    QVERIFY_THROWS_EXCEPTION(VideoError, FfmpegVideoFacility::parseProbe("{\"streams\":[]}"));
    QVERIFY_THROWS_EXCEPTION(VideoError, FfmpegVideoFacility::parseProbe("nonsense"));
  }

  void compressionCancels()
  {
    QVERIFY2(haveTool(u"ffmpeg"_s) && haveTool(u"ffprobe"_s),
             "ffmpeg and ffprobe come with scripts/install-deps.sh");
    const QString out = dir_.filePath(u"cancelled"_s);
    FfmpegVideoFacility video({.outputFolder = out});
    const QString clip = dir_.filePath(u"long.mp4"_s);
    // A full minute of video, so that ffmpeg is still busy when the second cancellation arrives.
    QVERIFY(makeClip(clip, 640, 480, 0, 60));

    // While the facts are read.
    auto early = compressVideo(video, clip, {}, VideoSize::p480);
    video.cancelCompression();
    QVERIFY(!test::await(std::move(early)));

    // While ffmpeg runs: the partial output goes too.
    QList<double> progress;
    auto running = compressVideo(
        video, clip, [&](double p) { progress << p; }, VideoSize::p480);
    // Runs the event loop until a file appears in the output folder, the sign that ffmpeg has
    // begun to write. Cancelling sooner would repeat the case above.
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(out).entryList(QDir::Files).isEmpty(), 20'000);
    video.cancelCompression();
    QVERIFY(!test::await(std::move(running)));
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList());
  }

  void realClips()
  {
    QVERIFY2(haveTool(u"ffmpeg"_s) && haveTool(u"ffprobe"_s),
             "ffmpeg and ffprobe come with scripts/install-deps.sh");
    FfmpegVideoFacility video({.outputFolder = dir_.filePath(u"out"_s)});
    const QString wide = dir_.filePath(u"wide.mp4"_s);
    const QString turned = dir_.filePath(u"turned.mp4"_s);
    QVERIFY(makeClip(wide, 320, 240));
    QVERIFY(makeClip(turned, 1280, 720, 90));

    const auto facts = test::await(nativeVideoInfo(video, wide));
    QVERIFY(facts);
    QCOMPARE(QSize(facts->width, facts->height), QSize(320, 240));
    // The tolerance of 100 ms is one frame at the clip's ten frames per second.
    QVERIFY(qAbs(facts->durationMs - 1000) <= 100);
    QCOMPARE(facts->size, QFileInfo(wide).size());
    QCOMPARE(QImage::fromData(*facts->frame).size(), QSize(320, 240));

    // Stored 1280x720, shown upright: facts, frame and preview are portrait.
    const auto upright = meta({.name = u"turned.mp4"_s, .path = turned}, video);
    QVERIFY(upright);
    QCOMPARE(upright->width, 720);
    QCOMPARE(upright->height, 1280);
    QCOMPARE(QImage::fromData(*upright->cover).size(), QSize(720, 1280));
    // 24 * 720 / 1280 = 13.5, rounded to 14.
    QCOMPARE(fromUri(*upright->preview).size(), QSize(14, 24));

    // Compressed into the 480 box turned the same way: 360x640, not squashed.
    QList<double> progress;
    const auto small = test::await(compressVideo(
        video, turned, [&](double p) { progress << p; }, VideoSize::p480));
    QVERIFY(small);
    QVERIFY(small->startsWith(dir_.filePath(u"out"_s)));
    // Probes the result itself, so the size comes from the file written and not from the one
    // requested. No frame is needed, hence the false.
    const auto smallFacts = test::await(nativeVideoInfo(video, *small, false));
    QVERIFY(smallFacts);
    QCOMPARE(QSize(smallFacts->width, smallFacts->height), QSize(360, 640));
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last(), 1.0);

    // A file ffprobe cannot read.
    const QString broken = dir_.filePath(u"broken.mp4"_s);
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'z'));
    f.close();
    // An unreadable and a missing file both end as an empty result; no VideoError may reach the
    // caller.
    QVERIFY(!test::await(nativeVideoInfo(video, broken)));
    QVERIFY(!meta({.name = u"broken.mp4"_s, .path = broken}, video));
    QVERIFY(!test::await(compressVideo(video, broken, {}, VideoSize::p720)));
    QVERIFY(!test::await(nativeVideoInfo(video, dir_.filePath(u"missing.mp4"_s))));
  }
};

// The guiless main creates a QCoreApplication, which gives QProcess and the coroutines an event
// loop without needing a display; QImage works without one. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstUploadMeta)
#include "tst_upload_meta.moc"
