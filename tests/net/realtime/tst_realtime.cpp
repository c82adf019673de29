// The realtime link against the loopback server: a real websocket on 127.0.0.1, timers on a
// FakeClock.

#include "base/clock.h"
#include "net/api_error.h"
#include "net/realtime/connection_state.h"
#include "net/realtime/realtime_client.h"
#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QCoro/QCoroSignal>
#include <QSignalSpy>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// Limit in real time for things that cross the loopback socket. The delays of the link itself run
// on the FakeClock and do not use it up.
constexpr int kWaitMs = 5000;

/// Holds token requests until opened.
class Gate : public QObject
{
  Q_OBJECT
public:
  // Lets all coroutines that wait on the signal go on. One that starts to wait afterwards is not
  // released by this call.
  void open() { emit opened(); }
signals:
  void opened();
};

/// A client on `server` with its own clock and a record of what it passed on.
struct Rig
{
  explicit Rig(RealtimeClient::TokenSource token = {})
  {
    QVERIFY(server.listen());
    // An empty source means that the test does not care about tokens, so it gets one that answers
    // tok-1 at once.
    if (!token)
      token = []() -> QCoro::Task<std::optional<QString>> { co_return u"tok-1"_s; };
    // The callback holds this, as does the status connection below, so a Rig has to stay where it
    // was built.
    client = std::make_unique<RealtimeClient>([this](const QJsonObject& f) { frames.append(f); },
                                              server.baseUrl().toString(QUrl::StripTrailingSlash),
                                              std::move(token), clock);
    // Connected before any test can call start(), so the first Connecting is recorded too.
    QObject::connect(client.get(), &RealtimeClient::status,
                     [this](ConnectionStatus s) { statuses.append(s); });
  }

  // Runs the event loop until the link is up or the limit is over. The result has to be checked,
  // since a timeout is reported only through it.
  bool waitOnline()
  {
    return server.waitUntil([&] { return client->currentStatus() == ConnectionStatus::Online; },
                            kWaitMs);
  }
  bool waitBackoff()
  {
    // The delay is -1 while no reconnect is scheduled, so any value from 0 on means that the
    // back-off is running.
    return server.waitUntil([&] { return client->reconnectDelayMs() >= 0; }, kWaitMs);
  }
  // Counts what reached the server. types() looks at the other side and lists what the client
  // passed on to its owner.
  int framesOfType(const QString& t) const
  {
    int n = 0;
    for (const QString& text : server.receivedFrames())
      n += QJsonDocument::fromJson(text.toUtf8()).object().value("t").toString() == t;
    return n;
  }
  // Gives the types in order of arrival, so tests can compare the sequence and not just the
  // contents.
  QStringList types() const
  {
    QStringList out;
    for (const QJsonObject& f : frames)
      out.append(f.value("t").toString());
    return out;
  }

  // Members are destroyed in reverse order. The client comes last because its callbacks write to
  // frames and statuses and it uses the clock; the world follows the server it refers to.
  TestServer server;
  ChatWorld world{server};
  FakeClock clock;
  QList<QJsonObject> frames;
  QList<ConnectionStatus> statuses;
  std::unique_ptr<RealtimeClient> client;
};

} // namespace

class TestRealtime : public QObject
{
  Q_OBJECT

private slots:
  void endpoint_data()
  {
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("endpoint");
    // https becomes wss and the port stays. The row below shows http becoming ws in the same way.
    QTest::newRow("https with port")
        << u"https://chat.example.org:8443"_s << u"wss://chat.example.org:8443/rt"_s;
    QTest::newRow("http") << u"http://127.0.0.1"_s << u"ws://127.0.0.1/rt"_s;
    // A server address with a path of its own keeps it, and /rt is added behind it.
    QTest::newRow("path kept") << u"https://example.org/quorel"_s
                               << u"wss://example.org/quorel/rt"_s;
  }
  void endpoint()
  {
    QFETCH(QString, server);
    QFETCH(QString, endpoint);
    QCOMPARE(RealtimeClient::endpointFor(server).toString(), endpoint);
  }

  void statusText()
  {
    QCOMPARE(toText(ConnectionStatus::Connecting), u"ConnectionStatus.connecting"_s);
    QCOMPARE(toText(ConnectionStatus::Online), u"ConnectionStatus.online"_s);
  }

