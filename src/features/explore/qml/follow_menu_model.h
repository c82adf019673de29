#pragma once

// The follow button's menu for a room the user follows or belongs to: Add to chats (a channel
// kept out of the chats list), Open channel, Unfollow or Leave community, after the local room
// row it watches while `following` holds.
//
//   FollowMenuModel { id: menu; roomId: 12; following: true }
//   Nav.showActions(button, menu.entries(), ...)     // then menu.choose(id)
//   Connections { target: menu; function onUnfollowed() { page.reloadChannel() } }
//
// Failures of Add to chats and Unfollow say nothing: the toast, or `unfollowed`, is skipped.

#include "base/screen_model.h"
#include "store/records.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

template <typename T> class Watched;

class FollowMenuModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY inputsChanged)
  Q_PROPERTY(bool following READ following WRITE setFollowing NOTIFY inputsChanged)
  /// A community's wording ("Leave community").
  Q_PROPERTY(bool community READ community WRITE setCommunity NOTIFY inputsChanged)

public:
  explicit FollowMenuModel(QObject* parent = nullptr);
  ~FollowMenuModel() override;

  void attach(Scope& scope) override;

  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double v);
  bool following() const { return following_; }
  void setFollowing(bool on);
  bool community() const { return community_; }
  void setCommunity(bool on);

  const std::optional<db::Room>& row() const { return row_; }

  /// The menu's entries [{id, label, icon, danger}]; none signed out.
  Q_INVOKABLE QVariantList entries() const;
  /// Runs the entry: "addToChats", "openChannel" or "unfollow".
  Q_INVOKABLE void choose(const QString& id);

signals:
  void inputsChanged();
  /// The user unfollowed or left the room through the menu.
  void unfollowed();

private:
  void watch();

  qint64 roomId_ = 0;
  bool following_ = false;
  bool community_ = false;
  std::optional<db::Room> row_;
  std::shared_ptr<Watched<std::optional<db::Room>>> roomWatch_;
};

} // namespace quorel
