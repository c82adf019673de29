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
//       Scope& scope = scopeOf(engine);
//       auto* theme = &scope.read(themeProvider);
//       QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership); // the scope owns it
//       return theme;
//     }
//   };
//
// A singleton handed out this way is owned by the scope, which outlives the engine.

class QJSEngine;

namespace quorel {

class Scope;

/// Makes `scope` the scope of `engine` (the engine does not own it).
void attachScope(QJSEngine* engine, Scope* scope);
/// The scope attached to `engine`; throws ScopeError when none is.
Scope& scopeOf(const QJSEngine* engine);
/// The scope attached to `engine`, or null.
Scope* maybeScopeOf(const QJSEngine* engine);

} // namespace quorel
