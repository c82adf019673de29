#pragma once

// What kind of window a window is, read from the arguments the host made it with (see
// shell/windows/window_args.h): the main window, a room window or the mini-app window.

#include "base/scope.h"
#include "shell/windows/mini_app_launch.h"
#include "shell/windows/window_args.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorel {

/// The kind of this window, fixed at start.
struct WindowRole
{
  enum class Kind
  {
    Main,
    Room,
    MiniApp
  };
  Kind kind = Kind::Main;
  /// The room of a room window.
  qint64 roomId = 0;
  /// The launch of the mini-app window; none when its argument is unusable.
  std::optional<MiniAppLaunch> miniAppLaunch;

  bool isRoomWindow() const { return kind == Kind::Room; }
  bool isMain() const { return kind == Kind::Main; }

  /// Decides the role from the engine's argument list. A room argument wins; a mini-app
  /// argument counts only without one. `error` (when given) tells why a mini-app argument
  /// could not be used: it does not decode, is not a JSON object or not a launch; the role is
  /// then MiniApp with no launch, and the caller ends that window.
  static WindowRole fromArguments(const QStringList& arguments, QString* error = nullptr);
};

/// The window's role. The entry point fills it; unfilled, the window is the main window.
extern const Provider<WindowRole> windowRoleProvider;

} // namespace quorel
