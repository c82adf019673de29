/*
 * Forwards QML's quick-reaction calls to the chat function, keeping no list itself.
 */
#include "features/chat/qml/message_menu_object.h"

#include "features/chat/message_actions.h"

namespace quorel {

QStringList MessageMenuObject::quickReactions() const
{
  return chat::quickReactions();
}

} // namespace quorel
