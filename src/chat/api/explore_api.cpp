#include "chat/api/explore_api.h"

#include "account/session.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/ordered_json.h"
#include "chat/api/api_reply.h"
#include "chat/api/rooms_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "chat/request_parts.h"
#include "net/api_client.h"
#include "net/http_client.h"
#include "net/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QString roomPath(qint64 roomId, QStringView tail = {})
{
  return u"/rooms/"_s + QString::number(roomId) + tail.toString();
}

QString messagePath(qint64 roomId, qint64 seq, QStringView tail)
{
  return roomPath(roomId, u"/messages/"_s + QString::number(seq) + tail.toString());
}

/// A client message id as the repository makes its own: a random (version 4) UUID.
QString newClientId()
{
  return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

/// {"room_id", "seq"} of a post.
OrderedJson postBody(const Post& post)
{
  return OrderedJson::object().insert(u"room_id"_s, post.roomId()).insert(u"seq"_s, post.seq());
}

/// [[room, seq], ...].
OrderedJson pairs(const QList<PostRef>& posts)
{
  OrderedJson list = OrderedJson::array();
  for (const PostRef& p : posts)
    list.append(OrderedJson::array().append(p.room).append(p.seq));
  return list;
}

QUrlQuery cursorQuery(const QString& cursor)
{
  QUrlQuery q;
  if (!cursor.isEmpty())
    requests::addText(q, u"cursor"_s, cursor);
  return q;
}

/// The reply's "items" as a list of records read by `read`; a missing list is empty.
template <typename Read>
auto readItems(const QJsonValue& reply, QStringView what, Read read)
    -> QList<std::invoke_result_t<Read, const QJsonValue&>>
{
  const QJsonValue items = json::object(reply, what).value("items"_L1);
  if (items.isUndefined() || items.isNull())
    return {};
  return api::readList(items, what, read);
}

/// A tag as text: a text as it is, any other value in its text form.
QString tagText(const QJsonValue& v)
{
  switch (v.type()) {
  case QJsonValue::String:
    return v.toString();
  case QJsonValue::Double:
    if (const std::optional<qint64> whole = json::exactInteger(v))
      return QString::number(*whole);
    return QString::number(v.toDouble(), 'g', 17);
  case QJsonValue::Bool:
    return v.toBool() ? u"true"_s : u"false"_s;
  case QJsonValue::Array:
    return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
  case QJsonValue::Object:
    return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
  default:
    return {};
  }
}

/// The "topics" of an interests reply: none when absent or null, else a list of texts.
QStringList interestTopics(const QJsonValue& reply)
{
  const QJsonValue topics = json::object(reply, u"interests").value("topics"_L1);
  if (topics.isUndefined() || topics.isNull())
    return {};
  return api::readList(topics, u"interest topics", [](const QJsonValue& v) {
    if (!v.isString())
      throw ApiError::format(u"an interest topic is no text"_s);
    return v.toString();
  });
}

/// The rooms of a topic reply: "items" that is not a list is none; a row that is no room is
/// left out.
QList<TopicRoom> readTopicRooms(const QJsonValue& reply)
{
  const QJsonValue items = json::object(reply, u"topic rooms").value("items"_L1);
  QList<TopicRoom> rooms;
  if (!items.isArray())
    return rooms;
  for (const QJsonValue row : items.toArray()) {
    try {
      rooms.append(TopicRoom::fromJson(row));
    } catch (const ApiError&) {
      // Skipped: the other rooms of the topic still show.
    }
  }
  return rooms;
}

/// The posts of an explore feed page: each entry that `postOf` finds a readable post in; an
/// unreadable one is logged and left out like an entry that is no object.
template <typename PostOf>
QList<QSharedPointer<Post>> readFeedPosts(const QJsonArray& entries, const QDateTime& now,
                                          PostOf postOf)
{
  QList<QSharedPointer<Post>> out;
  out.reserve(entries.size());
  for (const QJsonValue entry : entries) {
    if (!entry.isObject())
      continue;
    const QJsonValue post = postOf(entry.toObject());
    if (!post.isObject())
      continue;
    try {
      out.append(Post::fromJson(post, now));
    } catch (const ApiError& e) {
      logFailure(u"explore feed: a post left out: ", e.message());
    }
  }
  return out;
}

void fire(const QPointer<ExploreChanges>& changes)
{
  if (changes)
    changes->fire();
}

QCoro::Task<> publishAndTell(QCoro::Task<QJsonValue> request, QPointer<ExploreChanges> changes)
{
  co_await std::move(request);
  fire(changes);
}

QCoro::Task<> likeInto(QCoro::Task<QJsonValue> request, QSharedPointer<Post> post)
{
  const QJsonObject reply = json::object(co_await std::move(request), u"like reply");
  const bool liked = json::isTrue(reply, "liked"_L1);
  const std::optional<qint64> likes = json::optNullableInteger(reply, "likes"_L1);
  post->setLiked(liked);
  if (likes)
    post->setLikes(*likes);
}

QCoro::Task<bool> repostInto(QCoro::Task<QJsonValue> request, QSharedPointer<Post> post)
{
  const bool on = json::isTrue(json::object(co_await std::move(request), u"repost reply"), "on"_L1);
  post->setReposts(Post::repostStep(post->reposts(), post->reposted(), on));
  post->setReposted(on);
  co_return on;
}

QCoro::Task<bool> saveInto(QCoro::Task<QJsonValue> request, QSharedPointer<Post> post)
{
  const bool on = json::isTrue(json::object(co_await std::move(request), u"save reply"), "on"_L1);
  post->setSaved(on);
  co_return on;
}

/// The request, then the room list again while the repository lives.
QCoro::Task<> thenRooms(QCoro::Task<> request, QPointer<ChatRepository> store)
{
  co_await std::move(request);
  if (store && !store->isDisposed())
    co_await store->refreshRooms();
}

QCoro::Task<> followAndTell(QCoro::Task<> request, QPointer<ChatRepository> store,
                            QPointer<ExploreChanges> changes)
{
  co_await thenRooms(std::move(request), store);
  fire(changes);
}

QCoro::Task<> leaveAndTell(QPointer<ChatRepository> store, qint64 roomId,
                           QPointer<ExploreChanges> changes)
{
  if (!store || store->isDisposed())
    throw ApiError::cancelled();
  co_await store->leaveRoom(roomId);
  fire(changes);
}

} // namespace

