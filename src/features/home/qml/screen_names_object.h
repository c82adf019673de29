#pragma once

// The names of the screens that placeholders stand for, for QML (`ScreenNames`, a singleton of
// Quorel.Features.Home):
//
//   readonly property var name: ScreenNames.of("businesses")   // {en, fa}
//   text: S.t(name.en, name.fa)

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class ScreenNamesObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(ScreenNames)
  QML_SINGLETON

public:
  using QObject::QObject;

  /// {en, fa}: the screen's name in both languages (empty texts for an unknown id).
  Q_INVOKABLE QVariantMap of(const QString& screen) const;
  /// The screen of the home screen's side page described by `side` (kind "profile", "preview"
  /// or "systemRoom" with its systemKind).
  Q_INVOKABLE QString sideScreen(const QVariantMap& side) const;
};

} // namespace quorel
