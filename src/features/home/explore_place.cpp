/*
 * Splits an address into path segments and tests them against known shapes from top to bottom,
 * where the first match wins. Shapes that need no lookup come first, then those that RouteFacts
 * must confirm; whatever is left is the forYou feed. Only the ad shapes fill in a code.
 */
#include "features/home/explore_place.h"

#include "shell/places.h"
#include "shell/route_facts.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel::home {

bool isAdCode(const QString& text)
{
  if (text.size() != 8)
    return false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // The digits 0 and 1 and lower-case letters fail.
    if (!((u >= u'A' && u <= u'Z') || (u >= u'2' && u <= u'9')))
      return false;
  }
  return true;
}

ExplorePlace explorePlaceOf(const QString& location, const RouteFacts& facts)
{
  const QUrl url(location);
  // The path leaves out query and fragment, so "/a?x=1" is read as "/a".
  QString path = url.path();
  if (path.startsWith(u'/'))
    path.remove(0, 1);
  // A trailing "/" leaves an empty last segment ("/a/" is the ads of no category).
  const QStringList s = path.isEmpty() ? QStringList() : path.split(u'/');
  const qsizetype n = s.size();
  const QString first = n ? s.at(0) : QString();
  const ExplorePlace forYou{u"forYou"_s, {}};

  if (n == 2 && first == u"explore" && s.at(1) == u"following")
    return {u"following"_s, {}};
  if (n == 2 && first == u"communities" && s.at(1) == u"explore")
    return {u"browse"_s, {}};
  if (n == 1 && first == u"communities")
    return {u"communities"_s, {}};
  if (n == 1 && first == u"b")
    return {u"businesses"_s, {}};
  if ((n == 1 || n == 2) && first == u"p")
    return {u"ads"_s, {}};
  if (n == 1 && first == u"a")
    return {u"ads"_s, {}};
  // Has to come before the category test below: "/a/ABCD2345" is an ad, while "/a/bicycles", also
  // eight characters, fails isAdCode and becomes the category "bicycles". A code may have more
  // segments after it, a category may not.
  if (n >= 2 && first == u"a" && isAdCode(s.at(1)))
    return {u"ad"_s, s.at(1)};
  if (n == 2 && first == u"a")
    return {u"ads"_s, s.at(1)};
  if (n >= 1 && first == u"reels")
    return {u"reels"_s, {}};
  if (n == 2 && first == u"tag" && !s.at(1).isEmpty())
    return {u"tag"_s, {}};
  if (n == 2 && first == u"post")
    return facts.postOf(s.at(1)) ? ExplorePlace{u"post"_s, {}} : forYou;
  if (n == 3 && s.at(1) == u"post")
    return facts.postOf(s.at(2)) ? ExplorePlace{u"post"_s, {}} : forYou;
  // The last segment only has to parse as a number, and the room before it must be known. A miss
  // matches no later test and ends at forYou.
  if (n == 3 && first == u"post") {
    bool number = false;
    s.at(2).toLongLong(&number);
    if (number && facts.roomOf(s.at(1)) > 0)
      return {u"post"_s, {}};
  }
  if (n == 3 && first == u"explore" && s.at(1) == u"room")
    return facts.roomOf(s.at(2)) > 0 ? ExplorePlace{u"room"_s, {}} : forYou;
  const bool personAddress =
      (n == 2 && first == u"profile") || (n == 3 && first == u"explore" && s.at(1) == u"user");
  // A lone segment may name a person or a room, so the window's facts decide, unless the word is
  // reserved.
  if (personAddress || (n == 1 && !isReservedSegment(first.toLower()))) {
    const ExploreTarget target = facts.exploreTarget(location);
    if (target.kind == ExploreTarget::Kind::User)
      return {u"user"_s, {}};
    // A room counts for a lone segment only; a profile address that resolves to a room gives
    // forYou.
    if (target.kind == ExploreTarget::Kind::Room && n == 1)
      return {u"room"_s, {}};
  }
  return forYou;
}

} // namespace quorel::home
