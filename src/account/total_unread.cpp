/*
 * Keeps one number current by watching a single SQL sum on the account slot's database, with a new
 * watch each time the slot changes and a signal only when the number differs.
 */
#include "account/total_unread.h"

#include "base/log.h"
#include "store/app_db.h"

using namespace Qt::StringLiterals;

namespace quorel {

TotalUnread::TotalUnread(AccountSlot& slot, QObject* parent)
    : QObject(parent)
    , slot_(slot)
{
  connect(&slot_, &AccountSlot::changed, this, &TotalUnread::follow);
  // The slot may already hold a database, and no change signal would come for it.
  follow();
}

TotalUnread::~TotalUnread() = default;

void TotalUnread::follow()
{
  // Dropped before the slot is looked at, so that a total from the previous database cannot
  // replace the 0 set when there is none.
  watch_.reset();
  db::AppDb* db = slot_.db();
  if (!db) {
    setValue(0);
    return;
  }
  auto query = [](db::DbConnection& c) { return c.queryInt(kTotalUnreadSql); };
  auto watch = db->watch<qint64>(db::RoomsTable, query);
  watch->subscribe(this, [this](qint64 total) { setValue(total); });
  connect(watch.get(), &db::WatchBase::failed, this,
          [](const QString& message) { logFailure(u"unread total: "_s, message); });
  watch_ = std::move(watch);
}

void TotalUnread::setValue(qint64 value)
{
  if (value == value_)
    return;
  value_ = value;
  emit changed(value_);
}

const Provider<TotalUnread> totalUnreadProvider{
    [](Scope& scope) { return std::make_unique<TotalUnread>(scope.read(accountSlotProvider)); },
    "totalUnread"};

} // namespace quorel
