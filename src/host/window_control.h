#pragma once

// A real window behind the window channel, and its "fullScreenExited" calls.

#include "host/window_channel.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace quorel::host {

/// Serves "quorel/window" for one window. Holds the window weakly: once it is gone every call
/// answers null. Sends "fullScreenExited" on the channel each time the window leaves full
/// screen, whatever made it leave.
class WindowController : public QObject, public WindowControl
{
  Q_OBJECT
public:
  /// Installs itself as the handler of `channel`; owned by the channel. Until `setWindow`
  /// (the view loads after its channels exist) calls answer as for a window that is gone.
  explicit WindowController(MethodChannel& channel);

  void setWindow(QWindow* window);

  void setTitle(const QString& title) override;
  void close() override;
  bool isFullScreen() const override;
  void setFullScreen(bool on) override;
  void minimize() override;
  void activate() override;

  /// Brings `window` back as "activate" does.
  static void bringToFront(QWindow* window);

private:
  void stateChanged();

  QPointer<QWindow> window_;
  QPointer<MethodChannel> channel_;
  bool wasFullScreen_ = false;
};

} // namespace quorel::host
