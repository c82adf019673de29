/*
 * Reads the server's post records into plain values and live Post objects. A page runs from
 * PostsPage::fromJson through readPostItems and PostItem::fromJson to Post::fromJson, and an error
 * thrown at any step fails the whole page. A Post keeps its message as raw JSON, checked once
 * while loading so that the getters can read it freely, and copies the outer members into fields.
 * The setters later change the loaded post in place and emit changed() only when the value
 * differs.
 */
#include "chat/api/post_records.h"

#include "account/session.h"
#include "net/api_error.h"
#include "net/json_read.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// A missing member and an explicit null count the same. Both tests are needed, as isNull() is
// false for an undefined value.
bool absent(const QJsonValue& v)
{
  return v.isUndefined() || v.isNull();
}

/// A post's attachments: a list of objects, empty when absent.
QJsonArray attachmentList(const QJsonObject& message)
{
  const QJsonValue v = message.value("attachments"_L1);
  if (absent(v))
    return {};
  if (!v.isArray())
    throw ApiError::format(u"the post's `attachments` is not a list"_s);
  const QJsonArray list = v.toArray();
  // One wrong entry rejects the whole list, and with it the post. This lets attachments() and
  // cover() convert entries without a test.
  for (const QJsonValue entry : list) {
    if (!entry.isObject())
      throw ApiError::format(u"the post's `attachments` hold an entry that is no object"_s);
  }
  return list;
}

bool isMedia(const QJsonObject& attachment)
{
  // A missing mime, or one that is not text, reads as empty and so is no media: "video/mp4"
  // passes, "application/pdf" does not.
  const QString mime = attachment.value("mime"_L1).toString();
  return mime.startsWith("image/"_L1) || mime.startsWith("video/"_L1);
}

} // namespace

ReplyTo ReplyTo::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"reply_to");
  // The username is checked for its type but not kept.
  json::optNullableText(o, "username"_L1);
  // Only `id` and `root_room` must be there; `room_id` and `seq` fall back to 0.
  return {.id = json::requireInteger(o, "id"_L1),
          .roomId = json::optInteger(o, "room_id"_L1, 0),
          .seq = json::optInteger(o, "seq"_L1, 0),
          .name = json::optText(o, "name"_L1),
          .deleted = json::isTrue(o, "deleted"_L1),
          .rootRoom = json::requireInteger(o, "root_room"_L1),
          .canHide = json::isTrue(o, "can_hide"_L1),
          .hidden = json::isTrue(o, "hidden"_L1)};
}

QSharedPointer<Post> Post::fromJson(const QJsonValue& json, const QDateTime& now)
{
  const QJsonObject o = json::object(json, u"post");
  QSharedPointer<Post> post(new Post);
  Post& p = *post;
  p.message_ = json::requireObject(o, "message"_L1);
  // The getters read the message on each access: what they read is checked once, here.
  json::requireInteger(p.message_, "seq"_L1);
  // The results are dropped: these calls, attachmentList() among them, are made for the error they
  // throw on a wrong type.
  json::optText(p.message_, "body"_L1);
  json::optText(p.message_, "kind"_L1);
  json::optNullableInteger(p.message_, "author_id"_L1);
  json::optText(p.message_, "author_name"_L1);
  attachmentList(p.message_);
  // Kept for at(), which falls back to it when the message has no usable time.
  p.readAt_ = now;
  p.roomId_ = json::requireInteger(o, "room_id"_L1);
  // The fallback is the room id, so this has to come after roomId_ is set: a record with room_id 7
  // and no home_id gets 7.
  p.homeId_ = json::optInteger(o, "home_id"_L1, p.roomId_);
  p.roomName_ = json::optText(o, "room_name"_L1);
  p.roomUsername_ = json::optText(o, "room_username"_L1);
  p.avatarUrl_ = json::optText(o, "avatar_url"_L1);
  p.verified_ = json::optText(o, "verified"_L1);
  p.roomType_ = json::optText(o, "room_type"_L1, u"channel"_s);
  p.personal_ = json::isTrue(o, "personal"_L1);
  p.commentsEnabled_ = json::isTrue(o, "comments_enabled"_L1);
  // Anything but an object means the post is no reply, without an error. An object, however, has
  // to be complete: one lacking `id` or `root_room` fails the post.
  if (const QJsonValue reply = o.value("reply_to"_L1); reply.isObject())
    p.replyTo_ = ReplyTo::fromJson(reply);
  p.held_ = json::isTrue(o, "held"_L1);
  // Either flag is enough to count as following.
  p.following_ = json::isTrue(o, "member"_L1) || json::isTrue(o, "following"_L1);
  p.liked_ = json::isTrue(o, "liked"_L1);
  p.reposted_ = json::isTrue(o, "reposted"_L1);
  p.saved_ = json::isTrue(o, "saved"_L1);
  p.likes_ = json::optInteger(o, "likes"_L1, 0);
  p.comments_ = json::optInteger(o, "comments"_L1, 0);
  p.views_ = json::optInteger(o, "views"_L1, 0);
  p.reposts_ = json::optInteger(o, "reposts"_L1, 0);
  json::optNullableText(o, "category"_L1);
  return post;
}

