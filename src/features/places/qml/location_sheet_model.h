#pragma once

// The location sheet's state: the device position found (fix), why it was not (error), a
// search running (locating), the point under the pin as the map last reported it (picked) and
// a send on its way. locate() runs when the sheet opens and from the my-location button while
// there is no fix; a fix asks the map to move there at zoom 16 (moveMap). send() sends picked
// to room `roomId` (answering `parentSeq` when it is not negative), or, in pick mode, hands it
// back without sending anything (done). The position is asked for only here and never kept.
//
//   LocationSheetModel { id: sheet; roomId: 7; parentSeq: -1; onMoveMap: (lat, lng, z) => ...
//                        onDone: place => Nav.close(view, place) }

#include "base/screen_model.h"
#include "features/places/place.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

class LocationSheetModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY changed)
  /// The answered message's seq; negative for none.
  Q_PROPERTY(double parentSeq READ parentSeqValue WRITE setParentSeqValue NOTIFY changed)
  Q_PROPERTY(bool pickMode READ pickMode WRITE setPickMode NOTIFY changed)
  Q_PROPERTY(bool locating READ locating NOTIFY changed)
  Q_PROPERTY(bool sending READ sending NOTIFY changed)
  Q_PROPERTY(bool hasFix READ hasFix NOTIFY changed)
  Q_PROPERTY(QString error READ errorText NOTIFY changed)
  /// The line under the map.
  Q_PROPERTY(QString hint READ hint NOTIFY changed)
  Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
  /// Where the map starts: the fix at 16, else the default place at 11.
  Q_PROPERTY(double startLat READ startLat CONSTANT)
  Q_PROPERTY(double startLng READ startLng CONSTANT)
  Q_PROPERTY(double startZoom READ startZoom CONSTANT)

public:
  static constexpr int kTimeLimitMs = 25'000;
  static constexpr double kDefaultLat = 35.6997;
  static constexpr double kDefaultLng = 51.338;

  explicit LocationSheetModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double v);
  double parentSeqValue() const { return parentSeq_ ? double(*parentSeq_) : -1; }
  void setParentSeqValue(double v);
  bool pickMode() const { return pickMode_; }
  void setPickMode(bool v);
  bool locating() const { return locating_; }
  bool sending() const { return sending_; }
  bool hasFix() const { return fix_.has_value(); }
  const std::optional<Place>& fix() const { return fix_; }
  const std::optional<Place>& picked() const { return picked_; }
  QString errorText() const { return error_; }
  QString hint() const;
  bool canSend() const { return picked_.has_value() && !sending_; }
  double startLat() const { return fix_ ? fix_->lat : kDefaultLat; }
  double startLng() const { return fix_ ? fix_->lng : kDefaultLng; }
  double startZoom() const { return fix_ ? 16 : 11; }

  /// Looks for the device's position (see above).
  Q_INVOKABLE void locate();
  /// The map reported its centre.
  Q_INVOKABLE void setPicked(double lat, double lng);
  /// The my-location button: searches again without a fix, else moves the map to it.
  Q_INVOKABLE void myLocation();
  /// Sends (or, in pick mode, chooses) the point under the pin.
  Q_INVOKABLE void send();

signals:
  void moveMap(double lat, double lng, double zoom);
  /// The sheet closes with `place` ({lat, lng}) in pick mode, or with nothing once sent.
  void done(const QVariant& place);

private:
  QCoro::Task<> findPosition();
  QString text(const QString& en, const QString& fa) const;

  qint64 roomId_ = 0;
  std::optional<qint64> parentSeq_;
  bool pickMode_ = false;
  bool locating_ = true;
  bool sending_ = false;
  std::optional<Place> fix_;
  std::optional<Place> picked_;
  QString error_;
  quint64 search_ = 0;
};

} // namespace quorel
