/*
 * Lays out the texts of a slide and draws them with their boxes, outlines and blurred shadows.
 * StoryLayout builds one StoryTextBox per text, holding its place, scale and turn, and a
 * StoryTextBody that breaks the lines and draws them in unscaled box coordinates. toFrame() is the
 * one mapping between box and frame, shared by drawing, outlines and hit tests, so these agree.
 * Numbers from the story pass through Sane or a clamp first, so that NaN, infinite or huge values
 * do not reach the layout.
 */
#include "features/stories/story_layout.h"

#include "ui/bundled_fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quorel {

namespace {

using namespace Qt::Literals::StringLiterals;

/// The device every text is laid out against: 127 dots per inch exactly (5000 dots per metre),
/// so that a point size carries any fractional pixel size (Qt takes whole pixel sizes only)
/// whatever screen the application runs on.
const QImage& referenceDevice()
{
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(5000);
    image.setDotsPerMeterY(5000);
    return image;
  }();
  return device;
}

constexpr qreal kReferenceDpi = 127;

void setPixelSize(QFont& font, qreal pixels)
{
  // A size of 127 pixels is 72 points at this resolution. The lower bound is there because QFont
  // rejects point sizes of zero or less.
  font.setPointSizeF(std::max(pixels, 0.01) * 72.0 / kReferenceDpi);
}

qreal finiteOr(qreal value, qreal fallback)
{
  return std::isfinite(value) ? value : fallback;
}

/// A text's numbers as they are drawn: finite and within bounds.
struct Sane
{
  // Each value is made finite before it is clamped, since std::clamp lets NaN through. The
  // rotation is only reduced to less than a full turn either way and keeps its sign.
  qreal x, y, size, scale, rotation;

  explicit Sane(const StoryText& t)
      : x(std::clamp(finiteOr(t.x, 0.5), -10.0, 10.0))
      , y(std::clamp(finiteOr(t.y, 0.45), -10.0, 10.0))
      , size(std::clamp(finiteOr(t.size, 30), 0.0, kStoryMaxTextSize))
      , scale(std::clamp(finiteOr(t.scale, 1), kStoryMinScale, kStoryMaxScale))
      , rotation(std::fmod(finiteOr(t.rotation, 0), 2 * std::numbers::pi))
  {}
};

QFont emojiFont()
{
  static const bool installed = QFontDatabase::hasFamily(u"Noto Color Emoji"_s);
  if (installed) {
    QFont font;
    font.setFamilies({u"Noto Color Emoji"_s, vazirmatnFamily(800)});
    return font;
  }
  return vazirmatnFont(800);
}

/// Ranges of `text` that the font `primary` has no glyphs for, to be set in `fallback`. Marks
/// and format characters (joiners, variation selectors) stay with the letter before them, so
/// that a cluster is never split between two fonts.
QList<QTextLayout::FormatRange> fallbackRanges(const QString& text, const QFont& primary,
                                               const QFont& fallback)
{
  const QRawFont raw = QRawFont::fromFont(primary);
  QList<QTextLayout::FormatRange> ranges;
  if (!raw.isValid())
    return ranges;
  QTextCharFormat format;
  format.setFont(fallback);
  bool inFallback = false;
  qsizetype start = 0;
  // Walks whole code points but counts in UTF-16 units, as the layout's format ranges do. In
  // "ab😀c", with only the emoji lacking, the range opens at 2 and closes at 4 with length 2. A
  // space never counts as lacking, so it ends an open range.
  for (qsizetype i = 0; i < text.size();) {
    const char32_t ucs4 = text.at(i).isHighSurrogate() && i + 1 < text.size()
                              ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                              : text.at(i).unicode();
    const qsizetype width = ucs4 > 0xFFFF ? 2 : 1;
    const QChar::Category category = QChar::category(ucs4);
    const bool attached = category == QChar::Mark_NonSpacing ||
                          category == QChar::Mark_SpacingCombining ||
                          category == QChar::Mark_Enclosing || category == QChar::Other_Format;
    const bool lacking = !raw.supportsCharacter(ucs4) && !QChar::isSpace(ucs4);
    if (!attached && lacking != inFallback) {
      if (inFallback)
        ranges.append({int(start), int(i - start), format});
      inFallback = lacking;
      start = i;
    }
    i += width;
  }
  if (inFallback)
    ranges.append({int(start), int(text.size() - start), format});
  return ranges;
}

