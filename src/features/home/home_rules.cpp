/*
 * Works out what the home screen shows and where taps lead. effectiveTab settles the tab first,
 * and its result is the effective index that the layout, list and detail decisions take. Where
 * several conditions hold at once, the order of the tests sets the priority, so moving one changes
 * the screen.
 */
#include "features/home/home_rules.h"

#include "l10n/format.h"

using namespace Qt::StringLiterals;

namespace quorel::home {

bool isFeedSection(const QString& view)
{
  return view == u"forYou" || view == u"following" || view == u"communities";
}

int effectiveTab(std::optional<int> tab, int storedTab, const std::optional<ExplorePlace>& explore,
                 bool sidebarSettings)
{
  // value_or looks at presence, not at the number: an address naming tab 0 still wins over a
  // stored tab 3.
  if (!explore || sidebarSettings)
    return tab.value_or(storedTab);
  return explore->view == u"ads" ? AdsTab : ExploreTab;
}

ExplorePlace exploreOrDefault(const std::optional<ExplorePlace>& explore, int effective)
{
  if (explore)
    return *explore;
  if (effective == AdsTab)
    return {u"ads"_s, {}};
  return {u"forYou"_s, {}};
}

QString adsAddress(const QString& code)
{
  return code.isEmpty() ? u"/a"_s : u"/a/"_s + code;
}

int highlightedTab(int tab)
{
  if (tab == SettingsTab)
    return ProfileTab;
  if (tab == ContactsTab)
    return ChatsTab;
  return tab;
}

int selectedButton(int highlighted)
{
  // Positions are not tab indices: ExploreTab is 5 but stands at position 2. CallsTab has no
  // button and ends at 0.
  for (int i = 0; i < int(std::size(kTabButtons)); ++i) {
    if (kTabButtons[i] == highlighted)
      return i;
  }
  return 0;
}

QString tabBadgeText(qint64 count, bool fa)
{
  if (count < 1)
    return {};
  // The cap comes before the digits are converted, so "99+" gets Persian digits too.
  const QString text = count >= 100 ? u"99+"_s : QString::number(count);
  return fa ? persianDigits(text) : text;
}

QString tabPath(int tab, const QString& adsAddress, const QString& exploreAddress)
{
  switch (tab) {
  case AppsTab:
    return u"/apps"_s;
  case AdsTab:
    return adsAddress;
  case CallsTab:
    return u"/calls"_s;
  case ProfileTab:
    return u"/me"_s;
  case ExploreTab:
    return exploreAddress;
  case SettingsTab:
    return u"/settings"_s;
  case ContactsTab:
    return u"/contacts"_s;
  // ChatsTab and any unknown index go to the root address.
  default:
    return u"/"_s;
  }
}

Layout chooseLayout(bool wide, bool hasRoom, bool guestRoom, bool hasSide,
                    const std::optional<ExplorePlace>& explore, int effective)
{
  // Tested before the guest case, so a narrow window with both a room and a guest room gets the
  // chat page, and a wide one the guest layout.
  if (!wide && hasRoom)
    return Layout::chatPage;
  if (guestRoom)
    return Layout::guest;
  if (!wide && hasSide)
    return Layout::side;
  // Place "ads" makes the effective tab 2 and stays in the tab layout, where tabContent gives
  // adsPage. A single "ad" makes it 5 and gets a page of its own.
  if (!wide && explore && !isFeedSection(explore->view) && effective != AdsTab)
    return Layout::explorePage;
  return Layout::tabs;
}

Content tabContent(int effective, bool wide, bool signedIn)
{
  switch (effective) {
  case AppsTab:
    return Content::apps;
  case AdsTab:
    return wide ? Content::exploreTab : Content::adsPage;
  case CallsTab:
  case SettingsTab:
    return Content::settingsPane;
  case ProfileTab:
    // In the wide layout the list keeps the settings pane, and detailPane shows the profile beside
    // it.
    return !wide && signedIn ? Content::ownProfile : Content::settingsPane;
  case ExploreTab:
    return Content::exploreTab;
  case ContactsTab:
    return Content::contacts;
  default:
    return Content::chatsList;
  }
}

bool settingsPaneBack(int effective, bool wide)
{
  return !wide && effective == SettingsTab;
}

Detail detailPane(const DetailInputs& in)
{
  // A settings page beats an open room only on these two tabs; elsewhere its key is ignored.
  if (in.settingsPageKey && (in.effective == CallsTab || in.effective == SettingsTab))
    return Detail::settingsPage;
  if (in.hasRoom)
    return Detail::chat;
  if (in.hasSide)
    return Detail::side;
  if (in.effective == ProfileTab && in.signedIn)
    return Detail::ownProfile;
  // With the settings sidebar on, effectiveTab does not switch to an explore tab, so an open
  // explore place has to be recognised separately here.
  const bool exploreShown =
      in.effective == ExploreTab || in.effective == AdsTab || (in.sidebarSettings && in.hasExplore);
  if (exploreShown && in.exploreInMainPane)
    return Detail::exploreMain;
  return Detail::empty;
}

bool listStandInTitleOnly(Content content, Detail detail, bool wide)
{
  const bool listStandIn =
      content != Content::chatsList && content != Content::apps && content != Content::contacts;
  const bool paneStandIn = detail == Detail::settingsPage || detail == Detail::ownProfile ||
                           detail == Detail::exploreMain;
  return wide && listStandIn && paneStandIn;
}

std::optional<QString> trackAddress(qint64 roomId, qint64 seq)
{
  if (roomId <= 0)
    return std::nullopt;
  QString address = u"/rooms/"_s + QString::number(roomId);
  // Room 7 with sequence 12 gives "/rooms/7?jump=12"; with sequence 0 it gives "/rooms/7".
  if (seq >= 1)
    address += u"?jump="_s + QString::number(seq);
  return address;
}

TabTap tabTap(int tab, const TabTapInputs& in)
{
  TabTap tap;
  if (tab == ChatsTab)
    tap.section = u"chats"_s;
  else if (tab == ExploreTab)
    tap.section = u"explore"_s;

  if (tab == ExploreTab) {
    // Tapping Explore while it already shows a place goes nowhere, and classic explore gets no
    // address here either; the section is still recorded.
    if ((!in.hasExplore || in.effective != ExploreTab) && !in.classicExplore) {
      // Unseen posts redirect only from the plain start address. A remembered deeper address is
      // kept, whatever the count.
      if (in.exploreAddress == u"/explore" && in.exploreNews > 0)
        tap.go = u"/explore/following"_s;
      else
        tap.go = in.exploreAddress;
    }
    return tap;
  }
  // These two tabs navigate even while a chat or side page is open, unlike those below.
  if (tab == AdsTab || tab == ProfileTab) {
    tap.go = tabPath(tab, in.adsAddress, in.exploreAddress);
    return tap;
  }
  // Leaving go empty keeps the open chat or side page while the tab changes. With an explore place
  // open, the tap has to navigate, since effectiveTab would otherwise go on following that place.
  if (!in.hasExplore && in.showsChatOrSide)
    return tap;
  tap.go = tabPath(tab, in.adsAddress, in.exploreAddress);
  return tap;
}

} // namespace quorel::home
