#pragma once

// The records of the feed: a post as every feed, card, post page and comment view shares it,
// the rows of a post list, a page of them, the post a reply answers, a community under a
// topic and a place a post can be published into. They are read where the reply enters
// (ExploreApi), by the reading rules of the social records (stories_api.h): an absent member
// and null are alike and give the default; a member of another JSON type fails the record and
// the call that reads it; a flag is set only by the JSON literal true. Media addresses stay as
// the server sent them (the view that shows one makes it absolute).
//
//   const PostsPage page = PostsPage::fromJson(reply, clock.now());
//   for (const PostItem& row : page.items)
//     qDebug() << row.key() << row.post->body() << row.post->likes();
//   connect(row.post.get(), &Post::changed, model, [=] { model->refresh(row.key()); });
//
// One Post object is shared by every list and page that holds it (QSharedPointer<Post>): a
// like, a repost or the media viewer writes it in place and every holder sees the change;
// changed() tells them to draw it again. Used on the window's thread only.

#include "chat/api/post_ref.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <optional>

namespace quorel {

/// What a reply post answers: the post it answers and the comment it is.
struct ReplyTo
{
  /// The comment this reply post is (hidden or deleted by it).
  qint64 id = 0;
  /// The post it answers.
  qint64 roomId = 0;
  qint64 seq = 0;
  /// Who it answers ("Replying to " and the name).
  QString name;
  /// The post it answers is gone.
  bool deleted = false;
  /// The room whose comments hold this reply.
  qint64 rootRoom = 0;
  /// The viewer may hide it.
  bool canHide = false;
  /// Hidden under the post it answers; the post menu turns it (Post::setReplyHidden).
  bool hidden = false;

  /// Requires integer `id` and `root_room`; "username" is checked and not kept.
  static ReplyTo fromJson(const QJsonValue& json);
};

/// A top-level message of a personal channel, a channel or a community, shown as a card. Its
/// message stays the server's map and is read through the getters on each access; the room's
/// members are copied.
class Post : public QObject
{
  Q_OBJECT

public:
  /// Requires an object "message" with an integer "seq" (its "body", "kind", "author_id",
  /// "author_name" and "attachments", a list of objects, are checked here too) and an integer
  /// "room_id". `now` is the time of a message without a readable "created_at".
  static QSharedPointer<Post> fromJson(const QJsonValue& json, const QDateTime& now);

  // ---- the message, read on each access ----
  const QJsonObject& message() const { return message_; }
  /// Empty when absent; a body of exactly one zero-width space is empty too.
  QString body() const;
  qint64 seq() const;
  /// "<room id>/<seq>", such as "12/345": the post's identity.
  QString key() const;
  PostRef ref() const { return {roomId_, seq()}; }
  /// "text" by default; "poll" and "location" are the other kinds, any other is kept as sent.
  QString kind() const;
  /// The meta object; empty when absent or not an object.
  QJsonObject meta() const;
  /// The quoted post's object (meta "quote"), none without one.
  std::optional<QJsonObject> quote() const;
  /// A poll post's poll (meta "poll", a fraction cut to its integer part); none for any other
  /// kind.
  std::optional<qint64> pollId() const;
  QList<QJsonObject> attachments() const;
  /// The cover override while one is set, else the first picture or video among the
  /// attachments; none without one.
  std::optional<QJsonObject> cover() const;
  std::optional<qint64> authorId() const;
  QString authorName() const;
  /// "created_at" in local time; the time the post was read when it has none or none readable.
  QDateTime at() const;
  /// The message carries a "pinned_at" (any value but null): pinned to its author's profile.
  bool pinned() const;

  // ---- the room, copied ----
  qint64 roomId() const { return roomId_; }
  /// The room of the post's home page; 0 or less: the author's profile (the post's own room
  /// when the message has no author).
  qint64 homeId() const { return homeId_; }
  const QString& roomName() const { return roomName_; }
  const QString& roomUsername() const { return roomUsername_; }
  /// As the server sent it (may be relative to the server).
  const QString& avatarUrl() const { return avatarUrl_; }
  /// The room's badge ("blue", "gold", "gray"; empty for none).
  const QString& verified() const { return verified_; }
  /// "channel", "group" or "community".
  const QString& roomType() const { return roomType_; }
  bool isCommunity() const { return roomType_ == u"community"; }
  bool isGroup() const { return roomType_ == u"group"; }
  /// Somebody's personal channel.
  bool personal() const { return personal_; }
  bool commentsEnabled() const { return commentsEnabled_; }
  /// Set for a reply (a comment shown as a post).
  const std::optional<ReplyTo>& replyTo() const { return replyTo_; }
  /// A reply that stays where it was written: a reply in a channel that is not personal.
  bool stays() const;
  /// Reported by several people and not looked at yet: cards fold it.
  bool held() const { return held_; }
  /// The viewer belongs to or follows the room.
  bool following() const { return following_; }
  /// The viewer followed the post's home room from elsewhere.
  void setFollowing(bool following);
  qint64 comments() const { return comments_; }
  qint64 views() const { return views_; }

