/*
 * Serves several windows from one shared chat store, taking each request's window from its bearer
 * token and the author from that window's account. A post, edit, deletion or forward is first
 * recorded in chat, then goes through emitEvent, where the fault plan decides how its realtime
 * frame reaches the authenticated sockets. Sockets get on that list through onFrame, and frames
 * held for reordering wait in a list that a later event or flushHeld empties. The HTTP reply does
 * not depend on what happened to the frame.
 */
#include "soak_world.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtWebSockets/QWebSocket>

namespace quorel::test {

namespace {

TestResponse unauthorized()
{
  return TestResponse::error(401, QStringLiteral("unauthorized"), QStringLiteral("Who are you?"));
}

QString compact(const QJsonObject& o)
{
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

SoakWorld::SoakWorld(TestServer& server, FaultPlan& plan)
    : server(server)
    , plan(plan)
    , chat(server, 1)
    , uploads(server)
{
  chat.autoReady = false; // this world answers auth frames itself
  uploads.keepBytes = true;
  uploads.chunk = 4096;
  server.setLogBodyLimit(64 * 1024);
  // A request without a bearer token has no window name and so never counts as offline here.
  plan.unreachable = [this](const TestRequest& r) {
    const QString w = windowOf(r);
    return !w.isEmpty() && offline_.contains(w);
  };
  // Prepended, so the conflict comes ahead of upload faults already in the list.
  plan.arrangeConflict = [this](const TestRequest&) {
    this->uploads.faults.prepend({UploadWorld::Fault::Conflict});
  };
  server.onFrame([this](QWebSocket* socket, const QString& text) { onFrame(socket, text); });
  installRoutes();
}

// Several windows may share an account. A window must be added before it connects: until then its
// requests get 401 and its auth frame aborts the socket.
void SoakWorld::addWindow(const QString& window, qint64 account)
{
  accounts_.insert(window, account);
}

// Built on each call from the current generation, so window "a1" gets "a1.1" at first and "a1.2"
// after one expiry. Window names must not contain a dot, because the readers of the token split at
// the first one.
QString SoakWorld::tokenFor(const QString& window) const
{
  return window + QLatin1Char('.') + QString::number(generation_);
}

// The generation is ignored: "Bearer a1.1" and "Bearer a1.2" both give "a1". Over HTTP an old
// token therefore still works; only onFrame compares generations.
QString SoakWorld::windowOf(const TestRequest& r) const
{
  const QByteArray auth = r.header("Authorization");
  if (!auth.startsWith("Bearer "))
    return {};
  return QString::fromUtf8(auth.mid(7)).section(QLatin1Char('.'), 0, 0);
}

void SoakWorld::setOffline(const QString& window, bool offline)
{
  if (!offline) {
    offline_.remove(window);
    return;
  }
  // Marked offline before the sockets are aborted, so an attempt to reconnect is already turned
  // away in onFrame. Coming back online opens nothing by itself; the window has to connect and
  // authenticate again.
  offline_.insert(window);
  for (const auto& [socket, owner] : std::as_const(sockets_)) {
    if (owner == window && socket)
      socket->abort();
  }
}

void SoakWorld::send(const QJsonObject& frame)
{
  const QString text = compact(frame);
  // Deleted sockets leave null pointers, dropped here. A closed socket may not be deleted yet,
  // hence the state check below. The counter grows per socket: one frame to three windows adds 3.
  sockets_.removeIf([](const auto& s) { return !s.first; });
  for (const auto& [socket, owner] : std::as_const(sockets_)) {
    if (socket->state() == QAbstractSocket::ConnectedState) {
      socket->sendTextMessage(text);
      ++framesSent_;
    }
  }
}

void SoakWorld::flushHeld()
{
  // The list is emptied before sending, so each held frame goes out once, oldest first.
  const QList<QJsonObject> held = std::exchange(held_, {});
  for (const QJsonObject& f : held)
    send(f);
}

void SoakWorld::emitEvent(qint64 room, qint64 seq)
{
  const QJsonObject frame = chat.eventFrame(room, seq);
  switch (plan.nextFrame()) {
  // The new frame is neither sent nor kept, though the change stays in chat; frames held earlier
  // still go out.
  case FaultPlan::Fault::Withhold:
    flushHeld();
    return;
  // Held until an event with another outcome comes. With 5 and 6 held, a normal 7 makes the
  // sockets see 7, 5, 6.
  case FaultPlan::Fault::Reorder:
    held_.append(frame);
    return;
  // The replayed event lies one to three back: seq 10 repeats 8, seq 12 repeats 11. Near the start
  // it is clamped to 1, so seq 1 repeats itself.
  case FaultPlan::Fault::Replay:
    send(frame);
    flushHeld();
    // An earlier event of the room again, as a server replays after a reconnect.
    send(chat.eventFrame(room, std::max<qint64>(1, seq - 1 - (seq % 3))));
    return;
  case FaultPlan::Fault::CloseSocket:
    send(frame);
    flushHeld();
    server.closeWebSockets(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("restart"));
    return;
  case FaultPlan::Fault::DropSocket:
    send(frame);
    flushHeld();
    server.dropWebSockets();
    return;
  case FaultPlan::Fault::ExpireToken:
    send(frame);
    flushHeld();
    // Raised before the sockets close, so a window that asks for a token on reconnecting gets one
    // that onFrame accepts.
    ++generation_;
    // Every socket's token is old now: closed as the server does when a session's token lapses.
    server.closeWebSockets(QWebSocketProtocol::CloseCode(ChatWorld::kTokenRefused),
                           QStringLiteral("token expired"));
    return;
  default:
    send(frame);
    flushHeld();
    return;
  }
}

void SoakWorld::onFrame(QWebSocket* socket, const QString& text)
{
  const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
  if (frame.value("t").toString() != QLatin1String("auth"))
    return;
  const QString token = frame.value("token").toString();
  const QString window = token.section(QLatin1Char('.'), 0, 0);
  // An unknown or offline window sees a bare abort, like a lost network, while an old generation
  // below gets a close code that tells it the token was refused.
  if (!accounts_.contains(window) || offline_.contains(window)) {
    socket->abort();
    return;
  }
  if (token.section(QLatin1Char('.'), 1).toInt() != generation_) {
    socket->close(QWebSocketProtocol::CloseCode(ChatWorld::kTokenRefused),
                  QStringLiteral("unauthorized"));
    return;
  }
  // Listed only after the token is accepted, so send() never reaches an unauthenticated socket.
  // "ready" follows at once, ahead of any event frame.
  sockets_.append({QPointer<QWebSocket>(socket), window});
  socket->sendTextMessage(compact({{"t", "ready"}, {"machine", chat.machine()}}));
}

void SoakWorld::installRoutes()
{
  // Routes added after ChatWorld's win over them.
  server.route("POST", "/api/v1/rooms/<id>/messages", [this](const TestRequest& r) {
    const QString window = windowOf(r);
    if (!accounts_.contains(window))
      return unauthorized();
    const qint64 room = r.params.value("id").toLongLong();
    if (!chat.hasRoom(room))
      return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("No room"));
    const QJsonObject body = r.jsonObject();
    const QString clientId = body.value("client_msg_id").toString();
    if (clientId.isEmpty())
      return TestResponse::error(422, QStringLiteral("invalid"), QStringLiteral("client_msg_id"));
    const QMap<qint64, QJsonObject> messages = chat.messages(room);
    // A repeated client id in the same room returns the message already there, with no second
    // ledger entry or event. This is what makes a retry after a lost reply harmless.
    for (const QJsonObject& m : messages) {
      if (m.value("client_msg_id").toString() == clientId)
        return TestResponse::json(200, m);
    }
    QJsonArray attachments;
    for (const QJsonValue a : body.value("attachment_ids").toArray())
      attachments.append(
          QJsonObject{{"id", a}, {"name", "file.bin"}, {"mime", "application/octet-stream"}});
    const qint64 account = accounts_.value(window);
    QJsonObject fields{{"author_id", account},
                       {"author_name", QStringLiteral("User %1").arg(account)},
                       {"body", body.value("body")},
                       {"client_msg_id", clientId},
                       {"attachments", attachments}};
    if (!attachments.isEmpty())
      fields.insert("kind", "file");
    if (body.value("parent_seq").isDouble())
      fields.insert("parent_seq", body.value("parent_seq"));
    const QJsonObject stored = chat.addMessage(room, fields, false);
    const qint64 seq = stored.value("seq").toInteger();
    // Recorded before the event goes out, so holds() is already true when a window sees the frame.
    ledger_.append({room, seq, clientId, body.value("body").toString(), window});
    posted_.insert(clientId);
    emitEvent(room, seq);
    return TestResponse::json(200, stored);
  });

  const auto change = [this](const TestRequest& r, bool remove) {
    const QString window = windowOf(r);
    if (!accounts_.contains(window))
      return unauthorized();
    const qint64 room = r.params.value("id").toLongLong();
    const qint64 seq = r.params.value("seq").toLongLong();
    // An unknown seq gives an empty object and ends in 404, as does a message already deleted, so
    // a repeated deletion gets 404 too.
    QJsonObject m = chat.messages(room).value(seq);
    if (m.isEmpty() || m.value("deleted").toBool())
      return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("No message"));
    if (m.value("author_id").toInteger() != accounts_.value(window))
      return TestResponse::error(403, QStringLiteral("forbidden"), QStringLiteral("Not yours"));
    // Deletion empties the body and attachments but keeps the other fields, client_msg_id among
    // them.
    if (remove) {
      m.insert("deleted", true);
      m.insert("body", "");
      m.insert("attachments", QJsonArray{});
    } else {
      m.insert("body", r.jsonObject().value("body"));
      m.insert("edited_at", "2024-05-02T10:00:00.000Z");
    }
    // The message keeps its own seq; the event is sent under the number addEvent returns.
    emitEvent(room, chat.addEvent(room, QStringLiteral("message.updated"), m, false));
    return TestResponse::json(200, m);
  };
  // Both handlers hold a copy of the lambda, since the local one ends with installRoutes.
  server.route("PATCH", "/api/v1/rooms/<id>/messages/<seq>",
               [change](const TestRequest& r) { return change(r, false); });
  server.route("DELETE", "/api/v1/rooms/<id>/messages/<seq>",
               [change](const TestRequest& r) { return change(r, true); });

