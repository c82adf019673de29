#pragma once

// A point on the earth and the map arithmetic around it: where a place lies on the Web
// Mercator world of a zoom level, which 256-pixel tiles cover a map picture of a given size,
// the address of a tile on the account's own server, and the outside web map's search address
// for a place.
//
//   std::optional<Place> p = Place::fromMeta(meta);   // meta's `location`, checked
//   const QPointF at = worldPixel(*p, 16);           // world pixels at zoom 16
//   for (const TileSpot& t : tileSpots(at, 16, 1.0, {280, 170})) ...
//   QUrl outside = openPlaceUrl(*p);

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

namespace quorel {

/// A point on the earth, in degrees (north and east positive), with how exact it is in metres
/// when known.
struct Place
{
  double lat = 0;
  double lng = 0;
  std::optional<double> accuracy;

  bool operator==(const Place&) const = default;

  /// The place of a `location` value: an object whose `lat` and `lng` are finite JSON numbers
  /// within ±90 and ±180 degrees; `accuracy` is kept only when it is a finite number. Anything
  /// else gives no place.
  static std::optional<Place> fromLocation(const QJsonValue& location);
  /// The place of a message's or post's meta (its member `location`).
  static std::optional<Place> fromMeta(const QJsonObject& meta);
};

namespace places {

/// The side of a tile, in pixels; the world at zoom z is 256 × 2^z pixels square.
inline constexpr int kTileSize = 256;
/// The latitude the square Mercator world ends at, north and south.
inline constexpr double kMaxLatitude = 85.0511287798;
/// The deepest zoom the server draws.
inline constexpr int kMaxZoom = 19;

/// The world pixel of a place at a zoom of `zoom` (real: 2^zoom worlds of 256 pixels), the
/// latitude held within the square world.
QPointF worldPixel(double lat, double lng, double zoom);
inline QPointF worldPixel(const Place& p, double zoom)
{
  return worldPixel(p.lat, p.lng, zoom);
}
/// The place at a point of the zoom-0 world (x 0..256 east, y 0..256 south), without accuracy.
Place placeAt(QPointF world0);

/// Ground metres one pixel covers at latitude `lat` and zoom `zoom`.
double metresPerPixel(double lat, double zoom);

/// One tile of a map picture: its zoom, column (wrapped around the date line) and row, and
/// where its top-left corner stands in the picture.
struct TileSpot
{
  int z = 0;
  int x = 0;
  int y = 0;
  double left = 0;
  double top = 0;

  bool operator==(const TileSpot&) const = default;
};

/// The tiles that meet a picture of `size` centred on `centre` (world pixels at zoom `z`,
/// before `scale`), each drawn 256 × `scale` pixels: columns wrap around the date line, rows
/// outside the world are left out. Row by row, west to east.
QList<TileSpot> tileSpots(QPointF centre, int z, double scale, QSizeF size);

/// The path of the tile address template on the account's own server; made absolute against
/// the server's address it is the template tiles load from.
inline constexpr char16_t kTilePath[] = u"/api/v1/tiles/{z}/{x}/{y}.png";
/// One tile's address: the template with {z}, {x} and {y} filled in; from the first retry on
/// "?try=" and the try number follow.
QString tileAddress(const QString& tmpl, int z, int x, int y, int attempt = 0);

/// How long a tile waits before try number `attempt` + 1 (1, 2, 4, 8, 15 seconds), or none
/// once five retries were made.
std::optional<int> retryDelayMs(int attempt);

/// The outside map's query for a place: latitude and longitude with six decimals each, Latin
/// digits, joined by a comma ("35.699700,51.338000").
QString placeQuery(const Place& p);
/// The outside web map's search page for a place (its label is not part of it).
QUrl openPlaceUrl(const Place& p);

} // namespace places

} // namespace quorel
