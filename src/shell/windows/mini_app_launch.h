#pragma once

// The launch of a mini app, as it crosses windows, and its opening: the launch goes to the one
// mini-app window (started when none runs).
//
//   openMiniApp(scope, {.botId = 9, .url = u"https://shop.example/app"_s, .from = u"link"_s});

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace quorel {

struct MiniAppLaunch
{
  qint64 botId = 0;
  QString url;
  QString botName;
  std::optional<qint64> roomId;
  /// "inline_button", "keyboard", "menu", "link", "inline", "attach", "side_menu" or "tab".
  QString from = QStringLiteral("inline_button");
  QString startParam{};
  QString buttonText{};

  /// The JSON text of the launch (every key, "room_id" null when none).
  QString toJson() const;
};

/// Hands the launch to the mini-app window; false when it could not (logged, never thrown).
QCoro::Task<bool> openMiniApp(Scope& scope, MiniAppLaunch launch);

} // namespace quorel
