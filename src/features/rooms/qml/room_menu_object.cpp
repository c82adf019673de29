#include "features/rooms/qml/room_menu_object.h"

#include "base/qml_scope.h"
#include "features/rooms/room_menu.h"
#include "features/rooms/room_peek.h"

#include "kit/qml/nav_object.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorel {

RoomMenuObject::RoomMenuObject(Scope* scope, QObject* parent)
    : QObject(parent)
    , scope_(scope)
{}

RoomMenuObject* RoomMenuObject::create(QQmlEngine* engine, QJSEngine*)
{
  // "Show profile" opens the person's or the room's page as a panel beside the item the menu
  // was asked from.
  setProfileOpener([](const ProfileTarget& target, QObject* context) {
    auto* item = qobject_cast<QQuickItem*>(context);
    Scope* scope = item ? maybeScopeOf(qmlEngine(item)) : nullptr;
    if (!scope || !scope->isLive())
      return;
    NavObject* nav = &scope->read(navObjectProvider);
    const bool user = target.kind == ProfileTarget::User;
    QVariantMap properties;
    if (user) {
      properties = {{u"userId"_s, double(target.id)},
                    {u"roomId"_s, double(target.room.value_or(0))}};
    } else {
      properties = {{u"roomId"_s, double(target.id)}};
    }
    nav->pushPanel(item,
                   user ? u"qrc:/Quorel/Features/RoomInfo/UserInfoPage.qml"_s
                        : u"qrc:/Quorel/Features/RoomInfo/RoomInfoPage.qml"_s,
                   {{u"properties"_s, properties}});
  });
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
