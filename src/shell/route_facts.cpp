#include "shell/route_facts.h"

#include "kit/nav_trail.h"

#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace quorel {

qint64 RouteFacts::roomOf(const QString& id) const
{
  bool ok = false;
  const qint64 room = id.toLongLong(&ok);
  return ok ? room : 0;
}

std::optional<PostRef> RouteFacts::postOf(const QString&) const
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
  return u"/post/"_s + QString::number(room) + u'/' + QString::number(seq);
}

ExploreTarget RouteFacts::exploreTarget(const QString& location) const
{
  const QUrl url(location);
  const QStringList segments = url.path().split(u'/', Qt::SkipEmptyParts);
  const QUrlQuery query(url);
  ExploreTarget target;
  target.tab = query.queryItemValue(u"tab"_s);
  target.review = query.queryItemValue(u"review"_s) == u"1";
  target.apply = query.queryItemValue(u"apply"_s) == u"1";
  qint64 user = 0;
  if (segments.size() == 2 && segments.at(0) == u"profile")
    user = roomOf(segments.at(1));
  else if (segments.size() == 3 && segments.at(0) == u"explore" && segments.at(1) == u"user")
    user = roomOf(segments.at(2));
  if (user > 0) {
    target.kind = ExploreTarget::Kind::User;
    target.id = user;
    return target;
  }
  if (segments.size() == 1) {
    if (const std::optional<PublicPage> page = pageOf(segments.constFirst())) {
      target.kind = page->user ? ExploreTarget::Kind::User : ExploreTarget::Kind::Room;
      target.id = page->id;
    }
  }
  return target;
}

const Provider<RouteFacts> routeFactsProvider{[](Scope&) { return std::make_unique<RouteFacts>(); },
                                              "routeFacts"};

} // namespace quorel
