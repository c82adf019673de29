/*
 * Keeps a watch's delivery state, setting each field before it emits so that slots see the new
 * state, and unregisters the watch on destruction.
 */
#include "store/watch.h"

#include "store/app_db.h"
#include "store/db_internal.h"

namespace quorel::db {

WatchBase::WatchBase(AppDb* db, quint64 id)
    : db_(db)
    , id_(id)
{}

WatchBase::~WatchBase()
{
  if (db_)
    db_->unregisterWatch(id_);
}

void WatchBase::markDelivered(qint64 triggeredAtNs)
{
  // A zero trigger time gives latency 0.
  latencyNs_ = triggeredAtNs ? detail::steadyNs() - triggeredAtNs : 0;
  ready_ = true;
  ++deliveries_;
  error_.reset();
  Q_EMIT changed();
}

void WatchBase::markFailed(const DbError& e)
{
  ready_ = true;
  error_ = e;
  Q_EMIT failed(e.message());
}

} // namespace quorel::db
