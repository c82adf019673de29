/*
 * Holds at most one chat side between two chat views, tied to its room and the router's address.
 */
#include "features/chat/qml/chat_sides_object.h"

#include "base/qml_scope.h"
#include "kit/router.h"

#include <QQmlEngine>

#include <utility>

using namespace Qt::StringLiterals;

namespace quorel {

ChatSidesObject::ChatSidesObject(Router& router, QObject* parent)
    : QObject(parent)
    , router_(&router)
{
  connect(&router, &Router::locationChanged, this, [this] { kept_.reset(); });
}

ChatSidesObject* ChatSidesObject::create(QQmlEngine* engine, QJSEngine*)
{
  return new ChatSidesObject(scopeOf(engine).read(routerProvider), engine);
}

void ChatSidesObject::keep(double room, const QString& name, const QVariantMap& properties)
{
  if (room < 1 || name.isEmpty() || !router_)
    return;
  // A later keep() replaces the earlier side, whichever room it was for. The slot is filled before
  // the signal, so a handler can call take() at once.
  kept_ = Kept{qint64(room), name, properties, router_->location()};
  emit kept(room);
}

QVariant ChatSidesObject::take(double room)
{
  if (!kept_ || kept_->room != qint64(room) || !router_ || kept_->location != router_->location())
    return QVariantMap();
  // Empties the slot while reading it: a second take() for the same room gets an empty map.
  const Kept side = *std::exchange(kept_, std::nullopt);
  return QVariantMap{{u"name"_s, side.name}, {u"properties"_s, side.properties}};
}

} // namespace quorel
