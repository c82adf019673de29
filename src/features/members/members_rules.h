#pragma once

// The members page without its view: a room's member list as the server sent it read into rows
// (entries without an id left out, a missing role read as "member", the first 500 kept), the
// search by display name, and who may do what to whom.
//
//   const QList<members::Member> all = members::readMembers(records);
//   const QList<members::Member> shown = members::matching(all, search);
//   const members::MemberMenu menu = members::memberMenu(ownRole, member.role, member.userId ==
//   me);
//
// The search lower-cases both sides with QString::toLower and tests containment: no collation,
// no folding of letters or digits. Usernames are not searched.

#include "chat/api/members_api.h"

#include <QList>
#include <QString>

namespace quorel::members {

/// The most members the page shows; the rest of a longer reply is dropped.
constexpr qsizetype kMaxMembers = 500;

struct Member
{
  qint64 userId = 0;
  /// "owner", "admin" or "member" (another text of the server is kept as sent).
  QString role = QStringLiteral("member");
  QString displayName;
  QString username;
  /// As the server sent it (possibly relative to the server).
  QString avatarUrl;
  bool isBot = false;
  QString presence;
  QString verified;
  /// displayName lower-cased, worked out once for the search.
  QString lowerName;

  bool operator==(const Member&) const = default;
};

/// One record; texts of the wrong type count as absent, and so does a role that is not a
/// non-empty text ("member").
Member memberOf(qint64 userId, const QJsonObject& record);

/// The records in the server's order, the first kMaxMembers of them (a repeated user id keeps
/// its first entry).
QList<Member> readMembers(const QList<MemberRecord>& records);

/// Whether `member` passes a search that is already lower-cased: every member passes an empty
/// one.
bool matches(const Member& member, const QString& lowerSearch);

/// The members whose lower-cased display name contains the lower-cased `search`; all of them
/// for an empty search.
QList<Member> matching(const QList<Member>& members, const QString& search);

/// The owner and admins manage the room.
bool isManager(const QString& ownRole);

/// The entries of the actions on one member. `self`: the row is the signed-in user's own,
/// which offers nothing at all.
struct MemberMenu
{
  bool viewProfile = false;
  bool makeAdmin = false;
  bool removeAdmin = false;
  bool remove = false;

  bool operator==(const MemberMenu&) const = default;
};

MemberMenu memberMenu(const QString& ownRole, const QString& memberRole, bool self);

/// The badge at the row's end: "owner", "admin", or "" for everyone else.
QString badgeOf(const QString& role);

} // namespace quorel::members
