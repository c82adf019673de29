#pragma once

// Where an item sits: its navigator, its route, and the markers above it.
//
// Markers are attached properties set by the kit's frames (a panel dialog, a detail pane) and
// by the home screen (its sidebar):
//
//   Item { NavScope.marker: NavScope.Sidebar }      // the home screen's list column
//
// and read anywhere below them, on the reading item's own attached object:
//
//   PageBar { visible: NavScope.canPop || NavScope.inDetailPane }
//
// A view whose dialogs, menus, sheets and panels belong to it marks itself: what `Nav` opens
// from inside it closes when it goes (the chat page's, when the lock gate takes its place):
//
//   Item { NavScope.ownsOpened: true }
//
// The readings follow the item's parent chain at the time they are read and when the item
// moves to another parent.

#include "kit/navigator.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace quorel {

class NavScope : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("NavScope is an attached type")
  QML_ATTACHED(quorel::NavScope)
  // Set by frames and markers.
  Q_PROPERTY(quorel::Navigator* navigator READ navigator WRITE setNavigator NOTIFY changed)
  Q_PROPERTY(quorel::NavRoute* route READ route WRITE setRoute NOTIFY changed)
  Q_PROPERTY(Marker marker READ marker WRITE setMarker NOTIFY changed)
  /// A detail pane's close action.
  Q_PROPERTY(QJSValue closeAction READ closeAction WRITE setCloseAction NOTIFY changed)
  /// The routes Nav opens from inside this item close when the item goes.
  Q_PROPERTY(bool ownsOpened READ ownsOpened WRITE setOwnsOpened NOTIFY changed)
  // Read anywhere below.
  Q_PROPERTY(quorel::Navigator* nearestNavigator READ nearestNavigator NOTIFY changed)
  Q_PROPERTY(quorel::NavRoute* nearestRoute READ nearestRoute NOTIFY changed)
  Q_PROPERTY(bool inPanel READ inPanel NOTIFY changed)
  Q_PROPERTY(bool inSidebar READ inSidebar NOTIFY changed)
  Q_PROPERTY(bool inDetailPane READ inDetailPane NOTIFY changed)
  Q_PROPERTY(bool canPop READ canPop NOTIFY changed)

public:
  enum Marker
  {
    None,
    Panel,
    Sidebar,
    DetailPane
  };
  Q_ENUM(Marker)

  explicit NavScope(QObject* attachee);
  static NavScope* qmlAttachedProperties(QObject* object) { return new NavScope(object); }
  /// The attached object of `item` when it has one (without creating it).
  static NavScope* existing(const QObject* item);

  Navigator* navigator() const { return navigator_; }
  void setNavigator(Navigator* navigator);
  NavRoute* route() const { return route_; }
  void setRoute(NavRoute* route);
  Marker marker() const { return marker_; }
  void setMarker(Marker marker);
  QJSValue closeAction() const { return closeAction_; }
  void setCloseAction(const QJSValue& action);
  bool ownsOpened() const { return ownsOpened_; }
  void setOwnsOpened(bool owns);

  Navigator* nearestNavigator() const;
  NavRoute* nearestRoute() const;
  bool inPanel() const { return nearestMarker(Panel) != nullptr; }
  bool inSidebar() const { return nearestMarker(Sidebar) != nullptr; }
  bool inDetailPane() const { return nearestMarker(DetailPane) != nullptr; }
  bool canPop() const;

  /// The nearest scope above `item` (itself included) carrying `marker`, or null.
  static NavScope* findMarker(const QQuickItem* item, Marker marker);
  /// The nearest navigator / route above `item` (itself included), or null.
  static Navigator* findNavigator(const QQuickItem* item);
  static NavRoute* findRoute(const QQuickItem* item);
  /// The nearest item above `item` (itself included) that owns what is opened from it, or null.
  static QQuickItem* findOwner(QQuickItem* item);
  NavScope* nearestMarker(Marker marker) const;

signals:
  void changed();

private:
  void follow() const;

  QQuickItem* item_;
  QPointer<Navigator> navigator_;
  QPointer<NavRoute> route_;
  mutable QPointer<Navigator> followed_;
  Marker marker_ = None;
  QJSValue closeAction_;
  bool ownsOpened_ = false;
};

} // namespace quorel
