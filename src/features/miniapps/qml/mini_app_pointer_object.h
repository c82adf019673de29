/*
 * Lets QML read and set the window's pointer-busy flag through a singleton; the flag itself lives
 * in MiniAppPointerBusy, whose busyChanged is what refreshes the bindings.
 */
#pragma once

// The window's miniAppPointerBusy for QML: the singleton `MiniAppPointer`.
//
//   import Quorel.Features.MiniApps
//   DragHandler { onActiveChanged: MiniAppPointer.busy = active }

#include "features/miniapps/mini_app_pointer.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class MiniAppPointerObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(MiniAppPointer)
  QML_SINGLETON
  Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged)

public:
  explicit MiniAppPointerObject(MiniAppPointerBusy& pointer, QObject* parent = nullptr);
  static MiniAppPointerObject* create(QQmlEngine* engine, QJSEngine*);

  // False once the pointed-to object is gone, the same answer as for a free pointer, so bindings
  // need no null case.
  bool busy() const { return pointer_ && pointer_->busy(); }
  void setBusy(bool busy);

signals:
  void busyChanged();

private:
  QPointer<MiniAppPointerBusy> pointer_;
};

extern const Provider<MiniAppPointerObject> miniAppPointerObjectProvider;

} // namespace quorel
