#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class QQmlApplicationEngine;
class QQuickWindow;

namespace quorel {

class Scope;

/// One window of the application: its own QML engine and its own provider scope.
/// The host creates one per native window; several live in one process.
class AppWindow : public QObject
{
  Q_OBJECT
public:
  explicit AppWindow(const QStringList& arguments, QObject* parent = nullptr);
  ~AppWindow() override;

  /// Starts the window (see below) and loads its root view, hidden: the host places and shows
  /// it. Returns false when the window cannot start: its view does not load, its mini-app
  /// argument is unusable (logged; only this window ends), or a pending update was handed
  /// over (`exitRequested`: the program ends with code 0).
  ///
  /// The steps, in order: the engine; the window's sound player; a pending update (the main
  /// window only); the window's role from its arguments; the preferences store; the referral
  /// code; the stored session; then the root of the role: `App` (Main.qml), `RoomWindowApp`
  /// (RoomWindow.qml) or `MiniAppWindowApp` (MiniAppWindow.qml).
  bool load();

  /// The arguments the window was made with: empty for the main window; "multi_window", the
  /// window's id and its own argument for an extra window.
  const QStringList& arguments() const { return arguments_; }

  /// True when a pending update was handed over at start: the program should end (code 0).
  bool exitRequested() const { return exitRequested_; }

  QQuickWindow* window() const;
  QQmlApplicationEngine& engine();
  Scope& scope();

private:
  void startMainWindow();

  QStringList arguments_;
  std::unique_ptr<Scope> scope_;
  std::unique_ptr<QQmlApplicationEngine> engine_;
  bool exitRequested_ = false;
};

/// Process-wide set-up that must happen before the first window: application name and
/// organisation (they name the settings and data folders).
void initApplication();

/// Replaces what applies a downloaded update at the start of the main window (by default
/// applyPendingUpdate(): true when the update was handed to the install script and the program
/// ends). Tests put in their own. Never run for extra windows.
void setPendingUpdateHook(std::function<bool()> hook);

} // namespace quorel
