#pragma once

// What a room's public profile and a community's page show, as pure rules: the room's preview
// read member by member (a member of the wrong type reads as absent), which page the preview
// leads to, the channel's follower count and the community's statistics line.
//
//   const RoomFacts r = roomFacts(preview);
//   roomPageOf(r);                 // RoomPage::person for a personal channel with its owner
//   roomRedirect(12, r);           // "/rooms/12" for a group the user is in
//   followerCount(r);              // member_count - 1, never below 0
//   communityStats(r, s);          // "1.5K members · 12 online · Art"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quorel {

class S;

namespace roomprofile {

/// The members of a room's preview that the pages read; each one of the wrong type is absent.
struct RoomFacts
{
  /// "" when absent.
  QString type;
  bool personal = false;
  /// The personal channel's owner: a positive whole number, else none.
  std::optional<qint64> ownerId;
  bool member = false;
  qint64 memberCount = 0;
  qint64 online = 0;
  QString category;
  QString name;
  QString avatarUrl;
  /// The badge's colour name; empty for none.
  QString verified;
  QString username;
  QString description;
  QString rules;
};

RoomFacts roomFacts(const QJsonObject& preview);

/// The page a room's preview shows.
enum class RoomPage
{
  /// A group or an ordinary channel: the chat or the public preview instead.
  elsewhere,
  /// The owner's person page (a personal channel with an owner).
  person,
  community,
  channel,
};

RoomPage roomPageOf(const RoomFacts& room);

/// Where a group or an ordinary channel goes: its chat for a member, else its public preview;
/// none for a room that stays on the profile page.
std::optional<QString> roomRedirect(qint64 roomId, const RoomFacts& room);

/// The channel's followers: everyone but its owner, never below 0.
qint64 followerCount(const RoomFacts& room);

/// The community's line under its description: the compact member count, the online count
/// when above 0 and the topic's label when set, joined by " · ".
QString communityStats(const RoomFacts& room, const S& s);

} // namespace roomprofile
} // namespace quorel
