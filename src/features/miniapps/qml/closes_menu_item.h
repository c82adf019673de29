#pragma once

// ClosesMenu: an item around mini-app content that closes the window's open mini-app menu
// when a press lands on it outside the menu's page (the tab bar, a panel's edge, another
// page). It sees every press on its area and takes none: whatever lies beneath gets it as if
// the item were not there.
//
//   import Quorel.Features.MiniApps
//   ClosesMenu { anchors.fill: parent; MiniAppTabs { ... } }

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class MiniAppMenus;

class ClosesMenuItem : public QQuickItem
{
  Q_OBJECT
  QML_NAMED_ELEMENT(ClosesMenu)

public:
  explicit ClosesMenuItem(QQuickItem* parent = nullptr);
  ~ClosesMenuItem() override;

protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& data) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void watch(QQuickWindow* window);
  /// A press at `scenePoint`, handed on when it lands on this item.
  void pressAt(QPointF scenePoint);

  MiniAppMenus* menus_ = nullptr;
  QPointer<QQuickWindow> window_;
};

} // namespace quorel
