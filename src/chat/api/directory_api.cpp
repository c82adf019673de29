#include "chat/api/directory_api.h"

#include "chat/api/api_reply.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "chat/request_parts.h"
#include "net/api_client.h"
#include "net/http_client.h"
#include "net/json_read.h"

#include <QJsonArray>
#include <QPointer>
#include <QSet>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// A member that should be a text: "" when it is absent, null or of another type.
QString textOf(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  return v.isString() ? v.toString() : QString();
}

/// The entries of a list member; a missing, null or non-list member is an empty list.
QJsonArray listOf(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  return v.isArray() ? v.toArray() : QJsonArray();
}

/// Each entry read by `read`; entries it refuses and repeated ids are left out.
template <typename Record, typename Read> QList<Record> readEach(const QJsonArray& list, Read read)
{
  QList<Record> out;
  QSet<qint64> seen;
  for (const QJsonValue entry : list) {
    std::optional<Record> r = read(entry);
    if (r && !seen.contains(r->id)) {
      seen.insert(r->id);
      out.append(std::move(*r));
    }
  }
  return out;
}

} // namespace

std::optional<DirectoryPerson> DirectoryPerson::fromJson(const QJsonValue& json)
{
  if (!json.isObject())
    return std::nullopt;
  const QJsonObject o = json.toObject();
  const std::optional<qint64> id = json::exactInteger(o.value("id"_L1));
  if (!id)
    return std::nullopt;
  return DirectoryPerson{.id = *id,
                         .displayName = textOf(o, "display_name"_L1),
                         .username = textOf(o, "username"_L1),
                         .avatarUrl = textOf(o, "avatar_url"_L1),
                         .verified = textOf(o, "verified"_L1),
                         .started = json::isTrue(o, "started"_L1)};
}

std::optional<DirectoryRoom> DirectoryRoom::fromJson(const QJsonValue& json)
{
  if (!json.isObject())
    return std::nullopt;
  const QJsonObject o = json.toObject();
  const std::optional<qint64> id = json::exactInteger(o.value("id"_L1));
  const QString type = textOf(o, "type"_L1);
  if (!id || (type != u"channel" && type != u"group"))
    return std::nullopt;
  return DirectoryRoom{.id = *id,
                       .type = type,
                       .name = textOf(o, "name"_L1),
                       .username = textOf(o, "username"_L1),
                       .avatarUrl = textOf(o, "avatar_url"_L1),
                       .verified = textOf(o, "verified"_L1),
                       .businessBadge = textOf(o, "business_badge"_L1),
                       .memberCount = json::exactInteger(o.value("member_count"_L1)).value_or(0),
                       .member = json::isTrue(o, "member"_L1),
                       .personal = json::isTrue(o, "personal"_L1)};
}

QJsonObject DirectoryRoom::toItem() const
{
  return {{u"id"_s, id},         {u"type"_s, type},
          {u"name"_s, name},     {u"username"_s, username},
          {u"member"_s, member}, {u"personal"_s, personal}};
}

GlobalResults GlobalResults::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"search results");
  return {.users = readEach<DirectoryPerson>(listOf(o, "users"_L1), &DirectoryPerson::fromJson),
          .rooms = readEach<DirectoryRoom>(listOf(o, "rooms"_L1), &DirectoryRoom::fromJson),
          .bots = readEach<DirectoryPerson>(listOf(o, "bots"_L1), &DirectoryPerson::fromJson)};
}

DirectoryApi::DirectoryApi(HttpClient& http, Store store)
    : http_(http)
    , store_(std::move(store))
{}

QCoro::Task<GlobalResults> DirectoryApi::search(const QString& query, QObject* owner)
{
  QUrlQuery q;
  requests::addText(q, u"q"_s, query);
  return api::readReply(http_.get(u"/search/global"_s, {.query = std::move(q), .owner = owner}),
                        &GlobalResults::fromJson);
}

namespace {

QCoro::Task<> joinAndStore(QCoro::Task<QJsonValue> request, qint64 room,
                           QPointer<ChatRepository> store)
{
  co_await std::move(request);
  if (store && !store->isDisposed())
    co_await store->refreshRoom(room);
}

} // namespace

DirectoryRoomPage DirectoryRoomPage::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"directory room");
  const auto text = [&o](QLatin1StringView key) {
    const QJsonValue v = o.value(key);
    return v.isString() ? v.toString() : QString();
  };
  return {.type = text("type"_L1),
          .member = json::isTrue(o, u"member"),
          .name = text("name"_L1),
          .username = text("username"_L1),
          .avatarUrl = text("avatar_url"_L1),
          .memberCount = json::exactInteger(o.value(u"member_count")).value_or(0),
          .personal = json::isTrue(o, u"personal"),
          .description = text("description"_L1)};
}

QCoro::Task<DirectoryRoomPage> DirectoryApi::room(qint64 roomId, QObject* owner)
{
  return api::readReply(
      http_.get(u"/directory/rooms/"_s + QString::number(roomId), {.owner = owner}),
      &DirectoryRoomPage::fromJson);
}

QCoro::Task<> DirectoryApi::join(qint64 room, QObject* owner)
{
  return joinAndStore(
      http_.post(u"/directory/rooms/"_s + QString::number(room) + u"/join"_s, {}, {.owner = owner}),
      room, QPointer<ChatRepository>(store_ ? store_() : nullptr));
}

const Provider<DirectoryApi> directoryApiProvider{
    [](Scope& s) {
      // The repository is looked up when a room is joined: reading this builds none.
      return std::make_unique<DirectoryApi>(s.read(apiClientProvider), [&s]() -> ChatRepository* {
        const AccountRepository& account = s.read(repositoryProvider);
        return account.get();
      });
    },
    "directoryApi"};

} // namespace quorel
