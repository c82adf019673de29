/*
 * Sends the room requests over the HTTP client and turns the replies into records. Most calls pass
 * the client's parsed JSON through api::readReply or api::ignoreReply. Joining a room and the two
 * tabs calls build an HttpRequest and use send() instead, because they also need the reply's raw
 * bytes. A joined room is handed to the repository that the store callback returns, if there is
 * one; no other call here touches that repository.
 */
#include "chat/api/rooms_api.h"

#include "chat/api/api_reply.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "net/api_client.h"
#include "net/http_client.h"
#include "net/json_read.h"
#include "net/json_text.h"

using namespace Qt::StringLiterals;

namespace quorel {

// Fails when the reply is no object or has no integer "id"; a missing "member" reads as false. The
// whole object is kept in `record`, so the other members stay available without being checked
// here.
InvitePreview InvitePreview::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"invite");
  return {.id = json::requireInteger(o, u"id"), .member = json::isTrue(o, u"member"), .record = o};
}

// Only a reply that is no object fails. A "type" that is absent or not text becomes nullopt, an
// "owner_id" that is no exact integer leaves ownerId empty, and a "category" that is not text
// becomes "".
RoomPreview RoomPreview::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"room preview");
  const QJsonValue type = o.value(u"type");
  return {.type = type.isString() ? std::optional<QString>(type.toString()) : std::nullopt,
          .personal = json::isTrue(o, u"personal"),
          .ownerId = json::exactInteger(o.value(u"owner_id")),
          .category = o.value(u"category").toString(),
          .record = o};
}

RoomsApi::RoomsApi(HttpClient& http, Store store)
    : http_(http)
    , store_(std::move(store))
{}

// The callback holds a QPointer, so it returns null once the repository is destroyed, and a later
// join is then simply not stored.
RoomsApi::RoomsApi(ChatRepository& repository)
    : http_(repository.api())
    , store_([repo = QPointer<ChatRepository>(&repository)] { return repo.data(); })
{}

QCoro::Task<InvitePreview> RoomsApi::invitePreview(const QString& key, QObject* owner)
{
  // The key comes from a link someone shared: it stays one segment of the path.
  return api::readReply(http_.get(u"/invites/"_s + pathSegment(key), {.owner = owner}),
                        &InvitePreview::fromJson);
}

namespace {

// Both parameters are taken by value so that they live in the coroutine's frame while the request
// is pending. The QPointer turns null if the repository goes away in the meantime.
QCoro::Task<qint64> storeJoined(QCoro::Task<HttpResponse> request, QPointer<ChatRepository> store)
{
  HttpResponse response = co_await std::move(request);
  const QJsonObject record = json::object(response.json, u"room record");
  // Read before the store is touched: a reply without an integer id throws here and nothing is
  // written to the cache.
  const qint64 id = json::requireInteger(record, u"id");
  // The record keeps the server's member order in the cache.
  if (store && !store->isDisposed())
    co_await store->storeRoom(record, json::ReceivedText(std::move(response.body)));
  // Reached with or without a repository, so the caller gets the id even when the room was not
  // stored. When it is stored, the write has finished by now.
  co_return id;
}

} // namespace

// This is no coroutine itself: `key` is copied into the path before the call returns, so the
// caller's string need not outlive it. The store is asked for its repository now, not when the
// reply arrives; an empty store callback is never called and gives null.
QCoro::Task<qint64> RoomsApi::joinInvite(const QString& key, QObject* owner)
{
  HttpRequest request;
  request.method = "POST";
  request.path = u"/invites/"_s + pathSegment(key) + u"/join"_s;
  request.owner = owner;
  return storeJoined(http_.send(std::move(request)),
                     QPointer<ChatRepository>(store_ ? store_() : nullptr));
}

QCoro::Task<RoomPreview> RoomsApi::roomPreview(qint64 room, QObject* owner)
{
  return api::readReply(
      http_.get(u"/rooms/"_s + QString::number(room) + u"/preview"_s, {.owner = owner}),
      &RoomPreview::fromJson);
}

