#pragma once

// The way into a new secret chat for QML, as the singleton `SecretChats` (module
// Quorel.Features.Chat), for a person's page:
//
//   SecretChats.start(page, userId)   // the page closes itself first
//
// The start itself is features/chat/secret_ui.h's startSecretChat: the chat opens once the
// server made it, a failure is a toast, and both only while `context` is still there.

#include "base/scope.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class SecretChatsObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(SecretChats)
  QML_SINGLETON

public:
  explicit SecretChatsObject(Scope& scope, QObject* parent = nullptr);
  static SecretChatsObject* create(QQmlEngine* engine, QJSEngine*);

  /// Starts a secret chat with the user `userId` on this device and goes to it.
  Q_INVOKABLE void start(QQuickItem* context, double userId) const;

private:
  QPointer<Scope> scope_;
};

} // namespace quorel
