/*
 * Keeps one websocket authenticated and alive in a cycle: connectNow takes an attempt number,
 * openSocket waits for a token and opens the socket, and a loss noticed by a socket signal or the
 * heartbeat goes through scheduleReconnect to the back-off timer, which calls connectNow again.
 * The attempt number retires a token wait that a pause, a close or a newer connect has overtaken,
 * and comparison with socket_ retires late socket signals. The status becomes Online when the
 * server's ready frame arrives, not when the socket opens. A pause blocks connectNow until resume,
 * while close is final.
 */
#include "net/realtime/realtime_client.h"

#include "base/log.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QWebSocket>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

QString toText(ConnectionStatus status)
{
  return status == ConnectionStatus::Online ? u"ConnectionStatus.online"_s
                                            : u"ConnectionStatus.connecting"_s;
}

RealtimeClient::RealtimeClient(FrameHandler onFrame, QString server, TokenSource token,
                               Clock& clock, QObject* parent)
    : RealtimeClient(FrameTextHandler([onFrame = std::move(onFrame)](const QJsonObject& frame,
                                                                     const QByteArray&) {
                       if (onFrame)
                         onFrame(frame);
                     }),
                     std::move(server), std::move(token), clock, parent)
{}

RealtimeClient::RealtimeClient(FrameTextHandler onFrame, QString server, TokenSource token,
                               Clock& clock, QObject* parent)
    : QObject(parent)
    , onFrame_(std::move(onFrame))
    , server_(std::move(server))
    , token_(std::move(token))
    , clock_(clock)
    , lastFrameAtMs_(clock.monotonicMs())
    , heartbeat_(clock.createTimer())
    , backoff_(clock.createTimer())
    , probe_(clock.createTimer())
{
  heartbeat_->setSingleShot(false);
  connect(heartbeat_.get(), &ClockTimer::timeout, this, [this] { onHeartbeat(heartbeatSocket_); });
  backoff_->setSingleShot(true);
  connect(backoff_.get(), &ClockTimer::timeout, this, &RealtimeClient::connectNow);
  probe_->setSingleShot(true);
  connect(probe_.get(), &ClockTimer::timeout, this, [this] {
    if (!closed_ && !paused_ && status_ == ConnectionStatus::Online && framesSeen_ == probeFrames_)
      reconnectNow();
  });
}

// Unlike close(), this emits no ended() and aborts the socket instead of starting a closing
// handshake.
RealtimeClient::~RealtimeClient()
{
  closed_ = true;
  ended_ = true;
  ++attempt_;
  dropSocket(true);
}

QUrl RealtimeClient::endpointFor(const QString& server)
{
  // Only the leading "http" is replaced, so an "https" server keeps its "s" and gets a "wss"
  // address.
  static const QRegularExpression scheme(u"^http"_s);
  QString address = server;
  const QRegularExpressionMatch m = scheme.match(address);
  if (m.hasMatch())
    address.replace(m.capturedStart(), m.capturedLength(), u"ws"_s);
  return QUrl(address + u"/rt"_s);
}

qint64 RealtimeClient::reconnectDelayMs() const
{
  return backoff_->remainingMs();
}

void RealtimeClient::start()
{
  connectNow();
}

