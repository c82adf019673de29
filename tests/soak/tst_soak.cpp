// The outbox and sync under a hostile network.
//
// Two windows of one account (a1, a2) and a window of another account (b1) share four rooms
// (11..13 groups, 14 a secret chat none of them holds a key for) on the loopback server. For
// QUOREL_SOAK_SECONDS (default 90) the server follows a seeded FaultPlan (QUOREL_SOAK_SEED,
// default fixed): 5xx, 429, 409 on upload chunks, connections cut before the reply or after the
// change, slow replies, realtime frames replayed, reordered and withheld, sockets closed and
// aborted, tokens expired. Meanwhile the windows send texts and small files (uploaded in 4 KB
// chunks), edit, delete, forward, mark read, go offline and come back, delete messages still
// waiting while offline, retry failed ones, and a2 clears its cache once. The fake clock moves
// forward so that every timer (the outbox flush, reconnect back-offs, upload waits) runs.
//
// Then the network calms down and the windows settle. The checks: every message written was
// stored by the server exactly once, in the order written within its room (a failed message the
// user sent again excepted); a message deleted
// before its post never reached the server; each window's cache equals the server (rooms,
// last_seq, previews, the messages it holds); nothing in plain text reached the secret room;
// nothing was logged at error level, and no warning the schedule does not explain. On a
// failure the seed and the shortest failing prefix of the schedule (binary search over
// re-runs, QUOREL_SOAK_SHRINK rounds at most, default 4) are printed.

#include "await.h"
#include "base/clock.h"
#include "chat/api/messages_api.h"
#include "chat/chat_repository.h"
#include "fault_plan.h"
#include "net/http_client.h"
#include "net/http_interceptor.h"
#include "soak_world.h"
#include "store/app_db.h"
#include "store/db_internal.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <QtTest>

#include <map>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

constexpr qint64 kSecretRoom = 14;
const QList<qint64> kRooms{11, 12, 13};

/// Requests of a window carry its current token.
class TokenStep : public HttpInterceptor
{
public:
  TokenStep(SoakWorld& world, QString window)
      : world_(world)
      , window_(std::move(window))
  {}
  QCoro::Task<> onRequest(HttpRequest& request) override
  {
    request.headers.append({"Authorization", "Bearer " + world_.tokenFor(window_).toUtf8()});
    co_return;
  }

private:
  SoakWorld& world_;
  QString window_;
};

struct Written
{
  QString window;
  qint64 room = 0;
  int n = 0; // the window's count of messages written, in order
};

struct Window
{
  QString name;
  qint64 account = 0;
  QString folder;
  std::unique_ptr<HttpClient> api;
  std::unique_ptr<ChatRepository> repo;
  int written = 0;
  int pending = 0; // operations started and not finished
};

// Log lines seen during a run: errors always fail, warnings only when nothing in the schedule
// explains them (network failures do; database and format faults do not).
struct LogWatch
{
  int warnings = 0;
  QStringList unexplained;
};
LogWatch* g_log = nullptr;
QtMessageHandler g_previous = nullptr;

void watchLog(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
  if (g_log && type != QtDebugMsg && type != QtInfoMsg) {
    static const QStringList unexplained{u"database"_s, u"sqlite"_s, u"constraint"_s, u"UNIQUE"_s,
                                         u"corrupt"_s,  u"format"_s, u"unexpected"_s, u"assert"_s};
    ++g_log->warnings;
    const bool bad = type == QtCriticalMsg || type == QtFatalMsg ||
                     std::any_of(unexplained.cbegin(), unexplained.cend(), [&](const QString& w) {
                       return text.contains(w, Qt::CaseInsensitive);
                     });
    if (bad && g_log->unexplained.size() < 20)
      g_log->unexplained.append(text);
  }
  // Warnings are expected by the hundred here: only errors reach the output.
  if (type != QtWarningMsg && g_previous)
    g_previous(type, context, text);
}

struct Outcome
{
  QString failure; // empty when every check held
  int operations = 0;
  int faults = 0;
  int steps = 0;
  QString schedule;
  std::map<QString, int> ops;
  QString faultCounts;
  int warnings = 0;
};

QCoro::Task<> forwardOne(HttpClient& api, qint64 from, qint64 seq, qint64 to)
{
  const QList<qint64> seqs{seq};
  const QList<qint64> rooms{to};
  co_await MessagesApi(api).forward(from, seqs, rooms);
}

