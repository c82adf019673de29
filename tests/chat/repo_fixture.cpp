/*
 * Sets up a loopback server, an HTTP client and a chat repository in that order, since each needs
 * the address or object made before it. The repository's signals are appended to lists of the rig,
 * which tests read afterwards and which a restart does not clear. Helpers read and patch the cache
 * directly through await, while waits for a condition go through the server's waitUntil.
 */
#include "repo_fixture.h"

#include "await.h"
#include "store/db_internal.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace quorel::test {

RepoRig::RepoRig(qint64 myId)
    : world(server, myId)
{
  if (!server.listen())
    qFatal("the loopback server cannot listen");
  api = std::make_unique<HttpClient>(clock, HttpClient::Settings{.baseUrl = base() + u"/api/v1"_s});
  makeRepo();
}

void RepoRig::restart()
{
  // The reset must come first: the assignment in makeRepo builds the new repository before it
  // would drop the old one, so both would have the cache folder open at once.
  repo.reset();
  db::detail::waitForAbandonedWorkers(10000);
  makeRepo();
}

void RepoRig::makeRepo()
{
  repo = std::make_unique<ChatRepository>(
      std::make_unique<db::AppDb>(u"account"_s, dir.path()), *api, base(),
      []() -> QCoro::Task<std::optional<QString>> { co_return u"tok-1"_s; }, world.myId(), clock);
  ChatRepository* r = repo.get();
  QObject::connect(r, &ChatRepository::notification,
                   [this](const QJsonObject& n) { notifications.append(n); });
  QObject::connect(r, &ChatRepository::feedPost, [this](const FeedPost& p) { posts.append(p); });
  QObject::connect(r, &ChatRepository::tabChanged, [this](qint64 id) { tabs.append(id); });
  QObject::connect(r, &ChatRepository::typingChanged, [this](qint64 id) { typing.append(id); });
  QObject::connect(r, &ChatRepository::pollChanged, [this](qint64 id) { polls.append(id); });
  QObject::connect(r, &ChatRepository::callSignal,
                   [this](const QJsonObject& f) { calls.append(f); });
  QObject::connect(r, &ChatRepository::callbackAnswer,
                   [this](const QJsonObject& f) { answers.append(f); });
  QObject::connect(r, &ChatRepository::exploreActivity,
                   [this](const QJsonObject& d) { explore.append(d); });
  QObject::connect(r, &ChatRepository::streamsClosed, [this] { ++closedStreams; });
}

RepoRig::~RepoRig()
{
  // The signal lists are declared after repo and so are destroyed before it; dropping the
  // repository here keeps a late signal from appending to a dead list. The repository was given a
  // reference to the client, which therefore goes second.
  repo.reset();
  api.reset();
  db::detail::waitForAbandonedWorkers(10000);
}

std::unique_ptr<RepoRig> RepoRig::withRoom(int messages, qint64 synced, QJsonObject record)
{
  auto rig = std::make_unique<RepoRig>();
  record.insert(u"id"_s, room7);
  rig->world.addRoom(record);
  rig->world.addSilentMessages(room7, messages);
  if (!rig->startOnline())
    qFatal("no first resync");
  // With 5 messages and a synced of 3 the server has seqs 1 to 5 while the cached row says 3; a
  // synced of 0 leaves the row as the resync made it.
  if (synced > 0)
    rig->patchRoom(room7, db::RoomsCompanion{.syncedSeq = synced});
  return rig;
}

QString RepoRig::base() const
{
  return server.baseUrl().toString(QUrl::StripTrailingSlash);
}

bool RepoRig::startOnline()
{
  repo->start();
  return waitHandled(1, 10'000);
}

bool RepoRig::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
  return server.waitUntil(condition, timeoutMs);
}

bool RepoRig::waitHandled(quint64 count, int timeoutMs)
{
  // The count is a total, not an increment, and >= also accepts jobs that finish between two
  // checks.
  return waitUntil([&] { return repo->handledJobs() >= count; }, timeoutMs);
}

std::optional<db::Room> RepoRig::room(qint64 id)
{
  return await(db().room(id));
}

QList<db::Message> RepoRig::messages(qint64 roomId)
{
  return await(db().messages().select({u"\"room_id\" = ?"_s, {roomId}, u"\"seq\" ASC"_s}));
}

QList<qint64> RepoRig::seqs(qint64 roomId)
{
  QList<qint64> out;
  for (const db::Message& m : messages(roomId))
    out.append(m.seq);
  return out;
}

std::optional<db::User> RepoRig::user(qint64 id)
{
  return await(db().users().selectOne({u"\"id\" = ?"_s, {id}}));
}

void RepoRig::patchRoom(qint64 id, db::RoomsCompanion c)
{
  await(db().patchRoom(id, std::move(c)));
}

int RepoRig::count(const QByteArray& method, const QString& path) const
{
  return int(server.requestsTo(method, u"/api/v1"_s + path).size());
}

} // namespace quorel::test
