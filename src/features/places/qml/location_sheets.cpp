/*
 * Opens the location sheet on the root navigator and turns its closing into a result. Both entry
 * points go through one helper that passes the start values as route properties and returns a
 * guarded pointer, then they suspend until the route answers. Sending discards that answer, while
 * picking checks it and turns it into a Place or none.
 */
#include "features/places/qml/location_sheets.h"

#include "kit/navigator.h"
#include "kit/route_answer.h"

#include <QPointer>
#include <QUrl>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QPointer<NavRoute> openSheet(Scope& scope, qint64 roomId, std::optional<qint64> parentSeq,
                             bool pick)
{
  // QML numbers are doubles, so the ids travel as doubles, and -1 stands for no answered message.
  const QVariantMap properties{{u"roomId"_s, double(roomId)},
                               {u"parentSeq"_s, parentSeq ? double(*parentSeq) : -1.0},
                               {u"pickMode"_s, pick}};
  // The sheet draws its own rounded card: no handle and no background from the frame.
  QVariantMap options{{u"maxWidth"_s, kLocationSheetWidth}, {u"bare"_s, true}};
  if (!pick)
    options.insert(u"dragAway"_s, false);
  QPointer<NavRoute> route =
      scope.read(rootNavigatorProvider)
          .push(NavRoute::make(NavRoute::Kind::Sheet,
                               QUrl(u"qrc:/Quorel/Features/Places/LocationSheet.qml"_s), properties,
                               options));
  if (route)
    route->setName(pick ? u"pickPlace"_s : u"shareLocation"_s);
  return route;
}

} // namespace

QCoro::Task<> shareLocation(Scope& scope, qint64 roomId, std::optional<qint64> parentSeq)
{
  if (roomId <= 0)
    co_return;
  QPointer<NavRoute> route = openSheet(scope, roomId, parentSeq, false);
  if (!route)
    co_return;
  co_await routeAnswer(route);
}

QCoro::Task<std::optional<Place>> pickPlace(Scope& scope)
{
  QPointer<NavRoute> route = openSheet(scope, 0, std::nullopt, true);
  if (!route)
    co_return std::nullopt;
  // An answer that is not a map becomes an empty one here, so both conversions below fail and the
  // result is none.
  const QVariantMap answer = (co_await routeAnswer(route)).toMap();
  bool latOk = false;
  bool lngOk = false;
  const double lat = answer.value(u"lat"_s).toDouble(&latOk);
  const double lng = answer.value(u"lng"_s).toDouble(&lngOk);
  if (!latOk || !lngOk || !std::isfinite(lat) || !std::isfinite(lng))
    co_return std::nullopt;
  co_return Place{.lat = lat, .lng = lng, .accuracy = std::nullopt};
}

} // namespace quorel
