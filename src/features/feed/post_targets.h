#pragma once

// What the target picker shows of the places a post can go: its two sections and their
// headings, each row's line under the name and which row is the chosen one.
//
//   const TargetSections sections = targetSections(targets, searchText, s);
//   row.subtitle = targetSubtitle(target, s);                 // "@photo · 1.2K members · 5 posts"
//   row.selected = targetSelected(current, target);
//   row.join = targetOffersJoin(target, row.selected);

#include "chat/api/post_records.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorel {

class S;

struct TargetSections
{
  /// The profile targets, in the server's order.
  QList<PostTarget> profiles;
  /// The community targets, in the server's order.
  QList<PostTarget> communities;
  /// "Your profile".
  QString profilesHeading;
  /// "Your communities" while the trimmed search is empty, else "Communities".
  QString communitiesHeading;
};

/// `targets` split into the picker's sections; targets of any other kind are left out.
TargetSections targetSections(const QList<PostTarget>& targets, const QString& search, const S& s);

/// The row's muted line: "@" and the handle (kept left to right), and for a target with a room
/// its members (" members" for a community, " followers" otherwise) and posts as compact
/// counts, joined by " · "; empty when there is none of them.
QString targetSubtitle(const PostTarget& target, const S& s);

/// The row is the chosen target: the same kind, and the same room or both profiles (a profile
/// whose channel is not made yet is still the user's profile).
bool targetSelected(const std::optional<PostTarget>& current, const PostTarget& row);

/// "Join" shows for a community the user does not belong to, unless it is the chosen one.
bool targetOffersJoin(const PostTarget& row, bool selected);

/// The target's name as the button writes it: "Your profile" for a profile.
QString targetLabel(const PostTarget& target, const S& s);

} // namespace quorel
