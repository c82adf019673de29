// The attachment views' rules: which view an attachment gets and the values it shows, the box
// of a single picture or video, the album's rows and grid, the story answer's card, and bad
// input of every kind (missing, negative or mistyped sizes, no MIME type, an address that is
// no text, previews that do not decode).

#include "features/chat/attachment_view.h"
#include "features/media/media_item.h"
#include "l10n/s.h"
#include "media/preview_bytes.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

#include <numeric>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::chat;

namespace {

// Stands in for the address of the signed-in server. Expected addresses further down spell it out
// in full, so a change here has to be made there as well.
const QString kServer = u"https://chat.example"_s;

QString absolute(const QString& url)
{
  return url.isEmpty() || url.startsWith(u"http") ? url : kServer + url;
}

/// A small real picture as a "data:image/png;base64," address.
QString pngPreview()
{
  // Built in memory so the test needs no picture file. The pixels are filled because a QImage made
  // from a size alone holds uninitialised data.
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The format has to be named, as a buffer has no file suffix from which QImage could work it
  // out.
  image.save(&buffer, "PNG");
  return u"data:image/png;base64,"_s + QString::fromLatin1(bytes.toBase64());
}

// An invalid QVariant leaves its key out of the map, which lets a data row tell a missing size
// from a size of zero. The MIME type is a picture's; videoBox() overwrites it.
QVariantMap sized(const QVariant& width, const QVariant& height)
{
  QVariantMap m{{u"mime"_s, u"image/jpeg"_s}};
  if (width.isValid())
    m.insert(u"width"_s, width);
  if (height.isValid())
    m.insert(u"height"_s, height);
  return m;
}

} // namespace

// Qt Test runs each test slot once per row of the slot with the same name plus "_data", and a slot
// without such a partner, like tiles(), once. The pairing is by name, so both slots have to be
// renamed together.
class TestAttachmentView : public QObject
{
  Q_OBJECT

private slots:
  // The view each type gets, in and outside a room.
  void choice_data()
  {
    // Columns come before rows, and each row streams its values in column order with exactly the
    // declared types. That is why text is written with _s and why QFETCH repeats the same type and
    // name.
    QTest::addColumn<QVariantMap>("attachment");
    QTest::addColumn<bool>("inRoom");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("opens");

    // Id and address stay the same from row to row, so a different result can come only from the
    // MIME type or from the room.
    const auto a = [](const QString& mime) {
      return QVariantMap{{u"id"_s, 5}, {u"url"_s, u"/f/5"_s}, {u"mime"_s, mime}};
    };
    QTest::newRow("jpeg in a room") << a(u"image/jpeg"_s) << true << u"image"_s << true;
    QTest::newRow("png outside a room") << a(u"image/png"_s) << false << u"image"_s << false;
    // An "image/" prefix is not enough to be shown as a picture: this type and the Photoshop one
    // below both carry it and still end up as files.
    QTest::newRow("svg is a file") << a(u"image/svg+xml"_s) << true << u"file"_s << false;
    QTest::newRow("photoshop is a file")
        << a(u"image/vnd.adobe.photoshop"_s) << true << u"file"_s << false;
    QTest::newRow("video in a room") << a(u"video/mp4"_s) << true << u"video"_s << true;
    // Outside a room a video falls back to a file card, while the PNG above keeps its picture view
    // and merely does not open.
    QTest::newRow("video outside a room") << a(u"video/mp4"_s) << false << u"file"_s << false;
    QTest::newRow("voice") << QVariantMap{{u"mime"_s, u"audio/ogg"_s},
                                          {u"name"_s, u"voice-1.ogg"_s}}
                           << true << u"audio"_s << false;
    QTest::newRow("music outside a room") << a(u"audio/mpeg"_s) << false << u"audio"_s << false;
    QTest::newRow("pdf") << a(u"application/pdf"_s) << true << u"file"_s << false;
    QTest::newRow("no mime") << QVariantMap{{u"id"_s, 5}, {u"url"_s, u"/f/5"_s}} << true
                             << u"file"_s << false;
    // A number where the MIME type should be has to give the same result as no type at all.
    QTest::newRow("mime not text") << QVariantMap{{u"mime"_s, 7}} << true << u"file"_s << false;
    QTest::newRow("empty map") << QVariantMap{} << false << u"file"_s << false;
  }
  void choice()
  {
    QFETCH(QVariantMap, attachment);
    QFETCH(bool, inRoom);
    QFETCH(QString, kind);
    QFETCH(bool, opens);
    PreviewCache previews;
    // Room and seq are left unset here, which is what "outside a room" means to the chooser. For a
    // video the room alone is enough to get the video view, as videoBox() passes no seq.
    AttachmentPlace at{.authorName = u"Sara"_s};
    if (inRoom) {
      at.roomId = 7;
      at.seq = 12;
    }
    const AttachmentChoice c = chooseAttachmentView(attachment, at, absolute, SEn(), &previews);
    QCOMPARE(c.kind, kind);
    QCOMPARE(c.opens, opens);
    // The attachment comes back as it went in, mistyped values included; nothing is repaired or
    // dropped on the way.
    QCOMPARE(c.attachment, attachment);
    // Pictures and videos get the fixed width of 325. Audio and file cards have no box, and their
    // width stays 0.
    const bool box = kind == u"image" || kind == u"video";
    QCOMPARE(c.width, box ? 325.0 : 0.0);
  }

