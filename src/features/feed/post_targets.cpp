/*
 * Prepares post targets for a picker: sorts them into headed sections, writes each row's subtitle
 * and label, and decides which row is selected and which offers joining.
 */
#include "features/feed/post_targets.h"

#include "l10n/format.h"
#include "l10n/s.h"
#include "l10n/text_direction.h"

using namespace Qt::StringLiterals;

namespace quorel {

TargetSections targetSections(const QList<PostTarget>& targets, const QString& search, const S& s)
{
  TargetSections out;
  // Input order is kept within each section, and a target that is neither kind is left out.
  for (const PostTarget& t : targets) {
    if (t.isProfile())
      out.profiles.append(t);
    else if (t.isCommunity())
      out.communities.append(t);
  }
  out.profilesHeading = s.t(u"Your profile"_s, u"پروفایل شما"_s);
  // The search changes only this heading and filters nothing here; one made of spaces counts as
  // empty.
  out.communitiesHeading = search.trimmed().isEmpty()
                               ? s.t(u"Your communities"_s, u"انجمن‌های شما"_s)
                               : s.t(u"Communities"_s, u"انجمن‌ها"_s);
  return out;
}

QString targetSubtitle(const PostTarget& target, const S& s)
{
  QStringList parts;
  if (!target.username.isEmpty())
    parts.append(ltrIsolate(u'@' + target.username));
  // A target without a room has no counts, so its subtitle is the username alone, or empty without
  // one.
  if (target.roomId != 0) {
    const QString members = compactCount(target.members, s.isFa());
    parts.append(target.isCommunity()
                     ? s.t(members + u" members"_s, members + u" عضو"_s)
                     : s.t(members + u" followers"_s, members + u" دنبال‌کننده"_s));
    const QString posts = compactCount(target.posts, s.isFa());
    parts.append(s.t(posts + u" posts"_s, posts + u" پست"_s));
  }
  return parts.join(u" · "_s);
}

bool targetSelected(const std::optional<PostTarget>& current, const PostTarget& row)
{
  // Two profile targets match whatever their room ids, so one with room 0 equals one with room 12;
  // other kinds need the same id.
  return current && current->kind == row.kind &&
         (current->roomId == row.roomId || (current->isProfile() && row.isProfile()));
}

bool targetOffersJoin(const PostTarget& row, bool selected)
{
  return row.isCommunity() && !row.member && !selected;
}

QString targetLabel(const PostTarget& target, const S& s)
{
  return target.isProfile() ? s.t(u"Your profile"_s, u"پروفایل شما"_s) : target.name;
}

} // namespace quorel
