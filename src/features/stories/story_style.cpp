/*
 * Turns a slide's style into JSON and back, and supplies the fixed gradients, colour matrices and
 * luminance that drawing relies on. Reading goes through a Reader, which answers with fallbacks
 * while noting a wrong type, so read() can go through the members and reject the object at the
 * end. A text or stroke that fails makes its whole style fail, and fromJson() then gives a default
 * style. Writing leaves out many members that hold their defaults.
 */
#include "features/stories/story_style.h"

#include "base/log.h"
#include "ui/color_text.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace quorel {

namespace {

using namespace Qt::Literals::StringLiterals;

/// Reads the members of one object, remembering whether any had the wrong JSON type.
class Reader
{
public:
  explicit Reader(const QJsonObject& json)
      : json_(json)
  {}

  bool ok() const { return ok_; }

  /// Absent and null give `fallback`.
  qreal number(QLatin1StringView key, qreal fallback)
  {
    const QJsonValue v = json_.value(key);
    if (v.isUndefined() || v.isNull())
      return fallback;
    if (!v.isDouble())
      return fail(fallback);
    return v.toDouble();
  }
  /// A number truncated toward zero (kept within int's range).
  int integer(QLatin1StringView key, int fallback)
  {
    const qreal v = number(key, fallback);
    // std::clamp lets NaN through, and converting NaN to int is undefined. Past this check 2.9
    // gives 2, -2.9 gives -2 and 1e12 gives 2147483647.
    if (std::isnan(v))
      return fallback;
    return int(std::clamp(std::trunc(v), qreal(std::numeric_limits<int>::min()),
                          qreal(std::numeric_limits<int>::max())));
  }
  QString text(QLatin1StringView key, const QString& fallback)
  {
    const QJsonValue v = json_.value(key);
    if (v.isUndefined() || v.isNull())
      return fallback;
    if (!v.isString())
      return fail(fallback);
    return v.toString();
  }
  /// A colour text; opaque white when it does not read.
  QRgb color(QLatin1StringView key)
  {
    const QString value = text(key, QString());
    // A string that does not parse becomes white without failing the object; a member that is not
    // a string also clears ok_.
    const std::optional<QColor> parsed = parseHex(value);
    return parsed ? parsed->rgba() : kStoryWhite;
  }
  /// True exactly when the member is the literal true.
  bool isTrue(QLatin1StringView key) const { return json_.value(key) == QJsonValue(true); }
  /// True exactly when the member is the text `value`.
  bool is(QLatin1StringView key, QLatin1StringView value) const
  {
    const QJsonValue v = json_.value(key);
    return v.isString() && v.toString() == value;
  }
  /// An array; absent and null give an empty one.
  QJsonArray array(QLatin1StringView key)
  {
    const QJsonValue v = json_.value(key);
    if (v.isUndefined() || v.isNull())
      return {};
    if (!v.isArray())
      return fail(QJsonArray());
    return v.toArray();
  }
  template <class T> T fail(T fallback)
  {
    ok_ = false;
    return fallback;
  }

private:
  // Held by reference: the object must outlive the reader.
  const QJsonObject& json_;
  bool ok_ = true;
};

/// Formatted with exactly `places` digits after the point and read back.
double rounded(double value, int places)
{
  if (!std::isfinite(value))
    return value; // written as null, read back as the member's default
  return QString::number(value, 'f', places).toDouble();
}

/// The nearest whole number, halves away from zero; `fallback` for what is not finite.
qint64 roundedInteger(double value, qint64 fallback)
{
  if (!std::isfinite(value))
    return fallback;
  constexpr double limit = 9.0e15; // exact in a double and far inside qint64
  // Clamping comes before the cast because a double outside qint64's range has no defined
  // conversion. 29.5 gives 30.
  return qint64(std::round(std::clamp(value, -limit, limit)));
}

} // namespace

StoryText::StoryText(QString text, StoryTextFields fields)
    : StoryTextFields(fields)
    , text(std::move(text))
{
  // A pill needs a box, so mode none becomes translucent, while another explicit mode wins. JSON
  // with p true and b 0 therefore reads as translucent.
  if (pill && bg == none)
    bg = translucent;
}

OrderedJson StoryText::toJson() const
{
  OrderedJson json = OrderedJson::object();
  if (sticker)
    json.insert(u"k"_s, "e");
  json.insert(u"t"_s, text);
  json.insert(u"x"_s, rounded(x, 4));
  json.insert(u"y"_s, rounded(y, 4));
  json.insert(u"c"_s, storyColorText(color));
  json.insert(u"s"_s, roundedInteger(size, 30));
  // A translucent box goes out twice, as p and as b; other boxes only as b. read() prefers b where
  // both are present.
  if (bg == translucent)
    json.insert(u"p"_s, true);
  if (bg != none)
    json.insert(u"b"_s, bg);
  if (scale != 1)
    json.insert(u"z"_s, rounded(scale, 3));
  if (rotation != 0)
    json.insert(u"r"_s, rounded(rotation, 3));
  if (font != bold)
    json.insert(u"f"_s, font);
  if (align != centre)
    json.insert(u"a"_s, align);
  return json;
}

