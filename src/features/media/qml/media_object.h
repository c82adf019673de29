#pragma once

// The media viewer's window services for QML, as the singleton `Media` (module
// Quorel.Features.Media): opening it from a view, and the zoom rules of its picture pages.
//
//   Media.openAvatar(avatarItem, name, url)       // the avatar's picture alone
//   const next = Media.zoomBy(scale, base, 1.5)   // -1 while either is unknown
//   Media.percent(scale)                          // "100%"

#include "base/scope.h"

#include <QObject>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class MediaObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(Media)
  QML_SINGLETON

public:
  explicit MediaObject(Scope& scope, QObject* parent = nullptr);
  static MediaObject* create(QQmlEngine* engine, QJSEngine*);

  /// Opens the viewer on one picture; `caller` is the item tapped.
  Q_INVOKABLE void openAvatar(QObject* caller, const QString& title, const QString& url) const;

  Q_INVOKABLE double fitScale(QSizeF picture, QSizeF page) const;
  Q_INVOKABLE double coverScale(QSizeF picture, QSizeF page) const;
  Q_INVOKABLE double gestureMaximum(QSizeF picture, QSizeF page) const;
  /// The zoom buttons' scale, -1 while the scale or the base is unknown (0 or less).
  Q_INVOKABLE double zoomBy(double scale, double base, double factor) const;
  /// "fit", "cover", "actual" or "free" after a double click from `state`.
  Q_INVOKABLE QString nextScaleState(const QString& state) const;
  /// The label of a scale, "" for 0 or less.
  Q_INVOKABLE QString percent(double scale) const;
  /// Width / height of a picture's box while it loads.
  Q_INVOKABLE double pictureRatio(const QVariantMap& attachment) const;

private:
  Scope& scope_;
};

} // namespace quorel
