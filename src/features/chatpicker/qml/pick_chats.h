#pragma once

// The application's chat picker: the "Forward to" panel over the whole window, in which the
// user ticks chats and presses "Send". It only chooses; the caller decides what is sent.
//
//   std::optional<QList<qint64>> rooms = co_await pickChatsToSend(scope);
//   if (rooms) ...   // in the order they were ticked; none when the panel was closed

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

namespace quorel {

QCoro::Task<std::optional<QList<qint64>>> pickChatsToSend(Scope& scope);

} // namespace quorel