ExploreApi::ExploreApi(HttpClient& http, Store store, ExploreChanges& changes, Clock& clock)
    : http_(http)
    , store_(std::move(store))
    , changes_(&changes)
    , clock_(clock)
{}

QCoro::Task<QList<PostItem>> ExploreApi::forYou(const QString& category,
                                                const QList<QSharedPointer<Post>>& shown,
                                                bool communities, QObject* owner)
{
  QList<PostRef> exclude;
  exclude.reserve(shown.size());
  for (const QSharedPointer<Post>& post : shown) {
    if (post)
      exclude.append(post->ref());
  }
  OrderedJson body = OrderedJson::object()
                         .insert(u"category"_s, category)
                         .insert(u"communities"_s, communities)
                         .insert(u"exclude"_s, pairs(exclude));
  // The reader keeps its own pointer to the clock: the API object may go while it runs.
  return api::readReply(http_.post(u"/explore/for-you"_s, std::move(body), {.owner = owner}),
                        [clock = &clock_](const QJsonValue& reply) {
                          return readPostItems(json::object(reply, u"for you").value("items"_L1),
                                               clock->now());
                        });
}

QCoro::Task<PostsPage> ExploreApi::following(const QString& cursor, QObject* owner)
{
  return api::readReply(
      http_.get(u"/explore/following"_s, {.query = cursorQuery(cursor), .owner = owner}),
      [clock = &clock_](const QJsonValue& reply) {
        return PostsPage::fromJson(reply, clock->now());
      });
}

QCoro::Task<PostsPage> ExploreApi::roomPosts(qint64 roomId, const QString& tab,
                                             const QString& cursor, QObject* owner)
{
  QUrlQuery q;
  requests::addText(q, u"tab"_s, tab);
  if (!cursor.isEmpty())
    requests::addText(q, u"cursor"_s, cursor);
  return api::readReply(http_.get(u"/explore/rooms/"_s + QString::number(roomId) + u"/posts"_s,
                                  {.query = std::move(q), .owner = owner}),
                        [clock = &clock_](const QJsonValue& reply) {
                          return PostsPage::fromJson(reply, clock->now());
                        });
}