  // Addresses are made absolute; without a repository they stay empty.
  void addresses_data()
  {
    // The column holds a QVariant, not a QString, so that a row can carry a missing address or a
    // value of the wrong type.
    QTest::addColumn<QVariant>("url");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("expected");
    QTest::newRow("relative") << QVariant(u"/media/a.png"_s) << true
                              << u"https://chat.example/media/a.png"_s;
    QTest::newRow("absolute") << QVariant(u"https://cdn.example/a.png"_s) << true
                              << u"https://cdn.example/a.png"_s;
    QTest::newRow("missing") << QVariant() << true << QString();
    QTest::newRow("not text") << QVariant(42) << true << QString();
    QTest::newRow("signed out") << QVariant(u"/media/a.png"_s) << false << QString();
  }
  void addresses()
  {
    QFETCH(QVariant, url);
    QFETCH(bool, signedIn);
    QFETCH(QString, expected);
    QVariantMap a{{u"mime"_s, u"image/png"_s}};
    if (url.isValid())
      a.insert(u"url"_s, url);
    // A default-made AbsoluteAddress holds no function, so the chooser has to test it before
    // calling.
    const AttachmentChoice c = chooseAttachmentView(
        a, {.roomId = 1}, signedIn ? AbsoluteAddress(absolute) : AbsoluteAddress(), SEn(), nullptr);
    QCOMPARE(c.url, expected);
    // A missing or unusable address does not change the view: the MIME type alone still makes this
    // a picture.
    QCOMPARE(c.kind, u"image"_s);
  }

  // A single picture's box: 325 wide, 325 / ratio high (ratio within 0.5 … 2.2), at most 420.
  void pictureBox_data()
  {
    QTest::addColumn<QVariant>("width");
    QTest::addColumn<QVariant>("height");
    QTest::addColumn<double>("boxHeight");
    QTest::newRow("no sizes: 325 x 240") << QVariant() << QVariant() << 240.0;
    // 4000 / 500 is 8, held to 2.2, so the box is 325 / 2.2, about 147.7 high.
    QTest::newRow("panorama 4000 x 500") << QVariant(4000) << QVariant(500) << 325 / 2.2;
    // 500 / 4000 is 0.125, raised to 0.5. That alone would give 325 / 0.5 = 650, so the cap of 420
    // decides.
    QTest::newRow("tall 500 x 4000 capped") << QVariant(500) << QVariant(4000) << 420.0;
    QTest::newRow("square") << QVariant(800) << QVariant(800) << 325.0;
    QTest::newRow("doubles") << QVariant(1000.0) << QVariant(800.0) << 260.0;
    // The missing height counts as 240: 400 / 240 is about 1.67, which gives a box 195 high.
    QTest::newRow("width only") << QVariant(400) << QVariant() << 325 / (400.0 / 240);
    QTest::newRow("zero sizes") << QVariant(0) << QVariant(0) << 240.0;
    // A negative side is replaced by its default before the ratio is taken. Clamping -100 / 240
    // instead would give 0.5 and a box of 420, not 240.
    QTest::newRow("negative width") << QVariant(-100) << QVariant(240) << 240.0;
    // Read as numbers these texts would give the capped 420 of the tall picture above. The
    // expected 240 shows that text is treated as a missing size.
    QTest::newRow("numbers as text") << QVariant(u"500"_s) << QVariant(u"4000"_s) << 240.0;
    QTest::newRow("not finite") << QVariant(qInf()) << QVariant(qQNaN()) << 240.0;
  }
  void pictureBox()
  {
    QFETCH(QVariant, width);
    QFETCH(QVariant, height);
    QFETCH(double, boxHeight);
    const AttachmentChoice c =
        chooseAttachmentView(sized(width, height), {.roomId = 1}, absolute, SEn(), nullptr);
    QCOMPARE(c.width, 325.0);
    // QCOMPARE compares doubles with a small relative tolerance, so quotients such as 325 / 2.2
    // need not match to the last bit.
    QCOMPARE(c.height, boxHeight);
  }

