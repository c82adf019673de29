#pragma once

// The message menu's fixed values for its views: the singleton `MessageMenu`.
//
//   Repeater { model: MessageMenu.quickReactions() }

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class MessageMenuObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(MessageMenu)
  QML_SINGLETON

public:
  using QObject::QObject;

  /// The five quick reactions over the menu, in order.
  Q_INVOKABLE QStringList quickReactions() const;
};

} // namespace quorel
