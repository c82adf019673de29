#pragma once

// The launch of a mini app, as it crosses windows, and its opening: the launch goes to the one
// mini-app window (started when none runs).
//
//   openMiniApp(scope, {.botId = 9, .url = u"https://shop.example/app"_s,
//                       .from = MiniAppFrom::link});
//
// Its JSON form is a wire format shared by both ends of the mini-app window's socket and by
// that window's argument: seven members in a fixed order, `room_id` null when there is no
// chat, empty texts written as "".

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace quorel {

/// Where a mini app was opened, in wire order.
enum class MiniAppFrom
{
  inlineButton,
  keyboard,
  menu,
  link,
  inline_,
  attach,
  sideMenu,
  tab,
};

/// "inline_button", "keyboard", "menu", "link", "inline", "attach", "side_menu" or "tab".
QString miniAppFromWire(MiniAppFrom from);
/// The first value whose wire name is `wire`; `inlineButton` when none is.
MiniAppFrom miniAppFromOfWire(QStringView wire);
/// "MiniAppFrom." and the value's name ("MiniAppFrom.inlineButton"), for logs.
QString miniAppFromText(MiniAppFrom from);

struct MiniAppLaunch
{
  qint64 botId = 0;
  QString url;
  QString botName;
  std::optional<qint64> roomId;
  MiniAppFrom from = MiniAppFrom::inlineButton;
  QString startParam{};
  QString buttonText{};

  /// The compact JSON text of the launch: bot_id, url, bot_name, room_id (null when none),
  /// from, start_param, button_text, in that order.
  QByteArray toJson() const;
  /// The launch of a decoded JSON object; none when `bot_id` is not an integer, `url` not a
  /// text, or a present member has the wrong type (a number for a text, a text for
  /// `room_id`). Missing or null texts are empty; an unknown `from` is `inlineButton`.
  static std::optional<MiniAppLaunch> fromJson(const QJsonObject& object);
  /// The same, from JSON text (none when it is no object).
  static std::optional<MiniAppLaunch> fromJson(const QByteArray& text);

  bool operator==(const MiniAppLaunch&) const = default;
};

/// Hands the launch to the mini-app window; false when it could not (logged, never thrown).
QCoro::Task<bool> openMiniApp(Scope& scope, MiniAppLaunch launch);

} // namespace quorel
