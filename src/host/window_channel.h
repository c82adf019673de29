#pragma once

// The window channel ("quorel/window") and the multi-window channel ("quorel/multi_window")
// of every window, over small interfaces that the host implements with real windows and
// tests with fakes.

#include "base/method_channel.h"

#include <QList>
#include <QString>

namespace quorel::host {

inline const QString kDefaultTitle = QStringLiteral("Quorel");

/// What the window channel does to its window.
class WindowControl
{
public:
  virtual ~WindowControl() = default;
  virtual void setTitle(const QString& title) = 0;
  /// Closes the window as its close button does (the main window may only hide).
  virtual void close() = 0;
  virtual bool isFullScreen() const = 0;
  virtual void setFullScreen(bool on) = 0;
  virtual void minimize() = 0;
  /// Restores it when minimised, shows it, raises it and asks for focus.
  virtual void activate() = 0;
};

/// One call on "quorel/window". `window` is null once the window is gone: every call then
/// does nothing and answers null.
MethodResult handleWindowCall(WindowControl* window, const QString& method,
                              const QVariant& argument);

/// An extra window the host has created.
struct ExtraWindowInfo
{
  qint64 id = 0;
  QString argument;
};

/// What the multi-window channel asks of the host.
class WindowService
{
public:
  virtual ~WindowService() = default;
  /// The open extra windows, oldest first.
  virtual QList<ExtraWindowInfo> extraWindows() const = 0;
  /// Creates an extra window, visible at once, whose view starts with the arguments
  /// "multi_window", its id and `argument`. Gives its id, or -1 when it could not be made.
  virtual qint64 createWindow(const QString& argument) = 0;
  /// Brings the extra window `id` to the front; false when there is none.
  virtual bool showWindow(qint64 id) = 0;
};

/// One call on "quorel/multi_window":
///   "windows"        -> list of {"id": integer, "argument": string}, oldest first
///   "create" string  -> the new window's id, or null when it could not be made (a missing or
///                       mistyped argument is "")
///   "show" integer   -> null; brings that window to the front (an unknown id does nothing)
MethodResult handleMultiWindowCall(WindowService& service, const QString& method,
                                   const QVariant& argument);

} // namespace quorel::host
