#pragma once

// The map pictures' window services for QML, as the singleton `Places` (module
// Quorel.Features.Places): the tile address template of the signed-in account, the tiles of a
// map picture laid out for its size, a place read from a meta object, the pixels a radius
// covers, and openPlace, which shows a place in the outside web map. The arithmetic lives in
// features/places/place.h.
//
//   readonly property string tmpl: Places.mapTileUrl()
//   Repeater { model: Places.layout(lat, lng, 16, width, height) ... }
//   onTapped: Places.openPlace(lat, lng, label)
//   onTapped: Places.shareLocation(roomId, replySeq)   // the location sheet, sending

#include "base/scope.h"

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class PlacesObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(Places)
  QML_SINGLETON

public:
  using UrlOpener = std::function<bool(const QUrl&)>;

  explicit PlacesObject(Scope& scope, QObject* parent = nullptr);
  static PlacesObject* create(QQmlEngine* engine, QJSEngine*);

  /// The absolute tile template of the signed-in account, or an empty text when signed out.
  Q_INVOKABLE QString mapTileUrl() const;
  /// The tiles of a picture `width` × `height` centred on (lat, lng) at `zoom`:
  /// [{z, x, y, left, top}]. A width or height that is not positive counts as 280 or 160.
  Q_INVOKABLE QVariantList layout(double lat, double lng, int zoom, double width,
                                  double height) const;
  /// The place of `meta` ({lat, lng[, accuracy]}), or undefined.
  Q_INVOKABLE QVariant fromMeta(const QVariantMap& meta) const;
  /// A circle of `metres` around latitude `lat` at `zoom`: its radius in pixels.
  Q_INVOKABLE double radiusPixels(double lat, int zoom, double metres) const;
  /// Opens (lat, lng) in the outside web map; the label is not part of the address.
  Q_INVOKABLE void openPlace(double lat, double lng, const QString& label = {}) const;

  /// Opens the location sheet that sends to `roomId`, answering `parentSeq` when it is not
  /// negative (see location_sheets.h).
  Q_INVOKABLE void shareLocation(double roomId, double parentSeq) const;

  /// Tests see the addresses instead of a browser opening.
  void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

private:
  Scope& scope_;
  UrlOpener opener_;
};

} // namespace quorel
