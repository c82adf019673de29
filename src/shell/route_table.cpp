/*
 * Turns an address into the stack of pages to show, bottom page first. routePages tries the
 * address forms one after another and the first match decides, so the order of the tests is part
 * of the routing: fixed paths and known first segments come early, the lookup of a lone segment as
 * a person or room near the end, the not-found page last. What a segment names is asked of the
 * RouteFacts passed in. The SideList decides whether a person goes into the home page's side
 * argument or its explore argument.
 */
#include "shell/route_table.h"

#include "features/home/home_rules.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

using Kind = PageSpec::Kind;

// Every home page gets the same key, so going from one such address to another changes the
// arguments and keeps the page.
PageSpec homePage(QVariantMap args = {})
{
  return {Kind::Home, u"home"_s, std::move(args)};
}

PageSpec plain(Kind kind, QString key, QVariantMap args = {})
{
  return {kind, std::move(key), std::move(args)};
}

// The kind and key go in last, so they replace entries of the same names in `values`.
QVariantMap side(const QString& kind, const QString& key, QVariantMap values = {})
{
  values.insert(u"kind"_s, kind);
  values.insert(u"key"_s, key);
  return values;
}

// Keeps an absent item apart from an empty one: "?start=" gives an empty string, no "start" at all
// gives an invalid QVariant.
QVariant optionalText(const QUrlQuery& query, const QString& name)
{
  return query.hasQueryItem(name) ? QVariant(query.queryItemValue(name, QUrl::FullyDecoded))
                                  : QVariant();
}

/// Single-segment and profile addresses: a person, a public room, or an unknown name.
PageSpec publicPage(const QString& location, const QStringList& segments, const RouteFacts& facts,
                    const SideList& sideList)
{
  const ExploreTarget target = facts.exploreTarget(location);
  if (target.kind == ExploreTarget::Kind::User) {
    // With no side list shown, the person opens in the explore view, which gets the whole address.
    if (!sideList.shown())
      return homePage({{u"explore"_s, location}});
    return homePage({{u"side"_s, side(u"profile"_s, u"profile-"_s + QString::number(target.id),
                                      {{u"userId"_s, target.id},
                                       {u"tab"_s, target.tab},
                                       {u"review"_s, target.review},
                                       {u"apply"_s, target.apply}})}});
  }
  if (target.kind == ExploreTarget::Kind::Room) {
    // A room of unknown kind counts as a community and opens in the explore view; only a room
    // known to be something else gets a side preview.
    if (facts.kindOf(target.id).value_or(u"community"_s) == u"community")
      return homePage({{u"explore"_s, location}});
    return homePage({{u"side"_s, side(u"preview"_s, u"preview-"_s + QString::number(target.id),
                                      {{u"roomId"_s, target.id}})}});
  }
  // constLast() must not be called on an empty list. For "/profile/ann" that names nobody, the
  // name shown is "ann" and the key "missing-ann".
  const QString last = segments.isEmpty() ? QString() : segments.constLast();
  return homePage({{u"side"_s, side(u"missing"_s, u"missing-"_s + last, {{u"name"_s, last}})}});
}

// Looks only at the shape of the address, not at whether the thing exists. "/post/12/4" and
// "/ann/post/x1" match; "/explore/user/5" does not, which leaves it to publicPage.
bool isExploreAddress(const QStringList& s)
{
  const qsizetype n = s.size();
  if (n == 0)
    return false;
  const QString& a = s.at(0);
  if (a == u"explore")
    return n == 1 || (n == 2 && s.at(1) == u"following") || (n == 3 && s.at(1) == u"room");
  if (a == u"communities")
    return n == 1 || (n == 2 && s.at(1) == u"explore");
  if (a == u"post")
    return n == 2 || n == 3;
  if (a == u"tag")
    return n == 2;
  if (a == u"b")
    return n == 1;
  if (a == u"p")
    return n == 1 || n == 2;
  if (a == u"a")
    return n >= 1 && n <= 3;
  // "/:name/post/:code"
  return n == 3 && s.at(1) == u"post";
}

} // namespace

// Compares the whole path, so "/calls/7" is no tab and gives -1.
int tabOfPath(const QString& path)
{
  if (path == u"/apps")
    return home::AppsTab;
  if (path == u"/contacts")
    return home::ContactsTab;
  if (path == u"/calls")
    return home::CallsTab;
  if (path == u"/me")
    return home::ProfileTab;
  if (path == u"/settings")
    return home::SettingsTab;
  return -1;
}

