/*
 * Keeps two separate stores keyed by room id: saved windows, which stay once set, and message
 * lists bounded by a queue of room ids. Reads leave the queue untouched, so only setRecent makes a
 * room recent again.
 */
#include "features/chat/chat_memory.h"

#include "chat/repository_provider.h"

namespace quorel {

std::optional<SavedWindow> ChatMemory::left(qint64 roomId) const
{
  const auto it = left_.constFind(roomId);
  if (it == left_.cend())
    return std::nullopt;
  return *it;
}

std::optional<QList<db::Message>> ChatMemory::recent(qint64 roomId) const
{
  const auto it = recent_.constFind(roomId);
  if (it == recent_.cend())
    return std::nullopt;
  return *it;
}

void ChatMemory::setRecent(qint64 roomId, QList<db::Message> messages)
{
  // Removing the id first keeps it in the queue once, so queue and hash hold the same rooms. A
  // 31st distinct room pushes out the front one.
  order_.removeOne(roomId);
  order_.append(roomId);
  recent_.insert(roomId, std::move(messages));
  while (order_.size() > kRecentRooms)
    recent_.remove(order_.takeFirst());
}

const Provider<ChatMemory> chatMemoryProvider{[](Scope& scope) {
                                                // Read so that the memory goes with the account's
                                                // repository.
                                                scope.read(repositoryProvider);
                                                return std::make_unique<ChatMemory>();
                                              },
                                              "chatMemory"};

} // namespace quorel