  // ---- what the viewer changes; each change emits changed() ----
  bool liked() const { return liked_; }
  void setLiked(bool liked);
  qint64 likes() const { return likes_; }
  void setLikes(qint64 likes);
  bool reposted() const { return reposted_; }
  void setReposted(bool reposted);
  qint64 reposts() const { return reposts_; }
  void setReposts(qint64 reposts);
  /// Kept in Saved Messages.
  bool saved() const { return saved_; }
  void setSaved(bool saved);
  /// The user reported it here: cards fold it.
  bool reported() const { return reported_; }
  void setReported(bool reported);
  /// The attachment a full-screen media viewer shows while it is open (see cover()).
  const std::optional<QJsonObject>& coverOverride() const { return coverOverride_; }
  void setCoverOverride(std::optional<QJsonObject> cover);
  /// A reply hidden under the post it answers, or shown again; nothing for a post that is no
  /// reply.
  void setReplyHidden(bool hidden);
  /// The message's "pinned_at": a time as ISO-8601 text when it was pinned, null when unpinned.
  void setPinnedAt(const QJsonValue& pinnedAt);
  /// The number of comments, as the comments sheet last counted them.
  void setComments(qint64 comments);

  /// The repost count after the server answered `on` for a post whose flag was `was`: one
  /// more or one less when they differ, never below 0.
  static qint64 repostStep(qint64 reposts, bool was, bool on);

signals:
  /// A field the viewer changes changed.
  void changed();

private:
  Post() = default;

  QJsonObject message_;
  QDateTime readAt_;
  qint64 roomId_ = 0;
  qint64 homeId_ = 0;
  QString roomName_;
  QString roomUsername_;
  QString avatarUrl_;
  QString verified_;
  QString roomType_;
  bool personal_ = false;
  bool commentsEnabled_ = false;
  std::optional<ReplyTo> replyTo_;
  bool held_ = false;
  bool reported_ = false;
  bool following_ = false;
  bool liked_ = false;
  bool reposted_ = false;
  bool saved_ = false;
  qint64 likes_ = 0;
  qint64 comments_ = 0;
  qint64 views_ = 0;
  qint64 reposts_ = 0;
  std::optional<QJsonObject> coverOverride_;
};

/// One row of a post list.
struct PostItem
{
  QSharedPointer<Post> post;
  /// Pinned on the profile shown.
  bool pinned = false;
  /// Who reposted it into this list.
  std::optional<QString> reposterName;
  std::optional<qint64> reposterId;

  /// The same Post object, pin and reposter.
  bool operator==(const PostItem&) const = default;

  /// The post's key, "-" and the reposter's id (0 without one): "12/345-0", "12/345-7". The
  /// same post reposted by two people is two rows.
  QString key() const;

  /// Requires an object "post" (a Post); "reposted_by" is an object or nothing, "cursor" a
  /// text or nothing.
  static PostItem fromJson(const QJsonValue& json, const QDateTime& now);
};

/// Reads the rows of a list reply's "items" (empty when absent; anything but a list of
/// objects fails), in the server's order.
QList<PostItem> readPostItems(const QJsonValue& items, const QDateTime& now);

/// A page of a post list: its rows and the cursor of the next page ("" on the last page).
struct PostsPage
{
  QList<PostItem> items;
  QString next;

  /// The reply must be an object: "items" (see readPostItems) and "next" (text).
  static PostsPage fromJson(const QJsonValue& json, const QDateTime& now);
};

/// A community listed under a topic.
struct TopicRoom
{
  qint64 id = 0;
  QString name;
  QString description;
  qint64 memberCount = 0;
  QString avatarUrl;
  QString verified;
  /// The viewer is a member.
  bool member = false;
  /// Members online now.
  qint64 online = 0;
  /// Posts today.
  qint64 today = 0;

  /// Requires an integer `id`; "type" and "username" are checked and not kept.
  static TopicRoom fromJson(const QJsonValue& json);
};

/// A place a post can be published into: the user's personal channel or a community.
struct PostTarget
{
  /// "profile" or "community".
  QString kind = QStringLiteral("profile");
  /// 0 for a profile whose personal channel does not exist yet (the composer writes it once
  /// made).
  qint64 roomId = 0;
  QString name;
  /// The public handle, without "@".
  QString username;
  /// As the server sent it (absolute or relative to the server).
  QString avatarUrl;
  /// A community's members, a channel's followers.
  qint64 members = 0;
  qint64 posts = 0;
  /// The user belongs to the community (the composer sets it once joined).
  bool member = false;
  /// The community's rules.
  QString rules;

  bool isCommunity() const { return kind == u"community"; }
  bool isProfile() const { return kind == u"profile"; }

  static PostTarget fromJson(const QJsonValue& json);
};

} // namespace quorel
