// The message's JSON columns and what its bubble draws: the readers of meta, attachments and
// reactions, the bubble's frame, emoji, corners, sections and body, and the model's bubble role.

#include "features/chat/bubble_data.h"
#include "features/chat/message_meta.h"
#include "features/chat/message_window_model.h"
#include "text/message_markup.h"

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::chat;

namespace {

// Builds the row the tests start from. The JSON columns hold valid empty arrays and meta is not
// set, so a test changes only the column it is about. The sign of seq tells a stored row from a
// local one: seq 5 has no client id, while seq -9 gets "cid9". Author id 7 and the name set here
// are relied on later, where a user row with id 7 replaces that name.
db::Message message(qint64 seq, const QString& body, const QString& kind = u"text"_s)
{
  db::Message m;
  m.roomId = 1;
  m.seq = seq;
  m.authorId = 7;
  m.authorName = u"Sara"_s;
  m.kind = kind;
  m.body = body;
  m.attachments = u"[]"_s;
  m.reactions = u"[]"_s;
  m.mentions = u"[]"_s;
  m.localFiles = u"[]"_s;
  m.clientMsgId = seq > 0 ? QString() : u"cid%1"_s.arg(-seq);
  // Each seq adds one second to a fixed UTC time, so seq 5 is 09:00:05. Rows with different seq
  // have different times, and no result depends on the clock or time zone of the machine.
  m.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc()).addSecs(seq);
  return m;
}

// Turns the optional fields into a list of their JSON names, so one comparison shows both what is
// missing and what is there too much. The order is that of the checks below, not that of the JSON,
// and the expected lists in meta_data must follow it because QStringList compares element by
// element.
QStringList presentKeys(const MessageMeta& m)
{
  QStringList k;
  if (m.forwardedFrom)
    k << u"forwarded_from"_s;
  if (m.poll)
    k << u"poll"_s;
  if (m.location)
    k << u"location"_s;
  if (m.sticker)
    k << u"sticker"_s;
  if (m.viaBot)
    k << u"via_bot"_s;
  if (m.story)
    k << u"story"_s;
  if (m.game)
    k << u"game"_s;
  if (m.contact)
    k << u"contact"_s;
  if (m.link)
    k << u"link"_s;
  if (m.application)
    k << u"application"_s;
  if (m.quote)
    k << u"quote"_s;
  if (m.gameScores)
    k << u"game_scores"_s;
  if (m.tgEntities)
    k << u"tg_entities"_s;
  if (m.tgText)
    k << u"tg_text"_s;
  return k;
}

// The digit in each url matches the name of a fixture to what a test expects: /f/1 is the png,
// /f/2 the jpeg, /f/3 the video, /f/4 the pdf and /f/5 the svg. The pdf alone has a text id, the
// others have numbers.
const QString kPng = uR"({"id":1,"url":"/f/1","mime":"image/png"})"_s;
const QString kJpeg = uR"({"id":2,"url":"/f/2","mime":"image/jpeg"})"_s;
const QString kVideo = uR"({"id":3,"url":"/f/3","mime":"video/mp4"})"_s;
const QString kPdf = uR"({"id":"a4","url":"/f/4","mime":"application/pdf","name":"a.pdf"})"_s;
const QString kSvg = uR"({"id":5,"url":"/f/5","mime":"image/svg+xml"})"_s;

// Joins the items as raw JSON without quoting or escaping, so each must already be valid JSON
// text. That also lets a row mix in a bare 1 or null on purpose. No items give "[]".
QString list(const QStringList& items)
{
  return u"["_s + items.join(u',') + u"]"_s;
}

} // namespace

// Qt Test runs each private slot as a test. A slot with a partner of the same name ending in _data
// runs once for each row the partner adds, and QFETCH reads the columns by name and type, so a
// renamed or retyped column has to change in both slots.
class TestBubbleData : public QObject
{
  Q_OBJECT

private slots:
  // ---- the JSON columns ----

  void reactions_data()
  {
    // The emoji and counts columns run in parallel, one entry for each reaction. The rows separate
    // two grades of bad input: an element of the wrong shape empties the whole list, even when a
    // good one stands before it, while a bad user id costs only itself.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("emoji");
    QTest::addColumn<QList<int>>("counts");
    QTest::newRow("one with two users")
        << uR"([{"emoji":"👍","user_ids":[3,5]}])"_s << QStringList{u"👍"_s} << QList<int>{2};
    // The second reaction has no users and still stays in the list with a count of 0, so the
    // reader does not drop empty reactions or sort them by count.
    QTest::newRow("order kept")
        << uR"([{"emoji":"🔥","user_ids":[1]},{"emoji":"👍","user_ids":[]}])"_s
        << QStringList{u"🔥"_s, u"👍"_s} << QList<int>{1, 0};
    QTest::newRow("column default") << u"[]"_s << QStringList{} << QList<int>{};
    QTest::newRow("empty text") << u""_s << QStringList{} << QList<int>{};
    QTest::newRow("not json") << u"[{"_s << QStringList{} << QList<int>{};
    QTest::newRow("an object") << uR"({"emoji":"👍","user_ids":[3]})"_s << QStringList{}
                               << QList<int>{};
    QTest::newRow("user_ids a number empties all")
        << uR"([{"emoji":"👍","user_ids":[3]},{"emoji":"😂","user_ids":5}])"_s << QStringList{}
        << QList<int>{};
    QTest::newRow("emoji missing empties all")
        << uR"([{"emoji":"👍","user_ids":[3]},{"user_ids":[5]}])"_s << QStringList{} << QList<int>{};
    QTest::newRow("emoji a number empties all")
        << uR"([{"emoji":1,"user_ids":[3]}])"_s << QStringList{} << QList<int>{};
    QTest::newRow("a non-object element empties all")
        << uR"([{"emoji":"👍","user_ids":[3]},7])"_s << QStringList{} << QList<int>{};
    // Of the six ids, "4" is text, 7.5 is a fraction, 1e300 is far beyond a 64-bit integer and
    // null is no number. That leaves 3 and 9, hence a count of 2.
    QTest::newRow("ids that are not whole numbers are left out")
        << uR"([{"emoji":"👍","user_ids":[3,"4",7.5,1e300,null,9]}])"_s << QStringList{u"👍"_s}
        << QList<int>{2};
  }
  void reactions()
  {
    QFETCH(QString, text);
    QFETCH(QStringList, emoji);
    QFETCH(QList<int>, counts);
    // parseReactions reports no error: broken text gives an empty list, the same as the column
    // default. The result is split into two plain lists because those are what the rows state.
    const QList<Reaction> got = parseReactions(text);
    QStringList gotEmoji;
    QList<int> gotCounts;
    for (const Reaction& r : got) {
      gotEmoji << r.emoji;
      gotCounts << r.count();
    }
    QCOMPARE(gotEmoji, emoji);
    QCOMPARE(gotCounts, counts);
  }

