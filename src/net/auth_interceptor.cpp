/*
 * Puts the session's token on requests and answers a 401 by refreshing and sending again. Both
 * coroutines compare the request's origin with the session's server before and after they wait for
 * the session, because another session may be in place when they resume.
 */
#include "net/auth_interceptor.h"

#include "account/session_notifier.h"
#include "net/http_client.h"

namespace quorel {

namespace {

bool sameOrigin(const QUrl& a, const QUrl& b)
{
  return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
         a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

QByteArray bearer(const Session& s)
{
  return QByteArrayLiteral("Bearer ") + s.accessToken.toUtf8();
}

const QByteArray kAuthorization = QByteArrayLiteral("Authorization");

} // namespace

AuthInterceptor::AuthInterceptor(SessionNotifier& session, QString server)
    : session_(&session)
    , server_(std::move(server))
{}

bool AuthInterceptor::goesTo(const HttpRequest& request, const QString& server) const
{
  if (server.isEmpty())
    return false;
  // A relative path has no host of its own, so the client's server address stands in for it.
  if (!request.path.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
    return !server_.isEmpty() && sameOrigin(QUrl(server_), QUrl(server));
  return sameOrigin(QUrl(request.path), QUrl(server));
}

QString AuthInterceptor::retriedKey()
{
  return QStringLiteral("retried");
}

QCoro::Task<> AuthInterceptor::onRequest(HttpRequest& request)
{
  const QPointer<SessionNotifier> session = session_;
  if (!session)
    co_return;
  // Leaves before fresh(), so a request to another origin neither starts a refresh nor has its
  // headers changed.
  if (session->session() && !goesTo(request, session->session()->server))
    co_return;
  // Throws the refresh's error (no connection, ...): the request fails with it.
  const std::optional<Session> fresh = co_await session->fresh();
  if (fresh && goesTo(request, fresh->server))
    request.setHeader(kAuthorization, bearer(*fresh));
  else
    request.removeHeader(kAuthorization);
}

QCoro::Task<std::optional<HttpResponse>>
AuthInterceptor::onError(const ApiError& error, HttpRequest& request, HttpClient& client)
{
  if (error.kind() != ApiError::Kind::BadResponse || error.status() != 401 ||
      request.extra.value(retriedKey()).toBool())
    co_return std::nullopt;
  const QPointer<SessionNotifier> session = session_;
  const QPointer<HttpClient> replayVia(&client);
  if (!session || (session->session() && !goesTo(request, session->session()->server)))
    co_return std::nullopt;

  const std::optional<Session> refreshed = co_await session->refresh();
  if (!refreshed || !goesTo(request, refreshed->server))
    co_return std::nullopt; // refused: signed out; the caller gets the 401
  // The client may have been destroyed while the refresh ran.
  if (!replayVia)
    throw ApiError::cancelled();
  // Set before sending, because send() runs the interceptors again and a second 401 would come
  // back to this method.
  request.extra.insert(retriedKey(), true);
  request.setHeader(kAuthorization, bearer(*refreshed));
  co_return co_await replayVia->send(request);
}

} // namespace quorel
