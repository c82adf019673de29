/*
 * Turns member records into rows and answers questions about them with functions that keep no
 * state. readMembers() builds each row through memberOf(), which stores the lower-cased name that
 * matches() compares, so matching() has only the search text to lower-case. Roles are compared as
 * exact text, so an unknown one gets no badge and no managing rights.
 */
#include "features/members/members_rules.h"

#include <QJsonObject>
#include <QSet>

using namespace Qt::StringLiterals;

namespace quorel::members {

namespace {

QString textOf(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  return v.isString() ? v.toString() : QString();
}

} // namespace

Member memberOf(qint64 userId, const QJsonObject& record)
{
  Member m;
  m.userId = userId;
  const QString role = textOf(record, "role"_L1);
  if (!role.isEmpty())
    m.role = role;
  m.displayName = textOf(record, "display_name"_L1);
  m.username = textOf(record, "username"_L1);
  m.avatarUrl = textOf(record, "avatar_url"_L1);
  m.isBot = record.value("is_bot"_L1).toBool(false);
  m.presence = textOf(record, "presence"_L1);
  m.verified = textOf(record, "verified"_L1);
  m.lowerName = m.displayName.toLower();
  return m;
}

QList<Member> readMembers(const QList<MemberRecord>& records)
{
  QList<Member> out;
  // The cap counts records before repeats are dropped: of 600 records with 10 repeats among the
  // first 500, 490 rows remain and the last 100 are never read.
  const qsizetype n = std::min(records.size(), kMaxMembers);
  out.reserve(n);
  // A person listed twice shows once, where the server first put him.
  QSet<qint64> seen;
  seen.reserve(n);
  for (qsizetype i = 0; i < n; ++i) {
    const MemberRecord& r = records.at(i);
    if (!seen.contains(r.userId)) {
      seen.insert(r.userId);
      out.append(memberOf(r.userId, r.record));
    }
  }
  return out;
}

bool matches(const Member& member, const QString& lowerSearch)
{
  return lowerSearch.isEmpty() || member.lowerName.contains(lowerSearch);
}

QList<Member> matching(const QList<Member>& members, const QString& search)
{
  const QString needle = search.toLower();
  QList<Member> out;
  for (const Member& m : members) {
    if (matches(m, needle))
      out.append(m);
  }
  return out;
}

bool isManager(const QString& ownRole)
{
  return ownRole == u"owner" || ownRole == u"admin";
}

MemberMenu memberMenu(const QString& ownRole, const QString& memberRole, bool self)
{
  if (self)
    return {};
  const bool owner = ownRole == u"owner";
  // An admin gets viewProfile and remove for a member or another admin, but only viewProfile for
  // the owner. Changing the admin role is left to the owner.
  return {.viewProfile = true,
          .makeAdmin = owner && memberRole == u"member",
          .removeAdmin = owner && memberRole == u"admin",
          .remove = isManager(ownRole) && memberRole != u"owner"};
}

QString badgeOf(const QString& role)
{
  return role == u"owner" || role == u"admin" ? role : QString();
}

} // namespace quorel::members
