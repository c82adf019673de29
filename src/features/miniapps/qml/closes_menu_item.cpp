#include "features/miniapps/qml/closes_menu_item.h"

#include "base/qml_scope.h"
#include "features/miniapps/mini_app_menus.h"

#include <QEventPoint>
#include <QPointerEvent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace quorel {

ClosesMenuItem::ClosesMenuItem(QQuickItem* parent)
    : QQuickItem(parent)
{}

ClosesMenuItem::~ClosesMenuItem()
{
  watch(nullptr);
}

void ClosesMenuItem::componentComplete()
{
  QQuickItem::componentComplete();
  // The registry belongs to the window's scope, which outlives every item of its engine.
  if (Scope* scope = maybeScopeOf(qmlEngine(this)); scope && scope->isLive())
    menus_ = &scope->read(miniAppMenusProvider);
  watch(window());
}

void ClosesMenuItem::itemChange(ItemChange change, const ItemChangeData& data)
{
  QQuickItem::itemChange(change, data);
  if (change == ItemSceneChange && isComponentComplete())
    watch(data.window);
}

void ClosesMenuItem::watch(QQuickWindow* window)
{
  if (window_ == window)
    return;
  if (window_)
    window_->removeEventFilter(this);
  window_ = window;
  // Watching the window sees every press before any item or handler takes it, and lets each
  // one go on.
  if (window_)
    window_->installEventFilter(this);
}

bool ClosesMenuItem::eventFilter(QObject* watched, QEvent* event)
{
  if (watched != window_)
    return QQuickItem::eventFilter(watched, event);
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate: // another finger may come down
  case QEvent::TabletPress: {
    // Closing a menu may take this item away with its page.
    const QPointer<ClosesMenuItem> self(this);
    for (const QEventPoint& point : static_cast<const QPointerEvent*>(event)->points()) {
      if (self && point.state() == QEventPoint::Pressed)
        pressAt(point.scenePosition());
    }
    break;
  }
  default:
    break;
  }
  return false;
}

void ClosesMenuItem::pressAt(QPointF scenePoint)
{
  if (!menus_ || !isVisible() || !contains(mapFromScene(scenePoint)))
    return;
  menus_->pressed(scenePoint);
}

} // namespace quorel
