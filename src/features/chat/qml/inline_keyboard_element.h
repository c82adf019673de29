#pragma once

// InlineKeyboardModel as QML makes it: one per keyboard on screen (the logic is the slice's).

#include "features/chat/inline_keyboard_model.h"

#include <QtQml/qqmlregistration.h>

namespace quorel {

class InlineKeyboardElement : public quorel::InlineKeyboardModel
{
  Q_OBJECT
  QML_NAMED_ELEMENT(InlineKeyboardModel)

public:
  using InlineKeyboardModel::InlineKeyboardModel;
};

} // namespace quorel
