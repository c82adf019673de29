/*
 * Works out how a picture sits in a box and draws it there at its final pixel size. fittedSource()
 * picks the part of the picture that is used and fittedTarget() the part of the box it covers;
 * crop narrows the first, fit the second, and any other mode stretches the whole picture over the
 * whole box. fittedPicture() draws one onto the other and rounds the corners, and FittedPictures
 * keeps the results in memory.
 */
#include "media/images/picture_fit.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quorel {

namespace {

// Written as a negation so that a NaN side counts as empty too.
bool empty(QSizeF s)
{
  return !(s.width() > 0 && s.height() > 0);
}

/// The box with the corners of `corners` rounded by `r`.
QPainterPath roundedBox(QSizeF box, qreal r, int corners)
{
  // At most half the shorter side, so that neighbouring arcs cannot overlap: radius 30 in a 40x20
  // box becomes 10.
  r = std::min({r, box.width() / 2, box.height() / 2});
  const auto radius = [&](int corner) { return corners & corner ? r : 0.0; };
  const qreal w = box.width(), h = box.height();
  QPainterPath path;
  const qreal tl = radius(topLeftCorner), tr = radius(topRightCorner);
  const qreal bl = radius(bottomLeftCorner), br = radius(bottomRightCorner);
  // Runs clockwise from the top edge. arcTo() measures angles counter-clockwise from three
  // o'clock, hence the sweeps of -90. A corner left square has radius 0, and the lines meet in its
  // point.
  path.moveTo(tl, 0);
  path.lineTo(w - tr, 0);
  if (tr > 0)
    path.arcTo(QRectF(w - 2 * tr, 0, 2 * tr, 2 * tr), 90, -90);
  path.lineTo(w, h - br);
  if (br > 0)
    path.arcTo(QRectF(w - 2 * br, h - 2 * br, 2 * br, 2 * br), 0, -90);
  path.lineTo(bl, h);
  if (bl > 0)
    path.arcTo(QRectF(0, h - 2 * bl, 2 * bl, 2 * bl), 270, -90);
  path.lineTo(0, tl);
  if (tl > 0)
    path.arcTo(QRectF(0, 0, 2 * tl, 2 * tl), 180, -90);
  path.closeSubpath();
  return path;
}

} // namespace

QRectF fittedSource(QSizeF picture, QSizeF box, PictureFit fit)
{
  if (empty(picture) || empty(box))
    return {};
  if (fit != PictureFit::crop)
    return QRectF(QPointF(), picture);
  // The larger scale covers the box. A 400x200 picture in a 100x100 box has scale 0.5, so a
  // 200x200 part starting at (100, 0) is used. The minimum below keeps rounding from reaching past
  // the picture's edge.
  const qreal scale = std::max(box.width() / picture.width(), box.height() / picture.height());
  const QSizeF shown(std::min(picture.width(), box.width() / scale),
                     std::min(picture.height(), box.height() / scale));
  return QRectF(
      QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2),
      shown);
}

QRectF fittedTarget(QSizeF picture, QSizeF box, PictureFit fit)
{
  if (empty(picture) || empty(box))
    return {};
  if (fit != PictureFit::fit)
    return QRectF(QPointF(), box);
  // The smaller scale keeps all of the picture inside: 400x200 in 100x100 has scale 0.25 and
  // covers 100x50 at (0, 25).
  const qreal scale = std::min(box.width() / picture.width(), box.height() / picture.height());
  const QSizeF shown(picture.width() * scale, picture.height() * scale);
  return QRectF(QPointF((box.width() - shown.width()) / 2, (box.height() - shown.height()) / 2),
                shown);
}

// The result has the size of the target, not of the box: in fit mode 400x200 in 100x100 gives a
// 100x50 image without margins, and placing it is left to the caller. The radius is in pixels of
// the result.
QImage fittedPicture(const QImage& picture, QSize pixels, PictureFit fit, qreal radius, int corners,
                     qreal ratio)
{
  if (picture.isNull() || pixels.isEmpty())
    return {};
  const QRectF source = fittedSource(picture.size(), pixels, fit);
  const QRectF target = fittedTarget(picture.size(), pixels, fit);
  // A very flat picture would round to no height at all: 1000x2 in 100x100 gives 0.2, kept at 1.
  const QSize size(std::max(1, int(std::lround(target.width()))),
                   std::max(1, int(std::lround(target.height()))));
  const bool rounded = radius > 0 && (corners & allCorners) != 0;
  // Rounding needs an alpha channel to cut into, even when the picture itself is opaque.
  QImage out(size, rounded || picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                        : QImage::Format_RGB32);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(QPointF(), QSizeF(size)), picture, source);
  if (rounded) {
    // What lies outside the rounded box is taken away, its edge antialiased.
    QPainterPath outside;
    outside.addRect(QRectF(QPointF(), QSizeF(size)));
    outside = outside.subtracted(roundedBox(size, radius, corners));
    painter.setRenderHint(QPainter::Antialiasing);
    // DestinationOut removes what is already drawn by the alpha of the fill; the black itself is
    // never seen.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillPath(outside, Qt::black);
  }
  painter.end();
  // Set after painting, because a painter on an image with a ratio scales its coordinates by it.
  out.setDevicePixelRatio(ratio > 0 ? ratio : 1);
  return out;
}

FittedPictures::FittedPictures(qint64 bytes)
    : store_(int(std::max<qint64>(1, bytes / 1024)))
{}

QImage FittedPictures::fitted(const QImage& picture, QSize pixels, PictureFit fit, qreal radius,
                              int corners, qreal ratio)
{
  if (picture.isNull() || pixels.isEmpty())
    return {};
  // cacheKey() is the same for copies that share their pixels and changes when the pixels do, so
  // an altered picture is not served from an old entry. Without a radius the corners make no
  // difference and are written as 0, letting such requests share an entry.
  const QString key = QStringLiteral("%1/%2x%3/%4/%5/%6/%7")
                          .arg(picture.cacheKey())
                          .arg(pixels.width())
                          .arg(pixels.height())
                          .arg(int(fit))
                          .arg(radius)
                          .arg(radius > 0 ? corners & allCorners : 0)
                          .arg(ratio);
  if (const QImage* kept = store_.object(key))
    return *kept;
  const QImage made = fittedPicture(picture, pixels, fit, radius, corners, ratio);
  // Cost in KiB, at least 1. QCache deletes a picture bigger than its whole budget at once, so the
  // caller gets `made` and not the stored copy.
  if (!made.isNull())
    store_.insert(key, new QImage(made), int(std::max<qint64>(1, made.sizeInBytes() / 1024)));
  return made;
}

const Provider<FittedPictures> fittedPicturesProvider{
    [](Scope&) { return std::make_unique<FittedPictures>(); }, "fittedPictures"};

} // namespace quorel
