#include "features/screenlock/lock_rule.h"

#include <algorithm>

namespace quorel {

bool lockDue(int lockAfterMinutes, qint64 awayMs)
{
  // Compared in microseconds, as the setting is minutes and the short guard is strict.
  const qint64 awayUs = awayMs * 1000;
  const qint64 afterUs = qint64(std::max(lockAfterMinutes, 0)) * 60'000'000;
  return awayUs >= afterUs && awayUs > 2'000'000;
}

qint64 lockWaitAfter(int misses)
{
  if (misses <= kFreeMisses)
    return 0;
  const int doublings = std::min(misses - kFreeMisses - 1, 10);
  return std::min(qint64(30'000) << doublings, kLongestLockWaitMs);
}

} // namespace quorel
