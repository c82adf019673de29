#include "chat/repository_provider.h"

#include "account/account_slot.h"
#include "account/session_notifier.h"
#include "base/clock.h"
#include "chat/api/account_api.h"
#include "chat/secret/secret.h"
#include "media/video_facility.h"
#include "net/api_client.h"
#include "platform/push_messaging.h"
#include "platform/push_service.h"
#include "platform/secure_store.h"

#include "chat/lock_state.h"
#include "net/json_read.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// The access token of a fresh session of the account `server` and `id`; none when signed out
/// or when the window went on to another account (its repository is about to go).
QCoro::Task<std::optional<QString>> freshToken(QPointer<SessionNotifier> session, QString server,
                                               qint64 id)
{
  if (!session)
    co_return std::nullopt;
  const std::optional<Session> fresh = co_await session->fresh();
  if (!fresh || fresh->server != server || fresh->profile.id != id)
    co_return std::nullopt;
  co_return fresh->accessToken;
}

/// A token in place of `refused`, which the realtime endpoint refused: the session's current
/// one when it changed meanwhile (a request's refresh, another window), else a refreshed one.
/// None when the refresh was refused (the window is then signed out) or the window went on to
/// another account.
QCoro::Task<std::optional<QString>> renewedToken(QPointer<SessionNotifier> session, QString server,
                                                 qint64 id, QString refused)
{
  if (!session)
    co_return std::nullopt;
  const std::optional<Session>& now = session->session();
  if (!now || now->server != server || now->profile.id != id)
    co_return std::nullopt;
  if (now->accessToken != refused) {
    QCoro::Task<std::optional<QString>> current = freshToken(session, server, id);
    co_return co_await std::move(current);
  }
  const std::optional<Session> renewed = co_await session->refresh();
  if (!renewed || renewed->server != server || renewed->profile.id != id)
    co_return std::nullopt;
  co_return renewed->accessToken;
}

/// GET /me: the profile goes to the session; a failure is ignored.
QCoro::Task<> refreshProfile(QPointer<SessionNotifier> session, QPointer<ChatRepository> repo)
{
  try {
    const Profile me = co_await AccountApi(repo->api()).me(repo.data());
    if (session && repo && !repo->isDisposed())
      session->updateProfile(me);
  } catch (...) {
  }
}

/// The Saved Messages room, made sure of at sign-in; its id and failure are of no interest.
QCoro::Task<> ensureSavedRoom(QPointer<ChatRepository> repo)
{
  try {
    co_await repo->savedRoom();
  } catch (...) {
  }
}

QCoro::Task<> registerWith(QPointer<ChatRepository> repo, QString platform, QString token)
{
  if (repo && !repo->isDisposed())
    co_await AccountApi(repo->api()).registerPush(platform, token, repo.data());
}

std::unique_ptr<AccountRepository> buildRepository(Scope& scope, SessionNotifier& notifier,
                                                   HttpClient& api, Clock& clock,
                                                   const QString& key)
{
  const Session session = *notifier.session();
  auto repo = std::make_unique<ChatRepository>(
      std::make_unique<db::AppDb>(session.databaseName()), api, session.server,
      [notifier = QPointer<SessionNotifier>(&notifier), server = session.server,
       id = session.profile.id] { return freshToken(notifier, server, id); },
      session.profile.id, clock);
  repo->realtime().setTokenRenewal([notifier = QPointer<SessionNotifier>(&notifier),
                                    server = session.server,
                                    id = session.profile.id](QString refused) {
    return renewedToken(notifier, server, id, std::move(refused));
  });
  repo->start();
  const QPointer<ChatRepository> guard(repo.get());
  ignoreFailure(notifier.refreshInfo());
  refreshProfile(&notifier, guard);
  ignoreFailure(repo->refreshLocks());
  ignoreFailure(repo->refreshProtectedBots());
  // Chats opened with their code lock again once the application goes to the background.
  relockInBackground(repo.get());
  if (!session.profile.isGuest)
    ensureSavedRoom(guard);
  repo->setSecrets(std::make_unique<secret::SecretStore>(*repo, scope.read(secureStoreProvider),
                                                         scope.read(sharedPrefsProvider).store,
                                                         notifier.deviceId()));
  repo->setVideoFacility(&scope.read(videoFacilityProvider));
  auto push = std::make_unique<PushService>(
      [guard](QString platform, QString token) {
        return registerWith(guard, std::move(platform), std::move(token));
      },
      scope.read(pushMessagingProvider), clock);
  ignoreFailure(push->start());
  return std::make_unique<AccountRepository>(key, std::move(repo), std::move(push),
                                             scope.read(accountSlotProvider));
}

} // namespace

AccountRepository::AccountRepository(QString key, std::unique_ptr<ChatRepository> repository,
                                     std::unique_ptr<PushService> push, AccountSlot& slot)
    : key_(std::move(key))
    , repository_(std::move(repository))
    , push_(std::move(push))
    , slot_(&slot)
{
  slot.set(&repository_->db(), &repository_->realtime());
}

AccountRepository::~AccountRepository()
{
  if (slot_ && repository_ && slot_->db() == &repository_->db())
    slot_->set(nullptr, nullptr);
  if (push_)
    push_->dispose();
  if (repository_)
    repository_->dispose();
}

QString AccountRepository::keyOf(const SessionNotifier& session)
{
  const std::optional<Session>& s = session.session();
  if (!s)
    return {};
  return s->server + u"|"_s + QString::number(s->profile.id);
}

const Provider<AccountRepository> repositoryProvider{
    [](Scope& scope) {
      SessionNotifier& session = scope.read(sessionProvider);
      HttpClient& api = scope.read(apiClientProvider);
      Clock& clock = scope.read(clockProvider);
      const QString key = AccountRepository::keyOf(session);
      std::unique_ptr<AccountRepository> holder =
          key.isEmpty() ? std::make_unique<AccountRepository>()
                        : buildRepository(scope, session, api, clock, key);
      // Another account or server (or none): a new repository, on the next turn of the
      // event loop so that nothing is torn down under the change's own feet.
      QObject::connect(
          &session, &SessionNotifier::changed, holder.get(),
          [&scope, &session, key] {
            if (AccountRepository::keyOf(session) != key)
              scope.invalidate(repositoryProvider);
          },
          Qt::QueuedConnection);
      return holder;
    },
    "repository"};

const Provider<ConnectionState> connectionProvider{
    [](Scope& scope) {
      ChatRepository* repo = scope.read(repositoryProvider).get();
      return std::make_unique<ConnectionState>(repo ? &repo->realtime() : nullptr,
                                               scope.read(clockProvider));
    },
    "connection"};

} // namespace quorel
