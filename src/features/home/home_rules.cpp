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
  if (!explore || sidebarSettings)
    return tab.value_or(storedTab);
  return explore->view == u"ads" ? adsTab : exploreTab;
}

ExplorePlace exploreOrDefault(const std::optional<ExplorePlace>& explore, int effective)
{
  if (explore)
    return *explore;
  if (effective == adsTab)
    return {u"ads"_s, {}};
  return {u"forYou"_s, {}};
}

QString adsAddress(const QString& code)
{
  return code.isEmpty() ? u"/a"_s : u"/a/"_s + code;
}

int highlightedTab(int tab)
{
  if (tab == settingsTab)
    return profileTab;
  if (tab == contactsTab)
    return chatsTab;
  return tab;
}

int selectedButton(int highlighted)
{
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
  const QString text = count >= 100 ? u"99+"_s : QString::number(count);
  return fa ? persianDigits(text) : text;
}

QString tabPath(int tab, const QString& adsAddress, const QString& exploreAddress)
{
  switch (tab) {
  case appsTab:
    return u"/apps"_s;
  case adsTab:
    return adsAddress;
  case callsTab:
    return u"/calls"_s;
  case profileTab:
    return u"/me"_s;
  case exploreTab:
    return exploreAddress;
  case settingsTab:
    return u"/settings"_s;
  case contactsTab:
    return u"/contacts"_s;
  default:
    return u"/"_s;
  }
}

Layout chooseLayout(bool wide, bool hasRoom, bool guestRoom, bool hasSide,
                    const std::optional<ExplorePlace>& explore, int effective)
{
  if (!wide && hasRoom)
    return Layout::chatPage;
  if (guestRoom)
    return Layout::guest;
  if (!wide && hasSide)
    return Layout::side;
  if (!wide && explore && !isFeedSection(explore->view) && effective != adsTab)
    return Layout::explorePage;
  return Layout::tabs;
}

Content tabContent(int effective, bool wide, bool signedIn)
{
  switch (effective) {
  case appsTab:
    return Content::apps;
  case adsTab:
    return wide ? Content::exploreTab : Content::adsPage;
  case callsTab:
  case settingsTab:
    return Content::settingsPane;
  case profileTab:
    return !wide && signedIn ? Content::ownProfile : Content::settingsPane;
  case exploreTab:
    return Content::exploreTab;
  case contactsTab:
    return Content::contacts;
  default:
    return Content::chatsList;
  }
}

bool settingsPaneBack(int effective, bool wide)
{
  return !wide && effective == settingsTab;
}

Detail detailPane(const DetailInputs& in)
{
  if (in.settingsPageKey && (in.effective == callsTab || in.effective == settingsTab))
    return Detail::settingsPage;
  if (in.hasRoom)
    return Detail::chat;
  if (in.hasSide)
    return Detail::side;
  if (in.effective == profileTab && in.signedIn)
    return Detail::ownProfile;
  const bool exploreShown =
      in.effective == exploreTab || in.effective == adsTab || (in.sidebarSettings && in.hasExplore);
  if (exploreShown && in.exploreInMainPane)
    return Detail::exploreMain;
  return Detail::empty;
}

std::optional<QString> trackAddress(qint64 roomId, qint64 seq)
{
  if (roomId <= 0)
    return std::nullopt;
  QString address = u"/rooms/"_s + QString::number(roomId);
  if (seq >= 1)
    address += u"?jump="_s + QString::number(seq);
  return address;
}

TabTap tabTap(int tab, const TabTapInputs& in)
{
  TabTap tap;
  if (tab == chatsTab)
    tap.section = u"chats"_s;
  else if (tab == exploreTab)
    tap.section = u"explore"_s;

  if (tab == exploreTab) {
    if ((!in.hasExplore || in.effective != exploreTab) && !in.classicExplore) {
      if (in.exploreAddress == u"/explore" && in.exploreNews > 0)
        tap.go = u"/explore/following"_s;
      else
        tap.go = in.exploreAddress;
    }
    return tap;
  }
  if (tab == adsTab || tab == profileTab) {
    tap.go = tabPath(tab, in.adsAddress, in.exploreAddress);
    return tap;
  }
  if (!in.hasExplore && in.showsChatOrSide)
    return tap;
  tap.go = tabPath(tab, in.adsAddress, in.exploreAddress);
  return tap;
}

} // namespace quorel::home
