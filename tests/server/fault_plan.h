#pragma once

// FaultPlan: a seeded schedule of network faults the loopback server consults for every HTTP
// request (TestServer::setFaultPlan) and a chat world for every realtime frame it sends.
//
//   FaultPlan plan(seed);
//   server.setFaultPlan(&plan);
//   ...
//   plan.setCalm(true);           // the network is calm: nothing more is injected
//   plan.schedule();              // what was injected: (step, fault), oldest first
//
// Every consultation is one step. A step draws from the seeded generator whatever happens, so
// a run with a limit (setLimit: no faults from that step on) makes the same draws as the full
// run up to the limit; re-running prefixes of one seed finds the shortest schedule that still
// fails. The timing of a run is not replayed, so a prefix is a strong hint, not a proof.

#include "test_server.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QRandomGenerator>
#include <QtCore/QString>

#include <functional>

namespace quorel::test {

class FaultPlan
{
public:
  enum class Fault
  {
    None,
    // HTTP
    ServerError, // 503, the handler does not run
    RateLimited, // 429 with Retry-After: 1, the handler does not run
    Conflict,    // an upload chunk answered 409 with the offset the server holds
    CutOff,      // the connection ends before any reply; the handler does not run
    LostReply,   // the handler runs (the change is made), then the reply is cut off
    Slow,        // the handler runs, the reply comes 200..1200 ms later
    // Realtime
    Replay,      // the frame goes, then an earlier frame of the room again
    Reorder,     // the frame is held back and goes after the next one
    Withhold,    // the frame never goes (the client repairs the gap)
    CloseSocket, // the frame goes, then every socket is closed cleanly
    DropSocket,  // the frame goes, then every connection is aborted
    ExpireToken, // tokens issued so far are refused from now on; sockets are closed
  };
  struct Step
  {
    int step = 0;
    Fault fault = Fault::None;
  };

  explicit FaultPlan(quint32 seed);

  /// Chance that a request (or a frame) gets a fault while the network is hostile.
  double requestRate = 0.12;
  double frameRate = 0.10;

  /// From step `limit` on nothing is injected (-1: no limit).
  void setLimit(int limit) { limit_ = limit; }
  int limit() const { return limit_; }
  /// A calm network: no step injects anything (steps are still counted).
  void setCalm(bool calm) { calm_ = calm; }
  bool calm() const { return calm_; }

  /// Requests answered as unreachable (the client is offline): the connection ends at once.
  /// Not a fault of the schedule.
  std::function<bool(const TestRequest&)> unreachable;
  /// Called before the handler of a request drawn Conflict (the world arranges the 409).
  std::function<void(const TestRequest&)> arrangeConflict;

  /// The reply to `request`: the handler's (`handle`), or a fault drawn for it.
  TestResponse answer(const TestRequest& request, const std::function<TestResponse()>& handle);
  /// The fault for the next realtime frame.
  Fault nextFrame();

  int steps() const { return step_; }
  QList<Step> schedule() const { return schedule_; }
  QHash<Fault, int> counts() const;
  int faultCount() const { return int(schedule_.size()); }
  static QString name(Fault fault);
  /// The schedule as text, "step:fault" separated by spaces (at most `max` entries).
  QString describe(int max = 60) const;

private:
  Fault draw(double rate, const QList<Fault>& kinds);

  QRandomGenerator rng_;
  int step_ = 0;
  int limit_ = -1;
  bool calm_ = false;
  int delayMs_ = 0; // of a Slow reply, drawn at every step
  QList<Step> schedule_;
};

} // namespace quorel::test
