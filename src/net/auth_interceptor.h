#pragma once

// The authentication step of the API client: every request to the account's server carries
// "Authorization: Bearer <access token>" of a session whose token is good for another minute
// (SessionNotifier::fresh); a 401 refreshes the token once (joining a refresh already
// running) and replays the request. A replayed request is marked "retried" and is never
// replayed again. Requests to another origin never get the token, and neither do the relative
// requests of a client built for another server than the session's (a client that outlived a
// sign-in elsewhere).

#include "net/http_interceptor.h"

#include <QPointer>

namespace quorel {

class SessionNotifier;

class AuthInterceptor : public HttpInterceptor
{
public:
  /// `server` is the address the client's relative paths go to ("" while signed out).
  AuthInterceptor(SessionNotifier& session, QString server);

  QCoro::Task<> onRequest(HttpRequest& request) override;
  /// It reads no reply's body.
  bool needsJson(const QByteArray&) const override { return false; }
  QCoro::Task<std::optional<HttpResponse>> onError(const ApiError& error, HttpRequest& request,
                                                   HttpClient& client) override;

  /// The extra value that marks a replay.
  static QString retriedKey();

private:
  /// The request goes to `server`'s origin.
  bool goesTo(const HttpRequest& request, const QString& server) const;

  QPointer<SessionNotifier> session_;
  QString server_;
};

} // namespace quorel
