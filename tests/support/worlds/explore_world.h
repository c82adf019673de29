#pragma once

// ExploreWorld: a small feed server over a ChatWorld's rooms. Its rooms are public channels,
// personal channels and communities; those the user follows are the ChatWorld's rooms too (the
// room list shows them, feed-only). Posts are top-level messages of those rooms, kept by the
// ChatWorld (so publishing sends "message.new" over /rt as any message does); what the viewer
// did to each (likes, reposts, saves, views) is kept here.
//
//   TestServer server;
//   ChatWorld chat(server);
//   ExploreWorld explore(chat);
//   explore.addRoom({{"id", 12}, {"type", "channel"}, {"name", "Leila"}, {"personal_of", 46}});
//   explore.addPost(12, {{"body", "Morning #sketch"}}, {{"likes", 3}});   // the room's next seq
//   explore.addRoom({{"id", 30}, {"type", "community"}, {"username", "photo"}}, true);
//
// Routes (under /api/v1), each answering one row as {"post": post} where it names one:
//   POST   /explore/for-you           {"category", "communities", "exclude", "videos", "limit"}:
//                                     the newest posts (of the topic's rooms, of communities
//                                     only, with a video only), those excluded left out, `limit`
//                                     (else `pageSize`) of them, at most `explorePageSize`:
//                                     {"items"}; `repeated` first
//   POST   /explore/feed              {"limit", "exclude"}: the same over every room, as a list
//                                     of post objects; `repeated` first
//   GET    /explore/following         the newest posts of the rooms followed, by cursor
//   GET    /explore/rooms/<id>/posts  "tab": "posts" (pinned first), "replies", "reposts",
//                                     "media"; by cursor
//   GET    /explore/hashtags/<tag>    the posts whose text holds #tag (any case), by cursor, and
//                                     "uses"
//   GET    /explore/hashtags?q=       the tags of the posts that start with q: {"tag", "uses"},
//                                     most used first
//   GET    /explore/topics?category=  the communities of the topic (every one for ""): {"items"},
//                                     after `topicsDelayMs`; 500 while `topicsFail`
//   GET    /explore/interests         the account's interests: {"topics"} (kept per account,
//                                     `accountOf`), after `interestsDelayMs`; 500 while
//                                     `interestsFail`
//   PUT    /explore/interests         {"topics"}: kept for the account and answered back;
//                                     500 while `interestsFail` (nothing kept)
//   GET    /explore/post-targets?q=   the profile (`myChannel`, 0 before there is one) and the
//                                     communities followed whose name or handle holds q
//   GET    /explore/mentions?q=       the people (addPerson) and rooms whose name or handle
//                                     holds q
//   GET    /explore/posts/<room>/<seq>              one post, after `postDelayMs`
//   GET    /rooms/<id>/messages/<seq>/ancestors     the posts a reply answers, the topmost
//                                     first; a deleted one as {"post": null}, above which
//                                     nothing more is known
//   POST   /rooms/<id>/polls          {"client_msg_id", "question", "options", "multiple",
//                                     "closes_at"}: a poll post (kind "poll", meta {"poll"}),
//                                     once per client_msg_id (unless `polls` is off)
//   POST   /rooms/<id>/messages/<seq>/like          the like turned: {"liked", "likes"}
//   POST   /explore/repost, /explore/save           {"room_id", "seq"}: turned: {"on"}; a
//                                     repost shows in the reposts tab of `myChannel`; with
//                                     `repostNeedsChannel` and no `myChannel` a repost gets
//                                     409 {"error": "no_channel"}
//   PUT    /rooms/<id>/comments/<comment>/hide      the reply (or comment) hidden; DELETE shows
//                                     it again;
//                                     403 "forbidden" when its reply_to says "can_hide": false
//   DELETE /rooms/<id>/comments/<comment>           the reply deleted (as removePost), a
//                                     comment with replies left as a placeholder; 403
//                                     "forbidden" for a reply of someone else whose reply_to
//                                     says "can_hide": false
//   GET    /rooms/<id>/messages/<seq>/comments      the comments of a post (addComment):
//                                     "limit", "before" (older top-level ones than that id;
//                                     without it the pinned ones first), "tree" (replies, at
//                                     most `replyPreview` per comment, oldest first), "held"
//                                     (the held replies instead): {"items", "more", "enabled",
//                                     "can_pin", "held", "manager"}
//   POST   /rooms/<id>/messages/<seq>/comments      {"body", "tree", "parent_id"}: the comment
//                                     made; 403 "comments_closed" when `commentsClosed`
//   GET    /rooms/<id>/comments/<comment>/replies   "after": the next `repliesPageSize`
//                                     replies, oldest first: {"items", "more"}
//   POST   /rooms/<id>/comments/<comment>/like      the like turned: {"liked", "likes"}; 403
//                                     with `likesRefused`
//   PUT    /rooms/<id>/comments/<comment>/pin       pinned (a top-level comment, `canPin`
//                                     posts only); 403 "pin_limit" at a third; DELETE unpins
//   GET    /rooms/<id>/posts/<seq>/public-link      the post's `publicLinks` answer as set;
//                                     404 without one
//   POST   /explore/rooms/<id>/follow the room followed (a ChatWorld room, feed-only)
//   GET    /rooms/<id>/preview        a room's preview (previewOf); a room of the ChatWorld
//                                     only as `otherPreview` tells it, else {id, type, name,
//                                     member: true, member_count}; `failPreview` and
//                                     `previewBody` answer instead when set
//   POST   /explore/seen              {"posts": [[room, seq], ...]}: kept (seenBatches()), each
//                                     post viewed once more
// Cursors are offsets as text; the last page has no "next". Publishing a text or a place,
// leaving (unfollowing) a room and its settings (PATCH /rooms/<id>/prefs) are the ChatWorld's.
// Unknown rooms and posts answer 404 "not_found"; with `authorized` set, requests it refuses
// get 401. Every request is in the server's log as well. The routes leave the server with the
// world.

