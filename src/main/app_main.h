#pragma once

#include <QObject>
#include <QStringList>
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

  /// Loads the window's root view, hidden: the host places and shows it. Returns false when
  /// the view fails to load.
  bool load();

  /// The arguments the window was made with: empty for the main window; "multi_window", the
  /// window's id and its own argument for an extra window.
  const QStringList& arguments() const { return arguments_; }

  QQuickWindow* window() const;
  QQmlApplicationEngine& engine();
  Scope& scope();

private:
  QStringList arguments_;
  std::unique_ptr<Scope> scope_;
  std::unique_ptr<QQmlApplicationEngine> engine_;
};

/// Process-wide set-up that must happen before the first window: application name and
/// organisation (they name the settings and data folders).
void initApplication();

} // namespace quorel
