/*
 * Holds the fixed table of screen ids with their English and Persian names, and maps the home
 * screen's layout decisions to ids in it. The mapping functions return ids, not display text; the
 * text comes from passing the id to screenName(). An id without a row fails quietly with empty
 * texts, so a new literal returned below needs a row in kNames too.
 */
#include "features/home/screen_names.h"

#include <array>

using namespace Qt::StringLiterals;

namespace quorel::home {

namespace {

// Plain pointers to UTF-16 literals, so the whole table can be constexpr; a QString is built only
// when a row is handed out.
struct Entry
{
  const char16_t* id;
  const char16_t* en;
  const char16_t* fa;
};

// Persian names keep their zero-width non-joiners (U+200C).
constexpr std::array kNames{
    Entry{u"chats", u"Chats", u"گفتگوها"},
    Entry{u"chat", u"Chat", u"گفتگو"},
    Entry{u"apps", u"Apps", u"برنامه\u200cها"},
    Entry{u"miniApp", u"Mini app", u"مینی\u200cاپ"},
    Entry{u"explore", u"Explore", u"شبکه"},
    Entry{u"forYou", u"For you", u"برای شما"},
    Entry{u"following", u"Following", u"دنبال\u200cشده\u200cها"},
    Entry{u"communities", u"Communities", u"انجمن\u200cها"},
    Entry{u"browse", u"All communities", u"همه\u200cی انجمن\u200cها"},
    Entry{u"businesses", u"Businesses", u"کسب\u200cوکارها"},
    Entry{u"ads", u"Ads", u"آگهی\u200cها"},
    Entry{u"ad", u"Ad", u"آگهی"},
    Entry{u"reels", u"Short videos", u"ویدیوهای کوتاه"},
    Entry{u"reel", u"Short video", u"ویدیوی کوتاه"},
    Entry{u"tag", u"Hashtag", u"هشتگ"},
    Entry{u"post", u"Post", u"پست"},
    Entry{u"profile", u"Profile", u"پروفایل"},
    Entry{u"room", u"Channel or community", u"کانال یا انجمن"},
    Entry{u"preview", u"Room preview", u"پیش\u200cنمایش گفتگو"},
    Entry{u"inbox", u"Inbox", u"صندوق پیام"},
    Entry{u"starred", u"Starred", u"منتخب\u200cها"},
    Entry{u"history", u"History", u"تاریخچه"},
    Entry{u"settings", u"Settings", u"تنظیمات"},
    Entry{u"settingsPage", u"Settings page", u"صفحه\u200cی تنظیمات"},
    // The settings pages still to come.
    Entry{u"resume", u"Résumé", u"رزومه"},
    Entry{u"autoDownload", u"Media auto-download", u"دانلود خودکار رسانه"},
    Entry{u"security", u"Security and privacy", u"امنیت و حریم خصوصی"},
    Entry{u"sessions", u"Active sessions", u"نشست\u200cهای فعال"},
    Entry{u"bridges", u"Other messengers", u"پیام\u200cرسان\u200cهای دیگر"},
    Entry{u"serverAdmin", u"Organisation administration", u"مدیریت سازمان"},
    Entry{u"adminPanel", u"Admin panel", u"پنل مدیریت"},
    Entry{u"storage", u"Data and storage", u"داده و فضای ذخیره\u200cسازی"},
    Entry{u"stickerPacks", u"Stickers and GIFs", u"استیکر و گیف"},
    Entry{u"replyBot", u"Reply bot", u"ربات پاسخگو"},
    Entry{u"quickReplies", u"Quick replies", u"پاسخ\u200cهای سریع"},
    Entry{u"businessAccount", u"Business account", u"حساب کسب\u200cوکار"},
    Entry{u"wallet", u"Wallet", u"کیف پول"},
    Entry{u"coins", u"Coins", u"سکه\u200cها"},
    Entry{u"invite", u"Invite friends", u"دعوت از دوستان"},
    Entry{u"username", u"Username", u"نام کاربری"},
    Entry{u"twoStep", u"Two-step verification", u"تأیید دو مرحله\u200cای"},
    Entry{u"contacts", u"Contacts", u"مخاطبین"},
    Entry{u"call", u"Call", u"تماس"},
};

} // namespace

ScreenName screenName(const QString& screen)
{
  // A linear scan where the first match wins: a second row with the same id would never be
  // reached.
  for (const Entry& e : kNames) {
    if (screen == QStringView(e.id))
      return {QString::fromUtf16(e.en), QString::fromUtf16(e.fa)};
  }
  return {};
}

QStringList namedScreens()
{
  // The ids come out in table order.
  QStringList ids;
  for (const Entry& e : kNames)
    ids << QString::fromUtf16(e.id);
  return ids;
}

QString exploreScreen(const ExplorePlace& place)
{
  // "user" has no row in the table, so without this case a person's page would fall through to
  // "explore" below.
  if (place.view == u"user")
    return u"profile"_s;
  // A view that has a row is its own screen id: "ad" stays "ad", while a view the table doesn't
  // know becomes "explore".
  return screenName(place.view).en.isEmpty() ? u"explore"_s : place.view;
}

QString contentScreen(Content content, const ExplorePlace& place, int tab)
{
  // Each case returns except chatsList, which breaks out to the "chats" at the end; that line also
  // covers a value outside the enum.
  switch (content) {
  case Content::apps:
    return u"apps"_s;
  case Content::adsPage:
    return u"ads"_s;
  case Content::exploreTab:
    // The wide Ads tab shows the explore list at the ads: it is the Ads tab's list.
    if (place.view == u"ads")
      return u"ads"_s;
    // The section's view is returned without a lookup, so every view isFeedSection() accepts needs
    // a row in kNames, or its title is blank.
    return isFeedSection(place.view) ? place.view : u"explore"_s;
  case Content::settingsPane:
    // The wide Profile tab shows the settings list beside the profile: it is the Profile tab's.
    return tab == ProfileTab ? u"profile"_s : u"settings"_s;
  case Content::ownProfile:
    return u"profile"_s;
  case Content::contacts:
    return u"contacts"_s;
  case Content::chatsList:
    break;
  }
  return u"chats"_s;
}

QString detailScreen(Detail detail, const ExplorePlace& place)
{
  switch (detail) {
  case Detail::settingsPage:
    return u"settingsPage"_s;
  case Detail::chat:
    return u"chat"_s;
  case Detail::ownProfile:
    return u"profile"_s;
  case Detail::exploreMain:
    return exploreScreen(place);
  // A side page's name depends on its kind, which neither argument carries;
  // ScreenNamesObject::sideScreen works it out from the page's own map.
  case Detail::side:
  case Detail::empty:
    break;
  }
  return {};
}

QString systemRoomScreen(const QString& kind)
{
  // The two kinds named here are also screen ids, so they pass through unchanged. A side map
  // without a systemKind arrives as an empty kind and ends up as "history".
  if (kind == u"inbox" || kind == u"starred")
    return kind;
  return u"history"_s;
}

} // namespace quorel::home
