#pragma once

// What kind of window a window is, read from the arguments the host made it with.
//
// The main window has no arguments. An extra window gets "multi_window", its id and its own
// argument: "--quorel-room=<id>" (a room window) or "--quorel-miniapp=<base64url JSON>" (the
// mini-app window).

#include "core/scope.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorel {

/// This window's own arguments: the third entry alone when the list is "multi_window", id,
/// argument; otherwise the whole list.
QStringList windowArgs(const QStringList& arguments);

/// The room of the first "--quorel-room=" argument; none when its rest is not a decimal
/// integer, or when no argument has the prefix.
std::optional<qint64> roomWindowArg(const QStringList& arguments);

/// The launch text of the first "--quorel-miniapp=" argument (base64url, then UTF-8); none when
/// it does not decode or no argument has the prefix.
std::optional<QString> miniAppWindowArg(const QStringList& arguments);

/// The window argument that opens `room` in a room window.
QString roomWindowArgument(qint64 room);
/// The window argument that opens the mini-app window with `launchJson`.
QString miniAppWindowArgument(const QString& launchJson);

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
  /// The launch of the mini-app window (a JSON object's text).
  QString miniAppLaunch;

  bool isRoomWindow() const { return kind == Kind::Room; }
  bool isMain() const { return kind == Kind::Main; }

  /// Decides the role from the engine's argument list. A room argument wins; a mini-app
  /// argument counts only without one. `error` (when given) tells why a mini-app argument
  /// could not be used: it does not decode, or is not a JSON object; the role is then MiniApp
  /// with an empty launch, and the caller ends that window.
  static WindowRole fromArguments(const QStringList& arguments, QString* error = nullptr);
};

/// The window's role. The entry point fills it; unfilled, the window is the main window.
inline const Provider<WindowRole> windowRoleProvider{
    [](Scope&) { return std::make_unique<WindowRole>(); }, "windowRole"};

} // namespace quorel
