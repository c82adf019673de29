#pragma once

// How screens read the account's cache and the repository's in-memory state. Each provider
// is rebuilt with repositoryProvider; without a repository it yields its empty state.
//
//   Watched<QList<db::Room>>& rooms = scope.read(roomsProvider);
//   if (rooms.watch())
//     rooms.watch()->subscribe(model, [model](const QList<db::Room>& r) { model->reset(r); });
//
//   std::shared_ptr<TypingState> typing = scope.read(typingProvider, roomId);
//   connect(typing.get(), &TypingState::changed, ...);   // typing->users()
//
// Keyed providers (one room, one user, who types in one room, a user's server profile) hand
// out one shared object per key while someone holds it. The unread total over the chats list
// is `totalUnreadProvider` (account/total_unread.h), which follows the account slot the
// repository fills.

#include "base/scope.h"
#include "chat/repository_provider.h"
#include "store/watch.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <memory>

namespace quorel {

/// A watched query, or none without a repository (a stream that never delivers).
template <typename T> class Watched
{
public:
  explicit Watched(std::unique_ptr<db::Watch<T>> watch = {})
      : watch_(std::move(watch))
  {}
  db::Watch<T>* watch() const { return watch_.get(); }

private:
  std::unique_ptr<db::Watch<T>> watch_;
};

/// Who is typing in one room (the ids in the order they started); changed() on every change.
class TypingState : public QObject
{
  Q_OBJECT
public:
  TypingState(ChatRepository* repo, qint64 roomId);
  /// False without a repository: nothing is ever delivered.
  bool hasValue() const { return repo_ != nullptr; }
  QList<qint64> users() const;

signals:
  void changed();

private:
  QPointer<ChatRepository> repo_;
  qint64 roomId_;
};

/// A user's record from the server (GET /users/{id}), fetched again whenever the user's
/// presence changes.
class UserProfile : public QObject
{
  Q_OBJECT
public:
  UserProfile(ChatRepository* repo, qint64 userId);
  ~UserProfile() override;

  bool isLoading() const { return loading_; }
  /// The record; empty until the first reply.
  const QJsonObject& value() const { return value_; }
  /// Why the latest fetch failed ("signed out" without a repository); empty after a success.
  const QString& error() const { return error_; }
  /// Fetches the record again (after a change made elsewhere, such as a block); the kept one
  /// stays until the answer.
  void refresh();

signals:
  void changed();

private:
  QCoro::Task<> fetch();

  QPointer<ChatRepository> repo_;
  qint64 userId_;
  std::unique_ptr<db::Watch<std::optional<db::User>>> user_;
  std::optional<bool> online_;
  bool fetched_ = false;
  quint64 generation_ = 0;
  bool loading_ = false;
  QJsonObject value_;
  QString error_;
};

extern const Provider<Watched<QList<db::Room>>> roomsProvider;
/// The same rooms with only the columns a list of rooms reads (db::roomListColumns).
extern const Provider<Watched<QList<db::Room>>> roomListProvider;
extern const Provider<Watched<QList<db::Room>>> allRoomsProvider;
extern const FamilyProvider<Watched<std::optional<db::Room>>, qint64> roomProvider;
extern const FamilyProvider<Watched<std::optional<db::User>>, qint64> userProvider;
extern const FamilyProvider<TypingState, qint64> typingProvider;
extern const FamilyProvider<UserProfile, qint64> profileProvider;

} // namespace quorel
