#pragma once

// Decisions of the home screen: the effective tab, which layout an address gets, what the
// list column and the detail pane show, the tab bar's highlight and the address a tab tap goes
// to. Pure functions; the home screen's view model feeds them and the views show the answer.

#include <QObject>
#include <QString>

#include <optional>

namespace quorel::home {

Q_NAMESPACE

/// Home tab indices, shared by the router, the home screen and features (QML: HomeRules.ChatsTab).
enum Tab
{
  ChatsTab = 0,
  AppsTab = 1,
  AdsTab = 2,
  CallsTab = 3,
  ProfileTab = 4,
  ExploreTab = 5,
  SettingsTab = 6,
  ContactsTab = 7,
};
Q_ENUM_NS(Tab)

/// What the home screen knows of an explore location: its place ("forYou", "following",
/// "communities", "user", "room", "reels", "ads", ...) and the ad code or category ("" when
/// none).
struct ExplorePlace
{
  QString view;
  QString code;
};

/// True for the three feed sections (for you, following, communities).
bool isFeedSection(const QString& view);

/// The tab the screen shows: the address's tab or the stored one, unless an explore location
/// is open (ads → 2, anything else → 5) and the settings sidebar is off.
int effectiveTab(std::optional<int> tab, int storedTab, const std::optional<ExplorePlace>& explore,
                 bool sidebarSettings);

/// The explore location the screen uses: the given one, else the ads list on tab 2, else for
/// you.
ExplorePlace exploreOrDefault(const std::optional<ExplorePlace>& explore, int effective);

/// "/a", or "/a/" and the code or category.
QString adsAddress(const QString& code);

/// The tab bar's highlighted index: settings shows as Profile, contacts as Chats.
int highlightedTab(int tab);
/// The tab bar's buttons in their order (tab indices).
inline constexpr int kTabButtons[] = {ChatsTab, AppsTab, ExploreTab, AdsTab, ProfileTab};
/// The selected button's position in kTabButtons; Chats when no button has the index.
int selectedButton(int highlighted);

/// A tab button's badge: "" below 1, the count up to 99, "99+" from 100, in Persian digits
/// when `fa`.
QString tabBadgeText(qint64 count, bool fa);

/// The address of a tab, given the remembered ads and explore addresses.
QString tabPath(int tab, const QString& adsAddress, const QString& exploreAddress);

/// The screen's overall form, the first that applies.
enum class Layout
{
  /// Narrow with a room: the chat page over a copy of the home screen.
  chatPage,
  /// A guest with a guest room: the in-call strip and the guest room's chat, nothing else.
  guest,
  /// Narrow with a side page: that page alone.
  side,
  /// Narrow, an explore place that is no feed section, not on the ads tab: that page alone.
  explorePage,
  /// The tab layout (narrow or wide).
  tabs,
};
Layout chooseLayout(bool wide, bool hasRoom, bool guestRoom, bool hasSide,
                    const std::optional<ExplorePlace>& explore, int effective);

/// What the list column (wide) or the single column (narrow) shows for the effective tab.
enum class Content
{
  chatsList,
  /// Nothing of its own: the kept-alive apps tab shows.
  apps,
  /// The explore page for the ads location (narrow tab 2).
  adsPage,
  /// The explore tab for the location.
  exploreTab,
  /// The settings list (narrow) or the settings sidebar navigator (wide).
  settingsPane,
  /// The user's own profile page (narrow tab 4, signed in).
  ownProfile,
  contacts,
};
Content tabContent(int effective, bool wide, bool signedIn);
/// Whether the narrow settings list shows its Back button (tab 6 only).
bool settingsPaneBack(int effective, bool wide);

/// What the wide layout's detail pane shows, the first that applies.
enum class Detail
{
  settingsPage,
  chat,
  side,
  ownProfile,
  exploreMain,
  empty,
};
struct DetailInputs
{
  int effective = ChatsTab;
  bool settingsPageKey = false;
  bool hasRoom = false;
  bool hasSide = false;
  bool signedIn = false;
  bool sidebarSettings = false;
  bool hasExplore = false;
  /// The server shows explore content in the main pane (not classic explore).
  bool exploreInMainPane = true;
};
Detail detailPane(const DetailInputs& in);

/// Whether the list column's stand-in shows its title alone. The screens still to come (the
/// explore and settings lists, the own profile) stand in for both columns of the wide layout;
/// when the detail pane beside the list holds such a stand-in too, the pane alone says what
/// is coming, so the notice is not shown twice side by side.
bool listStandInTitleOnly(Content content, Detail detail, bool wide);

/// The address the now-playing bar's open action goes to: "/rooms/<id>", with "?jump=<seq>"
/// when the sequence number is at least 1; nothing for a track without a room.
std::optional<QString> trackAddress(qint64 roomId, qint64 seq);

/// What a tap on a tab button does beyond setting the tab, clearing the settings page and
/// switching the settings sidebar off.
struct TabTap
{
  /// The explore section to record ("chats", "explore") or empty.
  QString section;
  /// Where to go, when anywhere.
  std::optional<QString> go;
};
struct TabTapInputs
{
  /// The home screen's explore location is given.
  bool hasExplore = false;
  int effective = ChatsTab;
  /// The home screen shows a chat or a side page.
  bool showsChatOrSide = false;
  bool classicExplore = false;
  QString adsAddress = QStringLiteral("/a");
  QString exploreAddress = QStringLiteral("/explore");
  /// Followed explore rooms with unseen posts.
  int exploreNews = 0;
};
TabTap tabTap(int tab, const TabTapInputs& in);

} // namespace quorel::home
