#pragma once

// PickerMapState (features/places/picker_map_state.h) as a QML type of Quorel.Features.Places.

#include "features/places/picker_map_state.h"

#include <QtQml/qqmlregistration.h>

namespace quorel {

struct PickerMapStateForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::PickerMapState)
  QML_NAMED_ELEMENT(PickerMapState)
};

} // namespace quorel
