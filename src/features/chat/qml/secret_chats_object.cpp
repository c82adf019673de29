/*
 * Turns a call from QML into startSecretChat() with the scope found from the engine, which also
 * becomes the singleton's parent.
 */
#include "features/chat/qml/secret_chats_object.h"

#include "base/qml_scope.h"
#include "features/chat/secret_ui.h"

#include <QQmlEngine>

namespace quorel {

SecretChatsObject::SecretChatsObject(Scope& scope, QObject* parent)
    : QObject(parent)
    , scope_(&scope)
{}

SecretChatsObject* SecretChatsObject::create(QQmlEngine* engine, QJSEngine*)
{
  return new SecretChatsObject(scopeOf(engine), engine);
}

void SecretChatsObject::start(QQuickItem* context, double userId) const
{
  // Ids below 1 are dropped without any message.
  if (userId < 1)
    return;
  startSecretChat(scope_, context, qint64(userId));
}

} // namespace quorel
