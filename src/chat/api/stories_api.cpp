/*
 * Turns story JSON into value types and sends the story requests. A feed reply passes through
 * readStoryFeed and StoryGroup::fromJson to readStories and StoryItem::fromJson, with the same
 * link function and the same moment handed down all the way. Lenient members (dates, links) fall
 * back to a default inside that chain, while the others raise an error that ends it. StoriesApi
 * holds just two references and the link function, and its requests share nothing else. The
 * provider at the end decides which link function an instance gets.
 */
#include "chat/api/stories_api.h"

#include "account/session.h"
#include "account/session_notifier.h"
#include "base/clock.h"
#include "chat/api/api_reply.h"
#include "chat/record_mapping.h"
#include "net/api_client.h"
#include "net/http_client.h"
#include "net/json_read.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QString storyPath(qint64 storyId, QStringView tail = {})
{
  // The tail brings its own slash: storyPath(7, u"/view") gives "/stories/7/view", and without a
  // tail the path is "/stories/7".
  return u"/stories/"_s + QString::number(storyId) + tail.toString();
}

bool absent(const QJsonValue& v)
{
  // QJsonObject::value gives undefined for a missing key and null for a JSON null. Values such as
  // false, 0 or an empty text count as present.
  return v.isUndefined() || v.isNull();
}

/// A date the record may or may not carry: none for anything but a readable ISO-8601 text.
std::optional<QDateTime> dateOf(const QJsonValue& v)
{
  // A number is not taken as a timestamp: it gives none here, and StoryItem::fromJson then uses
  // its `now`.
  if (!v.isString())
    return std::nullopt;
  const QDateTime at = parseIsoInstant(v.toString());
  return at.isValid() ? std::optional<QDateTime>(at) : std::nullopt;
}

/// A member that must be a list of integers when present.
void checkIntegers(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    return;
  // An empty list passes, as the loop below finds no entry to object to.
  if (!v.isArray())
    throw ApiError::format(u"`%1` is not a list"_s.arg(key));
  for (const QJsonValue entry : v.toArray()) {
    if (!json::exactInteger(entry))
      throw ApiError::format(u"`%1` holds an entry that is not an integer"_s.arg(key));
  }
}

} // namespace

MediaLink mediaLinkOn(QString server)
{
  // The server text is moved into the returned function, which can therefore outlive the caller's
  // string.
  return [server = std::move(server)](const QJsonValue& v) { return records::linkOf(server, v); };
}

MediaLink noMediaLink()
{
  return [](const QJsonValue&) { return std::optional<QString>(); };
}

StoryItem StoryItem::fromJson(const QJsonValue& json, const MediaLink& link, const QDateTime& now)
{
  const QJsonObject o = json::object(json, u"story");
  // Read for their shape only: a story of the wrong shape fails here like any other.
  json::requireInteger(o, "user_id"_L1);
  json::optNullableInteger(o, "width"_L1);
  json::optNullableInteger(o, "height"_L1);
  json::optNullableInteger(o, "duration_ms"_L1);
  json::optNullableText(o, "audience"_L1);
  checkIntegers(o, "highlights"_L1);
  // The initializers run from top to bottom, so with several bad members the first one listed
  // decides which error comes out. An unreadable created_at raises none; it becomes `now`.
  return {.id = json::requireInteger(o, "id"_L1),
          .url = link(o.value("url"_L1)),
          .preview = json::optNullableText(o, "preview"_L1),
          .ended = json::isTrue(o, "ended"_L1),
          .thumbUrl = link(o.value("thumb_url"_L1)),
          .attachmentId = json::optNullableInteger(o, "attachment_id"_L1),
          .mime = json::optText(o, "mime"_L1),
          .caption = json::optText(o, "caption"_L1),
          .style = json::optObject(o, "style"_L1),
          .createdAt = dateOf(o.value("created_at"_L1)).value_or(now),
          .seen = json::isTrue(o, "seen"_L1),
          .views = json::optInteger(o, "views"_L1, 0)};
}

bool StoryGroup::allSeen() const
{
  // all_of stops at the first unseen story and gives true for an empty range.
  return std::all_of(stories.cbegin(), stories.cend(),
                     [](const StoryItem& story) { return story.seen; });
}

StoryGroup StoryGroup::of(qint64 userId, QString name, QList<StoryItem> stories)
{
  return {.userId = userId,
          .name = std::move(name),
          .verified = {},
          .avatarUrl = std::nullopt,
          .stories = std::move(stories)};
}

