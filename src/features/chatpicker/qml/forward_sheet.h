#pragma once

// Forwarding messages: the chat picker opens, and the messages go to the chats ticked there.
//
//   const bool sent = co_await showForwardSheet(scope, roomId, {seq});

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QList>

namespace quorel {

/// Lets the user pick chats and forwards the messages `seqs` (ascending) of `fromRoom` to them.
/// True once the server took them; false when the picker was closed or the request failed.
QCoro::Task<bool> showForwardSheet(Scope& scope, qint64 fromRoom, QList<qint64> seqs);

} // namespace quorel
