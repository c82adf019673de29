/*
 * Lists, saves, removes and syncs contacts and looks a name up. The two readers differ in
 * strictness: contactsOf drops single unusable contacts, while personOf answers none for a name
 * that is not a person's. Saving, removing and syncing ignore the reply's content, so a caller
 * that wants the new state has to call list() again.
 */
#include "chat/api/contacts_api.h"

#include "base/log.h"
#include "chat/api/api_reply.h"
#include "net/api_client.h"
#include "net/http_client.h"
#include "net/json_read.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QList<QJsonObject> contactsOf(const QJsonValue& reply)
{
  QList<QJsonObject> out;
  // A reply that is no list, or an entry that is no object, still throws here; only objects
  // without a text `phone` are skipped below. Of three records, one with a numeric phone, two come
  // back.
  for (const QJsonObject& entry : api::readObjects(reply, u"contacts")) {
    if (!entry.value(u"phone").isString()) {
      logFailure(u"contacts: ", u"skipped an entry without a text phone"_s);
      continue;
    }
    out.append(entry);
  }
  return out;
}

std::optional<QJsonObject> personOf(const QJsonValue& reply)
{
  const QJsonObject o = json::object(reply, u"resolved name");
  const QJsonValue user = o.value(u"user");
  // toBool() gives false for a missing or non-boolean `is_bot`, so such a user counts as a person.
  if (o.value(u"type").toString() != u"user" || !user.isObject() ||
      user.toObject().value(u"is_bot").toBool())
    return std::nullopt;
  return user.toObject();
}

} // namespace

ContactsApi::ContactsApi(HttpClient& http)
    : http_(http)
{}

QCoro::Task<QList<QJsonObject>> ContactsApi::list(QObject* owner)
{
  return api::readReply(http_.get(u"/contacts"_s, {.owner = owner}), &contactsOf);
}

QCoro::Task<> ContactsApi::save(OrderedJson body, QObject* owner)
{
  return api::ignoreReply(http_.post(u"/contacts"_s, std::move(body), {.owner = owner}));
}

QCoro::Task<> ContactsApi::remove(const QString& phone, QObject* owner)
{
  return api::ignoreReply(http_.del(u"/contacts/"_s + pathSegment(phone), {}, {.owner = owner}));
}

QCoro::Task<std::optional<QJsonObject>> ContactsApi::person(const QString& name, QObject* owner)
{
  // None means the name resolved to something other than a person; a failed request still throws.
  return api::readReply(http_.get(u"/resolve/"_s + pathSegment(name), {.owner = owner}), &personOf);
}

QCoro::Task<> ContactsApi::sync(const QList<DeviceContact>& contacts, QObject* owner)
{
  // Starting from an array keeps the member a list even when there are no contacts to send.
  OrderedJson list = OrderedJson::array();
  for (const DeviceContact& c : contacts)
    list.append(OrderedJson::object().insert("phone", c.phone).insert("name", c.name));
  return api::ignoreReply(http_.post(u"/contacts/sync"_s,
                                     OrderedJson::object().insert("contacts", std::move(list)),
                                     {.owner = owner}));
}

const Provider<ContactsApi> contactsApiProvider{
    [](Scope& s) { return std::make_unique<ContactsApi>(s.read(apiClientProvider)); },
    "contactsApi"};

} // namespace quorel
