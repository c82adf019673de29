#pragma once

// Rules of the account's own pages (profile, password, @ID) that hold without a screen: what the
// profile page would send and whether it differs from the profile, the lines and rows that show
// the phone and the @ID, the link of an @ID and the password form's checks.
//
//   const settings::ProfileValues v = settings::profileValues(first, last, email, bio);
//   if (settings::profileChanged(v, session.profile)) co_await account.updateProfile(v.body());

#include "base/ordered_json.h"

#include <QString>

#include <optional>

namespace quorel {

class S;
struct Profile;

namespace settings {

/// A privacy rule of the account: who may call the user, add them to groups and channels, or
/// see their stories. Its key is the rule's member in the privacy record (GET and PUT
/// /me/privacy).
enum class PrivacyWhat
{
  calls,
  adds,
  stories
};

/// "calls", "adds" or "stories".
QString privacyKey(PrivacyWhat what);

/// The profile page's four texts, each trimmed.
struct ProfileValues
{
  QString firstName;
  QString lastName;
  QString email;
  QString bio;

  /// The body of PATCH /me: first_name, last_name, email, bio, in that order.
  OrderedJson body() const;
  bool operator==(const ProfileValues&) const = default;
};

ProfileValues profileValues(const QString& first, const QString& last, const QString& email,
                            const QString& bio);

/// The first-name field's text for `profile`: its first name, or its display name when the
/// first name is empty.
QString firstNameOf(const Profile& profile);

/// Whether any value differs, exactly, from `profile` (the first name compared with
/// firstNameOf).
bool profileChanged(const ProfileValues& values, const Profile& profile);

/// The line under the name: the phone and "@" + username, joined by "  ·  ", each only when
/// there is one.
QString contactLine(const Profile& profile);

/// A contact row's title: `value` (with `prefix` before it) kept left to right inside the line
/// (between U+2066 and U+2069, a left-to-right mark first), or "Not set".
QString contactRowTitle(const QString& value, const QString& prefix, const S& s);

/// The username page's link line: "Your link: " and the address of the @ID `name` on the
/// application's site; empty for no name.
QString usernameLinkLine(const QString& name, const S& s);

/// Why a new password is refused before anything is sent ("At least 8 characters", "The new
/// passwords do not match"); none when it can go. The length counts every character
/// as typed, spaces too.
std::optional<QString> passwordProblem(const QString& next, const QString& repeated, const S& s);

} // namespace settings

} // namespace quorel
