#pragma once

// A room window: its one-route router and its title.
//
// The window shows "/rooms/<id>" only. Another room address replaces the room on show; any
// other address leaves the window on its room.

#include "kit/router.h"
#include "shell/route_facts.h"

#include <QObject>
#include <QString>

#include <optional>

namespace quorel {

/// The title a room gives its window: the peer's name for direct and secret chats, the Saved
/// Messages title for the saved room, else the room's name.
QString roomWindowTitle(const QString& type, const QString& name, const QString& peerName,
                        const QString& savedMessagesTitle);

/// What the host shows: the title followed by " - Quorel", or "Quorel" for an empty title.
QString ownWindowTitle(const QString& title);

class RoomWindowRouter : public QObject, public RouteGuard
{
  Q_OBJECT
  Q_PROPERTY(qint64 room READ room NOTIFY roomChanged)
  Q_PROPERTY(qint64 jump READ jump NOTIFY roomChanged)

public:
  RoomWindowRouter(Router& router, RouteFacts& facts, qint64 roomId, QObject* parent = nullptr);
  ~RoomWindowRouter() override;

  /// The room on show and the message its chat opens at (0: none).
  qint64 room() const { return room_; }
  qint64 jump() const { return jump_; }

  void navigate(const QString& location) override;

  /// The title to set when `title` differs from the last one set; none otherwise.
  std::optional<QString> titleChange(const QString& title);

signals:
  void roomChanged();

private:
  Router& router_;
  RouteFacts& facts_;
  qint64 room_;
  qint64 jump_ = 0;
  std::optional<QString> lastTitle_;
};

} // namespace quorel
