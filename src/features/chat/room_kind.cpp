/*
 * Starts one question from the constructor and keeps its answer in the object; the family provider
 * builds that object per room id from the scope's RouteFacts.
 */
#include "features/chat/room_kind.h"

#include "shell/route_facts.h"

#include <QCoro/QCoroTask>

namespace quorel {

RoomKind::RoomKind(RouteFacts* facts, qint64 roomId)
    : facts_(facts)
    , roomId_(roomId)
{
  fetch();
}

void RoomKind::fetch()
{
  if (!facts_) {
    loading_ = false;
    return;
  }
  // Everything the coroutine needs comes in as parameters, which are copied into its frame;
  // captures would die with this lambda when fetch() returns.
  auto ask = [](QPointer<RoomKind> self, QPointer<RouteFacts> facts, qint64 room) -> QCoro::Task<> {
    std::optional<QString> kind;
    try {
      auto task = facts->remoteRoomKind(room);
      kind = co_await task;
    } catch (const std::exception&) {
      kind.reset(); // any failure: unknown
    }
    if (!self)
      co_return; // nobody holds the room's kind any more
    self->kind_ = std::move(kind);
    self->loading_ = false;
    emit self->changed();
  };
  ask(QPointer(this), facts_, roomId_);
}

const FamilyProvider<RoomKind, qint64> roomKindProvider{
    [](Scope& scope, const qint64& roomId) {
      return std::make_shared<RoomKind>(&scope.read(routeFactsProvider), roomId);
    },
    "roomKind"};

} // namespace quorel