QCoro::Task<QJsonObject> RoomsApi::federation(qint64 room, QObject* owner)
{
  return api::readReply(
      http_.get(u"/rooms/"_s + QString::number(room) + u"/federation"_s, {.owner = owner}),
      [](const QJsonValue& reply) { return json::object(reply, u"federation state"); });
}

QCoro::Task<> RoomsApi::acceptFederation(qint64 room, QObject* owner)
{
  return api::ignoreReply(http_.post(u"/rooms/"_s + QString::number(room) + u"/federation/accept"_s,
                                     {}, {.owner = owner}));
}

QCoro::Task<> RoomsApi::blockFederation(qint64 room, QObject* owner)
{
  return api::ignoreReply(http_.post(u"/rooms/"_s + QString::number(room) + u"/federation/block"_s,
                                     {}, {.owner = owner}));
}

QCoro::Task<> RoomsApi::setFeedOnly(qint64 room, bool feedOnly, QObject* owner)
{
  return api::ignoreReply(http_.patch(u"/rooms/"_s + QString::number(room) + u"/prefs"_s,
                                      feedOnlyBody(feedOnly), {.owner = owner}));
}

// The notify level always goes along with the flag, so moving a channel back to the chats sets
// "all", whatever level it had before.
OrderedJson RoomsApi::feedOnlyBody(bool feedOnly)
{
  return OrderedJson::object()
      .insert(u"feed_only"_s, feedOnly)
      .insert(u"notify_level"_s, feedOnly ? u"none"_s : u"all"_s);
}

namespace {

// Shared by tabs() and arrangeTabs(), so both accept the same replies. The object and the text
// come from one response; the text is the body as received, not the object written out again.
QCoro::Task<RoomTabsAnswer> roomTabsAnswerOf(QCoro::Task<HttpResponse> request)
{
  const HttpResponse response = co_await std::move(request);
  if (!response.json.isObject())
    throw ApiError::format(u"room tabs are not an object"_s);
  // (Built before the co_return: GCC 12 destroys a braced temporary there twice.)
  RoomTabsAnswer answer;
  answer.object = response.json.toObject();
  answer.text = QString::fromUtf8(response.body);
  co_return answer;
}

} // namespace

QCoro::Task<RoomTabsAnswer> RoomsApi::tabs(qint64 room, QObject* owner)
{
  HttpRequest request;
  request.path = u"/rooms/"_s + QString::number(room) + u"/tabs"_s;
  request.owner = owner;
  return roomTabsAnswerOf(http_.send(std::move(request)));
}

QCoro::Task<RoomTabsAnswer> RoomsApi::arrangeTabs(qint64 room, QList<RoomTabPlace> tabs,
                                                  QObject* owner)
{
  HttpRequest request;
  request.method = "PUT";
  request.path = u"/rooms/"_s + QString::number(room) + u"/tabs"_s;
  request.json = arrangeTabsBody(tabs);
  request.owner = owner;
  return roomTabsAnswerOf(http_.send(std::move(request)));
}

OrderedJson RoomsApi::arrangeTabsBody(const QList<RoomTabPlace>& tabs)
{
  // Starts as an array so that no tabs still give a list. One tab with bot 5, an empty title and
  // not hidden gives {"tabs": [{"bot_id": 5, "title": "", "hidden": false}]}; the empty title is
  // sent, not left out.
  OrderedJson list = OrderedJson::array();
  for (const RoomTabPlace& tab : tabs) {
    list.append(OrderedJson::object()
                    .insert(u"bot_id"_s, tab.botId)
                    .insert(u"title"_s, tab.title)
                    .insert(u"hidden"_s, tab.hidden));
  }
  return OrderedJson::object().insert(u"tabs"_s, std::move(list));
}

// The store callback keeps a reference to the scope, so the scope must outlive the RoomsApi made
// here. The repository is read again for each join, and it may be null, in which case the room is
// not stored.
const Provider<RoomsApi> roomsApiProvider{
    [](Scope& s) {
      // The repository is looked up when a room is joined, not here: reading the rooms' API
      // builds no repository.
      return std::make_unique<RoomsApi>(s.read(apiClientProvider), [&s]() -> ChatRepository* {
        const AccountRepository& account = s.read(repositoryProvider);
        return account.get();
      });
    },
    "roomsApi"};

} // namespace quorel