  // A single video's box: 16 : 9 without sizes; the same clamps and cap as a picture.
  void videoBox_data()
  {
    QTest::addColumn<QVariant>("width");
    QTest::addColumn<QVariant>("height");
    QTest::addColumn<double>("boxHeight");
    QTest::newRow("no sizes: 16:9") << QVariant() << QVariant() << 325 * 9 / 16.0;
    QTest::newRow("1920 x 1080") << QVariant(1920) << QVariant(1080) << 325 * 9 / 16.0;
    // 1080 / 1920 is 0.5625, inside the clamps, but 325 / 0.5625 is about 578 and so is cut to
    // 420.
    QTest::newRow("portrait capped") << QVariant(1080) << QVariant(1920) << 420.0;
    // Unusable sizes fall back to a video's own default, 182.8125 high, and not to the 240 of a
    // picture.
    QTest::newRow("zero sizes") << QVariant(0) << QVariant(0) << 325 * 9 / 16.0;
  }
  void videoBox()
  {
    QFETCH(QVariant, width);
    QFETCH(QVariant, height);
    QFETCH(double, boxHeight);
    QVariantMap a = sized(width, height);
    // Replaces the picture type that sized() put in; without this line the rows would test the
    // picture box again.
    a.insert(u"mime"_s, u"video/mp4"_s);
    a.insert(u"duration_ms"_s, 83'000);
    // The Persian texts also check the digits of the length badge: 83,000 ms is 1 minute 23
    // seconds, written in Persian numerals.
    const AttachmentChoice c = chooseAttachmentView(a, {.roomId = 1}, absolute, SFa(), nullptr);
    QCOMPARE(c.kind, u"video"_s);
    QCOMPARE(c.height, boxHeight);
    QCOMPARE(c.durationText, u"۰۱:۲۳"_s);
  }

  // The length badge shows only a positive, whole duration.
  void videoDuration_data()
  {
    QTest::addColumn<QVariant>("duration");
    QTest::addColumn<QString>("text");
    QTest::newRow("83 s") << QVariant(83'000) << u"01:23"_s;
    // 3,723 seconds are 1 hour, 2 minutes and 3 seconds. From an hour on the hours lead without a
    // padding zero, while below an hour the minutes are padded to two digits.
    QTest::newRow("over an hour") << QVariant(3'723'000) << u"1:02:03"_s;
    QTest::newRow("zero") << QVariant(0) << QString();
    QTest::newRow("negative") << QVariant(-5) << QString();
    // The text would convert to the same 83,000 ms as the first row, yet it gives no badge: the
    // value has to be a number already.
    QTest::newRow("text") << QVariant(u"83000"_s) << QString();
    QTest::newRow("missing") << QVariant() << QString();
  }
  void videoDuration()
  {
    QFETCH(QVariant, duration);
    QFETCH(QString, text);
    QVariantMap a{{u"mime"_s, u"video/webm"_s}};
    if (duration.isValid())
      a.insert(u"duration_ms"_s, duration);
    QCOMPARE(chooseAttachmentView(a, {.roomId = 1}, absolute, SEn(), nullptr).durationText, text);
  }

  // Previews count only when they decode.
  void previews_data()
  {
    QTest::addColumn<QVariant>("preview");
    QTest::addColumn<bool>("usable");
    QTest::newRow("png") << QVariant(pngPreview()) << true;
    QTest::newRow("bad base64") << QVariant(u"data:image/png;base64,@@@"_s) << false;
    // A web address is refused even though it is well-formed text: a preview has to carry its
    // picture within itself.
    QTest::newRow("not a data address") << QVariant(u"https://x.example/p.png"_s) << false;
    QTest::newRow("not text") << QVariant(12) << false;
    QTest::newRow("empty") << QVariant(QString()) << false;
  }
  void previews()
  {
    QFETCH(QVariant, preview);
    QFETCH(bool, usable);
    // The picture and the video call below share this cache, so each preview is asked for twice. A
    // refused one has to stay refused the second time, and an accepted one has to come back as the
    // same text.
    PreviewCache cache;
    QVariantMap a{{u"mime"_s, u"image/png"_s}, {u"preview"_s, preview}};
    const AttachmentChoice c = chooseAttachmentView(a, {.roomId = 1}, absolute, SEn(), &cache);
    QCOMPARE(c.preview, usable ? preview.toString() : QString());
    // Without a cache nothing decodes.
    QCOMPARE(chooseAttachmentView(a, {.roomId = 1}, absolute, SEn(), nullptr).preview, QString());
    // The same preview is now offered as a video's still, which follows the same rule as a
    // picture's.
    a.insert(u"mime"_s, u"video/mp4"_s);
    QCOMPARE(chooseAttachmentView(a, {.roomId = 1}, absolute, SEn(), &cache).preview,
             usable ? preview.toString() : QString());
  }

  // Voice notes and music files: the card's track, its shown name and whether it queues.
  void audio_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("author");
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("cardName");
    QTest::addColumn<bool>("cover");
    // In a voice note the author is the title and the words "Voice message" go below. The card
    // name stays empty, so the raw file name does not show up as a title.
    QTest::newRow("voice, named author") << u"voice-1.ogg"_s << u"Sara"_s << false << u"Sara"_s
                                         << u"Voice message"_s << QString() << false;
    // With no author the title falls back to the same words as the subtitle, so that it is not
    // left blank.
    QTest::newRow("voice, no author")
        << u"voice-1.ogg"_s << QString() << false << u"Voice message"_s << u"Voice message"_s
        << QString() << false;
    QTest::newRow("voice, no author, Persian")
        << u"voice-1.ogg"_s << QString() << true << u"پیام صوتی"_s << u"پیام صوتی"_s << QString()
        << false;
    QTest::newRow("music") << u"song.mp3"_s << u"Sara"_s << false << u"song.mp3"_s << u"Sara"_s
                           << u"song.mp3"_s << true;
    // A nameless audio file counts as music, not as a voice note. Its title stays empty here;
    // neither the author nor a stock text takes its place.
    QTest::newRow("music without a name")
        << QString() << u"Sara"_s << false << QString() << u"Sara"_s << QString() << true;
  }
  void audio()
  {
    QFETCH(QString, name);
    QFETCH(QString, author);
    QFETCH(bool, fa);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QString, cardName);
    QFETCH(bool, cover);
    // Each row has the same MIME type, even "song.mp3", so telling a voice note from music rests
    // on the name alone.
    QVariantMap a{{u"url"_s, u"/f/9"_s},
                  {u"mime"_s, u"audio/ogg"_s},
                  {u"duration_ms"_s, 4100},
                  {u"waveform"_s, u"AAEC"_s},
                  {u"preview"_s, u"data:image/png;base64,AA"_s}};
    // An empty name leaves the key out altogether, so the nameless row tests a missing value and
    // not an empty text.
    if (!name.isEmpty())
      a.insert(u"name"_s, name);
    const AttachmentPlace at{.roomId = 7, .seq = 12, .authorName = author};
    const AttachmentChoice c = fa ? chooseAttachmentView(a, at, absolute, SFa(), nullptr)
                                  : chooseAttachmentView(a, at, absolute, SEn(), nullptr);
    QCOMPARE(c.kind, u"audio"_s);
    // The "voice-" prefix of the file name is the whole test for a voice note here. Changing how
    // recordings are named would turn them into music cards.
    QCOMPARE(c.voice, name.startsWith(u"voice-"));
    QCOMPARE(c.cardName, cardName);
    QVERIFY(c.queued);
    const QVariantMap t = c.track;
    QCOMPARE(t.value(u"url"_s).toString(), u"https://chat.example/f/9"_s);
    QCOMPARE(t.value(u"title"_s).toString(), title);
    QCOMPARE(t.value(u"subtitle"_s).toString(), subtitle);
    QCOMPARE(t.value(u"room_id"_s).toLongLong(), 7);
    QCOMPARE(t.value(u"seq"_s).toLongLong(), 12);
    QCOMPARE(t.value(u"duration_ms"_s).toLongLong(), 4100);
    QCOMPARE(t.value(u"waveform"_s).toString(), u"AAEC"_s);
    // Checks whether the track has a cover at all, not what the cover holds. Voice notes carry
    // none, although the attachment in each row has a preview.
    QCOMPARE(t.value(u"cover"_s).isNull(), !cover);
  }

