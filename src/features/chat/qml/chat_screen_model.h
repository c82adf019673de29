#pragma once

// What a room's address shows (features/chat/chat_entry.h), decided again whenever the room
// row, the server's kind of the room, the repository or the chat locks change. A community
// goes to its explore page or post once the current frame is over.
//
//   ChatScreenModel { roomId: screen.roomId; jump: screen.jump }   // outcome: "chat", ...

#include "base/screen_model.h"
#include "features/chat/chat_entry.h"

#include <QMetaObject>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class RoomKind;
namespace db {
struct Room;
}
template <typename T> class Watched;

class ChatScreenModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY changed)
  /// The sequence number to jump to; 0 for none.
  Q_PROPERTY(double jump READ jumpValue WRITE setJumpValue NOTIFY changed)
  /// "progress", "redirect", "profile", "lock" or "chat".
  Q_PROPERTY(QString outcome READ outcome NOTIFY changed)
  /// The owner whose profile a person's channel shows.
  Q_PROPERTY(double owner READ ownerValue NOTIFY changed)

public:
  explicit ChatScreenModel(QObject* parent = nullptr);
  ~ChatScreenModel() override;

  void attach(Scope& scope) override;

  // Ids and seqs as QML holds them (whole numbers in a double).
  double roomIdValue() const { return double(roomId()); }
  void setRoomIdValue(double v) { setRoomId(qint64(v)); }
  double jumpValue() const { return double(jump()); }
  void setJumpValue(double v) { setJump(qint64(v)); }
  double ownerValue() const { return double(owner()); }

  qint64 roomId() const { return roomId_; }
  void setRoomId(qint64 roomId);
  qint64 jump() const { return jump_; }
  void setJump(qint64 jump);
  QString outcome() const;
  qint64 owner() const { return entry_.owner; }
  const ChatEntry& entry() const { return entry_; }

private:
  void watch();
  void decide();

  qint64 roomId_ = 0;
  qint64 jump_ = 0;
  ChatEntry entry_;
  std::shared_ptr<Watched<std::optional<db::Room>>> row_;
  std::shared_ptr<RoomKind> kind_;
  QList<QMetaObject::Connection> links_;
  bool redirected_ = false;
};

} // namespace quorel
