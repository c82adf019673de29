#pragma once

// The account's personal channel (its "main channel"): its room, made when the account has
// none.
//
//   const std::optional<qint64> room = co_await ensureMyChannel(scope, QPointer(page));
//   if (!room) co_return;   // none, cancelled, or failed (the toast said so)
//
// 1. GET /me/channel: a channel the account has is answered at once, nothing shown.
// 2. Otherwise, while `context` is still there: with a username, POST /me/channel; without
//    one, the dialog asking for an ID (NewMainChannel) makes it, or is cancelled (none, no
//    toast).
// 3. The toast "Your public channel is made ...", the rooms list refreshed, the room answered.
// Any failure answers none with "Something went wrong" (while `context` is there). Never throws.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <optional>

namespace quorel {

QCoro::Task<std::optional<qint64>> ensureMyChannel(Scope& scope, QPointer<QObject> context);

} // namespace quorel