#include "test_server.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

namespace quorel::test {

class ChatWorld;
class TestServer;
struct TestRequest;
struct TestResponse;

struct ExploreWorldOptions
{
  /// Admits requests (all when not given).
  std::function<bool(const TestRequest&)> authorized = {};
  /// Rows of a page or of For you.
  int pageSize = 10;
  /// Caps the explore feed's pages (/explore/feed, and For you with a "limit") below the
  /// request's limit; 0 leaves the limit alone.
  int explorePageSize = 0;
  /// Serves POST /rooms/<id>/polls (the demo workspace has its own).
  bool polls = true;
  /// The account a request is made for, which keeps its own interests (its Authorization
  /// header when not given).
  std::function<QString(const TestRequest&)> accountOf = {};
};

class ExploreWorld : public QObject
{
  Q_OBJECT

public:
  using Options = ExploreWorldOptions;
  using PostKey = QPair<qint64, qint64>;

  explicit ExploreWorld(ChatWorld& chat, Options options = {}, QObject* parent = nullptr);
  ~ExploreWorld() override;

  // ---- rooms ----
  /// A room of the feed ("id" required; "type" "channel" unless given; "name", "username",
  /// "avatar_url", "verified", "personal_of" (a personal channel's owner), "category" (its
  /// topic), "description", "member_count", "online", "today", "comments_enabled"). A room the
  /// user already `follows` is the ChatWorld's too.
  void addRoom(QJsonObject record, bool follows = false);
  /// The user follows the room (it is in the room list).
  bool follows(qint64 roomId) const;
  /// What GET /rooms/<id>/preview answers for a room of the feed: its record without the
  /// world's own members, "personal" and "owner_id" for a personal channel ("personal_of"),
  /// "member_count" (0 when not given) and "member" (the user follows it).
  QJsonObject previewOf(qint64 roomId) const;
  /// The preview of a room that is not the feed's (another world's rooms); {} for none.
  std::function<QJsonObject(qint64)> otherPreview;
  /// Answers GET /rooms/<id>/preview when set.
  std::optional<TestResponse> failPreview;
  /// When not undefined, GET /rooms/<id>/preview answers this body.
  QJsonValue previewBody = QJsonValue(QJsonValue::Undefined);