QCoro::Task<PostsPage> ExploreApi::tagPosts(const QString& tag, const QString& cursor,
                                            UsesCallback onUses, QObject* owner)
{
  // The tag is what the user typed or tapped: it stays one segment of the path.
  return api::readReply(http_.get(u"/explore/hashtags/"_s + pathSegment(tag),
                                  {.query = cursorQuery(cursor), .owner = owner}),
                        [clock = &clock_, onUses = std::move(onUses)](const QJsonValue& reply) {
                          PostsPage page = PostsPage::fromJson(reply, clock->now());
                          const qint64 uses = json::optInteger(reply.toObject(), "uses"_L1, 0);
                          if (onUses)
                            onUses(uses);
                          return page;
                        });
}

QCoro::Task<QList<TopicRoom>> ExploreApi::topicRooms(const QString& category, QObject* owner)
{
  QUrlQuery q;
  requests::addText(q, u"category"_s, category);
  return api::readReply(http_.get(u"/explore/topics"_s, {.query = std::move(q), .owner = owner}),
                        &readTopicRooms);
}

QCoro::Task<QStringList> ExploreApi::interests(QObject* owner)
{
  return api::readReply(http_.get(u"/explore/interests"_s, {.owner = owner}), &interestTopics);
}

QCoro::Task<QStringList> ExploreApi::setInterests(const QStringList& topics, QObject* owner)
{
  OrderedJson list = OrderedJson::array();
  for (const QString& t : topics)
    list.append(t);
  return api::readReply(http_.put(u"/explore/interests"_s,
                                  OrderedJson::object().insert(u"topics"_s, std::move(list)),
                                  {.owner = owner}),
                        &interestTopics);
}

QCoro::Task<QList<PostTarget>> ExploreApi::postTargets(const QString& query, QObject* owner)
{
  QUrlQuery q;
  if (!query.isEmpty())
    requests::addText(q, u"q"_s, query);
  return api::readReply(
      http_.get(u"/explore/post-targets"_s, {.query = std::move(q), .owner = owner}),
      [](const QJsonValue& reply) {
        return readItems(reply, u"post targets", &PostTarget::fromJson);
      });
}

QCoro::Task<QList<TagUse>> ExploreApi::hashtags(const QString& query, QObject* owner)
{
  QUrlQuery q;
  requests::addText(q, u"q"_s, query);
  return api::readReply(http_.get(u"/explore/hashtags"_s, {.query = std::move(q), .owner = owner}),
                        [](const QJsonValue& reply) {
                          return readItems(reply, u"hashtags", [](const QJsonValue& entry) {
                            const QJsonObject o = json::object(entry, u"hashtag");
                            return TagUse{.tag = tagText(o.value("tag"_L1)),
                                          .uses = json::optInteger(o, "uses"_L1, 0)};
                          });
                        });
}

QCoro::Task<QList<QJsonObject>> ExploreApi::mentions(const QString& query, QObject* owner)
{
  QUrlQuery q;
  requests::addText(q, u"q"_s, query);
  return api::readReply(http_.get(u"/explore/mentions"_s, {.query = std::move(q), .owner = owner}),
                        [](const QJsonValue& reply) {
                          return readItems(reply, u"mentions", [](const QJsonValue& entry) {
                            return json::object(entry, u"mention");
                          });
                        });
}

QCoro::Task<QSharedPointer<Post>> ExploreApi::one(qint64 roomId, qint64 seq, QObject* owner)
{
  return api::readReply(
      http_.get(u"/explore/posts/"_s + QString::number(roomId) + u'/' + QString::number(seq),
                {.owner = owner}),
      [clock = &clock_](const QJsonValue& reply) {
        const QJsonValue post = json::object(reply, u"post row").value("post"_L1);
        if (!post.isObject())
          throw ApiError::format(u"a post row's `post` is not an object"_s);
        return Post::fromJson(post, clock->now());
      });
}

