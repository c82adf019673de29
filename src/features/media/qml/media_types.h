#pragma once

// The media viewer's logic types as QML sees them (they live in src/features/media).

#include "features/media/media_viewer.h"
#include "features/media/video_page.h"

#include <QtQml/qqml.h>

namespace quorel {

struct MediaItemsModelForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::MediaItemsModel)
  QML_ANONYMOUS
};

struct VideoPageForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::VideoPage)
  QML_ANONYMOUS
};

} // namespace quorel
