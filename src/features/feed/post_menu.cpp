/*
 * Turns a post into a set of plain facts, the facts into an ordered list of menu entries, and a
 * timestamp into a short age. postMenuFacts is the only step that looks at the post, so
 * postMenuEntries depends on nothing but its flags and the language. Nothing here keeps state or
 * performs an action; an entry's id is what ties it to its work elsewhere.
 */
#include "features/feed/post_menu.h"

#include "chat/api/post_records.h"
#include "l10n/app_calendar.h"
#include "l10n/format.h"
#include "l10n/s.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

ActionOption postMenuEntry(const QString& id, const QString& label, const QString& icon,
                           bool danger = false)
{
  ActionOption option;
  option.id = id;
  option.label = label;
  option.icon = icon;
  option.danger = danger;
  return option;
}

} // namespace

// Signed out, or with an author the message does not name, `mine` is false. canHide and hidden are
// read from the reply record, so both are false for a post that is not a reply.
PostMenuFacts postMenuFacts(const Post& post, std::optional<qint64> me, bool inList)
{
  const std::optional<qint64> author = post.authorId();
  const std::optional<ReplyTo>& reply = post.replyTo();
  return {
      .mine = me && author && *me == *author,
      .reply = reply.has_value(),
      .stays = post.stays(),
      .canHide = reply && reply->canHide,
      .personal = post.personal(),
      .pinned = post.pinned(),
      .reposted = post.reposted(),
      .saved = post.saved(),
      .hidden = reply && reply->hidden,
      .inList = inList,
      .community = post.isCommunity(),
      .hasAuthor = author.has_value(),
      .emptyBody = post.body().isEmpty(),
  };
}

// The order of the statements is the order of the menu. An own text post in a personal channel,
// opened outside the comments list and not of a community, gets pin, open-chat, copy-link and
// copy-text.
QList<ActionOption> postMenuEntries(const PostMenuFacts& f, const S& s)
{
  QList<ActionOption> out;
  if (f.inList)
    out << postMenuEntry(u"open-reply"_s, s.t(u"Open reply"_s, u"باز کردن پاسخ"_s),
                         u"open_in_full"_s);
  if (f.inList && !f.stays) {
    out << postMenuEntry(u"repost"_s,
                         f.reposted ? s.t(u"Undo repost"_s, u"لغو بازنشر"_s)
                                    : s.t(u"Repost"_s, u"بازنشر"_s),
                         u"repeat"_s);
    out << postMenuEntry(u"quote"_s, s.t(u"Quote"_s, u"نقل‌قول"_s), u"format_quote"_s);
    out << (f.saved
                ? postMenuEntry(u"save"_s,
                                s.t(u"Remove from Saved Messages"_s,
                                    u"برداشتن از پیام‌های ذخیره‌شده"_s),
                                u"bookmark"_s)
                : postMenuEntry(
                      u"save"_s,
                      s.t(u"Keep in Saved Messages"_s,
                          u"نگه داشتن در پیام‌های ذخیره‌شده"_s),
                      u"bookmark_border"_s));
    out << postMenuEntry(u"forward"_s, s.t(u"Forward"_s, u"بازارسال"_s), u"ios_share"_s);
  }
  if (f.mine && f.personal && !f.reply)
    out << (f.pinned ? postMenuEntry(u"pin"_s,
                                     s.t(u"Unpin from profile"_s, u"برداشتن سنجاق از پروفایل"_s),
                                     u"push_pin"_s)
                     : postMenuEntry(u"pin"_s, s.t(u"Pin to profile"_s, u"سنجاق به پروفایل"_s),
                                     u"push_pin"_s));
  // The else hangs on both conditions: a community post opened from the comments list falls
  // through to open-chat, unless it is a reply, which then gets neither entry.
  if (!f.inList && f.community)
    out << postMenuEntry(u"open-home"_s, s.t(u"Open community"_s, u"باز کردن انجمن"_s),
                         u"groups"_s);
  else if (!f.reply)
    out << postMenuEntry(u"open-chat"_s, s.t(u"Open in the chat"_s, u"باز کردن در گفتگو"_s),
                         u"chat_bubble_outline"_s);
  out << postMenuEntry(u"copy-link"_s, s.t(u"Copy link"_s, u"کپی لینک"_s), u"link"_s);
  if (!f.emptyBody)
    out << postMenuEntry(u"copy-text"_s, s.t(u"Copy text"_s, u"کپی متن"_s), u"content_copy"_s);
  // Nobody is offered to hide a reply of their own; the same id serves both directions, and only
  // label and icon follow the hidden flag.
  if (f.reply && f.canHide && !f.mine)
    out << (f.hidden ? postMenuEntry(
                           u"hide"_s,
                           s.t(u"Show reply again"_s, u"نمایش دوباره‌ی پاسخ"_s),
                           u"visibility"_s)
                     : postMenuEntry(u"hide"_s, s.t(u"Hide reply"_s, u"پنهان کردن پاسخ"_s),
                                     u"visibility_off"_s));
  if (!f.mine && f.hasAuthor)
    out << postMenuEntry(u"report"_s,
                         f.reply ? s.t(u"Report reply"_s, u"گزارش پاسخ"_s)
                                 : s.t(u"Report post"_s, u"گزارش پست"_s),
                         u"outlined_flag"_s, true);
  // The author may delete the reply anywhere; somebody else needs the right to hide it, and then
  // only outside a personal channel.
  if (f.reply && (f.mine || (f.canHide && !f.personal)))
    out << postMenuEntry(u"delete"_s, s.t(u"Delete reply"_s, u"حذف پاسخ"_s), u"delete_outline"_s,
                         true);
  return out;
}

// Each unit is cut, not rounded: 119 seconds are "1m", 3599 are "59m" and 86399 are "23h". At
// 86400 the hour count is 24, so the calendar's date takes over.
QString postAge(const QDateTime& at, const QDateTime& now, const AppCalendar& calendar, bool fa)
{
  const qint64 ms = at.msecsTo(now);
  const qint64 seconds = ms / 1000;
  QString age;
  // A time in the future gives negative seconds, which also land here and are raised to 1.
  if (seconds < 60)
    age = QString::number(std::max<qint64>(1, seconds)) + (fa ? u" ثانیه"_s : u"s"_s);
  else if (seconds < 3600)
    age = QString::number(seconds / 60) + (fa ? u" دقیقه"_s : u"m"_s);
  else if (seconds / 3600 <= 23)
    age = QString::number(seconds / 3600) + (fa ? u" ساعت"_s : u"h"_s);
  else
    age = calendar.shortDate(at, now);
  // QString::number writes Latin digits, so they are converted once at the end, which covers the
  // calendar's date as well.
  return fa ? persianDigits(age) : age;
}

} // namespace quorel