  // ---- posts ----
  /// A post: the room's next message (`fields` over the ChatWorld's defaults; over /rt with
  /// `push`), and the row's own members in `row` ("likes", "liked", "reposts", "reposted",
  /// "saved", "views", "comments", "held", "pinned", "home_id", "reply_to": a reply, which
  /// shows in the room's replies tab only). Returns the message.
  QJsonObject addPost(qint64 roomId, const QJsonObject& fields = {}, const QJsonObject& row = {},
                      bool push = false);
  /// Someone's repost of a post, shown in `intoRoom`'s reposts tab.
  void addRepost(qint64 intoRoom, qint64 roomId, qint64 seq, qint64 byId, const QString& byName);
  /// The post is deleted: it is no longer served, and ancestors name it with a null post.
  void removePost(qint64 roomId, qint64 seq);
  /// The next timeline page asked for after `cursor` ("" for the first page) of the
  /// following, a room's or a hashtag's posts answers 500 {"error": "unavailable"}; the one
  /// after it is served again.
  void failPage(const QString& cursor = {}) { failingPages_.insert(cursor); }
  /// The post object as the routes serve it (empty for an unknown post).
  QJsonObject postObject(qint64 roomId, qint64 seq) const;
  /// The viewer's own members of a post as they are now (likes, liked, reposted, saved, views,
  /// reply_to, ...).
  QJsonObject rowOf(qint64 roomId, qint64 seq) const { return rows_.value({roomId, seq}); }

  // ---- people and the user's channel ----
  /// A person GET /explore/mentions finds ("display_name", "username").
  void addPerson(const QJsonObject& person) { people_.append(person); }
  /// The user's personal channel (the profile target); 0 before it exists.
  qint64 myChannel = 0;
  /// The user's name on the profile target and on reposts.
  QString myName = QStringLiteral("Me");
  /// Reposting asks for the user's personal channel ("no_channel" while `myChannel` is 0).
  bool repostNeedsChannel = false;
  /// Posts the explore feed pages serve first every time, excluded or not (a server that
  /// repeats posts the client holds).
  QList<PostKey> repeated;
  /// What GET .../public-link answers for a post (any JSON object, as set).
  QHash<PostKey, QJsonObject> publicLinks;
  /// A slow reply on demand: GET /explore/post-targets, /explore/hashtags?q= and
  /// /explore/mentions for a "q" held here (the empty text for none sent) answer only once its
  /// function answers true, with what was there when the request came.
  QHash<QString, std::function<bool()>> heldQueries;
  /// A slow post on demand: GET /explore/posts/<room>/<seq> and .../ancestors of a post held
  /// here answer only once its function answers true.
  QHash<PostKey, std::function<bool()>> heldPosts;
  QHash<PostKey, std::function<bool()>> heldAncestors;
  /// When not undefined, GET /explore/posts/<room>/<seq> answers this body instead of the row.
  QJsonValue postBody = QJsonValue(QJsonValue::Undefined);
  /// When not undefined, GET .../ancestors answers this body instead of the chain.
  QJsonValue ancestorsBody = QJsonValue(QJsonValue::Undefined);
  /// When not undefined, GET /explore/post-targets answers this body instead of its list.
  QJsonValue postTargetsBody = QJsonValue(QJsonValue::Undefined);

  // ---- comments ----
  /// A comment under the post (room, seq): its members as served ("id": the next one when
  /// not given; "parent_id" for a reply; "user_id", "display_name", "body", "created_at",
  /// "likes", "liked", "pinned", "held", "room_id" and "seq" of its message: the post's room
  /// and a seq of its own unless given). Returns it as stored.
  QJsonObject addComment(qint64 roomId, qint64 seq, QJsonObject comment);
  /// The comment as stored (empty for an unknown one); "deleted" and "hidden" say what became
  /// of it.
  QJsonObject comment(qint64 id) const { return comments_.value(id); }
  /// Posts whose comments are closed (writing answers 403).
  QSet<PostKey> commentsClosed;
  /// Posts whose comments the user may pin.
  QSet<PostKey> canPin;
  /// Replies a comment carries in a tree.
  int replyPreview = 2;
  /// Replies the replies route gives at once.
  int repliesPageSize = 10;
  /// Likes of comments are refused (403).
  bool likesRefused = false;
  /// The replies route fails (500).
  bool repliesRefused = false;
  /// The comments route answers this instead of a page (an undefined value: the page).
  QJsonValue commentsPageOverride{QJsonValue::Undefined};

