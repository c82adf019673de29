/*
 * Keeps a room window on room addresses by acting as the router's guard: navigate() commits either
 * the given address or that of the current room. Titles are worked out here too.
 */
#include "shell/room_window.h"

#include "shell/places.h"

using namespace Qt::StringLiterals;

namespace quorel {

QString roomWindowTitle(const QString& type, const QString& name, const QString& peerName,
                        const QString& savedMessagesTitle)
{
  if (type == u"dm" || type == u"secret")
    return peerName;
  if (type == u"saved")
    return savedMessagesTitle;
  return name;
}

QString ownWindowTitle(const QString& title)
{
  return title.isEmpty() ? u"Quorel"_s : title + u" - Quorel"_s;
}

RoomWindowRouter::RoomWindowRouter(Router& router, RouteFacts& facts, qint64 roomId,
                                   QObject* parent)
    : QObject(parent)
    , router_(router)
    , facts_(facts)
    , room_(roomId)
{
  router_.setGuard(this);
  navigate(u"/rooms/"_s + QString::number(roomId));
}

RoomWindowRouter::~RoomWindowRouter()
{
  // A guard installed later by someone else is left in place.
  if (router_.guard() == this)
    router_.setGuard(nullptr);
}

void RoomWindowRouter::navigate(const QString& location)
{
  const QStringList segments = pathSegments(location);
  // "/profile/5" or a longer room path ends here: the current room is committed again, and room
  // and jump stay as they were.
  if (segments.size() != 2 || segments.constFirst() != u"rooms") {
    router_.commit(u"/rooms/"_s + QString::number(room_));
    return;
  }
  const qint64 found = jumpOf(location, facts_);
  const qint64 jump = found >= 1 ? found : 0;
  const qint64 room = facts_.roomOf(segments.at(1));
  const bool changed = room != room_ || jump != jump_;
  room_ = room;
  jump_ = jump;
  // Both fields and the address are updated before the signal, so its listeners read the new
  // values.
  router_.commit(location);
  if (changed)
    emit roomChanged();
}

std::optional<QString> RoomWindowRouter::titleChange(const QString& title)
{
  // No title is remembered at first, so even an empty first title counts as a change.
  if (lastTitle_ == title)
    return std::nullopt;
  lastTitle_ = title;
  return title;
}

} // namespace quorel
