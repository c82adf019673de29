#pragma once

// A watched query: it delivers its result when made and again after every committed write
// to a table it reads. Results are produced on the database worker and delivered on the
// thread of the AppDb that made the watch.

#include "store/db_error.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace quorel::db {

class AppDb;
namespace detail {
struct WatchProbe;
}

class WatchBase : public QObject
{
  Q_OBJECT
public:
  ~WatchBase() override;

  /// True once a first result (or an error) has arrived.
  bool ready() const { return ready_; }
  /// The error of the latest run, if it failed; cleared by the next good result.
  const std::optional<DbError>& error() const { return error_; }

Q_SIGNALS:
  /// A new result is available through the typed watch's value().
  void changed();
  /// The latest run failed; error() holds why.
  void failed(const QString& message);

protected:
  WatchBase(AppDb* db, quint64 id);
  void markDelivered(qint64 triggeredAtNs);
  void markFailed(const DbError& e);

private:
  friend class AppDb;
  friend struct detail::WatchProbe;
  QPointer<AppDb> db_;
  quint64 id_;
  bool ready_ = false;
  int deliveries_ = 0;
  qint64 latencyNs_ = 0;
  std::optional<DbError> error_;
};

template <typename T> class Watch final : public WatchBase
{
public:
  const T& value() const { return value_; }

  /// Calls `fn(value)` with the current result (if any) and with every later one, for as
  /// long as `context` lives.
  template <typename Fn> QMetaObject::Connection subscribe(QObject* context, Fn fn)
  {
    if (ready() && !error())
      fn(value_);
    return QObject::connect(this, &WatchBase::changed, context, [this, fn] { fn(value_); });
  }

private:
  friend class AppDb;
  Watch(AppDb* db, quint64 id)
      : WatchBase(db, id)
  {}
  void deliver(T v, qint64 triggeredAtNs)
  {
    value_ = std::move(v);
    markDelivered(triggeredAtNs);
  }
  T value_{};
};

} // namespace quorel::db
