#pragma once

// CallWorld: the chat server's side of room calls, and a media server that is never there.
//
//   TestServer server;
//   CallWorld calls(server);
//   calls.listenOnly = true;          // the next joins admit to watch and listen only
//   calls.callsClosed = true;         // the next joins are refused: 403 "calls_closed"
//   calls.failStatus = 500;           // the next joins fail with that status
//   ... a call starts ...
//   QCOMPARE(calls.log(), (QStringList{"join 7", "ping 7", "end 7"}));
//   calls.ring(7, 2, "Sara", /*video=*/true);   // {"t":"call","kind":"ring",...} on /rt
//   calls.endRing(7, 2);                        // that call stopped ringing
//
// Routes (under /api/v1):
//   POST /rooms/<id>/call        {"ring", "video"}: kept (joins()); answers {"url", "token",
//                                "listen_only"} with the signalling address below and a token
//                                of the room, `joinReply` instead when set, after
//                                `joinDelayMs`
//   POST /rooms/<id>/call/ping   kept (pings()); {}
//   POST /rooms/<id>/call/end    kept (ends()); {}
// The signalling address (signallingAddress(), ws://127.0.0.1:<port>/call-media) is on the
// same server, which refuses its websocket upgrades at once (refused() counts them): no call
// ever connects to a media server. Every request is in the server's log as well. The routes
// leave the server with the world.

#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <optional>

namespace quorel::test {

class TestServer;

class CallWorld : public QObject
{
  Q_OBJECT

public:
  explicit CallWorld(TestServer& server, QObject* parent = nullptr);
  ~CallWorld() override;

  bool listenOnly = false;
  bool callsClosed = false;
  /// A status the joins fail with (0: they succeed).
  int failStatus = 0;
  int joinDelayMs = 0;
  /// The whole answer of a join, instead of the usual one.
  std::optional<QJsonObject> joinReply;

  /// The media server's address the joins name.
  QUrl signallingAddress() const;
  /// The token the joins hand out for `roomId`.
  static QString tokenOf(qint64 roomId);

  struct Join
  {
    qint64 roomId = 0;
    bool ring = false;
    bool video = false;
  };
  QList<Join> joins() const { return joins_; }
  QList<qint64> pings() const { return pings_; }
  QList<qint64> ends() const { return ends_; }
  /// The calls' requests in order: "join <id>", "ping <id>", "end <id>".
  QStringList log() const { return log_; }
  /// Someone calls `roomId`: a "call" frame of kind "ring" to every realtime client.
  void ring(qint64 roomId, qint64 from, const QString& fromName, bool video = false);
  /// That call stopped ringing: a "call" frame of kind "end".
  void endRing(qint64 roomId, qint64 from);
  /// Any "call" frame: `members` with "t" set to "call".
  void sendCall(QJsonObject members);

  /// Websocket upgrades of the signalling address refused so far.
  int refused() const { return refused_; }

private:
  TestServer& server_;
  QPointer<QObject> serverAlive_;
  QList<int> routes_;
  QList<Join> joins_;
  QList<qint64> pings_;
  QList<qint64> ends_;
  QStringList log_;
  int refused_ = 0;
};

} // namespace quorel::test
