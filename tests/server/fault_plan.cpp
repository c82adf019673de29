/*
 * Decides, one seeded step at a time, whether a request or a realtime frame suffers a fault.
 * Requests and frames share one generator and one step counter, so the order in which they arrive
 * settles which draw each gets. answer() turns the drawn fault into a reply by replacing, cutting
 * or delaying the handler's; nextFrame() only names the fault and leaves carrying it out to the
 * caller. Injected faults go into the schedule that counts() and describe() read.
 */
#include "fault_plan.h"

#include <QtCore/QJsonObject>

namespace quorel::test {

FaultPlan::FaultPlan(quint32 seed)
    : rng_(seed)
{}

FaultPlan::Fault FaultPlan::draw(double rate, const QList<Fault>& kinds)
{
  const int step = step_++;
  // Both draws happen at every step, so a limit or a calm network leaves the sequence alone.
  const double roll = rng_.generateDouble();
  const Fault kind = kinds.at(int(rng_.bounded(quint32(kinds.size()))));
  // bounded(1000) gives 0 to 999, so the delay is 200 to 1199 ms.
  delayMs_ = 200 + int(rng_.bounded(1000));
  // With a limit of 3, steps 0, 1 and 2 can still inject. The roll is below 1, so a rate of 0
  // never injects and a rate of 1 does at each step not calmed or limited.
  if (calm_ || (limit_ >= 0 && step >= limit_) || roll >= rate)
    return Fault::None;
  schedule_.append({step, kind});
  return kind;
}

TestResponse FaultPlan::answer(const TestRequest& request,
                               const std::function<TestResponse()>& handle)
{
  // Returns before draw(), so an offline request uses no step and later faults don't shift.
  if (unreachable && unreachable(request))
    return TestResponse::json(503, QJsonObject{}).cutOff(0);
  const bool chunk = request.method == "PATCH" && request.path.contains(QLatin1String("/uploads/"));
  // Repeated entries are weights: Slow is 2 of 6, or 2 of 8 for an upload chunk, where Conflict
  // also has 2 of 8.
  QList<Fault> kinds{Fault::ServerError, Fault::RateLimited, Fault::CutOff,
                     Fault::LostReply,   Fault::Slow,        Fault::Slow};
  if (chunk)
    kinds.append({Fault::Conflict, Fault::Conflict});
  switch (draw(requestRate, kinds)) {
  case Fault::ServerError:
    return TestResponse::error(503, QStringLiteral("unavailable"), QStringLiteral("Try later"));
  case Fault::RateLimited:
    return TestResponse::error(429, QStringLiteral("rate_limited"), QStringLiteral("Slow down"))
        .withRetryAfter(1);
  case Fault::CutOff:
    return TestResponse::json(503, QJsonObject{}).cutOff(0);
  case Fault::LostReply:
    return handle().cutOff(0);
  case Fault::Slow:
    return handle().withDelay(delayMs_);
  case Fault::Conflict:
    if (arrangeConflict)
      arrangeConflict(request);
    return handle();
  default:
    return handle();
  }
}

FaultPlan::Fault FaultPlan::nextFrame()
{
  static const QList<Fault> kinds{Fault::Replay,     Fault::Replay,     Fault::Reorder,
                                  Fault::Reorder,    Fault::Withhold,   Fault::CloseSocket,
                                  Fault::DropSocket, Fault::ExpireToken};
  return draw(frameRate, kinds);
}

QHash<FaultPlan::Fault, int> FaultPlan::counts() const
{
  QHash<Fault, int> out;
  for (const Step& s : schedule_)
    ++out[s.fault];
  return out;
}

QString FaultPlan::name(Fault fault)
{
  switch (fault) {
  case Fault::None:
    return QStringLiteral("none");
  case Fault::ServerError:
    return QStringLiteral("5xx");
  case Fault::RateLimited:
    return QStringLiteral("429");
  case Fault::Conflict:
    return QStringLiteral("409");
  case Fault::CutOff:
    return QStringLiteral("cut-off");
  case Fault::LostReply:
    return QStringLiteral("lost-reply");
  case Fault::Slow:
    return QStringLiteral("slow");
  case Fault::Replay:
    return QStringLiteral("replay");
  case Fault::Reorder:
    return QStringLiteral("reorder");
  case Fault::Withhold:
    return QStringLiteral("withhold");
  case Fault::CloseSocket:
    return QStringLiteral("close-socket");
  case Fault::DropSocket:
    return QStringLiteral("drop-socket");
  case Fault::ExpireToken:
    return QStringLiteral("expire-token");
  }
  return {};
}

QString FaultPlan::describe(int max) const
{
  QStringList parts;
  for (const Step& s : schedule_) {
    // With max 2 and five faults, two entries are followed by "... (3 more)".
    if (parts.size() >= max) {
      parts.append(QStringLiteral("... (%1 more)").arg(schedule_.size() - max));
      break;
    }
    parts.append(QStringLiteral("%1:%2").arg(s.step).arg(name(s.fault)));
  }
  return parts.join(QLatin1Char(' '));
}

} // namespace quorel::test