/// The text as it is laid out: a typed line break ends a line (a text layout breaks lines only
/// at the line separator).
QString shownText(QString text)
{
  // The pair goes first; otherwise "\r\n" would become two separators and leave an empty line.
  text.replace(u"\r\n"_s, u"\n"_s);
  text.replace(u'\n', QChar::LineSeparator);
  text.replace(u'\r', QChar::LineSeparator);
  return text;
}

/// The rest of the painter's device transform, which the world transform does not hold (the
/// device pixel ratio, a QQuickPaintedItem's contents scale).
QTransform deviceOnly(const QPainter& painter)
{
  bool invertible = false;
  // The device transform is the world transform followed by the rest, so putting the inverted
  // world in front leaves the rest. A world that cannot be inverted gives the identity.
  const QTransform world = painter.worldTransform().inverted(&invertible);
  return invertible ? world * painter.deviceTransform() : QTransform();
}

} // namespace

// Approximates a Gaussian blur in place with three box blurs, each run along the rows and then the
// columns. `alpha` must hold w × h values, row by row. The cost per pixel does not grow with
// sigma, because each box is a running sum.
void blurStoryAlpha(std::vector<quint8>& alpha, int w, int h, qreal sigma)
{
  if (w <= 0 || h <= 0 || sigma <= 0)
    return;
  // Box sizes whose three passes give the variance of the Gaussian.
  const int n = 3;
  // Box sizes must be odd to have a centre pixel. For sigma 4 the root is 8.06, so lower is 7 and
  // upper 9; m comes to 2, giving boxes of 7, 7 and 9.
  int lower = int(std::floor(std::sqrt(12 * sigma * sigma / n + 1)));
  if (lower % 2 == 0)
    --lower;
  const int upper = lower + 2;
  const int m = int(std::round((12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) /
                               (-4.0 * lower - 4)));
  std::vector<quint8> scratch(alpha.size());
  const auto pass = [&](int radius, bool horizontal) {
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    const int stride = horizontal ? 1 : w;
    const int step = horizontal ? w : 1;
    const int span = 2 * radius + 1;
    for (int line = 0; line < lines; ++line) {
      // Looked up again in every pass, because the swap at the end of a pass exchanges the two
      // buffers.
      const quint8* in = alpha.data() + qsizetype(line) * step;
      quint8* out = scratch.data() + qsizetype(line) * step;
      // Pixels past the edges count as transparent.
      int sum = 0;
      for (int i = 0; i <= std::min(radius, length - 1); ++i)
        sum += in[qsizetype(i) * stride];
      for (int i = 0; i < length; ++i) {
        // Divides by the full box size even at the edges, which makes them fade; half the size is
        // added first to round to nearest.
        out[qsizetype(i) * stride] = quint8((sum + span / 2) / span);
        const int add = i + radius + 1;
        const int drop = i - radius;
        if (add < length)
          sum += in[qsizetype(add) * stride];
        if (drop >= 0)
          sum -= in[qsizetype(drop) * stride];
      }
    }
    alpha.swap(scratch);
  };
  for (int i = 0; i < n; ++i) {
    const int radius = ((i < m ? lower : upper) - 1) / 2;
    // A box of one pixel changes nothing: sigma 0.5 gives three of them and leaves the alpha as it
    // was.
    if (radius <= 0)
      continue;
    pass(radius, true);
    pass(radius, false);
  }
}

