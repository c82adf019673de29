#pragma once

// The chat-lock view models as QML makes them (the logic is the slice's, chat_lock.h), and
// `ChatLocks`, the room menu's way to a chat's lock:
//
//   ChatLocks.offer(header, roomId, Qt.point(x, y))   // options of a locked chat, else set one

#include "features/chat/chat_lock.h"

#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class PinPadElement : public quorel::PinPadModel
{
  Q_OBJECT
  QML_NAMED_ELEMENT(PinPadModel)

public:
  using PinPadModel::PinPadModel;
};

class PinFlowElement : public quorel::PinFlowModel
{
  Q_OBJECT
  QML_NAMED_ELEMENT(PinFlowModel)

public:
  using PinFlowModel::PinFlowModel;
};

class ChatLockGateElement : public quorel::ChatLockGateModel
{
  Q_OBJECT
  QML_NAMED_ELEMENT(ChatLockGateModel)

public:
  using ChatLockGateModel::ChatLockGateModel;
};

class ChatLocksObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(ChatLocks)
  QML_SINGLETON

public:
  explicit ChatLocksObject(Scope* scope, QObject* parent = nullptr);
  static ChatLocksObject* create(QQmlEngine* engine, QJSEngine*);

  /// From a room menu opened at `at` (window coordinates): the options of a locked room,
  /// else setting a lock. `context` is the caller; toasts follow only while it is there.
  Q_INVOKABLE void offer(QQuickItem* context, double room, const QPointF& at);
  Q_INVOKABLE void set(QQuickItem* context, double room);
  /// A menu at `at`, or a sheet when `at` is not given.
  Q_INVOKABLE void options(QQuickItem* context, double room, const QVariant& at = {});

private:
  QPointer<Scope> scope_;
};

} // namespace quorel
