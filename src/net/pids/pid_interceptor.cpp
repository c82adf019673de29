#include "net/pids/pid_interceptor.h"

namespace quorel {

QCoro::Task<> PidInterceptor::onRequest(HttpRequest& request)
{
  if (pids_) {
    const QString path = pids_->apiPath(request.path);
    if (request.json)
      request.json = pids_->apiBody(request.path, *request.json);
    request.path = path;
  }
  co_return;
}

void PidInterceptor::onResponse(const HttpRequest&, HttpResponse& response)
{
  if (pids_ && (response.json.isObject() || response.json.isArray()))
    pids_->learn(response.json);
}

bool PidInterceptor::needsJson(const QByteArray& body) const
{
  // Pids::learn takes public ids only from members whose names hold "pid" (user_pid,
  // room_pid, home_pid, author_pid, ...) and posts and products only beside a "code". A body
  // without either teaches nothing, unless a name spells one with escapes: an escaped ASCII
  // letter is always "\u00" and two hex digits.
  return pids_ && (body.contains("pid") || body.contains("code") || body.contains("\\u00"));
}

} // namespace quorel