  // A card queues the audio run only when both room and seq are known; its track's room and
  // seq stay empty otherwise.
  void audioQueue_data()
  {
    QTest::addColumn<bool>("room");
    QTest::addColumn<bool>("seq");
    QTest::newRow("both") << true << true;
    QTest::newRow("room only") << true << false;
    QTest::newRow("seq only") << false << true;
    QTest::newRow("neither") << false << false;
  }
  void audioQueue()
  {
    QFETCH(bool, room);
    QFETCH(bool, seq);
    AttachmentPlace at;
    if (room)
      at.roomId = 3;
    if (seq)
      at.seq = 4;
    const AttachmentChoice c = chooseAttachmentView(
        {{u"mime"_s, u"audio/mpeg"_s}, {u"name"_s, u"a.mp3"_s}}, at, absolute, SEn(), nullptr);
    QCOMPARE(c.queued, room && seq);
    // An unknown room or seq has to be a null value in the track, not 0, so that a reader of the
    // map can tell "not known" from a real number.
    QCOMPARE(c.track.value(u"room_id"_s).isNull(), !room);
    QCOMPARE(c.track.value(u"seq"_s).isNull(), !seq);
  }

  // Any other file: its download key (the id as text, else the address), name, size, type.
  void fileCard_data()
  {
    QTest::addColumn<QVariantMap>("attachment");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("size");
    QTest::newRow("full") << QVariantMap{{u"id"_s, 903},
                                         {u"url"_s, u"/f/903"_s},
                                         {u"name"_s, u"Report.pdf"_s},
                                         {u"mime"_s, u"application/pdf"_s},
                                         {u"size"_s, 48213}}
                          << u"903"_s << u"Report.pdf"_s << 48213.0;
    // A whole number stored as a double has to give "17", the same key as the integer 17.
    // Otherwise one file could be tracked under two download keys.
    QTest::newRow("id as a double")
        << QVariantMap{{u"id"_s, 17.0}, {u"url"_s, u"/f"_s}} << u"17"_s << QString() << 0.0;
    QTest::newRow("text id") << QVariantMap{{u"id"_s, u"abc"_s}, {u"url"_s, u"/f"_s}} << u"abc"_s
                             << QString() << 0.0;
    // Without an id the key is the absolute address, not the raw "/f/x". The row also checks that
    // a negative size is shown as 0.
    QTest::newRow("no id: the address") << QVariantMap{{u"url"_s, u"/f/x"_s}, {u"size"_s, -3}}
                                        << u"https://chat.example/f/x"_s << QString() << 0.0;
    QTest::newRow("size as text") << QVariantMap{{u"id"_s, 1}, {u"size"_s, u"12"_s}} << u"1"_s
                                  << QString() << 0.0;
    QTest::newRow("name not text")
        << QVariantMap{{u"id"_s, 1}, {u"name"_s, 5}} << u"1"_s << QString() << 0.0;
  }
  void fileCard()
  {
    QFETCH(QVariantMap, attachment);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(double, size);
    const AttachmentChoice c =
        chooseAttachmentView(attachment, {.roomId = 1, .seq = 2}, absolute, SEn(), nullptr);
    QCOMPARE(c.kind, u"file"_s);
    QCOMPARE(c.downloadKey, key);
    QCOMPARE(c.name, name);
    QCOMPARE(c.size, size);
  }

