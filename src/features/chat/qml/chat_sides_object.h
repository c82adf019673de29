#pragma once

// What a chat's side shows, handed from the chat view that goes to the one made for the other
// layout (the window narrowed or widened while the chat stays), as the singleton `ChatSides`
// (module Quorel.Features.Chat):
//
//   Component.onDestruction: ChatSides.keep(roomId, "members", { roomId: roomId })
//   const kept = ChatSides.take(roomId)       // {name, properties}, or {} when none
//
// A side is kept for the address it was left at: once the window's address changes (the chat
// closed, another opened) it is dropped, so a chat opened later starts without it.

#include "base/scope.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class Router;

class ChatSidesObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(ChatSides)
  QML_SINGLETON

public:
  explicit ChatSidesObject(Router& router, QObject* parent = nullptr);
  static ChatSidesObject* create(QQmlEngine* engine, QJSEngine*);

  /// Keeps the side `name` (with the properties it was opened with) of the chat of `room`.
  Q_INVOKABLE void keep(double room, const QString& name, const QVariantMap& properties);
  /// The side kept for `room` at the present address (a map of name and properties), once; an
  /// empty map when none.
  Q_INVOKABLE QVariant take(double room);

signals:
  /// A side was kept for `room` (a chat view made before the other went can take it now).
  void kept(double room);

private:
  struct Kept
  {
    qint64 room = 0;
    QString name;
    QVariantMap properties;
    QString location;
  };

  QPointer<Router> router_;
  std::optional<Kept> kept_;
};

} // namespace quorel
