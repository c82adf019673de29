#pragma once

// How QML reaches the window's scope.
//
// Every window has one QQmlEngine and one Scope. AppWindow attaches the scope to the engine
// before it loads anything; per-window objects reach QML as singletons of that engine, whose
// factory finds the scope through the engine:
//
//   class ThemeObject : public QObject {
//     Q_OBJECT
//     QML_NAMED_ELEMENT(Theme)
//     QML_SINGLETON
//   public:
//     static ThemeObject* create(QQmlEngine* engine, QJSEngine*)
//     {
//       return scopeSingleton(engine, themeProvider);
//     }
//   };
//
// A singleton handed out this way is owned by the scope, which outlives the engine.

#include "base/scope.h"

#include <QJSEngine>

namespace quorel {

/// Makes `scope` the scope of `engine` (the engine does not own it).
void attachScope(QJSEngine* engine, Scope* scope);
/// The scope attached to `engine`; throws ScopeError when none is.
Scope& scopeOf(const QJSEngine* engine);
/// The scope attached to `engine`, or null.
Scope* maybeScopeOf(const QJSEngine* engine);
/// Ends the engine's own threads (its image reader is a child of the engine) and waits for
/// them; called just before the engine goes. Left to the engine's teardown, the reader can end
/// its loop on its last event before the teardown has woken that loop, and the wake-up then
/// reaches a loop already gone.
void endEngineThreads(QJSEngine* engine);

/// The member of `provider` in the scope of `engine`, handed to QML as a singleton that the
/// scope keeps owning.
template <class T> T* scopeSingleton(QJSEngine* engine, const Provider<T>& provider)
{
  T* object = &scopeOf(engine).read(provider);
  QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
  return object;
}

} // namespace quorel
