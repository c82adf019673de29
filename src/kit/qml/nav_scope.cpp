/*
 * Answers where an item sits by walking its parent chain and reading the scope attached to each
 * ancestor. The static finders do the walk, starting with the item itself, and the `nearest`
 * methods run them from this scope's own item. A single `changed` signal serves every property,
 * and `follow` also forwards the nearest navigator's `changed` through it, which keeps `canPop`
 * bindings fresh.
 */
#include "kit/qml/nav_scope.h"

#include <QQuickItem>
#include <QtQml/qqml.h>

namespace quorel {

NavScope::NavScope(QObject* attachee)
    : QObject(attachee)
    , item_(qobject_cast<QQuickItem*>(attachee))
{
  // An attachee that is no QQuickItem leaves `item_` null, and each search from it then finds
  // nothing.
  if (item_)
    connect(item_, &QQuickItem::parentChanged, this, [this] {
      follow();
      emit changed();
    });
}

NavScope* NavScope::existing(const QObject* item)
{
  // With false nothing is created, so a walk doesn't leave a new scope on each ancestor it passes.
  return qobject_cast<NavScope*>(qmlAttachedPropertiesObject<NavScope>(item, false));
}

void NavScope::setNavigator(Navigator* navigator)
{
  if (navigator_ == navigator)
    return;
  navigator_ = navigator;
  follow();
  emit changed();
}

void NavScope::setRoute(NavRoute* route)
{
  if (route_ == route)
    return;
  route_ = route;
  emit changed();
}

void NavScope::setMarker(Marker marker)
{
  if (marker_ == marker)
    return;
  marker_ = marker;
  emit changed();
}

void NavScope::setCloseAction(const QJSValue& action)
{
  closeAction_ = action;
  emit changed();
}

void NavScope::setOwnsOpened(bool owns)
{
  if (ownsOpened_ == owns)
    return;
  ownsOpened_ = owns;
  emit changed();
}

QQuickItem* NavScope::findOwner(QQuickItem* item)
{
  for (; item; item = item->parentItem()) {
    if (NavScope* scope = existing(item); scope && scope->ownsOpened_)
      return item;
  }
  return nullptr;
}

Navigator* NavScope::findNavigator(const QQuickItem* item)
{
  for (; item; item = item->parentItem()) {
    if (NavScope* scope = existing(item); scope && scope->navigator_)
      return scope->navigator_;
  }
  return nullptr;
}

NavRoute* NavScope::findRoute(const QQuickItem* item)
{
  for (; item; item = item->parentItem()) {
    if (NavScope* scope = existing(item); scope && scope->route_)
      return scope->route_;
  }
  return nullptr;
}

NavScope* NavScope::findMarker(const QQuickItem* item, Marker marker)
{
  for (; item; item = item->parentItem()) {
    if (NavScope* scope = existing(item); scope && scope->marker_ == marker)
      return scope;
  }
  return nullptr;
}

NavScope* NavScope::nearestMarker(Marker marker) const
{
  return findMarker(item_, marker);
}

Navigator* NavScope::nearestNavigator() const
{
  return findNavigator(item_);
}

NavRoute* NavScope::nearestRoute() const
{
  return findRoute(item_);
}

bool NavScope::canPop() const
{
  // The constructor connects to no navigator, so reading `canPop` is what starts the following.
  follow();
  const Navigator* nav = nearestNavigator();
  return nav && nav->canPop();
}

void NavScope::follow() const
{
  // canPop changes with the nearest navigator's stack.
  Navigator* nav = nearestNavigator();
  if (nav == followed_)
    return;
  auto* self = const_cast<NavScope*>(this);
  // Without this, a navigator the item has left would go on emitting `changed` here.
  if (followed_)
    disconnect(followed_, nullptr, self, nullptr);
  followed_ = nav;
  if (nav)
    connect(nav, &Navigator::changed, self, &NavScope::changed);
}

} // namespace quorel
