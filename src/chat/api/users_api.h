#pragma once

// UsersApi: other users, one request at a time: their records, look-ups, blocking, notes,
// reports, the account's contacts and the bots of the attachment menu. Nothing here touches the
// cache.
//
//   UsersApi& users = scope.read(usersApiProvider);
//   const AttachMenuBot bot = co_await users.attachMenuBot(botId, this);
//
// Every call throws ApiError; a reply of the wrong shape is ApiError::format here.

#include "base/scope.h"
#include "chat/api/stories_api.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include <optional>

namespace quorel {

class Clock;
class HttpClient;

/// A bot of the attachment menu (an entry of GET /attach-menu, or GET /attach-menu/<bot>).
struct AttachMenuBot
{
  /// The account has added it to its attachment menu.
  bool added = false;
  QString name;
  /// The bot the app belongs to; none when the server does not say.
  std::optional<qint64> botId;
  QString url;
  /// The bot's picture and its menu icon (a picture or an SVG), made absolute.
  std::optional<QString> avatarUrl;
  std::optional<QString> iconUrl;
  /// The kinds of chat its app works in ("users", "bots", "groups", "channels", "self");
  /// entries that are numbers count as their text.
  QStringList chats;

  /// `absolute` makes the server's relative links absolute (ChatRepository::absolute); without
  /// it links stay as sent. "username" and "side_menu" are accepted and not used.
  static AttachMenuBot fromJson(const QJsonValue& json,
                                const std::function<QString(const QString&)>& absolute = {});
};

/// A user's record (GET /users/<id>, and the entries of look-ups).
struct UserRecord
{
  qint64 id = 0;
  /// The record as the server sent it (display_name, username, avatar_url, bot_info, ...).
  QJsonObject record;

  /// Requires an integer `id`.
  static UserRecord fromJson(const QJsonValue& json);
};

/// GET /users/<id>/channel: a person's public channel as a viewer sees it (and GET
/// /me/channel: the account's own).
struct ChannelInfo
{
  /// The channel's room; none when the person has no channel.
  std::optional<qint64> roomId;
  qint64 followers = 0;
  qint64 posts = 0;
  /// How many the person follows.
  qint64 followingCount = 0;
  /// The viewer follows the channel.
  bool following = false;

  static ChannelInfo fromJson(const QJsonValue& json);
};

class UsersApi
{
public:
  explicit UsersApi(HttpClient& http);

  // `owner`: its destruction cancels the request (the caller resumes with a cancellation).
  QCoro::Task<UserRecord> user(qint64 userId, QObject* owner = nullptr);
  /// GET /users?q=: the users the text finds, never `self` (the account's own user); entries
  /// without an integer id are left out.
  QCoro::Task<QList<UserRecord>> searchUsers(const QString& query, qint64 self,
                                             QObject* owner = nullptr);
  /// GET /directory/users?q=: the public directory, bots included (200 at most); entries
  /// without an integer id are left out.
  QCoro::Task<QList<UserRecord>> directoryUsers(const QString& query, QObject* owner = nullptr);
  QCoro::Task<> setBlocked(qint64 userId, bool blocked, QObject* owner = nullptr);
  QCoro::Task<> setUserNote(qint64 userId, const QString& note, QObject* owner = nullptr);
  /// Reports the user; `room` and `seq` name the message reported, when there is one.
  QCoro::Task<> report(qint64 userId, const QString& subject, const QString& reason,
                       std::optional<qint64> room = {}, std::optional<qint64> seq = {},
                       QObject* owner = nullptr);

  /// POST /contacts: adds a phone number to the account's contacts on the server under `name`
  /// (which may be empty).
  QCoro::Task<> addContact(const QString& phone, const QString& name, QObject* owner = nullptr);

  /// The person's public channel.
  QCoro::Task<ChannelInfo> userChannel(qint64 userId, QObject* owner = nullptr);
  /// GET /users/<id>/stories: the person's current stories, in the server's order, as a list or
  /// as the list "stories" of an object. Links are made absolute with `link`; a missing date is
  /// `clock`'s time when the reply is read. One story of the wrong shape fails them all.
  QCoro::Task<QList<StoryItem>> userStories(qint64 userId, MediaLink link, const Clock& clock,
                                            QObject* owner = nullptr);
  /// GET /users/<id>/common-groups: the ids of its `rooms` list, in the server's order (an
  /// absent list gives none; entries that are not whole numbers are left out).
  QCoro::Task<QList<qint64>> commonGroups(qint64 userId, QObject* owner = nullptr);
  /// GET /me/channel: the account's own channel (no room id while it has none).
  QCoro::Task<ChannelInfo> myChannel(QObject* owner = nullptr);
  /// POST /me/channel: makes the account's channel, under its own username (no body) or under
  /// `username`, which then becomes the account's.
  QCoro::Task<ChannelInfo> createMyChannel(std::optional<QString> username = {},
                                           QObject* owner = nullptr);

  QCoro::Task<AttachMenuBot> attachMenuBot(qint64 bot, QObject* owner = nullptr);
  /// GET /attach-menu: the bots of the account's attachment menu, in the server's order;
  /// every entry needs an integer "bot_id" (ApiError::format otherwise).
  QCoro::Task<QList<AttachMenuBot>> attachMenu(std::function<QString(const QString&)> absolute,
                                               QObject* owner = nullptr);
  /// PUT /attach-menu/<bot> {"added": added}.
  QCoro::Task<> setInAttachMenu(qint64 bot, bool added, QObject* owner = nullptr);
  /// Adds the bot's app to the account's attachment menu.
  QCoro::Task<> addToAttachMenu(qint64 bot, QObject* owner = nullptr);

private:
  HttpClient& http_;
};

extern const Provider<UsersApi> usersApiProvider;

} // namespace quorel
