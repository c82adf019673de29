#pragma once

// The presses of bots' buttons this window waits on an answer for. A bot answers a callback or
// game press later, over the realtime link (a "callback.answer" frame); such a frame may carry
// a link to open or a mini app to launch, and only an answer to a press made here, by the bot
// whose button it was, may do that. Any other answer shows its text alone.
//
//   BotPresses& presses = scope.read(botPressesProvider);
//   const quint64 press = presses.pressed(botId);   // before the press's request
//   ...                                              // the request
//   presses.ended(press);                            // answers are still taken a while
//
//   if (presses.takeAnswer(answerBot)) openTheLink(); // the notification layer
//
// A press is waited on from its start until kAnswerGraceMs after its request ended (the answer
// may come just after the reply), on the window's clock. An answer that acts takes its press:
// one press opens at most one link or app. An answer that names its bot is matched to a press
// of that bot only; one that names none (a plain link) to any press waited on.

#include "base/clock.h"
#include "base/scope.h"

#include <QObject>

#include <optional>
#include <vector>

namespace quorel {

class BotPresses : public QObject
{
  Q_OBJECT
public:
  /// How long after its request ended a press still takes its answer.
  static constexpr qint64 kAnswerGraceMs = 5'000;

  explicit BotPresses(Clock& clock, QObject* parent = nullptr);

  /// A press of a button of the bot `botId` starts; gives its ticket.
  quint64 pressed(qint64 botId);
  /// The request of the press `ticket` ended (either way).
  void ended(quint64 ticket);
  /// An answer of `botId` (none: the answer names no bot) may act: a press of that bot is
  /// waited on. That press is taken.
  bool takeAnswer(std::optional<qint64> botId);

  /// Presses waited on now (tests).
  int waiting();

private:
  struct Press
  {
    quint64 ticket = 0;
    qint64 botId = 0;
    /// The monotonic time its request ended; none while it runs.
    std::optional<qint64> endedAt;
  };
  void forgetOld();

  Clock& clock_;
  std::vector<Press> presses_;
  quint64 nextTicket_ = 0;
};

/// The window's presses.
extern const Provider<BotPresses> botPressesProvider;

} // namespace quorel
