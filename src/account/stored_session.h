#pragma once

// The session that survives between runs: the secure-store item "session", the compact JSON
// of Session::toJson. Every window of the installation reads and writes the same item.

#include "account/session.h"
#include "platform/secure_store.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace quorel {

/// The secure-store key of the stored session.
QString storedSessionKey();

/// The stored session, or none when there is none. Throws ApiError::format when the stored
/// text is not a session (the caller starts signed out), SecureStoreError when the credential
/// store could not be asked (locked or missing: there may be a session it cannot give).
QCoro::Task<std::optional<Session>> loadStoredSession(SecureStore store);

/// What a window starts with: the stored session, or none and whether that is because the
/// credential store could not be asked (locked or missing) rather than nothing being stored.
struct StartSession
{
  std::optional<Session> session;
  bool unread = false;
};

/// The stored session for a window's start; never fails (a stored text that is not a session
/// is none, a credential store that cannot be asked is none and `unread`). Failures are logged.
QCoro::Task<StartSession> loadStartSession(SecureStore store);

/// Like loadStoredSession, with any failure read as "none".
QCoro::Task<std::optional<Session>> loadStoredSessionOrNone(SecureStore store);

} // namespace quorel
