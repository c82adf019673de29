/*
 * Paints a story slide into one picture and encodes it as PNG. flattenStorySlide decodes the photo
 * and layer bytes, flattenStory paints the bottom, the layers, the strokes and the texts in that
 * order, and storyPng encodes the result. Each layer is a shadow with a rounded picture over it,
 * both drawn under the transform drawStoryLayers sets. A picture that can't be decoded makes the
 * whole slide fail, so nothing is left out silently.
 */
#include "features/stories/story_flatten.h"

#include "features/stories/story_layout.h"
#include "features/stories/story_renderer.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quorel {

namespace {

/// No picture flattened or decoded grows past this many pixels.
constexpr qint64 kFlatMaxPixels = 64'000'000;

/// A blur radius as the Gaussian's sigma.
qreal flatSigmaOf(qreal blurRadius)
{
  // A radius of 10 gives about 6.27; zero or less gives no blur at all.
  return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0;
}

/// The painter's transform without its world part: undoing it lays a picture made on device
/// pixels as it is.
QTransform flatDeviceOnly(const QPainter& painter)
{
  // deviceTransform() is the world transform followed by the device part, so putting the world's
  // inverse in front cancels it. A world that can't be inverted gives the identity.
  bool invertible = false;
  const QTransform world = painter.worldTransform().inverted(&invertible);
  return invertible ? world * painter.deviceTransform() : QTransform();
}

/// The shadow of `shape` (in the painter's coordinates): black at the layer shadow's alpha,
/// blurred on device pixels. The mask is made smaller than the device by a factor that keeps
/// the blur a few pixels wide, then laid back up smoothly: the blur hides the difference.
void drawFlatShadow(QPainter& painter, const QPainterPath& shape, qreal blurRadius)
{
  const QTransform device = painter.deviceTransform();
  // The root of the determinant is the length scale of the transform, which turning leaves
  // unchanged.
  const qreal deviceScale = std::sqrt(std::abs(device.determinant()));
  const qreal sigma = flatSigmaOf(blurRadius) * deviceScale;
  if (!std::isfinite(sigma) || !(deviceScale > 0))
    return;
  // Beyond three sigmas a Gaussian has almost faded out, so this margin holds the visible blur.
  const qreal margin = std::ceil(3 * sigma);
  QRectF bounds = device.map(shape).boundingRect().adjusted(-margin, -margin, margin, margin);
  if (const QPaintDevice* target = painter.device()) {
    const qreal ratio = target->devType() == QInternal::Image ? 1 : target->devicePixelRatio();
    const QRectF whole(0, 0, target->width() * ratio, target->height() * ratio);
    // The target is widened by the margin too, since a shape just outside it can still cast blur
    // inside. Cutting here keeps the mask small when a layer is scaled up far past the frame.
    bounds = bounds.intersected(whole.adjusted(-margin, -margin, margin, margin));
  }
  if (bounds.isEmpty())
    return;
  // A sigma of 12 gives a factor of 4 and a blur of 3 mask pixels; a sigma of 3 or less keeps full
  // resolution.
  const qreal down = std::max<qreal>(1, sigma / 3);
  const QSize small(int(std::ceil(bounds.width() / down)), int(std::ceil(bounds.height() / down)));
  if (small.isEmpty() || qint64(small.width()) * small.height() > kFlatMaxPixels)
    return;
  QImage mask(small, QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  {
    // The block ends this painter before the mask's pixels are read and rewritten below.
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    // Applied left to right: onto device pixels, then the bounds' corner to the origin, then down
    // to the mask's size.
    p.setTransform(device * QTransform::fromTranslate(-bounds.left(), -bounds.top()) *
                   QTransform::fromScale(1 / down, 1 / down));
    p.fillPath(shape, Qt::black);
  }
  const int w = mask.width(), h = mask.height();
  std::vector<quint8> alpha(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < w; ++x)
      alpha[size_t(y) * w + x] = quint8(qAlpha(row[x]));
  }
  blurStoryAlpha(alpha, w, h, sigma / down);
  const int shadowAlpha = qAlpha(kStoryLayerShadowColor);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
    // Adding 127 rounds the division to nearest, and full coverage of 255 gives exactly
    // shadowAlpha. The format requires premultiplied pixels.
    for (int x = 0; x < w; ++x)
      row[x] = qPremultiply(qRgba(0, 0, 0, (alpha[size_t(y) * w + x] * shadowAlpha + 127) / 255));
  }
  painter.save();
  // With the device part undone, painter coordinates are device pixels, which is what `bounds` is
  // measured in.
  painter.setTransform(flatDeviceOnly(painter).inverted());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // The size comes from the mask, not from `bounds`, because the mask was rounded up: 101 pixels
  // at a factor of 4 make 26 mask pixels, which must cover 104 to stay in scale.
  painter.drawImage(QRectF(bounds.topLeft(), QSizeF(small) * down), mask);
  painter.restore();
}