  // Rows of an album, 1 to 10 items and beyond.
  void rows_data()
  {
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("rows");
    // From four items on, an album uses as few rows as threes allow and puts the shorter rows
    // first. Ten items need four rows; four threes would hold twelve, two too many, so two rows
    // give up one each: 2, 2, 3, 3. Three items are the exception, split 1 and 2 instead of
    // filling one row.
    QTest::newRow("0") << 0 << QList<int>{};
    QTest::newRow("1") << 1 << QList<int>{1};
    QTest::newRow("2") << 2 << QList<int>{2};
    QTest::newRow("3") << 3 << QList<int>{1, 2};
    QTest::newRow("4") << 4 << QList<int>{2, 2};
    QTest::newRow("5") << 5 << QList<int>{2, 3};
    QTest::newRow("6") << 6 << QList<int>{3, 3};
    QTest::newRow("7") << 7 << QList<int>{2, 2, 3};
    QTest::newRow("8") << 8 << QList<int>{2, 3, 3};
    QTest::newRow("9") << 9 << QList<int>{3, 3, 3};
    QTest::newRow("10") << 10 << QList<int>{2, 2, 3, 3};
    QTest::newRow("14") << 14 << QList<int>{2, 3, 3, 3, 3};
  }
  void rows()
  {
    QFETCH(int, count);
    QFETCH(QList<int>, rows);
    QCOMPARE(albumRows(count), rows);
    // Checks the expected table itself: a mistyped row list whose sum is not the item count fails
    // here.
    QCOMPARE(std::accumulate(rows.begin(), rows.end(), 0), count);
    // The grid takes every item once, in order.
    QVariantList items;
    for (int i = 0; i < count; ++i)
      items << sized(800, 600);
    // For a count of 0 this also checks that an empty album lays out with no tiles and no rows.
    const AlbumLayout g = albumLayout(items);
    QCOMPARE(g.tiles.size(), count);
    QCOMPARE(g.rowHeights.size(), rows.size());
    for (int i = 0; i < count; ++i)
      QCOMPARE(g.tiles.at(i).index, i);
  }

