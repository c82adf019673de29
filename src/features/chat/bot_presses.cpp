/*
 * Tracks button presses in a vector ordered by their start, from press through the end of the
 * request to an answer or expiry. The public calls first or last drop the expired entries, so no
 * timer is needed, and an answer removes the press it is matched to.
 */
#include "features/chat/bot_presses.h"

#include <algorithm>

namespace quorel {

BotPresses::BotPresses(Clock& clock, QObject* parent)
    : QObject(parent)
    , clock_(clock)
{}

quint64 BotPresses::pressed(qint64 botId)
{
  forgetOld();
  // The first ticket is 1, so 0 is not handed out until the counter wraps.
  const quint64 ticket = ++nextTicket_;
  presses_.push_back(Press{ticket, botId, std::nullopt});
  return ticket;
}

void BotPresses::ended(quint64 ticket)
{
  for (Press& press : presses_) {
    // A second end of the same ticket does not extend its grace period.
    if (press.ticket == ticket && !press.endedAt)
      press.endedAt = clock_.monotonicMs();
  }
  forgetOld();
}

bool BotPresses::takeAnswer(std::optional<qint64> botId)
{
  forgetOld();
  // The oldest press first: answers come in the order of the presses they answer.
  const auto it = std::find_if(presses_.begin(), presses_.end(), [&botId](const Press& press) {
    return !botId || press.botId == *botId;
  });
  if (it == presses_.end())
    return false;
  presses_.erase(it);
  return true;
}

int BotPresses::waiting()
{
  forgetOld();
  return int(presses_.size());
}

void BotPresses::forgetOld()
{
  const qint64 now = clock_.monotonicMs();
  std::erase_if(presses_, [now](const Press& press) {
    // A press without an end time does not expire. One that ended at 1000 is still kept at 6000
    // and dropped at 6001.
    return press.endedAt && now - *press.endedAt > kAnswerGraceMs;
  });
}

const Provider<BotPresses> botPressesProvider{
    [](Scope& scope) { return std::make_unique<BotPresses>(scope.read(clockProvider)); },
    "botPresses"};

} // namespace quorel
