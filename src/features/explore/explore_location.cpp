/*
 * Reads an in-app address into an ExploreLocation by trying one rule after another on its path
 * segments; the first that fits decides the place. Public names, ids and codes are looked up
 * through RouteFacts, and an address that no rule accepts ends as For you with its topic kept. The
 * hash at the end works with the type's equality, so places can serve as keys.
 */
#include "features/explore/explore_location.h"

#include "net/pids/pids.h"
#include "shell/places.h"
#include "shell/route_facts.h"

#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace quorel {

// The switch has no default case, so a compiler can warn when a view is added without a name here.
// The return after it serves forYou and any value outside the enum.
QString exploreViewName(ExploreView view)
{
  switch (view) {
  case ExploreView::forYou:
    break;
  case ExploreView::following:
    return u"following"_s;
  case ExploreView::communities:
    return u"communities"_s;
  case ExploreView::browse:
    return u"browse"_s;
  case ExploreView::businesses:
    return u"businesses"_s;
  case ExploreView::ads:
    return u"ads"_s;
  case ExploreView::ad:
    return u"ad"_s;
  case ExploreView::reels:
    return u"reels"_s;
  case ExploreView::tag:
    return u"tag"_s;
  case ExploreView::post:
    return u"post"_s;
  case ExploreView::user:
    return u"user"_s;
  case ExploreView::room:
    return u"room"_s;
  }
  return u"forYou"_s;
}

// Tells an ad's address from a category's in parse(). Lower-case letters, 0 and 1 fail: "ABCD2345"
// is a code, "abcd2345" and "ABCD1234" are not.
bool isAdCode(const QString& text)
{
  if (text.size() != 8)
    return false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (!((u >= u'A' && u <= u'Z') || (u >= u'2' && u <= u'9')))
      return false;
  }
  return true;
}

namespace {

ExploreLocation place(ExploreView view)
{
  ExploreLocation at;
  at.view = view;
  return at;
}

ExploreLocation withTopic(ExploreView view, const QString& topic)
{
  ExploreLocation at = place(view);
  at.topic = topic;
  return at;
}

ExploreLocation post(qint64 room, qint64 seq)
{
  ExploreLocation at = place(ExploreView::post);
  at.id = room;
  at.seq = seq;
  return at;
}

// Only the exact value 1 sets the two flags: "?review=true" leaves review false. A missing tab
// gives an empty string.
ExploreLocation user(qint64 id, const QUrlQuery& query)
{
  ExploreLocation at = place(ExploreView::user);
  at.id = id;
  at.tab = query.queryItemValue(u"tab"_s, QUrl::FullyDecoded);
  at.review = query.queryItemValue(u"review"_s, QUrl::FullyDecoded) == u"1";
  at.apply = query.queryItemValue(u"apply"_s, QUrl::FullyDecoded) == u"1";
  return at;
}

} // namespace

ExploreLocation ExploreLocation::parse(const QString& location, const RouteFacts& facts)
{
  const QUrl url(location);
  const QUrlQuery query(url);
  // Segments are decoded one by one, and a trailing "/" leaves an empty last one ("/a/" is the
  // ads of no category).
  const QStringList s = pathSegments(location, EmptySegments::Keep);
  const qsizetype n = s.size();
  const QString first = n ? s.at(0) : QString();
  const QString second = n > 1 ? s.at(1) : QString();
  const QString topic = query.queryItemValue(u"topic"_s, QUrl::FullyDecoded);
  // Built before the rules because several of them fall back to it: an unknown "/nobody?topic=art"
  // is For you on the topic art.
  const ExploreLocation forYou = withTopic(ExploreView::forYou, topic);

  if (n == 2 && first == u"explore" && second == u"following")
    return place(ExploreView::following);
  if (n == 2 && first == u"communities" && second == u"explore")
    return withTopic(ExploreView::browse, topic);
  if (n == 1 && first == u"communities")
    return withTopic(ExploreView::communities, topic);
  if (n == 1 && first == u"b")
    return place(ExploreView::businesses);
  // "/p" and "/p/<anything>": the ads of every category.
  if ((n == 1 || n == 2) && first == u"p")
    return place(ExploreView::ads);
  if (n == 1 && first == u"a")
    return place(ExploreView::ads);
  // "/a/<code>/<words...>": one ad, whatever slug follows its code.
  if (n >= 2 && first == u"a" && isAdCode(second)) {
    ExploreLocation ad = place(ExploreView::ad);
    ad.code = second;
    return ad;
  }
  // Reached only when the segment is no ad code, so it is a category: "/a/cars" gives the code
  // "cars", "/a/" an empty one. With the two rules swapped, "/a/ABCD2345" would open as a
  // category.
  if (n == 2 && first == u"a") {
    ExploreLocation ads = place(ExploreView::ads);
    ads.code = second;
    return ads;
  }
  // Whatever follows "reels" is accepted but not kept: "/reels/12/340" gives the same place as
  // "/reels".
  if (n >= 1 && first == u"reels")
    return place(ExploreView::reels);
  if (n == 2 && first == u"tag" && !second.isEmpty()) {
    ExploreLocation tag = place(ExploreView::tag);
    tag.tag = second;
    return tag;
  }
  // A post code the window does not know is For you at once: no later rule reads it.
  if (n == 2 && first == u"post") {
    const std::optional<PostRef> known = facts.postOf(second);
    return known ? post(known->room, known->seq) : forYou;
  }
  // The first segment is not looked at, so "/explore/post/" and a code works, as does any other
  // prefix that no rule above has taken.
  if (n == 3 && second == u"post") {
    const std::optional<PostRef> known = facts.postOf(s.at(2));
    return known ? post(known->room, known->seq) : forYou;
  }
  // A room that the facts cannot resolve, or a seq that is no integer, falls through. No later
  // rule fits three segments starting with "post", so the result is For you.
  if (n == 3 && first == u"post") {
    const qint64 room = facts.roomOf(second);
    const std::optional<qint64> seq = Pids::parseInteger(s.at(2));
    if (room > 0 && seq)
      return post(room, *seq);
  }
  if (n == 2 && first == u"profile") {
    if (const qint64 id = facts.userOf(second); id > 0)
      return user(id, query);
  }
  if (n == 3 && first == u"explore" && second == u"user") {
    if (const qint64 id = facts.userOf(s.at(2)); id > 0)
      return user(id, query);
  }
  if (n == 3 && first == u"explore" && second == u"room") {
    if (const qint64 id = facts.roomOf(s.at(2)); id > 0) {
      ExploreLocation room = place(ExploreView::room);
      room.id = id;
      return room;
    }
  }
  // The reserved check ignores case, while the lookup gets the name as typed. A user found this
  // way reads the same query values as under "/profile".
  if (n == 1 && !isReservedSegment(first.toLower())) {
    if (const std::optional<PublicPage> page = facts.pageOf(first)) {
      if (page->user)
        return user(page->id, query);
      ExploreLocation room = place(ExploreView::room);
      room.id = page->id;
      return room;
    }
  }
  return forYou;
}

// The presence flags keep an absent id apart from an id of 0, as the comparison does. Equal places
// must hash equally, so only compared fields may enter here.
size_t qHash(const ExploreLocation& at, size_t seed)
{
  return qHashMulti(seed, int(at.view), at.topic, at.id.has_value(), at.id.value_or(0),
                    at.seq.has_value(), at.seq.value_or(0), at.tag, at.tab, at.review, at.apply,
                    at.code);
}

} // namespace quorel
