#pragma once

// ExploreApi: the feed operations of the server, one request each: the For you and Following
// timelines, a room's posts by tab, hashtag pages, topic communities, post targets, hashtags and
// mentions as the user types, one post and the posts a reply answers, publishing posts, places
// and polls, likes, reposts, keeping a post in Saved Messages, hiding replies, following rooms
// and reporting posts seen. Replies are read into the post records (post_records.h) where they
// enter.
//
//   ExploreApi& explore = scope.read(exploreApiProvider);
//   const PostsPage page = co_await explore.following(cursor, this);
//   co_await explore.like(page.items.first().post, this);    // the post is written in place
//   connect(&scope.read(exploreChangesProvider), &ExploreChanges::exploreChanged, list,
//           &PostList::reload);
//
// Every call throws ApiError; a reply of the wrong shape is ApiError::format here (a row whose
// "post" is not an object fails the whole page). Likes, reposts and saves write the post only
// after the server answered; several in flight on one post: the last reply wins. Publishing,
// following and leaving a room fire ExploreChanges::exploreChanged once done, so every post
// list of the window loads again. Seen posts are batched by PostSeenReports
// (features/feed/post_seen_reports.h), which sends them through seen().

#include "base/scope.h"
#include "chat/api/post_records.h"
#include "chat/api/post_ref.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace quorel {

class ChatRepository;
class Clock;
class HttpClient;

/// A post's public address on the site: "/" + name + "/post/" + code.
struct PostPublicLink
{
  QString name;
  QString code;

  bool operator==(const PostPublicLink&) const = default;
};

/// A hashtag as the suggestions list it: the tag and how often it was used.
struct TagUse
{
  QString tag;
  qint64 uses = 0;

  bool operator==(const TagUse&) const = default;
};

/// The window's signal that what the feeds contain changed (a post published, a room followed
/// or left, a post pinned, a reply deleted, interests saved): every post list that asks for it
/// loads again.
class ExploreChanges : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;

  void fire() { emit exploreChanged(); }

signals:
  void exploreChanged();
};

/// One per window.
extern const Provider<ExploreChanges> exploreChangesProvider;

class ExploreApi
{
public:
  /// The repository that keeps the room list (followed rooms, rooms left), asked for when it
  /// is needed; none while signed out.
  using Store = std::function<ChatRepository*()>;
  /// Told how often a hashtag was used.
  using UsesCallback = std::function<void(qint64 uses)>;

  /// Posts without a readable date are dated by `clock` when their reply is read, and polls
  /// close by it.
  ExploreApi(HttpClient& http, Store store, ExploreChanges& changes, Clock& clock);

  // `owner`: its destruction cancels the request (the caller resumes with a cancellation).

  // ---- timelines ----
  /// POST /explore/for-you {"category", "communities", "exclude": [[room, seq], ...] of the
  /// posts shown, in their order}. `category`: a topic's key, "" for every topic.
  QCoro::Task<QList<PostItem>> forYou(const QString& category,
                                      const QList<QSharedPointer<Post>>& shown,
                                      bool communities = false, QObject* owner = nullptr);
  /// GET /explore/following; "cursor" only when not empty.
  QCoro::Task<PostsPage> following(const QString& cursor, QObject* owner = nullptr);
  /// GET /explore/rooms/<id>/posts: "tab" ("posts", "replies", "reposts" or "media"), "cursor"
  /// only when not empty.
  QCoro::Task<PostsPage> roomPosts(qint64 roomId, const QString& tab, const QString& cursor,
                                   QObject* owner = nullptr);
  /// GET /explore/hashtags/<tag> (one path segment); "cursor" only when not empty. `onUses`
  /// hears the tag's count ("uses", 0 when absent) before the page comes.
  QCoro::Task<PostsPage> tagPosts(const QString& tag, const QString& cursor,
                                  UsesCallback onUses = {}, QObject* owner = nullptr);
  /// GET /explore/topics?category=<key> (sent even when empty). "items" that is not a list
  /// reads as no rooms, and a row that is no room (no integer id) is skipped: one bad row does
  /// not hide the topic's other communities.
  QCoro::Task<QList<TopicRoom>> topicRooms(const QString& category, QObject* owner = nullptr);

  // ---- the user's interests (the topics For you favours) ----
  /// GET /explore/interests: the reply's "topics", in the server's order (none when absent;
  /// anything but a list of texts is ApiError::format).
  QCoro::Task<QStringList> interests(QObject* owner = nullptr);
  /// PUT /explore/interests {"topics"}: the reply's "topics", read as above. Fires nothing:
  /// the caller keeps the list and tells the feeds.
  QCoro::Task<QStringList> setInterests(const QStringList& topics, QObject* owner = nullptr);

  // ---- what the post composer and the editor ask as the user types ----
  /// GET /explore/post-targets; "q" only when not empty.
  QCoro::Task<QList<PostTarget>> postTargets(const QString& query = {}, QObject* owner = nullptr);
  /// GET /explore/hashtags?q=: a tag that is not a text is taken in its text form (2024 is
  /// "2024").
  QCoro::Task<QList<TagUse>> hashtags(const QString& query, QObject* owner = nullptr);
  /// GET /explore/mentions?q=: the people and rooms as the server sent them.
  QCoro::Task<QList<QJsonObject>> mentions(const QString& query, QObject* owner = nullptr);

