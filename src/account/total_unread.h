#pragma once

// The unread total over the chats list: the unread counts of the listed rooms whose
// notification level is not "none", plus one for each room marked unread; 0 while no account's
// rooms are loaded. It follows the account slot's database.
//
//   auto& unread = scope.read(totalUnreadProvider);
//   connect(&unread, &TotalUnread::changed, ...);   // unread.value()

#include "account/account_slot.h"
#include "base/scope.h"

#include <QObject>

#include <memory>

namespace quorel {

namespace db {
class WatchBase;
}

/// The total as one SQL query over the chats list's rooms.
inline constexpr char kTotalUnreadSql[] =
    "SELECT COALESCE(SUM(CASE WHEN \"notify_level\" = 'none' THEN 0 ELSE \"unread\" END), 0)"
    " + COALESCE(SUM(\"marked_unread\" <> 0), 0)"
    " FROM \"rooms\" WHERE \"hidden\" = 0 AND \"feed_only\" = 0";

class TotalUnread : public QObject
{
  Q_OBJECT
  Q_PROPERTY(qint64 value READ value NOTIFY changed)
public:
  explicit TotalUnread(AccountSlot& slot, QObject* parent = nullptr);
  ~TotalUnread() override;

  qint64 value() const { return value_; }

signals:
  void changed(qint64 value);

private:
  void follow();
  void setValue(qint64 value);

  AccountSlot& slot_;
  std::unique_ptr<db::WatchBase> watch_;
  qint64 value_ = 0;
};

extern const Provider<TotalUnread> totalUnreadProvider;
} // namespace quorel
