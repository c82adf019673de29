#pragma once

// A room's info page (and the lists and settings part of a direct chat's person page): what
// shows for the room's type and the user's role, rebuilt whenever the room row, the chat locks
// or the language change, and the page's commands (mute, level, pin, adding members, leaving,
// deleting). The page keeps no state of its own: the room row is the truth, and every command
// ends in a patch of that row or a refresh of it.
//
//   RoomInfoModel { id: info; roomId: 7 }
//   Button { visible: info.addMembers; onClicked: ...; text: info.muted ? "Unmute" : "Mute" }
//
// Failures: adding members toasts what went wrong; a failed mute, level or pin has its row put
// back by the repository and toasts "Something went wrong", as do a failed leave or delete.
// Toasts and navigation happen only while the page is there.

#include "base/screen_model.h"
#include "features/roominfo/info_rules.h"

#include <QPointF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

struct RoomPrefs;
template <typename T> class Watched;

class RoomInfoModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY roomIdChanged)

  Q_PROPERTY(bool hasRoom READ hasRoom NOTIFY infoChanged)
  Q_PROPERTY(QString type READ type NOTIFY infoChanged)
  Q_PROPERTY(QString title READ title NOTIFY infoChanged)
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY infoChanged)
  Q_PROPERTY(QString description READ description NOTIFY infoChanged)
  /// The outside network of a bridged room ("" for none).
  Q_PROPERTY(QString network READ network NOTIFY infoChanged)
  Q_PROPERTY(bool admin READ admin NOTIFY infoChanged)
  Q_PROPERTY(bool muted READ muted NOTIFY infoChanged)
  Q_PROPERTY(bool edit READ edit NOTIFY infoChanged)
  Q_PROPERTY(bool actionRow READ actionRow NOTIFY infoChanged)
  Q_PROPERTY(bool addMembers READ addMembers NOTIFY infoChanged)
  Q_PROPERTY(bool videoChat READ videoChat NOTIFY infoChanged)
  Q_PROPERTY(bool inviteSection READ inviteSection NOTIFY infoChanged)
  Q_PROPERTY(bool inviteRow READ inviteRow NOTIFY infoChanged)
  Q_PROPERTY(bool networkBadge READ networkBadge NOTIFY infoChanged)
  Q_PROPERTY(bool membersRow READ membersRow NOTIFY infoChanged)
  Q_PROPERTY(bool mentionsRow READ mentionsRow NOTIFY infoChanged)
  Q_PROPERTY(bool notificationsRow READ notificationsRow NOTIFY infoChanged)
  Q_PROPERTY(bool chatLockRow READ chatLockRow NOTIFY infoChanged)
  Q_PROPERTY(bool leaveSection READ leaveSection NOTIFY infoChanged)
  Q_PROPERTY(bool deleteRow READ deleteRow NOTIFY infoChanged)
  /// The member count in the interface's digits.
  Q_PROPERTY(QString memberCount READ memberCount NOTIFY infoChanged)
  Q_PROPERTY(QString notifyLevel READ notifyLevel NOTIFY infoChanged)
  Q_PROPERTY(QString notifyText READ notifyText NOTIFY infoChanged)
  /// The room has a chat lock.
  Q_PROPERTY(bool locked READ locked NOTIFY infoChanged)
  Q_PROPERTY(bool favorite READ favorite NOTIFY infoChanged)
  /// The notification sheet's entries: [{id, label, icon}], the current level's icon checked.
  Q_PROPERTY(QVariantList notifyOptions READ notifyOptions NOTIFY infoChanged)

public:
  explicit RoomInfoModel(QObject* parent = nullptr);
  ~RoomInfoModel() override;

  void attach(Scope& scope) override;

  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double v) { setRoomId(qint64(v)); }
  qint64 roomId() const { return roomId_; }
  void setRoomId(qint64 roomId);

  bool hasRoom() const { return room_.has_value(); }
  QString type() const { return room_ ? room_->type : QString(); }
  QString title() const;
  QString avatarUrl() const;
  QString description() const { return room_ ? room_->description : QString(); }
  QString network() const { return room_ ? room_->bridgeNetwork : QString(); }
  bool admin() const { return view_.admin; }
  bool muted() const { return view_.muted; }
  bool edit() const { return view_.edit; }
  bool actionRow() const { return view_.actionRow; }
  bool addMembers() const { return view_.addMembers; }
  bool videoChat() const { return view_.videoChat; }
  bool inviteSection() const { return view_.inviteSection; }
  bool inviteRow() const { return view_.inviteRow; }
  bool networkBadge() const { return view_.networkBadge; }
  bool membersRow() const { return view_.membersRow; }
  bool mentionsRow() const { return view_.mentionsRow; }
  bool notificationsRow() const { return view_.notificationsRow; }
  bool chatLockRow() const { return view_.chatLockRow; }
  bool leaveSection() const { return view_.leaveSection; }
  bool deleteRow() const { return view_.deleteRow; }
  QString memberCount() const;
  QString notifyLevel() const { return room_ ? room_->notifyLevel : QString(); }
  QString notifyText() const;
  bool locked() const { return locked_; }
  bool favorite() const { return room_ && room_->favorite; }
  QVariantList notifyOptions() const;

  const roominfo::RoomInfoView& view() const { return view_; }

  /// Muted: level "all" and the mute time cleared; else level "none".
  Q_INVOKABLE void toggleMute();
  /// A level chosen in the sheet ("all", "mentions", "none"), the current one too.
  Q_INVOKABLE void setLevel(const QString& level);
  Q_INVOKABLE void setFavorite(bool favorite);
  /// The people chosen in the picker ([{userId, name}] or ids); the dialog of those the room
  /// could not take, or a toast when it failed.
  Q_INVOKABLE void addPeople(const QVariantList& chosen);
  Q_INVOKABLE void leave();
  Q_INVOKABLE void deleteRoom();
  Q_INVOKABLE QString leaveQuestion() const;
  Q_INVOKABLE QString deleteQuestion() const;
  /// The room's video call, ringing.
  Q_INVOKABLE void startVideoChat();
  /// The chat lock row: a locked room's options (at `at` when given), else a new lock.
  Q_INVOKABLE void chatLock(QObject* context);
  /// The room at the message `seq` of a list page.
  Q_INVOKABLE void openAt(double seq);
  /// A list page's title and empty text ("files", "links", "starred", "pinned", "mentions").
  Q_INVOKABLE QString listTitle(const QString& kind) const;
  Q_INVOKABLE QString listEmptyText(const QString& kind) const;

signals:
  void roomIdChanged();
  void infoChanged();

private:
  void begin(Scope& scope);
  void rebuild();
  /// setPrefs in its lane; a failure toasts (the repository has put the row back).
  void patch(int lane, const RoomPrefs& prefs);
  void toast(const QString& text);
  /// Home, after the room went.
  void leaveToHome();

  qint64 roomId_ = 0;
  bool started_ = false;
  std::shared_ptr<Watched<std::optional<db::Room>>> watched_;
  std::optional<db::Room> room_;
  roominfo::RoomInfoView view_;
  bool locked_ = false;
};

} // namespace quorel
