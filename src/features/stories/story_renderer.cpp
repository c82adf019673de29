#include "features/stories/story_renderer.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quorel {

namespace {

constexpr qreal kMaxStrokeWidth = 400; // style units: the whole frame
constexpr qreal kMaxCoordinate = 10;   // frame fractions: far past the frame on every side
/// No intermediate picture grows past this many pixels (a frame of 8000 by 8000).
constexpr qint64 kMaxPicturePixels = 64'000'000;

/// The painter's transform without its world part (the device pixel ratio, a painted item's
/// scale): undoing it lets a picture made on device pixels be laid on them as it is.
QTransform deviceOnly(const QPainter& painter)
{
  bool invertible = false;
  const QTransform world = painter.worldTransform().inverted(&invertible);
  return invertible ? world * painter.deviceTransform() : QTransform();
}

/// The device's pixels, in its own coordinates.
QRectF deviceRect(const QPainter& painter)
{
  const QPaintDevice* device = painter.device();
  if (!device)
    return {};
  // An image counts pixels; other devices count logical pixels.
  const qreal ratio = device->devType() == QInternal::Image ? 1 : device->devicePixelRatio();
  return QRectF(0, 0, device->width() * ratio, device->height() * ratio);
}

/// The pixels of `frame` on the painter's device, cut to the device.
QRect deviceArea(const QPainter& painter, const QRectF& frame)
{
  const QRectF mapped = painter.deviceTransform().mapRect(frame);
  const QRectF device = deviceRect(painter);
  return (device.isEmpty() ? mapped : mapped.intersected(device)).toAlignedRect();
}

/// Draws `paint` on device pixels `area` into a new picture with the painter's transform.
template <class Paint> QImage pictureOf(const QPainter& painter, const QRect& area, Paint paint)
{
  QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                   QPainter::TextAntialiasing);
  p.setTransform(painter.deviceTransform() * QTransform::fromTranslate(-area.left(), -area.top()));
  paint(p);
  return picture;
}

/// Lays a picture made on device pixels at `area`'s corner.
void layPicture(QPainter& painter, const QRect& area, const QImage& picture)
{
  painter.save();
  painter.setTransform(deviceOnly(painter).inverted());
  painter.drawImage(area.topLeft(), picture);
  painter.restore();
}

qreal coordinate(qreal fraction)
{
  return std::clamp(fraction, -kMaxCoordinate, kMaxCoordinate);
}

quint8 channel(float value)
{
  return quint8(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

} // namespace

void StoryRenderer::draw(QPainter& painter, const QRectF& frame, const StoryStyle& style,
                         const QImage& media, int selected)
{
  drawBottom(painter, frame, style, media);
  drawStrokes(painter, frame, style.strokes);
  drawTexts(painter, frame, style.texts, selected);
}

void StoryRenderer::drawBottom(QPainter& painter, const QRectF& frame, const StoryStyle& style,
                               const QImage& media)
{
  const auto paint = [&](QPainter& p) {
    if (media.isNull())
      drawBackground(p, frame, style.bg);
    else
      drawMedia(p, frame, media, style.cover);
  };
  const std::optional<StoryColorMatrix> matrix = storyFilterMatrix(style.filter);
  if (!matrix) {
    paint(painter);
    return;
  }
  // The filter works on what reaches the device: the layer is drawn on device pixels, filtered
  // there and laid back.
  const QRect area = deviceArea(painter, frame);
  if (area.isEmpty() || qint64(area.width()) * area.height() > kMaxPicturePixels) {
    paint(painter);
    return;
  }
  const QImage layer = pictureOf(painter, area, paint);
  layPicture(painter, area, applyStoryFilter(layer, *matrix));
}

void StoryRenderer::drawMedia(QPainter& painter, const QRectF& frame, const QImage& media,
                              bool cover)
{
  if (media.isNull() || frame.isEmpty())
    return;
  const QSizeF size = media.deviceIndependentSize();
  const qreal sx = frame.width() / size.width(), sy = frame.height() / size.height();
  const qreal s = cover ? std::max(sx, sy) : std::min(sx, sy);
  const QSizeF shown = size * s;
  const QRectF target(frame.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setClipRect(frame, Qt::IntersectClip);
  painter.drawImage(target, media);
  painter.restore();
}

void StoryRenderer::drawBackground(QPainter& painter, const QRectF& frame, int bg)
{
  const StoryBackground pair = storyBackground(bg);
  QLinearGradient gradient(frame.topLeft(), frame.bottomRight());
  gradient.setColorAt(0, QColor::fromRgba(pair.first));
  gradient.setColorAt(1, QColor::fromRgba(pair.second));
  painter.fillRect(frame, gradient);
}

void StoryRenderer::drawStrokes(QPainter& painter, const QRectF& frame,
                                const QList<StoryStroke>& strokes)
{
  for (const StoryStroke& stroke : strokes)
    drawStroke(painter, frame, stroke);
}

void StoryRenderer::drawStroke(QPainter& painter, const QRectF& frame, const StoryStroke& stroke)
{
  const QList<qreal>& p = stroke.points;
  if (p.size() < 2)
    return;
  const qreal width = std::isfinite(stroke.width) ? std::clamp(stroke.width, 0.0, kMaxStrokeWidth) *
                                                        storyUnit(frame.width())
                                                  : 5 * storyUnit(frame.width());
  const QColor color = QColor::fromRgba(stroke.color);
  const auto at = [&](qsizetype i) {
    return QPointF(frame.left() + coordinate(p[i]) * frame.width(),
                   frame.top() + coordinate(p[i + 1]) * frame.height());
  };
  const auto finite = [&](qsizetype i) { return std::isfinite(p[i]) && std::isfinite(p[i + 1]); };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (p.size() == 2) {
    if (finite(0)) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(color);
      painter.drawEllipse(at(0), width / 2, width / 2);
    }
    painter.restore();
    return;
  }
  QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  if (color.alpha() == 255) {
    // An opaque line is the union of its segments with round ends, which is the shape of the
    // path with round joins; drawn segment by segment it costs a third of the joined path (the
    // stroker's joins dominate a freehand line of closely spaced points).
    // One call a segment: drawn together they would be one path again.
    std::optional<QPointF> last;
    bool drawn = false;
    for (qsizetype i = 0; i + 1 < p.size(); i += 2) {
      if (!finite(i))
        continue;
      const QPointF point = at(i);
      if (last) {
        painter.drawLine(*last, point);
        drawn = true;
      }
      last = point;
    }
    if (!drawn && last)
      painter.drawLine(*last, *last);
    painter.restore();
    return;
  }
  // A translucent line is one path, so that where it crosses itself it is not darker.
  QPainterPath path;
  bool started = false;
  for (qsizetype i = 0; i + 1 < p.size(); i += 2) {
    if (!finite(i))
      continue;
    if (started) {
      path.lineTo(at(i));
    } else {
      path.moveTo(at(i));
      started = true;
    }
  }
  painter.drawPath(path);
  painter.restore();
}

void StoryRenderer::drawTexts(QPainter& painter, const QRectF& frame, const QList<StoryText>& texts,
                              int selected)
{
  if (texts.isEmpty())
    return;
  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
  StoryLayout(texts, frame.size()).draw(painter, frame.topLeft(), selected);
  painter.restore();
}

QImage StoryRenderer::render(const StoryStyle& style, const QImage& media, QSize size,
                             qreal pixelRatio)
{
  const qreal ratio = std::isfinite(pixelRatio) && pixelRatio > 0 ? pixelRatio : 1;
  const QSize pixels = (QSizeF(size) * ratio).toSize();
  if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > kMaxPicturePixels)
    return {};
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                         QPainter::TextAntialiasing);
  draw(painter, QRectF(QPointF(), QSizeF(size)), style, media);
  return image;
}

