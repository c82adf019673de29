#pragma once

// The keypad of the screen lock as a QML type: `PasscodePad { mode: PasscodePad.Create }`.

#include "features/screenlock/passcode_pad.h"

#include <QtQml/qqmlregistration.h>

namespace quorel {

struct PasscodePadForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::PasscodePad)
  QML_NAMED_ELEMENT(PasscodePad)
};

} // namespace quorel
