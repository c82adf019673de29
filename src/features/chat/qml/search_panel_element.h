#pragma once

// SearchPanelModel as QML makes it, one per search panel, and its results model as QML sees
// it (the logic is the slice's).

#include "features/chat/search_panel.h"

#include <QtQml/qqmlregistration.h>

namespace quorel {

class SearchPanelElement : public quorel::SearchPanelModel
{
  Q_OBJECT
  QML_NAMED_ELEMENT(SearchPanelModel)

public:
  using SearchPanelModel::SearchPanelModel;
};

struct SearchResultsModelForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::SearchResultsModel)
  QML_ANONYMOUS
};

} // namespace quorel