  server.route("POST", "/api/v1/messages/forward", [this](const TestRequest& r) {
    const QString window = windowOf(r);
    if (!accounts_.contains(window))
      return unauthorized();
    const QJsonObject body = r.jsonObject();
    // The same forward again (its reply was lost) changes nothing.
    const QString clientId = body.value("client_msg_id").toString();
    if (!clientId.isEmpty() && forwardIds_.contains(clientId))
      return TestResponse::json(200, QJsonObject{});
    if (!clientId.isEmpty())
      forwardIds_.insert(clientId);
    const qint64 from = body.value("from_room").toInteger();
    const qint64 account = accounts_.value(window);
    // Unknown rooms and missing or deleted messages are skipped without an error. Two rooms and
    // three seqs give up to six messages, each with its own event.
    for (const QJsonValue to : body.value("to_rooms").toArray()) {
      if (!chat.hasRoom(to.toInteger()))
        continue;
      for (const QJsonValue s : body.value("seqs").toArray()) {
        const QJsonObject original = chat.messages(from).value(s.toInteger());
        if (original.isEmpty() || original.value("deleted").toBool())
          continue;
        // Copies get server-made client ids ("fwd-1", "fwd-2") and stay out of the ledger, which
        // lists posts only.
        const QJsonObject stored =
            chat.addMessage(to.toInteger(),
                            {{"author_id", account},
                             {"author_name", QStringLiteral("User %1").arg(account)},
                             {"body", original.value("body")},
                             {"client_msg_id", QStringLiteral("fwd-%1").arg(++forwards_)},
                             {"forwarded_from", QJsonObject{{"room_id", from}, {"seq", s}}}},
                            false);
        emitEvent(to.toInteger(), stored.value("seq").toInteger());
      }
    }
    return TestResponse::json(200, QJsonObject{});
  });

  server.route("POST", "/api/v1/rooms/<id>/read", [this](const TestRequest& r) {
    const QString window = windowOf(r);
    if (!accounts_.contains(window))
      return unauthorized();
    const qint64 room = r.params.value("id").toLongLong();
    // Keyed by account, so windows of one account share a mark. It never moves back: 9 followed by
    // 7 stays 9.
    const auto key = qMakePair(accounts_.value(window), room);
    readMarks_.insert(key,
                      std::max(readMarks_.value(key), r.jsonObject().value("seq").toInteger()));
    return TestResponse::json(200, QJsonObject{});
  });
}

} // namespace quorel::test
