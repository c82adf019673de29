/*
 * Turns a post into plain descriptions of its header line and its action bar, without drawing
 * anything. Each function maps the post's state, and the flags or language passed in, to a result
 * and keeps no state. The four counted buttons start from one shared helper and are adjusted for
 * tone and tappability where needed before being appended.
 */
#include "features/feed/post_bar.h"

#include "chat/api/post_records.h"
#include "l10n/format.h"
#include "l10n/s.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

PostBarButton postBarCounted(const QString& key, const QString& icon, const QString& tooltip,
                             qint64 count, bool fa)
{
  PostBarButton b;
  b.key = key;
  b.icon = icon;
  b.tooltip = tooltip;
  b.counted = true;
  // A count of 0 or less leaves the text empty while `counted` stays true, so the button is still
  // marked as one with a count.
  b.countText = count < 1 ? QString() : compactCount(count, fa);
  return b;
}

} // namespace

PostHeaderParts postHeaderParts(const Post& post, bool details, bool home)
{
  PostHeaderParts h;
  h.name = post.roomName();
  h.verified = post.verified();
  h.age = !details;
  h.nameSize = details ? 16 : 15;
  // A room without a username gives an empty handle, never a bare "@".
  const QString handle = post.roomUsername().isEmpty() ? QString() : u"@"_s + post.roomUsername();
  if (post.isCommunity()) {
    h.communityLine = !home;
    h.label = handle;
    h.labelLeftToRight = true;
    h.authorLine = true;
    h.authorName = post.authorName();
    h.authorProminent = home;
    h.authorTappable = post.authorId().has_value();
    // Returning here keeps the group test below from replacing the handle with the author's name.
    return h;
  }
  if (post.isGroup()) {
    h.label = post.authorName();
  } else {
    h.label = handle;
    h.labelLeftToRight = true;
  }
  return h;
}

QList<PostBarButton> postBarButtons(const Post& post, const S& s)
{
  const bool fa = s.isFa();
  QList<PostBarButton> out;
  out << postBarCounted(u"post-comment"_s, u"chat_bubble_outline"_s, s.t(u"Comments"_s, u"نظرها"_s),
                        post.comments(), fa);
  PostBarButton repost = postBarCounted(u"post-repost"_s, u"repeat"_s,
                                        s.t(u"Repost"_s, u"بازنشر"_s), post.reposts(), fa);
  if (post.reposted())
    repost.tone = PostBarButton::Tone::Reposted;
  // A post that stays keeps its repost button and count but loses the tap.
  repost.tappable = !post.stays();
  out << repost;
  PostBarButton like =
      postBarCounted(u"post-like"_s, post.liked() ? u"favorite"_s : u"favorite_border"_s,
                     s.t(u"Like"_s, u"پسندیدن"_s), post.likes(), fa);
  if (post.liked())
    like.tone = PostBarButton::Tone::Liked;
  out << like;
  PostBarButton views =
      postBarCounted(QString(), u"bar_chart"_s, s.t(u"Views"_s, u"بازدید"_s), post.views(), fa);
  views.tappable = false;
  out << views;
  // A post that stays ends with the four counted buttons.
  if (post.stays())
    return out;
  PostBarButton save;
  save.key = u"post-save"_s;
  save.icon = post.saved() ? u"bookmark"_s : u"bookmark_border"_s;
  save.tooltip = s.t(u"Saved Messages"_s, u"پیام‌های ذخیره‌شده"_s);
  save.tone = post.saved() ? PostBarButton::Tone::Accent : PostBarButton::Tone::Secondary;
  save.shared = false;
  out << save;
  PostBarButton share;
  share.key = u"post-share"_s;
  share.icon = u"ios_share"_s;
  share.tooltip = s.t(u"Forward"_s, u"بازارسال"_s);
  share.shared = false;
  out << share;
  return out;
}

} // namespace quorel
