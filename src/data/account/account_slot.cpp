/*
 * Holds the current database and realtime client pointers and emits changed() when either one
 * differs.
 */
#include "data/account/account_slot.h"

#include "data/db/app_db.h"
#include "data/realtime/realtime_client.h"

namespace quorel {

void AccountSlot::set(db::AppDb* db, RealtimeClient* realtime)
{
  if (db_ == db && realtime_ == realtime)
    return;
  db_ = db;
  realtime_ = realtime;
  emit changed();
}

} // namespace quorel