// Settles the font, pixel size, line height and colour that the layout and the drawing both use. A
// sticker returns early, with neither shadow, outline nor fallback set here; at size 30 and unit 1
// it is 66 pixels.
StoryTextLook storyTextStyle(const StoryText& text, qreal unit)
{
  const Sane sane(text);
  const qreal u = std::clamp(finiteOr(unit, 1), 0.0, 1000.0);
  StoryTextLook look;
  if (text.sticker) {
    look.font = emojiFont();
    look.pixelSize = sane.size * 2.2 * u;
    look.lineHeight = 1.1;
    look.color = QColor::fromRgba(text.color);
    setPixelSize(look.font, look.pixelSize);
    return look;
  }
  look.pixelSize = sane.size * u;
  look.lineHeight = 1.3;
  // A solid box is filled with the text's own colour, so the letters turn black on a light one and
  // white on a dark one.
  if (text.bg == StoryText::solid)
    look.color = storyLuminance(text.color) > 0.55 ? QColor(Qt::black) : QColor(Qt::white);
  else
    look.color = QColor::fromRgba(text.color);
  switch (text.font) {
  case StoryText::regular:
    look.font = vazirmatnFont(400);
    break;
  case StoryText::mono: {
    look.font = QFont(monoFamily());
    look.font.setWeight(QFont::ExtraBold);
    QFont fallback = vazirmatnFont(800);
    // The fallback needs the same pixel size set explicitly, as format ranges replace the whole
    // font.
    setPixelSize(fallback, look.pixelSize);
    look.fallback = fallback;
    break;
  }
  default:
    look.font = vazirmatnFont(800);
    break;
  }
  setPixelSize(look.font, look.pixelSize);
  // Only bare, filled letters get a shadow; a box or an outline rules it out.
  look.shadow = text.bg == StoryText::none && text.font != StoryText::outline;
  // Size 30 at unit 1 gives about 2.1; the bounds take over below 16.8 and above 84 pixels.
  if (text.font == StoryText::outline)
    look.outlineWidth = std::clamp(look.pixelSize / 14, 1.2, 6.0);
  return look;
}

// None means no box at all, and the margins and corner radius then become zero too. The last case
// is a translucent box that contrasts with the letters: dark behind light text, light behind dark.
std::optional<QColor> storyBoxColor(const StoryText& text)
{
  if (text.sticker || text.bg == StoryText::none)
    return std::nullopt;
  if (text.bg == StoryText::solid)
    return QColor::fromRgba(text.color);
  return storyLuminance(text.color) > 0.5 ? QColor(0, 0, 0, 140) : QColor(255, 255, 255, 230);
}

QMarginsF storyBoxMargins(const StoryText& text, qreal unit)
{
  if (!storyBoxColor(text))
    return {};
  const qreal u = std::clamp(finiteOr(unit, 1), 0.0, 1000.0);
  return QMarginsF(12 * u, 6 * u, 12 * u, 6 * u);
}

// Breaks the text into lines, then places each line by hand, so that line height and alignment do
// not depend on the font's own spacing. After this the layout is only read.
StoryTextBody::StoryTextBody(const StoryText& text, qreal unit, qreal maxWidth)
    : look_(storyTextStyle(text, unit))
    , boxColor_(storyBoxColor(text))
    , layout_(std::make_unique<QTextLayout>(shownText(text.text), look_.font, &referenceDevice()))
{
  const QMarginsF pad = storyBoxMargins(text, unit);
  boxRadius_ = boxColor_ ? 10 * std::clamp(finiteOr(unit, 1), 0.0, 1000.0) : 0;
  const qreal avail = std::max(1.0, finiteOr(maxWidth, 1) - pad.left() - pad.right());
  rtl_ = text.text.isRightToLeft();

  // Absolute left keeps right-to-left lines at the left of their line width too; the offsets
  // worked out below rely on that.
  QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTextDirection(rtl_ ? Qt::RightToLeft : Qt::LeftToRight);
  layout_->setTextOption(option);
  // The ranges are taken from the layout's text, since replacing line breaks may have shortened
  // the original.
  if (look_.fallback)
    layout_->setFormats(fallbackRanges(layout_->text(), look_.font, *look_.fallback));

  const auto layOut = [&](qreal width) {
    qreal widest = 0;
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
      line.setLineWidth(width);
      widest = std::max(widest, line.naturalTextWidth());
    }
    layout_->endLayout();
    return widest;
  };
  // As wide as the longest line when it fits, else the whole width with the text wrapped.
  constexpr qreal unbounded = 1e6;
  // With 300 available, a text 180 wide keeps this first layout and width 180. One 420 wide is
  // laid out again at 300, and the width stays 300 even if the wrapped lines are shorter.
  qreal width = layOut(unbounded);
  if (width > avail) {
    layOut(avail);
    width = avail;
  }

  // Lines of size × line height each, the glyphs' ascent and descent shared out in proportion.
  const QFontMetricsF metrics(look_.font, &referenceDevice());
  // At 30 pixels and line height 1.3 each line is 39 high; with an ascent of 24 and a descent of
  // 12 its baseline lies 26 down.
  const qreal lineHeight = look_.pixelSize * look_.lineHeight;
  const qreal extent = metrics.ascent() + metrics.descent();
  const qreal baseline = extent > 0 ? lineHeight * metrics.ascent() / extent : 0;
  const int align = text.sticker ? int(StoryText::centre) : text.align;
  for (int i = 0; i < layout_->lineCount(); ++i) {
    QTextLine line = layout_->lineAt(i);
    // Start and end follow the text's direction: with 40 free, start is 0 for left-to-right text
    // and 40 for right-to-left.
    const qreal free = width - line.naturalTextWidth();
    qreal x = free / 2;
    if (align == StoryText::start)
      x = rtl_ ? free : 0;
    else if (align == StoryText::end)
      x = rtl_ ? 0 : free;
    // Subtracting the line's own ascent keeps baselines evenly spaced even where a fallback font
    // makes a line taller.
    line.setPosition(QPointF(x, i * lineHeight + baseline - line.ascent()));
  }
  const qreal height = layout_->lineCount() * lineHeight;
  textRect_ = QRectF(pad.left(), pad.top(), width, height);
  size_ = QSizeF(width + pad.left() + pad.right(), height + pad.top() + pad.bottom());
}

