#pragma once

// What other screens do with a person or a bot: stop or restart a bot, and show a person's
// full profile.
//
//   co_await setBotStopped(scope, botId, false);   // unblocks the bot and sends it "/start"
//   showUserInfo(scope, userId);                   // the person's profile page

#include "base/scope.h"

#include <QCoro/QCoroTask>

namespace quorel {

/// A stopped bot is a blocked user: blocks or unblocks the bot, then has the bot's profile read
/// again. Restarting also sends "/start" into the direct chat with the bot (any failure of that
/// step is swallowed). A failure of the block itself reaches the caller.
QCoro::Task<> setBotStopped(QPointer<Scope> scope, qint64 botId, bool stopped);

/// Goes to the person's profile page (every route above the first closes).
void openPersonProfile(Scope& scope, qint64 userId);
/// The same as openPersonProfile.
void showUserInfo(Scope& scope, qint64 userId);

} // namespace quorel
