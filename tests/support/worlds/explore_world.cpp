/*
 * Serves the explore API on the loopback test server: feeds, room tabs, hashtags, topics,
 * interests, search suggestions, single posts and the actions on them. Messages and membership
 * live in the ChatWorld; this object adds room records, a row of flags and counters per post,
 * reposts and a set of removed posts, tied together by room id and seq. newest() picks and sorts
 * posts, feedPage() or page() cuts the list, and postObject() joins room, row and message into the
 * JSON sent. Handlers read this state when a request arrives, so a change shows in the next
 * answer. The destructor takes the recorded routes off the server.
 */
#include "support/worlds/explore_world.h"

#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace quorel::test {

namespace {

TestResponse notFound()
{
  return TestResponse::error(404, QStringLiteral("not_found"),
                             QStringLiteral("Nothing has this id"));
}

TestResponse forbidden()
{
  return TestResponse::error(403, QStringLiteral("forbidden"),
                             QStringLiteral("You may not do this here"));
}

TestResponse unauthorized()
{
  return TestResponse::error(401, QStringLiteral("unauthorized"),
                             QStringLiteral("Missing or unknown access token"));
}

// A missing or non-numeric parameter reads as 0, which then goes through the same lookups as a
// real id.
qint64 param(const TestRequest& r, const char* name)
{
  return r.params.value(QString::fromLatin1(name)).toLongLong();
}

QString queryText(const TestRequest& r, const char* key)
{
  return r.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

// An empty query matches every record, so the suggestion routes list everything until something is
// typed. Otherwise one matching key is enough.
bool holds(const QJsonObject& record, const QStringList& keys, const QString& q)
{
  if (q.isEmpty())
    return true;
  return std::any_of(keys.cbegin(), keys.cend(), [&](const QString& key) {
    return record.value(key).toString().contains(q, Qt::CaseInsensitive);
  });
}

// One image or video among the attachments is enough; a message without attachments gives an empty
// array and so false.
bool hasMedia(const QJsonObject& message)
{
  const QJsonArray attachments = message.value("attachments").toArray();
  return std::any_of(attachments.begin(), attachments.end(), [](const QJsonValue& a) {
    const QString mime = a.toObject().value("mime").toString();
    return mime.startsWith(QLatin1String("image/")) || mime.startsWith(QLatin1String("video/"));
  });
}

bool hasVideo(const QJsonObject& message)
{
  const QJsonArray attachments = message.value("attachments").toArray();
  return std::any_of(attachments.begin(), attachments.end(), [](const QJsonValue& a) {
    return a.toObject().value("mime").toString().startsWith(QLatin1String("video/"));
  });
}

/// A top-level message of a kind the feed shows (a message posted from a chat counts too).
bool isPost(const QJsonObject& message)
{
  // An absent `parent_seq` and an explicit null both mean top-level, and a message without a
  // `kind` counts as text.
  const QJsonValue parent = message.value("parent_seq");
  const QString kind = message.value("kind").toString(QStringLiteral("text"));
  return (parent.isUndefined() || parent.isNull()) &&
         (kind == QLatin1String("text") || kind == QLatin1String("poll") ||
          kind == QLatin1String("location"));
}

/// The hashtags of a text, lower-cased, each once.
QStringList tagsOf(const QString& text)
{
  // The Unicode option lets \w match letters beyond ASCII, so a tag such as "#Été" is taken whole.
  // Being static, the pattern is built once.
  static const QRegularExpression tag(QStringLiteral("#([\\w]+)"),
                                      QRegularExpression::UseUnicodePropertiesOption);
  QStringList out;
  for (auto it = tag.globalMatch(text); it.hasNext();) {
    // Lower-casing comes before the duplicate check, so "#Cat #cat" gives one "cat" and a post
    // counts once per tag in the usage totals.
    const QString t = it.next().captured(1).toLower();
    if (!out.contains(t))
      out << t;
  }
  return out;
}

} // namespace

ExploreWorld::ExploreWorld(ChatWorld& chat, Options options, QObject* parent)
    : QObject(parent)
    , chat_(chat)
    , server_(chat.server())
    , serverAlive_(&chat.server())
    , options_(std::move(options))
{
  // Runs after the members are set, because it registers on server_ and reads options_.polls to
  // decide whether the poll route exists.
  installRoutes();
}

ExploreWorld::~ExploreWorld()
{
  // server_ is a reference and cannot itself be tested, so serverAlive_ is asked before the server
  // is touched.
  if (!serverAlive_)
    return;
  // The handlers capture this object, so they have to leave the server before it is gone.
  for (const int route : std::as_const(routes_))
    server_.removeRoute(route);
}

// Without a callback in the options, every request counts as authorized.
bool ExploreWorld::authorized(const TestRequest& r) const
{
  return !options_.authorized || options_.authorized(r);
}

// Delays a reply for as long as the test holds its query. The key is the exact decoded `q`; no
// entry, or an entry with an empty condition, lets the reply go unchanged.
TestResponse ExploreWorld::held(const TestRequest& r, TestResponse reply) const
{
  const auto it = heldQueries.constFind(queryText(r, "q"));
  return it == heldQueries.constEnd() || !*it ? reply : reply.heldUntil(*it);
}

// Stores a room for the explore routes and, if followed, puts it in the ChatWorld as well. The
// follow route calls this again with the stored record, so it must cope with a known id.
void ExploreWorld::addRoom(QJsonObject record, bool follows)
{
  const qint64 id = record.value("id").toInteger();
  if (!record.contains("type"))
    record.insert("type", "channel");
  // A repeated id replaces the record but keeps its first place in the order, so lists show the
  // room once.
  if (!rooms_.contains(id))
    roomOrder_.append(id);
  // Stored before `role` and `feed_only` are filled in, so those defaults reach the ChatWorld's
  // copy and not this one.
  rooms_.insert(id, record);
  // A room the chat already has is left as it is there, so following twice does not add it again.
  if (follows && !chat_.hasRoom(id)) {
    if (!record.contains("role"))
      record.insert("role", "member");
    record.insert("feed_only", true);
    chat_.addRoom(record);
  }
}

// Following is simply being in the ChatWorld; no separate flag exists that could disagree with it.
bool ExploreWorld::follows(qint64 roomId) const
{
  return chat_.hasRoom(roomId);
}

// Builds the public view of a room: internal keys are taken out, and ownership is given as
// `personal` and `owner_id` instead. An unknown id yields an object with just the computed fields.
QJsonObject ExploreWorld::previewOf(qint64 roomId) const
{
  QJsonObject preview = rooms_.value(roomId);
  for (const char* inner : {"personal_of", "role", "feed_only"})
    preview.remove(QLatin1String(inner));
  // Read from the stored record, since the loop above has already removed the key from the copy.
  const QJsonValue owner = rooms_.value(roomId).value("personal_of");
  if (!owner.isUndefined()) {
    preview.insert("personal", true);
    preview.insert("owner_id", owner);
  }
  if (!preview.contains("member_count"))
    preview.insert("member_count", 0);
  // Worked out at the time of the call, replacing a `member` value the stored record may carry.
  preview.insert("member", follows(roomId));
  return preview;
}

// Splits a post in two: `fields` becomes the chat message, while `row` keeps what the feed adds,
// such as `liked`, `likes`, `pinned` or `reply_to`. The row is filed under the seq read back from
// the added message.
QJsonObject ExploreWorld::addPost(qint64 roomId, const QJsonObject& fields, const QJsonObject& row,
                                  bool push)
{
  const QJsonObject message = chat_.addMessage(roomId, fields, push);
  rows_.insert({roomId, message.value("seq").toInteger()}, row);
  return message;
}

// Removing the cursor both tests and clears it, so a listed page fails once and a retry succeeds.
// The first page is the empty cursor.
bool ExploreWorld::takeFailure(const TestRequest& r)
{
  return failingPages_.remove(queryText(r, "cursor"));
}

// Filed under the room that shows the repost, with a key to the original rather than a copy, so
// later changes to the original appear in the repost too. Entries are appended oldest first.
void ExploreWorld::addRepost(qint64 intoRoom, qint64 roomId, qint64 seq, qint64 byId,
                             const QString& byName)
{
  reposts_[intoRoom].append({{roomId, seq}, byId, byName});
}

// The post is only marked as removed; the ChatWorld keeps the message. Code that lists posts must
// therefore check known() or removed_.
void ExploreWorld::removePost(qint64 roomId, qint64 seq)
{
  removed_.insert({roomId, seq});
}

// The room must have been added here: a room known just to the ChatWorld has no posts as far as
// these routes go.
bool ExploreWorld::known(qint64 roomId, qint64 seq) const
{
  return rooms_.contains(roomId) && !removed_.contains({roomId, seq}) &&
         chat_.messages(roomId).contains(seq);
}

// Joins the room record, the post's row and the chat message into one post. Flags and counters
// missing from the row read as false and 0; an unknown or removed post gives an empty object.
QJsonObject ExploreWorld::postObject(qint64 roomId, qint64 seq) const
{
  if (!known(roomId, seq))
    return {};
  const QJsonObject room = rooms_.value(roomId);
  const QJsonObject row = rows_.value({roomId, seq});
  QJsonObject post{
      {"room_id", roomId},
      {"room_name", room.value("name").toString()},
      {"room_username", room.value("username").toString()},
      {"room_type", room.value("type")},
      {"personal", room.contains("personal_of")},
      {"comments_enabled", room.value("comments_enabled").toBool()},
      {"member", follows(roomId)},
      {"liked", row.value("liked").toBool()},
      {"reposted", row.value("reposted").toBool()},
      {"saved", row.value("saved").toBool()},
      {"held", row.value("held").toBool()},
      {"likes", row.value("likes").toInteger()},
      {"comments", row.value("comments").toInteger()},
      {"views", row.value("views").toInteger()},
      {"reposts", row.value("reposts").toInteger()},
      {"message", chat_.messages(roomId).value(seq)},
  };
  // Optional keys are copied only when present, so that a client sees them absent rather than
  // null.
  for (const char* key : {"avatar_url", "verified", "category"}) {
    if (room.contains(key))
      post.insert(key, room.value(key));
  }
  for (const char* key : {"home_id", "reply_to"}) {
    if (row.contains(key))
      post.insert(key, row.value(key));
  }
  return post;
}

// Lists top-level posts of the rooms the filter accepts, newest first; an empty filter accepts
// every room. Feeds, hashtags and most room tabs start from this list.
QList<ExploreWorld::PostKey>
ExploreWorld::newest(const std::function<bool(const QJsonObject& room)>& roomFilter) const
{
  QList<PostKey> out;
  for (const qint64 roomId : roomOrder_) {
    if (roomFilter && !roomFilter(rooms_.value(roomId)))
      continue;
    const QMap<qint64, QJsonObject> messages = chat_.messages(roomId);
    for (auto it = messages.cbegin(); it != messages.cend(); ++it) {
      const PostKey key{roomId, it.key()};
      // Messages whose row has `reply_to` are comments made as posts; they are left out here, and
      // the replies tab gathers them by itself.
      if (!isPost(it.value()) || removed_.contains(key) || rows_.value(key).contains("reply_to"))
        continue;
      out.append(key);
    }
  }
  const auto at = [&](const PostKey& k) {
    return chat_.messages(k.first).value(k.second).value("created_at").toString();
  };
  // Times are compared as text, which matches time order while they share one sortable format.
  // Equal times fall back to the higher key: {5, 9} comes before {5, 8}, and {6, 1} before both.
  std::stable_sort(out.begin(), out.end(), [&](const PostKey& a, const PostKey& b) {
    const QString ta = at(a);
    const QString tb = at(b);
    return ta != tb ? ta > tb : a > b;
  });
  return out;
}

// Picks one feed page from the request body. There is no cursor: the client names the posts it
// already has in `exclude`, and the newest of the others are returned.
QList<ExploreWorld::PostKey>
ExploreWorld::feedPage(const QJsonObject& body,
                       const std::function<bool(const QJsonObject& room)>& roomFilter,
                       bool videos) const
{
  // Each entry is a [room id, seq] pair; missing elements read as 0.
  QSet<PostKey> excluded;
  for (const QJsonValue pair : body.value("exclude").toArray())
    excluded.insert({pair.toArray().at(0).toInteger(), pair.toArray().at(1).toInteger()});
  // A limit in the body replaces the page size, and a positive explorePageSize caps either one:
  // with limit 10 and a cap of 5, five posts are returned. A cap of 0 means none.
  qsizetype limit = body.value("limit").toInteger(options_.pageSize);
  if (options_.explorePageSize > 0)
    limit = std::min<qsizetype>(limit, options_.explorePageSize);
  QList<PostKey> out;
  // These come first and skip the exclude list, the room filter and the video test, so a client
  // can be sent posts it has already named. They still use up the limit.
  for (const PostKey& key : repeated) {
    if (known(key.first, key.second) && out.size() < limit)
      out.append(key);
  }
  for (const PostKey& key : newest(roomFilter)) {
    if (out.size() >= limit)
      break;
    // The second test keeps a post from the `repeated` list from appearing twice on the page.
    if (excluded.contains(key) || out.contains(key))
      continue;
    if (videos && !hasVideo(chat_.messages(key.first).value(key.second)))
      continue;
    out.append(key);
  }
  return out;
}

QJsonArray ExploreWorld::rows(const QList<PostKey>& posts) const
{
  QJsonArray out;
  for (const PostKey& key : posts)
    out.append(QJsonObject{{"post", postObject(key.first, key.second)},
                           {"pinned", rows_.value(key).value("pinned").toBool()}});
  return out;
}

// Cuts one page from a full list; the cursor is a plain offset in decimal. With 45 rows and a page
// size of 20, the first page gives next "20", the second "40", and the third holds the last 5 rows
// with no `next`.
QJsonObject ExploreWorld::page(const QJsonArray& rows, const TestRequest& r) const
{
  // An empty or non-numeric cursor reads as 0 and a negative one is raised to 0, so both start at
  // the first row.
  const qsizetype from = std::max(0LL, queryText(r, "cursor").toLongLong());
  QJsonArray items;
  for (qsizetype i = from; i < rows.size() && i < from + options_.pageSize; ++i)
    items.append(rows.at(i));
  QJsonObject reply{{"items", items}};
  // The missing `next` is what marks the last page; a list that ends exactly at the page boundary
  // gets none either.
  if (from + options_.pageSize < rows.size())
    reply.insert("next", QString::number(from + options_.pageSize));
  return reply;
}

void ExploreWorld::installRoutes()
{
  // Registers a handler behind the authorization check and records the route's id for the
  // destructor. A route added to server_ directly would have neither.
  const auto route = [this](const QByteArray& method, const char* pattern,
                            std::function<TestResponse(const TestRequest&)> handler) {
    routes_.append(server_.route(method, QString::fromLatin1(pattern),
                                 [this, handler = std::move(handler)](const TestRequest& r) {
                                   return authorized(r) ? handler(r) : unauthorized();
                                 }));
  };

  installCommentRoutes();

  route("POST", "/api/v1/explore/for-you", [this](const TestRequest& r) {
    const QJsonObject body = r.jsonObject();
    const QString category = body.value("category").toString();
    const bool communities = body.value("communities").toBool();
    const bool videos = body.value("videos").toBool();
    // The filter captures locals by reference, which holds because feedPage() has finished with it
    // before the handler returns. An empty category accepts all rooms.
    const QList<PostKey> shown = feedPage(
        body,
        [&](const QJsonObject& room) {
          return (category.isEmpty() || room.value("category").toString() == category) &&
                 (!communities || room.value("type").toString() == QLatin1String("community"));
        },
        videos);
    return TestResponse::json(200, QJsonObject{{"items", rows(shown)}});
  });

  // Takes the same body as for-you but answers with a bare array of posts, without the `post` and
  // `pinned` wrapper.
  route("POST", "/api/v1/explore/feed", [this](const TestRequest& r) {
    QJsonArray posts;
    for (const PostKey& key : feedPage(r.jsonObject(), {}, false))
      posts.append(postObject(key.first, key.second));
    return TestResponse::json(200, posts);
  });

  // Captured by value in the handlers below, since they run long after this function has returned.
  const TestResponse unavailable =
      TestResponse::json(500, QJsonObject{{"error", QStringLiteral("unavailable")}});
  route("GET", "/api/v1/explore/following", [this, unavailable](const TestRequest& r) {
    if (takeFailure(r))
      return unavailable;
    return TestResponse::json(200, page(rows(newest([this](const QJsonObject& room) {
                                          return follows(room.value("id").toInteger());
                                        })),
                                        r));
  });

  route("GET", "/api/v1/explore/rooms/<id>/posts", [this, unavailable](const TestRequest& r) {
    // Taken before the room is looked up, so a planned failure is used up even by a request for an
    // unknown room.
    if (takeFailure(r))
      return unavailable;
    const qint64 id = param(r, "id");
    if (!rooms_.contains(id))
      return notFound();
    const QString tab = queryText(r, "tab");
    const auto ofRoom = [id](const QJsonObject& room) {
      return room.value("id").toInteger() == id;
    };
    QList<PostKey> posts;
    if (tab == QLatin1String("posts")) {
      posts = newest(ofRoom);
      // A stable partition moves pinned posts to the front and keeps newest-first order within
      // both groups; std::partition would not promise that.
      std::stable_partition(posts.begin(), posts.end(), [this](const PostKey& k) {
        return rows_.value(k).value("pinned").toBool();
      });
    } else if (tab == QLatin1String("media")) {
      for (const PostKey& k : newest(ofRoom)) {
        if (hasMedia(chat_.messages(k.first).value(k.second)))
          posts.append(k);
      }
    } else if (tab == QLatin1String("replies")) {
      // newest() skips replies, so this reads the chat directly. The keys ascend, and walking them
      // backwards puts the highest seq first, whatever `created_at` says.
      const QList<qint64> seqs = chat_.messages(id).keys();
      for (auto it = seqs.crbegin(); it != seqs.crend(); ++it) {
        const PostKey key{id, *it};
        if (rows_.value(key).contains("reply_to") && !removed_.contains(key))
          posts.append(key);
      }
    } else if (tab == QLatin1String("reposts")) {
      // Answers on its own path because its rows carry `reposted_by` in place of `pinned`.
      QJsonArray list;
      const QList<Repost> reposts = reposts_.value(id);
      for (auto it = reposts.crbegin(); it != reposts.crend(); ++it) {
        // A repost disappears along with its original when that is removed.
        if (!known(it->post.first, it->post.second))
          continue;
        list.append(
            QJsonObject{{"post", postObject(it->post.first, it->post.second)},
                        {"reposted_by", QJsonObject{{"id", it->byId}, {"name", it->byName}}}});
      }
      return TestResponse::json(200, page(list, r));
    } else {
      return TestResponse::error(422, QStringLiteral("invalid"), QStringLiteral("tab"));
    }
    return TestResponse::json(200, page(rows(posts), r));
  });

  route("GET", "/api/v1/explore/hashtags/<tag>", [this, unavailable](const TestRequest& r) {
    if (takeFailure(r))
      return unavailable;
    // tagsOf() returns lower-case tags, so the path's tag must be lower-cased too. The whole tag
    // has to match: "cat" does not find "#cats".
    const QString tag = r.params.value(QStringLiteral("tag")).toLower();
    QList<PostKey> posts;
    for (const PostKey& k : newest({})) {
      if (tagsOf(chat_.messages(k.first).value(k.second).value("body").toString()).contains(tag))
        posts.append(k);
    }
    QJsonObject reply = page(rows(posts), r);
    // Counts the matches on all pages, not just the rows in this one.
    reply.insert("uses", posts.size());
    return TestResponse::json(200, reply);
  });

  route("GET", "/api/v1/explore/hashtags", [this](const TestRequest& r) {
    const QString q = queryText(r, "q").toLower();
    // Counts posts, not occurrences, because tagsOf() gives a tag once per text. An empty `q` is a
    // prefix of everything and so keeps all tags.
    QHash<QString, int> uses;
    for (const PostKey& k : newest({})) {
      for (const QString& t :
           tagsOf(chat_.messages(k.first).value(k.second).value("body").toString())) {
        if (t.startsWith(q))
          ++uses[t];
      }
    }
    QStringList tags = uses.keys();
    // Most used first, then alphabetical. The second rule is needed because QHash returns its keys
    // in no fixed order.
    std::sort(tags.begin(), tags.end(), [&](const QString& a, const QString& b) {
      return uses.value(a) != uses.value(b) ? uses.value(a) > uses.value(b) : a < b;
    });
    QJsonArray items;
    for (const QString& t : std::as_const(tags))
      items.append(QJsonObject{{"tag", t}, {"uses", uses.value(t)}});
    return held(r, TestResponse::json(200, QJsonObject{{"items", items}}));
  });

  route("GET", "/api/v1/explore/topics", [this](const TestRequest& r) {
    const QString category = queryText(r, "category");
    QJsonArray items;
    for (const qint64 id : std::as_const(roomOrder_)) {
      const QJsonObject room = rooms_.value(id);
      // Communities are listed whether followed or not; `member` tells them apart. A category
      // narrows the list when one is given.
      if (room.value("type").toString() != QLatin1String("community") ||
          (!category.isEmpty() && room.value("category").toString() != category))
        continue;
      QJsonObject item{{"id", id}, {"member", follows(id)}, {"type", "community"}};
      for (const char* key : {"name", "description", "member_count", "avatar_url", "verified",
                              "online", "today", "username"}) {
        if (room.contains(key))
          item.insert(key, room.value(key));
      }
      items.append(item);
    }
    // The flag and the delay are read per request, and the failure waits as long as a success
    // would.
    if (topicsFail)
      return TestResponse::error(500, QStringLiteral("internal"), QStringLiteral("Topics failed"))
          .withDelay(topicsDelayMs);
    return TestResponse::json(200, QJsonObject{{"items", items}}).withDelay(topicsDelayMs);
  });

  // Decides whose interests a request means. Without a callback the Authorization header itself is
  // the key, so two tokens have separate lists.
  const auto accountOf = [this](const TestRequest& r) {
    return options_.accountOf ? options_.accountOf(r)
                              : QString::fromUtf8(r.header("Authorization"));
  };
  route("GET", "/api/v1/explore/interests", [this, accountOf](const TestRequest& r) {
    if (interestsFail)
      return TestResponse::error(500, QStringLiteral("internal"),
                                 QStringLiteral("Interests failed"))
          .withDelay(interestsDelayMs);
    return TestResponse::json(
               200,
               QJsonObject{{"topics", QJsonArray::fromStringList(interests_.value(accountOf(r)))}})
        .withDelay(interestsDelayMs);
  });
  route("PUT", "/api/v1/explore/interests", [this, accountOf](const TestRequest& r) {
    const QJsonValue topics = r.jsonObject().value("topics");
    // Noted before the failure check, so that writes answered with 500 are recorded too. A failed
    // write leaves the stored interests alone.
    interestWrites_.append(topics);
    if (interestsFail)
      return TestResponse::error(500, QStringLiteral("internal"),
                                 QStringLiteral("Interests failed"));
    QStringList kept;
    for (const QJsonValue t : topics.toArray())
      kept.append(t.toString());
    // The new list replaces the old one whole; a body without topics clears it.
    interests_.insert(accountOf(r), kept);
    return TestResponse::json(200, QJsonObject{{"topics", QJsonArray::fromStringList(kept)}});
  });

  route("GET", "/api/v1/explore/post-targets", [this](const TestRequest& r) {
    const QString q = queryText(r, "q");
    // A body set by the test replaces the whole answer, though a hold on the query still applies.
    if (!postTargetsBody.isUndefined())
      return held(r, TestResponse::json(200, postTargetsBody));
    QJsonArray items;
    // The profile is offered even when myChannel is 0; it then has no username, members or posts
    // fields.
    QJsonObject profile{
        {"kind", "profile"}, {"room_id", myChannel}, {"name", myName}, {"member", true}};
    if (myChannel > 0) {
      const QJsonObject room = rooms_.value(myChannel);
      profile.insert("username", room.value("username").toString());
      profile.insert("members", room.value("member_count").toInteger());
      profile.insert("posts", qint64(newest([this](const QJsonObject& room) {
                                       return room.value("id").toInteger() == myChannel;
                                     }).size()));
    }
    // The profile has to match the query like the communities do, so it can be missing from a
    // filtered answer.
    if (holds(profile, {QStringLiteral("name"), QStringLiteral("username")}, q))
      items.append(profile);
    for (const qint64 id : std::as_const(roomOrder_)) {
      const QJsonObject room = rooms_.value(id);
      // Unlike the topics list, this one leaves out communities the user does not follow.
      if (room.value("type").toString() != QLatin1String("community") || !follows(id) ||
          !holds(room, {QStringLiteral("name"), QStringLiteral("username")}, q))
        continue;
      items.append(QJsonObject{{"kind", "community"},
                               {"room_id", id},
                               {"name", room.value("name").toString()},
                               {"username", room.value("username").toString()},
                               {"members", room.value("member_count").toInteger()},
                               {"member", true},
                               {"rules", room.value("rules").toString()}});
    }
    return held(r, TestResponse::json(200, QJsonObject{{"items", items}}));
  });

  route("GET", "/api/v1/explore/mentions", [this](const TestRequest& r) {
    const QString q = queryText(r, "q");
    QJsonArray items;
    for (const QJsonObject& person : std::as_const(people_)) {
      if (holds(person, {QStringLiteral("display_name"), QStringLiteral("username")}, q))
        items.append(person);
    }
    // Rooms come after people, and whether they are followed makes no difference here.
    for (const qint64 id : std::as_const(roomOrder_)) {
      const QJsonObject room = rooms_.value(id);
      if (holds(room, {QStringLiteral("name"), QStringLiteral("username")}, q))
        items.append(QJsonObject{{"room_id", id},
                                 {"name", room.value("name").toString()},
                                 {"username", room.value("username").toString()}});
    }
    return held(r, TestResponse::json(200, QJsonObject{{"items", items}}));
  });

  route("GET", "/api/v1/explore/posts/<room>/<seq>", [this](const TestRequest& r) {
    const qint64 room = param(r, "room");
    const qint64 seq = param(r, "seq");
    // Comes before the postBody override, so an unknown or removed post is a 404 even when a body
    // is set. It waits postDelayMs like a success.
    if (!known(room, seq)) {
      TestResponse missing = notFound();
      missing.delayMs = postDelayMs;
      return missing;
    }
    TestResponse reply = postBody.isUndefined()
                             ? TestResponse::json(200, QJsonObject{{"post", postObject(room, seq)}})
                             : TestResponse::json(200, postBody);
    reply.delayMs = postDelayMs;
    // An empty condition, which is also what an absent key gives, means the reply is not held.
    const std::function<bool()> ready = heldPosts.value({room, seq});
    return ready ? reply.heldUntil(ready) : reply;
  });

  // Climbs the `reply_to` links from a post to the start of its thread. Parents are prepended, so
  // the oldest comes first: if C answers B and B answers A, asking for C gives A, B. The post
  // itself is not included.
  route("GET", "/api/v1/rooms/<id>/messages/<seq>/ancestors", [this](const TestRequest& r) {
    PostKey at{param(r, "id"), param(r, "seq")};
    if (!known(at.first, at.second))
      return notFound();
    QJsonArray items;
    // Starts with the post itself, so links that form a circle end the climb instead of looping
    // forever.
    QSet<PostKey> visited{at};
    for (QJsonObject reply = rows_.value(at).value("reply_to").toObject(); !reply.isEmpty();) {
      const PostKey up{reply.value("room_id").toInteger(), reply.value("seq").toInteger()};
      if (visited.contains(up))
        break;
      visited.insert(up);
      if (!known(up.first, up.second)) {
        // A parent that is gone leaves a null in its place, and the climb stops there even if its
        // own row names a further parent.
        items.prepend(QJsonObject{{"post", QJsonValue::Null}});
        break;
      }
      items.prepend(QJsonObject{{"post", postObject(up.first, up.second)}});
      reply = rows_.value(up).value("reply_to").toObject();
    }
    const TestResponse answer = ancestorsBody.isUndefined()
                                    ? TestResponse::json(200, QJsonObject{{"items", items}})
                                    : TestResponse::json(200, ancestorsBody);
    const std::function<bool()> ready = heldAncestors.value(at);
    return ready ? answer.heldUntil(ready) : answer;
  });

  // Decided once at construction: without this option the path is not registered here at all.
  if (options_.polls) {
    route("POST", "/api/v1/rooms/<id>/polls", [this](const TestRequest& r) {
      const qint64 id = param(r, "id");
      if (!rooms_.contains(id) && !chat_.hasRoom(id))
        return notFound();
      const QJsonObject body = r.jsonObject();
      const QString clientId = body.value("client_msg_id").toString();
      // Sending the same `client_msg_id` again returns the message already stored, so a retry does
      // not create a second poll. An empty id matches nothing.
      for (const QJsonObject& m : chat_.messages(id)) {
        if (!clientId.isEmpty() && m.value("client_msg_id").toString() == clientId)
          return TestResponse::json(200, m);
      }
      polls_.append(body);
      const QJsonObject message = chat_.addMessage(id,
                                                   {{"author_id", chat_.myId()},
                                                    {"author_name", myName},
                                                    {"kind", "poll"},
                                                    {"body", body.value("question")},
                                                    {"client_msg_id", clientId},
                                                    {"meta", QJsonObject{{"poll", ++nextPoll_}}}},
                                                   chat_.sendMessageEvents);
      // The empty row matters to the seen route, which counts views just for posts that have one.
      rows_.insert({id, message.value("seq").toInteger()}, {});
      return TestResponse::json(200, message);
    });
  }

  // Toggles: the same request likes and unlikes, and the answer gives the resulting state and
  // count.
  route("POST", "/api/v1/rooms/<id>/messages/<seq>/like", [this](const TestRequest& r) {
    const PostKey key{param(r, "id"), param(r, "seq")};
    if (!known(key.first, key.second))
      return notFound();
    // Creates an empty row if the post has none, so the first like starts from false and 0.
    QJsonObject& row = rows_[key];
    const bool liked = !row.value("liked").toBool();
    row.insert("liked", liked);
    // Clamped at 0: a row added with `liked` true but no `likes` goes to 0 when unliked, not to
    // -1.
    row.insert("likes", std::max<qint64>(0, row.value("likes").toInteger() + (liked ? 1 : -1)));
    return TestResponse::json(200, QJsonObject{{"liked", liked}, {"likes", row.value("likes")}});
  });

  // Builds the toggle handler shared by repost and save. A null `count` means a save, which has no
  // counter, needs no channel and leaves the repost lists alone.
  const auto turn = [this](const char* flag, const char* count) {
    return [this, flag, count](const TestRequest& r) {
      const QJsonObject body = r.jsonObject();
      const PostKey key{body.value("room_id").toInteger(), body.value("seq").toInteger()};
      if (!known(key.first, key.second))
        return notFound();
      // Refused before the row is touched, so a 409 leaves both flag and counter as they were.
      if (count && repostNeedsChannel && myChannel <= 0)
        return TestResponse::json(409, QJsonObject{{"error", "no_channel"}});
      QJsonObject& row = rows_[key];
      const bool on = !row.value(flag).toBool();
      row.insert(flag, on);
      if (count)
        row.insert(count, std::max<qint64>(0, row.value(count).toInteger() + (on ? 1 : -1)));
      if (count && myChannel > 0) {
        QList<Repost>& mine = reposts_[myChannel];
        // The user's earlier entry is removed in both directions. Turning the repost on then
        // appends a single new one at the end, which the reposts tab shows first; entries by
        // others stay.
        mine.removeIf([&](const Repost& p) { return p.post == key && p.byId == chat_.myId(); });
        if (on)
          mine.append({key, chat_.myId(), myName});
      }
      return TestResponse::json(200, QJsonObject{{"on", on}});
    };
  };
  route("POST", "/api/v1/explore/repost", turn("reposted", "reposts"));
  route("POST", "/api/v1/explore/save", turn("saved", nullptr));

  // Builds the handler for both hiding (PUT) and showing again (DELETE).
  const auto hide = [this](bool hidden) {
    return [this, hidden](const TestRequest& r) {
      const qint64 root = param(r, "id");
      const qint64 comment = param(r, "comment");
      // An answer from commentGone() ends the request here; otherwise the comment is looked for
      // among the replies that are posts.
      if (std::optional<TestResponse> done = commentGone(root, comment, true, hidden))
        return *done;
      // Rows are keyed by post, while the comment id is inside `reply_to`, so the rows are
      // searched. The root room must match as well as the id.
      for (auto it = rows_.begin(); it != rows_.end(); ++it) {
        QJsonObject reply = it.value().value("reply_to").toObject();
        if (reply.value("id").toInteger() != comment ||
            reply.value("root_room").toInteger() != root || removed_.contains(it.key()))
          continue;
        // Just an explicit false forbids it; a reply without `can_hide` may be hidden.
        if (reply.value("can_hide") == QJsonValue(false))
          return forbidden();
        // `reply` is a copy, so the change has to be written back into the row to last.
        reply.insert("hidden", hidden);
        it.value().insert("reply_to", reply);
        return TestResponse::json(200, QJsonObject{{"ok", true}});
      }
      return notFound();
    };
  };
  route("PUT", "/api/v1/rooms/<id>/comments/<comment>/hide", hide(true));
  route("DELETE", "/api/v1/rooms/<id>/comments/<comment>/hide", hide(false));

  route("DELETE", "/api/v1/rooms/<id>/comments/<comment>", [this](const TestRequest& r) {
    const qint64 root = param(r, "id");
    const qint64 comment = param(r, "comment");
    if (std::optional<TestResponse> done = commentGone(root, comment, false, true))
      return *done;
    for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) {
      const QJsonObject reply = it.value().value("reply_to").toObject();
      if (reply.value("id").toInteger() != comment ||
          reply.value("root_room").toInteger() != root || removed_.contains(it.key()))
        continue;
      const QJsonObject message =
          postObject(it.key().first, it.key().second).value("message").toObject();
      const bool mine = message.value("author_id").toInteger() == chat_.myId();
      // Authors may delete their own comment even where `can_hide` is false; for someone else's
      // comment that value refuses it.
      if (!mine && reply.value("can_hide") == QJsonValue(false))
        return forbidden();
      // Adds to removed_ and leaves rows_ alone, so the iterator stays valid while its key is
      // read.
      removePost(it.key().first, it.key().second);
      return TestResponse::json(200, QJsonObject{{"ok", true}});
    }
    return notFound();
  });

