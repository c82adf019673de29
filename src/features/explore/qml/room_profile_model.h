#pragma once

// A room's public profile by its id: the room's preview (GET /rooms/<id>/preview), and the page
// it leads to. A group or an ordinary channel never stays: the address moves to its chat for a
// member, else to its public preview. A personal channel with an owner shows the owner's person
// page, a community its community page, any other room the channel profile with its follow
// button.
//
//   RoomProfileModel { id: room; roomId: 12 }
//   Loader { active: room.page === "channel"; ... }   // "waiting", "failed", "person", ...
//
// A new room id drops the preview and loads the new room; a reply for the room shown before is
// dropped. A failed reload keeps the preview on screen. Toasts and navigation happen only while
// the page is there.

#include "base/screen_model.h"
#include "features/explore/repository_wait.h"

#include <QJsonObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

class RoomProfileModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY inputsChanged)

  /// "waiting" (no preview yet), "failed" (none came), "person", "community" or "channel".
  Q_PROPERTY(QString page READ page NOTIFY profileChanged)
  /// The personal channel's owner; 0 for none.
  Q_PROPERTY(double ownerId READ ownerId NOTIFY profileChanged)
  Q_PROPERTY(QString title READ title NOTIFY profileChanged)
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY profileChanged)
  Q_PROPERTY(QString verified READ verified NOTIFY profileChanged)
  Q_PROPERTY(QString username READ username NOTIFY profileChanged)
  Q_PROPERTY(QString description READ description NOTIFY profileChanged)
  /// Everyone but the owner, never below 0.
  Q_PROPERTY(double followers READ followers NOTIFY profileChanged)
  /// The topic's label; "" without a topic.
  Q_PROPERTY(QString topic READ topic NOTIFY profileChanged)
  /// The user follows the room.
  Q_PROPERTY(bool following READ following NOTIFY profileChanged)
  /// A follow request is running.
  Q_PROPERTY(bool followBusy READ followBusy NOTIFY profileChanged)
  /// The room's web link.
  Q_PROPERTY(QString link READ link NOTIFY profileChanged)

public:
  explicit RoomProfileModel(QObject* parent = nullptr);
  ~RoomProfileModel() override;

  void attach(Scope& scope) override;

  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double v);

  QString page() const;
  double ownerId() const;
  QString title() const;
  QString avatarUrl() const;
  QString verified() const;
  QString username() const;
  QString description() const;
  double followers() const;
  QString topic() const;
  bool following() const;
  bool followBusy() const { return followBusy_; }
  QString link() const;

  const std::optional<QJsonObject>& preview() const { return preview_; }

  /// Asks for the preview again (pull to refresh, after a follow change).
  Q_INVOKABLE void reload();
  /// Follows the room, then asks for the preview again; one request at a time.
  Q_INVOKABLE void follow();
  Q_INVOKABLE void back();

signals:
  void inputsChanged();
  void profileChanged();

private:
  void load();
  /// The account's repository came or changed: a page that waited for one loads.

  qint64 roomId_ = 0;
  bool attached_ = false;
  /// The last load found no repository (the session was being replaced).
  RepositoryWait repositoryWait_;
  std::optional<QJsonObject> preview_;
  bool failed_ = false;
  bool followBusy_ = false;
};

} // namespace quorel
