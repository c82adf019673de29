/*
 * Connects the search model to its window: attach() runs the base first, then hands it functions
 * that open people, public rooms and bot apps in that window, and registers a guard for Back.
 */
#include "features/search/qml/search_tab_element.h"

#include "features/composer/bot_apps.h"
#include "features/resolve/qml/open_targets.h"
#include "kit/qml/nav_object.h"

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
      .botApp =
          [window](qint64 bot, const BotApp& app, const QString& name) {
            openBotApp(*window, bot, quorel::BotApp{app.text, app.url}, name);
          },
  });
  // The window's Back closes search first, and leaves the chats list where it is.
  scope.read(navObjectProvider).addBackGuard(this, [self] {
    // Once the element is destroyed the QPointer is null, and so is the cast, so the guard returns
    // false without touching it.
    auto* search = qobject_cast<SearchTabElement*>(self.data());
    if (!search)
      return false;
    search->close();
    return true;
  });
}

} // namespace quorel
