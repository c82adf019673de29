#pragma once

// What the chat pages of one window remember for the rest of its run, never stored: each room's
// message window and scroll offset when its chat closed, and the last message lists of the 30
// rooms shown most recently, so a room opened again shows its messages before its query answers.
//
//   ChatMemory& memory = scope.read(chatMemoryProvider);
//   memory.setLeft(roomId, {.limit = 250, .offset = 1200});
//
// It is built on the account's repository: another account (or a sign-out) starts it afresh, so
// one account's messages never show in another's chats.

#include "base/scope.h"
#include "store/records.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <optional>

namespace quorel {

/// The window of a room when its chat closed.
struct SavedWindow
{
  int limit = 0;
  double offset = 0;
  bool operator==(const SavedWindow&) const = default;
};

class ChatMemory : public QObject
{
  Q_OBJECT
public:
  static constexpr int kRecentRooms = 30;

  std::optional<SavedWindow> left(qint64 roomId) const;
  void setLeft(qint64 roomId, SavedWindow window) { left_.insert(roomId, window); }

  /// The last message list shown for the room, if it is among the recent ones.
  std::optional<QList<db::Message>> recent(qint64 roomId) const;
  /// Makes `messages` the room's list and the room the most recent; the least recently updated
  /// room goes beyond kRecentRooms.
  void setRecent(qint64 roomId, QList<db::Message> messages);
  /// Rooms with a recent list, least recently updated first.
  const QList<qint64>& recentRooms() const { return order_; }

private:
  QHash<qint64, SavedWindow> left_;
  QHash<qint64, QList<db::Message>> recent_;
  QList<qint64> order_;
};

extern const Provider<ChatMemory> chatMemoryProvider;

} // namespace quorel
