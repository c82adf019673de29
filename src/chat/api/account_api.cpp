#include "chat/api/account_api.h"

#include "chat/api/api_reply.h"
#include "chat/request_parts.h"
#include "chat/upload_form.h"
#include "net/api_client.h"
#include "net/http_client.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

Profile profileOf(const QJsonValue& reply)
{
  return Profile::fromJson(json::object(reply, u"profile"));
}

QCoro::Task<Profile> readProfile(QCoro::Task<HttpResponse> request)
{
  const HttpResponse response = co_await std::move(request);
  co_return profileOf(response.json);
}

} // namespace

Usage Usage::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"usage");
  return {.storageUsed = json::optInteger(o, "storage_used"_L1, 0),
          .storageLimit = json::optInteger(o, "storage_limit"_L1, 0),
          .uploadLimit = json::optInteger(o, "upload_limit"_L1, 0),
          .groupMembersLimit = json::optInteger(o, "group_members_limit"_L1, 0),
          .roomsLimit = json::optInteger(o, "rooms_limit"_L1, 0),
          .roomsCreated = json::optInteger(o, "rooms_created"_L1, 0)};
}

HandleCheck HandleCheck::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"handle check");
  HandleCheck out{.available = json::isTrue(o, u"available"), .reason = {}};
  if (!out.available) {
    out.reason = json::optText(o, u"reason");
    if (out.reason.isEmpty())
      out.reason = u"taken"_s;
  }
  return out;
}

AccountApi::AccountApi(HttpClient& http)
    : http_(http)
{}

QCoro::Task<Profile> AccountApi::me(QObject* owner)
{
  return api::readReply(http_.get(u"/me"_s, {.owner = owner}), &profileOf);
}

QCoro::Task<Profile> AccountApi::updateProfile(OrderedJson fields, QObject* owner)
{
  return api::readReply(http_.patch(u"/me"_s, std::move(fields), {.owner = owner}), &profileOf);
}

QCoro::Task<QJsonObject> AccountApi::personal(QObject* owner)
{
  return api::readReply(
      http_.get(u"/me/personal"_s, {.owner = owner}),
      [](const QJsonValue& reply) { return json::object(reply, u"personal details"); });
}

QCoro::Task<> AccountApi::setPersonal(const QJsonObject& details, QObject* owner)
{
  return api::ignoreReply(
      http_.put(u"/me/personal"_s, OrderedJson(QJsonValue(details)), {.owner = owner}));
}

QCoro::Task<Profile> AccountApi::setUsername(const QString& name, QObject* owner)
{
  return api::readReply(http_.put(u"/me/username"_s,
                                  OrderedJson::object().insert(u"username"_s, name),
                                  {.owner = owner}),
                        &profileOf);
}

QCoro::Task<HandleCheck> AccountApi::checkHandle(const QString& name, QObject* owner)
{
  // The name is what the user typed: it stays one segment of the path.
  return api::readReply(http_.get(u"/handles/"_s + pathSegment(name), {.owner = owner}),
                        &HandleCheck::fromJson);
}

QCoro::Task<QString> AccountApi::suggestUsername(QObject* owner)
{
  return api::readReply(http_.get(u"/me/username/suggest"_s, {.owner = owner}),
                        [](const QJsonValue& reply) {
                          return json::optText(json::object(reply, u"suggestion"), u"username");
                        });
}

QCoro::Task<Profile> AccountApi::uploadAvatar(HttpRequest form, QObject* owner)
{
  form.method = "PUT";
  form.path = u"/me/avatar"_s;
  form.owner = owner;
  return readProfile(http_.send(std::move(form)));
}

QCoro::Task<> AccountApi::registerPush(const QString& platform, const QString& token,
                                       QObject* owner)
{
  return api::ignoreReply(
      http_.put(u"/me/push-token"_s,
                OrderedJson::object().insert(u"platform"_s, platform).insert(u"token"_s, token),
                {.owner = owner}));
}

QCoro::Task<Profile> AccountApi::setAvatar(std::optional<Upload> upload, QObject* owner)
{
  // Both requests start before the first wait: nothing of this object is used after it.
  if (!upload)
    co_return profileOf(co_await http_.del(u"/me/avatar"_s, OrderedJson(), {.owner = owner}));
  // The form is built before anything goes: an unreadable file sends nothing.
  HttpRequest form = fileForm("PUT", u"/me/avatar"_s, *upload);
  form.owner = owner;
  const HttpResponse response = co_await http_.send(std::move(form));
  co_return profileOf(response.json);
}

TotpSetup TotpSetup::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json.toObject();
  const auto text = [&o](QLatin1StringView key) {
    const QJsonValue v = o.value(key);
    return v.isString() ? v.toString() : QString();
  };
  return {.secret = text("secret"_L1), .uri = text("uri"_L1)};
}

QCoro::Task<QJsonObject> AccountApi::account(QObject* owner)
{
  return api::readReply(http_.get(u"/me/account"_s, {.owner = owner}),
                        [](const QJsonValue& reply) { return json::object(reply, u"account"); });
}

QCoro::Task<TotpSetup> AccountApi::totpSetup(QObject* owner)
{
  return api::readReply(http_.post(u"/me/totp/setup"_s, OrderedJson::object(), {.owner = owner}),
                        &TotpSetup::fromJson);
}

