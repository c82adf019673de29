/*
 * Turns an Explore location into the plain values the tab is built from: layout, paths, menu rows,
 * paddings and key strings. These are free functions that keep no state; recordSection alone
 * writes, putting the result of sectionPath into the window's home memory. isFeedSection separates
 * feed sections from place pages in recordSection, paneContent and pagePlace, so the three have to
 * agree on it. The key functions matter by equality: two locations with the same string share a
 * navigator, list or page.
 */
#include "features/explore/explore_sections.h"

#include "base/scope.h"
#include "features/explore/explore_paths.h"
#include "features/explore/topics.h"
#include "features/home/home_state.h"
#include "l10n/s.h"

using namespace Qt::StringLiterals;

namespace quorel::explore {

Layout layoutOf(bool classic, bool wide)
{
  // Classic is tested before the width, so layoutOf(true, true) is still classic.
  if (classic)
    return Layout::classic;
  return wide ? Layout::menu : Layout::phone;
}

QString viewText(ExploreView view)
{
  return u"ExploreView."_s + exploreViewName(view);
}

QString sectionPath(const ExploreLocation& at)
{
  switch (at.view) {
  case ExploreView::following:
    return u"/explore/following"_s;
  case ExploreView::communities:
    return communitiesPath(at.topic);
  // Place views such as a user or a post land here too and get a For you path, so a caller that
  // must not confuse them checks isFeedSection first.
  default:
    return forYouPath(at.topic);
  }
}

void recordSection(Scope& scope, const ExploreLocation& at)
{
  // Without this check, opening a post would overwrite the remembered address with the For you
  // path from sectionPath's default case.
  if (isFeedSection(at.view))
    scope.read(homeMemoryProvider).exploreAddress = sectionPath(at);
}

QString paneKey(const ExploreLocation& at)
{
  return u"section-"_s + viewText(at.view) + u'-' + at.topic;
}

QList<MenuRow> menuRows(const ExploreLocation& at, std::optional<qint64> me, const S& s)
{
  const ExploreView v = at.view;
  // Both optionals are tested before they are compared by value, so a signed-out user or a
  // location without an id gives false.
  const bool own = v == ExploreView::user && me && at.id && *at.id == *me;
  // The order here is the order on screen. The For you row keeps the current topic while For you
  // is open and goes to plain "/explore" from any other view. The rows with an action other than
  // go leave their path empty.
  return {
      {.key = u"menu-foryou"_s,
       .label = s.t(u"For you"_s, u"برای شما"_s),
       .icon = u"auto_awesome"_s,
       .variant = u"outlined"_s,
       .go = v == ExploreView::forYou ? forYouPath(at.topic) : u"/explore"_s},
      {.key = u"menu-following"_s,
       .label = s.t(u"Following"_s, u"دنبال‌شده‌ها"_s),
       .icon = u"dynamic_feed"_s,
       .variant = u"outlined"_s,
       .go = u"/explore/following"_s},
      {.key = u"menu-reels"_s,
       .label = s.t(u"Short videos"_s, u"ویدیوهای کوتاه"_s),
       .icon = u"slow_motion_video"_s,
       .variant = u"round"_s,
       .selected = v == ExploreView::reels,
       .go = u"/reels"_s,
       .dividerAfter = true},
      {.key = u"menu-topics"_s,
       .label = s.t(u"Communities"_s, u"انجمن‌ها"_s),
       .icon = u"groups"_s,
       .variant = u"outlined"_s,
       .selected = v == ExploreView::communities || v == ExploreView::browse,
       .go = u"/communities"_s},
      {.key = u"menu-businesses"_s,
       .label = s.t(u"Businesses"_s, u"کسب‌وکارها"_s),
       .icon = u"storefront"_s,
       .variant = u"outlined"_s,
       .selected = v == ExploreView::businesses,
       .go = u"/b"_s},
      {.key = u"menu-ads"_s,
       .label = s.t(u"Ads"_s, u"آگهی‌ها"_s),
       .icon = u"campaign"_s,
       .variant = u"outlined"_s,
       .selected = v == ExploreView::ads || v == ExploreView::ad,
       .go = u"/a"_s,
       .dividerAfter = true},
      {.key = u"menu-profile"_s,
       .label = s.t(u"My profile"_s, u"پروفایل من"_s),
       .icon = u"person_outline"_s,
       .variant = u"round"_s,
       .selected = own,
       .action = MenuAction::myProfile,
       .go = {}},
      {.key = u"menu-saved"_s,
       .label = s.t(u"Saved Messages"_s, u"پیام‌های ذخیره‌شده"_s),
       .icon = u"bookmark_border"_s,
       .variant = u"round"_s,
       .action = MenuAction::saved,
       .go = {}},
      {.key = u"menu-topics-mine"_s,
       .label = s.t(u"My topics"_s, u"موضوع‌های من"_s),
       .icon = u"interests"_s,
       .variant = u"outlined"_s,
       .action = MenuAction::topics,
       .go = {}},
  };
}

PaneContent paneContent(ExploreView view)
{
  // Tested before isFeedSection, so Communities gets its own pane and not the timeline.
  if (view == ExploreView::communities)
    return PaneContent::communities;
  if (isFeedSection(view))
    return PaneContent::timeline;
  return PaneContent::page;
}

QString pagePlace(ExploreView view)
{
  return isFeedSection(view) ? QString() : exploreViewName(view);
}

QString pageIdentity(const ExploreLocation& at)
{
  const auto number = [](const std::optional<qint64>& n) {
    // An absent number gives empty text, which keeps it distinct from 0, written as "0".
    return n ? QString::number(*n) : QString();
  };
  // The free texts go last and are told apart by their lengths, so no tag or tab can pose as
  // another field.
  return exploreViewName(at.view) + u'|' + number(at.id) + u'|' + number(at.seq) + u'|' +
         QString::number(at.tag.size()) + u':' + at.tag + u'|' + QString::number(at.tab.size()) +
         u':' + at.tab + u'|' + at.code;
}

qreal timelineTopPadding(bool phone, bool following)
{
  // For you on a phone gives 56 + 42 + 46 + 1 = 145; Following on a wide window gives 42 + 1 = 43.
  // A change to the height of a bar has to be made here too, or the first post starts at the wrong
  // place.
  return (phone ? 56 : 0) + 42 + (following ? 0 : 46) + 1;
}

qreal timelineBottomPadding(bool phone, qreal bottomInset)
{
  // A phone with an inset of 34 gets 34 + 92 = 126.
  return bottomInset + (phone ? 92 : 16);
}

QString timelineKey(const ExploreLocation& at)
{
  // The + binds tighter than the conditional, so the topic joins "foryou-" only and Following
  // keeps one list whatever its topic.
  return at.view == ExploreView::following ? u"following"_s : u"foryou-"_s + at.topic;
}

QString communitiesKey(const QString& topic)
{
  return u"communities-"_s + topic;
}

QList<TopicRoom> stripRooms(const QList<TopicRoom>& rooms)
{
  // mid() stops at the end of a shorter list: 5 rooms give 5, and 20 give the first 12.
  return rooms.mid(0, kStripMost);
}

QString groupsCardLine(const S& s, const QString& topic)
{
  if (topic.isEmpty())
    return s.t(u"Communities of every topic"_s,
               u"انجمن‌های همه‌ی موضوع‌ها"_s);
  // Reached only with a topic, so the label is never looked up for an empty key. The Persian text
  // puts the label after the noun, hence two separate joins.
  const QString label = topicLabel(s, topic);
  return s.t(label + u" communities"_s, u"انجمن‌های "_s + label);
}

QString emptyText(const S& s, bool following)
{
  if (following)
    return s.t(u"Posts and reposts of the people you follow and the communities you are in show "
               u"up here, newest first."_s,
               u"پست‌ها و بازنشرهای کسانی "
               u"که دنبال می‌کنید و "
               u"انجمن‌هایی که عضوشان هستید، "
               u"از تازه‌ترین، اینجا می‌آید."_s);
  return s.t(u"No posts here yet. Follow people and join communities of the topics you like."_s,
             u"هنوز پستی اینجا نیست. "
             u"افراد را دنبال کنید و به "
             u"انجمن‌های موضوعات مورد "
             u"علاقه‌تان بپیوندید."_s);
}

} // namespace quorel::explore
