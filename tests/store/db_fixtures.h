#pragma once

// Rows, errors and waits shared by the account cache tests.

#include "await.h"
#include "store/app_db.h"
#include "store/db_internal.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace quorel::db::test {

using namespace Qt::StringLiterals;
using quorel::test::await;

/// The error a task fails with; a Sql error with code -1 when it does not fail.
template <typename Task> DbError errorOf(Task&& task)
{
  try {
    await(std::forward<Task>(task));
  } catch (const DbError& e) {
    return e;
  }
  return DbError(DbError::Kind::Sql, u"<no error>"_s, -1);
}

inline int deliveries(const WatchBase& w)
{
  return detail::WatchProbe::deliveries(w);
}

/// Waits until the watch has delivered at least `n` results in total.
inline bool waitDeliveries(const WatchBase& w, int n)
{
  return QTest::qWaitFor([&] { return deliveries(w) >= n; }, 5000);
}

/// Returns once everything issued on `db` before it is done and every watch result caused by
/// the statements already answered has been delivered: a statement's result reaches this
/// thread after the watch runs it made due.
inline void settle(AppDb& db)
{
  await(db.run([](DbConnection&) {}));
}

inline QDateTime at(int h, int m, int s, int ms = 0)
{
  return QDateTime(QDate(2026, 3, 1), QTime(h, m, s, ms));
}

/// The seq of a local row written at `t`.
inline qint64 localSeq(const QDateTime& t)
{
  return -t.toMSecsSinceEpoch() * 1000;
}

inline MessagesCompanion msg(qint64 room, qint64 seq, const QString& body, const QString& cid = {})
{
  return MessagesCompanion::insert(room, seq, 7, u"Sara"_s, body,
                                   cid.isEmpty() ? QString::number(seq) : cid, at(9, 0, 0));
}

inline RoomsCompanion roomRow(qint64 id, const QString& type = u"group"_s)
{
  return RoomsCompanion{.id = id, .type = type, .name = u"Room %1"_s.arg(id)};
}

/// Base of the account cache's test classes: databases in a folder of their own.
class DbTestCase : public QObject
{
protected:
  /// A new database, or the one named `name` (several AppDb on one file are several windows).
  std::unique_ptr<AppDb> open(QString name = {})
  {
    if (name.isEmpty())
      name = u"db%1"_s.arg(++counter_);
    return std::make_unique<AppDb>(name, dir_.path());
  }
  QString fileOf(const QString& name) const { return dir_.filePath(name + u".sqlite"_s); }

  QTemporaryDir dir_;

private:
  int counter_ = 0;
};

/// A second connection to a database file, as another window or process has.
class RawConnection
{
public:
  explicit RawConnection(const QString& path)
  {
    sqlite3_open(path.toUtf8().constData(), &db_);
    sqlite3_busy_timeout(db_, 5000);
  }
  ~RawConnection() { sqlite3_close(db_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool exec(const char* sql)
  {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  qint64 count(const char* sql)
  {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
    const qint64 n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
  }

private:
  sqlite3* db_ = nullptr;
};

} // namespace quorel::db::test
