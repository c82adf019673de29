#pragma once

// The interactive map's state: its centre as a point of the 256-pixel world of zoom 0 and a
// real zoom, changed by drags (the world wraps east and west and stops at its north and south
// edges), pinches, double taps, wheel steps and the zoom buttons (3 to 19), and moved by
// moveTo (exactly the zoom given). Every report hands the centre's place to `moved`. The tiles
// of the area it is given are laid out here: the whole zoom below, drawn larger.
//
//   PickerMapState map;
//   map.start(35.6997, 51.338, 11);          // only the first time
//   map.setViewSize(400, 380);               // tiles() for that area
//   map.pan(dx, dy); map.report();           // at the end of a drag
//   connect(&map, &PickerMapState::moved, ...);

#include "features/places/place.h"

#include <QObject>
#include <QPointF>
#include <QVariantList>

namespace quorel {

class PickerMapState : public QObject
{
  Q_OBJECT
  Q_PROPERTY(double zoom READ zoom NOTIFY changed)
  Q_PROPERTY(double centerLat READ centerLat NOTIFY changed)
  Q_PROPERTY(double centerLng READ centerLng NOTIFY changed)
  /// [{z, x, y, left, top, size}] for the view size.
  Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)

public:
  static constexpr double kMinZoom = 3;
  static constexpr double kMaxZoom = 19;

  explicit PickerMapState(QObject* parent = nullptr);

  QPointF center() const { return center_; }
  double zoom() const { return zoom_; }
  double centerLat() const { return placeAt().lat; }
  double centerLng() const { return placeAt().lng; }
  Place placeAt() const { return places::placeAt(center_); }
  QVariantList tiles() const;
  /// The tile spots for a `w` × `h` area (tiles are 256 × 2^(zoom − z) + 0.5 pixels).
  QList<places::TileSpot> spots(double w, double h) const;
  bool started() const { return started_; }

  /// Takes the initial place and zoom the first time only.
  Q_INVOKABLE void start(double lat, double lng, double zoom);
  Q_INVOKABLE void setViewSize(double w, double h);
  /// Centres on the place at exactly `zoom`, then reports.
  Q_INVOKABLE void moveTo(double lat, double lng, double zoom);
  /// Adds `step` to the zoom within 3..19; the centre stays; nothing is reported.
  Q_INVOKABLE void zoomBy(double step);
  /// A pointer moved by (dx, dy) screen pixels: the centre moves the other way.
  Q_INVOKABLE void pan(double dx, double dy);
  Q_INVOKABLE void beginPinch();
  /// The pinch's scale since it began: the zoom at its start plus log2(scale), within 3..19.
  Q_INVOKABLE void pinch(double scale);
  Q_INVOKABLE void doubleTap();
  /// A wheel step: a vertical delta above 0 zooms out by half a step, any other in.
  Q_INVOKABLE void wheel(double deltaY);
  /// Hands the centre's place to `moved`.
  Q_INVOKABLE void report();

signals:
  void changed();
  void moved(double lat, double lng);

private:
  QPointF center_{128, 128};
  double zoom_ = 11;
  double pinchStart_ = 11;
  double width_ = 0;
  double height_ = 0;
  bool started_ = false;
};

} // namespace quorel
