#pragma once

// The window's API client: the HTTP client of the signed-in account.
//
//   HttpClient& api = scope.read(apiClientProvider);
//   const QJsonValue me = co_await api.get(u"/me"_s);
//
// Its base address is the session's server + "/api/v1" ("/api/v1" alone while signed out);
// every request runs through the public-id step (Pids) and then the authentication step
// (bearer token, one refresh and replay on 401). A new client is built when the session's
// server changes (sign-in to another server, sign-out), not when tokens or the profile change.
// The old one is disposed on the next turn of the event loop; its running requests end with
// a cancellation.

#include "base/clock.h"
#include "base/scope.h"
#include "net/http_client.h"

#include <memory>

namespace quorel {

class SessionNotifier;
class Pids;

/// Builds an API client for the current session with the window's interceptors.
std::unique_ptr<HttpClient> makeApiClient(SessionNotifier& session, Pids& pids, Clock& clock);

extern const Provider<HttpClient> apiClientProvider;

} // namespace quorel
