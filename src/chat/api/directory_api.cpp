#include "chat/api/directory_api.h"

#include "chat/api/api_reply.h"
#include "net/api_client.h"
#include "net/http_client.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QString roomPath(qint64 roomId, QStringView tail = {})
{
  return u"/directory/rooms/"_s + QString::number(roomId) + tail.toString();
}

/// A member's text; none for anything else (a record of the wrong shape still shows).
QString textOf(const QJsonObject& o, QStringView key)
{
  const QJsonValue v = o.value(key);
  return v.isString() ? v.toString() : QString();
}

} // namespace

DirectoryRoom DirectoryRoom::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"directory room");
  return {.type = textOf(o, u"type"),
          .member = json::isTrue(o, u"member"),
          .name = textOf(o, u"name"),
          .username = textOf(o, u"username"),
          .avatarUrl = textOf(o, u"avatar_url"),
          .memberCount = json::exactInteger(o.value(u"member_count")).value_or(0),
          .personal = json::isTrue(o, u"personal"),
          .description = textOf(o, u"description")};
}

DirectoryApi::DirectoryApi(HttpClient& http)
    : http_(http)
{}

QCoro::Task<DirectoryRoom> DirectoryApi::room(qint64 roomId, QObject* owner)
{
  return api::readReply(http_.get(roomPath(roomId), {.owner = owner}), &DirectoryRoom::fromJson);
}

QCoro::Task<> DirectoryApi::join(qint64 roomId, QObject* owner)
{
  return api::ignoreReply(http_.post(roomPath(roomId, u"/join"), {}, {.owner = owner}));
}

const Provider<DirectoryApi> directoryApiProvider{
    [](Scope& s) { return std::make_unique<DirectoryApi>(s.read(apiClientProvider)); },
    "directoryApi"};

} // namespace quorel