std::optional<StoryText> StoryText::read(const QJsonObject& json)
{
  Reader r(json);
  const bool pill = r.isTrue("p"_L1);
  StoryTextFields fields;
  fields.sticker = r.is("k"_L1, "e"_L1);
  fields.x = r.number("x"_L1, fields.x);
  fields.y = r.number("y"_L1, fields.y);
  fields.color = r.color("c"_L1);
  fields.size = r.number("s"_L1, fields.size);
  fields.pill = pill;
  fields.bg = r.integer("b"_L1, pill ? translucent : none);
  fields.scale = r.number("z"_L1, fields.scale);
  fields.rotation = r.number("r"_L1, fields.rotation);
  fields.font = r.integer("f"_L1, fields.font);
  fields.align = r.integer("a"_L1, fields.align);
  StoryText text(r.text("t"_L1, QString()), fields);
  // One wrong type above, such as x given as a string, rejects the whole text; k and p never do,
  // since they are only compared.
  if (!r.ok())
    return std::nullopt;
  return text;
}

StoryText StoryText::fromJson(const QJsonObject& json)
{
  return read(json).value_or(StoryText(QString()));
}

OrderedJson StoryStroke::toJson() const
{
  OrderedJson numbers = OrderedJson::array();
  for (qreal p : points)
    numbers.append(rounded(p, 4));
  return OrderedJson::object()
      .insert(u"c"_s, storyColorText(color))
      .insert(u"w"_s, width)
      .insert(u"p"_s, std::move(numbers));
}

std::optional<StoryStroke> StoryStroke::read(const QJsonObject& json)
{
  Reader r(json);
  StoryStroke stroke;
  stroke.color = r.color("c"_L1);
  stroke.width = r.number("w"_L1, stroke.width);
  const QJsonArray numbers = r.array("p"_L1);
  stroke.points.reserve(numbers.size());
  for (const QJsonValue& v : numbers) {
    // Skipping a bad number would shift the x, y pairing of those after it, so the stroke fails
    // instead. An odd count passes; drawing ignores the last number.
    if (!v.isDouble())
      return std::nullopt;
    stroke.points.append(v.toDouble());
  }
  // Catches a p that is not an array: it gave an empty list, so the loop above had nothing to
  // object to.
  if (!r.ok())
    return std::nullopt;
  return stroke;
}

StoryStroke StoryStroke::fromJson(const QJsonObject& json)
{
  return read(json).value_or(StoryStroke());
}

StoryStyle::StoryStyle(bool cover, StoryStyleFields fields)
    : StoryStyleFields(std::move(fields))
    , cover(cover)
{}

OrderedJson StoryStyle::toJson() const
{
  OrderedJson json = OrderedJson::object();
  json.insert(u"bg"_s, bg);
  if (filter != u"none")
    json.insert(u"filter"_s, filter);
  if (!texts.isEmpty()) {
    OrderedJson list = OrderedJson::array();
    for (const StoryText& text : texts)
      list.append(text.toJson());
    json.insert(u"texts"_s, std::move(list));
  }
  if (!strokes.isEmpty()) {
    OrderedJson list = OrderedJson::array();
    for (const StoryStroke& stroke : strokes)
      list.append(stroke.toJson());
    json.insert(u"strokes"_s, std::move(list));
  }
  if (cover)
    json.insert(u"fit"_s, "cover");
  // Every slide goes out framed: the frame is how the editor composed it.
  json.insert(u"frame"_s, "9:16");
  return json;
}

std::optional<StoryStyle> StoryStyle::read(const QJsonObject& json)
{
  Reader r(json);
  StoryStyleFields fields;
  fields.bg = r.integer("bg"_L1, 0);
  fields.filter = r.text("filter"_L1, fields.filter);
  fields.framed = r.is("frame"_L1, "9:16"_L1);
  // Entries that are not objects are skipped, yet an object with a member of the wrong type fails
  // the style.
  for (const QJsonValue& v : r.array("texts"_L1)) {
    if (!v.isObject())
      continue;
    std::optional<StoryText> text = StoryText::read(v.toObject());
    if (!text)
      return std::nullopt;
    fields.texts.append(std::move(*text));
  }
  for (const QJsonValue& v : r.array("strokes"_L1)) {
    if (!v.isObject())
      continue;
    std::optional<StoryStroke> stroke = StoryStroke::read(v.toObject());
    if (!stroke)
      return std::nullopt;
    fields.strokes.append(std::move(*stroke));
  }
  if (!r.ok())
    return std::nullopt;
  // is() cannot fail, so fit may be read after the check.
  return StoryStyle(r.is("fit"_L1, "cover"_L1), std::move(fields));
}

