/*
 * Lists and changes the members of a room through requests under the room's members path. The two
 * list calls send the same request and differ in strictness: members passes every row to
 * MemberRecord::fromJson, which rejects one without an integer user_id, while identifiedMembers
 * leaves such rows out. Adding people returns the entries the server did not add; removing a
 * member and setting a role return nothing.
 */
#include "chat/api/members_api.h"

#include "base/ordered_json.h"
#include "chat/api/api_reply.h"
#include "chat/request_parts.h"
#include "net/api_client.h"
#include "net/http_client.h"
#include "net/json_read.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QString membersPath(qint64 roomId, QStringView tail = {})
{
  return u"/rooms/"_s + QString::number(roomId) + u"/members"_s + tail.toString();
}

// memberPath(7, 42, u"/role") gives "/rooms/7/members/42/role".
QString memberPath(qint64 roomId, qint64 userId, QStringView tail = {})
{
  return membersPath(roomId, u"/"_s + QString::number(userId) + tail.toString());
}

} // namespace

MemberRecord MemberRecord::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"member record");
  // The whole object is kept beside the id, so callers can still read members that have no field
  // here.
  return {.userId = json::requireInteger(o, u"user_id"), .record = o};
}

QStringList notAddedOf(const QJsonValue& reply)
{
  QStringList out;
  // Lenient throughout: Qt's conversions turn a reply that is no object, or a "not_added" that is
  // absent or no list, into an empty list. An empty result therefore means the server named no
  // one.
  for (const QJsonValue v : reply.toObject().value(u"not_added").toArray()) {
    if (v.isString())
      out.append(v.toString());
    else
      out.append(QString::fromUtf8(OrderedJson(v).toJson()));
  }
  return out;
}

MembersApi::MembersApi(HttpClient& http)
    : http_(http)
{}

QCoro::Task<QList<MemberRecord>> MembersApi::members(qint64 roomId, QObject* owner)
{
  // One request with a fixed limit; no further page is asked for.
  QUrlQuery query;
  query.addQueryItem(u"limit"_s, u"500"_s);
  return api::readReply(http_.get(membersPath(roomId), {.query = std::move(query), .owner = owner}),
                        [](const QJsonValue& reply) {
                          return api::readList(reply, u"members", &MemberRecord::fromJson);
                        });
}

QCoro::Task<QList<MemberRecord>> MembersApi::identifiedMembers(qint64 roomId, QObject* owner)
{
  QUrlQuery query;
  query.addQueryItem(u"limit"_s, u"500"_s);
  return api::readReply(
      http_.get(membersPath(roomId), {.query = std::move(query), .owner = owner}),
      [](const QJsonValue& reply) {
        QList<MemberRecord> out;
        for (std::optional<MemberRecord>& member :
             api::readList(reply, u"members", [](const QJsonValue& entry) {
               // An entry that is no object converts to an empty one, has no user_id, and so ends
               // as a gap like a row with a bad id.
               const std::optional<qint64> id =
                   json::exactInteger(entry.toObject().value(u"user_id"));
               return id ? std::optional(MemberRecord{.userId = *id, .record = entry.toObject()})
                         : std::nullopt;
             })) {
          // readList gives one result per row, so the gaps are dropped in this second pass; the
          // remaining members keep the reply's order.
          if (member)
            out.append(std::move(*member));
        }
        return out;
      });
}

QCoro::Task<QStringList> MembersApi::addMembers(qint64 roomId, const QList<qint64>& userIds,
                                                QObject* owner)
{
  const OrderedJson body = OrderedJson::object().insert("user_ids", requests::idList(userIds));
  return api::readReply(http_.post(membersPath(roomId), body, {.owner = owner}), &notAddedOf);
}

QCoro::Task<> MembersApi::removeMember(qint64 roomId, qint64 userId, QObject* owner)
{
  return api::ignoreReply(http_.del(memberPath(roomId, userId), OrderedJson(), {.owner = owner}));
}

QCoro::Task<> MembersApi::setRole(qint64 roomId, qint64 userId, const QString& role, QObject* owner)
{
  // The role goes out as given, with no check against known roles here.
  return api::ignoreReply(http_.put(memberPath(roomId, userId, u"/role"),
                                    OrderedJson::object().insert("role", role), {.owner = owner}));
}

const Provider<MembersApi> membersApiProvider{
    [](Scope& s) { return std::make_unique<MembersApi>(s.read(apiClientProvider)); }, "membersApi"};

} // namespace quorel