QImage applyStoryFilter(const QImage& image, const StoryColorMatrix& m)
{
  QImage out = image;
  const QImage::Format format = image.format();
  const bool premultiplied = format == QImage::Format_ARGB32_Premultiplied;
  if (format != QImage::Format_ARGB32 && format != QImage::Format_RGB32 && !premultiplied)
    out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const bool straight =
      out.format() == QImage::Format_ARGB32 || out.format() == QImage::Format_RGB32;
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb px = straight ? row[x] : qUnpremultiply(row[x]);
      const float r = qRed(px), g = qGreen(px), b = qBlue(px), a = qAlpha(px);
      const QRgb result =
          qRgba(channel(m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4]),
                channel(m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9]),
                channel(m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14]), qAlpha(px));
      row[x] = straight ? result : qPremultiply(result);
    }
  }
  return out;
}

qsizetype storyStrokeNumbers(const QList<StoryStroke>& strokes)
{
  qsizetype count = 0;
  for (const StoryStroke& stroke : strokes)
    count += stroke.points.size();
  return count;
}

void StoryStrokePainter::paint(QPainter& painter, const QRectF& frame,
                               const QList<StoryStroke>& strokes, const void* list)
{
  if (strokes.isEmpty())
    return;
  const qsizetype finished = strokes.size() - 1;
  qsizetype numbers = 0;
  for (qsizetype i = 0; i < finished; ++i)
    numbers += strokes[i].points.size();
  const QRect area = deviceArea(painter, frame);
  if (finished > 0) {
    if (list != list_ || finished != finished_ || numbers != numbers_ ||
        QRectF(area) != deviceFrame_) {
      list_ = list;
      finished_ = finished;
      numbers_ = numbers;
      deviceFrame_ = area;
      picture_ = {};
      if (!area.isEmpty() && qint64(area.width()) * area.height() <= kMaxPicturePixels) {
        picture_ = pictureOf(painter, area, [&](QPainter& p) {
          for (qsizetype i = 0; i < finished; ++i)
            StoryRenderer::drawStroke(p, frame, strokes[i]);
        });
        ++made_;
      }
    }
    if (picture_.isNull()) {
      for (qsizetype i = 0; i < finished; ++i)
        StoryRenderer::drawStroke(painter, frame, strokes[i]);
    } else {
      layPicture(painter, area, picture_);
    }
  }
  StoryRenderer::drawStroke(painter, frame, strokes.last());
}

void StoryStrokePainter::reset()
{
  picture_ = {};
  list_ = nullptr;
  finished_ = -1;
  numbers_ = -1;
  deviceFrame_ = {};
}

} // namespace quorel
