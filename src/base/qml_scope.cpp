/*
 * Stores the scope as a dynamic property on the engine and reads it back from there, so finding a
 * window's scope needs no global table.
 */
#include "base/qml_scope.h"

#include "base/scope.h"

#include <QJSEngine>
#include <QPointer>
#include <QThread>
#include <QVariant>

namespace quorel {

namespace {
constexpr const char* kScopeProperty = "_quorel_scope";
}

void attachScope(QJSEngine* engine, Scope* scope)
{
  // The QPointer turns null when the scope is destroyed, so a later lookup finds nothing instead
  // of a dangling pointer.
  engine->setProperty(kScopeProperty, QVariant::fromValue(QPointer<QObject>(scope)));
}

void endEngineThreads(QJSEngine* engine)
{
  if (!engine)
    return;
  for (QThread* thread : engine->findChildren<QThread*>(Qt::FindDirectChildrenOnly)) {
    thread->quit();
    thread->wait();
  }
}

Scope* maybeScopeOf(const QJSEngine* engine)
{
  if (!engine)
    return nullptr;
  const QPointer<QObject> held = engine->property(kScopeProperty).value<QPointer<QObject>>();
  return qobject_cast<Scope*>(held.data());
}

Scope& scopeOf(const QJSEngine* engine)
{
  if (Scope* scope = maybeScopeOf(engine))
    return *scope;
  throw ScopeError("no scope is attached to this QML engine");
}

} // namespace quorel
