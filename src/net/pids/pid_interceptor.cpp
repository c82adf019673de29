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

namespace {

/// Whether `tail` (a name's end, its closing quote included) is somewhere followed by a colon
/// after JSON's space, as a member's name is. A text that only mentions it answers false.
bool endsAName(const QByteArray& body, QByteArrayView tail)
{
  for (qsizetype at = body.indexOf(tail); at >= 0; at = body.indexOf(tail, at + 1)) {
    qsizetype i = at + tail.size();
    while (i < body.size() &&
           (body[i] == ' ' || body[i] == '\t' || body[i] == '\n' || body[i] == '\r'))
      ++i;
    if (i < body.size() && body[i] == ':')
      return true;
  }
  return false;
}

} // namespace

bool PidInterceptor::needsJson(const QByteArray& body) const
{
  // Pids::learn takes public ids only from members whose names end in "pid" (user_pid,
  // room_pid, home_pid, author_pid, ...) and posts and products only beside a member "code". A
  // body without such a name teaches nothing, unless a name spells one with escapes: an escaped
  // ASCII letter is always "\u00" and two hex digits.
  return pids_ &&
         (endsAName(body, "pid\"") || endsAName(body, "\"code\"") || body.contains("\\u00"));
}

} // namespace quorel
