// The chat page's message window, each figure a ratio of two things measured in the same run, so
// it survives a noisy machine. Medians over rounds; each ratio is taken per round.
//
//   chat.open_ratio    first delivery of a room of 100,000 cached messages (query, rows, model)
//                      over the same for a room of 200; target <= 1.2
//   chat.window_ratio  a window's delivery after a write (from the commit to the watch's result)
//                      plus its rows into the model, over the raw indexed SELECT of those 200
//                      rows; target <= 3
//   chat.diff_ratio    one new message into a 2,000-row window (the query excluded: the new
//                      list handed to the model) over deriving all its rows into an empty model;
//                      target <= 0.1

#include "bench_common.h"
#include "features/chat/chat_memory.h"
#include "features/chat/message_window.h"
#include "features/chat/message_window_model.h"
#include "l10n/local_time.h"
#include "store/app_db.h"
#include "store/db_internal.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quorel;
using namespace quorel::db;
using namespace Qt::StringLiterals;
using quorel::bench::median;

namespace {

constexpr qint64 kBigRoom = 1;
constexpr qint64 kSmallRoom = 2;
constexpr int kBigRows = 100'000;
constexpr int kSmallRows = 200;
constexpr int kRounds = 21;
constexpr int kDiffRows = 2'000;

const QDateTime kStart(QDate(2026, 1, 1), QTime(8, 0));

MessagesCompanion row(qint64 room, qint64 seq)
{
  MessagesCompanion c = MessagesCompanion::insert(
      room, seq, 2 + seq % 3, u"Author %1"_s.arg(seq % 3),
      u"A message of an ordinary length, number %1, with a few words more."_s.arg(seq),
      u"c-%1-%2"_s.arg(room).arg(seq), kStart.addSecs(seq * 97));
  c.reactions = u"[{\"emoji\":\"👍\",\"count\":2,\"mine\":false}]"_s;
  return c;
}

/// A message as the query reads it: every text its own.
Message message(qint64 seq)
{
  Message m;
  m.roomId = kBigRoom;
  m.seq = seq;
  m.authorId = 2 + seq % 3;
  m.authorName = u"Author %1"_s.arg(seq % 3);
  m.kind = u"text"_s;
  m.body = u"A message of an ordinary length, number %1, with a few words more."_s.arg(seq);
  m.clientMsgId = u"c-1-%1"_s.arg(seq);
  m.createdAt = kStart.addSecs(seq * 97);
  m.reactions = u"[{\"emoji\":\"👍\",\"count\":2,\"mine\":false}]"_s;
  m.attachments = u"[]"_s;
  m.mentions = u"[]"_s;
  m.localFiles = u"[]"_s;
  return m;
}

/// The newest `count` messages up to `newest`, newest first, built afresh.
QList<Message> windowOf(qint64 newest, int count)
{
  QList<Message> list;
  list.reserve(count);
  for (qint64 s = newest; s > newest - count; --s) {
    list.append(message(s));
    list.last().digest = messageDigest(list.last()); // as the window's reader does
  }
  return list;
}

void spinUntil(const std::function<bool()>& done)
{
  while (!done())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

/// From a new window to its first full model.
double openSeconds(AppDb& db, qint64 room)
{
  ChatMemory memory;
  QElapsedTimer t;
  t.start();
  MessageWindow window(MessageWindow::Services{.db = &db, .memory = &memory, .myId = 2}, room, {});
  spinUntil([&] { return window.loaded(); });
  const double s = t.nsecsElapsed() / 1e9;
  if (window.model()->messageCount() != 200)
    std::fprintf(stderr, "unexpected window of %d rows\n", window.model()->messageCount());
  return s;
}

/// The raw indexed SELECT of a room's newest 200 rows, reading every column.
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
  double seconds(qint64 room)
  {
    QElapsedTimer t;
    t.start();
    sqlite3_bind_int64(st_, 1, room);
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

} // namespace

int main(int argc, char** argv)
{
  quorel::cacheLocalTimeZone(); // as the application does at start
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  {
    AppDb db(u"chat"_s, dir.path());
    QCoro::waitFor(db.transaction([](DbConnection& c) {
      for (int i = 1; i <= kBigRows; ++i)
        c.insert(row(kBigRoom, i));
      for (int i = 1; i <= kSmallRows; ++i)
        c.insert(row(kSmallRoom, i));
    }));

    // Opening: the big and the small room in turns.
    std::vector<double> big, small, openRatios;
    openSeconds(db, kSmallRoom); // statements prepared, pages cached
    for (int round = 0; round < kRounds; ++round) {
      const double b = openSeconds(db, kBigRoom);
      const double s = openSeconds(db, kSmallRoom);
      big.push_back(b);
      small.push_back(s);
      openRatios.push_back(b / s);
    }
    std::printf("BENCH chat.open_big_us %.1f\n", median(big) * 1e6);
    std::printf("BENCH chat.open_small_us %.1f\n", median(small) * 1e6);
    std::printf("BENCH chat.open_ratio %.2f\n", median(openRatios));

    // A write reaching the model: the watch's delay from the commit, and the model's work.
    RawSelect raw(db.filePath());
    auto watch = db.watchMessages(kBigRoom, 200);
    MessageWindowModel model;
    double deliverSeconds = 0;
    watch->subscribe(&model, [&](const QList<Message>& list) {
      QElapsedTimer t;
      t.start();
      model.deliver(list);
      deliverSeconds = t.nsecsElapsed() / 1e9;
    });
    spinUntil([&] { return model.messageCount() == 200; });
    std::vector<double> windows, raws, windowRatios;
    for (int round = 0; round < kRounds; ++round) {
      const double r = raw.seconds(kBigRoom);
      const qint64 seq = kBigRows + 1 + round;
      QCoro::waitFor(db.upsertMessage(row(kBigRoom, seq)));
      spinUntil([&] { return model.messageCount() > 0 && model.row(0).message.seq == seq; });
      const double w = db::detail::WatchProbe::latencyNs(*watch) / 1e9 + deliverSeconds;
      windows.push_back(w);
      raws.push_back(r);
      windowRatios.push_back(w / r);
    }
    std::printf("BENCH chat.window_us %.1f\n", median(windows) * 1e6);
    std::printf("BENCH chat.raw_select_us %.1f\n", median(raws) * 1e6);
    std::printf("BENCH chat.window_ratio %.2f\n", median(windowRatios));
  }

  // One new message into a window of 2,000 rows, against deriving all of its rows.
  std::vector<double> news, fulls, diffRatios;
  for (int round = 0; round < kRounds; ++round) {
    const QList<Message> before = windowOf(10'000, kDiffRows);
    const QList<Message> after = windowOf(10'001, kDiffRows);
    MessageWindowModel model;
    QElapsedTimer t;
    t.start();
    model.deliver(before);
    const double full = t.nsecsElapsed() / 1e9;
    t.restart();
    model.deliver(after);
    const double one = t.nsecsElapsed() / 1e9;
    fulls.push_back(full);
    news.push_back(one);
    diffRatios.push_back(one / full);
  }
  std::printf("BENCH chat.diff_new_us %.1f\n", median(news) * 1e6);
  std::printf("BENCH chat.diff_full_us %.1f\n", median(fulls) * 1e6);
  std::printf("BENCH chat.diff_ratio %.2f\n", median(diffRatios));
  std::fflush(stdout);
  db::detail::waitForAbandonedWorkers(30000);
  return 0;
}