QCoro::Task<QList<QSharedPointer<Post>>> ExploreApi::ancestors(const Post& post, QObject* owner)
{
  return api::readReply(
      http_.get(messagePath(post.roomId(), post.seq(), u"/ancestors"), {.owner = owner}),
      [clock = &clock_](const QJsonValue& reply) {
        const QDateTime now = clock->now();
        return readItems(reply, u"ancestors", [&now](const QJsonValue& entry) {
          // An entry that is no object names no post: none at its place, as a deleted one.
          const QJsonValue post =
              entry.isObject() ? entry.toObject().value("post"_L1) : QJsonValue();
          return post.isObject() ? Post::fromJson(post, now) : QSharedPointer<Post>();
        });
      });
}

QCoro::Task<> ExploreApi::publish(qint64 roomId, const QList<qint64>& attachmentIds,
                                  const QString& body, QSharedPointer<Post> quoted, QObject* owner)
{
  OrderedJson request = OrderedJson::object()
                            .insert(u"client_msg_id"_s, newClientId())
                            .insert(u"body"_s, body)
                            .insert(u"attachment_ids"_s, requests::idList(attachmentIds));
  if (quoted)
    request.insert(u"quote"_s, postBody(*quoted));
  return publishAndTell(
      http_.post(roomPath(roomId, u"/messages"), std::move(request), {.owner = owner}), changes_);
}

QCoro::Task<> ExploreApi::publishPlace(qint64 roomId, std::optional<double> accuracy,
                                       const QString& body, double latitude, double longitude,
                                       QObject* owner)
{
  OrderedJson location =
      OrderedJson::object().insert(u"lat"_s, latitude).insert(u"lng"_s, longitude);
  if (accuracy && *accuracy > 0)
    location.insert(u"accuracy"_s, *accuracy);
  OrderedJson request = OrderedJson::object()
                            .insert(u"client_msg_id"_s, newClientId())
                            .insert(u"body"_s, body)
                            .insert(u"location"_s, std::move(location));
  return publishAndTell(
      http_.post(roomPath(roomId, u"/messages"), std::move(request), {.owner = owner}), changes_);
}

QCoro::Task<> ExploreApi::publishPoll(qint64 roomId,
                                      std::optional<std::chrono::milliseconds> duration,
                                      bool multiple, const QStringList& options,
                                      const QString& question, QObject* owner)
{
  OrderedJson answers = OrderedJson::array();
  for (const QString& option : options)
    answers.append(option);
  OrderedJson request = OrderedJson::object()
                            .insert(u"client_msg_id"_s, newClientId())
                            .insert(u"question"_s, question)
                            .insert(u"options"_s, std::move(answers))
                            .insert(u"multiple"_s, multiple);
  if (duration)
    request.insert(u"closes_at"_s, isoUtc(clock_.now().addMSecs(duration->count())));
  return publishAndTell(
      http_.post(roomPath(roomId, u"/polls"), std::move(request), {.owner = owner}), changes_);
}

QCoro::Task<> ExploreApi::like(QSharedPointer<Post> post, QObject* owner)
{
  QCoro::Task<QJsonValue> request =
      http_.post(messagePath(post->roomId(), post->seq(), u"/like"), {}, {.owner = owner});
  return likeInto(std::move(request), std::move(post));
}

QCoro::Task<bool> ExploreApi::repost(QSharedPointer<Post> post, QObject* owner)
{
  QCoro::Task<QJsonValue> request =
      http_.post(u"/explore/repost"_s, postBody(*post), {.owner = owner});
  return repostInto(std::move(request), std::move(post));
}

QCoro::Task<bool> ExploreApi::save(QSharedPointer<Post> post, QObject* owner)
{
  QCoro::Task<QJsonValue> request =
      http_.post(u"/explore/save"_s, postBody(*post), {.owner = owner});
  return saveInto(std::move(request), std::move(post));
}

QCoro::Task<> ExploreApi::hideReply(qint64 rootRoom, qint64 commentId, bool hide, QObject* owner)
{
  const QString path =
      roomPath(rootRoom, u"/comments/"_s + QString::number(commentId) + u"/hide"_s);
  return api::ignoreReply(hide ? http_.put(path, {}, {.owner = owner})
                               : http_.del(path, {}, {.owner = owner}));
}