  // A tile's ratio: width / height when both are positive numbers, else square; 0.6 … 1.8.
  void ratio_data()
  {
    QTest::addColumn<QVariant>("width");
    QTest::addColumn<QVariant>("height");
    QTest::addColumn<double>("ratio");
    QTest::newRow("4:3") << QVariant(800) << QVariant(600) << 800 / 600.0;
    // A tile is held to narrower limits than a single picture: the ratio 8 becomes 1.8 here, but
    // 2.2 in pictureBox().
    QTest::newRow("very wide") << QVariant(4000) << QVariant(500) << 1.8;
    QTest::newRow("very tall") << QVariant(500) << QVariant(4000) << 0.6;
    QTest::newRow("missing") << QVariant() << QVariant() << 1.0;
    // Clamping 0 / 600 would give 0.6. The expected 1.0 means an unusable side is caught before
    // the division, which also keeps the zero height below from dividing by zero.
    QTest::newRow("zero width") << QVariant(0) << QVariant(600) << 1.0;
    QTest::newRow("zero height") << QVariant(800) << QVariant(0) << 1.0;
    QTest::newRow("negative") << QVariant(-800) << QVariant(600) << 1.0;
    QTest::newRow("text") << QVariant(u"800"_s) << QVariant(600) << 1.0;
  }
  void ratio()
  {
    QFETCH(QVariant, width);
    QFETCH(QVariant, height);
    QFETCH(double, ratio);
    QCOMPARE(albumRatio(sized(width, height)), ratio);
  }

