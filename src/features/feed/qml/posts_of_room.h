#pragma once

// The posts of one room's own page: a marker item around a community's post lists, so that a
// card below it can tell that its post stands on its own community's page (the card then shows
// the post's author first and leaves out the community's line).
//
//   PostsOfRoom { roomId: 30; RoomPostsScroll { ... } }
//   // in a card:
//   PostsOfRoom.post: card.post
//   property bool home: PostsOfRoom.home
//
// The reading follows the card's parent chain at the time it is read and whenever an item of
// that chain moves; dependants are told only when the nearest marker's room differs.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSharedPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class Post;

class PostsOfRoomAttached : public QObject
{
  Q_OBJECT
  QML_ANONYMOUS
  /// The post the item shows (a QSharedPointer<Post>).
  Q_PROPERTY(QVariant post READ post WRITE setPost NOTIFY changed)
  /// The room of the nearest marker above; 0 without one.
  Q_PROPERTY(double roomId READ roomIdValue NOTIFY changed)
  /// The post is a community's shown on that community's own page.
  Q_PROPERTY(bool home READ home NOTIFY changed)

public:
  explicit PostsOfRoomAttached(QObject* attachee);
  ~PostsOfRoomAttached() override;

  QVariant post() const;
  void setPost(const QVariant& post);
  double roomIdValue() const { return double(roomId_); }
  bool home() const;

signals:
  void changed();

private:
  /// Finds the nearest marker again and follows every item of the chain up to it.
  void resolve();

  QQuickItem* item_;
  QSharedPointer<Post> post_;
  qint64 roomId_ = 0;
  QList<QMetaObject::Connection> chain_;
};

class PostsOfRoom : public QQuickItem
{
  Q_OBJECT
  QML_ELEMENT
  QML_ATTACHED(quorel::PostsOfRoomAttached)
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY roomIdChanged)

public:
  explicit PostsOfRoom(QQuickItem* parent = nullptr);

  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double v);

  static PostsOfRoomAttached* qmlAttachedProperties(QObject* object)
  {
    return new PostsOfRoomAttached(object);
  }
  /// The nearest marker above `item` (itself excluded), or null.
  static PostsOfRoom* above(const QQuickItem* item);
  /// A community's post shown under the marker of `markerRoom` (0: no marker) is at home when
  /// the marker's room is the post's home room (`homeId`, else its room).
  static bool home(const Post& post, qint64 markerRoom);

signals:
  void roomIdChanged();

private:
  qint64 roomId_ = 0;
};

} // namespace quorel
