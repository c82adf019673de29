// Account cache benchmarks, each measured side by side with raw SQLite doing the same work
// with the same pragmas, so the figures are ratios that survive a noisy machine.
//
//   db.upsert_ratio  upsertMessage throughput (one message per transaction) over raw
//                    single-row insert transactions, round by round; higher is better.
//   db.watch_ratio   time for watchMessages(room, 200) to deliver after a write, over the
//                    raw indexed SELECT of the same 200 rows; lower is better.

#include "bench_common.h"
#include "l10n/local_time.h"
#include "store/app_db.h"
#include "store/db_internal.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quorel::db;
using namespace Qt::StringLiterals;
using quorel::bench::median;

namespace {

constexpr int kUpsertRounds = 20;
constexpr int kUpsertsPerRound = 1000;
constexpr int kRoomRows = 100000;
constexpr int kWatchRounds = 200;

MessagesCompanion message(qint64 room, qint64 seq)
{
  auto c = MessagesCompanion::insert(room, seq, 7, u"Sara"_s, u"message body number %1"_s.arg(seq),
                                     u"cid-%1-%2"_s.arg(room).arg(seq),
                                     QDateTime::fromSecsSinceEpoch(1700000000 + seq));
  c.kind = u"text"_s;
  return c;
}

sqlite3* openRaw(const QString& path)
{
  sqlite3* db = nullptr;
  sqlite3_open(path.toUtf8().constData(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
               nullptr);
  for (const QByteArray& sql : createTableStatements())
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
  return db;
}

/// Raw SQLite inserting single rows, one transaction each.
class RawInsert
{
public:
  explicit RawInsert(const QString& path)
      : db_(openRaw(path))
  {
    sqlite3_prepare_v2(db_,
                       "INSERT INTO messages (room_id, seq, author_id, author_name, kind, body, "
                       "client_msg_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &st_, nullptr);
  }
  ~RawInsert()
  {
    sqlite3_finalize(st_);
    sqlite3_close(db_);
  }
  /// Inserts seq `first` .. `first + count - 1`; returns the seconds taken.
  double seconds(int first, int count)
  {
    QElapsedTimer t;
    t.start();
    for (int i = first; i < first + count; ++i) {
      const QByteArray name = "Sara";
      const QByteArray body = "message body number " + QByteArray::number(i);
      const QByteArray cid = "cid-1-" + QByteArray::number(i);
      sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      sqlite3_bind_int64(st_, 1, 1);
      sqlite3_bind_int64(st_, 2, i);
      sqlite3_bind_int64(st_, 3, 7);
      sqlite3_bind_text(st_, 4, name.constData(), int(name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(st_, 5, "text", 4, SQLITE_STATIC);
      sqlite3_bind_text(st_, 6, body.constData(), int(body.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(st_, 7, cid.constData(), int(cid.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(st_, 8, 1700000000 + i);
      sqlite3_step(st_);
      sqlite3_reset(st_);
      sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    return t.nsecsElapsed() / 1e9;
  }

private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* st_ = nullptr;
};

double upsertSeconds(AppDb& db, int first, int count)
{
  QElapsedTimer t;
  t.start();
  QCoro::waitFor([&]() -> QCoro::Task<> {
    for (int i = first; i < first + count; ++i)
      co_await db.upsertMessage(message(1, i));
  }());
  return t.nsecsElapsed() / 1e9;
}

/// The raw indexed SELECT of the room's newest 200 rows, reading every column.
class RawSelect
{
public:
  explicit RawSelect(const QString& path)
  {
    sqlite3_open(path.toUtf8().constData(), &db_);
    sqlite3_prepare_v2(db_,
                       "SELECT * FROM messages WHERE room_id = ? AND seq >= 0 AND deleted = 0 "
                       "ORDER BY seq DESC LIMIT 200",
                       -1, &st_, nullptr);
  }
  ~RawSelect()
  {
    sqlite3_finalize(st_);
    sqlite3_close(db_);
  }
  double seconds()
  {
    QElapsedTimer t;
    t.start();
    sqlite3_bind_int64(st_, 1, 1);
    while (sqlite3_step(st_) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(st_); ++c) {
        if (sqlite3_column_type(st_, c) == SQLITE_TEXT)
          sink_ = sink_ + sqlite3_column_bytes(st_, c);
        else
          sink_ = sink_ + sqlite3_column_int64(st_, c);
      }
    }
    sqlite3_reset(st_);
    return t.nsecsElapsed() / 1e9;
  }

private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* st_ = nullptr;
  volatile qint64 sink_ = 0;
};

struct WatchFigures
{
  double watch, raw, ratio;
};

/// Per round: the raw SELECT, then a write and the time from its commit to the watch
/// delivering the new 200 rows. Medians over the rounds; the ratio is taken per round, so
/// both sides of each ratio saw the same machine load.
WatchFigures measureWatch(AppDb& db)
{
  RawSelect raw(db.filePath());
  auto w = db.watchMessages(1, 200);
  QEventLoop loop;
  QObject::connect(w.get(), &WatchBase::changed, &loop, &QEventLoop::quit);
  loop.exec(); // first result
  std::vector<double> watches, raws, ratios;
  for (int round = 0; round < kWatchRounds; ++round) {
    const double r = raw.seconds();
    const qint64 seq = kRoomRows + 1 + round;
    QCoro::waitFor(db.upsertMessage(message(1, seq)));
    while (!(w->value().size() == 200 && w->value().first().seq == seq))
      loop.exec();
    const double latency = detail::WatchProbe::latencyNs(*w) / 1e9;
    watches.push_back(latency);
    raws.push_back(r);
    ratios.push_back(latency / r);
  }
  return {median(watches), median(raws), median(ratios)};
}

struct UpsertFigures
{
  double upsertsPerSec, rawPerSec, ratio;
};

/// Rounds of raw inserts and upserts side by side; medians over the rounds, the ratio taken
/// per round, so both sides of each ratio saw the same machine load.
UpsertFigures measureUpserts(const QString& dir)
{
  RawInsert raw(QDir(dir).filePath(u"raw.sqlite"_s));
  AppDb db(u"upsert"_s, dir);
  QCoro::waitFor(db.rooms().select()); // open first, outside the timing
  std::vector<double> ours, raws, ratios;
  for (int round = 0; round < kUpsertRounds; ++round) {
    const int first = 1 + round * kUpsertsPerRound;
    const double r = raw.seconds(first, kUpsertsPerRound);
    const double u = upsertSeconds(db, first, kUpsertsPerRound);
    raws.push_back(kUpsertsPerRound / r);
    ours.push_back(kUpsertsPerRound / u);
    ratios.push_back(r / u);
  }
  return {median(ours), median(raws), median(ratios)};
}

} // namespace

int main(int argc, char** argv)
{
  quorel::cacheLocalTimeZone(); // as the application does at start
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;

  const UpsertFigures u = measureUpserts(dir.path());
  std::printf("BENCH db.upsert_per_sec %.0f\n", u.upsertsPerSec);
  std::printf("BENCH db.raw_insert_per_sec %.0f\n", u.rawPerSec);
  std::printf("BENCH db.upsert_ratio %.2f\n", u.ratio);

  {
    AppDb big(u"watch"_s, dir.path());
    QCoro::waitFor(big.transaction([](DbConnection& c) {
      for (int i = 1; i <= kRoomRows; ++i)
        c.upsertMessage(message(1, i));
    }));
    const WatchFigures f = measureWatch(big);
    std::printf("BENCH db.watch_us %.1f\n", f.watch * 1e6);
    std::printf("BENCH db.raw_select_us %.1f\n", f.raw * 1e6);
    std::printf("BENCH db.watch_ratio %.2f\n", f.ratio);
  }
  std::fflush(stdout);
  detail::waitForAbandonedWorkers(30000); // the files close before their folder goes
  return 0;
}
