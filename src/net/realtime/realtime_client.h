#pragma once

// RealtimeClient: the account's one websocket to the server's realtime endpoint (`/rt`).
//
//   RealtimeClient rt([&](const QJsonObject& f, const QByteArray& text) { repo.enqueue(f, text); },
//                     server, token, clock);
//   rt.start();                                   // connect, authenticate, heartbeat
//   rt.send(QJsonObject{{"t", "typing"}, {"room", 12}}); // dropped unless online
//   connect(&rt, &RealtimeClient::status, ...);   // every status set, repeats included
//   rt.close();                                   // for good
//
// - The first frame on every socket is {"t":"auth","token":...}; the token never travels in
//   the address or a header. "ready" makes the link online.
// - A heartbeat pings every 30 s; a link silent for more than 75 s at a tick is dropped.
// - A lost link is rebuilt after 1, 2, 4, 8, 16, then 30 s, each plus 0-999 ms of jitter,
//   without limit; "ready" starts the count again.
// - A socket the server closes for its token (4401) asks the token renewal for a new token
//   and connects again at once. When the renewed token is refused as well, the back-off runs
//   and every later connect renews again until a link is up. A renewal that gives none
//   (the refresh was refused: signed out) stops the client like a token source that gives none.
// - "page.active" for this machine from another page stands the window down: the link closes
//   and `standby` stays true until activate().
// - At most one socket is open or opening at any time, whatever the order of back-off
//   timers, resume probes and explicit reconnects.
// - Timers run on the given Clock.

#include "base/clock.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QWebSocket;

namespace quorel {

enum class ConnectionStatus
{
  Connecting,
  Online,
};

/// "ConnectionStatus.connecting" or "ConnectionStatus.online".
QString toText(ConnectionStatus status);

class RealtimeClient : public QObject
{
  Q_OBJECT
  Q_PROPERTY(bool standby READ standby NOTIFY standbyChanged)

public:
  /// Receives every incoming frame except "pong" and "page.active".
  using FrameHandler = std::function<void(const QJsonObject&)>;
  /// The same, with the frame's UTF-8 text as received.
  using FrameTextHandler = std::function<void(const QJsonObject& frame, const QByteArray& text)>;
  /// Yields the access token to authenticate with; none when signed out.
  using TokenSource = std::function<QCoro::Task<std::optional<QString>>()>;
  /// Yields a new access token in place of `refused`, which the server refused; none when
  /// signed out.
  using TokenRenewal = std::function<QCoro::Task<std::optional<QString>>(QString refused)>;

  /// The close code of a socket whose token the server refused.
  static constexpr int tokenRefusedCode = 4401;

  /// `server` is the session's address ("https://host[:port]", no trailing slash). Nothing
  /// connects before start().
  RealtimeClient(FrameHandler onFrame, QString server, TokenSource token, Clock& clock,
                 QObject* parent = nullptr);
  RealtimeClient(FrameTextHandler onFrame, QString server, TokenSource token, Clock& clock,
                 QObject* parent = nullptr);
  ~RealtimeClient() override;

  /// The realtime endpoint of a server address: "http" at its start becomes "ws", then "/rt".
  static QUrl endpointFor(const QString& server);
  QUrl endpoint() const { return endpointFor(server_); }

  /// How to replace a refused token; without one a refused socket only backs off.
  void setTokenRenewal(TokenRenewal renew) { renew_ = std::move(renew); }

  void start();
  /// Writes the frame while online; otherwise drops it without a word.
  void send(const QJsonObject& frame);
  /// Closes the link and connects no more until resume().
  void pause();
  /// Ends a pause, or probes a link that claims to be online (a ping, checked after 5 s).
  void resume();
  /// Drops the link and connects again at once.
  void reconnectNow();
  /// Stands down for another page of this machine: `standby` true, then pause().
  void standDown();
  /// Takes the window back: `standby` false, then resume().
  void activate();
  /// Shuts the client down for good; status() listeners get ended().
  void close();

  ConnectionStatus currentStatus() const { return status_; }
  bool standby() const { return standby_; }
  /// The machine identity from the last "ready" frame; empty when none.
  QString machine() const { return machine_; }
  bool isClosed() const { return closed_; }
  bool isPaused() const { return paused_; }
  /// Failed or lost connections since the last "ready".
  int attempts() const { return attempts_; }
  /// Milliseconds until the pending back-off connect, or -1 when none is pending.
  qint64 reconnectDelayMs() const;
  /// True while a socket is open or opening.
  bool hasSocket() const { return socket_ != nullptr; }
  /// The clock's monotonic time of the last frame (or of the last socket set up).
  qint64 lastFrameAtMs() const { return lastFrameAtMs_; }

  /// The silence after which a heartbeat tick drops the link, and the heartbeat period.
  static constexpr qint64 silenceLimitMs = 75'000;
  static constexpr int heartbeatMs = 30'000;
  static constexpr int probeMs = 5'000;

signals:
  /// Every status set, repeats included.
  void status(quorel::ConnectionStatus status);
  /// The status stream ended (close()).
  void ended();
  void standbyChanged(bool standby);

private:
  void connectNow();
  QCoro::Task<> openSocket(quint64 attempt);
  void onOpened(QWebSocket* socket, const QString& token);
  void onText(const QString& text);
  void onHeartbeat(QWebSocket* socket);
  /// The socket ended or failed: a refusal of its token, or a lost link.
  void onEnded(QWebSocket* socket);
  /// The link of `socket` (or none) is lost: clear it and, unless paused, back off.
  void scheduleReconnect(QWebSocket* socket);
  void setStatus(ConnectionStatus status);
  /// Forgets the current socket (its late signals change nothing) and closes it.
  void dropSocket(bool abort);
  void noteFrame();

  FrameTextHandler onFrame_;
  QString server_;
  TokenSource token_;
  TokenRenewal renew_;
  Clock& clock_;

  ConnectionStatus status_ = ConnectionStatus::Connecting;
  bool ended_ = false;
  bool closed_ = false;
  bool paused_ = false;
  bool standby_ = false;
  int attempts_ = 0;
  qint64 lastFrameAtMs_ = 0;
  quint64 framesSeen_ = 0;
  QString machine_;

  QWebSocket* socket_ = nullptr;
  // The connect that is waiting for its token, if any; a newer attempt number retires it.
  quint64 attempt_ = 0;
  bool tokenPending_ = false;
  // The token the current socket authenticated with, and whether it came from a renewal.
  QString socketToken_;
  bool socketRenewed_ = false;
  // Set by a refusal: the next connect renews this token instead of asking the token source.
  std::optional<QString> refusedToken_;
  std::unique_ptr<ClockTimer> heartbeat_;
  QWebSocket* heartbeatSocket_ = nullptr;
  std::unique_ptr<ClockTimer> backoff_;
  std::unique_ptr<ClockTimer> probe_;
  quint64 probeFrames_ = 0;
};

} // namespace quorel

Q_DECLARE_METATYPE(quorel::ConnectionStatus)
