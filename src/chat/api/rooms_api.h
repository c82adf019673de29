#pragma once

// RoomsApi: what the server tells of rooms one request at a time: invite links, the public
// preview of a room, a room's sharing with another organisation and moving a channel between
// the chats list and the Explore feed. A room the account joins is stored in the account's
// cache.
//
//   RoomsApi& rooms = scope.read(roomsApiProvider);
//   const InvitePreview preview = co_await rooms.invitePreview(key, this);
//   const qint64 room = co_await rooms.joinInvite(key, this);
//
// Every call throws ApiError; a reply of the wrong shape is ApiError::format here.

#include "base/ordered_json.h"
#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace quorel {

class ChatRepository;
class HttpClient;

/// GET /invites/<key>: the room an invite link leads to.
struct InvitePreview
{
  qint64 id = 0;
  /// The account is a member already.
  bool member = false;
  /// The record as the server sent it (name, type, member_count, description, ...).
  QJsonObject record;

  /// Requires an integer `id`.
  static InvitePreview fromJson(const QJsonValue& json);
};

/// GET /rooms/<id>/preview: what the router needs of a room the account may not be in.
struct RoomPreview
{
  std::optional<QString> type;
  bool personal = false;
  std::optional<qint64> ownerId;
  /// The room's topic in Explore; "" when the answer has none.
  QString category;
  /// The record as the server sent it (name, member, member_count, username, rules, ...).
  QJsonObject record;

  static RoomPreview fromJson(const QJsonValue& json);
};

/// The answer of GET or PUT /rooms/<id>/tabs: the object, and its text as it came (kept as the
/// room's copy of its tabs).
struct RoomTabsAnswer
{
  QJsonObject object;
  QString text;
};

/// One tab of a new arrangement: the bot, the chat's own title for it ("" for none) and whether
/// the chat hides it.
struct RoomTabPlace
{
  qint64 botId = 0;
  QString title;
  bool hidden = false;
};

class RoomsApi
{
public:
  /// The repository that keeps the rooms the account joins, asked for when one is joined
  /// (none, or none given: they are not stored).
  using Store = std::function<ChatRepository*()>;

  explicit RoomsApi(HttpClient& http, Store store = {});
  /// A RoomsApi storing into `repository`.
  explicit RoomsApi(ChatRepository& repository);

  // `owner`: its destruction cancels the request (the caller resumes with a cancellation).
  QCoro::Task<InvitePreview> invitePreview(const QString& key, QObject* owner = nullptr);
  /// Joins through an invite link; the joined room is stored, its id returned.
  QCoro::Task<qint64> joinInvite(const QString& key, QObject* owner = nullptr);
  QCoro::Task<RoomPreview> roomPreview(qint64 room, QObject* owner = nullptr);

  /// GET /rooms/<id>/federation: how the room is shared with other organisations' servers, as
  /// the server sent it (`shared`, `servers`, `host`, `ended`, `request`); it must be an object.
  QCoro::Task<QJsonObject> federation(qint64 room, QObject* owner = nullptr);
  /// Answers a first message from a person of another organisation in the room: POST
  /// /rooms/<id>/federation/accept, without a body; the reply is not read.
  QCoro::Task<> acceptFederation(qint64 room, QObject* owner = nullptr);
  /// POST /rooms/<id>/federation/block: the person may no longer write or invite.
  QCoro::Task<> blockFederation(qint64 room, QObject* owner = nullptr);

  /// PATCH /rooms/<id>/prefs with feedOnlyBody: a channel whose posts only show in the Explore
  /// feed (true), or one back in the chats list (false). The room list is the caller's to read
  /// again.
  QCoro::Task<> setFeedOnly(qint64 room, bool feedOnly, QObject* owner = nullptr);
  /// {"feed_only": feedOnly, "notify_level": "none" in the feed, "all" back in the chats}.
  static OrderedJson feedOnlyBody(bool feedOnly);

  /// GET /rooms/<id>/tabs: the bots' tabs of the room; the answer must be an object.
  QCoro::Task<RoomTabsAnswer> tabs(qint64 room, QObject* owner = nullptr);
  /// PUT /rooms/<id>/tabs with arrangeTabsBody: the room's tabs in this order, every one of them;
  /// the answer is that of tabs().
  QCoro::Task<RoomTabsAnswer> arrangeTabs(qint64 room, QList<RoomTabPlace> tabs,
                                          QObject* owner = nullptr);
  /// {"tabs": [{"bot_id", "title", "hidden"}, ...]}, members in that order.
  static OrderedJson arrangeTabsBody(const QList<RoomTabPlace>& tabs);

private:
  HttpClient& http_;
  Store store_;
};

/// The window's RoomsApi on its API client, storing into the signed-in account's repository.
extern const Provider<RoomsApi> roomsApiProvider;

} // namespace quorel