  void authenticatesFirstThenGoesOnline()
  {
    Rig rig;
    rig.client->start();
    QVERIFY(rig.waitOnline());
    const WebSocketPeer peer = rig.server.webSocketHistory().first();
    QCOMPARE(peer.path, u"/rt"_s);
    // The token must be neither in the address nor in a header. It travels in the first frame,
    // which is checked below.
    QVERIFY(peer.query.isEmpty());
    QVERIFY(peer.header("Authorization").isNull());
    const QJsonObject first =
        QJsonDocument::fromJson(rig.server.receivedFrames().first().toUtf8()).object();
    QCOMPARE(first, (QJsonObject{{"t", "auth"}, {"token", "tok-1"}}));
    // The machine name comes with the ready frame, and frames about pages are later compared with
    // it.
    QCOMPARE(rig.client->machine(), u"machine-1"_s);
    // The client uses the ready frame itself but passes it on as well.
    QCOMPARE(rig.types(), QStringList{u"ready"_s});
    QCOMPARE(rig.statuses,
             (QList<ConnectionStatus>{ConnectionStatus::Connecting, ConnectionStatus::Online}));
  }

  void sendOnlyWhileOnline()
  {
    Rig rig;
    // Holds the link between auth and ready: the socket is open, but the client is not online yet.
    rig.world.autoReady = false;
    rig.client->start();
    // With auth received the socket is known to be up, so the next frame is dropped for the
    // missing ready and not for a missing socket.
    QVERIFY(rig.server.waitForFrame([](const QJsonObject& f) { return f["t"] == "auth"; }));
    rig.client->send({{"t", "typing"}, {"room", 3}});
    // A frame kept in a queue would be sent now. None may be, since the first typing frame was
    // dropped for good.
    rig.world.sendReady();
    QVERIFY(rig.waitOnline());
    rig.client->send({{"t", "typing"}, {"room", 4}});
    // Frames arrive in the order they were sent. Once room 4 is here, a frame for room 3 would
    // have come before it and been counted.
    QVERIFY(rig.server.waitForFrame([](const QJsonObject& f) { return f["room"] == 4; }));
    QCOMPARE(rig.framesOfType(u"typing"_s), 1);
  }

  void backoffSequence()
  {
    // The server refuses every token: each socket ends right after its auth frame.
    Rig rig;
    rig.world.setAuthorizer([](const QByteArray&) { return false; });
    rig.client->start();
    // Seconds before each attempt: doubled from 1 to 16, then held at 30 instead of 32.
    const QList<int> bases{1, 2, 4, 8, 16, 30, 30, 30};
    for (int i = 0; i < bases.size(); ++i) {
      QVERIFY2(rig.waitBackoff(), qPrintable(u"attempt %1"_s.arg(i)));
      const qint64 delay = rig.client->reconnectDelayMs();
      // Up to 999 ms are added to the base, so the first attempt waits between 1000 and 1999 ms.
      QVERIFY2(delay >= bases[i] * 1000 && delay <= bases[i] * 1000 + 999,
               qPrintable(u"attempt %1 waits %2 ms"_s.arg(i).arg(delay)));
      // Each refused socket counts as one failed attempt, so the count is ahead of the loop index
      // by one.
      QCOMPARE(rig.client->attempts(), i + 1);
      // One millisecond early nothing happens; at the delay the next socket opens.
      rig.clock.advance(delay - 1);
      QCOMPARE(rig.server.webSocketHistory().size(), i + 1);
      rig.clock.advance(1);
      // The socket opens over the real loopback, so it is waited for even though the clock has
      // already reached the delay.
      QVERIFY(rig.server.waitUntil([&] { return rig.server.webSocketHistory().size() == i + 2; },
                                   kWaitMs));
    }
    // A "ready" starts the count again.
    QVERIFY(rig.waitBackoff());
    // An empty authorizer accepts the token again, which lets the next attempt reach ready.
    rig.world.setAuthorizer({});
    rig.clock.advance(rig.client->reconnectDelayMs());
    QVERIFY(rig.waitOnline());
    QCOMPARE(rig.client->attempts(), 0);
    rig.server.dropWebSockets();
    QVERIFY(rig.waitBackoff());
    // The delay is back at the base of 1 second. Without the reset it would still be at least 30
    // seconds.
    QVERIFY(rig.client->reconnectDelayMs() >= 1000 && rig.client->reconnectDelayMs() <= 1999);
  }

