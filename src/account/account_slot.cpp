/*
 * Stores both pointers before emitting changed() once, so a listener reads a matching pair;
 * setting the same pair again emits nothing.
 */
#include "account/account_slot.h"

#include "net/realtime/realtime_client.h"
#include "store/app_db.h"

namespace quorel {

void AccountSlot::set(db::AppDb* db, RealtimeClient* realtime)
{
  if (db_ == db && realtime_ == realtime)
    return;
  db_ = db;
  realtime_ = realtime;
  emit changed();
}

const Provider<AccountSlot> accountSlotProvider{
    [](Scope&) { return std::make_unique<AccountSlot>(); }, "accountSlot"};

} // namespace quorel
