#pragma once

// A post's own page and the route that opens it.
//
// PostRouteModel takes the post of "/post/<room>/<seq>": the one a card or the post menu handed
// to explorePosts just before it opened the page, else GET /explore/posts/<room>/<seq> once
// (signed in only; signed out the page keeps its spinner). A failed load shows "Nothing to see
// here yet".
//
//   PostRouteModel { id: route; roomId: 12; seq: 340 }
//   PostPage { visible: route.hasPost; post: route.post }
//
// PostPageModel holds what the page shows around the shared post: the posts above a reply
// (asked for once, when the page is made; a missing one as null, a failure as none), the page
// bar's action, the note or the comments under the post, and where the page scrolls once the
// posts above arrived. A post deleted from its page goes back (exploreBack).
//
//   PostPageModel { id: model; post: page.post }
//   Repeater { model: model.above }           // [{post, key, first, home}]
//   onAboveArrived: ... model.jumpFor(offset, aboveBlock.height, maxExtent)

#include "base/screen_model.h"

#include <QSharedPointer>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class Post;

class PostRouteModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The post's room and sequence number; the post is taken once, when the route is made.
  Q_PROPERTY(int roomId READ roomId WRITE setRoomId NOTIFY inputsChanged)
  Q_PROPERTY(int seq READ seq WRITE setSeq NOTIFY inputsChanged)
  /// The post (a QSharedPointer<Post> in a variant), undefined until it is there.
  Q_PROPERTY(QVariant post READ post NOTIFY changed)
  Q_PROPERTY(bool hasPost READ hasPost NOTIFY changed)
  /// The post could not be loaded.
  Q_PROPERTY(bool failed READ failed NOTIFY changed)

public:
  explicit PostRouteModel(QObject* parent = nullptr);
  ~PostRouteModel() override;

  void attach(Scope& scope) override;

  int roomId() const { return roomId_; }
  void setRoomId(int roomId);
  int seq() const { return seq_; }
  void setSeq(int seq);
  QVariant post() const;
  bool hasPost() const { return post_ != nullptr; }
  bool failed() const { return failed_; }

signals:
  void inputsChanged();

private:
  void take();

  int roomId_ = 0;
  int seq_ = 0;
  bool taken_ = false;
  bool failed_ = false;
  QSharedPointer<Post> post_;
};

class PostPageModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The post (a QSharedPointer<Post> in a variant), shared with whoever opened the page.
  Q_PROPERTY(QVariant post READ post WRITE setPost NOTIFY postChanged)
  Q_PROPERTY(bool hasPost READ hasPost NOTIFY changed)
  /// The post's room, sequence number and comment count (0 without a post).
  Q_PROPERTY(int roomId READ roomId NOTIFY changed)
  Q_PROPERTY(int seq READ seq NOTIFY changed)
  Q_PROPERTY(int count READ count NOTIFY changed)
  /// The post answers another.
  Q_PROPERTY(bool reply READ reply NOTIFY changed)
  /// The reply is hidden under the post it answers.
  Q_PROPERTY(bool replyHidden READ replyHidden NOTIFY changed)
  /// The post stands in its own community's context (a community's reply): its author's
  /// avatar, not the community's.
  Q_PROPERTY(bool home READ home NOTIFY changed)
  /// The page bar's action: "community", "chat" or "" (none).
  Q_PROPERTY(QString action READ action NOTIFY changed)
  /// Under the post: "comments", "group" (the group's note) or "off" (comments are off).
  Q_PROPERTY(QString comments READ comments NOTIFY changed)
  /// The posts above a reply, the thread's first one first: [{post (null when it is gone),
  /// key, first, home}].
  Q_PROPERTY(QVariantList above READ above NOTIFY aboveChanged)

public:
  explicit PostPageModel(QObject* parent = nullptr);
  ~PostPageModel() override;

  void attach(Scope& scope) override;

  QVariant post() const;
  void setPost(const QVariant& post);
  void setPost(QSharedPointer<Post> post);
  bool hasPost() const { return post_ != nullptr; }
  int roomId() const;
  int seq() const;
  int count() const;
  bool reply() const;
  bool replyHidden() const;
  bool home() const;
  QString action() const;
  QString comments() const;
  QVariantList above() const { return above_; }

  /// The page bar's action: the post's community, or the post in its room's chat.
  Q_INVOKABLE void runAction();
  /// The post's menu took it away: a deleted post's page goes back.
  Q_INVOKABLE void gone(const QString& reason);
  /// The comments counted `count`: written into the shared post.
  Q_INVOKABLE void setCount(int count);
  /// Where the list scrolls once the block above measured `height` (`offset` the user's
  /// scroll from the top, `maxExtent` the most it can scroll); -1 for nowhere.
  Q_INVOKABLE qreal jumpFor(qreal offset, qreal height, qreal maxExtent) const;

signals:
  void postChanged();
  void aboveChanged();
  /// The posts above arrived and are in `above`: the view measures them and jumps.
  void aboveArrived();

private:
  void loadAbove();

  QSharedPointer<Post> post_;
  bool asked_ = false;
  QVariantList above_;
};

} // namespace quorel
