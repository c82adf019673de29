// Sync benchmarks, each measured against a baseline of the same run, so the figures are
// ratios that survive a noisy machine.
//
//   rt.apply_ratio     message.new frames sent by the loopback server over the websocket,
//                      applied by the repository until the rows are committed and the watched
//                      message list has shown the last one, in events per second, over raw
//                      upsertMessage calls (one awaited after another); higher is better.
//   sync.rooms_ratio   a 2,000-room list reply until watchRooms delivers the rooms, over
//                      parsing the same JSON alone; lower is better.

#include "base/clock.h"
#include "bench_common.h"
#include "chat/chat_repository.h"
#include "chat/record_mapping.h"
#include "l10n/local_time.h"
#include "net/http_client.h"
#include "store/app_db.h"
#include "store/db_internal.h"
#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;
using quorel::bench::median;

namespace {

constexpr int kFrames = 20'000;
constexpr int kRooms = 2'000;
constexpr int kRoomRounds = 7;
constexpr qint64 kRoom = 7;

using bench::spinUntil;

struct Rig
{
  explicit Rig(const QString& folder)
      : world(server)
  {
    server.listen();
    const QString base = server.baseUrl().toString(QUrl::StripTrailingSlash);
    api = std::make_unique<HttpClient>(clock, HttpClient::Settings{.baseUrl = base + u"/api/v1"_s});
    repo = std::make_unique<ChatRepository>(
        std::make_unique<db::AppDb>(u"sync"_s, folder), *api, base,
        []() -> QCoro::Task<std::optional<QString>> { co_return u"token"_s; }, 1, clock);
  }

  TestServer server;
  ChatWorld world;
  SystemClock clock;
  std::unique_ptr<HttpClient> api;
  std::unique_ptr<ChatRepository> repo;
};

struct ApplyFigures
{
  double eventsPerSec, rawPerSec;
};

ApplyFigures measureApply(const QString& folder)
{
  Rig rig(folder);
  rig.world.addRoom({{"id", kRoom}});
  rig.world.addMessage(kRoom);
  rig.repo->start();
  spinUntil([&] { return rig.repo->handledJobs() >= 1; });
  QCoro::waitFor(rig.repo->openRoom(kRoom)); // loaded: every event stores its message
  rig.repo->closeRoom(kRoom);                // not on screen: no read mark per message
  auto list = rig.repo->db().watchMessages(kRoom, 50);
  spinUntil([&] { return list->ready(); });

  // Raw: the same number of upsertMessage calls, one awaited after another, in this run.
  QList<db::MessagesCompanion> rows;
  for (int i = 0; i < kFrames; ++i)
    rows.append(records::messageRow(rig.world.messageRecord(99, i + 1)));
  QElapsedTimer raw;
  raw.start();
  QCoro::waitFor([&]() -> QCoro::Task<> {
    for (const db::MessagesCompanion& row : std::as_const(rows))
      co_await rig.repo->db().upsertMessage(row);
  }());
  const double rawSeconds = raw.nsecsElapsed() / 1e9;

  const qint64 last = 1 + kFrames;
  const quint64 before = rig.repo->handledJobs();
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kFrames; ++i)
    rig.world.pushMessage(kRoom);
  spinUntil([&] {
    return rig.repo->handledJobs() >= before + kFrames && !list->value().isEmpty() &&
           list->value().first().seq == last;
  });
  const double applySeconds = t.nsecsElapsed() / 1e9;
  return {kFrames / applySeconds, kFrames / rawSeconds};
}

struct RoomsFigures
{
  double syncMs, parseMs, ratio;
};