void RealtimeClient::send(const QJsonObject& frame)
{
  if (status_ != ConnectionStatus::Online || !socket_)
    return;
  socket_->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

void RealtimeClient::connectNow()
{
  // A token wait counts as a connection under way, so a back-off timeout or a resume during it
  // cannot lead to a second socket.
  if (closed_ || paused_ || socket_ || tokenPending_)
    return;
  setStatus(ConnectionStatus::Connecting);
  tokenPending_ = true;
  openSocket(++attempt_);
}

QCoro::Task<> RealtimeClient::openSocket(quint64 attempt)
{
  QPointer<RealtimeClient> self(this);
  // A refused token is replaced through the renewal rather than asked for again.
  const bool renewing = refusedToken_.has_value() && bool(renew_);
  // Copies: the functions' captures must outlive the wait even if this client does not.
  const TokenSource source = token_;
  const TokenRenewal renew = renew_;
  const QString refused = refusedToken_.value_or(QString());
  std::optional<QString> token;
  bool failed = false;
  try {
    if (renewing)
      token = co_await renew(refused);
    else
      token = co_await source();
  } catch (const std::exception& e) {
    failed = true;
    logFailure(u"realtime token failed: ", QString::fromUtf8(e.what()));
  } catch (...) {
    failed = true;
  }
  // Retired meanwhile (paused, closed, or a newer connect took over): touch nothing more.
  if (!self || self->attempt_ != attempt)
    co_return;
  // Cleared only after the attempt check, because a retired wait must not reset a flag that now
  // belongs to a newer connect.
  tokenPending_ = false;
  if (closed_ || paused_)
    co_return;
  if (failed) {
    // No socket exists yet, so null equals socket_ and passes the check in scheduleReconnect.
    scheduleReconnect(nullptr);
    co_return;
  }
  if (!token)
    co_return; // signed out: stay connecting, schedule nothing
  // The refused token is kept until a renewal has yielded a new one, so after a renewal that
  // throws the next connect renews again.
  if (renewing)
    refusedToken_.reset();

  auto* ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  socket_ = ws;
  socketToken_ = *token;
  socketRenewed_ = renewing;
  connect(ws, &QWebSocket::connected, this, [this, ws, t = *token] {
    if (ws == socket_)
      onOpened(ws, t);
  });
  connect(ws, &QWebSocket::textMessageReceived, this, [this, ws](const QString& text) {
    if (ws == socket_)
      onText(text);
  });
  connect(ws, &QWebSocket::binaryMessageReceived, this, [this, ws] {
    if (ws != socket_)
      return;
    noteFrame();
    logFailure(u"realtime frame failed: ", u"not a text frame"_s);
  });
  // One failure can raise both signals. The first to arrive makes onEnded clear socket_, so the
  // second changes nothing.
  connect(ws, &QWebSocket::disconnected, this, [this, ws] { onEnded(ws); });
  connect(ws, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
          [this, ws] { onEnded(ws); });
  ws->open(endpoint());
}

void RealtimeClient::onEnded(QWebSocket* socket)
{
  if (closed_ || socket != socket_)
    return;
  if (int(socket->closeCode()) != tokenRefusedCode) {
    scheduleReconnect(socket);
    return;
  }
  // Refused for its token: the next connect renews it. Once at once; a renewed token that is
  // refused as well waits out the back-off first.
  refusedToken_ = socketToken_;
  if (!renew_ || socketRenewed_) {
    scheduleReconnect(socket);
    return;
  }
  dropSocket(true);
  setStatus(ConnectionStatus::Connecting);
  if (!paused_)
    connectNow();
}

void RealtimeClient::onOpened(QWebSocket* socket, const QString& token)
{
  // Written straight to the socket, because send() drops everything until the ready frame has set
  // the status to Online.
  socket->sendTextMessage(
      QString::fromUtf8(QJsonDocument(QJsonObject{{u"t"_s, u"auth"_s}, {u"token"_s, token}})
                            .toJson(QJsonDocument::Compact)));
  // Opening counts as a sign of life. Without this the silence would be measured from the previous
  // link's last frame, and the first tick could drop a fresh socket.
  lastFrameAtMs_ = clock_.monotonicMs();
  heartbeatSocket_ = socket;
  heartbeat_->start(heartbeatMs);
}

// Pongs, binary messages and unparsable text are counted too, since each shows that the link is
// alive, both to the heartbeat and to the resume probe.
void RealtimeClient::noteFrame()
{
  lastFrameAtMs_ = clock_.monotonicMs();
  ++framesSeen_;
}

void RealtimeClient::onText(const QString& text)
{
  noteFrame();
  QJsonParseError error{};
  const QByteArray utf8 = text.toUtf8();
  const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
  if (!doc.isObject()) {
    logFailure(u"realtime frame failed: ", error.error != QJsonParseError::NoError
                                               ? error.errorString()
                                               : u"not a JSON object"_s);
    return;
  }
  const QJsonObject frame = doc.object();
  const QString type = frame.value(u"t").toString();
  if (type == u"pong")
    return;
  if (type == u"page.active") {
    const QJsonValue page = frame.value(u"page");
    // While no ready frame has given a machine identity, nothing matches; otherwise a frame
    // without "machine" would equal the empty machine_ and stand the window down.
    if (!machine_.isEmpty() && frame.value(u"machine").toString() == machine_ &&
        frame.value(u"machine").isString() && !page.isUndefined() && !page.isNull())
      standDown();
    return;
  }
  if (type == u"ready") {
    const QJsonValue m = frame.value(u"machine");
    machine_ = m.isString() ? m.toString() : QString();
    // Reset here rather than on opening, so a server that accepts sockets but never gets as far as
    // ready still meets growing delays.
    attempts_ = 0;
    refusedToken_.reset();
    socketRenewed_ = false;
    setStatus(ConnectionStatus::Online);
  }
  if (onFrame_)
    onFrame_(frame, utf8);
}

void RealtimeClient::onHeartbeat(QWebSocket* socket)
{
  if (closed_ || socket != socket_ || !socket)
    return;
  // Silence is judged only at ticks: a socket that hears nothing after opening passes at 30 s and
  // 60 s and is dropped at 90 s. This also covers a link that never becomes ready, for which
  // send() drops the ping.
  if (clock_.monotonicMs() - lastFrameAtMs_ <= silenceLimitMs)
    send(QJsonObject{{u"t"_s, u"ping"_s}});
  else
    scheduleReconnect(socket);
}

void RealtimeClient::scheduleReconnect(QWebSocket* socket)
{
  if (closed_ || socket != socket_)
    return;
  dropSocket(true);
  setStatus(ConnectionStatus::Connecting);
  if (paused_)
    return;
  const int n = attempts_;
  // With n = 0 the base is 1 s, with n = 3 it is 8 s, and from n = 5 on the shift gives 32, cut to
  // 30. Capping n also keeps the shift in range while attempts_ goes on growing.
  const int baseSeconds = std::min(1 << std::min(n, 5), 30);
  const int jitterMs = int(QRandomGenerator::global()->bounded(1000));
  attempts_ = n + 1;
  backoff_->start(baseSeconds * 1000 + jitterMs);
}

void RealtimeClient::dropSocket(bool abort)
{
  heartbeat_->stop();
  heartbeatSocket_ = nullptr;
  // socket_ is cleared and the signals are disconnected before the socket is shut, since shutting
  // it can raise disconnected, which would otherwise come back as a lost link. Deletion is
  // deferred because the call may come from one of the socket's own signals.
  QWebSocket* ws = std::exchange(socket_, nullptr);
  if (!ws)
    return;
  ws->disconnect(this);
  if (abort)
    ws->abort();
  else
    ws->close();
  ws->deleteLater();
}

void RealtimeClient::pause()
{
  if (paused_ || closed_)
    return;
  paused_ = true;
  ++attempt_; // a connect waiting for its token gives up
  tokenPending_ = false;
  backoff_->stop();
  probe_->stop();
  dropSocket(false);
  setStatus(ConnectionStatus::Connecting);
}

void RealtimeClient::resume()
{
  if (closed_ || standby_)
    return;
  if (paused_) {
    paused_ = false;
    attempts_ = 0;
    connectNow();
    return;
  }
  if (status_ == ConnectionStatus::Online) {
    // Any frame within the next 5 s changes framesSeen_. If the count is still the same when the
    // probe fires, the link is taken for dead and reconnectNow runs.
    probeFrames_ = framesSeen_;
    send(QJsonObject{{u"t"_s, u"ping"_s}});
    probe_->start(probeMs);
  }
}

void RealtimeClient::reconnectNow()
{
  if (closed_ || standby_)
    return;
  // This also arms the back-off timer. When it fires later, connectNow returns if a socket or a
  // token wait exists by then.
  if (socket_)
    scheduleReconnect(socket_);
  tokenPending_ = false; // a connect waiting for its token is replaced by this one
  attempts_ = 0;
  connectNow();
}

void RealtimeClient::standDown()
{
  if (closed_)
    return;
  if (!standby_) {
    standby_ = true;
    emit standbyChanged(true);
    pause();
  }
}

void RealtimeClient::activate()
{
  if (closed_)
    return;
  if (standby_) {
    // Must be cleared before resume(), which returns at once during standby.
    standby_ = false;
    emit standbyChanged(false);
    resume();
  }
}

void RealtimeClient::close()
{
  if (closed_)
    return;
  closed_ = true;
  ++attempt_;
  tokenPending_ = false;
  backoff_->stop();
  probe_->stop();
  dropSocket(false);
  if (!ended_) {
    ended_ = true;
    emit ended();
  }
}

void RealtimeClient::setStatus(ConnectionStatus status)
{
  status_ = status;
  if (!ended_)
    emit this->status(status);
}

} // namespace quorel
