/*
 * Gives QML the map helpers as a thin layer over the places functions, which do the arithmetic and
 * build the addresses, and returns plain maps and lists. The scope is held by reference and must
 * outlive this object. The repository is read again on each call for the template, so the answer
 * follows the present sign-in state.
 */
#include "features/places/qml/places_object.h"

#include "base/qml_scope.h"
#include "chat/repository_provider.h"
#include "features/places/place.h"
#include "features/places/qml/location_sheets.h"

#include <QDesktopServices>
#include <QJsonObject>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorel {

PlacesObject::PlacesObject(Scope& scope, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{}

PlacesObject* PlacesObject::create(QQmlEngine* engine, QJSEngine*)
{
  // The engine is the parent, so the object is destroyed with it.
  return new PlacesObject(scopeOf(engine), engine);
}

QString PlacesObject::mapTileUrl() const
{
  ChatRepository* repo = scope_.read(repositoryProvider).get();
  return repo ? repo->absolute(QString::fromUtf16(places::kTilePath)) : QString();
}

QVariantList PlacesObject::layout(double lat, double lng, int zoom, double width,
                                  double height) const
{
  const QSizeF size(width > 0 ? width : 280, height > 0 ? height : 160);
  // The zoom is pulled into range before both the pixel and the tile calculation, so the two use
  // the same one.
  const int z = std::clamp(zoom, 0, places::kMaxZoom);
  QVariantList out;
  for (const places::TileSpot& t : places::tileSpots(places::worldPixel(lat, lng, z), z, 1, size))
    out.append(QVariantMap{
        {u"z"_s, t.z}, {u"x"_s, t.x}, {u"y"_s, t.y}, {u"left"_s, t.left}, {u"top"_s, t.top}});
  return out;
}

QVariant PlacesObject::fromMeta(const QVariantMap& meta) const
{
  const std::optional<Place> p = Place::fromMeta(QJsonObject::fromVariantMap(meta));
  // An invalid variant reaches QML as undefined.
  if (!p)
    return {};
  QVariantMap out{{u"lat"_s, p->lat}, {u"lng"_s, p->lng}};
  if (p->accuracy)
    out.insert(u"accuracy"_s, *p->accuracy);
  return out;
}

double PlacesObject::radiusPixels(double lat, int zoom, double metres) const
{
  const double perPixel =
      places::metresPerPixel(std::clamp(lat, -places::kMaxLatitude, places::kMaxLatitude), zoom);
  // At 2 metres per pixel a radius of 50 metres covers 25 pixels; a scale that is not positive
  // gives 0 instead of a division by zero.
  return perPixel > 0 ? metres / perPixel : 0;
}

void PlacesObject::openPlace(double lat, double lng, const QString&) const
{
  // The opener can be replaced by an empty one, and calling an empty std::function throws.
  if (opener_)
    opener_(places::openPlaceUrl(Place{.lat = lat, .lng = lng, .accuracy = std::nullopt}));
}

void PlacesObject::shareLocation(double roomId, double parentSeq) const
{
  // The qualified name is needed because the plain one would find this method. The task is not
  // awaited: the coroutine carries on by itself after this call returns.
  quorel::shareLocation(scope_, qint64(roomId),
                        parentSeq >= 0 ? std::optional<qint64>(qint64(parentSeq)) : std::nullopt);
}

} // namespace quorel
