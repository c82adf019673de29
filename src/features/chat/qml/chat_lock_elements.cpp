/*
 * Passes QML's chat-lock requests on to the chat-lock functions, as long as the scope still exists
 * and is live; otherwise a call does nothing.
 */
#include "features/chat/qml/chat_lock_elements.h"

#include "base/qml_scope.h"

#include <QQmlEngine>

namespace quorel {

ChatLocksObject::ChatLocksObject(Scope* scope, QObject* parent)
    : QObject(parent)
    , scope_(scope)
{}

ChatLocksObject* ChatLocksObject::create(QQmlEngine* engine, QJSEngine*)
{
  // One per engine, owned by it.
  return new ChatLocksObject(maybeScopeOf(engine));
}

void ChatLocksObject::offer(QQuickItem* context, double room, const QPointF& at)
{
  if (scope_ && scope_->isLive())
    offerChatLock(*scope_, qint64(room), at, context);
}

void ChatLocksObject::set(QQuickItem* context, double room)
{
  if (scope_ && scope_->isLive())
    setChatLock(*scope_, qint64(room), context);
}

void ChatLocksObject::options(QQuickItem* context, double room, const QVariant& at)
{
  if (!scope_ || !scope_->isLive())
    return;
  // Stays empty when `at` is omitted or null, which asks for the sheet; a default QPointF would
  // instead read as a real position, (0, 0).
  std::optional<QPointF> point;
  if (at.isValid() && !at.isNull())
    point = at.toPointF();
  showChatLockOptions(*scope_, qint64(room), point, context);
}

} // namespace quorel
