#include "chat/api/users_api.h"

#include "chat/api/api_reply.h"
#include "net/api_client.h"
#include "net/http_client.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QString attachMenuPath(qint64 bot)
{
  return u"/attach-menu/"_s + QString::number(bot);
}

} // namespace

AttachMenuBot AttachMenuBot::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"attachment-menu bot");
  return {.added = json::isTrue(o, u"added"),
          .name = json::optText(o, u"name"),
          .botId = json::optNullableInteger(o, u"bot_id"),
          .url = json::optText(o, u"url")};
}

UsersApi::UsersApi(HttpClient& http)
    : http_(http)
{}

QCoro::Task<AttachMenuBot> UsersApi::attachMenuBot(qint64 bot, QObject* owner)
{
  return api::readReply(http_.get(attachMenuPath(bot), {.owner = owner}), &AttachMenuBot::fromJson);
}

QCoro::Task<> UsersApi::addToAttachMenu(qint64 bot, QObject* owner)
{
  return api::ignoreReply(http_.put(attachMenuPath(bot),
                                    OrderedJson::object().insert("added", true), {.owner = owner}));
}

const Provider<UsersApi> usersApiProvider{
    [](Scope& s) { return std::make_unique<UsersApi>(s.read(apiClientProvider)); }, "usersApi"};

} // namespace quorel
