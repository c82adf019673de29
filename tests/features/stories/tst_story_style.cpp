// A story slide's style: its JSON form written byte for byte and read back (defaults,
// truncations, wrong types), colour texts, background pairs, filters, and its drawing by the
// renderer: strokes, the text boxes on a 1080 pixel frame, box and text colours, the finished
// strokes' picture, the pointer gestures on a box, and bad input that must draw in bounded time.

#include "features/stories/story_gesture.h"
#include "features/stories/story_layout.h"
#include "features/stories/story_renderer.h"
#include "features/stories/story_style.h"
#include "ui/color_text.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>

#include <cmath>
#include <limits>
#include <numbers>

using namespace Qt::StringLiterals;
using namespace quorel;

namespace {

// Gives the serialised text itself, so a test that compares it also checks the order of members
// and the spelling of numbers, which comparing parsed objects would miss.
QByteArray bytes(const OrderedJson& json)
{
  return json.toJson();
}

// Text that does not parse, or whose root is no object, comes back as an empty object without an
// error. A typo in a test's JSON therefore reads as `{}` and shows up as defaults, not as a parse
// failure.
QJsonObject object(const QByteArray& json)
{
  return QJsonDocument::fromJson(json).object();
}

/// A frame of `size` pixels, transparent, with `paint` drawn on it.
template <class Paint> QImage drawn(QSize size, Paint paint)
{
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised memory, so without this fill the alpha checks on untouched
  // pixels would read garbage.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  paint(painter, QRectF(QPointF(), QSizeF(size)));
  // The painter has to let go of the image before it is returned.
  painter.end();
  return image;
}

// Counts pixels more than half opaque. An antialiased edge pixel counts when the shape covers over
// half of it, so for opaque shapes the total comes close to the area in pixels.
int opaquePixels(const QImage& image)
{
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
  return count;
}

/// The rich style the round trip writes: every member of every record.
StoryStyle richStyle()
{
  // Members not named in the braces keep their defaults. The values here also survive the rounding
  // and the loss of alpha on writing: few decimals, whole text sizes, opaque colours. Others would
  // make the second writing differ from the first object without any fault in reading.
  StoryStyle style(true, {.bg = 3, .filter = u"warm"_s, .framed = true});
  style.texts.append(StoryText(u"Hello"_s, {.x = 0.25, .y = 0.3, .size = 42, .color = 0xFF112233}));
  style.texts.append(StoryText(u"سلام دنیا"_s, {.scale = 1.5,
                                                .rotation = -0.25,
                                                .color = 0xFFFFD200,
                                                .font = StoryText::regular,
                                                .align = StoryText::start,
                                                .bg = StoryText::translucent}));
  style.texts.append(StoryText(
      u"code"_s, {.font = StoryText::mono, .align = StoryText::end, .bg = StoryText::solid}));
  style.texts.append(StoryText(u"🔥"_s, {.x = 0.8, .y = 0.8, .size = 40, .sticker = true}));
  // Points are one flat list, x then y, as fractions of the frame: this is a line from (0.1, 0.2)
  // to (0.3, 0.4).
  style.strokes.append({.color = 0xFFFF0000, .width = 7.25, .points = {0.1, 0.2, 0.3, 0.4}});
  style.strokes.append({.color = 0xFF00FF00, .width = 5, .points = {0.5, 0.5}});
  return style;
}

} // namespace

// Lets a bare `StoryStyle*` travel through a test data column, as the bad input rows need.
Q_DECLARE_METATYPE(StoryStyle*)

class TestStoryStyle : public QObject
{
  Q_OBJECT

private slots:
  // ---- writing ----

