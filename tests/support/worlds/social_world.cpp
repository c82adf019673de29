/*
 * Answers the social routes of a test server from records held in memory, so a test can set data
 * up, let requests change it and read the result back. The constructor registers one handler per
 * route; the handlers capture the world and work on the same containers that the add functions
 * fill. A request passes the authorization check, then the administrator check where the route has
 * one, then any reply set in place of the feed or the highlights, and last the handler's own
 * logic. Keyed records sit in a hash with a separate list for their order, and the two must change
 * together. Groups and highlights are joined with their stories per request, so a reply shows the
 * latest state. The destructor takes the routes off, as they must not outlive the world.
 */
#include "support/worlds/social_world.h"

#include "test_server.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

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
                             QStringLiteral("Only administrators may do this"));
}

TestResponse unauthorized()
{
  return TestResponse::error(401, QStringLiteral("unauthorized"),
                             QStringLiteral("Missing or unknown access token"));
}

// Reads the <id> part of the path. Text that is not a number gives 0, so it is looked up as id 0.
qint64 idOf(const TestRequest& r)
{
  return r.params.value(QStringLiteral("id")).toLongLong();
}

// True when one of the `keys` members contains `q` in any case. An empty `q` matches every record;
// a missing member reads as empty text and so matches nothing else.
bool holds(const QJsonObject& record, const QStringList& keys, const QString& q)
{
  if (q.isEmpty())
    return true;
  return std::any_of(keys.cbegin(), keys.cend(), [&](const QString& key) {
    return record.value(key).toString().contains(q, Qt::CaseInsensitive);
  });
}

/// One page of `records`: {"total": all of them, "items": `limit` from `offset`}.
QJsonObject page(const QList<QJsonObject>& records, const TestRequest& r)
{
  // A missing or unreadable offset becomes 0 and a negative one is raised to 0, so the loop below
  // never indexes before the first record.
  const qsizetype offset =
      std::max(0LL, r.query.queryItemValue(QStringLiteral("offset")).toLongLong());
  // 50 stands in only when the parameter is absent; a limit that is unreadable, 0 or negative
  // gives an empty page.
  const qsizetype limit = r.query.hasQueryItem(QStringLiteral("limit"))
                              ? r.query.queryItemValue(QStringLiteral("limit")).toLongLong()
                              : 50;
  QJsonArray items;
  // With 120 records, offset 100 and limit 50 the loop runs from 100 to 119: 20 items, while
  // "total" stays 120.
  for (qsizetype i = offset; i < records.size() && i < offset + limit; ++i)
    items.append(records.at(i));
  return {{"total", records.size()}, {"items", items}};
}

// Decodes percent escapes fully, so that a search for "a%20b" is compared as "a b" with the stored
// text.
QString queryText(const TestRequest& r, const char* key)
{
  return r.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

} // namespace

SocialWorld::SocialWorld(TestServer& server, Options options, QObject* parent)
    : QObject(parent)
    , server_(server)
    , serverAlive_(&server)
    , options_(std::move(options))
{
  // Comes after the member initializers because the set of routes depends on `options_`.
  installRoutes();
}

SocialWorld::~SocialWorld()
{
  // The pointer clears itself when the server goes first; `server_` would then be a dangling
  // reference.
  if (!serverAlive_)
    return;
  // Each handler holds `this`, so a route left on a living server would call into a destroyed
  // world.
  for (const int route : std::as_const(routes_))
    server_.removeRoute(route);
}

// Splits an author's record: the group's own members go to `groups_`, the stories to `stories_`,
// and groupRecord() joins them again. Adding the same author twice keeps the first place in the
// feed.
void SocialWorld::addGroup(QJsonObject group, const QList<QJsonObject>& stories)
{
  const qint64 userId = group.value("user_id").toInteger();
  if (!groups_.contains(userId))
    groupOrder_.append(userId);
  // The stories come from `stories_` alone; a "stories" member left here would be a second copy
  // that views and deletions do not reach.
  group.remove("stories");
  groups_[userId] = group;
  QList<QJsonObject>& own = stories_[userId];
  // Replaces the author's earlier stories instead of adding to them.
  own.clear();
  for (QJsonObject story : stories) {
    if (!story.contains("user_id"))
      story.insert("user_id", userId);
    own.append(story);
  }
}

