#pragma once

// miniAppPointerBusy: the window-wide switch that makes every mini-app and Apps web view of
// the window ignore the pointer (a panel is dragged, a mini-app menu shows). False at first.
//
//   scope.read(miniAppPointerBusyProvider).setBusy(true);   // while the gesture lasts
//
// QML reads and sets it as MiniAppPointer.busy (module Quorel.Features.MiniApps).

#include "base/scope.h"

#include <QObject>

namespace quorel {

class MiniAppPointerBusy : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;

  bool busy() const { return busy_; }
  void setBusy(bool busy);

signals:
  void busyChanged();

private:
  bool busy_ = false;
};

extern const Provider<MiniAppPointerBusy> miniAppPointerBusyProvider;

} // namespace quorel
