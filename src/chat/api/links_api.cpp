/*
 * Looks up on the server what a shared name or code stands for, with one GET per call. resolve and
 * postByCode read the reply into checked records, publicPage drops its content so that only
 * success or failure counts, and resolveName turns failure into an empty result.
 */
#include "chat/api/links_api.h"

#include "chat/api/api_reply.h"
#include "net/api_client.h"
#include "net/http_client.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

qint64 ResolvedName::id() const
{
  // A record without an integer id, such as that of a default-built ResolvedName, gives 0.
  return record.value(u"id").toInteger();
}

ResolvedName ResolvedName::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"resolved name");
  // Only the exact text "user" selects the user record; with another type, say "channel", the
  // reply must carry a "room" object.
  const bool user = json::requireText(o, u"type") == u"user";
  ResolvedName out{.kind = user ? Kind::User : Kind::Room,
                   .record = json::requireObject(o, user ? u"user" : u"room")};
  // Called for its check alone: a record without an integer id fails here, so id() need not report
  // an error later.
  json::requireInteger(out.record, u"id");
  return out;
}

PostAddress PostAddress::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"post");
  return {.room = json::requireInteger(o, u"room_id"), .seq = json::requireInteger(o, u"seq")};
}

LinksApi::LinksApi(HttpClient& http)
    : http_(http)
{}

// Names and codes come from links someone shared: each stays one segment of the path.

QCoro::Task<ResolvedName> LinksApi::resolve(const QString& name, QObject* owner)
{
  return api::readReply(http_.get(u"/resolve/"_s + pathSegment(name), {.owner = owner}),
                        &ResolvedName::fromJson);
}

QCoro::Task<std::optional<QJsonObject>> LinksApi::resolveName(QString name, QObject* owner)
{
  QCoro::Task<QJsonValue> request = http_.get(u"/resolve/"_s + pathSegment(name), {.owner = owner});
  try {
    const QJsonValue reply = co_await std::move(request);
    // A reply that is no object falls through to the same empty result as a caught ApiError.
    if (reply.isObject())
      co_return reply.toObject();
  } catch (const ApiError&) {
  }
  co_return std::nullopt;
}

QCoro::Task<PostAddress> LinksApi::postByCode(const QString& code, QObject* owner)
{
  return api::readReply(http_.get(u"/posts/by-code/"_s + pathSegment(code), {.owner = owner}),
                        &PostAddress::fromJson);
}

QCoro::Task<> LinksApi::publicPage(const QString& name, QObject* owner)
{
  return api::ignoreReply(http_.get(u"/pages/"_s + pathSegment(name), {.owner = owner}));
}

const Provider<LinksApi> linksApiProvider{
    [](Scope& s) { return std::make_unique<LinksApi>(s.read(apiClientProvider)); }, "linksApi"};

} // namespace quorel
