#include "features/explore/person_profile.h"

#include "l10n/s.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel::profile {

namespace {

QString profileText(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  return v.isString() ? v.toString() : QString();
}

bool profileTrue(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  return v.isBool() && v.toBool();
}

} // namespace

PersonFacts personFacts(const QJsonObject& user)
{
  PersonFacts p;
  p.bot = profileTrue(user, "is_bot"_L1);
  p.displayName = profileText(user, "display_name"_L1);
  p.avatarUrl = profileText(user, "avatar_url"_L1);
  p.username = profileText(user, "username"_L1);
  p.bio = profileText(user, "bio"_L1);
  p.note = profileText(user, "note"_L1);
  p.takesMessages = !profileTrue(user, "unclaimed"_L1) && !profileTrue(user, "messages_closed"_L1);
  p.verified = profileText(user, "verified"_L1);
  if (const QJsonValue resume = user.value("resume"_L1); resume.isObject())
    p.resume = resume.toObject();
  return p;
}

QString personTitle(const std::optional<QJsonObject>& user, const QString& localName)
{
  if (user) {
    const QString name = personFacts(*user).displayName;
    if (!name.isEmpty())
      return name;
  }
  return localName;
}

QList<ProfileButton> profileButtons(const ButtonsInputs& in, const S& s)
{
  const bool compact = in.width < compactBelow;
  QList<ProfileButton> out;
  if (in.mine) {
    out.append({.key = u"person-edit"_s, .label = s.t(u"Edit profile"_s, u"ویرایش پروفایل"_s)});
    return out;
  }
  if (in.hasRoom) {
    if (in.following)
      out.append(
          {.key = u"profile-following"_s, .label = s.t(u"Following"_s, u"دنبال می\u200Cکنید"_s)});
    else
      out.append({.key = u"profile-follow"_s,
                  .label = s.t(u"Follow"_s, u"دنبال کردن"_s),
                  .filled = true,
                  .enabled = !in.busy});
  }
  if (in.takesMessages)
    out.append({.key = u"person-message"_s,
                .label = s.t(u"Message"_s, u"پیام"_s),
                .icon = !compact,
                .gapBefore = in.hasRoom});
  return out;
}

QList<MenuEntry> personMenu(bool mine, bool hasUser, const QString& note, const S& s)
{
  QList<MenuEntry> out{
      {.id = u"copyLink"_s, .label = s.t(u"Copy link"_s, u"کپی لینک"_s), .icon = u"link"_s},
      {.id = u"share"_s, .label = s.t(u"Share"_s, u"اشتراک\u200Cگذاری"_s), .icon = u"share"_s}};
  if (!mine && hasUser)
    out.append({.id = u"note"_s,
                .label = note.trimmed().isEmpty() ? s.t(u"Add a note"_s, u"افزودن یادداشت"_s)
                                                  : s.t(u"Edit note"_s, u"ویرایش یادداشت"_s),
                .icon = u"sticky_note_2"_s});
  return out;
}

QList<MenuEntry> followMenu(const std::optional<db::Room>& row, bool community, const S& s)
{
  const bool personal = row && row->personalOf.has_value();
  QList<MenuEntry> out;
  if (row && row->feedOnly && !personal && !community)
    out.append({.id = u"addToChats"_s,
                .label = s.t(u"Add to chats"_s, u"افزودن به گفتگوها"_s),
                .icon = u"add_comment"_s});
  if (!community && !personal)
    out.append({.id = u"openChannel"_s,
                .label = s.t(u"Open channel"_s, u"باز کردن کانال"_s),
                .icon = u"chat_bubble"_s});
  if (!row || row->role != u"owner")
    out.append({.id = u"unfollow"_s,
                .label = community ? s.t(u"Leave community"_s, u"ترک انجمن"_s)
                                   : s.t(u"Unfollow"_s, u"دنبال نکردن"_s),
                .icon = u"person_remove"_s,
                .danger = true});
  return out;
}

QStringList postsTabs(bool showReplies, bool hideReposts)
{
  QStringList keys{u"posts"_s};
  if (showReplies)
    keys.append(u"replies"_s);
  if (!hideReposts)
    keys.append(u"reposts"_s);
  keys.append(u"media"_s);
  return keys;
}

QString postsTabLabel(const QString& key, const S& s)
{
  if (key == u"replies")
    return s.t(u"Replies"_s, u"پاسخ\u200Cها"_s);
  if (key == u"reposts")
    return s.t(u"Reposts"_s, u"بازنشرها"_s);
  if (key == u"media")
    return s.t(u"Media"_s, u"رسانه"_s);
  return s.t(u"Posts"_s, u"پست\u200Cها"_s);
}

int initialTab(const QStringList& keys, const QString& tab)
{
  const qsizetype at = keys.indexOf(tab);
  return at < 0 ? 0 : int(at);
}

bool tabBarScrolls(double windowWidth, int tabs)
{
  if (tabs <= 0)
    return false;
  return std::min(windowWidth, 640.0) / tabs < 96;
}

QString messageFailureText(int status, const S& s)
{
  if (status == 403)
    return s.t(u"This person does not take messages"_s, u"این حساب پیام دریافت نمی\u200Cکند"_s);
  return s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
}

} // namespace quorel::profile