  void reactionIdsAndOwnChoice()
  {
    const QList<Reaction> got = parseReactions(uR"([{"emoji":"👍","user_ids":[3,5]}])"_s);
    // QCOMPARE leaves the test function when it fails, so the size check also guards the got[0]
    // reads after it.
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0].userIds, (QList<qint64>{3, 5}));
    QVERIFY(got[0].chosenBy(5));
    QVERIFY(!got[0].chosenBy(4));
  }

  void manyReactions()
  {
    // Element i holds the users i and i + 1, so neighbours share one user: element 4998 has 4998
    // and 4999, element 4999 has 4999 and 5000. Both places of %1 are filled by the first arg call
    // and %2 by the second.
    QStringList items;
    for (int i = 0; i < 5000; ++i)
      items << uR"({"emoji":"e%1","user_ids":[%1,%2]})"_s.arg(i).arg(i + 1);
    const QList<Reaction> got = parseReactions(list(items));
    QCOMPARE(got.size(), 5000);
    QCOMPARE(got.last().emoji, u"e4999"_s);
    QCOMPARE(got.last().userIds, (QList<qint64>{4999, 5000}));

    db::Message m = message(10, u"hi"_s);
    m.reactions = list(items);
    // With myId 4999 the last reaction, held by 4999 and 5000, is marked as mine, and the first,
    // held by 0 and 1, is not. All 5000 must come through, so the bubble may not cut the list
    // short.
    const BubbleData b = deriveBubble(m, {.myId = 4999});
    QCOMPARE(b.reactions.size(), 5000);
    QVERIFY(b.reactions.last().toMap().value(u"mine"_s).toBool());
    QVERIFY(!b.reactions.first().toMap().value(u"mine"_s).toBool());
  }

  void attachments_data()
  {
    // The column must be an array at the top level: a single attachment object without its
    // brackets gives nothing, just as null and unfinished text do.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("urls");
    QTest::newRow("column default") << u"[]"_s << QStringList{};
    QTest::newRow("empty") << u""_s << QStringList{};
    QTest::newRow("not json") << u"[{\"url\":"_s << QStringList{};
    QTest::newRow("an object") << kPng << QStringList{};
    QTest::newRow("null") << u"null"_s << QStringList{};
    QTest::newRow("two in order") << list({kPng, kVideo}) << QStringList{u"/f/1"_s, u"/f/3"_s};
    // Unlike reactions, one bad element does not empty the list. The number, the text, the null
    // and the nested array are passed over, and the png and the pdf keep their order. The url
    // inside the nested array must not turn up, so the reader does not look into inner arrays.
    QTest::newRow("non-objects skipped")
        << list({u"1"_s, u"\"x\""_s, kPng, u"null"_s, u"[{\"url\":\"/no\"}]"_s, kPdf})
        << QStringList{u"/f/1"_s, u"/f/4"_s};
  }
  void attachments()
  {
    QFETCH(QString, text);
    QFETCH(QStringList, urls);
    QStringList got;
    for (const QJsonObject& a : parseAttachments(text))
      got << a.value("url"_L1).toString();
    QCOMPARE(got, urls);
  }

  void attachmentIds_data()
  {
    // An id can be a number or text in the JSON, and both end as text: 42 becomes "42" and "a4"
    // stays as it is. A fraction, a number too large for an integer or a missing id gives the
    // empty string, not a rounded value.
    QTest::addColumn<QString>("attachment");
    QTest::addColumn<QString>("id");
    QTest::newRow("number") << uR"({"id":42})"_s << u"42"_s;
    QTest::newRow("text") << uR"({"id":"a4"})"_s << u"a4"_s;
    QTest::newRow("fraction") << uR"({"id":4.5})"_s << u""_s;
    QTest::newRow("huge") << uR"({"id":1e300})"_s << u""_s;
    QTest::newRow("missing") << uR"({})"_s << u""_s;
  }
  void attachmentIds()
  {
    QFETCH(QString, attachment);
    QFETCH(QString, id);
    // value(0) returns an empty object when the list has no element, where at(0) would assert. An
    // empty object then gives an empty id, like the "missing" row.
    QCOMPARE(attachmentIdText(parseAttachments(list({attachment})).value(0)), id);
  }

  void meta_data()
  {
    // readMeta depends on three things: the column, the message's kind and whether it is deleted.
    // Text that is not JSON, or whose top level is not an object, gives no fields at all; inside
    // an object each field is judged by itself.
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QStringList>("keys");
    const QStringList none;
    QTest::newRow("empty") << u""_s << u"text"_s << false << none;
    QTest::newRow("not json") << u"{\"poll\":"_s << u"poll"_s << false << none;
    QTest::newRow("empty object") << u"{}"_s << u"text"_s << false << none;
    QTest::newRow("an array") << uR"([{"poll":7}])"_s << u"poll"_s << false << none;
    QTest::newRow("a number") << u"7"_s << u"poll"_s << false << none;
    QTest::newRow("poll 7") << uR"({"poll":7})"_s << u"poll"_s << false << QStringList{u"poll"_s};
    // JSON has one number type, so 7.0 is the same whole number as 7 and counts as a poll id. The
    // rows below show the limits: the text "7", the fraction 7.5 and the huge 1e300 do not.
    QTest::newRow("poll 7.0") << uR"({"poll":7.0})"_s << u"poll"_s << false
                              << QStringList{u"poll"_s};
    QTest::newRow("poll as text") << uR"({"poll":"7"})"_s << u"poll"_s << false << none;
    QTest::newRow("poll 7.5") << uR"({"poll":7.5})"_s << u"poll"_s << false << none;
    QTest::newRow("poll huge") << uR"({"poll":1e300})"_s << u"poll"_s << false << none;
    QTest::newRow("location") << uR"({"location":{"lat":35.7,"lng":51.4}})"_s << u"location"_s
                              << false << QStringList{u"location"_s};
    // A place needs both lat and lng as numbers. With one missing or given as text there is no
    // location at all, not one with a zero filled in.
    QTest::newRow("location without lng")
        << uR"({"location":{"lat":35.7}})"_s << u"location"_s << false << none;
    QTest::newRow("location with text lat")
        << uR"({"location":{"lat":"35.7","lng":51.4}})"_s << u"location"_s << false << none;
    // The place itself is complete here; only the kind is wrong. Location and sticker are read
    // only for a message of their own kind, so such a key on a text message cannot turn it into a
    // map or a sticker.
    QTest::newRow("location on a text message")
        << uR"({"location":{"lat":35.7,"lng":51.4}})"_s << u"text"_s << false << none;
    QTest::newRow("sticker") << uR"({"sticker":{"url":"/s.webp"}})"_s << u"sticker"_s << false
                             << QStringList{u"sticker"_s};
    QTest::newRow("sticker on a text message")
        << uR"({"sticker":{"url":"/s.webp"}})"_s << u"text"_s << false << none;
    // Empty objects count as present, as story, contact and quote show: the reader tests for the
    // JSON type, not for content. Code that uses these fields has to cope with missing members.
    QTest::newRow("objects of every kind")
        << uR"({"forwarded_from":{"author_name":"A"},"via_bot":{"username":"b"},"story":{},
               "game":{"title":"g"},"contact":{},"link":{"url":"u"},"quote":{},
               "game_scores":[{"position":1}]})"_s
        << u"text"_s << false
        << QStringList{u"forwarded_from"_s, u"via_bot"_s, u"story"_s, u"game"_s,
                       u"contact"_s,        u"link"_s,    u"quote"_s, u"game_scores"_s};
    // Every value here has the wrong JSON type, including the close calls: an empty array where an
    // object belongs, for via_bot and quote, and an object where game_scores needs an array.
    QTest::newRow("mistyped objects")
        << uR"({"forwarded_from":"A","via_bot":[],"story":1,"game":true,"contact":null,
               "link":"u","quote":[],"game_scores":{}})"_s
        << u"text"_s << false << none;
    QTest::newRow("application") << uR"({"application":"ap-9"})"_s << u"text"_s << false
                                 << QStringList{u"application"_s};
    QTest::newRow("application as a number")
        << uR"({"application":9})"_s << u"text"_s << false << none;
    // The same column as in the "application" row, but on a deleted message, where the application
    // is left out although its value is well formed.
    QTest::newRow("application on a deleted message")
        << uR"({"application":"ap-9"})"_s << u"text"_s << true << none;
    // The text and its entities are read as a pair, since the offsets mean nothing without the
    // text they point into. The next two rows give one half each and get neither.
    QTest::newRow("bridged text")
        << uR"({"tg_text":"hi","tg_entities":[{"type":"bold","offset":0,"length":2}]})"_s
        << u"text"_s << false << QStringList{u"tg_entities"_s, u"tg_text"_s};
    QTest::newRow("entities without text")
        << uR"({"tg_entities":[{"type":"bold","offset":0,"length":2}]})"_s << u"text"_s << false
        << none;
    QTest::newRow("text without entities")
        << uR"({"tg_text":"hi"})"_s << u"text"_s << false << none;
    // The only entity is dropped for its text offset. That leaves no usable entity, and so tg_text
    // goes as well.
    QTest::newRow("the only entity has a text offset")
        << uR"({"tg_text":"hi","tg_entities":[{"type":"bold","offset":"0","length":2}]})"_s
        << u"text"_s << false << none;
  }
  void meta()
  {
    QFETCH(QString, meta);
    QFETCH(QString, kind);
    QFETCH(bool, deleted);
    QFETCH(QStringList, keys);
    QCOMPARE(presentKeys(readMeta(meta, kind, deleted)), keys);
  }

  void metaValues()
  {
    // Here the values count, not just their presence. The kind has to be location, or the place
    // would be left out; the poll is still read on this message, so its id does not depend on the
    // kind.
    const MessageMeta m = readMeta(uR"({"poll":12,"location":{"lat":35.5,"lng":51.25,"accuracy":20},
            "tg_text":"ab cd","tg_entities":[{"type":"bold","offset":"x","length":2},
                                              {"type":"italic","offset":3,"length":2}]})"_s,
                                   u"location"_s, false);
    QCOMPARE(m.poll, std::optional<qint64>(12));
    QCOMPARE(m.location, (std::optional<Place>(Place{.lat = 35.5, .lng = 51.25, .accuracy = 20})));
    // Checked before the dereferences below, because reading through an empty optional is
    // undefined behaviour.
    QVERIFY(m.tgEntities);
    QCOMPARE(m.tgEntities->size(), 1); // the entity with a text offset is dropped
    QCOMPARE(m.tgEntities->at(0).toObject().value("type"_L1).toString(), u"italic"_s);
  }

  void postLinks_data()
  {
    // Both ids must be whole numbers for a link to exist; one bad half discards the other. In the
    // rows that expect no link, room and seq are zeros that the test does not read.
    QTest::addColumn<QString>("object");
    QTest::addColumn<bool>("present");
    QTest::addColumn<qint64>("room");
    QTest::addColumn<qint64>("seq");
    QTest::newRow("both whole") << uR"({"room_id":4,"seq":90})"_s << true << 4LL << 90LL;
    QTest::newRow("as x.0") << uR"({"room_id":4.0,"seq":90.0})"_s << true << 4LL << 90LL;
    // This is 2 to the power 52. JSON numbers are doubles in Qt's floating-point reading, and a
    // double holds whole numbers exactly up to 2 to the power 53, so an id of this size must come
    // back unchanged.
    QTest::newRow("large but exact")
        << uR"({"room_id":4503599627370496,"seq":1})"_s << true << 4503599627370496LL << 1LL;
    QTest::newRow("room as text") << uR"({"room_id":"4","seq":90})"_s << false << 0LL << 0LL;
    QTest::newRow("seq a fraction") << uR"({"room_id":4,"seq":7.5})"_s << false << 0LL << 0LL;
    QTest::newRow("huge") << uR"({"room_id":1e300,"seq":1})"_s << false << 0LL << 0LL;
    QTest::newRow("no room") << uR"({"author_name":"A","seq":1})"_s << false << 0LL << 0LL;
  }
  void postLinks()
  {
    QFETCH(QString, object);
    QFETCH(bool, present);
    QFETCH(qint64, room);
    QFETCH(qint64, seq);
    // Text that fails to parse, or has no object at the top level, would reach postLinkOf as an
    // empty object, which lacks room_id and is no link.
    const std::optional<PostLink> got =
        postLinkOf(QJsonDocument::fromJson(object.toUtf8()).object());
    // If presence differs from what the row expects, the test ends here, so the dereference below
    // is reached only with a value in got.
    QCOMPARE(got.has_value(), present);
    if (present)
      QCOMPARE(*got, (PostLink{.roomId = room, .seq = seq}));
  }

  void albums_data()
  {
    // An album takes pictures and videos in the order of the attachments and leaves the rest out.
    // The svg between the png and the video is skipped without ending the run.
    QTest::addColumn<QString>("attachments");
    QTest::addColumn<QStringList>("album");
    QTest::newRow("png, svg, video")
        << list({kPng, kSvg, kVideo}) << QStringList{u"/f/1"_s, u"/f/3"_s};
    // The first item has a mime that begins with image/ and is still no album item, as with the
    // svg. A mere test for that prefix would let both in.
    QTest::newRow("photoshop and audio are no items")
        << list({uR"({"url":"/p","mime":"image/vnd.adobe.photoshop"})"_s,
                 uR"({"url":"/a","mime":"audio/ogg"})"_s, kJpeg})
        << QStringList{u"/f/2"_s};
    // An attachment whose mime is missing, or is a number, is of unknown type and stays out of the
    // album.
    QTest::newRow("no mime") << list({uR"({"url":"/n"})"_s, uR"({"url":"/m","mime":7})"_s})
                             << QStringList{};
    QTest::newRow("pdf") << list({kPdf}) << QStringList{};
  }
  void albums()
  {
    QFETCH(QString, attachments);
    QFETCH(QStringList, album);
    QStringList got;
    for (const QJsonObject& a : albumOf(parseAttachments(attachments)))
      got << a.value("url"_L1).toString();
    QCOMPARE(got, album);
  }

  // ---- the bubble ----

  void widthLimit_data()
  {
    // In the narrow rows the limit is 85% of the window, held between 220 and 640: 500 gives 425,
    // 1000 gives 850 and is cut to 640, 240 gives 204 and is raised to 220. The wide rows follow
    // another slope: from 1200 to 1440 the limit grows by 108 for 240 pixels, 0.45 for each.
    QTest::addColumn<double>("window");
    QTest::addColumn<double>("limit");
    QTest::newRow("1440") << 1440.0 << 495.0;
    QTest::newRow("1000 gives 850, clamped") << 1000.0 << 640.0;
    QTest::newRow("240 gives 204, raised") << 240.0 << 220.0;
    QTest::newRow("500") << 500.0 << 425.0;
    // At the slope of the wide rows 1100 would give 342. The expected 640 is 935 cut down, so this
    // row keeps 1100 on the narrow side and 1200 on the wide one. The limit therefore falls when a
    // window grows past the change.
    QTest::newRow("1100 is still narrow") << 1100.0 << 640.0;
    QTest::newRow("1200") << 1200.0 << 387.0;
    QTest::newRow("2000") << 2000.0 << 640.0;
  }
  void widthLimit()
  {
    QFETCH(double, window);
    QFETCH(double, limit);
    QCOMPARE(bubbleWidthLimit(window), limit);
  }

  void frameAndEmoji_data()
  {
    // Each row is a message and the frame it should get. The sign of seq matters as much as the
    // content: the localFiles column counts for a negative seq and is ignored for a positive one.
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("attachments");
    QTest::addColumn<QString>("meta");
    QTest::addColumn<qint64>("seq");
    QTest::addColumn<QString>("localFiles");
    QTest::addColumn<bool>("reply");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<int>("emojiCount");
    QTest::addColumn<int>("emojiSize");
    QTest::addColumn<bool>("bare");
    QTest::addColumn<bool>("allPictures");
    QTest::addColumn<QString>("bodyCase");
    const QString none = u"[]"_s;
    const QString local = list({uR"({"path":"/tmp/a.bin","name":"a.bin"})"_s});
    // The size falls with the count: 48 for one emoji, 38 for two or three, 30 for four to six.
    // From seven on the size is 0 and the body is drawn as text in a frame.
    QTest::newRow("one emoji") << u"😀"_s << u"text"_s << none << u""_s << 5LL << none << false
                               << false << 1 << 48 << true << false << u"bigEmoji"_s;
    // A reply is not drawn as big emoji, and the count is 0 as well, not 1 with a size of 0.
    // Words, meta, attachments, local files and deletion have the same effect in the rows below.
    QTest::newRow("one emoji in a reply") << u"😀"_s << u"text"_s << none << u""_s << 5LL << none
                                          << true << false << 0 << 0 << false << false << u"text"_s;
    QTest::newRow("two") << u"😀😂"_s << u"text"_s << none << u""_s << 5LL << none << false << false
                         << 2 << 38 << true << false << u"bigEmoji"_s;
    QTest::newRow("three") << u"😀😂👍"_s << u"text"_s << none << u""_s << 5LL << none << false
                           << false << 3 << 38 << true << false << u"bigEmoji"_s;
    QTest::newRow("four") << u"😀😂👍🔥"_s << u"text"_s << none << u""_s << 5LL << none << false
                          << false << 4 << 30 << true << false << u"bigEmoji"_s;
    // The heart is made of two code points, the character and a variation selector, yet it counts
    // as one emoji. Counting code points would give seven here and turn the body into plain text.
    QTest::newRow("six") << u"😀😂👍🔥🎉❤️"_s << u"text"_s << none << u""_s << 5LL
                         << none << false << false << 6 << 30 << true << false << u"bigEmoji"_s;
    // emojiCount stays 7 although nothing is drawn large, so a count above zero does not by itself
    // mean big emoji.
    QTest::newRow("seven are text")
        << u"😀😂👍🔥🎉❤️😀"_s << u"text"_s << none << u""_s << 5LL << none << false
        << false << 7 << 0 << false << false << u"text"_s;
    QTest::newRow("emoji with words") << u"hi 😀"_s << u"text"_s << none << u""_s << 5LL << none
                                      << false << false << 0 << 0 << false << false << u"text"_s;
    // The object in meta is empty and carries no field, but it is enough to end the big emoji. The
    // row needs a meta column with no content at all.
    QTest::newRow("emoji with meta") << u"😀"_s << u"text"_s << none << u"{}"_s << 5LL << none
                                     << false << false << 0 << 0 << false << false << u"text"_s;
    QTest::newRow("deleted emoji") << u"😀"_s << u"text"_s << none << u""_s << 5LL << none << false
                                   << true << 0 << 0 << false << false << u"deleted"_s;
    // Pictures with no text are drawn without a frame. A caption brings the frame back in the next
    // row, while allPictures stays true because it looks at the attachments alone.
    QTest::newRow("pictures only") << u""_s << u"text"_s << list({kPng, kJpeg}) << u""_s << 5LL
                                   << none << false << false << 0 << 0 << true << true << u"none"_s;
    QTest::newRow("picture with caption")
        << u"look"_s << u"text"_s << list({kPng}) << u""_s << 5LL << none << false << false << 0
        << 0 << false << true << u"text"_s;
    // One video among the pictures clears allPictures, and the frame returns even though there is
    // no text.
    QTest::newRow("picture and video")
        << u""_s << u"text"_s << list({kPng, kVideo}) << u""_s << 5LL << none << false << false << 0
        << 0 << false << false << u"none"_s;
    QTest::newRow("an svg is no picture")
        << u""_s << u"text"_s << list({kSvg}) << u""_s << 5LL << none << false << false << 0 << 0
        << false << false << u"none"_s;
    // Beside a picture the emoji is a caption: it is drawn as text of normal size, in a frame, and
    // is not counted.
    QTest::newRow("emoji with a picture")
        << u"😀"_s << u"text"_s << list({kPng}) << u""_s << 5LL << none << false << false << 0 << 0
        << false << true << u"text"_s;
    QTest::newRow("local files only") << u""_s << u"text"_s << none << u""_s << -9LL << local
                                      << false << false << 0 << 0 << true << false << u"none"_s;
    // The same local files as in the row above, but under a positive seq. They are not read, so
    // the bubble is an empty framed one instead of an unframed one.
    QTest::newRow("local files of a stored row are not read")
        << u""_s << u"text"_s << none << u""_s << 9LL << local << false << false << 0 << 0 << false
        << false << u"none"_s;
    QTest::newRow("emoji with local files")
        << u"😀"_s << u"text"_s << none << u""_s << -9LL << local << false << false << 0 << 0
        << false << false << u"text"_s;
    QTest::newRow("sticker") << u""_s << u"sticker"_s << none << uR"({"sticker":{"url":"/s"}})"_s
                             << 5LL << none << false << false << 0 << 0 << true << false
                             << u"sticker"_s;
    QTest::newRow("deleted sticker")
        << u""_s << u"sticker"_s << none << uR"({"sticker":{"url":"/s"}})"_s << 5LL << none << false
        << true << 0 << 0 << false << false << u"deleted"_s;
    // Deletion takes over the body and the frame, but allPictures still answers for the
    // attachments that the row holds. Code that draws must look at the deleted state first.
    QTest::newRow("deleted pictures") << u""_s << u"text"_s << list({kPng}) << u""_s << 5LL << none
                                      << false << true << 0 << 0 << false << true << u"deleted"_s;
  }
  void frameAndEmoji()
  {
    QFETCH(QString, body);
    QFETCH(QString, kind);
    QFETCH(QString, attachments);
    QFETCH(QString, meta);
    QFETCH(qint64, seq);
    QFETCH(QString, localFiles);
    QFETCH(bool, reply);
    QFETCH(bool, deleted);
    db::Message m = message(seq, body, kind);
    m.attachments = attachments;
    m.meta = meta;
    m.localFiles = localFiles;
    m.deleted = deleted;
    // The parent's seq alone makes the message a reply here; no parent row is passed in.
    if (reply)
      m.parentSeq = 2;
    const BubbleData b = deriveBubble(m, {});
    // QTEST compares with the named column of the current row, which is why the expected values
    // are not fetched above. It uses the column's type, so the field has to have the same type as
    // the column.
    QTEST(b.emojiCount, "emojiCount");
    QCOMPARE(b.bigEmoji, b.emojiCount >= 1 && b.emojiCount <= 6);
    QTEST(b.emojiSize, "emojiSize");
    QTEST(b.bare, "bare");
    QCOMPARE(b.framed, !b.bare);
    QTEST(b.allPictures, "allPictures");
    QTEST(b.body, "bodyCase");
    // Others' messages carry the sender's name unless drawn unframed (big emoji keep it).
    QCOMPARE(b.hasSection(u"senderName"_s), !b.bare || b.bigEmoji);
    // The spacer belongs to the frame: each bubble here that has a frame has one, and none of the
    // others does.
    QCOMPARE(b.hasSection(u"spacer"_s), !b.bare);
    if (b.bigEmoji)
      QCOMPARE(b.bodyText, body.trimmed());
  }

  void corners_data()
  {
    // One corner is cut to 5, on the side of the sender, and only for the first message of a
    // group. Others sit on the left in a left-to-right layout and own messages on the right; a
    // right-to-left layout swaps the two. Later messages of a group keep 18 all round.
    QTest::addColumn<bool>("mine");
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QList<double>>("radii"); // top left, top right, bottom left, bottom right
    const QList<double> round{18, 18, 18, 18};
    QTest::newRow("others, first, English")
        << false << true << false << QList<double>{5, 18, 18, 18};
    QTest::newRow("others, first, Persian")
        << false << true << true << QList<double>{18, 5, 18, 18};
    QTest::newRow("own, first, English") << true << true << false << QList<double>{18, 5, 18, 18};
    QTest::newRow("own, first, Persian") << true << true << true << QList<double>{5, 18, 18, 18};
    QTest::newRow("others, next, English") << false << false << false << round;
    QTest::newRow("others, next, Persian") << false << false << true << round;
    QTest::newRow("own, next, English") << true << false << false << round;
    QTest::newRow("own, next, Persian") << true << false << true << round;
  }
  void corners()
  {
    QFETCH(bool, mine);
    QFETCH(bool, first);
    QFETCH(bool, rightToLeft);
    QFETCH(QList<double>, radii);
    const BubbleData b = deriveBubble(
        message(5, u"hi"_s), {.mine = mine, .firstInGroup = first, .rightToLeft = rightToLeft});
    // The four radii are put in the order of the column, both top corners before both bottom ones.
    // Two swapped entries would make a cut on the wrong side look right.
    QCOMPARE(
        (QList<double>{b.radiusTopLeft, b.radiusTopRight, b.radiusBottomLeft, b.radiusBottomRight}),
        radii);
    // The colours follow mine alone; neither the place in the group nor the direction of the
    // layout changes them.
    QCOMPARE(b.ownColours, mine);
  }

  void sections_data()
  {
    // The sections column gives the exact list in drawing order, so a row fails for a section too
    // many or out of place as well as for one missing. Flags are added as bits: 1 | 16 is an own
    // message that failed.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("attachments");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<QString>("bodyCase");
    // flags: 1 mine, 2 compact, 4 reply, 8 deleted, 16 failed, 32 reactions
    const QString none = u"[]"_s;
    const QString reactions = uR"([{"emoji":"👍","user_ids":[1]}])"_s;
    QTest::newRow("plain text of others")
        << u"text"_s << u"hi"_s << u""_s << none << 0
        << QStringList{u"senderName"_s, u"body"_s, u"spacer"_s, u"footer"_s} << u"text"_s;
    QTest::newRow("own text") << u"text"_s << u"hi"_s << u""_s << none << 1
                              << QStringList{u"body"_s, u"spacer"_s, u"footer"_s} << u"text"_s;
    // A forwarded message that is also a reply shows both lines, the forward above the reply.
    QTest::newRow("forward over reply")
        << u"text"_s << u"hi"_s << uR"({"forwarded_from":{"author_name":"A"}})"_s << none << 4
        << QStringList{u"senderName"_s, u"forwarded"_s, u"reply"_s,
                       u"body"_s,       u"spacer"_s,    u"footer"_s}
        << u"text"_s;
    // The JSON names quote first and via_bot last, yet viaBot is drawn near the top and quote near
    // the end. The order comes from the code that builds the sections and not from the message.
    // Empty objects are enough for a section to appear.
    QTest::newRow("every header in order")
        << u"text"_s << u"hi"_s
        << uR"({"quote":{},"forwarded_from":{},"application":"ap","story":{},"via_bot":{}})"_s
        << none << 4
        << QStringList{u"senderName"_s, u"viaBot"_s, u"story"_s, u"application"_s, u"forwarded"_s,
                       u"quote"_s,      u"reply"_s,  u"body"_s,  u"spacer"_s,      u"footer"_s}
        << u"text"_s;
    // Three pictures form an album and the pdf goes to a section of its own below. In the next row
    // a single picture makes no album and shares the attachments section with the pdf.
    QTest::newRow("three pictures and a pdf")
        << u"text"_s << u""_s << u""_s << list({kPng, kJpeg, kPng, kPdf}) << 1
        << QStringList{u"album"_s, u"attachments"_s, u"spacer"_s, u"footer"_s} << u"none"_s;
    QTest::newRow("one picture and a pdf")
        << u"text"_s << u""_s << u""_s << list({kPng, kPdf}) << 1
        << QStringList{u"attachments"_s, u"spacer"_s, u"footer"_s} << u"none"_s;
    // Deletion removes more than the poll: the link and the application in the same meta give no
    // section either, and the question in the body is replaced by the deleted line.
    QTest::newRow("deleted poll") << u"poll"_s << u"Lunch?"_s
                                  << uR"({"poll":7,"link":{"url":"u"},"application":"ap"})"_s
                                  << none << 8
                                  << QStringList{u"senderName"_s, u"body"_s, u"spacer"_s,
                                                 u"footer"_s}
                                  << u"deleted"_s;
    QTest::newRow("poll") << u"poll"_s << u"Lunch?"_s << uR"({"poll":7})"_s << none << 0
                          << QStringList{u"senderName"_s, u"body"_s, u"spacer"_s, u"footer"_s}
                          << u"poll"_s;
    // An id that cannot be read leaves no poll to draw, so the body falls back to text and the
    // question stays readable. The location without lng further down does the same.
    QTest::newRow("poll id as text draws the body")
        << u"poll"_s << u"Lunch?"_s << uR"({"poll":"7"})"_s << none << 0
        << QStringList{u"senderName"_s, u"body"_s, u"spacer"_s, u"footer"_s} << u"text"_s;
    // Where meta holds more than one card, a fixed order decides: a game wins over a contact
    // although the contact comes first in the JSON. A sealed body in turn wins over a game, as a
    // later row shows.
    QTest::newRow("game over contact")
        << u"text"_s << u""_s << uR"({"contact":{"first_name":"A"},"game":{"title":"G"}})"_s << none
        << 0 << QStringList{u"senderName"_s, u"body"_s, u"spacer"_s, u"footer"_s} << u"game"_s;
    QTest::newRow("contact") << u"text"_s << u""_s << uR"({"contact":{"first_name":"A"}})"_s << none
                             << 0
                             << QStringList{u"senderName"_s, u"body"_s, u"spacer"_s, u"footer"_s}
                             << u"contact"_s;
    QTest::newRow("sealed with empty meta")
        << u"text"_s << u"e2e1:AAAA"_s << u""_s << none << 0
        << QStringList{u"senderName"_s, u"body"_s, u"spacer"_s, u"footer"_s} << u"sealed"_s;
    QTest::newRow("sealed over game")
        << u"text"_s << u"e2e1:AAAA"_s << uR"({"game":{}})"_s << none << 0
        << QStringList{u"senderName"_s, u"body"_s, u"spacer"_s, u"footer"_s} << u"sealed"_s;
    QTest::newRow("location with a body")
        << u"location"_s << u"Cafe"_s << uR"({"location":{"lat":1,"lng":2}})"_s << none << 0
        << QStringList{u"senderName"_s, u"body"_s, u"spacer"_s, u"footer"_s} << u"location"_s;
    QTest::newRow("location without lng is text")
        << u"location"_s << u"Cafe"_s << uR"({"location":{"lat":1}})"_s << none << 0
        << QStringList{u"senderName"_s, u"body"_s, u"spacer"_s, u"footer"_s} << u"text"_s;
    QTest::newRow("link with a body")
        << u"text"_s << u"see u"_s << uR"({"link":{"url":"u"}})"_s << none << 1
        << QStringList{u"body"_s, u"link"_s, u"spacer"_s, u"footer"_s} << u"text"_s;
    // A link preview goes with a text. With an empty body it is left out even though meta holds a
    // link, and the attachment is all that remains above the footer.
    QTest::newRow("no link without a body")
        << u"text"_s << u""_s << uR"({"link":{"url":"u"}})"_s << list({kPdf}) << 1
        << QStringList{u"attachments"_s, u"spacer"_s, u"footer"_s} << u"none"_s;
    // The failure line comes after the footer and is an extra section, so the rest of the bubble
    // looks as it does for a message that was sent.
    QTest::newRow("failed own") << u"text"_s << u"hi"_s << u""_s << none << (1 | 16)
                                << QStringList{u"body"_s, u"spacer"_s, u"footer"_s, u"failure"_s}
                                << u"text"_s;
    // The compact style drops the name, the spacer and the footer. Reactions then need a section
    // of their own, which is why compactReactions appears here but not in the next row without
    // reactions.
    QTest::newRow("compact with reactions")
        << u"text"_s << u"hi"_s << uR"({"via_bot":{"username":"b"}})"_s << none << (2 | 32)
        << QStringList{u"viaBot"_s, u"body"_s, u"compactReactions"_s} << u"text"_s;
    QTest::newRow("compact without reactions")
        << u"text"_s << u"hi"_s << u""_s << none << 2 << QStringList{u"body"_s} << u"text"_s;
    // This sticker has reactions too, but outside the compact style they add no section. The
    // sender's name is missing because the sticker is unframed; big emoji, in the next row, keep
    // it.
    QTest::newRow("sticker of others")
        << u"sticker"_s << u""_s << uR"({"sticker":{"url":"/s"}})"_s << none << 32
        << QStringList{u"body"_s, u"footer"_s} << u"sticker"_s;
    QTest::newRow("big emoji of others keep the name")
        << u"text"_s << u"🎉"_s << u""_s << none << 0
        << QStringList{u"senderName"_s, u"body"_s, u"footer"_s} << u"bigEmoji"_s;
    QTest::newRow("deleted game keeps no card")
        << u"text"_s << u""_s << uR"({"game":{},"contact":{},"sticker":{}})"_s << none << 8
        << QStringList{u"senderName"_s, u"body"_s, u"spacer"_s, u"footer"_s} << u"deleted"_s;
    // A kind the code does not know is drawn as text, so a message of a new kind still shows its
    // body instead of nothing.
    QTest::newRow("unknown kind draws as text")
        << u"invoice2"_s << u"Pay"_s << u""_s << none << 0
        << QStringList{u"senderName"_s, u"body"_s, u"spacer"_s, u"footer"_s} << u"text"_s;
  }
  void sections()
  {
    QFETCH(QString, kind);
    QFETCH(QString, body);
    QFETCH(QString, meta);
    QFETCH(QString, attachments);
    QFETCH(int, flags);
    db::Message m = message(5, body, kind);
    m.meta = meta;
    m.attachments = attachments;
    m.deleted = flags & 8;
    if (flags & 4)
      m.parentSeq = 3;
    // A failed message is a local one, so the state comes with a negative seq. The row was built
    // with seq 5, which means clientMsgId stays empty here.
    if (flags & 16) {
      m.seq = -5;
      m.state = 2;
    }
    if (flags & 32)
      m.reactions = uR"([{"emoji":"👍","user_ids":[1]}])"_s;
    const BubbleData b = deriveBubble(m, {.mine = bool(flags & 1), .compact = bool(flags & 2)});
    QTEST(b.sections, "sections");
    QTEST(b.body, "bodyCase");
    // The sections between the name and the body are told apart in one flag.
    QFETCH(QStringList, sections);
    // The sections that can stand between the name and the body. The expected flag is worked out
    // from the row's own list: "plain text of others" has none of them and gives false, "forward
    // over reply" has two and gives true. The link is not among them because it follows the body.
    const QStringList lead{u"viaBot"_s, u"story"_s, u"application"_s, u"forwarded"_s, u"quote"_s,
                           u"reply"_s,  u"album"_s, u"attachments"_s, u"localFiles"_s};
    QCOMPARE(b.leadSections,
             std::any_of(sections.cbegin(), sections.cend(),
                         [&](const QString& section) { return lead.contains(section); }));
    if (b.body == u"sealed")
      QVERIFY(b.bodyText.isEmpty());
  }

  void oneTextBlock_data()
  {
    // The flag is true only for a body drawn as text that the markup reads as a single block.
    // Inline marks, a line break or right-to-left script leave it at one block; a code fence
    // splits it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("meta");
    QTest::addColumn<bool>("one");
    const QString bridged =
        uR"({"tg_text":"hi there","tg_entities":[{"type":"bold","offset":0,"length":2}]})"_s;
    QTest::newRow("plain") << u"text"_s << u"Lunch at one?"_s << QString() << true;
    QTest::newRow("markup and lines")
        << u"text"_s << u"**bold** `code` _it_ ||hidden||\nhttps://x.io @sara #news"_s << QString()
        << true;
    QTest::newRow("right to left")
        << u"text"_s << u"سلام، فردا می‌بینمت"_s << QString() << true;
    QTest::newRow("a code fence") << u"text"_s << u"see\n```\nx = 1\n```\nthen"_s << QString()
                                  << false;
    // The text "hi there" would be a single block by itself. The flag is false because the bubble
    // draws the bridged text with its entities instead of reading the markup of the body.
    QTest::newRow("bridged") << u"text"_s << u"hi there"_s << bridged << false;
    QTest::newRow("big emoji") << u"text"_s << u"😀"_s << QString() << false;
    QTest::newRow("location") << u"location"_s << u"The office"_s
                              << uR"({"location":{"lat":1,"lng":2}})"_s << false;
    QTest::newRow("sealed") << u"text"_s << u"e2e1:c2VjcmV0"_s << QString() << false;
  }
  void oneTextBlock()
  {
    QFETCH(QString, kind);
    QFETCH(QString, body);
    QFETCH(QString, meta);
    QFETCH(bool, one);
    db::Message m = message(5, body, kind);
    m.meta = meta;
    const BubbleData b = deriveBubble(m, {});
    // The flag is then held against the markup reader. A true flag must mean exactly one block; a
    // false one on a text body must have a reason, either several blocks or bridged text in meta.
    // For the other bodies, such as big emoji, only the flag is checked.
    QCOMPARE(b.oneTextBlock, one);
    // What the flag promises holds for the text as the markup reads it.
    if (one)
      QCOMPARE(text::formatMessage(b.bodyText).blocks.size(), 1);
    else if (b.body == u"text")
      QVERIFY(text::formatMessage(b.bodyText).blocks.size() > 1 || b.meta.contains(u"tg_text"_s));
  }

  // Which bubbles one item draws: a framed text of one block, or big emoji, with nothing but the
  // name, the initials, the via-bot and forwarded lines, reactions and the footer; anything
  // else keeps the sections.
  void plainBubble_data()
  {
    // The extra column names a setup, and the test matches it by its beginning, its end or as a
    // whole. So "first reactions" sets both the reactions and the start of a run. The words and
    // their order are part of the logic; a new name must not match a branch by accident.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<bool>("plain");
    QTest::newRow("text") << u"text"_s << u"Lunch at one?"_s << QString() << QString() << false
                          << true;
    QTest::newRow("markup, right to left")
        << u"text"_s << u"**سلام** @sara"_s << QString() << QString() << false << true;
    QTest::newRow("reactions") << u"text"_s << u"ok"_s << QString() << u"reactions"_s << false
                               << true;
    QTest::newRow("starred, pinned, edited")
        << u"text"_s << u"ok"_s << QString() << u"marks"_s << false << true;
    QTest::newRow("local") << u"text"_s << u"sending"_s << QString() << u"local"_s << false << true;
    QTest::newRow("initials on a run's first")
        << u"text"_s << u"hi"_s << QString() << u"first"_s << false << true;
    // The photo counts only on the first message of a run, where the author's picture is drawn.
    // The next row has the same photo further in the run and stays plain.
    QTest::newRow("a photo on a run's first")
        << u"text"_s << u"hi"_s << QString() << u"first photo"_s << false << false;
    QTest::newRow("a photo further in a run")
        << u"text"_s << u"hi"_s << QString() << u"photo"_s << false << true;
    QTest::newRow("compact") << u"text"_s << u"hi"_s << QString() << QString() << true << false;
    QTest::newRow("failed") << u"text"_s << u"hi"_s << QString() << u"failed"_s << false << false;
    // A deleted message without attachments is a single line and stays plain. If the row still
    // holds its file, as in the next case, it is not.
    QTest::newRow("deleted") << u"text"_s << QString() << QString() << u"deleted"_s << false
                             << true;
    QTest::newRow("deleted, with its file")
        << u"text"_s << QString() << QString() << u"deleted file"_s << false << false;
    QTest::newRow("reply") << u"text"_s << u"hi"_s << QString() << u"reply"_s << false << true;
    QTest::newRow("reply to a loaded message")
        << u"text"_s << u"hi"_s << QString() << u"loaded reply"_s << false << true;
    // A loaded parent is no obstacle, as the row before shows; a sealed one is, because its
    // preview cannot be drawn as ordinary text.
    QTest::newRow("reply to a sealed message")
        << u"text"_s << u"hi"_s << QString() << u"sealed reply"_s << false << false;
    QTest::newRow("forwarded") << u"text"_s << u"hi"_s
                               << uR"({"forwarded_from":{"author_name":"Kian"}})"_s << QString()
                               << false << true;
    QTest::newRow("via a bot") << u"text"_s << u"hi"_s << uR"({"via_bot":{"username":"gifbot"}})"_s
                               << QString() << false << true;
    QTest::newRow("via a bot, forwarded")
        << u"text"_s << u"hi"_s
        << uR"({"via_bot":{"username":"gifbot"},"forwarded_from":{"author_name":"Kian"}})"_s
        << QString() << false << true;
    QTest::newRow("forwarded, compact")
        << u"text"_s << u"hi"_s << uR"({"forwarded_from":{"author_name":"Kian"}})"_s << QString()
        << true << false;
    QTest::newRow("forwarded reply")
        << u"text"_s << u"hi"_s << uR"({"forwarded_from":{"author_name":"Kian"}})"_s << u"reply"_s
        << false << true;
    QTest::newRow("quoting") << u"text"_s << u"hi"_s << uR"({"quote":{"text":"x"}})"_s << QString()
                             << false << false;
    QTest::newRow("forwarded file")
        << u"text"_s << u"see"_s << uR"({"forwarded_from":{"author_name":"Kian"}})"_s << u"file"_s
        << false << false;
    QTest::newRow("forwarded story")
        << u"text"_s << u"hi"_s
        << uR"({"forwarded_from":{"author_name":"Kian"},"story":{"id":3,"url":"/s.jpg"}})"_s
        << QString() << false << false;
    QTest::newRow("link preview") << u"text"_s << u"see https://x.io"_s
                                  << uR"({"link":{"url":"https://x.io"}})"_s << QString() << false
                                  << false;
    // The buttons stand in meta under reply_markup. The body is one simple block, so nothing but
    // this key keeps the bubble from being plain.
    QTest::newRow("a bot's buttons")
        << u"text"_s << u"pick"_s
        << uR"({"reply_markup":{"inline_keyboard":[[{"text":"A","callback_data":"a"}]]}})"_s
        << QString() << false << false;
    QTest::newRow("attachment") << u"text"_s << u"see"_s << QString() << u"file"_s << false
                                << false;
    QTest::newRow("a code fence") << u"text"_s << u"see\n```\nx\n```"_s << QString() << QString()
                                  << false << false;
    QTest::newRow("big emoji") << u"text"_s << u"😀"_s << QString() << QString() << false << true;
    QTest::newRow("big emoji with reactions, a run's first")
        << u"text"_s << u" 🎉🎉🎉 "_s << QString() << u"first reactions"_s << false << true;
    QTest::newRow("big emoji, a photo on a run's first")
        << u"text"_s << u"😀"_s << QString() << u"first photo"_s << false << false;
    QTest::newRow("big emoji, compact")
        << u"text"_s << u"😀"_s << QString() << QString() << true << false;
    QTest::newRow("big emoji, failed")
        << u"text"_s << u"😀"_s << QString() << u"failed"_s << false << false;
    // Seven emoji are too many to be drawn large and become a framed text of one block, which is
    // plain by the other route.
    QTest::newRow("seven emoji") << u"text"_s << u"😀😀😀😀😀😀😀"_s << QString() << QString() << false
                                 << true;
    QTest::newRow("sealed") << u"text"_s << u"e2e1:c2VjcmV0"_s << QString() << QString() << false
                            << false;
    QTest::newRow("poll") << u"poll"_s << u"Lunch?"_s << uR"({"poll":5})"_s << QString() << false
                          << false;
    QTest::newRow("system") << u"system"_s << u"joined"_s << QString() << QString() << false
                            << false;
  }
  void plainBubble()
  {
    QFETCH(QString, kind);
    QFETCH(QString, body);
    QFETCH(QString, meta);
    QFETCH(QString, extra);
    QFETCH(bool, compact);
    QFETCH(bool, plain);
    db::Message m = message(5, body, kind);
    m.meta = meta;
    // With myId 1 the second reaction of the setup below, which user 1 gave, is the viewer's own,
    // so the plain case covers own and others' reactions together.
    BubbleInputs in{.compact = compact, .myId = 1};
    db::User author;
    author.id = 7;
    author.displayName = u"Sara"_s;
    // The first matching branch wins, so the order matters. "deleted file" is caught by the
    // deleted branch, which adds the file itself, and the branch for "file" further down is left
    // to the row that carries just that word.
    if (extra.endsWith(u"reactions"))
      m.reactions = uR"([{"emoji":"👍","user_ids":[2,3]},{"emoji":"❤️","user_ids":[1]}])"_s;
    else if (extra == u"marks") {
      m.starred = true;
      m.pinnedAt = m.createdAt;
      m.editedAt = m.createdAt;
    } else if (extra == u"local") {
      m.seq = -3;
      m.clientMsgId = u"cid3"_s;
      m.state = 1;
      in.mine = true;
    } else if (extra == u"failed") {
      m.seq = -3;
      m.clientMsgId = u"cid3"_s;
      m.state = 2;
      in.mine = true;
    } else if (extra.startsWith(u"deleted")) {
      m.deleted = true;
      if (extra.endsWith(u"file"))
        m.attachments = uR"([{"id":9,"name":"a.pdf","mime":"application/pdf"}])"_s;
    } else if (extra.endsWith(u"reply"))
      m.parentSeq = 2;
    // A parent is always built but handed over only for the two setups below. A setup of just
    // "reply" has the seq and no parent row, as when the parent is not loaded.
    db::Message parent = message(2, extra.startsWith(u"sealed") ? u"e2e1:c2VjcmV0"_s : u"yes"_s);
    // This is a chain of its own because "loaded reply" and "sealed reply" need both parts:
    // parentSeq from the chain above and the parent row from here. The input takes a pointer, so
    // the row must live until deriveBubble returns.
    if (extra == u"loaded reply" || extra == u"sealed reply")
      in.parent = &parent;
    else if (extra == u"file")
      m.attachments = uR"([{"id":9,"name":"a.pdf","mime":"application/pdf"}])"_s;
    if (extra.startsWith(u"first"))
      in.firstInGroup = true;
    if (extra.endsWith(u"photo"))
      author.avatarUrl = u"/media/sara.png"_s;
    in.author = author;
    const BubbleData b = deriveBubble(m, in);
    QCOMPARE(b.plain, plain);
    // The checks below describe what a plain bubble guarantees and do not hold for the others,
    // which end here.
    if (!plain)
      return;
    // What the flag promises: a frame around a text of one block or the deleted line, or big
    // emoji without one; no section but these.
    QVERIFY(b.body == u"deleted" || (b.body == u"text" && b.oneTextBlock) || b.body == u"bigEmoji");
    QCOMPARE(b.framed, b.body != u"bigEmoji");
    QVERIFY(!b.replySealed);
    // Sections outside this list, such as an album, a quote, a link or a failure, would be lost,
    // since the single item that draws plain bubbles has no place for them. A new section that may
    // appear in a plain bubble has to be added here too.
    for (const QString& section : b.sections)
      QVERIFY2(QStringList({u"senderName"_s, u"viaBot"_s, u"forwarded"_s, u"reply"_s, u"body"_s,
                            u"spacer"_s, u"footer"_s})
                   .contains(section),
               qPrintable(section));
    // The footer's values come with it.
    QCOMPARE(b.createdAt, m.createdAt);
    // These fields are checked on every plain row, but they say most in the setups "marks",
    // "local" and "deleted", where a state, a star, a pin or an edit time is set.
    QCOMPARE(b.deliveryState, int(m.state));
    QCOMPARE(b.starred, m.starred);
    QCOMPARE(b.pinned, m.pinnedAt.has_value());
    QCOMPARE(b.edited, m.editedAt.has_value());
  }

  // Which bubbles the same item draws with their cards as views of their own: every plain one,
  // and a sticker, poll or place for a body, pictures, files and a link preview around a text
  // of one block, also under the author's photo on a run's first; a sealed place, a game, a
  // contact, a story, local files, a failure, the compact style or a bot's buttons keep the
  // sections.
  void hostedBubble_data()
  {
    // The hosted flag is the wider of the two: it takes all plain bubbles and adds some cards. An
    // empty attachments column means that the default "[]" stays.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("attachments");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<bool>("hosted");
    const QString pdf = uR"([{"id":9,"name":"a.pdf","mime":"application/pdf"}])"_s;
    const QString pictures = uR"([{"id":9,"name":"a.jpg","mime":"image/jpeg"},)"
                             uR"({"id":10,"name":"b.jpg","mime":"image/jpeg"}])"_s;
    const QString place = uR"({"location":{"lat":35.7,"lng":51.4}})"_s;
    QTest::newRow("text") << u"text"_s << u"hi"_s << QString() << QString() << QString() << true;
    QTest::newRow("sticker") << u"sticker"_s << QString()
                             << uR"({"sticker":{"url":"/s.webp","mime":"image/webp"}})"_s
                             << QString() << QString() << true;
    QTest::newRow("poll") << u"poll"_s << u"Lunch?"_s << uR"({"poll":5})"_s << QString()
                          << QString() << true;
    QTest::newRow("place with a label")
        << u"location"_s << u"The office"_s << place << QString() << QString() << true;
    QTest::newRow("place without one")
        << u"location"_s << QString() << place << QString() << QString() << true;
    // The label of a place has to be one block, like any other text here. The same place with a
    // simple label is hosted in the row above.
    QTest::newRow("place labelled with a code fence")
        << u"location"_s << u"see\n```\nx\n```"_s << place << QString() << QString() << false;
    QTest::newRow("sealed place") << u"location"_s << u"e2e1:c2VjcmV0"_s << place << QString()
                                  << QString() << false;
    QTest::newRow("a file with a text")
        << u"text"_s << u"the report"_s << QString() << pdf << QString() << true;
    // A body is not required: with a file or pictures alone there is no text whose blocks could
    // matter.
    QTest::newRow("a file alone") << u"text"_s << QString() << QString() << pdf << QString()
                                  << true;
    QTest::newRow("an album") << u"text"_s << QString() << QString() << pictures << QString()
                              << true;
    QTest::newRow("an album, forwarded, a reply")
        << u"text"_s << u"look"_s << uR"({"forwarded_from":{"author_name":"Kian"}})"_s << pictures
        << u"reply"_s << true;
    QTest::newRow("a file with a code fence")
        << u"text"_s << u"see\n```\nx\n```"_s << QString() << pdf << QString() << false;
    QTest::newRow("a link preview")
        << u"text"_s << u"see https://x.io"_s << uR"({"link":{"url":"https://x.io"}})"_s
        << QString() << QString() << true;
    QTest::newRow("a file, deleted")
        << u"text"_s << QString() << QString() << pdf << u"deleted"_s << false;
    QTest::newRow("a file, failed")
        << u"text"_s << u"see"_s << QString() << pdf << u"failed"_s << false;
    QTest::newRow("a file, compact")
        << u"text"_s << u"see"_s << QString() << pdf << u"compact"_s << false;
    // This is where the two flags part for a photo on a run's first message: the same setup makes
    // a text bubble not plain in plainBubble_data, but here both the file and the text in the next
    // row are hosted.
    QTest::newRow("a file, a photo on a run's first")
        << u"text"_s << u"see"_s << QString() << pdf << u"first photo"_s << true;
    QTest::newRow("a text, a photo on a run's first")
        << u"text"_s << u"hi"_s << QString() << QString() << u"first photo"_s << true;
    QTest::newRow("a poll with a bot's buttons")
        << u"poll"_s << u"Lunch?"_s
        << uR"({"poll":5,"reply_markup":{"inline_keyboard":[[{"text":"A","callback_data":"a"}]]}})"_s
        << QString() << QString() << false;
    QTest::newRow("a game") << u"text"_s << u"play"_s << uR"({"game":{"title":"Snake"}})"_s
                            << QString() << QString() << false;
    QTest::newRow("a contact") << u"text"_s << QString() << uR"({"contact":{"phone":"+98912"}})"_s
                               << QString() << QString() << false;
    QTest::newRow("a story") << u"text"_s << u"hi"_s << uR"({"story":{"id":3,"url":"/s.jpg"}})"_s
                             << QString() << QString() << false;
    QTest::newRow("local files") << u"text"_s << QString() << QString() << QString()
                                 << u"local files"_s << false;
    QTest::newRow("system") << u"system"_s << u"joined"_s << QString() << QString() << QString()
                            << false;
  }
  void hostedBubble()
  {
    QFETCH(QString, kind);
    QFETCH(QString, body);
    QFETCH(QString, meta);
    QFETCH(QString, attachments);
    QFETCH(QString, extra);
    QFETCH(bool, hosted);
    db::Message m = message(5, body, kind);
    m.meta = meta;
    if (!attachments.isEmpty())
      m.attachments = attachments;
    // The compact style is decided when the inputs are made; the chain below has no branch for it
    // and leaves the message as it is.
    BubbleInputs in{.compact = extra == u"compact", .myId = 1};
    db::User author;
    author.id = 7;
    author.displayName = u"Sara"_s;
    // Deletion clears the body too, so the row is like a deleted message whose attachment is still
    // stored.
    if (extra == u"deleted") {
      m.deleted = true;
      m.body.clear();
    } else if (extra == u"failed" || extra == u"local files") {
      m.seq = -3;
      m.clientMsgId = u"cid3"_s;
      // Both setups are own local rows with a negative seq and differ in the state: 2 is failed
      // and 1 is not. So the local files row is turned down for its files and not for a failure.
      m.state = extra == u"failed" ? 2 : 1;
      in.mine = true;
      if (extra == u"local files")
        m.localFiles = uR"([{"name":"a.pdf","mime":"application/pdf","path":"/tmp/a.pdf"}])"_s;
    } else if (extra == u"reply") {
      m.parentSeq = 2;
    } else if (extra == u"first photo") {
      in.firstInGroup = true;
      author.avatarUrl = u"/media/sara.png"_s;
    }
    in.author = author;
    const BubbleData b = deriveBubble(m, in);
    // The flag is compared before the early return below, and so is the rule that plain implies
    // hosted. Both thus also run for rows that expect false.
    QCOMPARE(b.hosted, hosted);
    // Every plain bubble is held by the same item.
    if (b.plain)
      QVERIFY(b.hosted);
    if (!hosted)
      return;
    for (const QString& section : b.sections)
      QVERIFY2(QStringList({u"senderName"_s, u"viaBot"_s, u"forwarded"_s, u"reply"_s, u"album"_s,
                            u"attachments"_s, u"body"_s, u"link"_s, u"spacer"_s, u"footer"_s})
                   .contains(section),
               qPrintable(section));
    // Nothing sealed may reach this item, neither the body nor the preview of the message replied
    // to.
    QVERIFY(!b.bodySealed && !b.replySealed);
  }

  void sealedNeverPlain_data()
  {
    // Each row pairs a sealed body with meta that could supply something else to draw: nothing, a
    // readable bridged text, or a place.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("meta");
    QTest::newRow("text") << u"text"_s << u""_s;
    QTest::newRow("bridged")
        << u"text"_s
        << uR"({"tg_text":"x","tg_entities":[{"type":"bold","offset":0,"length":1}]})"_s;
    QTest::newRow("location") << u"location"_s << uR"({"location":{"lat":1,"lng":2}})"_s;
  }
  void sealedNeverPlain()
  {
    QFETCH(QString, kind);
    QFETCH(QString, meta);
    db::Message m = message(5, u"e2e1:c2VjcmV0"_s, kind);
    m.meta = meta;
    const BubbleData b = deriveBubble(m, {});
    // The flag must be set whatever meta holds. The two checks after it make sure that the sealed
    // characters are not shown as a message: the body is not drawn as text, and bodyText is empty
    // even where tg_text offers a readable one.
    QVERIFY(b.bodySealed);
    QVERIFY(b.body != u"text");
    QVERIFY(b.bodyText.isEmpty());
  }

  void sealedReplyPreview()
  {
    const db::Message sealed = message(3, u"e2e1:c2VjcmV0"_s);
    const db::Message open = message(4, u"hello"_s);
    db::Message m = message(5, u"answer"_s);
    m.parentSeq = 3;
    // The same reply is derived three times and only the parent passed in differs. The flag
    // follows the body of that parent, and without a parent it is false, so an unknown parent does
    // not count as sealed.
    QVERIFY(deriveBubble(m, {.parent = &sealed}).replySealed);
    QVERIFY(!deriveBubble(m, {.parent = &open}).replySealed);
    const BubbleData outside = deriveBubble(m, {});
    QVERIFY(!outside.replySealed);
    QVERIFY(outside.hasSection(u"reply"_s)); // the parent_seq alone makes the preview
  }

  void systemMessage()
  {
    db::Message m = message(5, u""_s, u"system"_s);
    m.meta = uR"({"type":"join","user_name":"A"})"_s;
    // Own and first in its group are both set on purpose: a system message ignores them and gets
    // neither sections nor the viewer's colours.
    const BubbleData b = deriveBubble(m, {.mine = true, .firstInGroup = true});
    QVERIFY(b.system);
    QVERIFY(b.sections.isEmpty());
    QVERIFY(!b.ownColours);
  }

  void nameFollowsTheUserRow()
  {
    const db::Message m = message(5, u"hi"_s);
    // Without a user row the name comes from the authorName stored in the message and the photo is
    // empty. With a row, both come from the user, so a rename reaches old messages too.
    const BubbleData uncached = deriveBubble(m, {});
    QCOMPARE(uncached.name, u"Sara"_s);
    QCOMPARE(uncached.avatarUrl, u""_s);
    db::User u;
    u.id = 7;
    u.displayName = u"Sara Ahmadi"_s;
    u.avatarUrl = u"/a/7.png"_s;
    const BubbleData cached = deriveBubble(m, {.author = u});
    QCOMPARE(cached.name, u"Sara Ahmadi"_s);
    QCOMPARE(cached.avatarUrl, u"/a/7.png"_s);
  }

  void badInputDoesNotFail_data()
  {
    // All rows end in the same result, a text body with empty meta, attachments and reactions.
    // Damaged or oversized columns must cost only their own content and not the message.
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("attachments");
    QTest::addColumn<QString>("reactions");
    QTest::newRow("1 MiB body") << QString(1 << 20, u'x') << u""_s << u"[]"_s << u"[]"_s;
    // 1 << 18 is 262,144 emoji of four UTF-8 bytes each, which makes 1 MiB. It is far above the
    // six drawn large, so the body must still come out as text.
    QTest::newRow("1 MiB of emoji") << (u"😀"_s).repeated(1 << 18) << u""_s << u"[]"_s << u"[]"_s;
    QTest::newRow("broken columns") << u"hi"_s << u"{"_s << u"[{"_s << u"{"_s;
    // Each column is valid JSON here, but of the wrong shape: an array for meta, an object for
    // attachments and numbers in place of reaction objects.
    QTest::newRow("wrong shapes") << u"hi"_s << u"[]"_s << u"{}"_s << u"[1,2]"_s;
    QTest::newRow("deep nesting") << u"hi"_s << QString(5000, u'[') << QString(5000, u'[')
                                  << QString(5000, u'[');
  }
  void badInputDoesNotFail()
  {
    QFETCH(QString, body);
    db::Message m = message(5, body);
    QFETCH(QString, meta);
    QFETCH(QString, attachments);
    QFETCH(QString, reactions);
    m.meta = meta;
    m.attachments = attachments;
    m.reactions = reactions;
    const BubbleData b = deriveBubble(m, {});
    QCOMPARE(b.body, u"text"_s);
    QVERIFY(b.meta.isEmpty());
    QVERIFY(b.attachments.isEmpty());
    QVERIFY(b.reactions.isEmpty());
  }

  // ---- the model's bubble role ----

  void modelRoleDerivedOncePerVersion()
  {
    // The viewer is user 1, who wrote the emoji message, so row 0 is an own bubble and row 1 is
    // someone else's. The rows are delivered newest first, seq 6 before seq 5.
    MessageWindowModel model;
    model.setContext({.myId = 1});
    db::Message a = message(5, u"hello"_s);
    db::Message b = message(6, u"🎉"_s);
    b.authorId = 1;
    model.deliver({b, a});
    QCOMPARE(model.rowCount(), 2);
    const int role = MessageWindowModel::BubbleRole;
    QVERIFY(model.roleNames().value(role) == "bubble");

    // Goes through data() and the role as a view would, so the counter below sees the same work
    // that drawing causes.
    const auto bubbleAt = [&](int row) {
      return model.data(model.index(row), role).value<BubbleData>();
    };
    QCOMPARE(bubbleAt(0).body, u"bigEmoji"_s);
    QVERIFY(bubbleAt(0).ownColours);
    QCOMPARE(bubbleAt(1).body, u"text"_s);
    // The count is taken after both rows have been read once. The later checks compare with it and
    // not with a fixed number, so they do not depend on how much work the first reads took.
    const int derived = model.bubbleDerivations();
    bubbleAt(0);
    bubbleAt(1);
    bubbleAt(1);
    QCOMPARE(model.bubbleDerivations(), derived);

    // A new version of one row derives that row's bubble alone.
    a.body = u"hello again"_s;
    model.deliver({b, a});
    QCOMPARE(bubbleAt(1).bodyText, u"hello again"_s);
    // Row 0 is read as well before the count is compared. If the delivery had thrown its bubble
    // away, this read would derive it again and the count would rise by two instead of one.
    bubbleAt(0);
    QCOMPARE(model.bubbleDerivations(), derived + 1);

    // The author's row renames that author's bubbles only.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    db::User sara;
    sara.id = 7;
    sara.displayName = u"Sara A."_s;
    model.setAuthor(7, sara);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(bubbleAt(1).name, u"Sara A."_s);
    model.setAuthor(7, sara); // unchanged: nothing
    QCOMPARE(changed.count(), 1);
    // Taking the user row away brings back the name stored in the message, so the model has to
    // derive the bubble again here too.
    model.setAuthor(7, std::nullopt);
    QCOMPARE(bubbleAt(1).name, u"Sara"_s);

    // The style changes every bubble.
    changed.clear();
    // The first argument is the compact style. One signal has to cover both rows, and the own
    // bubble loses its colours while the other loses its frame.
    model.setBubbleStyle(true, false);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!bubbleAt(0).ownColours);
    QVERIFY(!bubbleAt(1).framed);
  }

  void modelReplySealedFollowsParent()
  {
    // The reply itself does not change between the two deliveries, only its parent does. A bubble
    // kept until its own row changes would still say sealed, so the model must also renew the
    // bubbles of the replies to a changed row.
    MessageWindowModel model;
    db::Message parent = message(3, u"e2e1:AAAA"_s);
    db::Message reply = message(4, u"ok"_s);
    reply.parentSeq = 3;
    model.deliver({reply, parent});
    const auto bubbleAt = [&](int row) {
      return model.data(model.index(row), MessageWindowModel::BubbleRole).value<BubbleData>();
    };
    QVERIFY(bubbleAt(0).replySealed);
    parent.body = u"opened elsewhere"_s;
    model.deliver({reply, parent});
    QVERIFY(!bubbleAt(0).replySealed);
  }

  void modelWidthLimit_data()
  {
    // The model adds the style to the width rule: in the compact style the limit is infinite
    // whatever the window, and 1440 would otherwise give 495.
    QTest::addColumn<double>("window");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<double>("limit");
    QTest::newRow("1440") << 1440.0 << false << 495.0;
    QTest::newRow("240") << 240.0 << false << 220.0;
    QTest::newRow("compact is unlimited")
        << 1440.0 << true << std::numeric_limits<double>::infinity();
  }
  void modelWidthLimit()
  {
    QFETCH(double, window);
    QFETCH(bool, compact);
    MessageWindowModel model;
    // The spy has to exist before the setters run, or their signals would be missed. At least one
    // is asked for, not an exact number, because the width and the style are set one after the
    // other and each may change the limit.
    QSignalSpy changed(&model, &MessageWindowModel::widthLimitChanged);
    model.setWindowWidth(window);
    model.setBubbleStyle(compact, false);
    QTEST(model.property("widthLimit").toDouble(), "limit");
    QVERIFY(changed.count() >= 1);
  }
};

// Runs the tests under a core application without a GUI, so nothing here may need a window or
// fonts. The moc file is included at the end because the Q_OBJECT class is declared in a source
// file, not in a header.
QTEST_GUILESS_MAIN(TestBubbleData)
#include "tst_bubble_data.moc"
