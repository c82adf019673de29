#pragma once

// What a person's profile page shows, as pure rules: the person's map read member by member
// (a member of the wrong type reads as absent), the name shown, the buttons row, the More menu,
// the follow menu of a followed room, and the posts tabs of a room with their tab bar.
//
//   const PersonFacts p = personFacts(userMap);          // p.bio, p.takesMessages, ...
//   profileButtons({.hasRoom = true, .width = 419}, s);   // compact: no icons
//   postsTabs(true, false);                               // posts, replies, reposts, media
//   tabBarScrolls(300, 4);                                // true: 75 px a tab is below 96
//
// The bio's two-line short form is bioShortForm (bio_shortener.h).

#include "store/records.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorel {

class S;

namespace profile {

/// The members of a person's map that the page reads; each one of the wrong type is absent.
struct PersonFacts
{
  bool bot = false;
  QString displayName;
  QString avatarUrl;
  QString username;
  QString bio;
  QString note;
  /// Neither `unclaimed` nor `messages_closed` is true.
  bool takesMessages = true;
  /// The badge's colour name; empty for none.
  QString verified;
  std::optional<QJsonObject> resume;
};

PersonFacts personFacts(const QJsonObject& user);

/// The name shown: the map's display name, else the local row's, else "".
QString personTitle(const std::optional<QJsonObject>& user, const QString& localName);

/// The buttons row is compact below this width.
constexpr double compactBelow = 420;

struct ButtonsInputs
{
  bool mine = false;
  /// The person has a personal channel room.
  bool hasRoom = false;
  /// The viewer follows that channel.
  bool following = false;
  bool busy = false;
  bool takesMessages = true;
  double width = 0;
};

/// One entry of the buttons row: "person-edit", "profile-following" (the follow button of a
/// followed room), "profile-follow" or "person-message". `gapBefore`: 8 px before it.
struct ProfileButton
{
  QString key;
  QString label;
  bool filled = false;
  bool enabled = true;
  bool icon = false;
  bool gapBefore = false;
};

QList<ProfileButton> profileButtons(const ButtonsInputs& in, const S& s);

struct MenuEntry
{
  QString id;
  QString label;
  QString icon;
  bool danger = false;
};

/// The page bar's More menu: "copyLink", "share", and "note" (Edit note / Add a note) for
/// another person whose map is there.
QList<MenuEntry> personMenu(bool mine, bool hasUser, const QString& note, const S& s);

/// The menu of a room the user follows or belongs to: "addToChats", "openChannel",
/// "unfollow". Without a local row only the last two (the first for a channel only).
QList<MenuEntry> followMenu(const std::optional<db::Room>& row, bool community, const S& s);

/// The posts tabs' keys in order: posts, replies (when asked), reposts (unless hidden), media.
QStringList postsTabs(bool showReplies, bool hideReposts);
/// The tab's label.
QString postsTabLabel(const QString& key, const S& s);
/// The index of the tab to open first: the one named, else the first.
int initialTab(const QStringList& keys, const QString& tab);
/// The tab bar scrolls when the window's width, capped at 640, gives a tab less than 96 px.
bool tabBarScrolls(double windowWidth, int tabs);

/// The toast of a failure to open the direct chat: 403 "does not take messages", else "Something
/// went wrong".
QString messageFailureText(int status, const S& s);

} // namespace profile
} // namespace quorel
