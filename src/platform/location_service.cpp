/*
 * Waits for one position from a Qt Positioning source and turns the source's signals into a
 * coroutine result. currentPosition() starts updates and suspends on a timer's timeout, which the
 * position and error handlers also emit by hand, so a single wait covers all three endings. A
 * denied error is remembered in refused_, which permission() then reports. The provider at the end
 * builds the service on geoclue2 and uses dbusServiceAvailable() to tell whether that daemon runs
 * or can be started.
 */
#include "platform/location_service.h"

#include "base/clock.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QGeoPositionInfoSource>
#include <QGuiApplication>
#include <QPointer>

#include <cmath>

#include <QCoro/QCoroSignal>

using namespace Qt::StringLiterals;

namespace quorel {

bool dbusServiceAvailable(const QDBusConnection& bus, const QString& name)
{
  if (!bus.isConnected() || !bus.interface())
    return false;
  const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(name);
  if (registered.isValid() && registered.value())
    return true;
  // A service that is not running yet still counts if the bus can start it on demand; an invalid
  // reply counts as no.
  const QDBusReply<QStringList> startable = bus.interface()->activatableServiceNames();
  return startable.isValid() && startable.value().contains(name);
}

QtLocationService::QtLocationService(Clock& clock, const QString& source,
                                     const QVariantMap& parameters, std::function<bool()> running,
                                     QObject* parent)
    : LocationService(parent)
    , clock_(clock)
    , source_(QGeoPositionInfoSource::createSource(source, parameters, nullptr))
    , running_(std::move(running))
{
  if (source_)
    source_->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
}

QtLocationService::~QtLocationService() = default;

bool QtLocationService::serviceEnabled() const
{
  // An empty running_ adds no condition, so the source alone decides.
  return source_ && source_->error() != QGeoPositionInfoSource::ClosedError &&
         (!running_ || running_());
}

LocationService::Permission QtLocationService::permission() const
{
  // Reads Granted before anything was asked; only a denied error in currentPosition() changes
  // that, and nothing here sets it back.
  return refused_ ? Permission::DeniedForever : Permission::Granted;
}

QCoro::Task<LocationService::Permission> QtLocationService::requestPermission()
{
  co_return permission();
}

QCoro::Task<Place> QtLocationService::currentPosition(int timeLimitMs)
{
  if (!source_)
    throw LocationError(LocationError::Kind::Failed);
  QPointer<QtLocationService> self(this);
  QGeoPositionInfoSource* source = source_.get();
  // The limit's timeout ends the wait, whichever of the three comes first: a position, an
  // error of the source, or the limit itself.
  std::unique_ptr<ClockTimer> limit = clock_.createTimer();
  limit->setSingleShot(true);
  ClockTimer* end = limit.get();
  // Context object of both connections, so they end with the coroutine frame at the latest.
  QObject waiter;
  // Shared with the handlers and empty until one of them fills it; the first valid position and
  // the first error are kept, later ones ignored.
  auto found = std::make_shared<std::optional<Place>>();
  auto failure = std::make_shared<std::optional<LocationError::Kind>>();
  QObject::connect(source, &QGeoPositionInfoSource::positionUpdated, &waiter,
                   [found, end](const QGeoPositionInfo& info) {
                     if (!info.isValid() || *found)
                       return;
                     Place p{.lat = info.coordinate().latitude(),
                             .lng = info.coordinate().longitude(),
                             .accuracy = std::nullopt};
                     const double accuracy = info.attribute(QGeoPositionInfo::HorizontalAccuracy);
                     // The attribute may be absent or not a number; accuracy then stays empty
                     // rather than holding NaN.
                     if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy) &&
                         std::isfinite(accuracy))
                       p.accuracy = accuracy;
                     *found = p;
                     // Stopping first keeps the timer from firing on its own later; the emit by
                     // hand wakes the co_await below.
                     end->stop();
                     emit end->timeout();
                   });
  QObject::connect(source, &QGeoPositionInfoSource::errorOccurred, &waiter,
                   [failure, end](QGeoPositionInfoSource::Error e) {
                     if (e == QGeoPositionInfoSource::NoError || *failure)
                       return;
                     *failure = e == QGeoPositionInfoSource::AccessError
                                    ? LocationError::Kind::Denied
                                    : LocationError::Kind::Failed;
                     end->stop();
                     emit end->timeout();
                   });
  limit->start(timeLimitMs);
  // Updates rather than a single request: the first valid position ends the wait, and a
  // source that replays a log (the NMEA plugin in tests) answers updates only.
  source->startUpdates();
  // A source may answer at once, inside startUpdates().
  if (!*found && !*failure)
    co_await qCoro(end, &ClockTimer::timeout);
  QObject::disconnect(source, nullptr, &waiter, nullptr);
  if (self)
    source->stopUpdates();
  const std::optional<Place> place = *found;
  const std::optional<LocationError::Kind> why = *failure;
  if (!self)
    throw LocationError(LocationError::Kind::Failed);
  if (why == LocationError::Kind::Denied)
    refused_ = true;
  // A position wins even if an error came as well. With neither, the limit ran out and `why` is
  // empty, so the caller gets Failed.
  if (!place)
    throw LocationError(why.value_or(LocationError::Kind::Failed));
  co_return *place;
}

const Provider<LocationService> locationServiceProvider{
    [](Scope& scope) -> std::unique_ptr<LocationService> {
      return std::make_unique<QtLocationService>(
          scope.read(clockProvider), u"geoclue2"_s,
          QVariantMap{{u"desktopId"_s, QGuiApplication::desktopFileName()}}, [] {
            return dbusServiceAvailable(QDBusConnection::systemBus(),
                                        u"org.freedesktop.GeoClue2"_s);
          });
    },
    "locationService"};

} // namespace quorel