  void tokenOutcomes()
  {
    {
      // No token means that nobody is signed in. The client then neither connects nor schedules a
      // retry, as the -1 shows.
      Rig rig([]() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
      rig.client->start(); // the token comes at once: nothing is left pending
      QCOMPARE(rig.server.webSocketHistory().size(), 0);
      QCOMPARE(rig.client->currentStatus(), ConnectionStatus::Connecting);
      QCOMPARE(rig.client->reconnectDelayMs(), -1);
    }
    {
      // An exception from the source is a passing failure, unlike an empty token, and is retried
      // after a back-off.
      Rig rig([]() -> QCoro::Task<std::optional<QString>> {
        // The unreachable co_return below makes this a coroutine, so the exception is delivered
        // through the task.
        throw std::runtime_error("refresh failed");
        co_return std::nullopt;
      });
      rig.client->start();
      QVERIFY(rig.waitBackoff());
      QCOMPARE(rig.client->attempts(), 1);
    }
  }

  void aRefusedTokenIsRenewed_data()
  {
    QTest::addColumn<QString>("renewal");
    // "accepted": the renewed token opens the link; "refused again": the server refuses the
    // renewed token as well; "signed out": the refresh was refused; "no connection": the
    // refresh failed.
    QTest::newRow("accepted") << u"accepted"_s;
    QTest::newRow("refused again") << u"refused again"_s;
    QTest::newRow("signed out") << u"signed out"_s;
    QTest::newRow("no connection") << u"no connection"_s;
  }
  void aRefusedTokenIsRenewed()
  {
    QFETCH(QString, renewal);
    Rig rig;
    QStringList refused; // the tokens the renewal was asked to replace
    rig.client->setTokenRenewal(
        [&refused, renewal](QString old) -> QCoro::Task<std::optional<QString>> {
          refused.append(old);
          if (renewal == u"signed out")
            co_return std::nullopt;
          if (renewal == u"no connection")
            throw ApiError::connection(u"no route"_s);
          // The list already holds the current refusal: the first renewal gives tok-2 and the
          // second tok-3.
          co_return u"tok-%1"_s.arg(refused.size() + 1);
        });
    // Left empty, this set refuses any token, which is what the other three cases need.
    QSet<QString> accepted;
    if (renewal == u"accepted")
      accepted = {u"tok-2"_s, u"tok-3"_s};
    // Held by reference, so the change to the set further down takes effect on the running server.
    rig.world.setAuthorizer([&accepted](const QByteArray& t) { return accepted.contains(t); });
    rig.client->start();

    // The refusal of tok-1 asks for one renewal at once; no back-off is waited for.
    QVERIFY(rig.server.waitUntil([&] { return !refused.isEmpty(); }, kWaitMs));
    QCOMPARE(refused.first(), u"tok-1"_s);
    if (renewal == u"accepted") {
      QVERIFY(rig.waitOnline());
      // The refused token was offered once, and the renewed one followed on a second socket.
      QCOMPARE(rig.world.authTokens(), (QStringList{u"tok-1"_s, u"tok-2"_s}));
      // A renewal that succeeds leaves no failed attempt behind.
      QCOMPARE(rig.client->attempts(), 0);
      QCOMPARE(refused.size(), 1);
      // Refused again later, on a link that was up: renewed again at once.
      accepted = {u"tok-3"_s};
      rig.server.dropWebSockets();
      // The drop itself is an ordinary loss of the link, so it goes through the back-off. The
      // renewal starts when the token is refused on the next connect.
      QVERIFY(rig.waitBackoff());
      rig.clock.advance(rig.client->reconnectDelayMs()); // the plain token: tok-1, refused
      QVERIFY(rig.server.waitUntil([&] { return refused.size() == 2; }, kWaitMs));
      QCOMPARE(refused.at(1), u"tok-1"_s);
      QVERIFY(rig.waitOnline());
      QCOMPARE(rig.world.authTokens().constLast(), u"tok-3"_s);
      return;
    }
    if (renewal == u"signed out") {
      // Nothing more: the window is signed out and its repository goes.
      QTest::qWait(200);
      // Two minutes is beyond the longest back-off of just under 31 seconds, so a scheduled retry
      // would have fired. The real waits around it give a socket time to appear.
      rig.clock.advance(120'000);
      QTest::qWait(100);
      QCOMPARE(rig.server.webSocketHistory().size(), 1);
      QCOMPARE(rig.client->reconnectDelayMs(), -1);
      QCOMPARE(rig.client->currentStatus(), ConnectionStatus::Connecting);
      QCOMPARE(refused.size(), 1);
      return;
    }
    // The renewed token refused too, or no renewal: the back-off runs, and the connect after
    // it renews again rather than offering the refused token.
    QVERIFY(rig.waitBackoff());
    // The first delay is that of a first failure: the refusal and the renewal after it together
    // take one step of the back-off.
    const qint64 delay = rig.client->reconnectDelayMs();
    QVERIFY2(delay >= 1000 && delay <= 1999, qPrintable(QString::number(delay)));
    const int sockets = int(rig.server.webSocketHistory().size());
    // A renewed token was offered on a second socket in one case. With no renewal there was
    // nothing to offer and the first socket stays the only one.
    QCOMPARE(sockets, renewal == u"refused again" ? 2 : 1);
    QCOMPARE(refused.size(), 1);
    rig.clock.advance(delay);
    QVERIFY(rig.server.waitUntil([&] { return refused.size() == 2; }, kWaitMs));
    // The renewal is asked to replace the last token the server refused. That is tok-2 if one was
    // issued, and still tok-1 if the refresh failed.
    QCOMPARE(refused.at(1), renewal == u"refused again" ? u"tok-2"_s : u"tok-1"_s);
    QVERIFY(rig.waitBackoff());
    // The second failure is on the next step, 2 seconds or more, so renewals do not reset the
    // back-off.
    QVERIFY(rig.client->reconnectDelayMs() >= 2000);
    // The token source would still answer tok-1, so the client has to remember that it was
    // refused.
    QCOMPARE(rig.world.authTokens().count(u"tok-1"_s), 1); // never offered again
  }

  void silence_data()
  {
    QTest::addColumn<bool>("ready");
    QTest::addColumn<bool>("pongs");
    QTest::addColumn<int>("dropTick"); // 0: never within four ticks
    QTest::newRow("pongs keep it alive") << true << true << 0;
    // Two silent heartbeats are tolerated and the third drops the socket.
    QTest::newRow("silent after ready") << true << false << 3;
    // The same limit covers a server that accepts the socket but never answers the auth frame;
    // otherwise the client could hang there.
    QTest::newRow("never ready") << false << false << 3;
  }
  void silence()
  {
    QFETCH(bool, ready);
    QFETCH(bool, pongs);
    QFETCH(int, dropTick);
    Rig rig;
    rig.world.autoReady = ready;
    rig.world.answerPings = pongs;
    rig.client->start();
    QVERIFY(rig.server.waitForFrame([](const QJsonObject& f) { return f["t"] == "auth"; }));
    if (ready)
      QVERIFY(rig.waitOnline());
    for (int tick = 1; tick <= 4; ++tick) {
      // Counted before the clock moves, so that the ping of this tick can be told from earlier
      // ones.
      const int pingsBefore = rig.framesOfType(u"ping"_s);
      rig.clock.advance(RealtimeClient::heartbeatMs);
      if (tick == dropTick) {
        // Checked without waiting: the drop happens inside the tick itself and needs no answer
        // from the server.
        QVERIFY(!rig.client->hasSocket());
        QCOMPARE(rig.client->currentStatus(), ConnectionStatus::Connecting);
        // A silent link is treated as a lost one, so a reconnect is already scheduled.
        QVERIFY(rig.client->reconnectDelayMs() >= 1000);
        return;
      }
      QVERIFY2(rig.client->hasSocket(), qPrintable(u"tick %1"_s.arg(tick)));
      if (ready) {
        QVERIFY(rig.server.waitUntil([&] { return rig.framesOfType(u"ping"_s) > pingsBefore; },
                                     kWaitMs));
        if (pongs) {
          // The clock stands still while the pong travels, so the pong is stamped with exactly
          // this time. Without waiting for it, the next tick could come first and count as
          // silence.
          const qint64 sent = rig.clock.monotonicMs();
          QVERIFY(
              rig.server.waitUntil([&] { return rig.client->lastFrameAtMs() == sent; }, kWaitMs));
        }
      } else {
        QCOMPARE(rig.framesOfType(u"ping"_s), 0); // dropped: not online
      }
    }
    // The rows that expect a drop have returned inside the loop, so just the row with 0 gets this
    // far.
    QCOMPARE(dropTick, 0);
  }

  void pongsAndPageActiveStayInside()
  {
    Rig rig;
    rig.client->start();
    QVERIFY(rig.waitOnline());
    rig.server.sendFrame({{"t", "pong"}});
    rig.server.sendFrame({{"t", "page.active"}, {"machine", "other"}, {"page", "p"}});
    // Sent last on purpose. Frames keep their order, so once this one is passed on the two before
    // it have been handled.
    rig.server.sendFrame({{"t", "evt"}, {"room", 1}});
    // The two frames are ready and evt. A pong or page.active passed on would show up in the list
    // compared below.
    QVERIFY(rig.server.waitUntil([&] { return rig.frames.size() == 2; }, kWaitMs));
    QCOMPARE(rig.types(), (QStringList{u"ready"_s, u"evt"_s}));
  }

  void malformedFramesKeepTheLink()
  {
    Rig rig;
    rig.client->start();
    QVERIFY(rig.waitOnline());
    // Moves the clock off zero, so that the arrival of the bad frames shows in the liveness time.
    rig.clock.advance(10'000);
    rig.server.sendText(u"not json"_s);
    rig.server.sendText(u"[1, 2]"_s);
    // Text that cannot be used still proves that the server is alive, so it counts against
    // silence.
    QVERIFY(rig.server.waitUntil([&] { return rig.client->lastFrameAtMs() == 10'000; }, kWaitMs));
    // A good frame after the bad ones shows that reading goes on. With ready before it, the list
    // then holds two.
    rig.server.sendFrame({{"t", "poll"}, {"poll", 3}});
    QVERIFY(rig.server.waitUntil([&] { return rig.frames.size() == 2; }, kWaitMs));
    QCOMPARE(rig.frames.last().value("poll").toInt(), 3);
    QVERIFY(rig.client->hasSocket());
    QCOMPARE(rig.server.webSocketHistory().size(), 1);
  }

  void pageActive_data()
  {
    QTest::addColumn<bool>("afterReady");
    QTest::addColumn<QJsonObject>("frame");
    QTest::addColumn<bool>("standsDown");
    // The page of another tab or window on this machine, since the ready frame names machine-1.
    const QJsonObject same{{"t", "page.active"}, {"machine", "machine-1"}, {"page", "p2"}};
    QTest::newRow("same machine") << true << same << true;
    // Before ready the client does not know its own machine name, so there is nothing to compare
    // the frame with.
    QTest::newRow("before ready") << false << same << false;
    QJsonObject other = same;
    other["machine"] = "machine-2";
    QTest::newRow("other machine") << true << other << false;
    QJsonObject noPage = same;
    noPage.remove("page");
    // Without a page the frame does not say what became active, and the link stays. A null page is
    // treated the same way.
    QTest::newRow("no page") << true << noPage << false;
    QJsonObject nullPage = same;
    nullPage["page"] = QJsonValue::Null;
    QTest::newRow("null page") << true << nullPage << false;
  }
  void pageActive()
  {
    QFETCH(bool, afterReady);
    QFETCH(QJsonObject, frame);
    QFETCH(bool, standsDown);
    Rig rig;
    rig.world.autoReady = afterReady;
    QSignalSpy standby(rig.client.get(), &RealtimeClient::standbyChanged);
    rig.client->start();
    QVERIFY(rig.server.waitForFrame([](const QJsonObject& f) { return f["t"] == "auth"; }));
    if (afterReady)
      QVERIFY(rig.waitOnline());
    rig.clock.advance(1); // the frame's arrival moves the liveness time to 1
    rig.server.sendFrame(frame);
    if (standsDown) {
      // Seen from the server: the socket is really closed and not just forgotten by the client.
      QVERIFY(rig.server.waitUntil([&] { return rig.server.webSocketCount() == 0; }, kWaitMs));
      QVERIFY(rig.client->standby());
      QCOMPARE(standby.size(), 1);
      QVERIFY(!rig.client->hasSocket());
      // Standing down is not a failure, so no reconnect is scheduled.
      QCOMPARE(rig.client->reconnectDelayMs(), -1);
      QCOMPARE(rig.client->currentStatus(), ConnectionStatus::Connecting);
      // Nothing brings it back but activate().
      rig.client->resume();
      rig.client->reconnectNow();
      // Long enough for a back-off started by the two calls above to fall due.
      rig.clock.advance(120'000);
      QCOMPARE(rig.server.webSocketHistory().size(), 1);
      rig.client->activate();
      QVERIFY(rig.waitOnline()); // at once: no back-off
      QCOMPARE(rig.server.webSocketHistory().size(), 2);
      QCOMPARE(rig.client->attempts(), 0);
      QVERIFY(!rig.client->standby());
    } else {
      // The liveness time shows that the frame has arrived. Without this wait the checks below
      // would pass before the client had seen it.
      QVERIFY(rig.server.waitUntil([&] { return rig.client->lastFrameAtMs() == 1; }, kWaitMs));
      QVERIFY(!rig.client->standby());
      QVERIFY(rig.client->hasSocket());
      QCOMPARE(standby.size(), 0);
    }
  }

  void resumeProbe_data()
  {
    QTest::addColumn<bool>("pongs");
    QTest::newRow("answered") << true;
    QTest::newRow("silent") << false;
  }
  void resumeProbe()
  {
    QFETCH(bool, pongs);
    Rig rig;
    rig.world.answerPings = pongs;
    rig.client->start();
    QVERIFY(rig.waitOnline());
    rig.clock.advance(1); // any frame from now on moves the liveness time to 1
    // On a link that looks healthy this sends a ping instead of reconnecting, and the answer
    // decides whether the socket is kept.
    rig.client->resume();
    QVERIFY(rig.server.waitForFrame([](const QJsonObject& f) { return f["t"] == "ping"; }));
    if (pongs)
      QVERIFY(rig.server.waitUntil([&] { return rig.client->lastFrameAtMs() == 1; }, kWaitMs));
    // Ends the time allowed for an answer. It is the arrival of any frame since the probe that
    // saves the socket.
    rig.clock.advance(RealtimeClient::probeMs);
    if (pongs) {
      QCOMPARE(rig.server.webSocketHistory().size(), 1);
      QVERIFY(rig.client->hasSocket());
    } else {
      // Rebuilt at once, without waiting for a back-off.
      QVERIFY(
          rig.server.waitUntil([&] { return rig.server.webSocketHistory().size() == 2; }, kWaitMs));
      QVERIFY(rig.waitOnline());
      // The rebuild is not counted as a failed attempt, so a later loss starts at the shortest
      // delay.
      QCOMPARE(rig.client->attempts(), 0);
    }
  }

  // Several ways to connect overlap while their token requests are still open. However they are
  // ordered, one socket may result.
  void oneSocketWhateverTheOrder()
  {
    // Declared before the rig, because the rig's token source refers to both of these until it is
    // destroyed.
    Gate gate;
    int asked = 0;
    Rig rig([&gate, &asked]() -> QCoro::Task<std::optional<QString>> {
      ++asked;
      // Suspends each request until the gate opens, which keeps all of them pending at the same
      // time.
      co_await qCoro(&gate, &Gate::opened);
      co_return u"tok-1"_s;
    });
    rig.client->start();
    rig.client->reconnectNow();
    rig.client->resume();
    rig.client->standDown();
    rig.client->activate();
    rig.client->reconnectNow();
    // At least two requests have to be waiting, or the test would not show any overlap.
    QVERIFY(asked >= 2);
    // All waiting requests go on with a token now. Those that were overtaken have to notice it and
    // open nothing.
    gate.open();
    QVERIFY(rig.waitOnline());
    // A back-off connect falling due meanwhile finds the socket and does nothing.
    rig.clock.advance(60'000);
    rig.client->resume();
    QVERIFY(rig.server.waitForFrame([](const QJsonObject& f) { return f["t"] == "ping"; }));
    // The pong carries the new time, which proves that the one socket left is alive in both
    // directions.
    QVERIFY(rig.server.waitUntil([&] { return rig.client->lastFrameAtMs() == 60'000; }, kWaitMs));
    QCOMPARE(rig.server.webSocketHistory().size(), 1);
    QCOMPARE(rig.server.webSocketCount(), 1);
  }

  void reconnectNowReplacesTheSocket()
  {
    Rig rig;
    rig.client->start();
    QVERIFY(rig.waitOnline());
    // The link is healthy here and is replaced all the same, without a probe first.
    rig.client->reconnectNow();
    QVERIFY(
        rig.server.waitUntil([&] { return rig.server.webSocketHistory().size() == 2; }, kWaitMs));
    QVERIFY(rig.waitOnline());
    // The old socket closes on its own time at the server, so the count may be 2 for a moment.
    QVERIFY(rig.server.waitUntil([&] { return rig.server.webSocketCount() == 1; }, kWaitMs));
    rig.clock.advance(60'000); // the back-off of the dropped socket finds the new one
    QCOMPARE(rig.server.webSocketHistory().size(), 2);
  }

  void closeEndsEverything()
  {
    Rig rig;
    rig.client->start();
    QVERIFY(rig.waitOnline());
    // Attached after going online, so it sees nothing but the end.
    QSignalSpy ended(rig.client.get(), &RealtimeClient::ended);
    const qsizetype statusesBefore = rig.statuses.size();
    rig.client->close();
    QCOMPARE(ended.size(), 1);
    QVERIFY(rig.server.waitUntil([&] { return rig.server.webSocketCount() == 0; }, kWaitMs));
    // After close() none of the ways back works, not even start(). A client that has been closed
    // cannot be used again.
    rig.client->reconnectNow();
    rig.client->resume();
    rig.client->start();
    rig.clock.advance(120'000);
    QCOMPARE(rig.server.webSocketHistory().size(), 1);
    // close() reports no change of status; listeners learn of it through ended().
    QCOMPARE(rig.statuses.size(), statusesBefore);
    QCOMPARE(rig.client->reconnectDelayMs(), -1);
  }

  void bannerGrace_data()
  {
    QTest::addColumn<int>("downMs");
    QTest::addColumn<bool>("showsConnecting");
    QTest::newRow("2 s") << 2000 << false;
    QTest::newRow("3 s") << 3000 << true;
  }
  void bannerGrace()
  {
    QFETCH(int, downMs);
    QFETCH(bool, showsConnecting);
    Rig rig;
    rig.client->start();
    // Built while the client is still connecting, which is what makes the check of the first value
    // meaningful.
    ConnectionState state(rig.client.get(), rig.clock);
    QList<ConnectionStatus> shown;
    connect(&state, &ConnectionState::delivered, this,
            [&](ConnectionStatus s) { shown.append(s); });
    // The client itself is not online yet. A short gap is not shown, so the state begins as Online
    // and gives the client its grace.
    QCOMPARE(state.value(), ConnectionStatus::Online); // at once
    QVERIFY(rig.waitOnline());
    // Lets the grace timer of the start run out, so that it cannot be mistaken for the one begun
    // by the drop below.
    rig.clock.advance(3000); // the start's grace ends while online
    QVERIFY(shown.isEmpty());

    rig.server.dropWebSockets();
    QVERIFY(rig.waitBackoff());
    // The first back-off is at most 1999 ms, so the reconnect falls due within this step even in
    // the 2 s row. Real socket traffic has had no chance to run.
    rig.clock.advance(downMs - 1); // the back-off connect falls due; the socket is not up yet
    QVERIFY(shown.isEmpty());
    // The grace is 3000 ms: at 2999 nothing is shown and this last millisecond brings Connecting.
    // In the 2 s row the grace has not ended.
    rig.clock.advance(1);
    if (showsConnecting)
      QCOMPARE(shown, QList<ConnectionStatus>{ConnectionStatus::Connecting});
    else
      QVERIFY(shown.isEmpty());
    QVERIFY(rig.waitOnline());
    // Gives a late timer the chance to fire. A grace that was not cancelled on reconnecting would
    // show Connecting here.
    rig.clock.advance(10'000);
    if (showsConnecting)
      QCOMPARE(shown,
               (QList<ConnectionStatus>{ConnectionStatus::Connecting, ConnectionStatus::Online}));
    else
      QVERIFY(shown.isEmpty());
    QCOMPARE(state.value(), ConnectionStatus::Online);
  }

  void bannerWithoutClient()
  {
    FakeClock clock;
    // Without a client there is no status to report, so the state has no value instead of claiming
    // to be online or connecting.
    ConnectionState state(nullptr, clock);
    QVERIFY(!state.hasValue());
  }
};

QTEST_GUILESS_MAIN(TestRealtime)
#include "tst_realtime.moc"
