#pragma once

// Pictures made ready to be drawn as they are, pixel for pixel: a decoded picture cropped to
// cover its box (or fitted inside it, or stretched over it), scaled smoothly to the box's
// device pixels, its corners rounded when asked. A view that draws such a picture copies it
// each frame instead of scaling it again.
//
//   const QImage shown = fittedPicture(decoded, QSize(325, 240), PictureFit::crop, 8);
//   FittedPictures& prepared = scope.read(fittedPicturesProvider);
//   const QImage same = prepared.fitted(decoded, QSize(325, 240), PictureFit::crop, 8);
//
// Corners are rounded with antialiasing; what lies outside them is transparent.

#include "base/scope.h"

#include <QCache>
#include <QImage>
#include <QRectF>
#include <QSize>

namespace quorel {

/// How a picture fills its box (as Qt Quick's Image.PreserveAspectCrop, PreserveAspectFit and
/// Stretch do).
enum class PictureFit
{
  crop,
  fit,
  stretch
};

/// Which corners `radius` rounds; all of them by default.
enum PictureCorner : int
{
  topLeftCorner = 1,
  topRightCorner = 2,
  bottomLeftCorner = 4,
  bottomRightCorner = 8,
  allCorners = 15,
};

/// The region of a picture `picture` pixels large that is shown in a box `box` large: all of it
/// (fit, stretch), or the centred region of the box's shape (crop). Empty for an empty size.
QRectF fittedSource(QSizeF picture, QSizeF box, PictureFit fit);

/// Where in a box `box` large that region is drawn: the whole box (crop, stretch), or the
/// centred rectangle of the picture's shape inside it (fit). Empty for an empty size.
QRectF fittedTarget(QSizeF picture, QSizeF box, PictureFit fit);

/// `picture` drawn into a box of `pixels` device pixels as `fit` asks, smoothly scaled, with
/// the corners of `corners` rounded by `radius` device pixels. The result is `pixels` large,
/// or only as large as the fitted picture for `PictureFit::fit`, at the device pixel ratio
/// `ratio` (a painter draws it at its logical size); opaque (RGB32) when the picture is and no
/// corner is rounded. Null for a null picture or an empty box.
QImage fittedPicture(const QImage& picture, QSize pixels, PictureFit fit, qreal radius = 0,
                     int corners = allCorners, qreal ratio = 1);

/// The window's fitted pictures, kept so that a view made again (a row scrolled back into a
/// list) draws at once without scaling: the most recently used ones, up to `bytes`.
class FittedPictures
{
public:
  explicit FittedPictures(qint64 bytes = 16LL << 20);

  /// fittedPicture(), from the store when it was made before from the same decoded picture
  /// (QImage::cacheKey) with the same values.
  QImage fitted(const QImage& picture, QSize pixels, PictureFit fit, qreal radius = 0,
                int corners = allCorners, qreal ratio = 1);

  int count() const { return int(store_.count()); }
  /// Bytes of the pictures held.
  qint64 bytes() const { return store_.totalCost() * 1024LL; }

private:
  QCache<QString, QImage> store_; // cost in KiB
};

extern const Provider<FittedPictures> fittedPicturesProvider;

} // namespace quorel