StoryTextBody::~StoryTextBody() = default;

int StoryTextBody::lineCount() const
{
  return layout_->lineCount();
}

// Paints the box, then the shadow, then the letters, so that each covers the one before. The
// painter's pen and brush are left changed; StoryLayout::draw() saves and restores them around
// this call.
void StoryTextBody::draw(QPainter& painter, QPointF at) const
{
  if (boxColor_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(*boxColor_);
    painter.drawRoundedRect(QRectF(at, size_), boxRadius_, boxRadius_);
  }
  const QPointF origin = at + textRect_.topLeft();
  if (look_.shadow)
    drawShadow(painter, origin);
  drawLetters(painter, origin, look_.color);
}

// Draws the glyphs alone, for the visible letters as well as for the shadow's mask, so both have
// the same shape.
void StoryTextBody::drawLetters(QPainter& painter, QPointF origin, const QColor& color) const
{
  const QList<QGlyphRun> runs = layout_->glyphRuns();
  painter.setBrush(Qt::NoBrush);
  for (const QGlyphRun& run : runs) {
    if (look_.outlineWidth > 0) {
      // Stroked letters; a font without outlines (colour emoji) is drawn as it is.
      QPainterPath path;
      const QRawFont font = run.rawFont();
      const QList<quint32> glyphs = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
        path.addPath(font.pathForGlyph(glyphs[i]).translated(origin + positions[i]));
      // An empty path falls through to the ordinary glyph drawing below.
      if (!path.isEmpty()) {
        QPen pen(color, look_.outlineWidth);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.strokePath(path, pen);
        continue;
      }
    }
    painter.setPen(color);
    painter.drawGlyphRun(origin, run);
  }
}

void StoryTextBody::drawShadow(QPainter& painter, QPointF origin) const
{
  // The blur is made on device pixels: the letters are drawn into a mask with the painter's
  // whole transform, blurred with the sigma scaled as the painter scales, and laid on the
  // device as they are.
  const QTransform device = painter.deviceTransform();
  // The determinant is the factor by which areas grow, so its root is the length scale: 2 for a
  // doubling, whatever the rotation.
  const qreal deviceScale = std::sqrt(std::abs(device.determinant()));
  const qreal sigma = kStoryShadowSigma * deviceScale;
  if (!(sigma > 0) || !std::isfinite(sigma))
    return;
  const qreal margin = std::ceil(3 * sigma);
  const QRectF letters = textRect_.translated(origin - textRect_.topLeft());
  QRectF bounds = device.mapRect(letters).adjusted(-margin, -margin, margin, margin);
  // Only the part near the target is blurred. The margin stays on, because letters just outside
  // the edge still cast a shadow inside it.
  if (const QPaintDevice* target = painter.device()) {
    const QRectF deviceRect(0, 0, target->width() * target->devicePixelRatio(),
                            target->height() * target->devicePixelRatio());
    bounds = bounds.intersected(deviceRect.adjusted(-margin, -margin, margin, margin));
  }
  const QRect area = bounds.toAlignedRect();
  // The product is taken in 64 bits so that it cannot overflow. Past 64 million pixels, 256 MB of
  // mask, the shadow is left out and the letters are still drawn.
  if (area.isEmpty() || qint64(area.width()) * area.height() > 64'000'000)
    return;

  QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  {
    QPainter p(&mask);
    p.setRenderHints(painter.renderHints());
    // The shift comes after the device transform, so the mask's first pixel is the device pixel at
    // the area's top left.
    p.setTransform(device * QTransform::fromTranslate(-area.left(), -area.top()));
    drawLetters(p, origin, Qt::black);
  }
  const int w = mask.width(), h = mask.height();
  std::vector<quint8> alpha(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < w; ++x)
      alpha[size_t(y) * w + x] = quint8(qAlpha(row[x]));
  }
  blurStoryAlpha(alpha, w, h, sigma);
  const int shadowAlpha = qAlpha(kStoryShadowColor);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
    for (int x = 0; x < w; ++x)
      row[x] = qPremultiply(qRgba(qRed(kStoryShadowColor), qGreen(kStoryShadowColor),
                                  qBlue(kStoryShadowColor),
                                  (alpha[size_t(y) * w + x] * shadowAlpha + 127) / 255));
  }
  painter.save();
  // This world transform cancels the rest of the device transform, so mask pixels land one to one
  // on device pixels and are not scaled twice.
  painter.setTransform(deviceOnly(painter).inverted());
  painter.drawImage(area.topLeft(), mask);
  painter.restore();
}

