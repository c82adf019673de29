/*
 * Checks places read from JSON, converts between degrees and Web Mercator world pixels, lays out
 * the tiles that cover a picture, and builds tile and outside map addresses. worldPixel() at zoom
 * 0 and placeAt() undo each other within the latitude limit. The functions share no changing
 * state, so they can be called in any order.
 */
#include "features/places/place.h"

#include <QJsonValue>
#include <QUrlQuery>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

std::optional<double> finiteNumber(const QJsonValue& v, double limit)
{
  if (!v.isDouble())
    return std::nullopt;
  const double d = v.toDouble();
  // The limit itself passes: 90 is a valid latitude, 90.1 is not.
  if (!std::isfinite(d) || std::abs(d) > limit)
    return std::nullopt;
  return d;
}

} // namespace

std::optional<Place> Place::fromLocation(const QJsonValue& location)
{
  if (!location.isObject())
    return std::nullopt;
  const QJsonObject o = location.toObject();
  const std::optional<double> lat = finiteNumber(o.value("lat"_L1), 90);
  const std::optional<double> lng = finiteNumber(o.value("lng"_L1), 180);
  if (!lat || !lng)
    return std::nullopt;
  // A missing, mistyped or negative accuracy costs only the accuracy; the place is still returned.
  // HUGE_VAL as the limit leaves just the finiteness test.
  std::optional<double> accuracy = finiteNumber(o.value("accuracy"_L1), HUGE_VAL);
  if (accuracy && *accuracy < 0)
    accuracy.reset();
  return Place{.lat = *lat, .lng = *lng, .accuracy = accuracy};
}

std::optional<Place> Place::fromMeta(const QJsonObject& meta)
{
  return fromLocation(meta.value("location"_L1));
}

namespace places {

QPointF worldPixel(double lat, double lng, double zoom)
{
  const double side = kTileSize * std::exp2(zoom);
  // Without the clamp, tan and 1 / cos would grow without bound towards the poles. At the limit y
  // lands on the world's edge; latitude 0, longitude 0 at zoom 1 gives (256, 256), the middle of a
  // 512-pixel world.
  const double phi = std::clamp(lat, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
  const double x = (lng + 180) / 360 * side;
  const double y = (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / std::numbers::pi) / 2 * side;
  return {x, y};
}

Place placeAt(QPointF world0)
{
  const double lng = world0.x() / kTileSize * 360 - 180;
  const double lat = std::atan(std::sinh(std::numbers::pi * (1 - 2 * world0.y() / kTileSize))) *
                     180 / std::numbers::pi;
  return {.lat = lat, .lng = lng, .accuracy = std::nullopt};
}

double metresPerPixel(double lat, double zoom)
{
  // The constant is the result at the equator at zoom 0. Each zoom level halves it, and so does
  // going to latitude 60.
  return std::cos(lat * std::numbers::pi / 180) * 156543.03392 / std::exp2(zoom);
}

QList<TileSpot> tileSpots(QPointF centre, int z, double scale, QSizeF size)
{
  QList<TileSpot> out;
  // The negated comparisons also refuse NaN. Keeping z at 30 or below lets columns and rows fit in
  // an int.
  if (z < 0 || z > 30 || !(scale > 0) || !(size.width() > 0) || !(size.height() > 0) ||
      !std::isfinite(centre.x()) || !std::isfinite(centre.y()))
    return out;
  const qint64 n = qint64(1) << z;
  const double t = kTileSize * scale;
  const double x0 = centre.x() * scale - size.width() / 2;
  const double y0 = centre.y() * scale - size.height() / 2;
  // Example: centre (256, 256), z 1, scale 1 and a 280 × 170 picture give x0 116 and y0 171. Rows
  // 0 and 1 and columns 0 and 1 meet it, and the first tile stands at left -116, top -171.
  for (qint64 ty = qint64(std::floor(y0 / t)); double(ty) * t < y0 + size.height(); ++ty) {
    if (ty < 0 || ty >= n)
      continue;
    // tx itself stays unwrapped so that left runs on evenly across the date line; only the stored
    // column wraps. With n 4, tx -1 becomes column 3.
    for (qint64 tx = qint64(std::floor(x0 / t)); double(tx) * t < x0 + size.width(); ++tx)
      out.append({.z = z,
                  .x = int(((tx % n) + n) % n),
                  .y = int(ty),
                  .left = double(tx) * t - x0,
                  .top = double(ty) * t - y0});
  }
  return out;
}

QString tileAddress(const QString& tmpl, int z, int x, int y, int attempt)
{
  if (tmpl.isEmpty())
    return {};
  QString out = tmpl;
  out.replace(u"{z}"_s, QString::number(z))
      .replace(u"{x}"_s, QString::number(x))
      .replace(u"{y}"_s, QString::number(y));
  // The try number makes a retry's address differ from the earlier ones, so a cache keyed by
  // address does not answer it.
  if (attempt > 0)
    out += u"?try="_s + QString::number(attempt);
  return out;
}

std::optional<int> retryDelayMs(int attempt)
{
  static constexpr int kDelays[] = {1000, 2000, 4000, 8000, 15000};
  if (attempt < 0 || attempt >= int(std::size(kDelays)))
    return std::nullopt;
  return kDelays[attempt];
}

QString placeQuery(const Place& p)
{
  // QString::number ignores the locale, so the digits and the decimal point stay the same in a
  // Persian interface.
  return QString::number(p.lat, 'f', 6) + u',' + QString::number(p.lng, 'f', 6);
}

QUrl openPlaceUrl(const Place& p)
{
  QUrl url(u"https://www.google.com/maps/search/"_s);
  QUrlQuery q;
  q.addQueryItem(u"api"_s, u"1"_s);
  q.addQueryItem(u"query"_s, placeQuery(p));
  url.setQuery(q);
  return url;
}

} // namespace places

} // namespace quorel