  void writing_data()
  {
    // Qt Test pairs a slot with its `_data` slot by name and runs it once per row. The writing
    // already happens while the rows are built, so the test itself just compares two byte arrays.
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("expected");
    // `bg` and `frame` are written even at their defaults, while a filter of "none" is left out.
    // The contained slide below shows that `fit` is left out too when the media does not cover.
    QTest::newRow("new slide") << bytes(StoryStyle(true).toJson())
                               << R"({"bg":0,"fit":"cover","frame":"9:16"})"_ba;
    QTest::newRow("contained slide")
        << bytes(StoryStyle(false, {.bg = 5}).toJson()) << R"({"bg":5,"frame":"9:16"})"_ba;
    QTest::newRow("filter written")
        << bytes(StoryStyle(true, {.filter = u"mono"_s}).toJson())
        << R"({"bg":0,"filter":"mono","fit":"cover","frame":"9:16"})"_ba;
    // Text, place, colour and size go out even at their defaults. Scale, rotation, font, align and
    // box are absent at theirs, as the rows below show by changing them.
    QTest::newRow("default text") << bytes(StoryText(u"Hi"_s).toJson())
                                  << R"({"t":"Hi","x":0.5,"y":0.45,"c":"#ffffff","s":30})"_ba;
    // The translucent box is written twice, as the flag `p` and as the mode `b`. The solid box
    // further down writes `b` alone.
    QTest::newRow("box mode 1")
        << bytes(StoryText(u"Hi"_s, {.bg = 1}).toJson())
        << R"({"t":"Hi","x":0.5,"y":0.45,"c":"#ffffff","s":30,"p":true,"b":1})"_ba;
    // A pill with no mode set writes the same bytes as mode 1, so after one writing the two can no
    // longer be told apart.
    QTest::newRow("pill makes mode 1")
        << bytes(StoryText(u"Hi"_s, {.pill = true}).toJson())
        << R"({"t":"Hi","x":0.5,"y":0.45,"c":"#ffffff","s":30,"p":true,"b":1})"_ba;
    QTest::newRow("box mode 2") << bytes(StoryText(u"Hi"_s, {.bg = 2}).toJson())
                                << R"({"t":"Hi","x":0.5,"y":0.45,"c":"#ffffff","s":30,"b":2})"_ba;
    QTest::newRow("sticker first")
        << bytes(StoryText(u"😀"_s, {.sticker = true}).toJson())
        << R"({"k":"e","t":"😀","x":0.5,"y":0.45,"c":"#ffffff","s":30})"_ba;
    // Places keep four decimals, scale and rotation three: 0.123456 becomes 0.1235, 1.23456
    // becomes 1.235 and 0.0006 becomes 0.001. A value that rounds to a whole number loses its
    // fraction, so 0.99999 is written as 1.
    QTest::newRow("rounding")
        << bytes(
               StoryText(u""_s, {.x = 0.123456, .y = 0.99999, .scale = 1.23456, .rotation = 0.0006})
                   .toJson())
        << R"({"t":"","x":0.1235,"y":1,"c":"#ffffff","s":30,"z":1.235,"r":0.001})"_ba;
    // Text sizes are written as whole numbers with halves going away from zero: 30.5 gives 31 and,
    // in the next row, -30.5 gives -31.
    QTest::newRow("size halves up") << bytes(StoryText(u""_s, {.size = 30.5}).toJson())
                                    << R"({"t":"","x":0.5,"y":0.45,"c":"#ffffff","s":31})"_ba;
    QTest::newRow("size halves down") << bytes(StoryText(u""_s, {.size = -30.5}).toJson())
                                      << R"({"t":"","x":0.5,"y":0.45,"c":"#ffffff","s":-31})"_ba;
    QTest::newRow("font and align")
        << bytes(StoryText(u"a"_s, {.font = 3, .align = 2}).toJson())
        << R"({"t":"a","x":0.5,"y":0.45,"c":"#ffffff","s":30,"f":3,"a":2})"_ba;
    QTest::newRow("alpha dropped") << bytes(StoryText(u""_s, {.color = 0x80FF0000}).toJson())
                                   << R"({"t":"","x":0.5,"y":0.45,"c":"#ff0000","s":30})"_ba;
    // Unlike a text's size, a stroke's width is not rounded to a whole number, though its points
    // are cut to four decimals. The odd third number is written too; dropping a half pair is left
    // to the drawing.
    QTest::newRow("stroke width as held")
        << bytes(StoryStroke{.color = 0xFF0A0B0C, .width = 7.25, .points = {0.123456, 1, 0.5}}
                     .toJson())
        << R"({"c":"#0a0b0c","w":7.25,"p":[0.1235,1,0.5]})"_ba;
    QTest::newRow("stroke without points")
        << bytes(StoryStroke{}.toJson()) << R"({"c":"#ffffff","w":5,"p":[]})"_ba;
    // `framed` has no influence on the written form, so a style read as unframed becomes a framed
    // one once it is written and read again.
    QTest::newRow("unframed still goes out framed")
        << bytes(StoryStyle(false, {.framed = false}).toJson()) << R"({"bg":0,"frame":"9:16"})"_ba;
  }
  void writing()
  {
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, expected);
    QCOMPARE(written, expected);
  }

  void wholeStyleInOrder()
  {
    // Pins the order of the members when the optional ones are present: bg, filter, texts,
    // strokes, fit, frame.
    StoryStyle style(true, {.bg = 2, .filter = u"cool"_s});
    style.texts.append(StoryText(u"a"_s));
    style.strokes.append({.points = {0.5, 0.5}});
    const QByteArray expected =
        "{\"bg\":2,\"filter\":\"cool\",\"texts\":[{\"t\":\"a\",\"x\":0.5,\"y\":0.45,"
        "\"c\":\"#ffffff\",\"s\":30}],\"strokes\":[{\"c\":\"#ffffff\",\"w\":5,"
        "\"p\":[0.5,0.5]}],\"fit\":\"cover\",\"frame\":\"9:16\"}";
    QCOMPARE(bytes(style.toJson()), expected);
  }

  void roundTripIsByteExact()
  {
    // The two written forms are compared, not the two styles, so a member lost in reading shows up
    // as missing bytes. The counts and single members checked afterwards guard against both forms
    // being wrong in the same way.
    const QByteArray first = bytes(richStyle().toJson());
    const std::optional<StoryStyle> read = StoryStyle::read(object(first));
    QVERIFY(read);
    QCOMPARE(bytes(read->toJson()), first);
    QCOMPARE(read->texts.size(), 4);
    QCOMPARE(read->strokes.size(), 2);
    QCOMPARE(read->texts[3].sticker, true);
    QCOMPARE(read->texts[1].align, int(StoryText::start));
  }

  void alphaComesBackOpaque()
  {
    // The first `toJson` gives the ordered object and the second its bytes. The colour goes out as
    // #ff0000 with no alpha digits, and six digits read as opaque.
    const StoryText read =
        *StoryText::read(object(StoryText(u""_s, {.color = 0x80FF0000}).toJson().toJson()));
    QCOMPARE(read.color, QRgb(0xFFFF0000));
  }

  // ---- reading ----

  void readingTexts_data()
  {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("bg");
    QTest::addColumn<bool>("pill");
    QTest::addColumn<int>("font");
    QTest::addColumn<int>("align");
    QTest::addColumn<qreal>("size");
    QTest::addColumn<bool>("sticker");
    QTest::newRow("empty object") << R"({})"_ba << 0 << false << 0 << 0 << 30.0 << false;
    // The flag `p` alone selects box mode 1. With a mode beside it the mode wins, as the next row
    // shows with 2, except that 0 counts as no mode and becomes 1 again.
    QTest::newRow("p without b") << R"({"p":true})"_ba << 1 << true << 0 << 0 << 30.0 << false;
    QTest::newRow("b 2 with p") << R"({"p":true,"b":2})"_ba << 2 << true << 0 << 0 << 30.0 << false;
    QTest::newRow("b 0 with p") << R"({"p":true,"b":0})"_ba << 1 << true << 0 << 0 << 30.0 << false;
    // A number in `p` is not the boolean true, so it counts as no pill. It does not make the text
    // unreadable either, which a wrong type in members such as `s` or `b` does.
    QTest::newRow("p not true") << R"({"p":1})"_ba << 0 << false << 0 << 0 << 30.0 << false;
    // Whole-number members drop their fraction and are not rounded: 1.9 gives 1, 2.5 gives 2 and
    // 1.99 gives 1. The negative row tells truncation from flooring, since -1.9 gives -1 and not
    // -2.
    QTest::newRow("fractions truncated")
        << R"({"b":1.9,"f":2.5,"a":1.99})"_ba << 1 << false << 2 << 1 << 30.0 << false;
    QTest::newRow("negative fractions toward zero")
        << R"({"b":-1.9,"f":-0.5})"_ba << -1 << false << 0 << 0 << 30.0 << false;
    // Size is held as a real number, so reading keeps the half that writing would round to 31.
    QTest::newRow("fractional size as it comes")
        << R"({"s":30.5})"_ba << 0 << false << 0 << 0 << 30.5 << false;
    // A null member is treated as absent, not as a value of the wrong type, so the text stays
    // readable.
    QTest::newRow("null members are defaults")
        << R"({"s":null,"b":null,"t":null,"c":null})"_ba << 0 << false << 0 << 0 << 30.0 << false;
    QTest::newRow("sticker") << R"({"k":"e","t":"🎉"})"_ba << 0 << false << 0 << 0 << 30.0 << true;
    QTest::newRow("other kind") << R"({"k":"x"})"_ba << 0 << false << 0 << 0 << 30.0 << false;
  }
  void readingTexts()
  {
    QFETCH(QByteArray, json);
    const std::optional<StoryText> text = StoryText::read(object(json));
    QVERIFY(text);
    // `QTEST` compares with the column of that name in the current row.
    QTEST(text->bg, "bg");
    QTEST(text->pill, "pill");
    QTEST(text->font, "font");
    QTEST(text->align, "align");
    QTEST(text->size, "size");
    QTEST(text->sticker, "sticker");
  }

  void readingStyles_data()
  {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("bg");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("cover");
    QTest::addColumn<bool>("framed");
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("strokes");
    // Not the same as a new slide: with `fit` and `frame` missing, the media is contained and the
    // slide unframed.
    QTest::newRow("empty object: contained, unframed")
        << R"({})"_ba << 0 << u"none"_s << false << false << 0 << 0;
    QTest::newRow("flattened slide") << R"({"bg":0,"fit":"cover","frame":"9:16"})"_ba << 0
                                     << u"none"_s << true << true << 0 << 0;
    QTest::newRow("bg truncated") << R"({"bg":2.7})"_ba << 2 << u"none"_s << false << false << 0
                                  << 0;
    QTest::newRow("negative bg truncated")
        << R"({"bg":-2.7})"_ba << -2 << u"none"_s << false << false << 0 << 0;
    // 1e300 does not fit an int, and converting it directly would be undefined behaviour, so
    // reading has to clamp it first.
    QTest::newRow("huge bg kept within range")
        << R"({"bg":1e300})"_ba << std::numeric_limits<int>::max() << u"none"_s << false << false
        << 0 << 0;
    QTest::newRow("other fit and frame")
        << R"({"fit":"contain","frame":"1:1"})"_ba << 0 << u"none"_s << false << false << 0 << 0;
    // List entries that are not objects are passed over without harm to the rest: of five texts
    // one remains, of two strokes one. An entry that is an object with a wrongly typed member is
    // another matter and spoils the whole style.
    QTest::newRow("non-objects skipped")
        << R"({"texts":[1,"a",null,{"t":"x"},[]],"strokes":[true,{"p":[0.5,0.5]}]})"_ba << 0
        << u"none"_s << false << false << 1 << 1;
    // The name is kept as it came even though no matrix exists for it, so it is drawn without a
    // filter but not lost from the style.
    QTest::newRow("unknown filter kept as named")
        << R"({"filter":"sepia"})"_ba << 0 << u"sepia"_s << false << false << 0 << 0;
    QTest::newRow("null members") << R"({"bg":null,"filter":null,"texts":null,"strokes":null})"_ba
                                  << 0 << u"none"_s << false << false << 0 << 0;
  }
  void readingStyles()
  {
    QFETCH(QByteArray, json);
    const std::optional<StoryStyle> style = StoryStyle::read(object(json));
    QVERIFY(style);
    QTEST(style->bg, "bg");
    QTEST(style->filter, "filter");
    QTEST(style->cover, "cover");
    QTEST(style->framed, "framed");
    QTEST(int(style->texts.size()), "texts");
    QTEST(int(style->strokes.size()), "strokes");
  }

  void readingStrokes()
  {
    // `w` is given as a whole JSON number and the points mix whole numbers with fractions; they
    // must come back as reals alike. The colour gets an alpha of 0xFF because the text has six
    // digits.
    const StoryStroke stroke =
        *StoryStroke::read({{"c", "#ABCDEF"}, {"w", 2}, {"p", QJsonArray{0, 1, 0.25, 0.75}}});
    QCOMPARE(stroke.color, QRgb(0xFFABCDEF));
    QCOMPARE(stroke.width, 2.0);
    QCOMPARE(stroke.points, (QList<qreal>{0, 1, 0.25, 0.75}));
    // With nothing given, a stroke is white, 5 wide and without points, and that is still a
    // successful read, not an absent one.
    const StoryStroke bare = *StoryStroke::read(QJsonObject());
    QCOMPARE(bare.color, kStoryWhite);
    QCOMPARE(bare.width, 5.0);
    QVERIFY(bare.points.isEmpty());
  }

  void wrongTypesMakeTheStyleUnreadable_data()
  {
    // Each row also says `"fit":"cover"`, a valid member. The test then expects the shown style
    // not to cover, which proves that one wrong type drops the whole style and not just the member
    // or record that holds it.
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("bg text") << R"({"bg":"#1E3A5F","fit":"cover"})"_ba;
    QTest::newRow("filter number") << R"({"filter":5,"fit":"cover"})"_ba;
    QTest::newRow("texts object") << R"({"texts":{},"fit":"cover"})"_ba;
    QTest::newRow("strokes text") << R"({"strokes":"a","fit":"cover"})"_ba;
    QTest::newRow("text t number") << R"({"texts":[{"t":5}],"fit":"cover"})"_ba;
    QTest::newRow("text x text") << R"({"texts":[{"x":"0.5"}],"fit":"cover"})"_ba;
    QTest::newRow("text c number") << R"({"texts":[{"c":16777215}],"fit":"cover"})"_ba;
    QTest::newRow("text b bool") << R"({"texts":[{"b":true}],"fit":"cover"})"_ba;
    QTest::newRow("stroke point text") << R"({"strokes":[{"p":[0.5,"a"]}],"fit":"cover"})"_ba;
    QTest::newRow("stroke points object") << R"({"strokes":[{"p":{}}],"fit":"cover"})"_ba;
    QTest::newRow("stroke w text") << R"({"strokes":[{"w":"5"}],"fit":"cover"})"_ba;
  }
  void wrongTypesMakeTheStyleUnreadable()
  {
    QFETCH(QByteArray, json);
    // `read` reports failure by returning nothing, while `fromJson` turns the same failure into a
    // warning and a style that can be drawn.
    QVERIFY(!StoryStyle::read(object(json)));
    // Has to stand before the call that warns. It also makes the warning compulsory: the test
    // fails if no message matching it arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"story style"_s));
    const StoryStyle shown = StoryStyle::fromJson(object(json));
    // Drawn as an empty object: media contained, unframed, nothing over it.
    QCOMPARE(shown.cover, false);
    QCOMPARE(shown.framed, false);
    QCOMPARE(shown.bg, 0);
    QCOMPARE(shown.filter, u"none"_s);
    QVERIFY(shown.isEmpty());
  }

  void wrongTypesInOneRecord()
  {
    // A text or stroke read on its own with a member of the wrong type has every default.
    const StoryText text = StoryText::fromJson({{"t", "kept?"}, {"s", "big"}});
    QCOMPARE(text.text, QString());
    QCOMPARE(text.size, 30.0);
    QCOMPARE(StoryText::fromJson({{"t", "fine"}, {"s", 12}}).size, 12.0);
    // One boolean among the points discards the valid width of 9 too, and the default of 5 comes
    // back. The last check shows 9 being kept when nothing else is wrong.
    const StoryStroke stroke = StoryStroke::fromJson({{"w", 9}, {"p", QJsonArray{0.5, true}}});
    QCOMPARE(stroke.width, 5.0);
    QVERIFY(stroke.points.isEmpty());
    QCOMPARE(StoryStroke::fromJson({{"w", 9}}).width, 9.0);
  }

  void nonObjectStyles_data()
  {
    // Carries a `QJsonValue`, not bytes, because an absent member is an undefined value that no
    // JSON text can express.
    QTest::addColumn<QJsonValue>("json");
    QTest::addColumn<bool>("logged");
    QTest::newRow("array") << QJsonValue(QJsonArray{1, 2}) << true;
    QTest::newRow("text") << QJsonValue(u"cover"_s) << true;
    QTest::newRow("number") << QJsonValue(9) << true;
    // Null and absent mean that there is no style, which is normal and stays quiet. A value of
    // another kind is a mistake in the data and is logged.
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
  }
  void nonObjectStyles()
  {
    QFETCH(QJsonValue, json);
    QFETCH(bool, logged);
    // The pattern "." matches a message with at least one character, so in the quiet rows a
    // warning of whatever wording fails the test.
    if (logged)
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"story style"_s));
    else
      QTest::failOnWarning(QRegularExpression(u"."_s));
    const StoryStyle style = StoryStyle::fromJson(json);
    QCOMPARE(style.cover, false);
    QCOMPARE(style.framed, false);
    QVERIFY(style.isEmpty());
  }

  // ---- colours, backgrounds, filters ----

  void colourTexts_data()
  {
    QTest::addColumn<QString>("text");
    // 64 bits wide, so that -1 cannot be mistaken for a colour: an unsigned 32 bit value such as
    // 0xFFFFFFFF stays positive here.
    QTest::addColumn<qint64>("expected"); // -1 for none
    QTest::newRow("no hash") << u"ffffff"_s << qint64(-1);
    // The short form #fff, which `QColor` itself would accept, is refused here, as is a length of
    // seven digits. Six and eight digits are the lengths that read in these rows.
    QTest::newRow("three digits") << u"#fff"_s << qint64(-1);
    QTest::newRow("seven digits") << u"#fffffff"_s << qint64(-1);
    QTest::newRow("not hexadecimal") << u"#ggggzz"_s << qint64(-1);
    QTest::newRow("empty") << QString() << qint64(-1);
    QTest::newRow("hash alone") << u"#"_s << qint64(-1);
    // With eight digits the first two are the alpha, so this is red at 0x80 and not a colour
    // ending in a zero alpha.
    QTest::newRow("alpha first") << u"#80ff0000"_s << qint64(0x80FF0000);
    QTest::newRow("lower case") << u"#abcdef"_s << qint64(0xFFABCDEF);
    QTest::newRow("upper case") << u"#ABCDEF"_s << qint64(0xFFABCDEF);
    QTest::newRow("mixed case") << u"#aBcDeF"_s << qint64(0xFFABCDEF);
    QTest::newRow("long text") << u"#"_s + QString(10000, u'f') << qint64(-1);
  }
  void colourTexts()
  {
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    const std::optional<QColor> colour = parseHex(text);
    QCOMPARE(colour ? qint64(colour->rgba()) : qint64(-1), expected);
    // A text's colour that does not read is opaque white.
    QJsonObject json{{"c", text}};
    // Reading a text keeps the alpha of an eight-digit colour, although writing drops it. A colour
    // that does not parse is no type error: the text still reads, in white.
    QCOMPARE(StoryText::read(json)->color, expected < 0 ? kStoryWhite : QRgb(expected));
  }

  void backgroundPairs_data()
  {
    QTest::addColumn<int>("bg");
    QTest::addColumn<uint>("first");
    QTest::addColumn<uint>("second");
    QTest::newRow("0") << 0 << 0xFF7F5AF0u << 0xFF2CB1FFu;
    QTest::newRow("1") << 1 << 0xFFFF5F6Du << 0xFFFFC371u;
    QTest::newRow("7") << 7 << 0xFF00C6FFu << 0xFF0072FFu;
    // The number wraps around eight pairs: 9 - 8 is 1.
    QTest::newRow("9 is 1") << 9 << 0xFFFF5F6Du << 0xFFFFC371u;
    // Negative numbers wrap upwards: -7 + 8 is 1 and, below, -1 + 8 is 7. The plain `%` of C++
    // would give -7 here, which is no valid index.
    QTest::newRow("-7 is 1") << -7 << 0xFFFF5F6Du << 0xFFFFC371u;
    QTest::newRow("-1 is 7") << -1 << 0xFF00C6FFu << 0xFF0072FFu;
    // The ends of the int range wrap like the rest: 2147483647 leaves 7 and -2147483648 leaves 0.
    // The smallest value also rules out taking the absolute value first, since that overflows an
    // int.
    QTest::newRow("largest") << std::numeric_limits<int>::max() << 0xFF00C6FFu << 0xFF0072FFu;
    QTest::newRow("smallest") << std::numeric_limits<int>::min() << 0xFF7F5AF0u << 0xFF2CB1FFu;
  }
  void backgroundPairs()
  {
    QFETCH(int, bg);
    const StoryBackground pair = storyBackground(bg);
    QTEST(uint(pair.first), "first");
    QTEST(uint(pair.second), "second");
  }

  void backgroundRunsCornerToCorner()
  {
    // Background 9 is used on purpose: it has to be wrapped to pair 1 on the way to the painter as
    // well, not just in `storyBackground`.
    const QImage image = drawn({40, 80}, [](QPainter& p, QRectF frame) {
      StoryRenderer::drawBottom(p, frame, StoryStyle(true, {.bg = 9}));
    });
    // Allows 6 per channel, since a corner pixel is sampled at its centre, already a little way
    // along the gradient.
    const auto near = [](QRgb a, QRgb b) {
      return std::abs(qRed(a) - qRed(b)) <= 6 && std::abs(qGreen(a) - qGreen(b)) <= 6 &&
             std::abs(qBlue(a) - qBlue(b)) <= 6;
    };
    QVERIFY(near(image.pixel(0, 0), 0xFFFF5F6D));
    // The far corner of a 40 by 80 frame. A gradient that ran straight across or straight down
    // would still pass here, but the two corners together do fix which colour comes first.
    QVERIFY(near(image.pixel(39, 79), 0xFFFFC371));
  }

  void filterMatrices_data()
  {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<uint>("in");
    QTest::addColumn<uint>("out");
    // (100, 150, 200) through each row by hand.
    QTest::newRow("warm") << u"warm"_s << 0xFF6496C8u << qRgb(124, 157, 170);
    QTest::newRow("cool") << u"cool"_s << 0xFF6496C8u << qRgb(84, 152, 244);
    QTest::newRow("mono") << u"mono"_s << 0xFF6496C8u << qRgb(143, 143, 143);
    QTest::newRow("fade") << u"fade"_s << 0xFF6496C8u << qRgb(130, 172, 210);
    QTest::newRow("noir") << u"noir"_s << 0xFF6496C8u << qRgb(145, 145, 145);
    // White and black check the two ends of the range: a channel pushed past 255 or below 0 has to
    // stop there, as wrapping round would turn white dark or black bright.
    QTest::newRow("vivid clamps") << u"vivid"_s << 0xFFFFFFFFu << qRgb(255, 255, 255);
    QTest::newRow("vivid dark clamps") << u"vivid"_s << 0xFF000000u << qRgb(0, 0, 0);
    // The input is grey 100 at half alpha. The matrix changes the three colour channels, and 0x80
    // must come out as it went in.
    QTest::newRow("alpha kept") << u"warm"_s << 0x80646464u << qRgba(124, 106, 82, 0x80);
  }
  void filterMatrices()
  {
    QFETCH(QString, filter);
    QFETCH(uint, in);
    QFETCH(uint, out);
    // A 2 by 2 picture: the pixel in every corner.
    QImage picture(2, 2, QImage::Format_ARGB32);
    // The format is not premultiplied, so 0x80646464 keeps its channels at 100. A premultiplied
    // image would store them as about 50.
    picture.fill(QColor::fromRgba(in));
    // The dereference relies on the name having a matrix. Names without one get no value back and
    // belong in `filtersWithoutMatrix`.
    const QImage filtered = applyStoryFilter(picture, *storyFilterMatrix(filter));
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) {
        const QRgb px = filtered.pixel(x, y);
        // One step either way is allowed for rounding in the colour channels; alpha must match
        // exactly.
        QVERIFY2(std::abs(qRed(px) - qRed(out)) <= 1 && std::abs(qGreen(px) - qGreen(out)) <= 1 &&
                     std::abs(qBlue(px) - qBlue(out)) <= 1 && qAlpha(px) == qAlpha(out),
                 qPrintable(QColor::fromRgba(px).name(QColor::HexArgb)));
      }
    }
  }

  void filtersWithoutMatrix_data()
  {
    QTest::addColumn<QString>("filter");
    QTest::newRow("none") << u"none"_s;
    QTest::newRow("unknown") << u"sepia"_s;
    QTest::newRow("empty") << QString();
    // Filter names are case sensitive, so "Warm" counts as unknown although "warm" exists.
    QTest::newRow("other case") << u"Warm"_s;
  }
  void filtersWithoutMatrix()
  {
    QFETCH(QString, filter);
    QVERIFY(!storyFilterMatrix(filter));
    // The media is drawn untouched.
    QImage photo(4, 4, QImage::Format_RGB32);
    photo.fill(QColor(100, 150, 200));
    // The photo has the size of the frame, so no scaling blurs the result and the colour can be
    // compared exactly, without the tolerance the filtered pictures need.
    const QImage shown = drawn({4, 4}, [&](QPainter& p, QRectF frame) {
      StoryRenderer::drawBottom(p, frame, StoryStyle(true, {.filter = filter}), photo);
    });
    QCOMPARE(shown.pixel(2, 2), qRgb(100, 150, 200));
  }

  void mediaIsFilteredOnTheFrame()
  {
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(QColor(100, 150, 200));
    // The frame stays 8 by 8 in painter units while the image has 8 or 16 pixels a side. The
    // filter must give the same colour however many device pixels lie behind the frame.
    for (qreal ratio : {1.0, 2.0}) {
      QImage image(QSize(8, 8) * ratio, QImage::Format_ARGB32_Premultiplied);
      // Set before the painter opens, so that its coordinates are logical units and `QRectF(0, 0,
      // 8, 8)` fills the image at ratio 2 as well.
      image.setDevicePixelRatio(ratio);
      image.fill(Qt::transparent);
      QPainter p(&image);
      StoryRenderer::drawBottom(p, QRectF(0, 0, 8, 8), StoryStyle(true, {.filter = u"warm"_s}),
                                photo);
      p.end();
      // Positions in `pixel` are device pixels, so the middle is taken from the image's own width:
      // 8 at ratio 2, not 4.
      const QRgb px = image.pixel(image.width() / 2, image.height() / 2);
      QVERIFY(std::abs(qRed(px) - 124) <= 1 && std::abs(qGreen(px) - 157) <= 1 &&
              std::abs(qBlue(px) - 170) <= 1);
    }
  }

  void mediaFits()
  {
    // A wide picture on a tall frame: cover fills it, contain leaves bands above and below.
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    // To cover, the picture grows by 1.6 to 320 by 160 and its sides are cut off, leaving no pixel
    // of the frame empty.
    const QImage cover = drawn({90, 160}, [&](QPainter& p, QRectF frame) {
      StoryRenderer::drawMedia(p, frame, wide, true);
    });
    QCOMPARE(opaquePixels(cover), 90 * 160);
    // To fit inside, the picture shrinks by 0.45 to 90 by 45 and lies centred from y 57.5 to
    // 102.5. So y 10 is empty, y 80 is red, and the red reaches the left edge.
    const QImage contain = drawn({90, 160}, [&](QPainter& p, QRectF frame) {
      StoryRenderer::drawMedia(p, frame, wide, false);
    });
    QCOMPARE(qAlpha(contain.pixel(45, 10)), 0);
    QCOMPARE(contain.pixel(45, 80), qRgb(255, 0, 0));
    QCOMPARE(contain.pixel(0, 80), qRgb(255, 0, 0));
    // The picture's edges fall in the middle of a pixel row, so up to two rows of 90 pixels may
    // count either way.
    QVERIFY(std::abs(opaquePixels(contain) - 90 * 45) <= 2 * 90);
  }

  // ---- strokes ----

  void strokes_data()
  {
    QTest::addColumn<QList<qreal>>("points");
    QTest::addColumn<QPoint>("inked"); // a pixel that must be drawn, or (-1, -1)
    QTest::addColumn<QPoint>("blank"); // a pixel that must stay empty
    QTest::addColumn<bool>("anything");
    // Frame 400 by 400, width 10 units: a pen of 10 pixels.
    QTest::newRow("none") << QList<qreal>{} << QPoint(-1, -1) << QPoint(200, 200) << false;
    // Half a pair is not a point, so nothing is drawn.
    QTest::newRow("one number") << QList<qreal>{0.5} << QPoint(-1, -1) << QPoint(200, 200) << false;
    // The dot has a radius of 5, so (208, 200), 8 pixels from its centre, must stay empty.
    QTest::newRow("one point is a dot")
        << QList<qreal>{0.5, 0.5} << QPoint(200, 200) << QPoint(208, 200) << true;
    // Three numbers are one whole point and a half one. That is neither the exact pair that makes
    // a dot nor enough for a segment, so nothing is drawn.
    QTest::newRow("three numbers nothing")
        << QList<qreal>{0.25, 0.5, 0.75} << QPoint(-1, -1) << QPoint(100, 200) << false;
    // The fifth number has no partner and is ignored: the line runs from (100, 200) to (300, 200),
    // and (360, 200), where 0.9 would lie, stays empty.
    QTest::newRow("five numbers one segment")
        << QList<qreal>{0.25, 0.5, 0.75, 0.5, 0.9} << QPoint(200, 200) << QPoint(360, 200) << true;
    // Runs from (100, 100) to (300, 100) to (300, 300). The blank point (200, 200) lies on the
    // straight way back to the start, so it also shows that the line is not closed.
    QTest::newRow("two segments") << QList<qreal>{0.25, 0.25, 0.75, 0.25, 0.75, 0.75}
                                  << QPoint(300, 200) << QPoint(200, 200) << true;
  }
  void strokes()
  {
    QFETCH(QList<qreal>, points);
    QFETCH(QPoint, inked);
    QFETCH(QPoint, blank);
    QFETCH(bool, anything);
    const QImage image = drawn({400, 400}, [&](QPainter& p, QRectF frame) {
      StoryRenderer::drawStrokes(p, frame, {{.color = 0xFF0000FF, .width = 10, .points = points}});
    });
    // The negative position marks rows that ink nothing; `pixel` must not be asked for it, as it
    // lies outside the image.
    if (inked.x() >= 0)
      QCOMPARE(image.pixel(inked), qRgb(0, 0, 255));
    QCOMPARE(qAlpha(image.pixel(blank)), 0);
    QCOMPARE(opaquePixels(image) > 0, anything);
  }

  void segmentsDrawTheJoinedShape_data()
  {
    QTest::addColumn<QRgb>("color");
    QTest::newRow("opaque") << QRgb(0xFF2CB1FF);
    QTest::newRow("translucent") << QRgb(0x802CB1FF);
  }
  void segmentsDrawTheJoinedShape()
  {
    // A zigzag that crosses itself: the same shape as one path with round joins and ends, and
    // where a translucent line crosses itself it is no darker.
    QFETCH(QRgb, color);
    // The first line runs down one diagonal and the third down the other, so they cross at (200,
    // 200), the pixel checked at the end.
    const QList<qreal> points{0.1, 0.1, 0.9, 0.9, 0.9, 0.1, 0.1, 0.9, 0.5, 0.3};
    const QImage ours = drawn({400, 400}, [&](QPainter& p, QRectF frame) {
      StoryRenderer::drawStrokes(p, frame, {{.color = color, .width = 12, .points = points}});
    });
    // The reference is built by Qt as one path with the same points in pixels, beginning at 0.1 ×
    // 400 = 40. On a frame of 400 a width of 12 units is 12 pixels.
    const QImage joined = drawn({400, 400}, [&](QPainter& p, QRectF) {
      QPainterPath path(QPointF(40, 40));
      for (qsizetype i = 2; i + 1 < points.size(); i += 2)
        path.lineTo(points[i] * 400, points[i + 1] * 400);
      p.setRenderHint(QPainter::Antialiasing);
      p.strokePath(path, QPen(QColor::fromRgba(color), 12 * 400 / 400.0, Qt::SolidLine,
                              Qt::RoundCap, Qt::RoundJoin));
    });
    // Antialiasing may differ a little along the edges. A pixel counts when its alpha is off by
    // more than 64, and fewer than 40 such pixels of 160,000 are accepted.
    int differing = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x)
        differing += std::abs(qAlpha(ours.pixel(x, y)) - qAlpha(joined.pixel(x, y))) > 64;
    QVERIFY2(differing < 40, qPrintable(QString::number(differing)));
    // The crossing at the centre has the line's own alpha.
    QVERIFY(std::abs(qAlpha(ours.pixel(200, 200)) - qAlpha(color)) <= 2);
  }

  void dotIsAsWideAsThePen()
  {
    // The count also tells a round dot from a square one, which would fill about 20 × 20 = 400
    // pixels.
    const QImage image = drawn({400, 400}, [](QPainter& p, QRectF frame) {
      StoryRenderer::drawStrokes(p, frame, {{.width = 20, .points = {0.5, 0.5}}});
    });
    // A disc of diameter 20: about π × 10².
    QVERIFY(std::abs(opaquePixels(image) - 314) < 20);
  }

  void finishedStrokesArePaintedOnce()
  {
    // The last stroke is taken to be the one still being drawn, the ones before it as finished.
    // Width 40 on a frame of 100 is 10 pixels, enough to cover the pixels checked below
    // completely.
    QList<StoryStroke> strokes{{.width = 40, .points = {0.1, 0.1, 0.9, 0.9}},
                               {.width = 40, .points = {0.1, 0.9}}};
    StoryStrokePainter painter;
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
      image.fill(Qt::transparent);
      QPainter p(&image);
      // The list is passed twice, by value to be drawn and by address. The address tells the
      // painter whether its stored picture belongs to this list.
      painter.paint(p, QRectF(0, 0, 100, 100), strokes, &strokes);
    };
    paint();
    QCOMPARE(painter.picturesMade(), 1);
    // The last stroke grows: the finished one comes from its picture.
    for (int i = 0; i < 5; ++i) {
      // Adds one point a time, from (20, 80) to (60, 80). The points are added to the same list
      // object, so its address stays the same and the picture remains valid.
      strokes.last().points << 0.2 + i * 0.1 << 0.8;
      paint();
    }
    QCOMPARE(painter.picturesMade(), 1);
    QCOMPARE(image.pixel(50, 50), qRgb(255, 255, 255)); // the finished diagonal
    QCOMPARE(image.pixel(50, 80), qRgb(255, 255, 255)); // the live one
    // A new stroke finishes the one before: one more picture.
    strokes.append({.points = {0.5, 0.1}});
    paint();
    QCOMPARE(painter.picturesMade(), 2);
    // Another list, a larger frame.
    QList<StoryStroke> copy = strokes;
    image.fill(Qt::transparent);
    {
      QPainter p(&image);
      // The copy holds equal strokes and the frame has the same size as before. The new address
      // alone is enough for a third picture.
      painter.paint(p, QRectF(0, 0, 100, 100), copy, &copy);
    }
    QCOMPARE(painter.picturesMade(), 3);
  }

  // ---- texts on a frame 1080 pixels wide ----

  void geometry()
  {
    // A unit is the frame's width divided by 400: 1080 / 400 = 2.7. Sizes, margins and outlines
    // are given in units, so a slide looks alike on a small and a large frame.
    const qreal u = storyUnit(1080);
    QCOMPARE(u, 2.7);
    // The default size of 30 units times 2.7.
    QCOMPARE(storyTextStyle(StoryText(u"a"_s), u).pixelSize, 81.0);
    QCOMPARE(storyTextStyle(StoryText(u"a"_s), u).lineHeight, 1.3);
    // 12 units at the sides and 6 above and below. Both box modes get the same margins, and a text
    // without a box gets none.
    QCOMPARE(storyBoxMargins(StoryText(u"a"_s, {.bg = 1}), u), QMarginsF(32.4, 16.2, 32.4, 16.2));
    QCOMPARE(storyBoxMargins(StoryText(u"a"_s, {.bg = 2}), u), QMarginsF(32.4, 16.2, 32.4, 16.2));
    QCOMPARE(storyBoxMargins(StoryText(u"a"_s), u), QMarginsF());
    QVERIFY(std::abs(storyTextStyle(StoryText(u"a"_s, {.font = 3}), u).outlineWidth - 5.79) <
            0.005);
    // The outline grows with the letters but stops at 6. In proportion to the 5.79 of an 81 pixel
    // text, one of 270 pixels would get about 19.
    QCOMPARE(storyTextStyle(StoryText(u"a"_s, {.size = 100, .font = 3}), u).outlineWidth, 6.0);
    // The lower end: in proportion, letters of 5 pixels would get an outline of about 0.36, but at
    // unit 1 it is not let below 1.2.
    QCOMPARE(storyTextStyle(StoryText(u"a"_s, {.size = 5, .font = 3}), 1).outlineWidth, 1.2);
    QCOMPARE(storyTextStyle(StoryText(u"a"_s), u).outlineWidth, 0.0);
    const StoryTextLook sticker = storyTextStyle(StoryText(u"🎈"_s, {.sticker = true}), u);
    // Stickers are drawn 2.2 times as large as letters of the same size: 178.2 pixels here. They
    // also have a tighter line height, and no shadow or box even when a box mode is set.
    QCOMPARE(sticker.pixelSize, 30 * 2.2 * 2.7);
    QCOMPARE(sticker.lineHeight, 1.1);
    QVERIFY(!sticker.shadow);
    QVERIFY(!storyBoxColor(StoryText(u"🎈"_s, {.bg = 2, .sticker = true})));

    // One line of 81 pixels at line height 1.3, in its padding.
    const StoryTextBody body(StoryText(u"Hi"_s), u, 0.9 * 1080 - 12);
    QCOMPARE(body.lineCount(), 1);
    QCOMPARE(body.size().height(), 81 * 1.3);
    // The third argument is the widest the body may be: nine tenths of the frame less 12 pixels
    // for the padding around it. The box margins lie inside the body's size, so the height grows
    // from 105.3 to 137.7.
    const StoryTextBody boxed(StoryText(u"Hi"_s, {.bg = 1}), u, 0.9 * 1080 - 12);
    QCOMPARE(boxed.size().height(), 81 * 1.3 + 2 * 16.2);
    QCOMPARE(boxed.size().width(), body.size().width() + 2 * 32.4);
    // 10 units of 2.7.
    QCOMPARE(boxed.boxRadius(), 27.0);
  }

  void shadows_data()
  {
    QTest::addColumn<int>("bg");
    QTest::addColumn<int>("font");
    QTest::addColumn<bool>("shadow");
    QTest::newRow("plain") << 0 << 0 << true;
    QTest::newRow("regular") << 0 << 1 << true;
    QTest::newRow("mono") << 0 << 2 << true;
    // The outline font and both box modes do without the shadow; it is kept for bare letters in
    // the other fonts.
    QTest::newRow("outline") << 0 << 3 << false;
    QTest::newRow("translucent box") << 1 << 0 << false;
    QTest::newRow("solid box") << 2 << 0 << false;
  }
  void shadows()
  {
    QFETCH(int, bg);
    QFETCH(int, font);
    QTEST(storyTextStyle(StoryText(u"a"_s, {.font = font, .bg = bg}), 1).shadow, "shadow");
  }

  void wrapsAtNineTenthsOfTheFrame()
  {
    const QString longText = u"a long line of words that cannot fit on one line of the frame"_s;
    const StoryLayout layout({StoryText(longText), StoryText(u"short"_s)}, QSizeF(1080, 1920));
    // A text that wraps takes the full 972 pixels, whereas the short one below keeps to the width
    // of its own letters.
    QCOMPARE(layout.boxes()[0].size.width(), 0.9 * 1080);
    QVERIFY(layout.boxes()[0].body->lineCount() > 1);
    QCOMPARE(layout.boxes()[0].size.height(),
             layout.boxes()[0].body->lineCount() * 81 * 1.3 + 2 * kStoryBoxPadding);
    QVERIFY(layout.boxes()[1].size.width() < 0.5 * 1080);
    QCOMPARE(layout.boxes()[1].body->lineCount(), 1);
    // With a box the letters wrap inside its padding, the box itself within the same width.
    const StoryLayout boxed({StoryText(longText, {.bg = 1})}, QSizeF(1080, 1920));
    QCOMPARE(boxed.boxes()[0].size.width(), 0.9 * 1080);
    // The text gives way to the box: 972 less 12 for the padding and 64.8 for the two side margins
    // leaves 895.2 for the letters. Adding margins outside the text instead would push the box
    // past nine tenths.
    QCOMPARE(boxed.boxes()[0].body->textRect().width(), 0.9 * 1080 - 12 - 2 * 32.4);
  }

  void centreAfterScaleAndRotation()
  {
    const StoryText text(u"Turned text"_s, {.x = 0.3, .y = 0.6, .scale = 2, .rotation = 0.7});
    const StoryLayout layout({text}, QSizeF(1080, 1920));
    const StoryTextBox& box = layout.boxes()[0];
    const QPolygonF corners = box.outline();
    // The outline's corners go round the box, so 0 and 2 lie opposite each other and their
    // midpoint is the centre. `x` and `y` therefore place the centre and stay put under scale and
    // rotation.
    const QPointF centre = (corners[0] + corners[2]) / 2;
    QVERIFY(std::abs(centre.x() - 0.3 * 1080) < 1e-6);
    QVERIFY(std::abs(centre.y() - 0.6 * 1920) < 1e-6);
    // Scaled about its centre and turned clockwise by 0.7 radians.
    const QPointF top = corners[1] - corners[0];
    // The length of the top edge. `size` is the box before scaling, so a scale of 2 doubles it
    // here.
    QVERIFY(std::abs(std::hypot(top.x(), top.y()) - 2 * box.size.width()) < 1e-6);
    // With y pointing down, a positive angle is a clockwise turn.
    QVERIFY(std::abs(std::atan2(top.y(), top.x()) - 0.7) < 1e-9);
    QVERIFY(box.contains(QPointF(0.3 * 1080, 0.6 * 1920)));
    QCOMPARE(layout.hit(QPointF(0.3 * 1080, 0.6 * 1920)), 0);
    // Beyond the turned box, though inside where it would lie unturned.
    QVERIFY(box.size.width() > 2 * box.size.height());
    // At scale 2 the unturned box would reach a full `width` to the right of the centre, so 0.9 of
    // it would still be inside. A hit test that forgot the rotation would answer 0.
    const QPointF unturned(0.3 * 1080 + box.size.width() * 0.9, 0.6 * 1920);
    QCOMPARE(layout.hit(unturned), -1);
    const QPointF alongTheTurn = QPointF(0.3 * 1080, 0.6 * 1920) +
                                 0.9 * box.size.width() * QPointF(std::cos(0.7), std::sin(0.7));
    QCOMPARE(layout.hit(alongTheTurn), 0);
  }

  void topmostBoxIsHit()
  {
    // Both texts have the default place and so lie on top of each other. The later one in the list
    // is drawn above and must take the hit; -1 means that no box is there.
    const StoryLayout layout({StoryText(u"under"_s), StoryText(u"over"_s)}, QSizeF(400, 711));
    QCOMPARE(layout.hit(QPointF(200, 0.45 * 711)), 1);
    QCOMPARE(layout.hit(QPointF(5, 5)), -1);
  }

  void boxAndTextColours_data()
  {
    QTest::addColumn<uint>("color");
    QTest::addColumn<int>("bg");
    QTest::addColumn<QColor>("box"); // invalid for none
    QTest::addColumn<QColor>("text");
    // The translucent box takes whichever of these contrasts with the letters: light behind a dark
    // colour, dark behind a light one.
    const QColor dark(0, 0, 0, 140), light(255, 255, 255, 230);
    // Grey 187 has luminance 0.497, 188 0.503; grey 195 0.546, 196 0.552.
    QTest::newRow("translucent under 0.5") << 0xFFBBBBBBu << 1 << light << QColor(0xFFBBBBBB);
    QTest::newRow("translucent over 0.5") << 0xFFBCBCBCu << 1 << dark << QColor(0xFFBCBCBC);
    // Mode 7 is neither of the named box modes, yet it draws the translucent box instead of none.
    QTest::newRow("other mode translucent") << 0xFFBCBCBCu << 7 << dark << QColor(0xFFBCBCBC);
    // In the solid mode the text's colour goes to the box, and the letters turn white or black for
    // contrast. The limit is 0.55 here, not the 0.5 of the translucent box.
    QTest::newRow("solid under 0.55")
        << 0xFFC3C3C3u << 2 << QColor(0xFFC3C3C3) << QColor(Qt::white);
    QTest::newRow("solid over 0.55") << 0xFFC4C4C4u << 2 << QColor(0xFFC4C4C4) << QColor(Qt::black);
    QTest::newRow("green is light") << 0xFF00FF00u << 2 << QColor(0xFF00FF00) << QColor(Qt::black);
    QTest::newRow("red is dark") << 0xFFFF0000u << 1 << light << QColor(0xFFFF0000);
    QTest::newRow("no box") << 0xFF123456u << 0 << QColor() << QColor(0xFF123456);
  }
  void boxAndTextColours()
  {
    QFETCH(uint, color);
    QFETCH(int, bg);
    QFETCH(QColor, box);
    QFETCH(QColor, text);
    const StoryText t(u"a"_s, {.color = color, .bg = bg});
    const std::optional<QColor> boxColour = storyBoxColor(t);
    // An absent box becomes an invalid colour, which equals the invalid `box` of the "no box" row.
    QCOMPARE(boxColour.value_or(QColor()), box);
    QCOMPARE(storyTextStyle(t, 1).color, text);
  }

  void luminance()
  {
    // Luminance is not the plain channel value: grey 187 is 0.73 of 255 but just under 0.5 in
    // luminance. The greys on both sides of each limit would show a change in the formula.
    QVERIFY(storyLuminance(0xFFBBBBBB) < 0.5 && storyLuminance(0xFFBCBCBC) > 0.5);
    QVERIFY(storyLuminance(0xFFC3C3C3) < 0.55 && storyLuminance(0xFFC4C4C4) > 0.55);
    QCOMPARE(storyLuminance(0xFFFFFFFF), 1.0);
    QCOMPARE(storyLuminance(0xFF000000), 0.0);
  }

  void alignFollowsTheTextsOwnDirection_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("atLeft");
    // Align 1 is the start of the text's own direction, not the left: left for Latin and right for
    // Persian. Align 2 is the other end.
    QTest::newRow("latin start") << u"ab\nlonger line"_s << 1 << true;
    QTest::newRow("latin end") << u"ab\nlonger line"_s << 2 << false;
    QTest::newRow("persian start") << u"سلام\nیک خط بلندتر"_s << 1 << false;
    QTest::newRow("persian end") << u"سلام\nیک خط بلندتر"_s << 2 << true;
    // Digits have no strong direction, so the first letter decides and the text still runs from
    // right to left.
    QTest::newRow("persian after digits") << u"12 سلام\nیک خط بلندتر"_s << 1 << false;
  }
  void alignFollowsTheTextsOwnDirection()
  {
    QFETCH(QString, text);
    QFETCH(int, align);
    QFETCH(bool, atLeft);
    const StoryText t(text, {.align = align});
    // The short first line sits at the left or the right of the wider second.
    const QImage image = drawn({1080, 400}, [&](QPainter& p, QRectF) {
      StoryTextBody(t, 2.7, 972).draw(p, QPointF(0, 0));
    });
    const StoryTextBody body(t, 2.7, 972);
    // Looks at the first line alone, 105 pixels high, since the longer second line fills the width
    // and would hide where the short one sits.
    const int lineBottom = int(81 * 1.3);
    // Starts with the bounds crossed over, so finding no ink at all fails the `right > left` check
    // below.
    int left = image.width(), right = -1;
    for (int y = 0; y < lineBottom; ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // Counts nearly opaque pixels, so faint ones around the letters do not shift the bounds.
        if (qAlpha(image.pixel(x, y)) > 200) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    QVERIFY(right > left);
    const qreal mid = (left + right) / 2.0;
    if (atLeft)
      QVERIFY2(mid < body.size().width() / 2, qPrintable(QString::number(mid)));
    else
      QVERIFY2(mid > body.size().width() / 2, qPrintable(QString::number(mid)));
  }

  void selectionBorder()
  {
    const StoryLayout layout({StoryText(u"x"_s, {.x = 0.5, .y = 0.5, .scale = 2})},
                             QSizeF(400, 400));
    // The last argument is the index of the selected text, and -1 selects none. The two pictures
    // differ in nothing else, so what is added between them is the border.
    const QImage plain = drawn({400, 400}, [&](QPainter& p, QRectF) { layout.draw(p, {}, -1); });
    const QImage selected = drawn({400, 400}, [&](QPainter& p, QRectF) { layout.draw(p, {}, 0); });
    QVERIFY(plain != selected);
    // The border runs along the box's edge, 1.2 pixels wide after scaling, white at 70%: down
    // through the middle of the top edge it is the one thing added.
    const QPolygonF corners = layout.boxes()[0].outline();
    const QPointF edge = (corners[0] + corners[1]) / 2;
    int added = 0;
    // Searches a few rows around the edge, since the edge need not fall on a whole pixel.
    for (int y = int(edge.y()) - 3; y <= int(edge.y()) + 3; ++y) {
      const QPoint at(int(edge.x()), y);
      added = std::max(added, qAlpha(selected.pixel(at)) - qAlpha(plain.pixel(at)));
      // For this format `pixel` returns the stored, premultiplied value, so white at a given alpha
      // has a blue equal to that alpha.
      QCOMPARE(qBlue(selected.pixel(at)), qAlpha(selected.pixel(at))); // white
    }
    // White at 70% has an alpha of at most 179. The lower bound leaves room for a thin line that
    // is shared between two pixel rows.
    QVERIFY2(added > 110 && added <= 179, qPrintable(QString::number(added)));
    const QPoint inside(int(edge.x()), int(edge.y()) + 4);
    // Four pixels further in nothing has changed: the border is a line and does not tint the box.
    QCOMPARE(selected.pixel(inside), plain.pixel(inside));
  }

  void textsAreNotMarkup()
  {
    const StoryTextBody marked(StoryText(u"<b>x</b>"_s), 1, 360);
    const StoryTextBody plain(StoryText(u"x"_s), 1, 360);
    // Read as markup, both would be a single x of nearly the same width. Eight characters drawn as
    // they stand are far wider.
    QVERIFY(marked.size().width() > 3 * plain.size().width());
  }

  // ---- gestures on a box ----

  void tapsAndDrags()
  {
    StoryTextGesture tap({.slop = 10, .taps = true, .transforms = true});
    QVERIFY(!tap.down(1, {100, 100}).started);
    // Moved by (4, 3), a distance of 5 and within the slop of 10, so this is still a tap.
    QVERIFY(!tap.move(1, {104, 103}).started);
    QVERIFY(tap.up(1, {104, 103}).tapped);

    StoryTextGesture drag({.slop = 10, .taps = true, .transforms = true});
    drag.down(1, {100, 100});
    // 15 pixels pass the slop. The same move both starts the drag and delivers its first update,
    // which includes the distance covered inside the slop, so the box does not lag behind the
    // finger.
    const auto begun = drag.move(1, {115, 100});
    QVERIFY(begun.started);
    QVERIFY(begun.update);
    QCOMPARE(begun.update->focalDelta, QPointF(15, 0)); // from the press
    QCOMPARE(begun.update->scale, 1.0);
    const auto next = drag.move(1, {120, 110});
    QVERIFY(!next.started);
    // Later deltas count from the previous move: from (115, 100) to (120, 110).
    QCOMPARE(next.update->focalDelta, QPointF(5, 10));
    const auto end = drag.up(1, {120, 110});
    QVERIFY(!end.tapped && !end.started && !end.update);
  }

  void withoutTransformsNoGesture()
  {
    StoryTextGesture taps({.slop = 10, .taps = true, .transforms = false});
    taps.down(1, {0, 0});
    // Moving past the slop starts nothing when transforms are off, but it still spoils the tap
    // that the release would have made.
    const auto moved = taps.move(1, {50, 0});
    QVERIFY(!moved.started && !moved.update);
    QVERIFY(!taps.up(1, {50, 0}).tapped);
    QVERIFY(!taps.down(1, {0, 0}).started);
    QVERIFY(!taps.down(2, {40, 0}).started);
    QVERIFY(!taps.pinchBegin({0, 0}).started);
    // A pinch that was never started must not deliver updates either, so callers can pass trackpad
    // events on without checking the mode.
    QVERIFY(!taps.pinchZoom(0.5, {0, 0}).update);

    StoryTextGesture noTaps({.slop = 10, .taps = false, .transforms = true});
    noTaps.down(1, {0, 0});
    QVERIFY(!noTaps.up(1, {0, 0}).tapped);
  }

  void twoPointersScaleAndTurn()
  {
    StoryTextGesture g({.slop = 10, .taps = true, .transforms = true});
    g.down(1, {100, 100});
    // A second pointer starts the gesture at once, with no slop to pass.
    QVERIFY(g.down(2, {200, 100}).started);
    // Spread twice as far and turned a quarter clockwise about the centre (150, 100).
    const auto step = g.move(2, {150, 200});
    // Scale and rotation count from the start of the gesture, not from the last move: the pointers
    // went from 100 apart to 200 apart, hence 2. The focal delta counts from the last move: here
    // (-25, 50) and then (25, -50).
    const auto turned = g.move(1, {150, 0});
    QVERIFY(step.update && turned.update);
    QCOMPARE(turned.update->scale, 2.0);
    QVERIFY(std::abs(turned.update->rotation - std::numbers::pi / 2) < 1e-9);
    // The focal point went from (150, 100) to (150, 100) over the two moves.
    QCOMPARE(step.update->focalDelta + turned.update->focalDelta, QPointF(0, 0));
    // A third pointer starts the gesture again from where it is: no jump.
    QVERIFY(g.down(3, {150, 100}).started);
    // The focal point is the mean of the pointers, so 30 pixels by one of three move it by 10. The
    // scale may change slightly, as the spread does, but must begin again near 1 and not at the
    // earlier 2.
    const auto after = g.move(3, {150, 130});
    QCOMPARE(after.update->focalDelta, QPointF(0, 10));
    QVERIFY(std::abs(after.update->scale - 1) < 0.2);
    QVERIFY(std::abs(after.update->rotation) < 1e-9);
    // Lifting one of them starts again too; the last one up reports nothing.
    QVERIFY(g.up(3, {150, 130}).started);
    QVERIFY(g.up(2, {150, 200}).started);
    const auto last = g.up(1, {150, 0});
    QVERIFY(!last.started && !last.update && !last.tapped);
  }

  void turnsAcrossTheHalfTurn()
  {
    StoryTextGesture g({.slop = 10, .transforms = true});
    g.down(1, {0, 0});
    g.down(2, {-100, 1});
    // The angle goes from just under π to just over -π. Their plain difference is about -6.263,
    // which has to be brought back by a whole turn to 0.02.
    const auto crossed = g.move(2, {-100, -1});
    QVERIFY(crossed.update);
    // From just above the left half line to just below it: 0.02 radians, not a whole turn.
    QVERIFY(std::abs(crossed.update->rotation - 2 * std::atan2(1.0, 100.0)) < 1e-9);
  }

  void trackpadPinch()
  {
    StoryTextGesture g({.slop = 10, .taps = true, .transforms = true});
    QVERIFY(g.pinchBegin({50, 50}).started);
    const auto zoom = g.pinchZoom(0.25, {50, 50});
    QCOMPARE(zoom.update->scale, 1.25);
    const auto more = g.pinchZoom(0.2, {50, 50});
    // Zoom steps multiply: 1.25 × 1.2 = 1.5, where adding them would give 1.45.
    QCOMPARE(more.update->scale, 1.5);
    // The trackpad's angle comes in degrees and is reported in radians. The scale reached so far
    // is repeated in the update, so a turn does not undo the zoom.
    const auto turn = g.pinchRotate(90, {52, 50});
    QVERIFY(std::abs(turn.update->rotation - std::numbers::pi / 2) < 1e-9);
    QCOMPARE(turn.update->scale, 1.5);
    QCOMPARE(turn.update->focalDelta, QPointF(2, 0));
    g.pinchEnd();
    // Bad numbers change nothing.
    g.pinchBegin({0, 0});
    // The new pinch starts again at scale 1, not at the 1.5 of the last one. A NaN let through
    // once would stay in the product for the rest of the gesture.
    QCOMPARE(g.pinchZoom(std::numeric_limits<qreal>::quiet_NaN(), {0, 0}).update->scale, 1.0);
    // A step of -5 would be a factor of -4 and mirror the box, so it is passed over.
    QCOMPARE(g.pinchZoom(-5, {0, 0}).update->scale, 1.0);
  }

  // ---- bad input ----

  void badInputDrawsInBoundedTime_data()
  {
    QTest::addColumn<StoryStyle*>("style");
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const qreal inf = std::numeric_limits<qreal>::infinity();
    // Each row puts its style on the heap, and the test that fetches the row takes ownership of
    // it.
    const auto make = [](StoryStyle s) { return new StoryStyle(std::move(s)); };
    QTest::newRow("huge size") << make(
        StoryStyle(true, {.texts = {StoryText(u"big"_s, {.size = 1e9})}}));
    QTest::newRow("huge sticker") << make(
        StoryStyle(true, {.texts = {StoryText(u"😀"_s, {.size = 5000, .sticker = true})}}));
    QTest::newRow("huge scale") << make(
        StoryStyle(true, {.texts = {StoryText(u"big"_s, {.scale = 1e300})}}));
    QTest::newRow("tiny scale") << make(
        StoryStyle(true, {.texts = {StoryText(u"small"_s, {.scale = 1e-300})}}));
    QTest::newRow("huge place and turn") << make(StoryStyle(
        true, {.texts = {StoryText(u"far"_s, {.x = 1e300, .y = -1e300, .rotation = 1e300})}}));
    QTest::newRow("not numbers") << make(StoryStyle(
        true, {.texts = {StoryText(
                   u"nan"_s,
                   {.x = nan, .y = inf, .size = nan, .scale = nan, .rotation = inf, .font = 3})}}));
    QTest::newRow("negative size")
        << make(StoryStyle(true, {.texts = {StoryText(u"neg"_s, {.size = -50})}}));
    // A long run of joined emoji without a space, so a line can break between emoji but not
    // between words. It is tried as letters, as a sticker and in the mono font.
    QString emoji;
    for (int i = 0; i < 3000; ++i)
      emoji += u"👩‍👩‍👧‍👦"_s;
    QTest::newRow("long emoji sequence") << make(
        StoryStyle(true, {.texts = {StoryText(emoji), StoryText(emoji, {.sticker = true})}}));
    QTest::newRow("long emoji mono")
        << make(StoryStyle(true, {.texts = {StoryText(emoji, {.font = 2})}}));
    QList<qreal> many;
    // Even places hold x and odd ones y, all between 0.1 and 0.9, so this long line lies on the
    // frame and cannot be skipped as out of sight.
    for (int i = 0; i < 200'000; ++i)
      many << (i % 2 ? 0.5 + 0.4 * std::sin(i * 0.01) : 0.5 + 0.4 * std::cos(i * 0.013));
    QTest::newRow("100,000 points") << make(StoryStyle(true, {.strokes = {{.points = many}}}));
    // Mixes a point far out and a half-broken one with a good one, so a single bad point meets the
    // segment that leads to a good one.
    QTest::newRow("huge stroke") << make(StoryStyle(
        true, {.strokes = {{.width = 1e300, .points = {1e300, -1e300, nan, 0.5, 0.2, 0.2}}}}));
    QTest::newRow("stroke not numbers")
        << make(StoryStyle(true, {.strokes = {{.width = nan, .points = {nan, nan}},
                                              {.width = inf, .points = {inf, 0, 0.5, 0.5}}}}));
  }
  void badInputDrawsInBoundedTime()
  {
    QFETCH(StoryStyle*, style);
    // Takes ownership before the first check, because a failing check returns from the function
    // early.
    const std::unique_ptr<StoryStyle> owned(style);
    QElapsedTimer timer;
    timer.start();
    const QImage image = StoryRenderer::render(*style, {}, {400, 711});
    QVERIFY(!image.isNull());
    // A wide limit, so a slow machine does not fail. It is there to catch work that grows with the
    // size of a bad number, not to measure speed.
    QVERIFY2(timer.elapsed() < 20'000, qPrintable(QString::number(timer.elapsed())));
    // The written form stays JSON a reader can take back.
    const QByteArray json = style->toJson().toJson();
    QJsonParseError error;
    QJsonDocument::fromJson(json, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
  }

  void badJsonReadsAndDraws()
  {
    // Numbers past every sane bound, read and drawn.
    const QByteArray json =
        R"({"bg":-1e308,"filter":"noir","fit":"cover","frame":"9:16","texts":[)"
        R"({"t":"x","x":1e308,"y":-1e308,"s":1e308,"z":1e308,"r":1e308,"f":1e308,"a":-1e308,"b":1e308},)"
        R"({"k":"e","t":"🎉","s":-1e308}],"strokes":[{"w":1e308,"p":[1e308,1e308,-1e308,0]}]})"_ba;
    // 1e308 still fits a double, so these are proper numbers and not wrong types: the style must
    // read, unlike one with a text in place of a number.
    const std::optional<StoryStyle> style = StoryStyle::read(object(json));
    QVERIFY(style);
    QElapsedTimer timer;
    timer.start();
    // Goes on to the drawing, because the values that were read also have to survive being
    // multiplied by the frame's size, where 1e308 can overflow to infinity.
    QVERIFY(!StoryRenderer::render(*style, {}, {400, 711}).isNull());
    QVERIFY(timer.elapsed() < 20'000);
  }
};

// Creates the application object that fonts and text drawing need. The class is declared in a
// source file, so the generated meta-object code has to be included after it.
QTEST_MAIN(TestStoryStyle)
#include "tst_story_style.moc"