  route("GET", "/api/v1/rooms/<id>/posts/<seq>/public-link", [this](const TestRequest& r) {
    const PostKey key{param(r, "id"), param(r, "seq")};
    // A known post has a link only if the test listed one; both cases give the same 404.
    if (!known(key.first, key.second) || !publicLinks.contains(key))
      return notFound();
    return TestResponse::json(200, publicLinks.value(key));
  });

  route("POST", "/api/v1/explore/rooms/<id>/follow", [this](const TestRequest& r) {
    const qint64 id = param(r, "id");
    if (!rooms_.contains(id))
      return notFound();
    // Passing the stored record back keeps the room's data and place and adds it to the ChatWorld.
    // A repeated follow changes nothing and still answers ok.
    addRoom(rooms_.value(id), true);
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  });

  route("GET", "/api/v1/rooms/<id>/preview", [this](const TestRequest& r) {
    const qint64 id = param(r, "id");
    // The order sets the priority: a planned failure wins over a fixed body, and both win over
    // real rooms, even for an unknown id.
    if (failPreview)
      return *failPreview;
    if (!previewBody.isUndefined())
      return TestResponse::json(200, previewBody);
    if (!rooms_.contains(id)) {
      // For rooms not added here the test's callback is asked first, and an empty object from it
      // means it has no answer. The ChatWorld's own rooms come last, with `member` true.
      const QJsonObject other = otherPreview ? otherPreview(id) : QJsonObject();
      if (!other.isEmpty())
        return TestResponse::json(200, other);
      if (!chat_.hasRoom(id))
        return notFound();
      const QJsonObject room = chat_.roomRecord(id);
      return TestResponse::json(200, QJsonObject{{"id", id},
                                                 {"type", room.value("type")},
                                                 {"name", room.value("name")},
                                                 {"member", true},
                                                 {"member_count", room.value("member_count")}});
    }
    return TestResponse::json(200, previewOf(id));
  });

  route("POST", "/api/v1/explore/seen", [this](const TestRequest& r) {
    QList<PostKey> batch;
    for (const QJsonValue pair : r.jsonObject().value("posts").toArray()) {
      const PostKey key{pair.toArray().at(0).toInteger(), pair.toArray().at(1).toInteger()};
      // The batch keeps the pairs as sent, including unknown posts and repeats, so a test can
      // compare exactly what the client reported.
      batch.append(key);
      // Checked first because rows_[key] would otherwise create a row for an unknown post. A pair
      // sent twice in one batch adds two views.
      if (rows_.contains(key))
        rows_[key].insert("views", rows_.value(key).value("views").toInteger() + 1);
    }
    seenBatches_.append(batch);
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  });
}

} // namespace quorel::test
