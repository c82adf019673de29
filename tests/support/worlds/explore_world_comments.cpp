// ExploreWorld's comments: the trees under its posts and the routes that page, write, like,
// pin, delete and hide them (see explore_world.h).

#include "support/worlds/chat_world.h"
#include "support/worlds/explore_world.h"
#include "test_server.h"

#include <QtCore/QDateTime>

#include <algorithm>

namespace quorel::test {

namespace {

// A parameter that is no number reads as 0. No comment has that id, since addComment gives out
// positive ids only, so a lookup by it ends in the route's 404.
qint64 commentParam(const TestRequest& r, const char* name)
{
  return r.params.value(QString::fromLatin1(name)).toLongLong();
}

// The fallback covers a missing, empty or non-integer value; any integer that parses is passed on
// as it is, negative ones included.
qint64 commentQuery(const TestRequest& r, const char* key, qint64 fallback)
{
  const QString value = r.query.queryItemValue(QString::fromLatin1(key));
  bool ok = false;
  const qint64 n = value.toLongLong(&ok);
  return ok ? n : fallback;
}

bool commentFlag(const QJsonObject& c, const char* key)
{
  return c.value(QLatin1String(key)).toBool();
}

} // namespace

// Stores a comment with defaults for what the caller left out; the POST route uses it too. Adding
// an id that is already there replaces the comment and the post it is under, but keeps its one
// entry in commentOrder_.
QJsonObject ExploreWorld::addComment(qint64 roomId, qint64 seq, QJsonObject comment)
{
  qint64 id = comment.value("id").toInteger();
  if (id <= 0)
    id = nextComment_;
  // Keeps the counter above every id used: with the counter at 1, a comment given id 40 moves it
  // to 41, so a later automatic id can't overwrite a stored comment.
  nextComment_ = std::max(nextComment_, id + 1);
  comment.insert("id", id);
  if (!comment.contains("room_id"))
    comment.insert("room_id", roomId);
  if (!comment.contains("seq"))
    comment.insert("seq", nextCommentSeq_++);
  if (!comment.contains("user_id"))
    comment.insert("user_id", 7);
  if (!comment.contains("display_name"))
    comment.insert("display_name", QStringLiteral("Reza"));
  if (!comment.contains("body"))
    comment.insert("body", QStringLiteral("Comment %1").arg(id));
  if (!comment.contains("created_at"))
    comment.insert("created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
  if (!comment.contains("likes"))
    comment.insert("likes", 0);
  comments_.insert(id, comment);
  commentPost_.insert(id, {roomId, seq});
  if (!commentOrder_.contains(id))
    commentOrder_.append(id);
  return comment;
}

// The pointer leads into comments_, so changes through it are kept. Don't hold it across
// addComment, which may move the entries.
QJsonObject* ExploreWorld::liveComment(qint64 roomId, qint64 id)
{
  const auto it = comments_.find(id);
  // Comments marked "gone" keep their entry but count as unknown here. Hidden ones and "deleted"
  // placeholders are still found, which is what lets a hidden comment be shown again.
  if (it == comments_.end() || commentPost_.value(id).first != roomId ||
      commentFlag(it.value(), "gone"))
    return nullptr;
  return &it.value();
}

// Placeholders stay in the list, so the replies below a deleted comment can still be reached.
QList<qint64> ExploreWorld::repliesOf(qint64 id) const
{
  QList<qint64> out;
  for (const qint64 r : commentOrder_) {
    const QJsonObject& c = comments_[r];
    if (c.value("parent_id").toInteger() == id && !commentFlag(c, "gone") &&
        !commentFlag(c, "hidden") && !commentFlag(c, "held"))
      out.append(r);
  }
  // Ids stand for age. Sorting matters when a test adds explicit ids out of order, because the
  // replies route pages by id.
  std::sort(out.begin(), out.end());
  return out;
}

// Works on a copy and calls itself for each reply shown. There is no depth limit, so parent links
// must not form a loop.
QJsonObject ExploreWorld::commentTree(qint64 id) const
{
  QJsonObject c = comments_.value(id);
  c.remove("gone");
  const QList<qint64> replies = repliesOf(id);
  QJsonArray tree;
  for (qsizetype i = 0; i < replies.size() && i < replyPreview; ++i)
    tree.append(commentTree(replies[i]));
  c.insert("replies", tree);
  // Counts the direct replies that are served, not just those in the preview: with five replies
  // and a `replyPreview` of 2, "replies" holds two and "answers" is 5.
  c.insert("answers", replies.size());
  // Only the served copy loses its text; comment() still returns the stored body.
  if (commentFlag(c, "deleted"))
    c.insert("body", QString());
  return c;
}

std::optional<TestResponse> ExploreWorld::commentGone(qint64 roomId, qint64 comment, bool hide,
                                                      bool on)
{
  QJsonObject* c = liveComment(roomId, comment);
  if (!c)
    return std::nullopt;
  // `on` matters for hiding only: true hides, false shows again.
  if (hide)
    c->insert("hidden", on);
  else if (repliesOf(comment).isEmpty())
    c->insert("gone", true);
  else
    c->insert("deleted", true);
  return TestResponse::json(200, QJsonObject{{"ok", true}});
}

void ExploreWorld::installCommentRoutes()
{
  // Puts the authorization check before every handler below and keeps what route() returns in
  // routes_.
  const auto route = [this](const QByteArray& method, const char* pattern,
                            std::function<TestResponse(const TestRequest&)> handler) {
    routes_.append(server_.route(
        method, QString::fromLatin1(pattern),
        [this, handler = std::move(handler)](const TestRequest& r) {
          return authorized(r)
                     ? handler(r)
                     : TestResponse::error(401, QStringLiteral("unauthorized"), QStringLiteral(""));
        }));
  };

  route("GET", "/api/v1/rooms/<id>/messages/<seq>/comments", [this](const TestRequest& r) {
    const PostKey post{commentParam(r, "id"), commentParam(r, "seq")};
    if (!rooms_.contains(post.first))
      return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("No such post"));
    // Comes after the room check, so an unknown room still gets 404 while an override is set.
    if (!commentsPageOverride.isUndefined())
      return TestResponse::json(200, commentsPageOverride);
    const bool heldOnly = commentQuery(r, "held", 0) == 1;
    const qint64 limit = commentQuery(r, "limit", 30);
    // The presence of "before" makes it a later page, not its value: "before=0" gives no top-level
    // comments, as no id is below 0.
    const bool paged = r.query.hasQueryItem(QStringLiteral("before"));
    const qint64 before = commentQuery(r, "before", 0);
    QList<qint64> pinned;
    QList<qint64> rest;
    int held = 0;
    for (const qint64 id : std::as_const(commentOrder_)) {
      const QJsonObject& c = comments_[id];
      if (commentPost_.value(id) != post || commentFlag(c, "gone") || commentFlag(c, "hidden"))
        continue;
      // Tested ahead of the parent and cursor checks, so "held" counts the held comments and
      // replies of the whole post on each page.
      if (commentFlag(c, "held")) {
        ++held;
        if (heldOnly)
          rest.append(id);
        continue;
      }
      if (heldOnly || c.value("parent_id").toInteger() != 0)
        continue;
      if (paged && id >= before)
        continue;
      (commentFlag(c, "pinned") && !paged ? pinned : rest).append(id);
    }
    std::sort(pinned.begin(), pinned.end(), std::greater<>());
    std::sort(rest.begin(), rest.end(), std::greater<>());
    QJsonArray items;
    for (const qint64 id : std::as_const(pinned))
      items.append(commentTree(id));
    qsizetype taken = 0;
    // Pinned comments use up the limit but are never cut by it. With a limit of 3, two pinned and
    // five others, one other is added and "more" is true, as 1 < 5.
    for (; taken < rest.size() && items.size() < limit; ++taken)
      items.append(commentTree(rest[taken]));
    const QJsonObject room = rooms_.value(post.first);
    // Comments are open unless the room says false outright; a room without the member counts as
    // enabled.
    const bool enabled =
        room.value("comments_enabled") != QJsonValue(false) && !commentsClosed.contains(post);
    return TestResponse::json(200, QJsonObject{{"items", items},
                                               {"more", taken < rest.size()},
                                               {"enabled", enabled},
                                               {"can_pin", canPin.contains(post)},
                                               {"held", held},
                                               {"manager", canPin.contains(post)}});
  });

  route("POST", "/api/v1/rooms/<id>/messages/<seq>/comments", [this](const TestRequest& r) {
    const PostKey post{commentParam(r, "id"), commentParam(r, "seq")};
    if (commentsClosed.contains(post) ||
        rooms_.value(post.first).value("comments_enabled") == QJsonValue(false))
      return TestResponse::error(403, QStringLiteral("comments_closed"),
                                 QStringLiteral("Comments are closed"));
    const QJsonObject body = r.jsonObject();
    const QString text = body.value("body").toString().trimmed();
    if (text.isEmpty())
      return TestResponse::error(400, QStringLiteral("empty"), QStringLiteral("No text"));
    QJsonObject c{
        {"body", text}, {"user_id", chat_.myId()}, {"display_name", myName}, {"likes", 0}};
    const qint64 parent = body.value("parent_id").toInteger();
    if (parent != 0) {
      // liveComment checks the room only, so the second test is needed to refuse a parent from
      // another post of the same room.
      if (!liveComment(post.first, parent) || commentPost_.value(parent) != post)
        return TestResponse::error(404, QStringLiteral("not_found"),
                                   QStringLiteral("No such comment"));
      c.insert("parent_id", parent);
    }
    return TestResponse::json(
        200, commentTree(addComment(post.first, post.second, c).value("id").toInteger()));
  });

  route("GET", "/api/v1/rooms/<id>/comments/<comment>/replies", [this](const TestRequest& r) {
    const qint64 id = commentParam(r, "comment");
    if (!liveComment(commentParam(r, "id"), id))
      return TestResponse::error(404, QStringLiteral("not_found"),
                                 QStringLiteral("No such comment"));
    if (repliesRefused)
      return TestResponse::error(500, QStringLiteral("internal"), QStringLiteral("Try again"));
    const qint64 after = commentQuery(r, "after", 0);
    QJsonArray items;
    bool more = false;
    // "after" is the id of the last reply the client has. With replies 4, 6, 9 and a page size of
    // 2, the first page is 4 and 6 with "more" true; "after=6" then gives 9 and false.
    for (const qint64 reply : repliesOf(id)) {
      if (reply <= after)
        continue;
      // "more" is set only on meeting a further reply, so a page that is exactly full and last
      // says false.
      if (items.size() == repliesPageSize) {
        more = true;
        break;
      }
      items.append(commentTree(reply));
    }
    return TestResponse::json(200, QJsonObject{{"items", items}, {"more", more}});
  });

  route("POST", "/api/v1/rooms/<id>/comments/<comment>/like", [this](const TestRequest& r) {
    QJsonObject* c = liveComment(commentParam(r, "id"), commentParam(r, "comment"));
    if (!c)
      return TestResponse::error(404, QStringLiteral("not_found"),
                                 QStringLiteral("No such comment"));
    if (likesRefused)
      return TestResponse::error(403, QStringLiteral("forbidden"), QStringLiteral("No likes here"));
    const bool liked = !commentFlag(*c, "liked");
    c->insert("liked", liked);
    // The floor keeps a comment stored as liked with 0 likes from dropping to -1 when the like is
    // taken back.
    c->insert("likes", std::max<qint64>(0, c->value("likes").toInteger() + (liked ? 1 : -1)));
    return TestResponse::json(200, QJsonObject{{"liked", liked}, {"likes", c->value("likes")}});
  });

  const auto pin = [this](bool on) {
    // The handler captures `on` by value because it is called long after this function has
    // returned.
    return [this, on](const TestRequest& r) {
      const qint64 id = commentParam(r, "comment");
      QJsonObject* c = liveComment(commentParam(r, "id"), id);
      if (!c || c->value("parent_id").toInteger() != 0)
        return TestResponse::error(404, QStringLiteral("not_found"),
                                   QStringLiteral("No such comment"));
      const PostKey post = commentPost_.value(id);
      if (!canPin.contains(post))
        return TestResponse::error(403, QStringLiteral("forbidden"),
                                   QStringLiteral("You may not pin here"));
      // Unpinning, or pinning what is pinned already, skips the limit, so repeating a PUT succeeds
      // even with two pins in place.
      if (on && !commentFlag(*c, "pinned")) {
        const auto pins =
            std::count_if(commentOrder_.cbegin(), commentOrder_.cend(), [&](qint64 o) {
              // Pinned comments that are hidden or left as placeholders still take one of the two
              // places. Every id in commentOrder_ has an entry in comments_, so the lookup inserts
              // nothing and `c` stays valid.
              return commentPost_.value(o) == post && commentFlag(comments_[o], "pinned") &&
                     !commentFlag(comments_[o], "gone");
            });
        if (pins >= 2)
          return TestResponse::error(403, QStringLiteral("pin_limit"),
                                     QStringLiteral("Two comments are pinned already"));
      }
      c->insert("pinned", on);
      return TestResponse::json(200, QJsonObject{{"ok", true}});
    };
  };
  route("PUT", "/api/v1/rooms/<id>/comments/<comment>/pin", pin(true));
  route("DELETE", "/api/v1/rooms/<id>/comments/<comment>/pin", pin(false));
}

} // namespace quorel::test