/// The picture filling `box` with cover fit inside the rounded outline, its edges smoothed.
void drawFlatPicture(QPainter& painter, const QRectF& box, qreal radius, const QImage& picture)
{
  if (picture.isNull() || box.isEmpty())
    return;
  QImage shown = picture;
  // A picture much larger than its box on the device is scaled down first: the brush samples
  // it without averaging.
  const qreal deviceScale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
  // For a 200 × 200 box and a 4000 × 2000 picture, cover is 0.1. At a device scale of 2 that is
  // 0.2, so the picture is first reduced to 800 × 400.
  const qreal cover = std::max(box.width() / picture.width(), box.height() / picture.height());
  const qreal onDevice = cover * deviceScale;
  if (onDevice > 0 && onDevice < 0.66)
    shown = picture.scaled((QSizeF(picture.size()) * onDevice).toSize().expandedTo({1, 1}),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // Worked out again for the reduced picture: 0.5 in the example, drawn 400 × 200 and centred, so
  // 100 is cut off at each side. The minimum of one pixel above keeps these divisions from zero.
  const qreal scale = std::max(box.width() / shown.width(), box.height() / shown.height());
  const QSizeF drawn = QSizeF(shown.size()) * scale;
  QBrush brush(shown);
  brush.setTransform(QTransform::fromScale(scale, scale) *
                     QTransform::fromTranslate(box.center().x() - drawn.width() / 2,
                                               box.center().y() - drawn.height() / 2));
  // Pen and brush stay changed afterwards; drawStoryLayers restores them.
  painter.setPen(Qt::NoPen);
  painter.setBrush(brush);
  painter.drawRoundedRect(box, radius, radius);
}

QImage flatDecoded(const QByteArray& bytes)
{
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Applies the orientation stored in the file, so the width and height read later are those of
  // the upright picture.
  reader.setAutoTransform(true);
  // Asked before decoding, so a picture whose stated size is too large is refused without decoding
  // its pixels.
  const QSize size = reader.size();
  if (size.isValid() && qint64(size.width()) * size.height() > kFlatMaxPixels)
    return {};
  return reader.read();
}

} // namespace

void drawStoryLayers(QPainter& painter, const QRectF& frame, const QList<StoryFlatLayer>& layers)
{
  if (layers.isEmpty() || frame.isEmpty())
    return;
  // Radius, shadow offset and blur are given for a frame 400 wide; at 1080 each unit is 2.7
  // pixels, so the look is the same at any size.
  const qreal unit = frame.width() / 400;
  for (const StoryFlatLayer& layer : layers) {
    // The negated comparison also rejects NaN; the aspect is divided by below.
    if (layer.picture.isNull() || !(layer.aspect > 0) || !std::isfinite(layer.aspect))
      continue;
    const qreal width = kStoryLayerWidth * frame.width();
    const QSizeF box(width, width / layer.aspect);
    const qreal scale = std::isfinite(layer.scale) ? std::clamp(layer.scale, 0.01, 100.0) : 1;
    const qreal turn = std::isfinite(layer.rotation) ? layer.rotation : 0;
    const qreal x = std::isfinite(layer.x) ? std::clamp(layer.x, -10.0, 10.0) : 0.5;
    const qreal y = std::isfinite(layer.y) ? std::clamp(layer.y, -10.0, 10.0) : 0.5;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The origin moves to the layer's centre before turning and scaling, and `local` is centred on
    // it, so both happen about the centre. Another order would shift the layer.
    painter.translate(frame.left() + x * frame.width(), frame.top() + y * frame.height());
    painter.rotate(turn * 180 / std::numbers::pi);
    painter.scale(scale, scale);
    const QRectF local(QPointF(-box.width() / 2, -box.height() / 2), box);
    const qreal radius = kStoryLayerRadius * unit;
    QPainterPath shadow;
    // Being offset in the layer's own coordinates, the shadow turns and scales with the layer.
    shadow.addRoundedRect(local.translated(0, kStoryLayerShadowOffset * unit), radius, radius);
    drawFlatShadow(painter, shadow, kStoryLayerShadowBlur * unit);
    drawFlatPicture(painter, local, radius, layer.picture);
    painter.restore();
  }
}

QImage flattenStory(const StoryStyle& style, const QImage& media,
                    const QList<StoryFlatLayer>& layers, QSize size)
{
  // The 64-bit product can't overflow where an int would, as with 60000 × 60000.
  if (size.isEmpty() || qint64(size.width()) * size.height() > kFlatMaxPixels)
    return {};
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                         QPainter::TextAntialiasing);
  const QRectF frame(QPointF(0, 0), QSizeF(size));
  painter.setClipRect(frame);
  StoryRenderer::drawBottom(painter, frame, style, media);
  drawStoryLayers(painter, frame, layers);
  StoryRenderer::drawStrokes(painter, frame, style.strokes);
  StoryRenderer::drawTexts(painter, frame, style.texts);
  // Painting must be finished before the image is handed out.
  painter.end();
  return image;
}

QByteArray storyPng(const QImage& image)
{
  if (image.isNull())
    return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image))
    return {};
  return bytes;
}

std::optional<QByteArray> flattenStorySlide(const StoryStyle& style, const QByteArray& photo,
                                            const QList<StoryFlatLayerBytes>& layers)
{
  QImage media;
  // No bytes means a slide without a photo and leaves `media` null; bytes that can't be decoded
  // are a failure.
  if (!photo.isEmpty()) {
    media = flatDecoded(photo);
    if (media.isNull())
      return std::nullopt;
  }
  QList<StoryFlatLayer> drawn;
  drawn.reserve(layers.size());
  for (const StoryFlatLayerBytes& layer : layers) {
    QImage picture = flatDecoded(layer.bytes);
    if (picture.isNull() || picture.height() <= 0)
      return std::nullopt;
    // Taken before the picture is moved from; 1200 × 800 gives 1.5.
    const double aspect = double(picture.width()) / double(picture.height());
    drawn << StoryFlatLayer{.picture = std::move(picture),
                            .aspect = aspect,
                            .x = layer.x,
                            .y = layer.y,
                            .scale = layer.scale,
                            .rotation = layer.rotation};
  }
  QImage flat = flattenStory(style, media, drawn);
  // Releases the decoded pictures before encoding, which lowers the peak memory.
  media = {};
  drawn.clear();
  QByteArray png = storyPng(flat);
  if (png.isEmpty())
    return std::nullopt;
  return png;
}

StoryStyle storyFlatStyle()
{
  return StoryStyle(true);
}

} // namespace quorel
