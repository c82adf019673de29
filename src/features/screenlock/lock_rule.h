#pragma once

// When the screen lock closes again, and how long the keypad waits after wrong passcodes. Pure
// rules over numbers, so they are tested without a clock:
//
//   lockDue(5, 300'000);     // away exactly 5 minutes: locks
//   lockDue(0, 2'000);       // "Immediately", but away only 2 s: does not
//   lockWaitAfter(6);        // 60'000 ms

#include <QtGlobal>

namespace quorel {

/// Whether an absence of `awayMs` locks the program with "Lock after" at `lockAfterMinutes`: at
/// least that many minutes and more than 2 seconds. A negative setting counts as 0.
bool lockDue(int lockAfterMinutes, qint64 awayMs);

/// Misses in a row the keypad takes before it waits.
inline constexpr int kFreeMisses = 4;
/// The longest wait.
inline constexpr qint64 kLongestLockWaitMs = 5 * 60 * 1000;

/// How long the keypad waits after `misses` wrong passcodes in a row: nothing for the first
/// four, 30 s after the fifth, doubling with every further miss, at most 5 minutes.
qint64 lockWaitAfter(int misses);

} // namespace quorel
