#pragma once

// The composer's logic types as QML sees them (they live in src/features/composer).

#include "features/composer/prepare_uploads.h"
#include "features/composer/quality_sheet.h"

#include <QtQml/qqml.h>

namespace quorel {

struct QualitySheetStateForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::QualitySheetState)
  QML_NAMED_ELEMENT(QualitySheetState)
  QML_UNCREATABLE("made by the preparation of uploads")
};

struct CompressionProgressForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::CompressionProgress)
  QML_NAMED_ELEMENT(CompressionProgress)
  QML_UNCREATABLE("made by the preparation of uploads")
};

} // namespace quorel
