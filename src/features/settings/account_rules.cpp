/*
 * Turns account data into what the account pages send and show, using only the arguments passed
 * in. For a profile save, profileValues trims the typed texts, profileChanged compares them with
 * the stored profile, and body() writes the same values out in a fixed key order. The remaining
 * functions build display lines and the password refusal, where an empty result means there is
 * nothing to show or nothing to object to.
 */
#include "features/settings/account_rules.h"

#include "account/session.h"
#include "features/resolve/deep_links.h"
#include "l10n/s.h"

using namespace Qt::StringLiterals;

namespace quorel::settings {

QString privacyKey(PrivacyWhat what)
{
  switch (what) {
  case PrivacyWhat::calls:
    return u"calls"_s;
  case PrivacyWhat::adds:
    return u"adds"_s;
  case PrivacyWhat::stories:
    return u"stories"_s;
  }
  return {};
}

OrderedJson ProfileValues::body() const
{
  return OrderedJson::object()
      .insert(u"first_name"_s, firstName)
      .insert(u"last_name"_s, lastName)
      .insert(u"email"_s, email)
      .insert(u"bio"_s, bio);
}

ProfileValues profileValues(const QString& first, const QString& last, const QString& email,
                            const QString& bio)
{
  return {.firstName = first.trimmed(),
          .lastName = last.trimmed(),
          .email = email.trimmed(),
          .bio = bio.trimmed()};
}

QString firstNameOf(const Profile& profile)
{
  return profile.firstName.isEmpty() ? profile.displayName : profile.firstName;
}

bool profileChanged(const ProfileValues& values, const Profile& profile)
{
  // The comparison goes through firstNameOf, so a profile without a first name, whose field shows
  // the display name, does not count as edited when left alone. Stored texts are not trimmed here:
  // a stored bio "hi " against the field's "hi" is a change.
  return values.firstName != firstNameOf(profile) || values.lastName != profile.lastName ||
         values.email != profile.email || values.bio != profile.bio;
}

QString contactLine(const Profile& profile)
{
  QStringList parts;
  if (!profile.phone.isEmpty())
    parts << profile.phone;
  if (!profile.username.isEmpty())
    parts << u"@"_s + profile.username;
  return parts.join(u"  ·  "_s);
}

QString contactRowTitle(const QString& value, const QString& prefix, const S& s)
{
  if (value.isEmpty())
    return s.t(u"Not set"_s, u"تعیین نشده"_s);
  // The mark after the isolate's start holds a leading "+" to the number where the text
  // layout does not isolate.
  return u"\u2066\u200E"_s + prefix + value + u"\u2069"_s;
}

QString usernameLinkLine(const QString& name, const S& s)
{
  if (name.isEmpty())
    return {};
  return s.t(u"Your link: "_s, u"لینک شما: "_s) + siteLink(u"/@"_s + name);
}

std::optional<QString> passwordProblem(const QString& next, const QString& repeated, const S& s)
{
  // Counts code points, not UTF-16 units: four emoji of two units each are 8 in QString::size()
  // but 4 here, and are refused. Length is checked first, so a short password that also mismatches
  // reports its length.
  if (QStringView(next).toUcs4().size() < 8)
    return s.t(u"At least 8 characters"_s, u"دست‌کم ۸ نویسه"_s);
  if (repeated != next)
    return s.t(u"The new passwords do not match"_s, u"رمزهای جدید یکسان نیستند"_s);
  return std::nullopt;
}

} // namespace quorel::settings
