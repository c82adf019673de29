#pragma once

// DirectoryApi: the server's global directory of people, public rooms and bots, searched as the
// user types, and joining a public room found there (the joined room is stored in the account's
// cache).
//
//   DirectoryApi& directory = scope.read(directoryApiProvider);
//   const GlobalResults found = co_await directory.search(u"@news"_s, this);
//   const DirectoryRoomPage page = co_await directory.room(roomId, this);   // one public room
//   co_await directory.join(roomId, this);
//
// Every call throws ApiError; a reply that is not an object is ApiError::format here. Lists
// are read leniently: a missing or null list is empty, and an entry without an integer id (or a
// room of a type the search does not show) is left out.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quorel {

class ChatRepository;
class HttpClient;

/// A person or a bot of the directory.
struct DirectoryPerson
{
  qint64 id = 0;
  QString displayName = {};
  QString username = {};
  /// As the server sent it (may be server-relative); "" for none.
  QString avatarUrl = {};
  /// A badge code ("blue", "gold", ...); "" for none.
  QString verified = {};
  /// A bot the user has already started.
  bool started = false;

  bool operator==(const DirectoryPerson&) const = default;
  /// None without an integer `id`.
  static std::optional<DirectoryPerson> fromJson(const QJsonValue& json);
};

/// A public channel or group of the directory.
struct DirectoryRoom
{
  qint64 id = 0;
  /// "channel" or "group".
  QString type = {};
  QString name = {};
  QString username = {};
  QString avatarUrl = {};
  QString verified = {};
  QString businessBadge = {};
  qint64 memberCount = 0;
  /// The user is a member already.
  bool member = false;
  /// A person's personal channel.
  bool personal = false;

  bool operator==(const DirectoryRoom&) const = default;
  /// None without an integer `id`, or for a type other than "channel" and "group".
  static std::optional<DirectoryRoom> fromJson(const QJsonValue& json);
  /// What the room's public page is opened with (openPublicRoom).
  QJsonObject toItem() const;
};

/// GET /directory/rooms/<id>: one public room as the directory shows it to the account. Names,
/// handles and descriptions are the server's text, to be shown as plain text.
struct DirectoryRoomPage
{
  /// "channel", "group", "community", ...
  QString type = {};
  /// The account is already a member.
  bool member = false;
  QString name = {};
  QString username = {};
  /// As sent (relative to the server, or absolute); empty without a picture.
  QString avatarUrl = {};
  /// 0 when absent or not a whole number.
  qint64 memberCount = 0;
  /// A person's personal channel.
  bool personal = false;
  QString description = {};

  /// Requires an object; every member is optional, and one of the wrong type counts as absent.
  static DirectoryRoomPage fromJson(const QJsonValue& json);
};

/// GET /search/global: the directory's answer to one query.
struct GlobalResults
{
  QList<DirectoryPerson> users;
  QList<DirectoryRoom> rooms;
  QList<DirectoryPerson> bots;

  bool operator==(const GlobalResults&) const = default;
  /// The reply must be an object; its lists are read leniently.
  static GlobalResults fromJson(const QJsonValue& json);
};

class DirectoryApi
{
public:
  /// The repository that keeps a joined room (none: it is not stored).
  using Store = std::function<ChatRepository*()>;

  explicit DirectoryApi(HttpClient& http, Store store = {});

  // `owner`: its destruction cancels the request (the caller resumes with a cancellation).
  /// The query goes as typed ("+", "&", "#" and "%" included).
  QCoro::Task<GlobalResults> search(const QString& query, QObject* owner = nullptr);
  QCoro::Task<DirectoryRoomPage> room(qint64 roomId, QObject* owner = nullptr);
  /// POST /directory/rooms/<id>/join, then the room is read again and stored.
  QCoro::Task<> join(qint64 room, QObject* owner = nullptr);

private:
  HttpClient& http_;
  Store store_;
};

/// The window's DirectoryApi on its API client, storing into the signed-in account's
/// repository.
extern const Provider<DirectoryApi> directoryApiProvider;

} // namespace quorel