// An undefined value brings the normal feed back, since the route tests for exactly that.
void SocialWorld::setFeedReply(const QJsonValue& reply)
{
  feedReply_ = reply;
}

// Looks through the feed stories of every author; archived stories are kept apart and are not
// found here.
bool SocialWorld::hasStory(qint64 storyId) const
{
  for (const QList<QJsonObject>& list : stories_) {
    for (const QJsonObject& story : list) {
      if (story.value("id").toInteger() == storyId)
        return true;
    }
  }
  return false;
}

// False for an unknown story as well as for an unseen one; hasStory() tells the two apart.
bool SocialWorld::isSeen(qint64 storyId) const
{
  for (const QList<QJsonObject>& list : stories_) {
    for (const QJsonObject& story : list) {
      if (story.value("id").toInteger() == storyId)
        return story.value("seen").toBool();
    }
  }
  return false;
}

// Builds the group as the feed sends it. An author without stories still gets an empty "stories"
// array.
QJsonObject SocialWorld::groupRecord(qint64 userId) const
{
  QJsonObject group = groups_.value(userId);
  QJsonArray stories;
  for (const QJsonObject& story : stories_.value(userId))
    stories.append(story);
  group.insert("stories", stories);
  return group;
}

// A user with a known id is replaced and keeps the old place in the listing.
void SocialWorld::addUser(const QJsonObject& user)
{
  const qint64 id = user.value("id").toInteger();
  if (!users_.contains(id))
    userOrder_.append(id);
  users_[id] = user;
}

// Same rule as addUser(): a known id is replaced in place, a new one goes to the end.
void SocialWorld::addRoom(const QJsonObject& room)
{
  const qint64 id = room.value("id").toInteger();
  if (!rooms_.contains(id))
    roomOrder_.append(id);
  rooms_[id] = room;
}

void SocialWorld::addReport(const QJsonObject& report)
{
  QJsonObject r = report;
  // The default is written into the record, so the listing sends an explicit false for a new
  // report.
  if (!r.contains("resolved"))
    r.insert("resolved", false);
  reports_.append(r);
}

void SocialWorld::addPromo(const QJsonObject& promo)
{
  promos_.append(promo);
  // Keeps the next id above every id added: after a promotion with id 250 the next one made gets
  // 251, while one with id 5 leaves the counter at 100.
  nextPromo_ = std::max(nextPromo_, promo.value("id").toInteger() + 1);
}

QList<QJsonObject> SocialWorld::promos() const
{
  return promos_;
}

void SocialWorld::addArchived(QJsonObject story)
{
  if (!story.contains("user_id"))
    story.insert("user_id", options_.myId);
  archive_.append(story);
}

// Also used by POST /highlights, so tests and requests create highlights by the same rules.
// Replacing one keeps its place in the order.
void SocialWorld::addHighlight(QJsonObject highlight, const QList<qint64>& storyIds)
{
  const qint64 id = highlight.value("id").toInteger();
  if (!highlight.contains("user_id"))
    highlight.insert("user_id", options_.myId);
  // Only ids are stored, in `highlightStories_`; highlightRecord() fills "stories" in from the
  // archive.
  highlight.remove("stories");
  if (!highlights_.contains(id))
    highlightOrder_.append(id);
  highlights_[id] = highlight;
  highlightStories_[id] = storyIds;
  // An id picked by a test must not be handed out again. For an id just taken from the counter
  // this changes nothing.
  nextHighlight_ = std::max(nextHighlight_, id + 1);
}

