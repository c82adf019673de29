#pragma once

// The session that survives between runs: the secure-store item "session", the compact JSON
// of Session::toJson. Every window of the installation reads and writes the same item.

#include "core/secure_store.h"
#include "data/session/session.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace quorel {

/// The secure-store key of the stored session.
QString storedSessionKey();

/// The stored session, or none when there is none. Throws ApiError::format when the stored
/// text is not a session (the caller starts signed out).
QCoro::Task<std::optional<Session>> loadStoredSession(SecretStore store);

/// Like loadStoredSession, with any failure read as "none".
QCoro::Task<std::optional<Session>> loadStoredSessionOrNone(SecretStore store);

} // namespace quorel
