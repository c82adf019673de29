#pragma once

// PostTimeline: what one post list of a page reads from the window: its rows and paging
// (PostListModel over the window's ExploreApi), the reload after the feeds changed, the new
// posts of the repository offered to the pill, and a hashtag's count.
//
//   PostTimeline { id: timeline; feed: "tag"; tag: "sketch" }
//   PostTimeline { feed: "room"; roomId: 12; roomTab: "media" }   // new posts: this room's only
//   ListView { model: timeline.rows }
//   Text { text: timeline.countLine }          // "12 posts", "" while unknown or 0
//   PostTimeline { placeKey: "tag-sketch" }    // keepPlace(row, within, offset), keptPlace()
//
// The feed and its tag are read once, on the turn after the model joined its window: an owner
// gives a list of another source a new PostTimeline. Signed out nothing loads.

#include "base/screen_model.h"
#include "features/feed/post_list_model.h"

#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

class PostTimeline : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// "following" (the rooms followed, by cursor), "tag" (the posts of `tag`, by cursor),
  /// "room" (one tab of `roomId`'s posts, by cursor) or "forYou" (the posts picked for the
  /// user in `topic`, of communities only with `communities`, by exclusion).
  Q_PROPERTY(QString feed READ feed WRITE setFeed NOTIFY changed)
  /// The room of the "room" feed and its tab ("posts", "replies", "reposts", "media").
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY changed)
  Q_PROPERTY(QString roomTab READ roomTab WRITE setRoomTab NOTIFY changed)
  /// The hashtag, without "#".
  Q_PROPERTY(QString tag READ tag WRITE setTag NOTIFY changed)
  /// The "forYou" feed's topic key ("" for every topic), sent as given, and its communities
  /// flag.
  Q_PROPERTY(QString topic READ topic WRITE setTopic NOTIFY changed)
  Q_PROPERTY(bool communities READ communities WRITE setCommunities NOTIFY changed)
  /// New feed posts wait behind the pill (every one is accepted).
  Q_PROPERTY(bool acceptsNew READ acceptsNew WRITE setAcceptsNew NOTIFY changed)
  /// Loads again whenever the window's feeds changed.
  Q_PROPERTY(bool reloadOnChanges READ reloadOnChanges WRITE setReloadOnChanges NOTIFY changed)
  Q_PROPERTY(quorel::PostListModel* rows READ rows CONSTANT)
  /// The pill's avatars, newest first: [{name, imageUrl, seed}].
  Q_PROPERTY(QVariantList pillRooms READ pillRooms NOTIFY pillChanged)
  Q_PROPERTY(QString pillLabel READ pillLabel NOTIFY pillChanged)
  /// The hashtag's count line ("" while unknown or 0).
  Q_PROPERTY(QString countLine READ countLine NOTIFY changed)
  /// The page-storage key under which the window keeps where the list was scrolled; "" keeps
  /// nothing.
  Q_PROPERTY(QString placeKey READ placeKey WRITE setPlaceKey NOTIFY changed)

public:
  explicit PostTimeline(QObject* parent = nullptr);
  ~PostTimeline() override;

  void attach(Scope& scope) override;

  QString feed() const { return feed_; }
  void setFeed(const QString& feed);
  QString tag() const { return tag_; }
  void setTag(const QString& tag);
  QString topic() const { return topic_; }
  void setTopic(const QString& topic);
  bool communities() const { return communities_; }
  void setCommunities(bool on);
  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double id);
  QString roomTab() const { return roomTab_; }
  void setRoomTab(const QString& tab);
  bool acceptsNew() const { return acceptsNew_; }
  void setAcceptsNew(bool on);
  bool reloadOnChanges() const { return reloadOnChanges_; }
  void setReloadOnChanges(bool on);
  PostListModel* rows() const { return rows_; }
  QVariantList pillRooms() const;
  QString pillLabel() const;
  QString countLine() const;
  QString placeKey() const { return placeKey_; }
  void setPlaceKey(const QString& key);

  /// Keeps the window's place of `placeKey`: the key of the row at the list's top ("" above
  /// the rows), how far into it and how far below the list's top (ListPlace).
  Q_INVOKABLE void keepPlace(const QString& row, double within, double offset);
  /// The window's place of `placeKey` as {row, within, offset}; {} when none was kept or
  /// before the model joined its window.
  Q_INVOKABLE QVariantMap keptPlace() const;

signals:
  void pillChanged();

private:
  /// Sets up the loaders and listeners for the feed and tag set by now, and loads.
  void start();
  bool fa() const;

  PostListModel* rows_;
  QString feed_;
  QString tag_;
  QString topic_;
  bool communities_ = false;
  QString placeKey_;
  qint64 roomId_ = 0;
  QString roomTab_;
  bool acceptsNew_ = false;
  bool reloadOnChanges_ = false;
  bool started_ = false;
  std::optional<qint64> uses_;
};

/// Tells the lists that listen to scroll to the top and load again (a page's refresh button).
class ListRefresh : public QObject
{
  Q_OBJECT
  QML_ELEMENT

public:
  using QObject::QObject;

  Q_INVOKABLE void refresh() { emit refreshed(); }

signals:
  void refreshed();
};

} // namespace quorel
