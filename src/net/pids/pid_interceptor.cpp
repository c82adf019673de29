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

} // namespace quorel
