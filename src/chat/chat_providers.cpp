/*
 * Gives screens live views of the signed-in account through a scope. A provider's builder reads
 * the current repository and either wraps one of its database watches or builds an object that
 * listens to it. TypingState passes on the repository's typing signal for one room, while
 * UserProfile lets a database watch decide when to ask the server again and keeps the last good
 * record. Without a repository the builders still return an object, only an empty one.
 */
#include "chat/chat_providers.h"

#include "chat/api/users_api.h"
#include "net/api_error.h"

using namespace Qt::StringLiterals;

namespace quorel {

// ---- TypingState ----

TypingState::TypingState(ChatRepository* repo, qint64 roomId)
    : repo_(repo)
    , roomId_(roomId)
{
  if (!repo)
    return;
  // The repository reports typing in every room through this one signal, so the handler drops the
  // other rooms. Having this as the context ends the connection together with the object.
  connect(repo, &ChatRepository::typingChanged, this, [this](qint64 room) {
    if (room == roomId_)
      emit changed();
  });
}

QList<qint64> TypingState::users() const
{
  return repo_ ? repo_->typingUsers(roomId_) : QList<qint64>();
}

// ---- UserProfile ----

UserProfile::UserProfile(ChatRepository* repo, qint64 userId)
    : repo_(repo)
    , userId_(userId)
{
  // Without a repository there is no watch and no fetch: loading_ stays false, the error can be
  // read at once and no changed() follows.
  if (!repo) {
    error_ = u"signed out"_s;
    return;
  }
  loading_ = true;
  // Only the presence of the user's row matters: each change fetches the record again.
  user_ = repo->db().watchUser(userId);
  user_->subscribe(this, [this](const std::optional<db::User>& row) {
    const std::optional<bool> online = row ? std::optional<bool>(row->online) : std::nullopt;
    // online_ starts as none, which is also what a missing row gives, so fetched_ is what lets the
    // first delivery through. After that, true to true is skipped and true to false fetches.
    if (fetched_ && online == online_)
      return;
    fetched_ = true;
    online_ = online;
    fetch();
  });
}

UserProfile::~UserProfile() = default;

void UserProfile::refresh()
{
  if (repo_)
    fetch();
}

QCoro::Task<> UserProfile::fetch()
{
  // Numbers this fetch: if fetch 2 starts while 1 still waits, the late answer of 1 finds
  // generation_ at 2 and is dropped.
  const quint64 generation = ++generation_;
  QPointer<UserProfile> self(this);
  QJsonObject value;
  QString error;
  try {
    if (!repo_)
      throw std::runtime_error("signed out");
    // The profile owns the request: it ends with it.
    const UserRecord user = co_await UsersApi(repo_->api()).user(userId_, this);
    value = user.record;
  } catch (const ApiError& e) {
    error = e.describe();
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  // self is tested first because generation_ is a member and may be read only while the profile
  // lives.
  if (!self || generation != generation_)
    co_return; // gone, or a newer fetch owns the result
  loading_ = false;
  // A failure keeps the last good record beside the new error; a success clears the error.
  value_ = error.isEmpty() ? value : value_;
  error_ = error;
  emit changed();
}

// ---- providers ----

namespace {

ChatRepository* repositoryOf(Scope& scope)
{
  return scope.read(repositoryProvider).get();
}

} // namespace

const Provider<Watched<QList<db::Room>>> roomsProvider{
    [](Scope& scope) {
      ChatRepository* repo = repositoryOf(scope);
      return std::make_unique<Watched<QList<db::Room>>>(repo ? repo->db().watchRooms() : nullptr);
    },
    "rooms"};

const Provider<Watched<QList<db::Room>>> roomListProvider{
    [](Scope& scope) {
      ChatRepository* repo = repositoryOf(scope);
      return std::make_unique<Watched<QList<db::Room>>>(repo ? repo->db().watchRoomList()
                                                             : nullptr);
    },
    "roomList"};

const Provider<Watched<QList<db::Room>>> allRoomsProvider{
    [](Scope& scope) {
      ChatRepository* repo = repositoryOf(scope);
      return std::make_unique<Watched<QList<db::Room>>>(repo ? repo->db().watchAllRooms()
                                                             : nullptr);
    },
    "allRooms"};

const FamilyProvider<Watched<std::optional<db::Room>>, qint64> roomProvider{
    [](Scope& scope, const qint64& roomId) {
      ChatRepository* repo = repositoryOf(scope);
      return std::make_unique<Watched<std::optional<db::Room>>>(repo ? repo->db().watchRoom(roomId)
                                                                     : nullptr);
    },
    "room"};

const FamilyProvider<Watched<std::optional<db::User>>, qint64> userProvider{
    [](Scope& scope, const qint64& userId) {
      ChatRepository* repo = repositoryOf(scope);
      return std::make_unique<Watched<std::optional<db::User>>>(repo ? repo->db().watchUser(userId)
                                                                     : nullptr);
    },
    "user"};

// A null repository is passed straight on, as TypingState handles it itself.
const FamilyProvider<TypingState, qint64> typingProvider{[](Scope& scope, const qint64& roomId) {
                                                           return std::make_unique<TypingState>(
                                                               repositoryOf(scope), roomId);
                                                         },
                                                         "typing"};

const FamilyProvider<UserProfile, qint64> profileProvider{[](Scope& scope, const qint64& userId) {
                                                            return std::make_unique<UserProfile>(
                                                                repositoryOf(scope), userId);
                                                          },
                                                          "profile"};

} // namespace quorel