QCoro::Task<PostPublicLink> ExploreApi::publicLink(qint64 roomId, qint64 seq, QObject* owner)
{
  return api::readReply(
      http_.get(roomPath(roomId, u"/posts/"_s + QString::number(seq) + u"/public-link"_s),
                {.owner = owner}),
      [](const QJsonValue& reply) {
        const QJsonObject o = json::object(reply, u"public link");
        return PostPublicLink{json::requireText(o, u"name"), json::requireText(o, u"code")};
      });
}

QCoro::Task<> ExploreApi::follow(qint64 roomId, QObject* owner)
{
  return followAndTell(
      api::ignoreReply(http_.post(u"/explore/rooms/"_s + QString::number(roomId) + u"/follow"_s, {},
                                  {.owner = owner})),
      QPointer<ChatRepository>(store_ ? store_() : nullptr), changes_);
}

QCoro::Task<> ExploreApi::unfollow(qint64 roomId)
{
  return leaveAndTell(QPointer<ChatRepository>(store_ ? store_() : nullptr), roomId, changes_);
}

QCoro::Task<> ExploreApi::addToChats(qint64 roomId, QObject* owner)
{
  return thenRooms(RoomsApi(http_).setFeedOnly(roomId, false, owner),
                   QPointer<ChatRepository>(store_ ? store_() : nullptr));
}

QCoro::Task<QList<QSharedPointer<Post>>> ExploreApi::exploreFeed(const QList<PostRef>& exclude,
                                                                 int limit, QObject* owner)
{
  OrderedJson body =
      OrderedJson::object().insert(u"limit"_s, limit).insert(u"exclude"_s, pairs(exclude));
  return api::readReply(http_.post(u"/explore/feed"_s, std::move(body), {.owner = owner}),
                        [clock = &clock_](const QJsonValue& reply) {
                          if (!reply.isArray())
                            throw ApiError::format(u"the explore feed is not a list"_s);
                          return readFeedPosts(reply.toArray(), clock->now(),
                                               [](const QJsonObject& entry) { return entry; });
                        });
}

QCoro::Task<QList<QSharedPointer<Post>>> ExploreApi::exploreVideos(const QList<PostRef>& exclude,
                                                                   int limit, bool communities,
                                                                   QObject* owner)
{
  OrderedJson body = OrderedJson::object()
                         .insert(u"videos"_s, true)
                         .insert(u"limit"_s, limit)
                         .insert(u"exclude"_s, pairs(exclude));
  if (communities)
    body.insert(u"communities"_s, true);
  return api::readReply(
      http_.post(u"/explore/for-you"_s, std::move(body), {.owner = owner}),
      [clock = &clock_](const QJsonValue& reply) {
        const QJsonValue items = json::object(reply, u"short videos").value("items"_L1);
        if (items.isUndefined() || items.isNull())
          return QList<QSharedPointer<Post>>();
        if (!items.isArray())
          throw ApiError::format(u"the short videos' `items` is not a list"_s);
        return readFeedPosts(items.toArray(), clock->now(),
                             [](const QJsonObject& entry) { return entry.value("post"_L1); });
      });
}

QCoro::Task<> ExploreApi::seen(const QList<PostRef>& posts, QObject* owner)
{
  return api::ignoreReply(http_.post(u"/explore/seen"_s,
                                     OrderedJson::object().insert(u"posts"_s, pairs(posts)),
                                     {.owner = owner}));
}

const Provider<ExploreChanges> exploreChangesProvider{
    [](Scope&) { return std::make_unique<ExploreChanges>(); }, "exploreChanges"};

const Provider<ExploreApi> exploreApiProvider{
    [](Scope& s) {
      // The repository is looked up when a room list is to be read again, not here: reading
      // the feed's API builds no repository.
      return std::make_unique<ExploreApi>(
          s.read(apiClientProvider),
          [&s]() -> ChatRepository* {
            if (!s.isLive())
              return nullptr;
            const AccountRepository& account = s.read(repositoryProvider);
            return account.get();
          },
          s.read(exploreChangesProvider), s.read(clockProvider));
    },
    "exploreApi"};

} // namespace quorel
