#pragma once

// The conversation view's logic types as QML sees them (they live in src/features/chat).

#include "features/chat/message_window.h"
#include "features/chat/message_window_model.h"

#include <QtQml/qqml.h>

namespace quorel {

struct MessageWindowForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::MessageWindow)
  QML_ANONYMOUS
};

struct MessageWindowModelForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::MessageWindowModel)
  QML_ANONYMOUS
};

} // namespace quorel
