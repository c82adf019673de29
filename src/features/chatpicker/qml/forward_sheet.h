#pragma once

// Forwarding messages: the chat picker opens, and the messages go to the chats ticked there.
//
//   const bool sent = co_await showForwardSheet(scope, roomId, {seq});
//
// In QML, through the `Forwarding` singleton (module Quorel.Features.ChatPicker):
//
//   Forwarding.forward(vm.roomId, vm.forwardSeqs()).then(sent => { if (sent) vm.forwarded() })

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("kit/qml/nav_reply.h")

class QQmlEngine;
class QJSEngine;

namespace quorel {

class NavReply;

/// Lets the user pick chats and forwards the messages `seqs` (as given) of `fromRoom` to them.
/// True once the server took them; false when the picker was closed without "Send" (or by
/// `fromRoom` locking), or when the request failed (the toast "Something went wrong" says so).
QCoro::Task<bool> showForwardSheet(Scope& scope, qint64 fromRoom, QList<qint64> seqs);

/// showForwardSheet for QML, one per window.
class ForwardingObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(Forwarding)
  QML_SINGLETON

public:
  ForwardingObject(Scope& scope, QJSEngine* engine, QObject* parent = nullptr);
  static ForwardingObject* create(QQmlEngine* engine, QJSEngine*);

  /// Answers true once the messages were forwarded, false otherwise.
  Q_INVOKABLE quorel::NavReply* forward(double fromRoom, const QVariant& seqs);

private:
  Scope& scope_;
  QJSEngine* engine_;
};

} // namespace quorel
