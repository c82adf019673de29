/*
 * Forwards QML's busy flag to the window's MiniAppPointerBusy and passes its change signal back;
 * no copy of the flag is kept here.
 */
#include "features/miniapps/qml/mini_app_pointer_object.h"

#include "base/qml_scope.h"

namespace quorel {

MiniAppPointerObject::MiniAppPointerObject(MiniAppPointerBusy& pointer, QObject* parent)
    : QObject(parent)
    , pointer_(&pointer)
{
  connect(&pointer, &MiniAppPointerBusy::busyChanged, this, &MiniAppPointerObject::busyChanged);
}

MiniAppPointerObject* MiniAppPointerObject::create(QQmlEngine* engine, QJSEngine*)
{
  return scopeSingleton(engine, miniAppPointerObjectProvider);
}

void MiniAppPointerObject::setBusy(bool busy)
{
  // The holder may be destroyed first; the QPointer is then null and the write is dropped.
  if (pointer_)
    pointer_->setBusy(busy);
}

const Provider<MiniAppPointerObject> miniAppPointerObjectProvider{
    [](Scope& s) {
      return std::make_unique<MiniAppPointerObject>(s.read(miniAppPointerBusyProvider));
    },
    "miniAppPointerObject"};

} // namespace quorel
