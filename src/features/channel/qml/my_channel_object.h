#pragma once

// The account's personal channel from QML: the singleton `MyChannel` of module
// Quorel.Features.Channel.
//
//   import Quorel.Features.Channel
//   MyChannel.ensure(page).then(room => { if (room) publishTo(room) })
//
// ensure() runs ensureMyChannel (features/channel/my_channel.h) for the calling item and
// answers the channel's room id, or null when there is none (cancelled, failed, signed out).

#include "kit/qml/nav_reply.h"

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class Scope;

class MyChannelObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(MyChannel)
  QML_SINGLETON

public:
  MyChannelObject(Scope& scope, QJSEngine* engine, QObject* parent = nullptr);
  static MyChannelObject* create(QQmlEngine* engine, QJSEngine*);

  Q_INVOKABLE quorel::NavReply* ensure(QQuickItem* context);

private:
  Scope& scope_;
  QJSEngine* engine_;
};

} // namespace quorel
