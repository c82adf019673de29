#pragma once

// The application's chat picker: the "Forward to" panel over the whole window, in which the
// user ticks chats and presses "Send". It only chooses; the caller decides what is sent.
//
//   std::optional<QList<qint64>> rooms = co_await pickChatsToSend(scope);
//   if (rooms) ...   // in the order they were ticked; none when the panel was closed
//   co_await pickChatsToSend(scope, QSet<QString>{u"users"_s, u"bots"_s});   // only these kinds
//   co_await pickChatsToSend(scope, std::nullopt, roomId);   // a chat's messages: closes when it
//   locks
//
// The kinds are those of chatpicker::chatKind: "users", "groups", "channels" and "bots".

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace quorel {

/// The chosen room ids in the order they were ticked, or none when closed without "Send".
/// Without `allow` every kind of chat is offered; with it, only chats of those kinds. `from`: the
/// chat whose messages are sent (0: none); the panel does not open while it counts as locked,
/// and closes (none chosen) as soon as it locks.
QCoro::Task<std::optional<QList<qint64>>>
pickChatsToSend(Scope& scope, std::optional<QSet<QString>> allow = std::nullopt, qint64 from = 0);

/// Hands this picker to the buttons of bots' keyboards (every window; once at start).
void offerPickerToKeyboards();

} // namespace quorel
