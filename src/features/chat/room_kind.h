#pragma once

// The kind of a room as the server tells it, for rooms the account's cache does not hold: the
// room's type, or "personal:<owner>" for a person's channel; none when unknown or on any
// failure. One object per room while someone holds it; it asks once, through the router's
// own question (RouteFacts::remoteRoomKind), so both read the same answer the same way.
//
//   std::shared_ptr<RoomKind> kind = scope.read(roomKindProvider, roomId);
//   connect(kind.get(), &RoomKind::changed, this, &ChatScreenModel::decide);

#include "base/scope.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace quorel {

class RouteFacts;

class RoomKind : public QObject
{
  Q_OBJECT
public:
  /// Starts the question at once; without `facts` the kind is none straight away.
  RoomKind(RouteFacts* facts, qint64 roomId);

  bool loading() const { return loading_; }
  /// The answer once it arrived (none while loading, or when unknown).
  const std::optional<QString>& kind() const { return kind_; }

signals:
  void changed();

private:
  void fetch();

  QPointer<RouteFacts> facts_;
  qint64 roomId_;
  bool loading_ = true;
  std::optional<QString> kind_;
};

extern const FamilyProvider<RoomKind, qint64> roomKindProvider;

} // namespace quorel
