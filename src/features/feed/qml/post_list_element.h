#pragma once

// A timeline's rows as QML sees them (PostTimeline.rows); the logic is the slice's.

#include "features/feed/post_list_model.h"

#include <QtQml/qqmlregistration.h>

namespace quorel {

struct PostListModelForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::PostListModel)
  QML_ANONYMOUS
};

} // namespace quorel
