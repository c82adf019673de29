#pragma once

// The device's position as the location sheet asks for it: whether the location service is
// on, the permission to use it, asking for that permission, and the current position with its
// accuracy within a time limit. On Linux it is Qt Positioning through geoclue2 (which checks
// our desktop id); tests hand Qt's NMEA plugin a log of sentences instead.
//
//   LocationService& location = scope.read(locationServiceProvider);
//   if (!location.serviceEnabled()) ...
//   const Place here = co_await location.currentPosition(25'000); // throws LocationError

#include "base/scope.h"
#include "features/places/place.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantMap>

#include <exception>
#include <functional>
#include <memory>

class QDBusConnection;
class QGeoPositionInfoSource;

namespace quorel {

class Clock;

/// Why no position came.
class LocationError : public std::exception
{
public:
  enum class Kind
  {
    Denied,
    Failed
  };
  explicit LocationError(Kind kind)
      : kind_(kind)
  {}
  Kind kind() const { return kind_; }
  const char* what() const noexcept override
  {
    return kind_ == Kind::Denied ? "location access denied" : "no position";
  }

private:
  Kind kind_;
};

class LocationService : public QObject
{
  Q_OBJECT
public:
  enum class Permission
  {
    Granted,
    Denied,
    DeniedForever
  };

  using QObject::QObject;
  ~LocationService() override = default;

  virtual bool serviceEnabled() const = 0;
  virtual Permission permission() const = 0;
  /// Asks the user (where the platform has a dialog); answers the permission after it.
  virtual QCoro::Task<Permission> requestPermission() = 0;
  /// The current position with high accuracy and no distance filter, with its accuracy in
  /// metres; throws LocationError (Denied when access was refused while asking, Failed for
  /// anything else, `timeLimitMs` on the window's clock included).
  virtual QCoro::Task<Place> currentPosition(int timeLimitMs) = 0;
};

/// Whether a D-Bus service of `name` runs on `bus` or can be started there.
bool dbusServiceAvailable(const QDBusConnection& bus, const QString& name);

/// Qt Positioning: the source named `source` with `parameters` ("geoclue2" with our desktop
/// id, or "nmea" with an "nmea.source" file in tests); no such source, or a source whose
/// service does not run (`running` says so; geoclue's plugin is made without its daemon and
/// then never answers), means the service is off. Access refused by the source reads as denied
/// from then on (geoclue's agent asks the user; there is no dialog of ours to show again).
class QtLocationService final : public LocationService
{
  Q_OBJECT
public:
  QtLocationService(Clock& clock, const QString& source, const QVariantMap& parameters,
                    std::function<bool()> running = {}, QObject* parent = nullptr);
  ~QtLocationService() override;

  bool serviceEnabled() const override;
  Permission permission() const override;
  QCoro::Task<Permission> requestPermission() override;
  QCoro::Task<Place> currentPosition(int timeLimitMs) override;

private:
  Clock& clock_;
  std::unique_ptr<QGeoPositionInfoSource> source_;
  std::function<bool()> running_;
  bool refused_ = false;
};

/// The window's location service: geoclue2 with our desktop id, off while geoclue does not run
/// on the system bus.
extern const Provider<LocationService> locationServiceProvider;

} // namespace quorel