StoryGroup StoryGroup::fromJson(const QJsonValue& json, const MediaLink& link, const QDateTime& now)
{
  const QJsonObject o = json::object(json, u"story group");
  // Checked for its type only; the group does not keep it.
  json::optNullableText(o, "username"_L1);
  const QJsonValue stories = o.value("stories"_L1);
  // A group without "stories" is still a group, with an empty list. A present value of another
  // type goes to readStories and fails there.
  return {.userId = json::requireInteger(o, "user_id"_L1),
          .name = json::optText(o, "name"_L1),
          .verified = json::optText(o, "verified"_L1),
          .avatarUrl = link(o.value("avatar_url"_L1)),
          .stories = absent(stories) ? QList<StoryItem>() : readStories(stories, link, now)};
}

QList<StoryGroup> readStoryFeed(const QJsonValue& reply, const MediaLink& link,
                                const QDateTime& now)
{
  // Capturing by reference is enough, because readList returns the finished list before `link` and
  // `now` go out of scope.
  return api::readList(reply, u"story feed", [&](const QJsonValue& entry) {
    return StoryGroup::fromJson(entry, link, now);
  });
}

QList<StoryItem> readStories(const QJsonValue& reply, const MediaLink& link, const QDateTime& now)
{
  return api::readList(reply, u"stories", [&](const QJsonValue& entry) {
    return StoryItem::fromJson(entry, link, now);
  });
}

// Both references must outlive this object. The clock must also outlive running feed requests,
// since their reader holds its address.
StoriesApi::StoriesApi(HttpClient& http, MediaLink link, Clock& clock)
    : http_(http)
    , link_(std::move(link))
    , clock_(clock)
{}

QCoro::Task<QList<StoryGroup>> StoriesApi::feed(QObject* owner)
{
  // The reader keeps its own copy of the link: the API object may go while the request runs.
  return api::readReply(http_.get(u"/stories"_s, {.owner = owner}),
                        [link = link_, clock = &clock_](const QJsonValue& reply) {
                          // The clock is asked once per reply, when the reply is read and not when
                          // the request is sent: two undated stories of one feed get the same
                          // createdAt.
                          return readStoryFeed(reply, link, clock->now());
                        });
}

QCoro::Task<> StoriesApi::view(qint64 storyId, const QString& reaction, QObject* owner)
{
  return api::ignoreReply(http_.post(storyPath(storyId, u"/view"),
                                     OrderedJson::object().insert("reaction", reaction),
                                     {.owner = owner}));
}

QCoro::Task<QList<QJsonObject>> StoriesApi::viewers(qint64 storyId, QObject* owner)
{
  // The reader captures nothing, so it does not depend on this object while the request runs.
  return api::readReply(
      http_.get(storyPath(storyId, u"/viewers"), {.owner = owner}),
      [](const QJsonValue& reply) { return api::readObjects(reply, u"story viewers"); });
}

QCoro::Task<> StoriesApi::remove(qint64 storyId, QObject* owner)
{
  return api::ignoreReply(http_.del(storyPath(storyId), OrderedJson(), {.owner = owner}));
}

QCoro::Task<> StoriesApi::create(std::optional<qint64> attachmentId, const QString& audience,
                                 const QString& caption, OrderedJson style, QObject* owner)
{
  OrderedJson body = OrderedJson::object();
  // The optional is tested, not the number, so an attachment id of 0 would still be sent.
  if (attachmentId)
    body.insert("attachment_id", *attachmentId);
  body.insert("caption", caption);
  // A null style becomes an empty object, so the member is there even for a slide without a style.
  // The null test runs before the move, while `style` still holds its value.
  body.insert("style", style.isNull() ? OrderedJson::object() : std::move(style));
  body.insert("audience", audience);
  return api::ignoreReply(http_.post(u"/stories"_s, std::move(body), {.owner = owner}));
}

const Provider<StoriesApi> storiesApiProvider{
    [](Scope& s) {
      HttpClient& http = s.read(apiClientProvider);
      // The link function is chosen once, when the instance is built, and has no setter: an
      // instance built without a session yields stories without media links for as long as it
      // lives.
      const std::optional<Session>& session = s.read(sessionProvider).session();
      return std::make_unique<StoriesApi>(
          http, session ? mediaLinkOn(session->server) : noMediaLink(), s.read(clockProvider));
    },
    "storiesApi"};

} // namespace quorel