  /// GET /explore/posts/<room>/<seq> answers after this many milliseconds.
  int postDelayMs = 0;

  // ---- topics and interests ----
  /// GET /explore/topics answers after this many milliseconds.
  int topicsDelayMs = 0;
  /// GET /explore/topics fails with 500.
  bool topicsFail = false;
  /// GET /explore/interests answers after this many milliseconds.
  int interestsDelayMs = 0;
  /// GET and PUT /explore/interests fail with 500.
  bool interestsFail = false;
  /// The interests kept for `account` (as `accountOf` names it); [] before any.
  QStringList interestsOf(const QString& account) const { return interests_.value(account); }
  void setInterests(const QString& account, const QStringList& topics)
  {
    interests_.insert(account, topics);
  }
  /// The "topics" of each PUT /explore/interests, oldest first (refused ones too).
  QList<QJsonValue> interestWrites() const { return interestWrites_; }

  // ---- what the client did ----
  /// Each batch POST /explore/seen carried, oldest first.
  QList<QList<PostKey>> seenBatches() const { return seenBatches_; }
  /// The bodies of the polls made, oldest first.
  QList<QJsonObject> polls() const { return polls_; }

private:
  void installRoutes();
  void installCommentRoutes();
  /// The comment with `id` under a post of `roomId`, not deleted for good; null otherwise.
  QJsonObject* liveComment(qint64 roomId, qint64 id);
  /// The comment as the routes serve it: its first `replyPreview` replies, each with its own,
  /// and "answers".
  QJsonObject commentTree(qint64 id) const;
  /// The direct replies of `id` that are served, oldest first.
  QList<qint64> repliesOf(qint64 id) const;
  /// Deletes (`hide` false) or hides a comment the DELETE and hide routes name; none when
  /// `comment` is no comment of this world.
  std::optional<TestResponse> commentGone(qint64 roomId, qint64 comment, bool hide, bool on);
  bool authorized(const TestRequest& r) const;
  /// `reply`, held back while `heldQueries` names the request's "q".
  TestResponse held(const TestRequest& r, TestResponse reply) const;
  bool known(qint64 roomId, qint64 seq) const;
  /// Every post of the feed's rooms (replies and removed ones left out), newest first.
  QList<PostKey> newest(const std::function<bool(const QJsonObject& room)>& roomFilter) const;
  /// One page of `rows` (post objects, or rows already made) from the request's cursor.
  QJsonObject page(const QJsonArray& rows, const TestRequest& r) const;
  QJsonArray rows(const QList<PostKey>& posts) const;
  /// The posts of one explore feed page for a request `body` ("exclude", "limit").
  QList<PostKey> feedPage(const QJsonObject& body,
                          const std::function<bool(const QJsonObject& room)>& roomFilter,
                          bool videos) const;

  ChatWorld& chat_;
  TestServer& server_;
  // Gone while the server deletes its children (a world it owns): nothing to take off then.
  QPointer<QObject> serverAlive_;
  Options options_;
  QList<int> routes_;

  QList<qint64> roomOrder_;
  QHash<qint64, QJsonObject> rooms_;
  QHash<PostKey, QJsonObject> rows_;
  QSet<PostKey> removed_;
  struct Repost
  {
    PostKey post;
    qint64 byId = 0;
    QString byName;
  };
  QHash<qint64, QList<Repost>> reposts_;
  QList<QJsonObject> people_;
  QList<QList<PostKey>> seenBatches_;
  QList<QJsonObject> polls_;
  qint64 nextPoll_ = 700;
  /// Comments by id, and the post each is under.
  QHash<qint64, QJsonObject> comments_;
  QHash<qint64, PostKey> commentPost_;
  QList<qint64> commentOrder_;
  qint64 nextComment_ = 1;
  qint64 nextCommentSeq_ = 5000;

  QHash<QString, QStringList> interests_;
  QList<QJsonValue> interestWrites_;
  /// Cursors whose next page fails once (failPage).
  QSet<QString> failingPages_;
  /// Takes the request's cursor off failingPages_ when it is there.
  bool takeFailure(const TestRequest& r);
};

} // namespace quorel::test
