#pragma once

// The host program: the main window and every extra window, each an AppWindow (its own QML
// engine and scope) with its channels; the tray, the launcher badge and links from the
// desktop.
//
// Channels of every window: "quorel/window", "quorel/clipboard" and "quorel/multi_window"
// (extra windows). The main window also gets "quorel/tray" and "quorel/links". All are
// installed before the window's view loads.

#include "host/launcher_badge.h"
#include "host/links.h"
#include "host/single_instance.h"
#include "host/tray.h"
#include "host/window_channel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class QIcon;
class QSettings;
class QTimer;
class QWindow;

namespace quorel {
class AppWindow;
class DesktopSignals;
} // namespace quorel

namespace quorel::host {

class WindowController;

struct HostOptions
{
  /// Where the main window's frame is remembered (key "QuorelMainWindow"). Required.
  QSettings* settings = nullptr;
  /// The tray item; the system tray when null.
  TrayView* trayView = nullptr;
  /// The launcher badge; the session bus's launcher entry when null.
  LauncherBadge* badge = nullptr;
  /// The screen saver, the session's lock and sleep; the session and system buses when null.
  DesktopSignals* desktopSignals = nullptr;
  /// Runs on every new window before its view loads (tests give it a preferences store).
  std::function<void(AppWindow&)> prepareWindow;
  /// Ends the event loop; QCoreApplication::quit when empty.
  std::function<void()> exitApplication;
};

/// The application's icon (windows, the tray item).
QIcon applicationIcon();

class Host : public QObject, private WindowService
{
  Q_OBJECT
public:
  explicit Host(HostOptions options, QObject* parent = nullptr);
  ~Host() override;

  /// Sets up and shows the main window. False when its view does not load.
  bool start();

  /// A later start of the program asked to open these (links go to the application; the main
  /// window comes forward either way).
  void open(const OpenRequest& request);

  /// Quits the application: windows close for real from now on.
  void quit();

  AppWindow* mainWindow() const { return main_.get(); }
  QWindow* mainQWindow() const;
  Tray& tray() { return *tray_; }
  Links& links() { return links_; }
  /// The screen area fixed at start: extra windows are kept inside it.
  QRect startupArea() const { return startupArea_; }
  /// The extra windows, oldest first.
  QList<AppWindow*> extraAppWindows() const;

  // The multi-window service (also served on "quorel/multi_window").
  QList<ExtraWindowInfo> extraWindows() const override;
  qint64 createWindow(const QString& argument) override;
  bool showWindow(qint64 id) override;

  static QString frameKey();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct Extra;

  /// The clipboard channel and the window channel's controller (its window comes later).
  WindowController& installChannels(AppWindow& window);
  void registerPlugins(AppWindow& window);
  void watchWindow(QWindow* window);
  void raiseMainWindow();
  void rememberFrame();
  void quitWhenNothingLeft();
  QRect loadedFrame() const;

  HostOptions options_;
  std::unique_ptr<TrayView> ownTrayView_;
  std::unique_ptr<LauncherBadge> ownBadge_;
  std::unique_ptr<DesktopSignals> ownDesktopSignals_;
  std::unique_ptr<Tray> tray_;
  Links links_;
  std::unique_ptr<AppWindow> main_;
  std::vector<std::unique_ptr<Extra>> extras_;
  qint64 nextId_ = 1;
  QRect startupArea_;
  QTimer* saveFrame_ = nullptr;
};

} // namespace quorel::host