  // Row heights (with the 90 … 230 and 90 … 260 clamps) and tile widths.
  void grid_data()
  {
    QTest::addColumn<QVariantList>("items");
    QTest::addColumn<QList<double>>("rowHeights");
    QTest::addColumn<QList<double>>("firstRowWidths");

    const QVariant square = sized(600, 600);
    const QVariant wide = sized(1800, 1000);
    // Three items make rows of one and two. A lone square would be 325 high and is cut to 230,
    // while its width stays 325. The two below share 323 pixels after the gap, so they are 161.5
    // wide and high.
    QTest::newRow("3 square: 325 clamped to 230, then two")
        << QVariantList{square, square, square} << QList<double>{230, (325 - 2) / 2.0}
        << QList<double>{325};
    // Nine items make three rows of three. The squares come out at 321 / 3 = 107. The wide row has
    // ratios adding up to 5.4, and 321 / 5.4 is about 59.4, so it is raised to the minimum of 90.
    QTest::newRow("3 wide in one row: 59 drawn 90")
        << QVariantList{square, square, square, square, square, square, wide, wide, wide}
        << QList<double>{(325 - 4) / 3.0, (325 - 4) / 3.0, 90.0}
        << QList<double>{(325 - 4) / 3.0, (325 - 4) / 3.0, (325 - 4) / 3.0};
    // Both ratios are raised from 0.125 to 0.6, and 323 / 1.2 is about 269, over the limit. A row
    // of two may reach 260, where the lone tile above stops at 230.
    QTest::newRow("2 tall: clamped to 260")
        << QVariantList{sized(500, 4000), sized(500, 4000)} << QList<double>{260}
        << QList<double>{(325 - 2) / 2.0, (325 - 2) / 2.0};
    // Widths follow the ratios 1.6 and 1: of the 323 pixels the wide tile gets about 198.8 and the
    // square about 124.2, which is also the row's height.
    QTest::newRow("wide and square share by ratio")
        << QVariantList{sized(1600, 1000), square} << QList<double>{(325 - 2) / 2.6}
        << QList<double>{323 * 1600 / 2600.0, 323 * 1000 / 2600.0};
    // The first ratio, about 333, is held to 1.8 and the second is 1.001, so the shares are 1800
    // and 1001 of 2801: about 207.6 and 115.4 pixels. The width shares use the clamped ratio, not
    // the raw one.
    QTest::newRow("shares rounded to thousandths")
        << QVariantList{sized(1000, 3), sized(1001, 1000)}
        << QList<double>{std::clamp((325 - 2) / (1.8 + 1.001), 90.0, 260.0)}
        << QList<double>{323 * 1800 / 2801.0, 323 * 1001 / 2801.0};
  }
  void grid()
  {
    QFETCH(QVariantList, items);
    QFETCH(QList<double>, rowHeights);
    QFETCH(QList<double>, firstRowWidths);
    const AlbumLayout g = albumLayout(items);
    QCOMPARE(g.width, 325.0);
    QCOMPARE(g.rowHeights.size(), rowHeights.size());
    double height = 0;
    for (qsizetype i = 0; i < rowHeights.size(); ++i) {
      // The tolerance is absolute and tiny, enough for rounding in the divisions. The message
      // prints the actual height, which a bare QVERIFY would not show.
      QVERIFY2(qAbs(g.rowHeights.at(i) - rowHeights.at(i)) < 1e-9,
               qPrintable(u"row %1: %2"_s.arg(i).arg(g.rowHeights.at(i))));
      height += rowHeights.at(i);
    }
    // Two pixels go between rows and none after the last. For the three squares that is 230 +
    // 161.5 + 2 = 393.5.
    QVERIFY(qAbs(g.height - (height + 2 * (rowHeights.size() - 1))) < 1e-9);
    // The first row's tiles, side by side 2 pixels apart, filling the 325 pixels.
    double x = 0;
    for (qsizetype i = 0; i < firstRowWidths.size(); ++i) {
      const AlbumTile& t = g.tiles.at(i);
      QVERIFY(qAbs(t.width - firstRowWidths.at(i)) < 1e-9);
      QVERIFY(qAbs(t.x - x) < 1e-9);
      QCOMPARE(t.y, 0.0);
      // A tile takes its row's height even where that was clamped, so its shape can differ from
      // its item's: the lone square is drawn 325 by 230.
      QCOMPARE(t.height, g.rowHeights.first());
      x += t.width + 2;
    }
    // The loop adds a gap after each tile, the last one included, so one gap is taken off before
    // comparing with the full width.
    QVERIFY(qAbs(x - 2 - 325) < 1e-9);
    // The last row ends at the album's bottom.
    QVERIFY(qAbs(g.tiles.last().y + g.tiles.last().height - g.height) < 1e-9);
  }

  // The tile under a point of an album of three (one 230 high over two): the gaps and the
  // outside find none; right to left the second row's tiles swap sides.
  void tileAt_data()
  {
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<int>("index");
    // Width of each tile in the second row, 161.5. That row starts at y = 232, after the 230 of
    // the first row and the gap, and ends at 393.5.
    const double half = (325 - 2) / 2.0;
    QTest::newRow("top row") << QPointF(10, 10) << false << 0;
    QTest::newRow("top row, right to left") << QPointF(320, 10) << true << 0;
    QTest::newRow("second row, left") << QPointF(10, 240) << false << 1;
    // Mirrored, the point 10 pixels from the left counts as 315, which falls in the tile from
    // 163.5 to 325. The top row gives 0 either way, as its one tile spans the full width.
    QTest::newRow("second row, left, right to left") << QPointF(10, 240) << true << 2;
    QTest::newRow("second row, right") << QPointF(half + 3, 240) << false << 2;
    QTest::newRow("gap between rows") << QPointF(10, 231) << false << -1;
    // x = 162.5 lies between the left tile's end at 161.5 and the right one's start at 163.5. A
    // point in a gap gives -1 rather than the nearest tile.
    QTest::newRow("gap between tiles") << QPointF(half + 1, 240) << false << -1;
    QTest::newRow("below") << QPointF(10, 232 + half + 1) << false << -1;
    QTest::newRow("left of it") << QPointF(-1, 10) << false << -1;
  }
  void tileAt()
  {
    QFETCH(QPointF, point);
    QFETCH(bool, mirrored);
    QFETCH(int, index);
    const QVariant square = sized(600, 600);
    const AlbumLayout g = albumLayout({square, square, square});
    QCOMPARE(albumTileAt(g, point, mirrored), index);
  }

