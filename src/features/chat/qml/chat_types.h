#pragma once

// The conversation view's logic types as QML sees them (they live in src/features/chat).

#include "features/chat/attachment_view.h"
#include "features/chat/bubble_data.h"
#include "features/chat/forward_source.h"
#include "features/chat/message_actions.h"
#include "features/chat/message_window.h"
#include "features/chat/message_window_model.h"
#include "features/chat/reactions_list.h"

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

/// A row's bubble (the model's `bubble` role): read as `bubble.sections`, `bubble.body`, ...
struct BubbleDataForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::chat::BubbleData)
  QML_VALUE_TYPE(bubbleData)
};

/// The view of one attachment (Attachments.view): read as `choice.kind`, `choice.url`, ...
struct AttachmentChoiceForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::chat::AttachmentChoice)
  QML_VALUE_TYPE(attachmentChoice)
};

struct BubbleActionsForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::BubbleActions)
  QML_ANONYMOUS
};

struct MessageActionsForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::MessageActions)
  QML_ANONYMOUS
};

struct ReactionsListForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::ReactionsList)
  QML_ANONYMOUS
};

} // namespace quorel
