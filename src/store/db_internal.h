#pragma once

// Internals of the account cache that tests and benchmarks look at. Application code has no
// use for anything here.

#include "store/watch.h"

#include <functional>

namespace quorel::db::detail {

/// A steady clock shared by the database threads and the watches, in nanoseconds.
qint64 steadyNs();

/// Counters of a watch.
struct WatchProbe
{
  /// Results delivered so far.
  static int deliveries(const WatchBase& w) { return w.deliveries_; }
  /// Nanoseconds from the commit that caused the latest result to its delivery; 0 for the
  /// first result.
  static qint64 latencyNs(const WatchBase& w) { return w.latencyNs_; }
};

/// Waits until every database thread whose AppDb is gone has ended (each finishes the jobs
/// issued before its AppDb went, then closes its file). False on time-out. Runs by itself at
/// the end of the application.
bool waitForAbandonedWorkers(int timeoutMs);

/// Runs on the database thread between the two reads of watchMessages, when set.
extern std::function<void()> betweenMessageReads;

} // namespace quorel::db::detail
