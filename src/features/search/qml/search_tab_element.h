#pragma once

// SearchTabModel as QML makes it, one per search screen, with the openers of people and public
// rooms, and the result rows as QML sees them (the logic is the slice's).

#include "features/search/search_tab.h"

#include <QtQml/qqmlregistration.h>

namespace quorel {

class SearchTabElement : public quorel::SearchTabModel
{
  Q_OBJECT
  QML_NAMED_ELEMENT(SearchTabModel)

public:
  explicit SearchTabElement(QObject* parent = nullptr);
  void attach(Scope& scope) override;
};

struct SearchRowsModelForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::SearchRowsModel)
  QML_ANONYMOUS
};

} // namespace quorel