  // The tiles as QML reads them: addresses, video marks, usable previews, lengths.
  void tiles()
  {
    PreviewCache cache;
    const QVariantList items{QVariantMap{{u"url"_s, u"/a.jpg"_s},
                                         {u"mime"_s, u"image/jpeg"_s},
                                         {u"preview"_s, pngPreview()}},
                             QVariantMap{{u"url"_s, u"/b.mp4"_s},
                                         {u"mime"_s, u"video/mp4"_s},
                                         {u"preview"_s, u"data:image/png;base64,!!"_s},
                                         {u"duration_ms"_s, 5000}},
                             QVariantMap{{u"url"_s, 3}}};
    // The layout refers to items by index, so both calls need the same list in the same order.
    const QVariantList tiles = albumTiles(albumLayout(items), items, absolute, SEn(), &cache);
    QCOMPARE(tiles.size(), 3);
    const QVariantMap a = tiles.at(0).toMap(), b = tiles.at(1).toMap(), c = tiles.at(2).toMap();
    QCOMPARE(a.value(u"url"_s).toString(), u"https://chat.example/a.jpg"_s);
    QVERIFY(!a.value(u"video"_s).toBool());
    QVERIFY(a.value(u"preview"_s).toString().startsWith(u"data:image/png"));
    QVERIFY(b.value(u"video"_s).toBool());
    QCOMPARE(b.value(u"preview"_s).toString(), QString());
    QCOMPARE(b.value(u"durationText"_s).toString(), u"00:05"_s);
    QCOMPARE(c.value(u"url"_s).toString(), QString());
    // Each tile carries its whole source item, so even one with an unusable address and no type
    // can be passed on unchanged.
    QCOMPARE(c.value(u"item"_s).toMap(), items.at(2).toMap());
    // Signed out: no addresses.
    const QVariantList out = albumTiles(albumLayout(items), items, nullptr, SEn(), &cache);
    QCOMPARE(out.at(0).toMap().value(u"url"_s).toString(), QString());
  }

  // The story answer's card: a still that decodes, the video mark, the trimmed caption.
  void story_data()
  {
    QTest::addColumn<QVariantMap>("story");
    QTest::addColumn<bool>("thumb");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("caption");
    QTest::newRow("full") << QVariantMap{{u"thumb"_s, pngPreview()},
                                         {u"video"_s, true},
                                         {u"caption"_s, u"  At the river \n"_s}}
                          << true << true << u"At the river"_s;
    QTest::newRow("blank caption")
        << QVariantMap{{u"caption"_s, u"   "_s}} << false << false << QString();
    QTest::newRow("bad thumb") << QVariantMap{{u"thumb"_s, u"data:image/jpeg;base64,%%"_s}} << false
                               << false << QString();
    // QVariant would convert "yes" to true and 9 to "9". Expecting false and an empty caption
    // shows that values of the wrong type are ignored, not converted.
    QTest::newRow("mistyped") << QVariantMap{{u"thumb"_s, 3},
                                             {u"video"_s, u"yes"_s},
                                             {u"caption"_s, 9}}
                              << false << false << QString();
  }
  void story()
  {
    QFETCH(QVariantMap, story);
    QFETCH(bool, thumb);
    QFETCH(bool, video);
    QFETCH(QString, caption);
    PreviewCache cache;
    const StoryRef ref = storyRefOf(story, &cache);
    QCOMPARE(!ref.thumb.isEmpty(), thumb);
    QCOMPARE(ref.video, video);
    QCOMPARE(ref.caption, caption);
  }

  // The media viewer's item: its id and type.
  void mediaItem_data()
  {
    QTest::addColumn<QVariantMap>("attachment");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("video");
    QTest::newRow("number id") << QVariantMap{{u"id"_s, 41}, {u"mime"_s, u"video/mp4"_s}} << u"41"_s
                               << true;
    QTest::newRow("text id") << QVariantMap{{u"id"_s, u"avatar-x"_s}} << u"avatar-x"_s << false;
    // The address stands in as the id when the attachment has none. A type that is not text makes
    // the item count as no video.
    QTest::newRow("no id: the address") << QVariantMap{{u"mime"_s, 5}} << u"https://u"_s << false;
  }
  void mediaItem()
  {
    QFETCH(QVariantMap, attachment);
    QFETCH(QString, id);
    QFETCH(bool, video);
    const MediaItem item{.attachment = attachment, .url = u"https://u"_s};
    QCOMPARE(item.id(), id);
    QCOMPARE(item.isVideo(), video);
  }
};

// Runs with a core application alone, so no display is needed. QImage works that way, but QPixmap,
// windows or Quick items would need a different main macro.
QTEST_GUILESS_MAIN(TestAttachmentView)
#include "tst_attachment_view.moc"
