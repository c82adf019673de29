// The Explore tab's news over 5,000 cached rooms, a ratio of two things measured in the same run;
// the median over rounds.
//
//   explore.news_ratio  one room of the cache changes (a followed room's new post): from the write
//                       to the news list recomputed from the rows the cache hands out again, over
//                       a bare SELECT of the seven fields the rule reads from the same rows;
//                       target <= 3
//   explore.merge_ratio a page of 15 new posts merged into the explore feed's 3,000 held posts,
//                       over the same page merged into 30 held (the keys held are kept in a
//                       set, so neither the posts nor their keys are scanned); target <= 2
//
// Every folder the program might write to points into a temporary one.

#include "bench_common.h"
#include "chat/api/post_records.h"
#include "features/explore/explore_feed.h"
#include "features/explore/explore_news.h"
#include "store/app_db.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

using namespace quorel;
using namespace quorel::db;
using namespace Qt::StringLiterals;
using quorel::bench::median;

namespace {

constexpr int kRooms = 5'000;
constexpr int kRounds = 21;
constexpr qint64 kMe = 1;
const QDateTime kStart(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);

/// A cache as a follower of many rooms has it: chats, groups, followed personal channels and
/// communities, the user's own channel.
qint64 lastSeqOf(qint64 id)
{
  return 20 + id % 50;
}

RoomsCompanion roomRow(qint64 id)
{
  RoomsCompanion c;
  c.id = id;
  c.name = u"Room number %1"_s.arg(id);
  c.lastSeq = lastSeqOf(id);
  c.lastMessageAt = std::optional<QDateTime>(kStart.addSecs(id * 61));
  c.preview = u"A last message of an ordinary length, number %1"_s.arg(id);
  c.unread = qint64(id % 3 == 0 ? 2 : 0);
  switch (id % 5) {
  case 0:
    c.type = u"dm"_s;
    c.peerName = std::optional<QString>(u"Person %1"_s.arg(id));
    break;
  case 1:
    c.type = u"group"_s;
    break;
  case 2:
  case 3:
    c.type = u"channel"_s;
    c.personalOf = std::optional<qint64>(id == 2 ? kMe : id + 100'000);
    c.feedOnly = true;
    break;
  default:
    c.type = u"community"_s;
    c.feedOnly = true;
  }
  return c;
}

struct Fields
{
  qint64 id;
  QString type;
  bool feedOnly;
  std::optional<qint64> personalOf;
  qint64 lastSeq;
  QString lastMessageAt;
  qint64 unread;
};

/// The bare read: the seven fields of every room.
qsizetype rawFields(const QString& path)
{
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT id, type, feed_only, personal_of, last_seq, last_message_at, unread "
                     "FROM rooms",
                     -1, &st, nullptr);
  std::vector<Fields> rows;
  while (sqlite3_step(st) == SQLITE_ROW) {
    Fields f;
    f.id = sqlite3_column_int64(st, 0);
    f.type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    f.feedOnly = sqlite3_column_int(st, 2) != 0;
    if (sqlite3_column_type(st, 3) != SQLITE_NULL)
      f.personalOf = sqlite3_column_int64(st, 3);
    f.lastSeq = sqlite3_column_int64(st, 4);
    f.lastMessageAt = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 5)));
    f.unread = sqlite3_column_int64(st, 6);
    rows.push_back(std::move(f));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return qsizetype(rows.size());
}

QSharedPointer<Post> benchPost(qint64 room, qint64 seq)
{
  return Post::fromJson(
      QJsonObject{{"room_id", room},
                  {"room_name", "A channel"},
                  {"views", seq * 7},
                  {"message", QJsonObject{{"seq", seq}, {"body", "A post of the explore feed"}}}},
      kStart);
}

/// Seconds to merge `page` into a feed holding `held`, the feed made afresh (outside the
/// measurement) as the notifier holds it: its own list and key set, grown page by page.
double mergeSeconds(const QList<QSharedPointer<Post>>& held,
                    const QList<QSharedPointer<Post>>& page)
{
  ExploreState state;
  QSet<ExploreNotifier::Key> known;
  for (const QSharedPointer<Post>& post : held) {
    state.posts.append(post);
    known.insert({post->roomId(), post->seq()});
  }
  QElapsedTimer t;
  t.start();
  const ExploreState merged = ExploreNotifier::merged(std::move(state), known, page);
  const double seconds = t.nsecsElapsed() / 1e9;
  if (merged.posts.size() != held.size() + page.size())
    std::abort();
  return seconds;
}

/// explore.merge_ratio: the median over rounds of the two merges measured side by side.
void benchExploreMerge()
{
  QList<QSharedPointer<Post>> many;
  for (qint64 i = 0; i < 3'000; ++i)
    many.append(benchPost(100 + i % 40, i));
  const QList<QSharedPointer<Post>> few = many.mid(0, 30);
  std::vector<double> ratios;
  std::vector<double> large;
  for (int round = 0; round < 201; ++round) {
    QList<QSharedPointer<Post>> page;
    for (qint64 i = 0; i < 15; ++i)
      page.append(benchPost(900, 10'000 + round * 15 + i));
    const double intoMany = mergeSeconds(many, page);
    const double intoFew = mergeSeconds(few, page);
    large.push_back(intoMany);
    ratios.push_back(intoMany / intoFew);
  }
  std::printf("BENCH explore.merge_us %.2f\n", median(large) * 1e6);
  std::printf("BENCH explore.merge_ratio %.2f\n", median(ratios));
}

} // namespace

int main(int argc, char** argv)
{
  QTemporaryDir home;
  for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
    qputenv(folder, QFile::encodeName(home.path()));
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  AppDb db(u"explore"_s, dir.path());
  QCoro::waitFor(db.transaction([](DbConnection& c) {
    for (int id = 1; id <= kRooms; ++id)
      c.insert(roomRow(id));
  }));
  // Every followed room seen up to its post before the last.
  QHash<qint64, qint64> seen;
  for (int id = 1; id <= kRooms; ++id)
    seen.insert(id, lastSeqOf(id) - 1);
  (void)rawFields(db.filePath()); // pages cached

  QEventLoop loop;
  qsizetype news = -1;
  QObject subscriber;
  auto watch = db.watchAllRooms();
  watch->subscribe(&subscriber, [&](const QList<Room>& rooms) {
    news = ExploreNews::split(rooms, kMe, seen).news.size();
    loop.quit();
  });
  if (news < 0)
    loop.exec();

  std::vector<double> recomputes, bares, ratios;
  for (int round = 0; round < kRounds; ++round) {
    // A followed community gets a post.
    const qint64 id = 4 + 5 * ((round * 37) % (kRooms / 5));
    QElapsedTimer t;
    t.start();
    news = -1;
    QCoro::waitFor(db.patchRoom(
        id, RoomsCompanion{.lastSeq = 1000 + round,
                           .lastMessageAt = std::optional(kStart.addSecs(kRooms * 61 + round))}));
    if (news < 0)
      loop.exec();
    recomputes.push_back(t.nsecsElapsed() / 1e9);
    t.start();
    (void)rawFields(db.filePath());
    bares.push_back(t.nsecsElapsed() / 1e9);
    ratios.push_back(recomputes.back() / bares.back());
  }
  std::printf("BENCH explore.news_ms %.2f\n", median(recomputes) * 1e3);
  std::printf("BENCH explore.news_bare_ms %.2f\n", median(bares) * 1e3);
  std::printf("BENCH explore.news_ratio %.2f\n", median(ratios));
  benchExploreMerge();
  return 0;
}