QJsonObject SocialWorld::highlightRecord(qint64 id) const
{
  if (!highlights_.contains(id))
    return {};
  QJsonObject record = highlights_.value(id);
  QJsonArray stories;
  // The ids set the order of the stories, not the archive. An id the archive lacks is skipped.
  for (const qint64 storyId : highlightStories_.value(id)) {
    for (const QJsonObject& s : archive_) {
      if (s.value("id").toInteger() == storyId)
        stories.append(s);
    }
  }
  record.insert("stories", stories);
  // Counts the stories found, not the ids stored: ids 1, 2, 3 with only 1 and 3 archived give a
  // count of 2.
  record.insert("count", stories.size());
  return record;
}

// One list holds the order for all users; filtering it by owner gives each user's own order.
QList<qint64> SocialWorld::highlightOrder(qint64 userId) const
{
  QList<qint64> ids;
  for (const qint64 id : highlightOrder_) {
    if (highlights_.value(id).value("user_id").toInteger() == userId)
      ids.append(id);
  }
  return ids;
}

void SocialWorld::installRoutes()
{
  // Common wrapper of all routes: adds the path prefix and runs the access checks before the
  // handler.
  const auto route = [this](const QByteArray& method, const QString& pattern, auto handler,
                            bool forAdmins) {
    // The handler is captured by copy because it is called long after this function has returned;
    // the returned route number is kept for the destructor.
    routes_ << server_.route(method, QStringLiteral("/api/v1") + pattern,
                             [this, handler, forAdmins](const TestRequest& r) {
                               // Checked before `admin`, so a refused request gets 401 even on an
                               // administrators' route.
                               if (options_.authorized && !options_.authorized(r))
                                 return unauthorized();
                               // Read on each request, so a test may switch `admin` while the
                               // server runs.
                               if (forAdmins && !admin)
                                 return forbidden();
                               return handler(r);
                             });
  };
  const auto add = [&route](const QByteArray& method, const QString& pattern, auto handler) {
    route(method, pattern, std::move(handler), false);
  };
  const auto adminOnly = [&route](const QByteArray& method, const QString& pattern, auto handler) {
    route(method, pattern, std::move(handler), true);
  };
  // Returns a pointer to the stored story, so a handler can change it in place; null when unknown.
  // It must be used at once, as a change to the lists may invalidate it.
  const auto story = [this](qint64 storyId) -> QJsonObject* {
    for (QList<QJsonObject>& list : stories_) {
      for (QJsonObject& s : list) {
        if (s.value("id").toInteger() == storyId)
          return &s;
      }
    }
    return nullptr;
  };

  // ---- stories ----
  add("GET", QStringLiteral("/stories"), [this](const TestRequest&) {
    if (!feedReply_.isUndefined())
      return TestResponse::json(200, feedReply_);
    QJsonArray feed;
    for (const qint64 userId : std::as_const(groupOrder_))
      feed.append(groupRecord(userId));
    return TestResponse::json(200, feed);
  });
  add("POST", QStringLiteral("/stories/<id>/view"), [this, story](const TestRequest& r) {
    QJsonObject* s = story(idOf(r));
    if (!s)
      return notFound();
    s->insert("seen", true);
    // Each request is kept, including repeated views of one story; without a reaction the text is
    // empty.
    views_.append({idOf(r), r.jsonObject().value("reaction").toString()});
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  });
  add("GET", QStringLiteral("/stories/<id>/viewers"), [this, story](const TestRequest& r) {
    if (!story(idOf(r)))
      return notFound();
    QJsonArray list;
    // A known story with no viewers set answers an empty array; 404 is only for an unknown story.
    for (const QJsonObject& v : viewers_.value(idOf(r)))
      list.append(v);
    return TestResponse::json(200, list);
  });
  add("DELETE", QStringLiteral("/stories/<id>"), [this](const TestRequest& r) {
    for (QList<QJsonObject>& list : stories_) {
      const auto gone = std::remove_if(list.begin(), list.end(), [&](const QJsonObject& s) {
        return s.value("id").toInteger() == idOf(r);
      });
      // The search ends at the first author's list that held the id. The group itself stays in the
      // feed even when this was its last story.
      if (gone != list.end()) {
        list.erase(gone, list.end());
        return TestResponse::empty(204);
      }
    }
    return notFound();
  });
  add("POST", QStringLiteral("/stories"), [this](const TestRequest& r) {
    // Stored before the refusals are looked at, which is why created() holds refused bodies too.
    created_.append(r.body);
    if (!createRefusals.isEmpty()) {
      // Each refusal is used up by one request: with two queued, the first two posts fail and the
      // third creates a story.
      const Refusal refusal = createRefusals.takeFirst();
      if (!refusal.code)
        return TestResponse::json(refusal.status, QJsonObject{{"message", "refused"}});
      return TestResponse::error(refusal.status, *refusal.code, QStringLiteral("refused"));
    }
    const QJsonObject body = r.jsonObject();
    const qint64 me = options_.myId;
    // The feed walks `groupOrder_`, so without a group the account's first story would be stored
    // but never listed.
    if (!groups_.contains(me)) {
      groupOrder_.append(me);
      groups_[me] = QJsonObject{{"user_id", me}};
    }
    // Members the body lacks are undefined, and QJsonObject leaves such members out. The id
    // counter moves only when a story is made.
    QJsonObject made{{"id", nextStory_++},
                     {"user_id", me},
                     {"caption", body.value("caption")},
                     {"style", body.value("style")},
                     {"audience", body.value("audience")},
                     {"views", 0}};
    if (body.contains("attachment_id")) {
      made.insert("attachment_id", body.value("attachment_id"));
      if (attachmentRecord) {
        const QJsonObject file = attachmentRecord(body.value("attachment_id").toInteger());
        for (const char* key : {"url", "mime"})
          if (file.contains(QLatin1String(key)))
            made.insert(QLatin1String(key), file.value(QLatin1String(key)));
      }
    }
    stories_[me].append(made);
    return TestResponse::json(201, QJsonObject{{"id", made.value("id")}});
  });

  // ---- highlights ----
  // Every highlight route: the reply set in its place, when there is one.
  const auto highlightRoute = [this, &add](const QByteArray& method, const QString& pattern,
                                           auto handler) {
    // The set reply comes before the handler, so while it is in place a highlight request changes
    // nothing.
    add(method, pattern, [this, handler](const TestRequest& r) {
      if (!highlightsReply_.isUndefined())
        return TestResponse::json(200, highlightsReply_);
      return handler(r);
    });
  };
  // A body without a "story_ids" array gives an empty list.
  const auto storyIdsOf = [](const TestRequest& r) {
    QList<qint64> ids;
    for (const QJsonValue v : r.jsonObject().value("story_ids").toArray())
      ids.append(v.toInteger());
    return ids;
  };
  // Clears all three containers together, so that no order entry or story list is left without its
  // highlight.
  const auto deleted = [this](qint64 id) {
    highlights_.remove(id);
    highlightStories_.remove(id);
    highlightOrder_.removeAll(id);
    return TestResponse::json(200, QJsonObject{{"deleted", true}});
  };
  highlightRoute("GET", QStringLiteral("/me/stories/archive"), [this](const TestRequest& r) {
    // Sorts a copy; the archive itself keeps the order in which stories were added.
    QList<QJsonObject> newest = archive_;
    std::sort(newest.begin(), newest.end(), [](const QJsonObject& a, const QJsonObject& b) {
      return a.value("id").toInteger() > b.value("id").toInteger();
    });
    const qint64 before = r.query.queryItemValue(QStringLiteral("before")).toLongLong();
    const qint64 limit = r.query.hasQueryItem(QStringLiteral("limit"))
                             ? r.query.queryItemValue(QStringLiteral("limit")).toLongLong()
                             : 50;
    QJsonArray page;
    for (const QJsonObject& s : std::as_const(newest)) {
      if (page.size() >= limit)
        break;
      // Skipped stories do not count towards the limit: with ids 5 to 1, before 4 and limit 2, the
      // reply holds 3 and 2. A missing or 0 "before" sets no bound.
      if (before <= 0 || s.value("id").toInteger() < before)
        page.append(s);
    }
    return TestResponse::json(200, page);
  });
  highlightRoute("GET", QStringLiteral("/users/<id>/highlights"), [this](const TestRequest& r) {
    QJsonArray list;
    for (const qint64 id : highlightOrder(idOf(r)))
      list.append(highlightRecord(id));
    return TestResponse::json(200, list);
  });
  highlightRoute("GET", QStringLiteral("/highlights/<id>"), [this](const TestRequest& r) {
    if (!hasHighlight(idOf(r)))
      return notFound();
    return TestResponse::json(200, highlightRecord(idOf(r)));
  });
  highlightRoute("POST", QStringLiteral("/highlights"), [this, storyIdsOf](const TestRequest& r) {
    // Tested before an id is taken, so a refused request leaves no gap in the ids.
    if (storyIdsOf(r).size() > 100)
      return TestResponse::error(400, QStringLiteral("limit_reached"),
                                 QStringLiteral("A highlight holds 100 stories"));
    const qint64 id = nextHighlight_++;
    addHighlight({{"id", id}, {"title", r.jsonObject().value("title")}}, storyIdsOf(r));
    return TestResponse::json(201, highlightRecord(id));
  });
  highlightRoute("POST", QStringLiteral("/highlights/<id>/stories"),
                 [this, storyIdsOf](const TestRequest& r) {
                   if (!hasHighlight(idOf(r)))
                     return notFound();
                   // Works on a copy, so a refusal below leaves the stored list untouched: 99
                   // stories plus two new ones make 101, and the 99 remain.
                   QList<qint64> ids = highlightStories_.value(idOf(r));
                   for (const qint64 storyId : storyIdsOf(r)) {
                     if (!ids.contains(storyId))
                       ids.append(storyId);
                   }
                   if (ids.size() > 100)
                     return TestResponse::error(400, QStringLiteral("limit_reached"),
                                                QStringLiteral("A highlight holds 100 stories"));
                   highlightStories_[idOf(r)] = ids;
                   return TestResponse::json(200, highlightRecord(idOf(r)));
                 });
  highlightRoute("DELETE", QStringLiteral("/highlights/<id>/stories/<story>"),
                 [this, deleted](const TestRequest& r) {
                   if (!hasHighlight(idOf(r)))
                     return notFound();
                   // A reference into the hash, so the removal takes effect directly. It is dead
                   // once deleted() has run and must not be used after that.
                   QList<qint64>& ids = highlightStories_[idOf(r)];
                   ids.removeAll(r.params.value(QStringLiteral("story")).toLongLong());
                   if (ids.isEmpty())
                     return deleted(idOf(r));
                   return TestResponse::json(200, highlightRecord(idOf(r)));
                 });
  highlightRoute("PATCH", QStringLiteral("/highlights/<id>"),
                 [this, storyIdsOf, deleted](const TestRequest& r) {
                   if (!hasHighlight(idOf(r)))
                     return notFound();
                   const QJsonObject body = r.jsonObject();
                   // Comes before the first change, so a refused request alters neither title nor
                   // cover.
                   if (storyIdsOf(r).size() > 100)
                     return TestResponse::error(400, QStringLiteral("limit_reached"),
                                                QStringLiteral("A highlight holds 100 stories"));
                   QJsonObject& h = highlights_[idOf(r)];
                   // Title and cover change only when the body names them, unlike the story list
                   // below.
                   if (body.contains("title"))
                     h.insert("title", body.value("title"));
                   if (body.contains("cover_id")) {
                     const qint64 cover = body.value("cover_id").toInteger();
                     h.insert("cover_id", cover);
                     h.insert("custom_cover", cover > 0);
                     // An attachment as the cover is served as its picture; 0 leaves the
                     // cover to the first story.
                     if (cover > 0)
                       h.insert("cover_url", QStringLiteral("/media/attachments/%1").arg(cover));
                     else
                       h.remove("cover_url");
                   }
                   // The list is replaced whole on every request, so the body has to carry all the
                   // stories to keep; an absent "story_ids" counts as none and deletes the
                   // highlight.
                   highlightStories_[idOf(r)] = storyIdsOf(r);
                   if (highlightStories_.value(idOf(r)).isEmpty())
                     return deleted(idOf(r));
                   return TestResponse::json(200, highlightRecord(idOf(r)));
                 });
  highlightRoute("DELETE", QStringLiteral("/highlights/<id>"),
                 [this, deleted](const TestRequest& r) {
                   if (!hasHighlight(idOf(r)))
                     return notFound();
                   // Used for its clean-up only; its {"deleted": true} reply is dropped, as this
                   // route answers 204.
                   deleted(idOf(r));
                   return TestResponse::empty(204);
                 });
  highlightRoute("PUT", QStringLiteral("/me/highlights/order"), [this](const TestRequest& r) {
    QList<qint64> order;
    for (const QJsonValue v : r.jsonObject().value("ids").toArray())
      order.append(v.toInteger());
    // The account's highlights in the new order; the rest keep their places after them.
    for (const qint64 id : std::as_const(highlightOrder_)) {
      // With 700, 701, 702 stored and ids 702, 700 sent, 701 is appended here and the order
      // becomes 702, 700, 701.
      if (!order.contains(id))
        order.append(id);
    }
    highlightOrder_ = order;
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  });

  // ---- names ----
  if (options_.names)
    add("GET", QStringLiteral("/resolve/<name>"), [this](const TestRequest& r) {
      // addName() stores names in lower case, so the lookup must fold the case as well.
      const auto found = names_.constFind(r.params.value(QStringLiteral("name")).toLower());
      if (found == names_.cend())
        return TestResponse::error(404, QStringLiteral("not_found"),
                                   QStringLiteral("Nothing has this name"));
      return TestResponse::json(200, *found);
    });

  // ---- administration ----
  adminOnly("GET", QStringLiteral("/admin/stats"),
            [this](const TestRequest&) { return TestResponse::json(200, stats); });
  adminOnly("GET", QStringLiteral("/admin/users"), [this](const TestRequest& r) {
    const QString q = queryText(r, "q");
    const QString filter = queryText(r, "filter");
    QList<QJsonObject> found;
    for (const qint64 id : std::as_const(userOrder_)) {
      const QJsonObject& u = users_[id];
      // A filter other than "", "bots" or "admins" matches no user.
      const bool kind = filter.isEmpty() ||
                        (filter == QLatin1String("bots") && u.value("is_bot").toBool()) ||
                        (filter == QLatin1String("admins") && u.value("is_admin").toBool());
      if (kind && holds(u, {QStringLiteral("display_name"), QStringLiteral("username")}, q))
        found.append(u);
    }
    // Paging comes after filtering, so "total" counts the matches and not all users.
    return TestResponse::json(200, page(found, r));
  });
  adminOnly("GET", QStringLiteral("/admin/rooms"), [this](const TestRequest& r) {
    const QString q = queryText(r, "q");
    const QString type = queryText(r, "type");
    QList<QJsonObject> found;
    for (const qint64 id : std::as_const(roomOrder_)) {
      const QJsonObject& room = rooms_[id];
      if ((type.isEmpty() || room.value("type").toString() == type) &&
          holds(room, {QStringLiteral("name"), QStringLiteral("username")}, q))
        found.append(room);
    }
    return TestResponse::json(200, page(found, r));
  });
  adminOnly("GET", QStringLiteral("/admin/reports"), [this](const TestRequest& r) {
    // Only the exact text "0" lists closed reports too; a missing or different value gives the
    // open ones.
    const bool all = r.query.queryItemValue(QStringLiteral("open")) == QLatin1String("0");
    QJsonArray list;
    for (const QJsonObject& report : std::as_const(reports_)) {
      if (all || !report.value("resolved").toBool())
        list.append(report);
    }
    return TestResponse::json(200, list);
  });
  adminOnly("POST", QStringLiteral("/admin/reports/<id>/resolve"), [this](const TestRequest& r) {
    for (QJsonObject& report : reports_) {
      if (report.value("id").toInteger() != idOf(r))
        continue;
      report.insert("resolved", true);
      // Resolving a closed report again succeeds and is recorded once more.
      resolved_.append({idOf(r), r.jsonObject().value("remove").toBool()});
      return TestResponse::json(200, QJsonObject{{"ok", true}});
    }
    return notFound();
  });
  adminOnly("PATCH", QStringLiteral("/admin/users/<id>"), [this](const TestRequest& r) {
    if (!users_.contains(idOf(r)))
      return notFound();
    const QJsonObject changes = r.jsonObject();
    // Recorded only for known users, and as sent, before the merge.
    patches_.append({idOf(r), changes});
    QJsonObject& u = users_[idOf(r)];
    // Merges at the top level only: a nested object in the body replaces the old one whole.
    for (auto it = changes.begin(); it != changes.end(); ++it)
      u.insert(it.key(), it.value());
    return TestResponse::json(200, u);
  });
  adminOnly("PUT", QStringLiteral("/admin/verify"), [this](const TestRequest& r) {
    const QJsonObject body = r.jsonObject();
    const qint64 id = body.value("id").toInteger();
    // Any kind other than "user" is looked up among the rooms.
    const bool user = body.value("kind").toString() == QLatin1String("user");
    QHash<qint64, QJsonObject>& records = user ? users_ : rooms_;
    if (!records.contains(id))
      return notFound();
    records[id].insert("verified", body.value("badge"));
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  });
  adminOnly("DELETE", QStringLiteral("/admin/bots/<id>"), [this](const TestRequest& r) {
    // An unknown id reads as an empty record, so it and a user who is not a bot both end in 404.
    if (!users_.value(idOf(r)).value("is_bot").toBool())
      return notFound();
    users_.remove(idOf(r));
    // The listing reads `users_` by each id in this list, and operator[] would create an empty
    // user for an id left behind.
    userOrder_.removeAll(idOf(r));
    return TestResponse::empty(204);
  });
  adminOnly("DELETE", QStringLiteral("/admin/rooms/<id>"), [this](const TestRequest& r) {
    if (!rooms_.remove(idOf(r)))
      return notFound();
    // Kept in step with `rooms_` for the same reason as the users' list.
    roomOrder_.removeAll(idOf(r));
    return TestResponse::empty(204);
  });

  // ---- the administrators' promotions ----
  adminOnly("GET", QStringLiteral("/admin/promos"), [this](const TestRequest&) {
    QJsonArray list;
    for (const QJsonObject& p : std::as_const(promos_))
      list.append(p);
    return TestResponse::json(200, list);
  });
  adminOnly("POST", QStringLiteral("/admin/promos"), [this](const TestRequest& r) {
    QJsonObject made = r.jsonObject();
    // Overwrites any id in the body; the server's counter decides.
    made.insert("id", nextPromo_++);
    promos_.append(made);
    return TestResponse::json(201, QJsonObject{{"id", made.value("id")}});
  });
  adminOnly("PUT", QStringLiteral("/admin/promos/<id>"), [this](const TestRequest& r) {
    for (QJsonObject& p : promos_) {
      if (p.value("id").toInteger() != idOf(r))
        continue;
      p = r.jsonObject();
      // The assignment above dropped every old member, the id included, so it is put back from the
      // path.
      p.insert("id", idOf(r));
      return TestResponse::json(200, p);
    }
    return notFound();
  });
  adminOnly("DELETE", QStringLiteral("/admin/promos/<id>"), [this](const TestRequest& r) {
    const qsizetype before = promos_.size();
    promos_.removeIf([&](const QJsonObject& p) { return p.value("id").toInteger() == idOf(r); });
    // A smaller list means that something matched; an unchanged size means the id was unknown.
    return promos_.size() < before ? TestResponse::empty(204) : notFound();
  });
}

} // namespace quorel::test
