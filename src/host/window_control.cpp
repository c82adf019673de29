/*
 * Carries out calls from the window channel on a QWindow that may vanish at any time, and reports
 * when that window stops being full screen. The handler looks up controller and window afresh for
 * each call and passes null when either is gone, so the overrides it reaches use window_
 * unchecked. News travels the other way through stateChanged.
 */
#include "host/window_control.h"

using namespace Qt::StringLiterals;

namespace quorel::host {

WindowController::WindowController(MethodChannel& channel)
    : QObject(&channel)
    , channel_(&channel)
{
  channel.setHandler(
      [self = QPointer<WindowController>(this)](const QString& method, const QVariant& argument) {
        // The handler holds the controller weakly, so self is tested before window_ is read
        // through it.
        WindowControl* control = self && self->window_ ? self.data() : nullptr;
        return handleWindowCall(control, method, argument);
      });
}

void WindowController::setWindow(QWindow* window)
{
  // Otherwise the previous window would go on triggering stateChanged.
  if (window_)
    window_->disconnect(this);
  window_ = window;
  // Seeded from the current state, so a window that is already full screen still reports its exit.
  wasFullScreen_ = window && window->windowStates().testFlag(Qt::WindowFullScreen);
  if (window)
    connect(window, &QWindow::windowStateChanged, this, &WindowController::stateChanged);
}

void WindowController::stateChanged()
{
  if (!window_)
    return;
  const bool fullScreen = window_->windowStates().testFlag(Qt::WindowFullScreen);
  const bool left = wasFullScreen_ && !fullScreen;
  wasFullScreen_ = fullScreen;
  if (left && channel_)
    channel_->send(u"fullScreenExited"_s);
}

void WindowController::setTitle(const QString& title)
{
  window_->setTitle(title);
}

void WindowController::close()
{
  window_->close();
}

bool WindowController::isFullScreen() const
{
  return window_->windowStates().testFlag(Qt::WindowFullScreen);
}

void WindowController::setFullScreen(bool on)
{
  Qt::WindowStates states = window_->windowStates();
  states.setFlag(Qt::WindowFullScreen, on);
  // Window states are combinable flags: minimized is cleared here, while others such as maximized
  // are kept.
  states.setFlag(Qt::WindowMinimized, false);
  window_->setWindowStates(states);
  if (!window_->isVisible())
    window_->setVisible(true);
}

void WindowController::minimize()
{
  // Adds to the present flags, so bringToFront, which removes only this one, restores a full
  // screen window as full screen.
  window_->setWindowStates(window_->windowStates() | Qt::WindowMinimized);
}

void WindowController::activate()
{
  bringToFront(window_);
}

void WindowController::bringToFront(QWindow* window)
{
  if (!window)
    return;
  if (window->windowStates().testFlag(Qt::WindowMinimized))
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
  if (!window->isVisible())
    window->setVisible(true);
  window->raise();
  window->requestActivate();
}

} // namespace quorel::host
