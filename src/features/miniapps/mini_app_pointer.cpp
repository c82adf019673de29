/*
 * Stores the window's pointer switch and emits busyChanged only when the value flips, so repeated
 * sets stay silent.
 */
#include "features/miniapps/mini_app_pointer.h"

namespace quorel {

void MiniAppPointerBusy::setBusy(bool busy)
{
  if (busy_ == busy)
    return;
  busy_ = busy;
  emit busyChanged();
}

const Provider<MiniAppPointerBusy> miniAppPointerBusyProvider{
    [](Scope&) { return std::make_unique<MiniAppPointerBusy>(); }, "miniAppPointerBusy"};

} // namespace quorel
