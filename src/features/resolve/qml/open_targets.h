#pragma once

// Opening people and rooms from anywhere in the main window.
//
//   co_await openPerson(scope, userId, this);   // the direct chat, else the profile
//   openPublicRoom(scope, roomMap);             // the chat of a member, else the room's page
//
// Both navigate only while `context` (the calling screen) is still alive.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>

namespace quorel {

/// Opens the direct chat with `user` (Saved Messages for oneself) and goes to it. A refusal
/// (403) goes to the person's page; any other failure is a toast: the sentence of a federation
/// code (chat::fedProblem), else "Something went wrong". Never throws.
QCoro::Task<> openPerson(Scope& scope, qint64 user, QPointer<QObject> context);

/// Goes to "/rooms/<id>" when `room`'s `member` is true, else to the preview of a group or a
/// channel ("/preview/<id>"), else (a person's channel, a community, a room of no known type) to
/// the room's public page.
void openPublicRoom(Scope& scope, const QJsonObject& room);

/// Asks the user in a yes/no dialog over the window; false when dismissed.
QCoro::Task<bool> confirmInWindow(Scope& scope, QString message, QString confirmText);

} // namespace quorel
