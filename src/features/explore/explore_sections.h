#pragma once

// What the Explore tab shows, as rules: its layout, the wide menu's rows, the section path a
// window remembers, the keys that give each section and topic its own lists and navigators,
// the timeline's paddings, the place page chosen for a location and what keeps that page.
//
//   explore::layoutOf(classic, wide)                 // classic grid, menu + main pane, phone
//   explore::sectionPath(at)                         // "/explore/following",
//   "/communities?topic=art" explore::recordSection(scope, at)                // a feed section:
//   the window's explore address explore::paneKey(at)                             //
//   "section-ExploreView.forYou-art" explore::menuRows(at, me, s)                     // the wide
//   menu, with the selected row explore::pageIdentity(at)                        // equal
//   identities keep the place page
//
// Everything here is pure but `recordSection`, which writes the window's HomeMemory.

#include "chat/api/post_records.h"
#include "features/explore/explore_location.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorel {

class S;
class Scope;

namespace explore {

/// The three layouts of the Explore tab.
enum class Layout
{
  /// The classic picture grid (the server runs explore in its classic mode), at every width.
  classic,
  /// Wide: the menu in the list pane, the section in the main pane.
  menu,
  /// Narrow: the section full width with its own header.
  phone,
};
Layout layoutOf(bool classic, bool wide);

/// "ExploreView." and the view's name ("ExploreView.forYou").
QString viewText(ExploreView view);

/// The router path of the feed section `at` shows: "/explore/following" for Following, the
/// communities path of its topic for Communities, the For-you path of its topic otherwise.
QString sectionPath(const ExploreLocation& at);

/// For a feed section, stores its section path as the window's remembered explore address
/// (HomeMemory::exploreAddress); any other place leaves it.
void recordSection(Scope& scope, const ExploreLocation& at);

/// The key of a section's pane navigator: "section-", the view's text form, "-" and the topic.
/// A new section or topic gives a new key, so a fresh navigator.
QString paneKey(const ExploreLocation& at);

/// What a tap on a menu row does.
enum class MenuAction
{
  /// Goes to `go`, replacing the address.
  go,
  /// The signed-in user's own page.
  myProfile,
  /// The user's Saved Messages.
  saved,
  /// The chooser of the user's interests.
  topics,
};

struct MenuRow
{
  QString key;
  QString label;
  QString icon;
  /// The icon font's variant: "outlined" or "round".
  QString variant;
  bool selected = false;
  MenuAction action = MenuAction::go;
  QString go;
  /// A divider line follows the row.
  bool dividerAfter = false;

  bool operator==(const MenuRow&) const = default;
};

/// The wide menu's rows for `at`. `me` is the signed-in user's id (none signed out): "My
/// profile" is selected only on that user's own page. For you and Following are never
/// selected.
QList<MenuRow> menuRows(const ExploreLocation& at, std::optional<qint64> me, const S& s);

/// What the main pane shows for `at`.
enum class PaneContent
{
  /// The Communities section.
  communities,
  /// The For you or Following timeline under the "Explore" page bar.
  timeline,
  /// The place page of a location that is no feed section.
  page,
};
PaneContent paneContent(ExploreView view);

/// The wide timeline's Back: the chats tab while the trail holds fewer than two entries.
inline bool backToChats(qsizetype trailEntries)
{
  return trailEntries < 2;
}

/// The place page of a view: "user", "room", "post", "browse", "tag", "businesses", "reels",
/// "ads", "ad"; "" for the feed sections (an empty box).
QString pagePlace(ExploreView view);

/// What identifies a place page: its view, id, seq, tag, tab and code. A location that differs
/// only in topic, `review` or `apply` keeps the page and its state.
QString pageIdentity(const ExploreLocation& at);

/// The timeline's top bar: the header (phone only, 56), the tabs (42), the topic chips (For
/// you only, 46) and a 1-pixel divider. The list's top padding equals it.
qreal timelineTopPadding(bool phone, bool following);
/// The list's bottom padding: the window's bottom inset and 92 (room for the floating tab bar)
/// narrow, 16 wide.
qreal timelineBottomPadding(bool phone, qreal bottomInset);

/// "following" for Following, else "foryou-" and the topic: a new topic starts a new list.
QString timelineKey(const ExploreLocation& at);
/// "communities-" and the topic.
QString communitiesKey(const QString& topic);

/// For you inserts the groups card after the post at this position (the eighth post).
inline constexpr int kGroupsCardAfter = 7;
/// The communities strip shows at most this many communities, then "All".
inline constexpr qsizetype kStripMost = 12;
/// The first communities of the strip, in the server's order.
QList<TopicRoom> stripRooms(const QList<TopicRoom>& rooms);

/// The groups card's second line: "<topic> communities" (Persian "انجمن‌های <topic>"), or
/// "Communities of every topic" without one.
QString groupsCardLine(const S& s, const QString& topic);
/// The empty timeline's text.
QString emptyText(const S& s, bool following);

} // namespace explore

} // namespace quorel