  // ---- one post ----
  /// GET /explore/posts/<room>/<seq>: the row's post.
  QCoro::Task<QSharedPointer<Post>> one(qint64 roomId, qint64 seq, QObject* owner = nullptr);
  /// GET /rooms/<room>/messages/<seq>/ancestors: the posts above a reply, in the server's
  /// order; a null post where the server has none (a deleted one, or an entry that is no
  /// object), so the length stays.
  QCoro::Task<QList<QSharedPointer<Post>>> ancestors(const Post& post, QObject* owner = nullptr);

  /// GET /rooms/<room>/posts/<seq>/public-link: the post's public name and code; a reply
  /// without both as texts is ApiError::format.
  QCoro::Task<PostPublicLink> publicLink(qint64 roomId, qint64 seq, QObject* owner = nullptr);

  // ---- publishing; each fires exploreChanged once the server took it ----
  /// POST /rooms/<id>/messages {"client_msg_id", "body", "attachment_ids", "quote" (only with
  /// a quoted post): {"room_id", "seq"}}.
  QCoro::Task<> publish(qint64 roomId, const QList<qint64>& attachmentIds, const QString& body,
                        QSharedPointer<Post> quoted = {}, QObject* owner = nullptr);
  /// POST /rooms/<id>/messages {"client_msg_id", "body", "location": {"lat", "lng",
  /// "accuracy" (only when given and above 0)}}.
  QCoro::Task<> publishPlace(qint64 roomId, std::optional<double> accuracy, const QString& body,
                             double latitude, double longitude, QObject* owner = nullptr);
  /// POST /rooms/<id>/polls {"client_msg_id", "question", "options", "multiple", "closes_at"
  /// (only with a duration: now plus the duration, in UTC, "...T21:30:00.000Z")}.
  QCoro::Task<> publishPoll(qint64 roomId, std::optional<std::chrono::milliseconds> duration,
                            bool multiple, const QStringList& options, const QString& question,
                            QObject* owner = nullptr);

  // ---- what the viewer does to a post; written into the post after the reply ----
  /// POST /rooms/<room>/messages/<seq>/like: the post's `liked`, and `likes` when answered.
  QCoro::Task<> like(QSharedPointer<Post> post, QObject* owner = nullptr);
  /// POST /explore/repost {"room_id", "seq"}: the answer's "on" becomes `reposted`, and
  /// `reposts` moves by one when it changed (never below 0). Gives "on".
  QCoro::Task<bool> repost(QSharedPointer<Post> post, QObject* owner = nullptr);
  /// POST /explore/save {"room_id", "seq"}: the answer's "on" becomes `saved`. Gives "on".
  QCoro::Task<bool> save(QSharedPointer<Post> post, QObject* owner = nullptr);
  /// PUT /rooms/<root room>/comments/<comment>/hide to hide a reply, DELETE to show it again.
  QCoro::Task<> hideReply(qint64 rootRoom, qint64 commentId, bool hide, QObject* owner = nullptr);

  // ---- rooms ----
  /// POST /explore/rooms/<id>/follow, then the room list again (ChatRepository::refreshRooms),
  /// then exploreChanged.
  QCoro::Task<> follow(qint64 roomId, QObject* owner = nullptr);
  /// Leaves the room (ChatRepository::leaveRoom), then exploreChanged. Signed out it ends
  /// cancelled.
  QCoro::Task<> unfollow(qint64 roomId);
  /// Takes a channel of the feed back into the chats (RoomsApi::setFeedOnly false), then the
  /// room list again; no exploreChanged.
  QCoro::Task<> addToChats(qint64 roomId, QObject* owner = nullptr);

  // ---- the explore feed: paged by exclusion, the posts held sent back so none comes twice ----
  /// POST /explore/feed {"limit", "exclude": [[room, seq], ...] in the order held}; the reply is
  /// a list of posts. An entry that is no post is left out (one that looks like one but is not
  /// readable is logged), since the server would send it again with every page; a reply that
  /// is no list is ApiError::format.
  QCoro::Task<QList<QSharedPointer<Post>>> exploreFeed(const QList<PostRef>& exclude, int limit,
                                                       QObject* owner = nullptr);
  /// POST /explore/for-you {"videos": true, "limit", "exclude", "communities": true only with
  /// `communities`}: the short videos, rows {"post"} under "items" (absent: none). Entries that
  /// are no post are left out as in exploreFeed; a reply that is no object, or whose "items" is
  /// no list, is ApiError::format.
  QCoro::Task<QList<QSharedPointer<Post>>> exploreVideos(const QList<PostRef>& exclude, int limit,
                                                         bool communities,
                                                         QObject* owner = nullptr);

  // ---- seen ----
  /// POST /explore/seen {"posts": [[room, seq], ...]}: one batch of posts shown to the user.
  QCoro::Task<> seen(const QList<PostRef>& posts, QObject* owner = nullptr);

private:
  HttpClient& http_;
  Store store_;
  QPointer<ExploreChanges> changes_;
  Clock& clock_;
};

/// The window's ExploreApi on its API client, keeping rooms in the signed-in account's
/// repository and firing the window's ExploreChanges.
extern const Provider<ExploreApi> exploreApiProvider;

} // namespace quorel
