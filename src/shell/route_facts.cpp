/*
 * Answers questions about addresses from their text and numbers alone. Ids are parsed as integers
 * and paths are built from them, while lookups that would need stored or remote data answer none,
 * the coroutine ones without ever suspending. Callers therefore have to cope with a missing
 * answer.
 */
#include "shell/route_facts.h"

#include "features/explore/explore_location.h"
#include "net/pids/pids.h"

using namespace Qt::StringLiterals;

namespace quorel {

qint64 RouteFacts::roomOf(const QString& id) const
{
  // "42" gives 42; text that does not parse as an integer gives 0.
  return Pids::parseInteger(id).value_or(0);
}

qint64 RouteFacts::userOf(const QString& id) const
{
  return Pids::parseInteger(id).value_or(0);
}

std::optional<PostRef> RouteFacts::postOf(const QString&) const
{
  return std::nullopt;
}

std::optional<QString> RouteFacts::postCode(qint64, qint64) const
{
  return std::nullopt;
}

std::optional<PublicPage> RouteFacts::pageOf(const QString&) const
{
  return std::nullopt;
}

std::optional<QString> RouteFacts::kindOf(qint64) const
{
  return std::nullopt;
}

std::optional<QString> RouteFacts::roomPid(qint64) const
{
  return std::nullopt;
}

QCoro::Task<std::optional<QString>> RouteFacts::canonicalLocation(const QString&)
{
  co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> RouteFacts::localRoomType(qint64)
{
  co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> RouteFacts::remoteRoomKind(qint64)
{
  co_return std::nullopt;
}

QString RouteFacts::roomPath(qint64 room) const
{
  return u"/explore/room/"_s + QString::number(room);
}

QString RouteFacts::userPath(qint64 user) const
{
  return u"/profile/"_s + QString::number(user);
}

QString RouteFacts::postPath(qint64 room, qint64 seq) const
{
  // Room 7 and seq 3 give "/post/7/3".
  return u"/post/"_s + QString::number(room) + u'/' + QString::number(seq);
}

ExploreTarget RouteFacts::exploreTarget(const QString& location) const
{
  // The parser gets this object as its source of facts, so ids in the address are resolved by the
  // same rules as elsewhere.
  const ExploreLocation at = ExploreLocation::parse(location, *this);
  ExploreTarget target;
  if (at.view == ExploreView::user) {
    target.kind = ExploreTarget::Kind::User;
    target.tab = at.tab;
    target.review = at.review;
    target.apply = at.apply;
  } else if (at.view == ExploreView::room) {
    target.kind = ExploreTarget::Kind::Room;
  } else {
    // Any other view returns the target as default-constructed, with no id filled in.
    return target;
  }
  // Shared by the user and room cases; an address without an id gives 0. The tab, review and apply
  // values are carried over for users only.
  target.id = at.id.value_or(0);
  return target;
}

const Provider<RouteFacts> routeFactsProvider{[](Scope&) { return std::make_unique<RouteFacts>(); },
                                              "routeFacts"};

} // namespace quorel