// A body that is exactly one zero-width space reads as empty; a longer text that contains one is
// returned unchanged.
QString Post::body() const
{
  const QString body = message_.value("body"_L1).toString();
  return body == u"\u200B" ? QString() : body;
}

qint64 Post::seq() const
{
  return message_.value("seq"_L1).toInteger();
}

// Message 42 of room 7 has the key "7/42". The room is part of it because the seq is read per
// message of a room.
QString Post::key() const
{
  return QString::number(roomId_) + u'/' + QString::number(seq());
}

QString Post::kind() const
{
  const QJsonValue v = message_.value("kind"_L1);
  return v.isString() ? v.toString() : u"text"_s;
}

// `meta` is not checked on loading; if it is missing or of another type the result is an empty
// object, so quote() and pollId() can look into it without a test.
QJsonObject Post::meta() const
{
  return message_.value("meta"_L1).toObject();
}

std::optional<QJsonObject> Post::quote() const
{
  const QJsonValue v = meta().value("quote"_L1);
  return v.isObject() ? std::optional<QJsonObject>(v.toObject()) : std::nullopt;
}

std::optional<qint64> Post::pollId() const
{
  // The kind decides first: a `poll` member in the meta of any other kind of post is ignored.
  if (kind() != u"poll")
    return std::nullopt;
  return json::truncatedInteger(meta().value("poll"_L1));
}

QList<QJsonObject> Post::attachments() const
{
  QList<QJsonObject> out;
  for (const QJsonValue entry : message_.value("attachments"_L1).toArray())
    out.append(entry.toObject());
  return out;
}

std::optional<QJsonObject> Post::cover() const
{
  // The override wins over the attachments. Without one, the first image or video in list order is
  // taken: a PDF, a video and a picture give the video.
  if (coverOverride_)
    return coverOverride_;
  for (const QJsonValue entry : message_.value("attachments"_L1).toArray()) {
    const QJsonObject attachment = entry.toObject();
    if (isMedia(attachment))
      return attachment;
  }
  return std::nullopt;
}

std::optional<qint64> Post::authorId() const
{
  return json::exactInteger(message_.value("author_id"_L1));
}

// Any value other than null counts as pinned; it is not parsed as a time.
bool Post::pinned() const
{
  const QJsonValue pinnedAt = message_.value("pinned_at"_L1);
  return !pinnedAt.isUndefined() && !pinnedAt.isNull();
}

QString Post::authorName() const
{
  return message_.value("author_name"_L1).toString();
}

// A `created_at` that is missing, not text or unreadable gives the moment the record was read.
// Either way the result is in local time.
QDateTime Post::at() const
{
  const QJsonValue v = message_.value("created_at"_L1);
  const QDateTime at = v.isString() ? parseIsoInstant(v.toString()) : QDateTime();
  return (at.isValid() ? at : readAt_).toLocalTime();
}

bool Post::stays() const
{
  // All three must hold. A record without `room_type` counts as a channel, as fromJson fills that
  // in.
  return replyTo_ && roomType_ == u"channel" && !personal_;
}

// The new value is stored before changed() goes out, so a handler reads it already. The early
// return also ends the round when a handler sets the same value again. The other setters follow
// this pattern.
void Post::setLiked(bool liked)
{
  if (liked_ == liked)
    return;
  liked_ = liked;
  emit changed();
}

// Independent of setLiked(): changing both flag and count emits changed() twice, and the first
// handler run sees only one of them updated.
void Post::setLikes(qint64 likes)
{
  if (likes_ == likes)
    return;
  likes_ = likes;
  emit changed();
}

void Post::setReposted(bool reposted)
{
  if (reposted_ == reposted)
    return;
  reposted_ = reposted;
  emit changed();
}

void Post::setReposts(qint64 reposts)
{
  if (reposts_ == reposts)
    return;
  reposts_ = reposts;
  emit changed();
}

void Post::setSaved(bool saved)
{
  if (saved_ == saved)
    return;
  saved_ = saved;
  emit changed();
}

void Post::setFollowing(bool following)
{
  if (following_ == following)
    return;
  following_ = following;
  emit changed();
}

void Post::setReported(bool reported)
{
  if (reported_ == reported)
    return;
  reported_ = reported;
  emit changed();
}

// Passing none removes the override, and cover() goes back to the attachments.
void Post::setCoverOverride(std::optional<QJsonObject> cover)
{
  if (coverOverride_ == cover)
    return;
  coverOverride_ = std::move(cover);
  emit changed();
}

