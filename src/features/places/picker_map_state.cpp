/*
 * Holds the map's centre in zoom-0 world pixels, so a zoom step changes zoom_ alone and the centre
 * needs no conversion. A new centre, zoom or view size emits changed(), which also refreshes the
 * tiles. moved is emitted by report() alone: moveTo(), doubleTap() and wheel() call it themselves,
 * while after pan(), pinch() and zoomBy() it is left to the caller.
 */
#include "features/places/picker_map_state.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

PickerMapState::PickerMapState(QObject* parent)
    : QObject(parent)
{}

void PickerMapState::start(double lat, double lng, double zoom)
{
  // moveTo() sets started_ too, so a start() that comes after it does not throw the map back to
  // the initial place.
  if (started_)
    return;
  started_ = true;
  center_ = places::worldPixel(lat, lng, 0);
  zoom_ = zoom;
  pinchStart_ = zoom;
  emit changed();
}

void PickerMapState::setViewSize(double w, double h)
{
  if (w == width_ && h == height_)
    return;
  width_ = w;
  height_ = h;
  emit changed();
}

QList<places::TileSpot> PickerMapState::spots(double w, double h) const
{
  const int z = std::clamp(int(std::floor(zoom_)), 0, places::kMaxZoom);
  // Zoom 11.5 gives z 11 and s about 1.414, so the tiles stand about 362 pixels apart.
  const double s = std::exp2(zoom_ - z);
  const double n = std::exp2(z);
  return places::tileSpots(center_ * n, z, s, QSizeF(w, h));
}

QVariantList PickerMapState::tiles() const
{
  QVariantList out;
  if (width_ <= 0 || height_ <= 0)
    return out;
  const int z = std::clamp(int(std::floor(zoom_)), 0, places::kMaxZoom);
  // The extra half pixel makes neighbouring tiles overlap slightly, which hides seams between them
  // at fractional positions.
  const double size = places::kTileSize * std::exp2(zoom_ - z) + 0.5;
  for (const places::TileSpot& t : spots(width_, height_))
    out.append(QVariantMap{{u"z"_s, t.z},
                           {u"x"_s, t.x},
                           {u"y"_s, t.y},
                           {u"left"_s, t.left},
                           {u"top"_s, t.top},
                           {u"size"_s, size}});
  return out;
}

void PickerMapState::moveTo(double lat, double lng, double zoom)
{
  started_ = true;
  center_ = places::worldPixel(lat, lng, 0);
  zoom_ = zoom;
  emit changed();
  report();
}

void PickerMapState::zoomBy(double step)
{
  zoom_ = std::clamp(zoom_ + step, kMinZoom, kMaxZoom);
  emit changed();
}

void PickerMapState::pan(double dx, double dy)
{
  const double scale = std::exp2(zoom_);
  const double world = places::kTileSize;
  // fmod keeps the sign of its first operand, so going west past 0 gives a negative x: -1 becomes
  // 255 below.
  double x = std::fmod(center_.x() - dx / scale, world);
  if (x < 0)
    x += world;
  const double y = std::clamp(center_.y() - dy / scale, 0.0, world);
  center_ = {x, y};
  emit changed();
}

void PickerMapState::beginPinch()
{
  pinchStart_ = zoom_;
}

void PickerMapState::pinch(double scale)
{
  // Written as a negation so that NaN is refused along with zero and negative scales.
  if (!(scale > 0))
    return;
  // Counted from the zoom at the pinch's start, not the current one, so repeated updates do not
  // add up: from 11, scale 2 gives 12 however often it arrives.
  zoom_ = std::clamp(pinchStart_ + std::log2(scale), kMinZoom, kMaxZoom);
  emit changed();
}

void PickerMapState::doubleTap()
{
  zoomBy(1);
  report();
}

void PickerMapState::wheel(double deltaY)
{
  zoomBy(deltaY > 0 ? -0.5 : 0.5);
  report();
}

void PickerMapState::report()
{
  const Place p = placeAt();
  emit moved(p.lat, p.lng);
}

} // namespace quorel
