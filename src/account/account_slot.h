#pragma once

// The signed-in account's cache and realtime link, as the window's screens see them.
//
// The account's owner (the chat repository) puts its database and link here while it lives
// and takes them out when it goes; while signed out both are null. Screens that only watch
// (the unread total, the standby cover) read the slot rather than the owner:
//
//   auto& slot = scope.read(accountSlotProvider);
//   slot.set(&db, &realtime);        // signed in
//   slot.set(nullptr, nullptr);      // signed out
//   connect(&slot, &AccountSlot::changed, ...);

#include "base/scope.h"

#include <QObject>
#include <QPointer>

#include "net/realtime/realtime_client.h"
#include "store/app_db.h"

namespace quorel {

class AccountSlot : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;

  db::AppDb* db() const { return db_; }
  RealtimeClient* realtime() const { return realtime_; }
  /// True while an account's pieces are in the slot.
  bool signedIn() const { return db_ || realtime_; }

  /// Replaces both (changed() when either differs). The slot does not own them; one that is
  /// destroyed reads as null.
  void set(db::AppDb* db, RealtimeClient* realtime);

signals:
  void changed();

private:
  QPointer<db::AppDb> db_;
  QPointer<RealtimeClient> realtime_;
};

extern const Provider<AccountSlot> accountSlotProvider;

} // namespace quorel