// Returns at least one page on every path: what no test takes ends as NotFound.
std::vector<PageSpec> routePages(const QString& location, const RouteFacts& facts,
                                 const SideList& sideList)
{
  const QUrl url(location);
  const QUrlQuery query(url);
  // The path comes without the query, so "/login?x=1" still matches "/login" below.
  const QString path = url.path();
  const QStringList s = pathSegments(location);
  const qsizetype n = s.size();
  const QString first = n ? s.at(0) : QString();

  if (path == u"/login")
    return {plain(Kind::Login, u"login"_s)};
  if (path == u"/setup")
    return {plain(Kind::Setup, u"setup"_s)};
  if (n == 2 && first == u"resolve") {
    QVariantMap args{{u"name"_s, s.at(1)}};
    // Every key is set even when the query lacks it. "/resolve/ann?start=7&profile=1" gives start
    // "7", an invalid startattach, profile true and review false.
    for (const QString& key :
         {u"start"_s, u"startattach"_s, u"choose"_s, u"app"_s, u"startapp"_s, u"post"_s})
      args.insert(key, optionalText(query, key));
    // Flags are on only for the exact value "1"; "true" or an empty value leaves them off.
    for (const QString& key : {u"profile"_s, u"review"_s, u"apply"_s})
      args.insert(key, query.queryItemValue(key) == u"1");
    return {plain(Kind::Resolve, u"resolve"_s, args)};
  }
  if (n == 0)
    return {homePage()};
  // Must come before the lone-segment lookup at the end, or "/calls" would be taken for a public
  // name.
  if (n == 1 && tabOfPath(path) >= 0)
    return {homePage({{u"tab"_s, tabOfPath(path)}})};
  if (n == 2 && first == u"rooms") {
    QVariantMap args{{u"roomId"_s, facts.roomOf(s.at(1))}};
    // A jump below 1 is left out, so the home page gets no "jump" argument at all.
    if (const qint64 jump = jumpOf(location, facts); jump >= 1)
      args.insert(u"jump"_s, jump);
    return {homePage(args)};
  }
  // Runs before the reels test, so "/reels/post/x" is taken as a post under a name.
  if (isExploreAddress(s))
    return {homePage({{u"explore"_s, location}})};
  if (first == u"reels") {
    // The page under a reel is the same as that of "/reels" alone, so it stays as it is when a
    // reel opens or closes over it.
    const PageSpec reels = homePage({{u"explore"_s, u"/reels"_s}});
    if (n == 1)
      return {reels};
    if (n == 2) {
      QVariantMap args{{u"code"_s, s.at(1)}};
      // The code is passed in any case; the room and seq join it only when the code is already
      // known.
      if (const std::optional<PostRef> post = facts.postOf(s.at(1)))
        args.insert({{u"roomId"_s, post->room}, {u"seq"_s, post->seq}});
      return {reels, plain(Kind::Reel, u"reel"_s, args)};
    }
    // A seq that is not a number becomes 0: "/reels/12/x" gives seq 0. Longer reels addresses fall
    // through to NotFound.
    if (n == 3) {
      bool ok = false;
      const qint64 seq = s.at(2).toLongLong(&ok);
      return {reels, plain(Kind::Reel, u"reel"_s,
                           {{u"roomId"_s, facts.roomOf(s.at(1))}, {u"seq"_s, ok ? seq : 0}})};
    }
  }
  if (n == 2 && first == u"system")
    return {homePage({{u"side"_s, side(u"systemRoom"_s, u"system-"_s + s.at(1),
                                       {{u"systemKind"_s, s.at(1)}})}})};
  if (n == 2 && first == u"guest")
    return {plain(Kind::GuestJoin, u"guest"_s, {{u"key"_s, s.at(1)}})};
  if (n == 2 && first == u"invite")
    return {plain(Kind::Invite, u"invite"_s, {{u"key"_s, s.at(1)}})};
  if (n == 2 && first == u"call")
    return {plain(Kind::Call, u"call"_s,
                  {{u"roomId"_s, facts.roomOf(s.at(1))},
                   {u"ring"_s, query.queryItemValue(u"ring"_s) == u"1"},
                   {u"video"_s, query.queryItemValue(u"video"_s) == u"1"},
                   {u"outside"_s, query.queryItemValue(u"outside"_s) == u"1"}})};
  if ((n == 2 && first == u"profile") || (n == 3 && first == u"explore" && s.at(1) == u"user"))
    return {publicPage(location, s, facts, sideList)};
  if (n == 2 && first == u"preview") {
    const qint64 room = facts.roomOf(s.at(1));
    return {homePage({{u"side"_s, side(u"preview"_s, QString(), {{u"roomId"_s, room}})}})};
  }
  // Any other lone segment may be a public name, so this has to stay behind all the tests for
  // known first segments.
  if (n == 1)
    return {publicPage(location, s, facts, sideList)};
  return {plain(Kind::NotFound, u"not-found"_s, {{u"path"_s, path}})};
}

} // namespace quorel
