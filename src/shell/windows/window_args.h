#pragma once

// The arguments of a window. The host starts an extra window with "multi_window", the
// window's id and the window's own argument; the main window has none. A window's own
// argument is one of
//
//   --quorel-room=<room id in decimal>                a room window
//   --quorel-miniapp=<base64url, padded, of the UTF-8 JSON of a launch>
//                                                     the mini-app window, with that launch

#include <QString>
#include <QStringList>

#include <optional>

namespace quorel {

/// This window's own arguments: the third entry alone for an extra window (a list of at
/// least three starting with "multi_window"), else the whole list.
QStringList windowArgs(const QStringList& arguments);

/// The room of the first "--quorel-room=" argument; none when its rest is no decimal integer
/// (later arguments are not looked at) or there is none.
std::optional<qint64> roomWindowArg(const QStringList& ownArguments);

/// The launch text of the first "--quorel-miniapp=" argument; none when it does not decode
/// (base64url, then UTF-8) or there is none.
std::optional<QString> miniAppWindowArg(const QStringList& ownArguments);

/// The own argument of the window of `roomId`.
QString roomWindowArgument(qint64 roomId);
/// The own argument of the mini-app window opened with `launchJson`.
QString miniAppWindowArgument(const QString& launchJson);

} // namespace quorel