// The call added last acts first: a point is moved so that the box's centre is at zero, then
// scaled, turned and moved to the centre. For a box of 100 × 40 at scale 2, unturned and centred
// on (200, 300), the corner (0, 0) lands on (100, 260).
QTransform StoryTextBox::toFrame() const
{
  QTransform t;
  t.translate(centre.x(), centre.y());
  t.rotateRadians(rotation);
  t.scale(scale, scale);
  t.translate(-size.width() / 2, -size.height() / 2);
  return t;
}

QPolygonF StoryTextBox::outline() const
{
  return toFrame().map(QPolygonF(QRectF(QPointF(), size)));
}

// Takes the point back into the box instead of testing a turned shape; a box that cannot be
// inverted contains nothing.
bool StoryTextBox::contains(QPointF framePoint) const
{
  bool invertible = false;
  const QTransform back = toFrame().inverted(&invertible);
  return invertible && QRectF(QPointF(), size).contains(back.map(framePoint));
}

StoryLayout::StoryLayout(const QList<StoryText>& texts, QSizeF frame)
    : frame_(frame)
{
  const qreal w = std::clamp(finiteOr(frame.width(), 0), 0.0, 1e6);
  const qreal h = std::clamp(finiteOr(frame.height(), 0), 0.0, 1e6);
  const qreal u = storyUnit(w);
  boxes_.reserve(texts.size());
  for (const StoryText& text : texts) {
    const Sane sane(text);
    // The padding on both sides comes off here and is added back to the size below, so a wrapped
    // box is 0.9 of the frame wide before its own scale.
    auto body = std::make_shared<StoryTextBody>(text, u, 0.9 * w - 2 * kStoryBoxPadding);
    StoryTextBox box;
    box.size = body->size() + QSizeF(2 * kStoryBoxPadding, 2 * kStoryBoxPadding);
    box.centre = QPointF(sane.x * w, sane.y * h);
    box.scale = sane.scale;
    box.rotation = sane.rotation;
    box.body = std::move(body);
    boxes_.append(std::move(box));
  }
}

int StoryLayout::hit(QPointF framePoint) const
{
  // Later texts are drawn over earlier ones, so the search runs backwards and finds the topmost.
  for (qsizetype i = boxes_.size() - 1; i >= 0; --i) {
    if (boxes_[i].contains(framePoint))
      return int(i);
  }
  return -1;
}

void StoryLayout::draw(QPainter& painter, QPointF at, int selected) const
{
  for (qsizetype i = 0; i < boxes_.size(); ++i) {
    const StoryTextBox& box = boxes_[i];
    painter.save();
    painter.translate(at);
    painter.setTransform(box.toFrame(), true);
    box.body->draw(painter, QPointF(kStoryBoxPadding, kStoryBoxPadding));
    if (i == selected) {
      // Divided by the scale, which the painter applies again: at scale 2 a pen of 0.6 shows as
      // 1.2. The rectangle is inset by half the pen to keep the line inside the box.
      const qreal width = 1.2 / box.scale;
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(QColor(255, 255, 255, 179), width));
      painter.drawRoundedRect(
          QRectF(QPointF(), box.size).adjusted(width / 2, width / 2, -width / 2, -width / 2), 8, 8);
    }
    painter.restore();
  }
}

} // namespace quorel
