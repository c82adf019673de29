#include "features/rooms/qml/room_menu_object.h"

#include "base/qml_scope.h"
#include "features/rooms/room_menu.h"
#include "features/rooms/room_peek.h"

#include <QQmlEngine>

namespace quorel {

RoomMenuObject::RoomMenuObject(Scope* scope, QObject* parent)
    : QObject(parent)
    , scope_(scope)
{}

RoomMenuObject* RoomMenuObject::create(QQmlEngine* engine, QJSEngine*)
{
  // One per engine, owned by it.
  return new RoomMenuObject(maybeScopeOf(engine));
}

void RoomMenuObject::show(QQuickItem* context, double roomId, const QVariant& at, bool inProfile)
{
  if (!scope_ || !scope_->isLive())
    return;
  std::optional<QPointF> point;
  if (at.isValid() && !at.isNull())
    point = at.toPointF();
  showRoomMenu(*scope_, qint64(roomId), point, inProfile, context);
}

void RoomMenuObject::moveChannel(QQuickItem* context, double roomId, bool feedOnly)
{
  if (scope_ && scope_->isLive())
    quorel::moveChannel(*scope_, qint64(roomId), feedOnly, context);
}

void RoomMenuObject::peek(QQuickItem* context, double roomId)
{
  if (scope_ && scope_->isLive())
    showRoomPeek(*scope_, qint64(roomId), context);
}

} // namespace quorel
