#include "net/api_client.h"

#include "account/session_notifier.h"
#include "net/auth_interceptor.h"
#include "net/pids/pid_interceptor.h"

namespace quorel {

std::unique_ptr<HttpClient> makeApiClient(SessionNotifier& session, Pids& pids, Clock& clock)
{
  const QString server = session.session() ? session.session()->server : QString();
  auto client = std::make_unique<HttpClient>(
      clock, HttpClient::Settings{.baseUrl = server + QStringLiteral("/api/v1")});
  client->addInterceptor(std::make_shared<PidInterceptor>(pids));
  client->addInterceptor(std::make_shared<AuthInterceptor>(session, server));
  return client;
}

const Provider<HttpClient> apiClientProvider{
    [](Scope& scope) {
      SessionNotifier& session = scope.read(sessionProvider);
      std::unique_ptr<HttpClient> client =
          makeApiClient(session, scope.read(pidsProvider), scope.read(clockProvider));
      // Rebuilt when the server changes: queued, so that a request of this client that led
      // to the change (a refused refresh signs out) is not torn down under its own feet.
      QObject::connect(
          &session, &SessionNotifier::serverChanged, client.get(),
          [&scope] { scope.invalidate(apiClientProvider); }, Qt::QueuedConnection);
      return client;
    },
    "apiClient"};

} // namespace quorel