// Does nothing on a post that is not a reply, as there is no ReplyTo to change.
void Post::setReplyHidden(bool hidden)
{
  if (!replyTo_ || replyTo_->hidden == hidden)
    return;
  replyTo_->hidden = hidden;
  emit changed();
}

// Writes into the raw message, where pinned() looks. Null unpins, and so does an undefined value,
// for which QJsonObject::insert removes the member. The members checked in fromJson stay
// untouched.
void Post::setPinnedAt(const QJsonValue& pinnedAt)
{
  if (message_.value("pinned_at"_L1) == pinnedAt)
    return;
  message_.insert("pinned_at"_L1, pinnedAt);
  emit changed();
}

void Post::setComments(qint64 comments)
{
  if (comments_ == comments)
    return;
  comments_ = comments;
  emit changed();
}

// Computes the new count without touching a post: 5 becomes 6 when switched on and 4 when switched
// off, 0 stays 0 when switched off, and an unchanged state returns the count as given.
qint64 Post::repostStep(qint64 reposts, bool was, bool on)
{
  if (was == on)
    return reposts;
  return on ? reposts + 1 : std::max<qint64>(0, reposts - 1);
}

// The reposter's id sets apart rows that show the same post: "7/42-0" without a reposter id,
// "7/42-9" when user 9 reposted it.
QString PostItem::key() const
{
  return post->key() + u'-' + QString::number(reposterId.value_or(0));
}

PostItem PostItem::fromJson(const QJsonValue& json, const QDateTime& now)
{
  const QJsonObject o = json::object(json, u"post row");
  // Checked for its type only; the row does not keep its cursor.
  json::optNullableText(o, "cursor"_L1);
  const QJsonValue post = o.value("post"_L1);
  if (!post.isObject())
    throw ApiError::format(u"a post row's `post` is not an object"_s);
  PostItem item{.post = Post::fromJson(post, now),
                .pinned = json::isTrue(o, "pinned"_L1),
                .reposterName = std::nullopt,
                .reposterId = std::nullopt};
  // Missing or null means no repost and leaves both fields unset. Otherwise it must be an object,
  // whose name and id may each be null.
  const QJsonValue by = o.value("reposted_by"_L1);
  if (!absent(by)) {
    const QJsonObject reposter = json::object(by, u"reposted_by");
    item.reposterName = json::optNullableText(reposter, "name"_L1);
    item.reposterId = json::optNullableInteger(reposter, "id"_L1);
  }
  return item;
}

QList<PostItem> readPostItems(const QJsonValue& items, const QDateTime& now)
{
  // A list that is missing or null is an empty one, but any other type is an error, and so is a
  // single bad row.
  if (absent(items))
    return {};
  if (!items.isArray())
    throw ApiError::format(u"the post list's `items` is not a list"_s);
  const QJsonArray list = items.toArray();
  QList<PostItem> out;
  out.reserve(list.size());
  for (const QJsonValue entry : list)
    out.append(PostItem::fromJson(entry, now));
  return out;
}

// One `now` serves the whole page, so all its posts without a usable time share the same fallback.
PostsPage PostsPage::fromJson(const QJsonValue& json, const QDateTime& now)
{
  const QJsonObject o = json::object(json, u"post page");
  return {.items = readPostItems(o.value("items"_L1), now), .next = json::optText(o, "next"_L1)};
}

TopicRoom TopicRoom::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"topic room");
  // Type and username are checked but not kept; only `id` is required below.
  json::optNullableText(o, "type"_L1);
  json::optNullableText(o, "username"_L1);
  return {.id = json::requireInteger(o, "id"_L1),
          .name = json::optText(o, "name"_L1),
          .description = json::optText(o, "description"_L1),
          .memberCount = json::optInteger(o, "member_count"_L1, 0),
          .avatarUrl = json::optText(o, "avatar_url"_L1),
          .verified = json::optText(o, "verified"_L1),
          .member = json::isTrue(o, "member"_L1),
          .online = json::optInteger(o, "online"_L1, 0),
          .today = json::optInteger(o, "today"_L1, 0)};
}

// No member is required: an empty object gives a target of kind "profile" with room 0.
PostTarget PostTarget::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"post target");
  return {.kind = json::optText(o, "kind"_L1, u"profile"_s),
          .roomId = json::optInteger(o, "room_id"_L1, 0),
          .name = json::optText(o, "name"_L1),
          .username = json::optText(o, "username"_L1),
          .avatarUrl = json::optText(o, "avatar_url"_L1),
          .members = json::optInteger(o, "members"_L1, 0),
          .posts = json::optInteger(o, "posts"_L1, 0),
          .member = json::isTrue(o, "member"_L1),
          .rules = json::optText(o, "rules"_L1)};
}

} // namespace quorel
