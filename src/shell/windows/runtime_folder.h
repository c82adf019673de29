#pragma once

// The private per-user folder of the running program: the host's instance lock and socket,
// and the sockets between the application's windows, live there and nowhere else.
//
//   $XDG_RUNTIME_DIR/quorel    (Qt's own 0700 runtime folder when the variable is unset)
//
// The folder is made 0700 when missing and must belong to us; group and other rights found on
// it are taken away.

#include <QString>

namespace quorel {

/// The folder, or empty when it cannot be made private.
QString privateRuntimeFolder();

/// Whether this process holds the one-per-user instance lock. The host sets it when it takes
/// the lock, before any window starts; only that process serves the main window's socket.
void setHoldsInstanceLock(bool held);
bool holdsInstanceLock();

} // namespace quorel