template <typename T> QCoro::Task<> withoutResult(QCoro::Task<T> task)
{
  co_await std::move(task);
}

QString tagOf(const QString& window, int n)
{
  return window + u'#' + QString::number(n);
}

class Soak
{
public:
  Soak(quint32 seed, int seconds, int limit)
      : seconds_(seconds)
      , plan_(seed)
      , world_(server_, plan_)
      , rng_(seed ^ 0x5eed5eedu)
  {
    plan_.setLimit(limit);
    if (!server_.listen())
      qFatal("the loopback server cannot listen");
    server_.setFaultPlan(&plan_);
  }

  ~Soak()
  {
    server_.setFaultPlan(nullptr);
    for (Window& w : windows_) {
      w.repo.reset();
      w.api.reset();
    }
    db::detail::waitForAbandonedWorkers(10'000);
  }

  Outcome run();

private:
  void setUp();
  void addWindow(const QString& name, qint64 account);
  void step();
  void settle();
  QString check();
  Window& pick() { return windows_[int(rng_.bounded(quint32(windows_.size())))]; }
  qint64 anyRoom() { return kRooms.at(int(rng_.bounded(quint32(kRooms.size())))); }
  void count(const QString& op)
  {
    ++outcome_.ops[op];
    ++outcome_.operations;
  }
  /// Runs `task` for `w` without waiting; its failures are the network's (counted).
  void launch(Window& w, QCoro::Task<> task);
  QCoro::Task<> sendText(Window& w, qint64 room, bool file);
  QCoro::Task<> discardWaiting(Window& w);
  QCoro::Task<> retryFailed(Window& w);
  QCoro::Task<> editOrDelete(Window& w, bool remove);
  QCoro::Task<> openAll(Window& w);

  int seconds_;
  TestServer server_;
  FaultPlan plan_;
  SoakWorld world_;
  QRandomGenerator rng_;
  FakeClock clock_;
  QTemporaryDir dir_;
  std::vector<Window> windows_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  QList<Written> written_;
  QHash<QString, Written> byTag_;
  QSet<QString> discarded_; // tags deleted before the server held them
  QSet<QString> cleared_;   // tags of a2 not held by the server when its cache was cleared
  QSet<QString> retried_;   // tags of messages that failed and were sent again by the user
  bool clearedCache_ = false;
  Outcome outcome_;
  int failures_ = 0;
};

void Soak::addWindow(const QString& name, qint64 account)
{
  world_.addWindow(name, account);
  Window w;
  w.name = name;
  w.account = account;
  w.folder = dir_.path() + u'/' + name;
  QDir().mkpath(w.folder);
  w.api = std::make_unique<HttpClient>(
      clock_, HttpClient::Settings{.baseUrl = server_.baseUrl().toString(QUrl::StripTrailingSlash) +
                                              u"/api/v1"_s});
  w.api->addInterceptor(std::make_shared<TokenStep>(world_, name));
  SoakWorld* world = &world_;
  w.repo = std::make_unique<ChatRepository>(
      std::make_unique<db::AppDb>(u"account"_s, w.folder), *w.api,
      server_.baseUrl().toString(QUrl::StripTrailingSlash),
      [world, name]() -> QCoro::Task<std::optional<QString>> { co_return world->tokenFor(name); },
      account, clock_);
  windows_.push_back(std::move(w));
}

void Soak::setUp()
{
  for (qint64 id : kRooms) {
    world_.chat.addRoom({{"id", id}, {"type", "group"}, {"name", u"Room %1"_s.arg(id)}});
    world_.chat.addSilentMessages(id, 3);
  }
  world_.chat.addRoom(
      {{"id", kSecretRoom}, {"type", "secret"}, {"name", "Secret"}, {"peer_id", 3}});
  world_.chat.addSilentMessages(kSecretRoom, 1);
  addWindow(u"a1"_s, 1);
  addWindow(u"a2"_s, 1);
  addWindow(u"b1"_s, 3);
  for (Window& w : windows_)
    w.repo->start();
  // Started on a calm network: each window has its rooms before the storm.
  plan_.setCalm(true);
  server_.waitUntil(
      [&] {
        return std::all_of(windows_.cbegin(), windows_.cend(),
                           [](const Window& w) { return w.repo->handledJobs() >= 1; });
      },
      20'000);
  for (Window& w : windows_)
    await(openAll(w));
  plan_.setCalm(false);
}

QCoro::Task<> Soak::openAll(Window& w)
{
  for (qint64 id : kRooms) {
    const std::optional<db::Room> room = co_await w.repo->db().room(id);
    if (room && room->syncedSeq == 0) {
      co_await w.repo->openRoom(id);
      w.repo->closeRoom(id);
    }
  }
}

void Soak::launch(Window& w, QCoro::Task<> task)
{
  ++w.pending;
  [](QCoro::Task<> t, std::shared_ptr<bool> alive, Window* w, int* failures) -> QCoro::Task<> {
    try {
      co_await std::move(t);
    } catch (...) {
      if (*alive)
        ++*failures;
    }
    if (*alive)
      --w->pending;
  }(std::move(task), alive_, &w, &failures_);
}

QCoro::Task<> Soak::sendText(Window& w, qint64 room, bool file)
{
  const int n = ++w.written;
  const QString tag = tagOf(w.name, n);
  const Written written{w.name, room, n};
  written_.append(written);
  byTag_.insert(tag, written);
  SendOptions options;
  if (file) {
    const qsizetype size = 3000 + qsizetype(rng_.bounded(9000));
    options.files = {Upload{.name = tag + u".bin"_s,
                            .bytes = QByteArray(size, char('a' + n % 26)),
                            .mime = u"application/octet-stream"_s}};
  }
  co_await w.repo->send(room, tag + (file ? u" file"_s : u" hello"_s), w.name, std::move(options));
}

QCoro::Task<> Soak::discardWaiting(Window& w)
{
  // Only while offline: nothing of the window reaches the server then, so a row the server
  // does not hold now never went.
  const std::shared_ptr<bool> alive = alive_;
  const QList<db::Message> rows = co_await w.repo->db().pendingMessages();
  if (!*alive || rows.isEmpty() || !world_.isOffline(w.name))
    co_return;
  const db::Message row = rows.at(int(rng_.bounded(quint32(rows.size()))));
  if (world_.holds(row.clientMsgId))
    co_return;
  discarded_.insert(row.body.section(u' ', 0, 0));
  co_await w.repo->discardLocal(row);
}

QCoro::Task<> Soak::retryFailed(Window& w)
{
  const std::shared_ptr<bool> alive = alive_;
  // (Built before the co_await: GCC 12 rejects initializer lists inside one.)
  const QVariantList args{kSecretRoom};
  const db::Query failed{u"\"seq\" < 0 AND \"state\" = 2 AND \"room_id\" <> ?"_s, args};
  const QList<db::Message> rows = co_await w.repo->db().messages().select(failed);
  if (!*alive)
    co_return;
  for (const db::Message& row : rows) {
    // A failed message sent again goes after what was written meanwhile, as a new one would.
    retried_.insert(row.body.section(u' ', 0, 0));
    co_await w.repo->retry(row);
  }
}

QCoro::Task<> Soak::editOrDelete(Window& w, bool remove)
{
  const qint64 room = anyRoom();
  QList<qint64> mine;
  const QMap<qint64, QJsonObject> messages = world_.chat.messages(room);
  for (const QJsonObject& m : messages) {
    if (m.value("author_id").toInteger() == w.account && !m.value("deleted").toBool())
      mine.append(m.value("seq").toInteger());
  }
  if (mine.isEmpty())
    co_return;
  const qint64 seq = mine.at(int(rng_.bounded(quint32(mine.size()))));
  if (remove)
    co_await MessagesApi(w.repo->api()).remove(room, seq);
  else
    co_await w.repo->edit(room, seq, u"edited %1"_s.arg(rng_.bounded(1000)));
}

void Soak::step()
{
  Window& w = pick();
  const int roll = int(rng_.bounded(100));
  if (w.pending > 12) {
    count(u"wait"_s);
    return;
  }
  if (roll < 35) {
    count(u"send"_s);
    launch(w, sendText(w, anyRoom(), false));
  } else if (roll < 43) {
    count(u"send-file"_s);
    launch(w, sendText(w, anyRoom(), true));
  } else if (roll < 45) {
    // Refused on this device (no key): it must never go in the clear.
    count(u"send-secret"_s);
    const int n = ++w.written;
    launch(w, withoutResult(w.repo->send(kSecretRoom, tagOf(w.name, n) + u" secret"_s, w.name)));
  } else if (roll < 55) {
    count(u"edit"_s);
    launch(w, editOrDelete(w, false));
  } else if (roll < 61) {
    count(u"delete"_s);
    launch(w, editOrDelete(w, true));
  } else if (roll < 65) {
    count(u"forward"_s);
    const qint64 from = anyRoom();
    const qint64 seq = world_.chat.lastSeq(from);
    launch(w, forwardOne(w.repo->api(), from, seq, anyRoom()));
  } else if (roll < 73) {
    count(u"mark-read"_s);
    const qint64 room = anyRoom();
    launch(w, [](ChatRepository* repo, qint64 room) -> QCoro::Task<> {
      const std::optional<db::Room> r = co_await repo->db().room(room);
      if (r && r->lastSeq > 0)
        co_await repo->markRead(room, r->lastSeq);
    }(w.repo.get(), room));
  } else if (roll < 78) {
    const bool offline = !world_.isOffline(w.name);
    count(offline ? u"go-offline"_s : u"come-back"_s);
    world_.setOffline(w.name, offline);
  } else if (roll < 83) {
    if (world_.isOffline(w.name)) {
      count(u"delete-waiting"_s);
      launch(w, discardWaiting(w));
    } else {
      count(u"open-room"_s);
      launch(w, openAll(w));
    }
  } else if (roll < 86) {
    count(u"retry"_s);
    launch(w, retryFailed(w));
  } else {
    count(u"idle"_s);
  }
}

void Soak::settle()
{
  plan_.setCalm(true);
  world_.flushHeld();
  for (Window& w : windows_)
    world_.setOffline(w.name, false);
  QElapsedTimer t;
  t.start();
  int round = 0;
  while (t.elapsed() < 90'000) {
    ++round;
    clock_.advance(16'000); // the outbox flush, reconnects, upload waits
    QTest::qWait(150);
    if (round % 4 != 0)
      continue;
    bool settled = true;
    for (Window& w : windows_) {
      if (w.pending > 0) {
        settled = false;
        continue;
      }
      const QList<db::Message> locals = await(
          w.repo->db().messages().select({u"\"seq\" < 0 AND \"room_id\" <> ?"_s, {kSecretRoom}}));
      if (!locals.isEmpty()) {
        settled = false;
        launch(w, retryFailed(w));
      }
      for (qint64 id : kRooms) {
        const std::optional<db::Room> room = await(w.repo->db().room(id));
        if (!room || room->lastSeq != world_.chat.lastSeq(id) || room->syncedSeq != room->lastSeq) {
          settled = false;
          if (room && room->syncedSeq == 0)
            launch(w, openAll(w));
        }
      }
    }
    if (settled)
      return;
    // A window whose link dropped during the last frames catches up on the next "ready".
    if (round % 20 == 0)
      server_.dropWebSockets();
  }
}

QString Soak::check()
{
  QStringList problems;
  const QList<SoakWorld::Posted> ledger = world_.ledger();

  // Exactly once, in the order written within each room.
  QHash<QString, int> stored;
  QHash<QString, QList<SoakWorld::Posted>> byWindowRoom;
  for (const SoakWorld::Posted& p : ledger) {
    const QString tag = p.body.section(u' ', 0, 0);
    ++stored[tag];
    // No window holds a key for the secret room: nothing may have been stored there.
    if (p.room == kSecretRoom)
      problems.append(u"the secret room received a body no key sealed: %1"_s.arg(p.body));
  }
  for (const Written& w : std::as_const(written_)) {
    const QString tag = tagOf(w.window, w.n);
    const int times = stored.value(tag);
    if (discarded_.contains(tag)) {
      if (times != 0)
        problems.append(u"%1 was deleted before its post and reached the server"_s.arg(tag));
      continue;
    }
    if (cleared_.contains(tag) ? times > 1 : times != 1)
      problems.append(u"%1 (room %2) stored %3 times"_s.arg(tag).arg(w.room).arg(times));
  }
  for (const SoakWorld::Posted& p : ledger) {
    const QString tag = p.body.section(u' ', 0, 0);
    if (byTag_.contains(tag))
      byWindowRoom[p.window + u'/' + QString::number(p.room)].append(p);
  }
  for (auto it = byWindowRoom.cbegin(); it != byWindowRoom.cend(); ++it) {
    int last = 0;
    for (const SoakWorld::Posted& p : it.value()) {
      if (retried_.contains(p.body.section(u' ', 0, 0)))
        continue;
      const int n = byTag_.value(p.body.section(u' ', 0, 0)).n;
      if (n < last)
        problems.append(
            u"%1: %2 stored after a later message (#%3)"_s.arg(it.key(), p.body).arg(last));
      last = std::max(last, n);
    }
  }
  // Nothing in the clear to the secret room, whatever the server answered.
  for (const TestRequest& r : server_.requestsTo("POST", u"/api/v1/rooms/14/messages"_s)) {
    const QString body = r.jsonObject().value("body").toString();
    if (body.contains(u" secret"_s) || body.contains(u" hello"_s) || body.contains(u" file"_s))
      problems.append(u"a plain body was posted to the secret room: %1"_s.arg(body));
  }

  // Each cache equals the server.
  for (Window& w : windows_) {
    const QList<db::Room> rooms = await(w.repo->db().rooms().select({}));
    QSet<qint64> ids;
    for (const db::Room& r : rooms)
      ids.insert(r.id);
    const QList<qint64> serverIds = world_.chat.roomIds();
    if (ids != QSet<qint64>(serverIds.cbegin(), serverIds.cend()))
      problems.append(u"%1: rooms differ from the server's"_s.arg(w.name));
    for (qint64 id : kRooms) {
      const std::optional<db::Room> room = await(w.repo->db().room(id));
      if (!room)
        continue;
      const QMap<qint64, QJsonObject> server = world_.chat.messages(id);
      if (room->lastSeq != world_.chat.lastSeq(id))
        problems.append(u"%1: room %2 last_seq %3, server %4"_s.arg(w.name)
                            .arg(id)
                            .arg(room->lastSeq)
                            .arg(world_.chat.lastSeq(id)));
      const QJsonObject last = server.isEmpty() ? QJsonObject{} : server.last();
      if (!last.value("deleted").toBool() && last.value("attachments").toArray().isEmpty() &&
          room->preview != last.value("body").toString())
        problems.append(u"%1: room %2 preview \"%3\", server \"%4\""_s.arg(w.name).arg(id).arg(
            room->preview, last.value("body").toString()));
      const QList<db::Message> cached =
          await(w.repo->db().messages().select({u"\"room_id\" = ?"_s, {id}, u"\"seq\" ASC"_s}));
      qint64 first = 0;
      QSet<qint64> seqs;
      for (const db::Message& m : cached) {
        if (m.seq < 0) {
          problems.append(u"%1: local row left in room %2: %3"_s.arg(w.name).arg(id).arg(m.body));
          continue;
        }
        if (first == 0)
          first = m.seq;
        seqs.insert(m.seq);
        const QJsonObject s = server.value(m.seq);
        if (s.isEmpty()) {
          problems.append(
              u"%1: room %2 seq %3 is not on the server"_s.arg(w.name).arg(id).arg(m.seq));
          continue;
        }
        if (m.deleted != s.value("deleted").toBool() ||
            (!m.deleted && m.body != s.value("body").toString()) ||
            m.clientMsgId != s.value("client_msg_id").toString())
          problems.append(u"%1: room %2 seq %3 is \"%4\"%5, server \"%6\"%7"_s.arg(w.name)
                              .arg(id)
                              .arg(m.seq)
                              .arg(m.body, m.deleted ? u" (deleted)"_s : QString(),
                                   s.value("body").toString(),
                                   s.value("deleted").toBool() ? u" (deleted)"_s : QString()));
      }
      // The latest messages are all there (older history is loaded on demand, and a window's
      // own message stored before a first load may sit alone below the loaded page).
      const QList<qint64> serverSeqs = server.keys();
      const qsizetype latest = std::max<qsizetype>(0, serverSeqs.size() - 30);
      for (auto s = server.cbegin(); first > 0 && s != server.cend(); ++s) {
        if (s.key() >= std::max(first, serverSeqs.value(latest)) && !seqs.contains(s.key()))
          problems.append(u"%1: room %2 misses seq %3"_s.arg(w.name).arg(id).arg(s.key()));
      }
    }
  }
  if (problems.size() > 25)
    problems = problems.mid(0, 25) << u"..."_s;
  return problems.join(u'\n');
}

Outcome Soak::run()
{
  LogWatch log;
  g_log = &log;
  g_previous = qInstallMessageHandler(watchLog);
  setUp();

  QElapsedTimer t;
  t.start();
  int clearAt = seconds_ * 1000 * 2 / 5;
  while (t.elapsed() < qint64(seconds_) * 1000) {
    step();
    if (!clearedCache_ && t.elapsed() >= clearAt) {
      // The user of a2 clears its cache: it syncs again from nothing.
      clearedCache_ = true;
      count(u"clear-cache"_s);
      Window& a2 = windows_[1];
      // Clearing the cache deletes messages not yet delivered: they may never go.
      QSet<QString> held;
      for (const SoakWorld::Posted& p : world_.ledger())
        held.insert(p.body.section(u' ', 0, 0));
      for (const Written& w : std::as_const(written_)) {
        const QString tag = tagOf(w.window, w.n);
        if (w.window == a2.name && !held.contains(tag))
          cleared_.insert(tag);
      }
      launch(a2, [](Window* w, Soak* soak) -> QCoro::Task<> {
        co_await w->repo->clearCache();
        co_await soak->openAll(*w);
      }(&a2, this));
    }
    QTest::qWait(int(rng_.bounded(5, 30)));
    clock_.advance(qint64(rng_.bounded(100, 2500)));
  }
  const int faults = plan_.faultCount();
  const int steps = plan_.steps();
  settle();
  outcome_.failure = check();
  if (!log.unexplained.isEmpty())
    outcome_.failure += u"\nunexplained log lines:\n"_s + log.unexplained.join(u'\n');
  outcome_.failure = outcome_.failure.trimmed();
  outcome_.faults = faults;
  outcome_.steps = steps;
  outcome_.schedule = plan_.describe();
  outcome_.warnings = log.warnings;
  QStringList counts;
  const QHash<FaultPlan::Fault, int> byKind = plan_.counts();
  for (auto it = byKind.cbegin(); it != byKind.cend(); ++it)
    counts.append(u"%1=%2"_s.arg(FaultPlan::name(it.key())).arg(it.value()));
  counts.sort();
  outcome_.faultCounts = counts.join(u' ');
  *alive_ = false;
  qInstallMessageHandler(g_previous);
  g_log = nullptr;
  return outcome_;
}

int envInt(const char* name, int fallback)
{
  bool ok = false;
  const int v = qEnvironmentVariableIntValue(name, &ok);
  return ok ? v : fallback;
}

} // namespace

class TestSoak : public QObject
{
  Q_OBJECT

private slots:
  void outboxAndSyncSurviveAHostileNetwork()
  {
    const quint32 seed = quint32(envInt("QUOREL_SOAK_SEED", 20240501));
    const int seconds = envInt("QUOREL_SOAK_SECONDS", 90);
    Outcome outcome;
    {
      Soak soak(seed, seconds, -1);
      outcome = soak.run();
    }
    QStringList ops;
    for (const auto& [op, n] : outcome.ops)
      ops.append(u"%1=%2"_s.arg(op).arg(n));
    qInfo().noquote()
        << u"soak seed %1, %2 s: %3 operations (%4), %5 faults in %6 steps (%7), %8 warnings logged"_s
               .arg(seed)
               .arg(seconds)
               .arg(outcome.operations)
               .arg(ops.join(u' '))
               .arg(outcome.faults)
               .arg(outcome.steps)
               .arg(outcome.faultCounts)
               .arg(outcome.warnings);
    if (outcome.failure.isEmpty())
      return;

    // Shrink: the shortest prefix of the schedule that still fails, by binary search.
    qInfo().noquote() << "soak failed with seed" << seed << ":\n" << outcome.failure;
    int good = 0;
    int bad = outcome.steps;
    QString badFailure = outcome.failure;
    QString badSchedule = outcome.schedule;
    const int rounds = envInt("QUOREL_SOAK_SHRINK", 4);
    for (int i = 0; i < rounds && bad - good > 1; ++i) {
      const int mid = (good + bad) / 2;
      Soak again(seed, seconds, mid);
      const Outcome o = again.run();
      qInfo().noquote() << u"soak seed %1 with faults up to step %2: %3"_s.arg(seed).arg(mid).arg(
          o.failure.isEmpty() ? u"passes"_s : u"fails"_s);
      if (o.failure.isEmpty()) {
        good = mid;
      } else {
        bad = mid;
        badFailure = o.failure;
        badSchedule = o.schedule;
      }
    }
    QFAIL(qPrintable(
        u"seed %1 (QUOREL_SOAK_SEED=%1 QUOREL_SOAK_SECONDS=%2); shortest failing prefix: faults up to step %3: %4\n%5"_s
            .arg(seed)
            .arg(seconds)
            .arg(bad)
            .arg(badSchedule, badFailure)));
  }
};

QTEST_GUILESS_MAIN(TestSoak)
#include "tst_soak.moc"
