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

qint64 idOf(const TestRequest& r)
{
  return r.params.value(QStringLiteral("id")).toLongLong();
}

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
  const qsizetype offset =
      std::max(0LL, r.query.queryItemValue(QStringLiteral("offset")).toLongLong());
  const qsizetype limit = r.query.hasQueryItem(QStringLiteral("limit"))
                              ? r.query.queryItemValue(QStringLiteral("limit")).toLongLong()
                              : 50;
  QJsonArray items;
  for (qsizetype i = offset; i < records.size() && i < offset + limit; ++i)
    items.append(records.at(i));
  return {{"total", records.size()}, {"items", items}};
}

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
  installRoutes();
}

SocialWorld::~SocialWorld()
{
  if (!serverAlive_)
    return;
  for (const int route : std::as_const(routes_))
    server_.removeRoute(route);
}

void SocialWorld::addGroup(QJsonObject group, const QList<QJsonObject>& stories)
{
  const qint64 userId = group.value("user_id").toInteger();
  if (!groups_.contains(userId))
    groupOrder_.append(userId);
  group.remove("stories");
  groups_[userId] = group;
  QList<QJsonObject>& own = stories_[userId];
  own.clear();
  for (QJsonObject story : stories) {
    if (!story.contains("user_id"))
      story.insert("user_id", userId);
    own.append(story);
  }
}

void SocialWorld::setFeedReply(const QJsonValue& reply)
{
  feedReply_ = reply;
}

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

QJsonObject SocialWorld::groupRecord(qint64 userId) const
{
  QJsonObject group = groups_.value(userId);
  QJsonArray stories;
  for (const QJsonObject& story : stories_.value(userId))
    stories.append(story);
  group.insert("stories", stories);
  return group;
}

void SocialWorld::addUser(const QJsonObject& user)
{
  const qint64 id = user.value("id").toInteger();
  if (!users_.contains(id))
    userOrder_.append(id);
  users_[id] = user;
}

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
  if (!r.contains("resolved"))
    r.insert("resolved", false);
  reports_.append(r);
}

void SocialWorld::addPromo(const QJsonObject& promo)
{
  promos_.append(promo);
  nextPromo_ = std::max(nextPromo_, promo.value("id").toInteger() + 1);
}

QList<QJsonObject> SocialWorld::promos() const
{
  return promos_;
}

void SocialWorld::installRoutes()
{
  const auto route = [this](const QByteArray& method, const QString& pattern, auto handler,
                            bool forAdmins) {
    routes_ << server_.route(method, QStringLiteral("/api/v1") + pattern,
                             [this, handler, forAdmins](const TestRequest& r) {
                               if (options_.authorized && !options_.authorized(r))
                                 return unauthorized();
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
    views_.append({idOf(r), r.jsonObject().value("reaction").toString()});
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  });
  add("GET", QStringLiteral("/stories/<id>/viewers"), [this, story](const TestRequest& r) {
    if (!story(idOf(r)))
      return notFound();
    QJsonArray list;
    for (const QJsonObject& v : viewers_.value(idOf(r)))
      list.append(v);
    return TestResponse::json(200, list);
  });
  add("DELETE", QStringLiteral("/stories/<id>"), [this](const TestRequest& r) {
    for (QList<QJsonObject>& list : stories_) {
      const auto gone = std::remove_if(list.begin(), list.end(), [&](const QJsonObject& s) {
        return s.value("id").toInteger() == idOf(r);
      });
      if (gone != list.end()) {
        list.erase(gone, list.end());
        return TestResponse::empty(204);
      }
    }
    return notFound();
  });
  add("POST", QStringLiteral("/stories"), [this](const TestRequest& r) {
    created_.append(r.body);
    const QJsonObject body = r.jsonObject();
    const qint64 me = options_.myId;
    if (!groups_.contains(me)) {
      groupOrder_.append(me);
      groups_[me] = QJsonObject{{"user_id", me}};
    }
    QJsonObject made{{"id", nextStory_++},
                     {"user_id", me},
                     {"caption", body.value("caption")},
                     {"style", body.value("style")},
                     {"audience", body.value("audience")},
                     {"views", 0}};
    if (body.contains("attachment_id"))
      made.insert("attachment_id", body.value("attachment_id"));
    stories_[me].append(made);
    return TestResponse::json(201, QJsonObject{{"id", made.value("id")}});
  });

  // ---- names ----
  if (options_.names)
    add("GET", QStringLiteral("/resolve/<name>"), [this](const TestRequest& r) {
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
      const bool kind = filter.isEmpty() ||
                        (filter == QLatin1String("bots") && u.value("is_bot").toBool()) ||
                        (filter == QLatin1String("admins") && u.value("is_admin").toBool());
      if (kind && holds(u, {QStringLiteral("display_name"), QStringLiteral("username")}, q))
        found.append(u);
    }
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
      resolved_.append({idOf(r), r.jsonObject().value("remove").toBool()});
      return TestResponse::json(200, QJsonObject{{"ok", true}});
    }
    return notFound();
  });
  adminOnly("PATCH", QStringLiteral("/admin/users/<id>"), [this](const TestRequest& r) {
    if (!users_.contains(idOf(r)))
      return notFound();
    const QJsonObject changes = r.jsonObject();
    patches_.append({idOf(r), changes});
    QJsonObject& u = users_[idOf(r)];
    for (auto it = changes.begin(); it != changes.end(); ++it)
      u.insert(it.key(), it.value());
    return TestResponse::json(200, u);
  });
  adminOnly("PUT", QStringLiteral("/admin/verify"), [this](const TestRequest& r) {
    const QJsonObject body = r.jsonObject();
    const qint64 id = body.value("id").toInteger();
    const bool user = body.value("kind").toString() == QLatin1String("user");
    QHash<qint64, QJsonObject>& records = user ? users_ : rooms_;
    if (!records.contains(id))
      return notFound();
    records[id].insert("verified", body.value("badge"));
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  });
  adminOnly("DELETE", QStringLiteral("/admin/bots/<id>"), [this](const TestRequest& r) {
    if (!users_.value(idOf(r)).value("is_bot").toBool())
      return notFound();
    users_.remove(idOf(r));
    userOrder_.removeAll(idOf(r));
    return TestResponse::empty(204);
  });
  adminOnly("DELETE", QStringLiteral("/admin/rooms/<id>"), [this](const TestRequest& r) {
    if (!rooms_.remove(idOf(r)))
      return notFound();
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
    made.insert("id", nextPromo_++);
    promos_.append(made);
    return TestResponse::json(201, QJsonObject{{"id", made.value("id")}});
  });
  adminOnly("PUT", QStringLiteral("/admin/promos/<id>"), [this](const TestRequest& r) {
    for (QJsonObject& p : promos_) {
      if (p.value("id").toInteger() != idOf(r))
        continue;
      p = r.jsonObject();
      p.insert("id", idOf(r));
      return TestResponse::json(200, p);
    }
    return notFound();
  });
  adminOnly("DELETE", QStringLiteral("/admin/promos/<id>"), [this](const TestRequest& r) {
    const qsizetype before = promos_.size();
    promos_.removeIf([&](const QJsonObject& p) { return p.value("id").toInteger() == idOf(r); });
    return promos_.size() < before ? TestResponse::empty(204) : notFound();
  });
}

} // namespace quorel::test
