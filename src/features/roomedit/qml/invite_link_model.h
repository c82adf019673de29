#pragma once

// The invite link page of a room: whether its link is on, the link itself, copying it and
// replacing it with a new one. The page follows the room's row: a change shows when the row
// read again after it arrives.
//
//   InviteLinkModel { id: invite; roomId: page.roomId }
//   ListSwitch { value: invite.active; onChanged: v => invite.setActive(v) }
//   Text { visible: invite.linkShown; text: invite.link }
//   ListItem { onTapped: invite.copy() }   ListItem { onTapped: invite.rotate() }
//
// The link is the session's server, "/invite/" and the row's `invite_key`. A failed switch or
// rotation says "Something went wrong" (someone closing a leaked link must know).

#include "base/screen_model.h"
#include "store/records.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

template <typename T> class Watched;

class InviteLinkModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The room's id (a JavaScript number in QML).
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY changed)
  /// The row and a session are there: the page draws.
  Q_PROPERTY(bool ready READ ready NOTIFY changed)
  Q_PROPERTY(bool active READ active NOTIFY changed)
  /// The link section shows: the link is on and the room has a key.
  Q_PROPERTY(bool linkShown READ linkShown NOTIFY changed)
  Q_PROPERTY(QString link READ link NOTIFY changed)

public:
  explicit InviteLinkModel(QObject* parent = nullptr);
  ~InviteLinkModel() override;

  void attach(Scope& scope) override;

  qint64 roomId() const { return roomId_; }
  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double roomId) { setRoomId(qint64(roomId)); }
  void setRoomId(qint64 roomId);
  bool ready() const;
  bool active() const;
  bool linkShown() const;
  QString link() const;

  /// PATCH /rooms/<id> {invite_active}; the switch follows the row read again afterwards.
  Q_INVOKABLE void setActive(bool active);
  /// A new key in place of the old one (without asking).
  Q_INVOKABLE void rotate();
  /// The link on the clipboard, and "Link copied".
  Q_INVOKABLE void copy();

private:
  void watch();
  void failed(const std::exception& e);
  void toast(const QString& en, const QString& fa);

  /// A rotation runs beside a switch change.
  static constexpr int kRotateLane = 1;

  qint64 roomId_ = 0;
  std::optional<db::Room> row_;
  std::shared_ptr<Watched<std::optional<db::Room>>> watched_;
  QMetaObject::Connection rowConnection_;
};

} // namespace quorel
