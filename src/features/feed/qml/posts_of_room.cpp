/*
 * Lets an item ask whether its post is displayed under a marker for that post's home room. The
 * attached object caches the nearest marker's room id and refreshes it in resolve(), which runs on
 * construction, on a parent change along the chain and on a new marker room.
 */
#include "features/feed/qml/posts_of_room.h"

#include "chat/api/post_records.h"

namespace quorel {

PostsOfRoom::PostsOfRoom(QQuickItem* parent)
    : QQuickItem(parent)
{}

void PostsOfRoom::setRoomIdValue(double v)
{
  // Compared after conversion to an integer, so setting 30.4 over 30 signals nothing.
  if (roomId_ == qint64(v))
    return;
  roomId_ = qint64(v);
  emit roomIdChanged();
}

PostsOfRoom* PostsOfRoom::above(const QQuickItem* item)
{
  for (QQuickItem* at = item ? item->parentItem() : nullptr; at; at = at->parentItem())
    if (auto* marker = qobject_cast<PostsOfRoom*>(at))
      return marker;
  return nullptr;
}

bool PostsOfRoom::home(const Post& post, qint64 markerRoom)
{
  if (!post.isCommunity() || markerRoom <= 0)
    return false;
  // With homeId 30 and roomId 45, marker 30 matches and marker 45 does not; with homeId 0 the
  // roomId decides.
  const qint64 homeRoom = post.homeId() > 0 ? post.homeId() : post.roomId();
  return homeRoom == markerRoom;
}

PostsOfRoomAttached::PostsOfRoomAttached(QObject* attachee)
    : QObject(attachee)
    , item_(qobject_cast<QQuickItem*>(attachee))
{
  resolve();
}

PostsOfRoomAttached::~PostsOfRoomAttached()
{
  for (const QMetaObject::Connection& c : std::as_const(chain_))
    disconnect(c);
}

QVariant PostsOfRoomAttached::post() const
{
  return QVariant::fromValue(post_);
}

void PostsOfRoomAttached::setPost(const QVariant& post)
{
  QSharedPointer<Post> next = post.value<QSharedPointer<Post>>();
  if (next == post_)
    return;
  post_ = std::move(next);
  emit changed();
}

bool PostsOfRoomAttached::home() const
{
  return post_ && PostsOfRoom::home(*post_, roomId_);
}

void PostsOfRoomAttached::resolve()
{
  // The old connections go first, since a move can leave items in them that are no longer
  // ancestors. An attachee that is no QQuickItem leaves item_ null, so the loop is skipped and the
  // room stays 0.
  for (const QMetaObject::Connection& c : std::as_const(chain_))
    disconnect(c);
  chain_.clear();
  qint64 found = 0;
  // Every item up to the marker (or the top) is followed: any of them may move elsewhere.
  for (QQuickItem* at = item_; at; at = at->parentItem()) {
    chain_.append(connect(at, &QQuickItem::parentChanged, this, &PostsOfRoomAttached::resolve));
    if (at != item_) {
      if (auto* marker = qobject_cast<PostsOfRoom*>(at)) {
        chain_.append(
            connect(marker, &PostsOfRoom::roomIdChanged, this, &PostsOfRoomAttached::resolve));
        found = qMax<qint64>(0, qint64(marker->roomIdValue()));
        break;
      }
    }
  }
  if (found == roomId_)
    return;
  roomId_ = found;
  emit changed();
}

} // namespace quorel