StoryStyle StoryStyle::fromJson(const QJsonObject& json)
{
  if (std::optional<StoryStyle> style = read(json))
    return std::move(*style);
  logFailure(u"story style: ", u"a member of the wrong type; the slide is drawn unstyled"_s);
  // An empty object has no member of a wrong type, so read() always has a value here.
  return *read(QJsonObject());
}

StoryStyle StoryStyle::fromJson(const QJsonValue& json)
{
  if (json.isObject())
    return fromJson(json.toObject());
  if (!json.isUndefined() && !json.isNull())
    logFailure(u"story style: ", u"not an object; the slide is drawn unstyled"_s);
  return *read(QJsonObject());
}

QString storyColorText(QRgb color)
{
  // Alpha is dropped and leading zeros are restored: 0x800000FF gives ff, padded to #0000ff.
  return u"#"_s + QString::number(color & 0xFFFFFFu, 16).rightJustified(6, u'0');
}

StoryBackground storyBackground(int bg)
{
  static constexpr StoryBackground pairs[8] = {{0xFF7F5AF0, 0xFF2CB1FF}, {0xFFFF5F6D, 0xFFFFC371},
                                               {0xFF11998E, 0xFF38EF7D}, {0xFFFC466B, 0xFF3F5EFB},
                                               {0xFF232526, 0xFF414345}, {0xFFF7971E, 0xFFFFD200},
                                               {0xFF8E2DE2, 0xFF4A00E0}, {0xFF00C6FF, 0xFF0072FF}};
  // The remainder keeps the sign of bg, so 8 is added before the second one: 9 gives 1 and -1
  // gives 7. Every int is thus a valid index.
  return pairs[((bg % 8) + 8) % 8];
}

const QStringList& storyFilterNames()
{
  static const QStringList names{u"none"_s, u"vivid"_s, u"warm"_s, u"cool"_s,
                                 u"mono"_s, u"fade"_s,  u"noir"_s};
  return names;
}

std::optional<StoryColorMatrix> storyFilterMatrix(const QString& name)
{
  constexpr std::array<float, 5> alpha{0, 0, 0, 1, 0};
  const auto matrix = [&](std::array<float, 5> r, std::array<float, 5> g, std::array<float, 5> b) {
    // Four rows of five: the weights of red, green, blue and alpha, then an offset on the 0 to 255
    // scale. applyStoryFilter() reads just the first three rows and keeps the pixel's alpha.
    StoryColorMatrix m;
    std::copy(r.begin(), r.end(), m.begin());
    std::copy(g.begin(), g.end(), m.begin() + 5);
    std::copy(b.begin(), b.end(), m.begin() + 10);
    std::copy(alpha.begin(), alpha.end(), m.begin() + 15);
    return m;
  };
  // Each row's weights sum to 1.1, so greys stay grey: 100 gives 110 - 8 = 102 in every channel.
  // Colours spread apart, with 200, 100, 100 giving 237 for red and 92 for green.
  if (name == u"vivid")
    return matrix({1.35f, -0.15f, -0.1f, 0, -8}, {-0.1f, 1.3f, -0.1f, 0, -8},
                  {-0.1f, -0.15f, 1.35f, 0, -8});
  if (name == u"warm")
    return matrix({1.12f, 0, 0, 0, 12}, {0, 1.02f, 0, 0, 4}, {0, 0, 0.88f, 0, -6});
  if (name == u"cool")
    return matrix({0.9f, 0, 0, 0, -6}, {0, 1, 0, 0, 2}, {0, 0, 1.15f, 0, 14});
  if (name == u"mono")
    return matrix({0.33f, 0.59f, 0.11f, 0, 0}, {0.33f, 0.59f, 0.11f, 0, 0},
                  {0.33f, 0.59f, 0.11f, 0, 0});
  if (name == u"fade")
    return matrix({0.85f, 0.1f, 0.05f, 0, 20}, {0.05f, 0.85f, 0.1f, 0, 20},
                  {0.05f, 0.1f, 0.85f, 0, 20});
  // The weights sum to 1.3 and 30 is taken off, so contrast turns about 100: grey 50 gives 35, 100
  // stays and 200 gives 230.
  if (name == u"noir")
    return matrix({0.5f, 0.7f, 0.1f, 0, -30}, {0.5f, 0.7f, 0.1f, 0, -30},
                  {0.5f, 0.7f, 0.1f, 0, -30});
  // The name none and unknown names both end here, and the renderer then draws unfiltered.
  return std::nullopt;
}

qreal storyLuminance(QRgb color)
{
  const auto linear = [](int channel) {
    // Undoes the sRGB curve before weighting, so grey 128 gives about 0.22, not 0.5. The weights
    // sum to 1, keeping the result within 0 and 1; alpha is ignored.
    const qreal c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(color)) + 0.7152 * linear(qGreen(color)) +
         0.0722 * linear(qBlue(color));
}

} // namespace quorel