RoomsFigures measureRooms(const QString& folder)
{
  std::vector<double> syncs, parses, ratios;
  for (int round = 0; round < kRoomRounds; ++round) {
    QTemporaryDir dir(folder + u"/rooms-XXXXXX"_s);
    Rig rig(dir.path());
    for (int i = 1; i <= kRooms; ++i) {
      rig.world.addRoom({{"id", i},
                         {"type", i % 3 ? "group" : "dm"},
                         {"name", u"Room number %1"_s.arg(i)},
                         {"description", u"A room of the benchmark"_s},
                         {"avatar_url", u"/media/avatars/%1.jpg"_s.arg(i)},
                         {"unread", i % 7},
                         {"last_read_seq", 0},
                         {"created_at", "2024-05-01T09:00:00Z"},
                         {"last_message_at", "2024-05-01T10:00:00Z"}});
      if (i % 3 == 0) {
        rig.world.patchRoom(i, {{"peer_id", 10'000 + i}, {"peer_name", u"Person %1"_s.arg(i)}});
      }
      rig.world.addMessage(i, {{"body", u"The last message of room %1"_s.arg(i)}});
    }
    // The reply is built once, as a server would send it.
    QJsonArray list;
    for (qint64 id : rig.world.roomIds())
      list.append(rig.world.roomRecord(id));
    const QByteArray body = QJsonDocument(list).toJson(QJsonDocument::Compact);
    rig.server.reply("GET", u"/api/v1/rooms"_s,
                     TestResponse::text(200, QString::fromUtf8(body), "application/json"));
    QCoro::waitFor(rig.repo->db().rooms().select()); // the file is open before timing
    // So is the connection: a signed-in client has talked to its server before its first sync.
    rig.server.reply("GET", u"/api/v1/ping"_s, TestResponse::json(200, QJsonObject()));
    QCoro::waitFor(rig.api->get(u"/ping"_s));
    auto rooms = rig.repo->db().watchRooms();
    spinUntil([&] { return rooms->ready(); });
    // The server answers from its own thread, as a server would from its own machine: only
    // the client's work is timed.
    QThread serverThread;
    serverThread.start();
    rig.server.moveToThread(&serverThread);
    const auto stopServer = qScopeGuard([&] {
      QThread* home = QThread::currentThread();
      QMetaObject::invokeMethod(
          &rig.server, [&] { rig.server.moveToThread(home); }, Qt::BlockingQueuedConnection);
      serverThread.quit();
      serverThread.wait();
    });

    QElapsedTimer parse;
    parse.start();
    const QJsonArray parsed = QJsonDocument::fromJson(body).array();
    qint64 sink = 0;
    for (const QJsonValue v : parsed)
      sink += v.toObject().size();
    const double parseSeconds = parse.nsecsElapsed() / 1e9;
    QElapsedTimer sync;
    sync.start();
    // Woken by the watch itself rather than by polling, so the figure has no timer's grain.
    QEventLoop delivered;
    QObject::connect(rooms.get(), &db::WatchBase::changed, &delivered, [&] {
      if (rooms->value().size() == kRooms)
        delivered.quit();
    });
    QCoro::waitFor(rig.repo->refreshRooms());
    if (rooms->value().size() != kRooms)
      delivered.exec();
    const double syncSeconds = sync.nsecsElapsed() / 1e9;
    syncs.push_back(syncSeconds * 1000);
    parses.push_back(parseSeconds * 1000);
    ratios.push_back(syncSeconds / parseSeconds);
    if (sink < 0)
      std::printf("?");
  }
  return {median(syncs), median(parses), median(ratios)};
}

} // namespace

int main(int argc, char** argv)
{
  quorel::cacheLocalTimeZone(); // as the application does at start
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;

  const ApplyFigures a = measureApply(dir.path());
  std::printf("BENCH rt.apply_events_per_sec %.0f\n", a.eventsPerSec);
  std::printf("BENCH rt.raw_upsert_per_sec %.0f\n", a.rawPerSec);
  std::printf("BENCH rt.apply_ratio %.2f\n", a.eventsPerSec / a.rawPerSec);
  std::fflush(stdout);

  const RoomsFigures r = measureRooms(dir.path());
  std::printf("BENCH sync.rooms_ms %.1f\n", r.syncMs);
  std::printf("BENCH sync.rooms_parse_ms %.1f\n", r.parseMs);
  std::printf("BENCH sync.rooms_ratio %.2f\n", r.ratio);
  std::fflush(stdout);
  db::detail::waitForAbandonedWorkers(30000);
  return 0;
}