QCoro::Task<> AccountApi::totpEnable(const QString& code, QObject* owner)
{
  return api::ignoreReply(http_.post(u"/me/totp/enable"_s,
                                     OrderedJson::object().insert("code", code), {.owner = owner}));
}

QCoro::Task<> AccountApi::totpDisable(const QString& code, QObject* owner)
{
  return api::ignoreReply(http_.post(u"/me/totp/disable"_s,
                                     OrderedJson::object().insert("code", code), {.owner = owner}));
}

namespace {

std::optional<QJsonObject> connectedBotOf(const QJsonValue& reply)
{
  const QJsonValue bot = reply.toObject().value("bot"_L1);
  if (!bot.isObject())
    return std::nullopt;
  return bot.toObject();
}

} // namespace

QCoro::Task<std::optional<QJsonObject>> AccountApi::businessBot(QObject* owner)
{
  return api::readReply(http_.get(u"/me/business-bot"_s, {.owner = owner}), &connectedBotOf);
}

QCoro::Task<std::optional<QJsonObject>> AccountApi::setBusinessBot(const QJsonValue& botId,
                                                                   QObject* owner)
{
  return api::readReply(http_.put(u"/me/business-bot"_s,
                                  OrderedJson::object().insert("bot_id", botId), {.owner = owner}),
                        &connectedBotOf);
}

QCoro::Task<> AccountApi::removeBusinessBot(QObject* owner)
{
  return api::ignoreReply(http_.del(u"/me/business-bot"_s, OrderedJson(), {.owner = owner}));
}

QCoro::Task<QList<QJsonObject>> AccountApi::sessions(QObject* owner)
{
  return api::readReply(http_.get(u"/auth/sessions"_s, {.owner = owner}),
                        [](const QJsonValue& reply) {
                          if (!reply.isArray())
                            throw ApiError::format(u"sessions is not a list"_s);
                          QList<QJsonObject> out;
                          for (const QJsonValue entry : reply.toArray()) {
                            if (entry.isObject())
                              out << entry.toObject();
                          }
                          return out;
                        });
}

QCoro::Task<> AccountApi::endSession(const QString& deviceId, QObject* owner)
{
  return api::ignoreReply(
      http_.del(u"/auth/sessions/"_s + pathSegment(deviceId), OrderedJson(), {.owner = owner}));
}

QCoro::Task<> AccountApi::changePassword(const QString& oldPassword, const QString& newPassword,
                                         QObject* owner)
{
  return api::ignoreReply(http_.put(
      u"/me/password"_s,
      OrderedJson::object().insert("old_password", oldPassword).insert("new_password", newPassword),
      {.owner = owner}));
}

namespace {

QJsonObject privacyOf(const QJsonValue& reply)
{
  return json::object(reply, u"privacy record");
}

} // namespace

QCoro::Task<QJsonObject> AccountApi::privacy(QObject* owner)
{
  return api::readReply(http_.get(u"/me/privacy"_s, {.owner = owner}), &privacyOf);
}

QCoro::Task<QJsonObject> AccountApi::setPrivacy(const QString& lastSeen,
                                                const QList<qint64>& hideFrom,
                                                const QList<qint64>& showTo, QObject* owner)
{
  const OrderedJson body = OrderedJson::object()
                               .insert("last_seen", lastSeen)
                               .insert("hide_from", requests::idList(hideFrom))
                               .insert("show_to", requests::idList(showTo));
  return api::readReply(http_.put(u"/me/privacy"_s, body, {.owner = owner}), &privacyOf);
}

QCoro::Task<QJsonObject> AccountApi::setPrivacyRule(const QString& key, OrderedJson value,
                                                    QObject* owner)
{
  const OrderedJson body = OrderedJson::object().insert(key, std::move(value));
  return api::readReply(http_.put(u"/me/privacy"_s, body, {.owner = owner}), &privacyOf);
}

QCoro::Task<QList<QJsonObject>> AccountApi::blocks(QObject* owner)
{
  return api::readReply(http_.get(u"/me/blocks"_s, {.owner = owner}), [](const QJsonValue& reply) {
    if (!reply.isArray())
      throw ApiError::format(u"blocked users is not a list"_s);
    // One odd entry does not hide the others: it is left out.
    QList<QJsonObject> people;
    for (const QJsonValue entry : reply.toArray()) {
      if (entry.isObject() && json::exactInteger(entry.toObject().value(u"id"_s)))
        people << entry.toObject();
    }
    return people;
  });
}

QCoro::Task<QList<QJsonObject>> AccountApi::starredAll(QObject* owner)
{
  return api::readReply(http_.get(u"/me/starred"_s, {.owner = owner}), [](const QJsonValue& reply) {
    return api::readObjects(reply, u"starred messages");
  });
}

QCoro::Task<Usage> AccountApi::usage(QObject* owner)
{
  return api::readReply(http_.get(u"/me/usage"_s, {.owner = owner}), &Usage::fromJson);
}

const Provider<AccountApi> accountApiProvider{
    [](Scope& s) { return std::make_unique<AccountApi>(s.read(apiClientProvider)); }, "accountApi"};

} // namespace quorel
