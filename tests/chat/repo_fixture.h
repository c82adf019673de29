#pragma once

// A chat repository on the loopback server: a chat world with rooms and event sequences, a
// real HTTP client and websocket, the cache in a temporary folder and a FakeClock.

#include "base/clock.h"
#include "chat/chat_repository.h"
#include "net/http_client.h"
#include "store/app_db.h"
#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QTemporaryDir>

#include <memory>

namespace quorel::test {

struct RepoRig
{
  explicit RepoRig(qint64 myId = 1);
  ~RepoRig();

  /// A rig whose server holds room 7 (`record` added to it) with messages 1..`messages`,
  /// stored after the first resync with its sync point at `synced`.
  static std::unique_ptr<RepoRig> withRoom(int messages, qint64 synced, QJsonObject record = {});
  static constexpr qint64 room7 = 7;

  /// A new repository on the same cache (an application restart); nothing in memory stays.
  void restart();

  /// The server address ("http://127.0.0.1:<port>").
  QString base() const;
  db::AppDb& db() { return repo->db(); }

  /// Starts the repository and waits until the resync of the first "ready" is done.
  bool startOnline();
  /// Waits until the chain has finished `count` jobs in all.
  bool waitHandled(quint64 count, int timeoutMs = 5000);
  /// Waits until the chain has finished `more` jobs after the present ones.
  bool waitMore(quint64 more) { return waitHandled(repo->handledJobs() + more); }
  /// Waits for a condition, spinning the event loop.
  bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

  std::optional<db::Room> room(qint64 id);
  QList<db::Message> messages(qint64 roomId);
  QList<qint64> seqs(qint64 roomId);
  std::optional<db::User> user(qint64 id);
  void patchRoom(qint64 id, db::RoomsCompanion c);
  /// Requests logged for `method` and `path` (after /api/v1).
  int count(const QByteArray& method, const QString& path) const;

  void makeRepo();

  QTemporaryDir dir;
  TestServer server;
  ChatWorld world{server};
  FakeClock clock;
  std::unique_ptr<HttpClient> api;
  std::unique_ptr<ChatRepository> repo;

  // What the streams carried.
  QList<QJsonObject> notifications;
  QList<FeedPost> posts;
  QList<qint64> tabs;
  QList<qint64> typing;
  QList<qint64> polls;
  QList<QJsonObject> calls;
  QList<QJsonObject> answers;
  QList<QJsonObject> explore;
  int closedStreams = 0;
};

} // namespace quorel::test
