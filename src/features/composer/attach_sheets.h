#pragma once

// The attachment menu's sheet that asks in which chat to open a bot's app.
//
//   std::optional<qint64> room = co_await pickAttachChat(scope, bot, {u"users"_s});
//
// A bottom sheet 70 % of the window high: the fitting chats of the chats list (never the
// bot's own), "Nothing found" without any; a row answers its room, closing otherwise none.

#include "base/scope.h"
#include "chat/api/users_api.h"

#include <QCoro/QCoroTask>
#include <QSet>

#include <optional>

namespace quorel {

QCoro::Task<std::optional<qint64>> pickAttachChat(Scope& scope, AttachMenuBot bot,
                                                  QSet<QString> requested);

} // namespace quorel
