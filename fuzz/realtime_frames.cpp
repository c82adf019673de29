// Realtime frames into the repository's event chain, for one room over a scratch cache.
//
// Each input is a run of frames, one per line (as the socket delivers them: JSON objects,
// anything else dropped as the realtime client drops it), handed to a fresh repository whose
// cache holds room 7 with messages 1..3, synced to 3. There is no network: every request the
// chain makes (gap repair, room refreshes, resyncs) fails at once as a connection failure, as
// it does offline. The clock is a FakeClock moved forward whenever the chain waits on a timer,
// so back-offs and expiries run too. Every frame's job must end.

#include "base/clock.h"
#include "chat/chat_repository.h"
#include "chat/record_mapping.h"
#include "fuzz_support.h"
#include "net/http_client.h"
#include "net/http_interceptor.h"
#include "store/app_db.h"
#include "store/db_internal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <cstdlib>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kRoom = 7;

class Offline final : public HttpInterceptor
{
public:
  QCoro::Task<> onRequest(HttpRequest&) override
  {
    throw ApiError::connection(u"offline"_s);
    co_return;
  }
};

/// Runs the event loop until `task` ends (its exception, if any, swallowed).
void await(QCoro::Task<>&& task)
{
  bool done = false;
  [](QCoro::Task<> t, bool& done) -> QCoro::Task<> {
    try {
      co_await std::move(t);
    } catch (...) {
    }
    done = true;
  }(std::move(task), done);
  const QDeadlineTimer deadline(10'000);
  while (!done && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  if (!done) {
    std::fputs("realtime_frames: setting up the cache did not end\n", stderr);
    std::abort();
  }
}

QJsonObject message(qint64 seq)
{
  return {{"room_id", kRoom},
          {"seq", seq},
          {"author_id", 2},
          {"author_name", "Sara"},
          {"kind", "text"},
          {"body", u"message %1"_s.arg(seq)},
          {"client_msg_id", u"srv-7-%1"_s.arg(seq)},
          {"created_at", u"2024-03-01T10:0%1:00.000Z"_s.arg(seq)},
          {"reactions", QJsonArray{}},
          {"attachments", QJsonArray{}},
          {"mentions", QJsonArray{}}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static FakeClock clock;
  static HttpClient& api = []() -> HttpClient& {
    auto* client = new HttpClient(clock, {.baseUrl = u"http://127.0.0.1:9/api/v1"_s});
    client->addInterceptor(std::make_shared<Offline>());
    return *client;
  }();
  static int runs = 0;

  // Frames first: an input with none costs no cache.
  QList<std::pair<QJsonObject, QByteArray>> frames;
  for (const QByteArrayView line : fuzz::bytes(data, size).toByteArray().split('\n')) {
    const QByteArray text = line.toByteArray();
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (document.isObject())
      frames.append({document.object(), text});
  }
  if (frames.isEmpty())
    return 0;

  const QString folder = fuzz::scratchDir() + u"/run-%1"_s.arg(++runs);
  {
    auto repo = std::make_unique<ChatRepository>(
        std::make_unique<db::AppDb>(u"account"_s, folder), api, u"http://127.0.0.1:9"_s,
        []() -> QCoro::Task<std::optional<QString>> { co_return u"tok-1"_s; }, 1, clock);
    const QJsonObject room{
        {"id", kRoom},        {"type", "group"}, {"name", "Room 7"},          {"role", "member"},
        {"last_read_seq", 0}, {"last_seq", 3},   {"last_message", message(3)}};
    await(repo->storeRoom(room));
    for (qint64 seq = 1; seq <= 3; ++seq)
      await(repo->db().upsertMessage(records::messageRow(message(seq))));
    await([](db::AppDb& db) -> QCoro::Task<> {
      co_await db.patchRoom(kRoom, db::RoomsCompanion{.syncedSeq = 3});
    }(repo->db()));

    const quint64 before = repo->handledJobs();
    for (const auto& [frame, text] : std::as_const(frames))
      repo->enqueue(frame, text);
    const quint64 expected = before + quint64(frames.size());
    // Each job gets its time; a chain waiting on a timer has the fake clock moved to it.
    const QDeadlineTimer deadline(5'000 + 200 * frames.size());
    while (repo->handledJobs() < expected && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      if (const qint64 wait = clock.msUntilNextTimer(); wait >= 0)
        clock.advance(wait);
    }
    if (repo->handledJobs() < expected) {
      std::fprintf(stderr, "realtime_frames: %llu of %lld frames handled, the chain is stuck\n",
                   (unsigned long long)(repo->handledJobs() - before), (long long)frames.size());
      std::abort();
    }
    repo->dispose();
  }
  db::detail::waitForAbandonedWorkers(10'000);
  QDir(folder).removeRecursively();
  return 0;
}
