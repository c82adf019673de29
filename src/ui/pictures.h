#pragma once

// Pictures for QML: the window's `Pictures` singleton (module Quorel.Ui) turns inline
// previews and network addresses into image sources that the window's caches serve.
//
//   Image { source: Pictures.preview(attachment.preview) }   // "" when it is no picture
//
// Its first use registers the window's image providers on the engine ("preview" for inline
// previews).

#include "core/preview_bytes.h"
#include "core/scope.h"

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class Pictures : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  explicit Pictures(PreviewCache& previews, QObject* parent = nullptr);
  static Pictures* create(QQmlEngine* engine, QJSEngine*);

  /// Registers the image providers this object's sources need on `engine` (once).
  void install(QQmlEngine* engine);

  /// The source of an inline preview ("data:image/...;base64,..."); empty when the value is
  /// not one or does not decode.
  Q_INVOKABLE QUrl preview(const QVariant& value) const;

private:
  PreviewCache& previews_;
};

inline const Provider<Pictures> picturesProvider{
    [](Scope& scope) { return std::make_unique<Pictures>(scope.read(previewCacheProvider)); },
    "pictures"};

} // namespace quorel
