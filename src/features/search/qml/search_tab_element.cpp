#include "features/search/qml/search_tab_element.h"

#include "features/resolve/qml/open_targets.h"

namespace quorel {

SearchTabElement::SearchTabElement(QObject* parent)
    : SearchTabModel(parent)
{}

void SearchTabElement::attach(Scope& scope)
{
  SearchTabModel::attach(scope);
  Scope* window = &scope;
  QPointer<QObject> self(this);
  setOpeners({
      .person = [window, self](qint64 user) { openPerson(*window, user, self); },
      .publicRoom = [window](const QJsonObject& item) { openPublicRoom(*window, item); },
      // Mini apps stand in until they land: no bot offers one yet, so nothing opens here.
      .botApp = {},
  });
}

} // namespace quorel
