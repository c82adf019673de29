#pragma once

// The room menu and the room peek for QML (singleton RoomMenu of Quorel.Features.Rooms):
//
//   RoomMenu.show(row, roomId, point)          // a menu at `point` (window coordinates)
//   RoomMenu.show(row, roomId)                 // a bottom sheet
//   RoomMenu.show(page, roomId, point, true)   // from the room info page: its own entries out
//   RoomMenu.moveChannel(header, roomId, true) // to Explore, or back with false
//   RoomMenu.peek(row, roomId)
//
// `context` is the item that asks: toasts and navigation follow only while it is there.

#include "base/scope.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class RoomMenuObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(RoomMenu)
  QML_SINGLETON

public:
  explicit RoomMenuObject(Scope* scope, QObject* parent = nullptr);
  static RoomMenuObject* create(QQmlEngine* engine, QJSEngine*);

  Q_INVOKABLE void show(QQuickItem* context, double roomId, const QVariant& at = {},
                        bool inProfile = false);
  Q_INVOKABLE void moveChannel(QQuickItem* context, double roomId, bool feedOnly);
  Q_INVOKABLE void peek(QQuickItem* context, double roomId);

private:
  QPointer<Scope> scope_;
};

} // namespace quorel
