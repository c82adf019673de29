/*
 * Plays a chat server's HTTP API and realtime link in memory for tests. A room has a record and
 * one numbered list of events; addEvent appends to that list, keeps the stored messages in step
 * with it and, when asked, sends the event to the clients. Route handlers check the token, many of
 * them through roomRoute, then read or change this shared state and answer in JSON. Edits, pins,
 * reactions and deletions pass through addEvent as a whole new copy of the message, so a later
 * fetch agrees with what was announced.
 */
#include "support/worlds/chat_world.h"

#include "test_server.h"

#include <QtCore/QJsonDocument>
#include <QtWebSockets/QWebSocket>

#include <algorithm>
#include <optional>

namespace quorel::test {

namespace {

TestResponse unauthorized()
{
  return TestResponse::error(401, QStringLiteral("unauthorized"),
                             QStringLiteral("Missing or unknown access token"));
}

TestResponse noRoom()
{
  return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("No such room"));
}

// A missing item reads as empty text, which is no number, so it gives the fallback just as "abc"
// does. "0" and "-5" are numbers and are returned as they are; the range is left to the caller.
qint64 queryInt(const TestRequest& r, const QString& key, qint64 fallback)
{
  bool ok = false;
  const qint64 v = r.query.queryItemValue(key).toLongLong(&ok);
  return ok ? v : fallback;
}

QString compact(const QJsonObject& o)
{
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

ChatWorld::ChatWorld(TestServer& server, qint64 myId, QObject* parent)
    : QObject(parent)
    , server_(server)
    , myId_(myId)
{
  // The handlers capture this, so the world must live for as long as the server may call them.
  // They read the settings when a request or frame comes in, so a test can change these after
  // construction.
  installRoutes();
  server_.onFrame([this](QWebSocket* socket, const QString& text) { onFrame(socket, text); });
}

ChatWorld::~ChatWorld() = default;

// Without an authorizer all requests pass. With one, the header has to start with "Bearer " in
// exactly that spelling; the 7 characters are cut off, so "Bearer abc" hands "abc" to the
// authorizer.
bool ChatWorld::authorized(const TestRequest& r) const
{
  if (!authorizer_)
    return true;
  const QByteArray auth = r.header("Authorization");
  return auth.startsWith("Bearer ") && authorizer_(auth.mid(7));
}

// Fills in only what the caller left out: {"id": 7} becomes a group named "Room 7" with the role
// "member" and nothing read. A known id has its whole record replaced, not merged; patchRoom is
// the one that merges.
void ChatWorld::addRoom(QJsonObject record)
{
  const qint64 id = record.value("id").toInteger();
  if (!record.contains("type"))
    record.insert("type", "group");
  if (!record.contains("name"))
    record.insert("name", QStringLiteral("Room %1").arg(id));
  if (!record.contains("role"))
    record.insert("role", "member");
  if (!record.contains("last_read_seq"))
    record.insert("last_read_seq", 0);
  // order_ must hold an id only once: the room list and the message search walk it, and a second
  // entry would give the room twice.
  if (!rooms_.contains(id))
    order_.append(id);
  rooms_.insert(id, record);
}

// Overwrites the members named and leaves the others alone. A JSON null is stored as null, not
// taken as a removal. An unknown room is ignored, so a caller need not check for it first.
void ChatWorld::patchRoom(qint64 roomId, const QJsonObject& members)
{
  auto it = rooms_.find(roomId);
  if (it == rooms_.end())
    return;
  for (auto m = members.begin(); m != members.end(); ++m)
    it->insert(m.key(), m.value());
}

// The events and messages stay behind, so a room added again under the same id goes on counting
// from its old last seq.
void ChatWorld::removeRoom(qint64 roomId)
{
  rooms_.remove(roomId);
  order_.removeAll(roomId);
}

// 0 for a room without events, so the first one gets 1. Messages and all other events share this
// one count: after two messages and a reaction it is 3, and the next message gets 4.
qint64 ChatWorld::lastSeq(qint64 roomId) const
{
  const QList<QJsonObject>& events = events_[roomId];
  return events.isEmpty() ? 0 : events.last().value("seq").toInteger();
}

// Joins the stored record with what can be worked out from the messages and members. last_seq is
// set from the events even when the record has one; the other members are worked out only when the
// record lacks them, so a test can fix them. Nothing is written back, so the worked-out values
// follow later messages.
QJsonObject ChatWorld::roomRecord(qint64 roomId) const
{
  QJsonObject record = rooms_.value(roomId);
  record.insert("last_seq", lastSeq(roomId));
  const QMap<qint64, QJsonObject>& messages = messages_[roomId];
  // The map is ordered by seq, so its last entry is the newest message. last() needs a map that is
  // not empty.
  if (!record.contains("last_message") && !messages.isEmpty())
    record.insert("last_message", messages.last());
  const QJsonObject last = record.value("last_message").toObject();
  // Works for a last_message set by the test as well as for the one derived above. Without a date
  // in text form no last_message_at is added.
  if (!record.contains("last_message_at") && last.value("created_at").isString())
    record.insert("last_message_at", last.value("created_at"));
  if (!record.contains("member_count")) {
    const QString type = record.value("type").toString();
    // A filled member list decides the count. Without one the type does: 2 for a dm or a secret
    // chat, 1 for saved, and for other types the user plus the different authors. With myId_ 1 and
    // messages by 2, 2 and 5 that gives 3.
    qsizetype count = members_.value(roomId).size();
    if (count == 0 && (type == QLatin1String("dm") || type == QLatin1String("secret")))
      count = 2;
    else if (count == 0 && type == QLatin1String("saved"))
      count = 1;
    else if (count == 0) {
      QSet<qint64> people{myId_};
      for (const QJsonObject& m : messages)
        people.insert(m.value("author_id").toInteger());
      count = people.size();
    }
    record.insert("member_count", count);
  }
  return record;
}

// Starts from a complete text message by user 2, so a test names only the fields it cares about.
// The default date is start_ plus one minute per seq, which makes seq 3 three minutes past start_
// and keeps time order equal to seq order.
QJsonObject ChatWorld::messageRecord(qint64 roomId, qint64 seq, const QJsonObject& fields) const
{
  QJsonObject m{
      {"room_id", roomId},
      {"seq", seq},
      {"author_id", 2},
      {"author_name", "Sara"},
      {"kind", "text"},
      {"body", QStringLiteral("message %1").arg(seq)},
      {"client_msg_id", QStringLiteral("srv-%1-%2").arg(roomId).arg(seq)},
      {"created_at", start_.addSecs(seq * 60).toString(Qt::ISODateWithMs)},
      {"reactions", QJsonArray{}},
      {"attachments", QJsonArray{}},
      {"mentions", QJsonArray{}},
  };
  // The given fields come last and win over the defaults, even over "room_id" and "seq". Callers
  // should leave those two alone, as addMessage files the record under the number it worked out
  // itself.
  for (auto it = fields.begin(); it != fields.end(); ++it)
    m.insert(it.key(), it.value());
  return m;
}

// Copies the room's name, the text and the first attachment as they are now, so a later edit of
// the quoted message does not change the card. When the message is not held, the card has only its
// room_id and seq.
QJsonObject ChatWorld::quoteCard(const QJsonObject& ref) const
{
  const qint64 room = ref.value("room_id").toInteger();
  const qint64 seq = ref.value("seq").toInteger();
  QJsonObject card{{"room_id", room}, {"seq", seq}};
  const QJsonObject quoted = messages_.value(room).value(seq);
  if (quoted.isEmpty())
    return card;
  card.insert("room_name", rooms_.value(room).value("name"));
  card.insert("body", quoted.value("body"));
  const QJsonArray attachments = quoted.value("attachments").toArray();
  if (!attachments.isEmpty())
    card.insert("media", attachments.first());
  return card;
}

// The seq is worked out here because the default body, date and client id are made from it.
// addEvent works it out again and reaches the same number, as nothing may be added to the room in
// between.
QJsonObject ChatWorld::addMessage(qint64 roomId, const QJsonObject& fields, bool sendEvent)
{
  const qint64 seq = lastSeq(roomId) + 1;
  const QJsonObject record = messageRecord(roomId, seq, fields);
  addEvent(roomId, QStringLiteral("message.new"), record, sendEvent);
  // Someone else's message that comes live is unread until the user reads it; the user's own
  // reads the room up to it. (Messages set up silently leave the counters to patchRoom.)
  auto room = rooms_.find(roomId);
  // An unknown room has no record to count in; its message is stored all the same.
  if (countsUnread && sendEvent && room != rooms_.end()) {
    if (record.value("author_id").toInteger() == myId_) {
      room->insert("last_read_seq", seq);
      room->insert("unread", 0);
      room->insert("mentions", 0);
    } else {
      // A missing counter reads as 0, so the first live message makes it 1. Mentions are compared
      // as JSON values, so the list has to hold user ids as numbers, not as text.
      room->insert("unread", room->value("unread").toInteger() + 1);
      if (record.value("mentions").toArray().contains(QJsonValue(myId_)))
        room->insert("mentions", room->value("mentions").toInteger() + 1);
    }
  }
  return record;
}

// Gives the event the next number and keeps messages_ in step. A "message.new" is filed under the
// event's own seq; a "message.updated" replaces the message named by the seq inside data. An edit
// of message 2 in a room whose last seq is 5 becomes event 6, while the message stays under 2.
// data has to be the whole message, since it replaces the old one and is not merged. Other types
// change only the event list.
qint64 ChatWorld::addEvent(qint64 roomId, const QString& type, const QJsonObject& data,
                           bool sendEvent)
{
  const qint64 seq = lastSeq(roomId) + 1;
  events_[roomId].append(QJsonObject{{"seq", seq}, {"type", type}, {"data", data}});
  if (type == QLatin1String("message.new"))
    messages_[roomId].insert(seq, data);
  else if (type == QLatin1String("message.updated"))
    messages_[roomId].insert(data.value("seq").toInteger(), data);
  // eventFrame reads the event back from events_, so this has to come after the append.
  if (sendEvent)
    server_.sendFrame(eventFrame(roomId, seq));
  return seq;
}

void ChatWorld::addSilentMessages(qint64 roomId, int count)
{
  for (int i = 0; i < count; ++i)
    addMessage(roomId);
}

QJsonObject ChatWorld::eventFrame(qint64 roomId, qint64 seq) const
{
  // A room's events are numbered 1, 2, 3, ... in order.
  const QList<QJsonObject>& events = events_[roomId];
  // Event n sits at index n - 1, which holds because addEvent numbers without gaps. A seq outside
  // 1 to size gives an empty object instead of a read past the list.
  if (seq < 1 || seq > events.size())
    return {};
  const QJsonObject& e = events.at(seq - 1);
  return {{"t", "evt"},
          {"room", roomId},
          {"seq", seq},
          {"type", e.value("type")},
          {"data", e.value("data")}};
}

void ChatWorld::setOnline(qint64 userId, bool online)
{
  if (online)
    online_.insert(userId);
  else
    online_.remove(userId);
}

// Filed under the record's own "id"; a second record with that id replaces the first.
void ChatWorld::addUser(const QJsonObject& record)
{
  users_.insert(record.value("id").toInteger(), record);
}

// A phone number matches only as a whole, with spaces and dashes dropped on both sides: "555
// 01-23" finds "5550123", but "555" does not. User names and display names match on a part,
// whatever the case. The signed-in user is left out of the results.
QList<QJsonObject> ChatWorld::findUsers(const QString& query) const
{
  const auto digits = [](QString phone) {
    phone.remove(QLatin1Char(' '));
    phone.remove(QLatin1Char('-'));
    return phone;
  };
  const QString q = query.trimmed();
  QList<qint64> ids = users_.keys();
  // Sorted so that the results come by rising id, whatever order keys() gives.
  std::sort(ids.begin(), ids.end());
  QList<QJsonObject> found;
  // Without this a blank query would find everyone, as any text contains the empty string.
  if (q.isEmpty())
    return found;
  for (const qint64 id : std::as_const(ids)) {
    const QJsonObject user = users_.value(id);
    const QString phone = user.value("phone").toString();
    const bool byPhone = !phone.isEmpty() && digits(phone) == digits(q);
    const bool byName = user.value("username").toString().contains(q, Qt::CaseInsensitive) ||
                        user.value("display_name").toString().contains(q, Qt::CaseInsensitive);
    if (id != myId_ && (byPhone || byName))
      found << user;
  }
  return found;
}

// Applies the filters of the query together: text, room, author and a span of time. A filter that
// is missing or cannot be read is left off instead of failing the search.
QJsonArray ChatWorld::searchMessages(const QUrlQuery& query) const
{
  // Unlike in findUsers, an empty text is no reason to stop: it is contained in every body, so a
  // query with only a room lists that whole room.
  const QString q = query.queryItemValue("q", QUrl::FullyDecoded).trimmed();
  // Gives an optional instead of a fallback number, so "no filter" cannot be mistaken for the id
  // 0.
  const auto number = [&](const QString& key) -> std::optional<qint64> {
    bool ok = false;
    const qint64 v = query.queryItemValue(key).toLongLong(&ok);
    return ok ? std::optional(v) : std::nullopt;
  };
  // A missing or malformed time gives an invalid QDateTime, which the isValid() checks below take
  // as no limit.
  const auto time = [&](const QString& key) {
    return QDateTime::fromString(query.queryItemValue(key, QUrl::FullyDecoded), Qt::ISODateWithMs);
  };
  const std::optional<qint64> room = number("room");
  const std::optional<qint64> author = number("author");
  const QDateTime from = time("from");
  const QDateTime to = time("to");
  QList<QJsonObject> found;
  for (const qint64 id : order_) {
    if (room && *room != id)
      continue;
    for (const QJsonObject& m : messages_.value(id)) {
      const QDateTime at =
          QDateTime::fromString(m.value("created_at").toString(), Qt::ISODateWithMs);
      // The span includes its start and leaves out its end: from 10:00 to 11:00 takes a message of
      // 10:00 but not one of 11:00. Deleted messages are still in messages_, so they have to be
      // passed over here.
      if (m.value("deleted").toBool() || (author && m.value("author_id").toInteger() != *author) ||
          (from.isValid() && at < from) || (to.isValid() && at >= to) ||
          !m.value("body").toString().contains(q, Qt::CaseInsensitive))
        continue;
      found.append(m);
    }
  }
  // Newest first. The sort is stable, so messages of the same time stay as they were gathered: by
  // the order of the rooms, then by seq.
  std::stable_sort(found.begin(), found.end(), [](const QJsonObject& a, const QJsonObject& b) {
    return QDateTime::fromString(a.value("created_at").toString(), Qt::ISODateWithMs) >
           QDateTime::fromString(b.value("created_at").toString(), Qt::ISODateWithMs);
  });
  QJsonArray list;
  for (const QJsonObject& m : std::as_const(found))
    list.append(QJsonObject{
        {"message", m}, {"room_name", rooms_.value(m.value("room_id").toInteger()).value("name")}});
  return list;
}

// Goes out through the server's sendFrame, while onFrame answers only the socket that sent "auth".
// With autoReady off, this is how a test picks the moment at which the link becomes ready.
void ChatWorld::sendReady()
{
  server_.sendFrame(QJsonObject{{"t", "ready"}, {"machine", machine_}});
}

void ChatWorld::onFrame(QWebSocket* socket, const QString& text)
{
  // The same server can take websockets on other paths, such as the signalling path of CallWorld;
  // their frames are not for this world.
  if (socket->requestUrl().path() != QLatin1String("/rt"))
    return;
  // Text that is not a JSON object gives an empty one; its "t" is then empty too and the frame is
  // ignored.
  const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
  const QString t = frame.value("t").toString();
  if (t == QLatin1String("auth")) {
    const QString token = frame.value("token").toString();
    // Kept before the check, so refused tokens are on record as well.
    authTokens_.append(token);
    // The token comes bare in this frame, with no "Bearer " to cut off. A refused socket is closed
    // with kTokenRefused and gets no "ready".
    if (authorizer_ && !authorizer_(token.toUtf8())) {
      socket->close(QWebSocketProtocol::CloseCode(kTokenRefused), QStringLiteral("unauthorized"));
      return;
    }
    if (autoReady)
      socket->sendTextMessage(compact({{"t", "ready"}, {"machine", machine_}}));
  } else if (t == QLatin1String("ping") && answerPings) {
    socket->sendTextMessage(compact({{"t", "pong"}}));
  }
}

// Puts the two checks that room requests share in front of the handler. The token comes first, so
// a request without a good one gets 401 even for a room that does not exist. The handler can then
// count on the room being in rooms_. An id that is not a number reads as 0 and is looked up like
// any other.
void ChatWorld::roomRoute(const QByteArray& method, const QString& pattern, RoomHandler handler)
{
  server_.route(method, pattern, [this, handler = std::move(handler)](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    const qint64 id = r.params.value("id").toLongLong();
    if (!rooms_.contains(id))
      return noRoom();
    return handler(r, id);
  });
}

// One more than the highest known id, and at least 1: rooms 3 and 7 give 8, no rooms give 1. It
// looks at all of them because order_ follows the order of adding, not the ids.
qint64 ChatWorld::nextRoomId() const
{
  qint64 id = 1;
  for (qint64 known : std::as_const(order_))
    id = qMax(id, known + 1);
  return id;
}

// Falls back to a name such as "User 5" when the user has no record or no display name, so replies
// that list people by name have no blanks.
QString ChatWorld::userName(qint64 userId) const
{
  const QString name = users_.value(userId).value("display_name").toString();
  return name.isEmpty() ? QStringLiteral("User %1").arg(userId) : name;
}

// Has to run before addMessage: a "created_at" among the fields replaces the date made from the
// seq. Without postedAt that default stays.
void ChatWorld::datePosted(QJsonObject& fields) const
{
  if (postedAt)
    fields.insert("created_at", postedAt());
}

QString ChatWorld::myName() const
{
  const QString name = users_.value(myId_).value("display_name").toString();
  return name.isEmpty() ? QStringLiteral("Me") : name;
}

// The helpers below are locals of this method, so the handlers capture copies of them; a reference
// would dangle once the method returns.
void ChatWorld::installPeopleRoutes()
{
  const auto refused = [] {
    return TestResponse::error(403, QStringLiteral("forbidden"), QStringLiteral("Not allowed"));
  };
  // The user's position in the room's member list, or -1. The position holds only until the list
  // changes, so the handlers use it at once.
  const auto memberAt = [this](qint64 room, qint64 user) {
    const QJsonArray list = members_.value(room);
    for (qsizetype i = 0; i < list.size(); ++i)
      if (list.at(i).toObject().value("user_id").toInteger() == user)
        return i;
    return qsizetype(-1);
  };
  roomRoute("PUT", "/api/v1/rooms/<id>/members/<user>/role",
            [this, refused, memberAt](const TestRequest& r, qint64 id) {
              // Checked before the member is looked up, so the refusal is the same whether or not
              // the user is in the room.
              if (refuseMemberChanges)
                return refused();
              const qsizetype at = memberAt(id, r.params.value("user").toLongLong());
              if (at < 0)
                return TestResponse::error(404, QStringLiteral("not_found"),
                                           QStringLiteral("No such member"));
              // The array hands out copies, so the changed member has to be written back with
              // replace. The role is stored as it was sent.
              QJsonObject member = members_[id].at(at).toObject();
              member.insert("role", r.jsonObject().value("role"));
              members_[id].replace(at, member);
              return TestResponse::json(200, QJsonObject{{"ok", true}});
            });
  roomRoute("DELETE", "/api/v1/rooms/<id>/members/<user>",
            [this, refused, memberAt](const TestRequest& r, qint64 id) {
              if (refuseMemberChanges)
                return refused();
              const qsizetype at = memberAt(id, r.params.value("user").toLongLong());
              if (at < 0)
                return TestResponse::error(404, QStringLiteral("not_found"),
                                           QStringLiteral("No such member"));
              members_[id].removeAt(at);
              return TestResponse::empty(204);
            });
  // New members, and the members of a new room: those who keep others from adding them are
  // named back.
  const auto addPeople = [this](qint64 room, const QJsonArray& ids) {
    QJsonArray notAdded;
    for (const QJsonValue v : ids) {
      const qint64 user = v.toInteger();
      // One private user does not stop the rest: the others in the same request are still added,
      // and the private ones are returned by display name, not by id.
      if (privateUsers.contains(user)) {
        notAdded.append(userName(user));
        continue;
      }
      members_[room].append(
          QJsonObject{{"user_id", user}, {"role", "member"}, {"display_name", userName(user)}});
    }
    return notAdded;
  };
  roomRoute("POST", "/api/v1/rooms/<id>/members",
            [this, addPeople](const TestRequest& r, qint64 id) {
              const QJsonArray ids = r.jsonObject().value("user_ids").toArray();
              // A limit of 0 means none. The request is weighed as a whole before anyone is added:
              // with a limit of 5 and 4 members, two ids are refused together. Private users count
              // here too, although addPeople would skip them.
              if (memberLimit > 0 && members_.value(id).size() + ids.size() > memberLimit)
                return TestResponse::error(403, QStringLiteral("limit_reached"),
                                           QStringLiteral("The room is full"));
              return TestResponse::json(200, QJsonObject{{"not_added", addPeople(id, ids)}});
            });
  server_.route("POST", "/api/v1/rooms/dm", [this](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    const qint64 peer = r.jsonObject().value("user_id").toInteger();
    // A missing user_id, or one that is not a number, reads as 0, so this test catches those as
    // well.
    if (peer < 1)
      return TestResponse::error(422, QStringLiteral("invalid"), QStringLiteral("user_id"));
    // An existing dm with this person is returned, so asking twice gives the same room. It is
    // found by "peer_id", which a dm added by the test needs to have for this to work.
    for (qint64 id : std::as_const(order_)) {
      const QJsonObject room = rooms_.value(id);
      if (room.value("type").toString() == QLatin1String("dm") &&
          room.value("peer_id").toInteger() == peer)
        return TestResponse::json(200, roomRecord(id));
    }
    const qint64 id = nextRoomId();
    const QJsonObject user = users_.value(peer);
    addRoom({{"id", id},
             {"type", "dm"},
             {"name", userName(peer)},
             {"peer_id", peer},
             {"peer_name", userName(peer)},
             {"peer_is_bot", user.value("is_bot").toBool()},
             {"member_count", 2}});
    return TestResponse::json(200, roomRecord(id));
  });
  server_.route("POST", "/api/v1/rooms", [this, addPeople](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    const QJsonObject body = r.jsonObject();
    const qint64 id = nextRoomId();
    addRoom({{"id", id},
             {"type", body.value("type").toString(QStringLiteral("group"))},
             {"name", body.value("name")},
             {"role", "owner"}});
    // The creator is put in by hand as the owner, because addPeople gives everyone the role
    // "member".
    members_[id].append(QJsonObject{{"user_id", myId_}, {"role", "owner"}});
    QJsonObject reply = roomRecord(id);
    const QJsonArray notAdded = addPeople(id, body.value("members").toArray());
    // reply was copied before the others were added, so the new count goes into both the stored
    // room and the reply. Four people asked for, one of them private, give 4: the creator and
    // three more.
    patchRoom(id, {{"member_count", members_.value(id).size()}});
    reply.insert("member_count", members_.value(id).size());
    if (!notAdded.isEmpty())
      reply.insert("not_added", notAdded);
    return TestResponse::json(201, reply);
  });
  server_.route("GET", "/api/v1/calls", [this](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    return TestResponse::json(200, calls_);
  });
}

// Handlers set up through roomRoute start with an accepted token and a known room. Those set up on
// server_ directly have to check the token themselves and decide what an unknown room means.
void ChatWorld::installRoutes()
{
  installPeopleRoutes();
  server_.route("GET", "/api/v1/rooms", [this](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    QJsonArray list;
    for (qint64 id : std::as_const(order_))
      list.append(roomRecord(id));
    return TestResponse::json(200, list);
  });

  roomRoute("GET", "/api/v1/rooms/<id>", [this](const TestRequest&, qint64 id) {
    return TestResponse::json(200, roomRecord(id));
  });

  // Sending: a client message id the room already holds gets the stored message back.
  roomRoute("POST", "/api/v1/rooms/<id>/messages", [this](const TestRequest& r, qint64 id) {
    const QJsonObject body = r.jsonObject();
    const QString clientId = body.value("client_msg_id").toString();
    // The client message id is what tells a repeated send from a new message, so a send without
    // one is refused.
    if (clientId.isEmpty())
      return TestResponse::error(422, QStringLiteral("invalid"), QStringLiteral("client_msg_id"));
    // A repeat returns from inside this loop, before addMessage: it takes no new seq, sends no
    // event and emits no posted(). It is delayed like a first send.
    for (const QJsonObject& m : std::as_const(messages_[id])) {
      if (m.value("client_msg_id").toString() == clientId)
        return TestResponse::json(200, m).withDelay(postDelayMs);
    }
    // The files as the server keeps them, a place or a story's answer as what they are.
    QJsonArray attachments;
    for (const QJsonValue a : body.value("attachment_ids").toArray()) {
      // attachmentRecord may be unset, and it may not know the id; in both cases the attachment is
      // kept as its bare id.
      const QJsonObject known = attachmentRecord ? attachmentRecord(a.toInteger()) : QJsonObject();
      attachments.append(known.isEmpty() ? QJsonObject{{"id", a}} : known);
    }
    QJsonObject fields{{"author_id", myId_},
                       {"author_name", myName()},
                       {"body", body.value("body")},
                       {"client_msg_id", clientId},
                       {"attachments", attachments}};
    // isDouble() is true for a JSON number, so a null or missing parent_seq adds no member to the
    // message.
    if (body.value("parent_seq").isDouble())
      fields.insert("parent_seq", body.value("parent_seq"));
    // A place is a message of its own kind; a quoted post is kept as the card of it that
    // shows under the message.
    QJsonObject meta;
    // A location wins when the body has a story too. The quote is looked at separately, so it can
    // share the same meta with either of them.
    if (body.value("location").isObject()) {
      fields.insert("kind", "location");
      meta.insert("location", body.value("location"));
    } else if (body.value("story").isObject()) {
      meta.insert("story", body.value("story"));
    }
    if (body.value("quote").isObject())
      meta.insert("quote", quoteCard(body.value("quote").toObject()));
    if (!meta.isEmpty())
      fields.insert("meta", meta);
    datePosted(fields);
    const QJsonObject stored = addMessage(id, fields, sendMessageEvents);
    // addMessage touches the counters only when it sends the event. This covers sendMessageEvents
    // being off, where the user's own message still has to mark the room as read; with it on, the
    // same values are set again.
    if (countsUnread)
      patchRoom(id, {{"last_read_seq", stored.value("seq")}, {"unread", 0}, {"mentions", 0}});
    // A directly connected slot runs here, before the reply is returned; messages that it adds
    // come after the stored one.
    emit posted(id, stored);
    return TestResponse::json(200, stored).withDelay(postDelayMs);
  });

  // Pages by position in the sorted seqs, not by seq value: the seqs of messages have gaps
  // wherever another event took a number. The page comes out oldest first.
  roomRoute("GET", "/api/v1/rooms/<id>/messages", [this](const TestRequest& r, qint64 id) {
    const QMap<qint64, QJsonObject>& all = messages_[id];
    const QList<qint64> seqs = all.keys();
    // A negative limit is raised to 0, which gives an empty page.
    const qint64 limit = std::max<qint64>(queryInt(r, "limit", 50), 0);
    qsizetype from = 0;
    qsizetype to = seqs.size(); // exclusive
    if (r.query.hasQueryItem("before")) {
      const qint64 before = queryInt(r, "before", 0);
      // lower_bound finds the first seq not below before, so the page ends just ahead of it. With
      // seqs 1, 2, 4, 5, before=4 and limit=1, to is 2 and from is 1: the page is message 2.
      to = std::lower_bound(seqs.begin(), seqs.end(), before) - seqs.begin();
      from = std::max<qsizetype>(0, to - limit);
    } else if (r.query.hasQueryItem("around")) {
      const qint64 around = queryInt(r, "around", 0);
      // Half the limit goes ahead of the message. With seqs 1 to 10, around=5 and limit=4, at is
      // 4, from is 2 and to is 6: messages 3, 4, 5 and 6. Near the start the page moves forward to
      // keep its length; near the end it gets shorter.
      const qsizetype at = std::lower_bound(seqs.begin(), seqs.end(), around) - seqs.begin();
      from = std::max<qsizetype>(0, at - limit / 2);
      to = std::min<qsizetype>(seqs.size(), from + limit);
    } else {
      // With neither parameter, the page is the newest messages.
      from = std::max<qsizetype>(0, to - limit);
    }
    QJsonArray list;
    for (qsizetype i = from; i < to; ++i)
      list.append(all.value(seqs.at(i)));
    return TestResponse::json(200, list);
  });

  roomRoute("GET", "/api/v1/rooms/<id>/events", [this](const TestRequest& r, qint64 id) {
    const qint64 after = queryInt(r, "after", 0);
    const qint64 limit = queryInt(r, "limit", 200);
    QJsonArray list;
    // after is exclusive: a client that has everything up to 5 sends after=5 and gets 6 onwards.
    // The limit counts the events returned, not the ones passed over, and is tested before each
    // append, so 0 gives an empty list.
    for (const QJsonObject& e : events_[id]) {
      if (list.size() >= limit)
        break;
      if (e.value("seq").toInteger() > after)
        list.append(e);
    }
    return TestResponse::json(200, list);
  });

  // Not set up through roomRoute: an unknown room has an empty list here, not a 404.
  server_.route("GET", "/api/v1/rooms/<id>/starred", [this](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    QJsonArray list;
    for (qint64 seq : starred_.value(r.params.value("id").toLongLong()))
      list.append(seq);
    return TestResponse::json(200, list);
  });

  server_.route("GET", "/api/v1/me/saved", [this](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    return TestResponse::json(200, QJsonObject{{"room_id", savedRoom_}});
  });

  server_.route("POST", "/api/v1/rooms/<id>/read", [this](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    const qint64 id = r.params.value("id").toLongLong();
    const qint64 seq = r.jsonObject().value("seq").toInteger();
    // The mark is kept even for a room that is not held, where patchRoom does nothing. The unread
    // and mention counters go to 0 whatever seq was sent.
    readMarks_.insert(id, seq);
    patchRoom(id, {{"last_read_seq", seq}, {"unread", 0}, {"mentions", 0}});
    return TestResponse::json(200, QJsonObject{});
  });

  roomRoute("POST", "/api/v1/rooms/<id>/unread", [this](const TestRequest&, qint64 id) {
    // Keeps a count that is already there: 5 unread stay 5, and 0 becomes 1.
    patchRoom(id, {{"unread", std::max<qint64>(1, rooms_[id].value("unread").toInteger())}});
    return TestResponse::json(200, QJsonObject{});
  });

  roomRoute("PATCH", "/api/v1/rooms/<id>/prefs", [this](const TestRequest& r, qint64 id) {
    const QJsonObject body = r.jsonObject();
    // Collects only what the body names, so the other preferences keep their values. "favorite"
    // and "archived" come as booleans but are kept as dates: the date of start_ when on, null when
    // off.
    QJsonObject members;
    if (body.contains("favorite"))
      members.insert("favorite_at", body.value("favorite").toBool()
                                        ? QJsonValue(start_.toString(Qt::ISODate))
                                        : QJsonValue());
    if (body.contains("archived"))
      members.insert("archived_at", body.value("archived").toBool()
                                        ? QJsonValue(start_.toString(Qt::ISODate))
                                        : QJsonValue());
    if (body.contains("notify_level"))
      members.insert("notify_level", body.value("notify_level"));
    if (body.contains("mute_until"))
      members.insert("mute_until", body.value("mute_until"));
    if (body.contains("feed_only"))
      members.insert("feed_only", body.value("feed_only").toBool());
    patchRoom(id, members);
    return TestResponse::json(200, QJsonObject{});
  });

  // The chat page: members, the room's lists, deleting messages and leaving.
  roomRoute("GET", "/api/v1/rooms/<id>/members", [this](const TestRequest&, qint64 id) {
    return TestResponse::json(200, members_.value(id));
  });
  roomRoute("GET", "/api/v1/rooms/<id>/pins", [this](const TestRequest&, qint64 id) {
    // Newest pin first.
    QList<QJsonObject> pinned;
    // Pins are not kept in a list of their own; they are the messages with a "pinned_at" date, so
    // a pin or unpin shows here at once.
    for (const QJsonObject& m : std::as_const(messages_[id])) {
      if (!m.value("pinned_at").toString().isEmpty() && !m.value("deleted").toBool())
        pinned.append(m);
    }
    // The dates are compared as text, which gives time order only while they share one ISO format
    // and time zone. The pin route writes them all in UTC with milliseconds; a test that sets
    // "pinned_at" itself should do the same.
    std::stable_sort(pinned.begin(), pinned.end(), [](const QJsonObject& a, const QJsonObject& b) {
      return a.value("pinned_at").toString() > b.value("pinned_at").toString();
    });
    QJsonArray list;
    for (const QJsonObject& m : std::as_const(pinned))
      list.append(m);
    return TestResponse::json(200, list);
  });
  roomRoute("GET", "/api/v1/rooms/<id>/mentions", [this](const TestRequest&, qint64 id) {
    QJsonArray list;
    // Keeps the order of the stored list and passes over a seq that has no message.
    for (qint64 seq : mentions_.value(id)) {
      if (messages_[id].contains(seq))
        list.append(messages_[id].value(seq));
    }
    return TestResponse::json(200, list);
  });
  roomRoute("GET", "/api/v1/rooms/<id>/files", [this](const TestRequest&, qint64 id) {
    QJsonArray list;
    for (const QJsonObject& m : std::as_const(messages_[id])) {
      if (!m.value("attachments").toArray().isEmpty() && !m.value("deleted").toBool())
        list.append(m);
    }
    return TestResponse::json(200, list);
  });
  // Each deleted message is announced as an update with "deleted" true.
  roomRoute("POST", "/api/v1/rooms/<id>/messages/delete", [this](const TestRequest& r, qint64 id) {
    QJsonArray done;
    for (const QJsonValue v : r.jsonObject().value("seqs").toArray()) {
      const qint64 seq = v.toInteger();
      // Written down before the lookup, so deleted_ has every seq asked for, while the reply names
      // only those that had a message.
      deleted_[id].append(seq);
      if (!messages_[id].contains(seq))
        continue;
      // The message is not taken out of messages_: an emptied copy keeps its place and its seq.
      // Lists that should not show it, such as the pins and the files, have to test "deleted"
      // themselves.
      QJsonObject m = messages_[id].value(seq);
      m.insert("deleted", true);
      m.insert("body", "");
      addEvent(id, QStringLiteral("message.updated"), m, true);
      done.append(seq);
    }
    return TestResponse::json(200, QJsonObject{{"deleted", done}});
  });
  // Pinning and unpinning: the message's "pinned_at" changes, announced as an update.
  const auto pin = [this](const TestRequest& r, qint64 id, bool pinned) {
    const qint64 seq = r.params.value("seq").toLongLong();
    if (!messages_[id].contains(seq))
      return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("No message"));
    QJsonObject m = messages_[id].value(seq);
    // The time comes from the real clock, not from start_, so a later pin sorts ahead in the list
    // of pins. Unpinning writes null, which that list reads as an empty text and leaves out.
    if (pinned)
      m.insert("pinned_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    else
      m.insert("pinned_at", QJsonValue::Null);
    addEvent(id, QStringLiteral("message.updated"), m, true);
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  };
  roomRoute("PUT", "/api/v1/rooms/<id>/messages/<seq>/pin",
            [pin](const TestRequest& r, qint64 id) { return pin(r, id, true); });
  roomRoute("DELETE", "/api/v1/rooms/<id>/messages/<seq>/pin",
            [pin](const TestRequest& r, qint64 id) { return pin(r, id, false); });
  // The owner may not leave.
  roomRoute("POST", "/api/v1/rooms/<id>/leave", [this](const TestRequest&, qint64 id) {
    if (rooms_.value(id).value("role").toString() == QLatin1String("owner"))
      return TestResponse::error(403, QStringLiteral("owner_cannot_leave"),
                                 QStringLiteral("The owner cannot leave"));
    // From here on roomRoute answers 404 for this room.
    removeRoom(id);
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  });

  // Reactions: the user's reaction with an emoji is added or taken back, announced as an
  // update; the list of who reacted comes in pages.
  roomRoute("POST", "/api/v1/rooms/<id>/messages/<seq>/reactions",
            [this](const TestRequest& r, qint64 id) {
              const qint64 seq = r.params.value("seq").toLongLong();
              if (!messages_[id].contains(seq))
                return TestResponse::error(404, QStringLiteral("not_found"),
                                           QStringLiteral("No message"));
              const QString emoji = r.jsonObject().value("emoji").toString();
              // m, reactions, chip and users are all copies. Each changed one has to be put back
              // into the one that holds it, and nothing is stored until addEvent takes m.
              QJsonObject m = messages_[id].value(seq);
              QJsonArray reactions = m.value("reactions").toArray();
              bool found = false;
              for (qsizetype i = 0; i < reactions.size(); ++i) {
                QJsonObject chip = reactions.at(i).toObject();
                if (chip.value("emoji").toString() != emoji)
                  continue;
                found = true;
                QJsonArray users = chip.value("user_ids").toArray();
                bool had = false;
                // removeAt moves the later entries down, so the loop has to stop right after it.
                for (qsizetype k = 0; k < users.size(); ++k) {
                  if (users.at(k).toInteger() == myId_) {
                    users.removeAt(k);
                    had = true;
                    break;
                  }
                }
                if (!had)
                  users.append(myId_);
                chip.insert("user_ids", users);
                // A chip that nobody is left on is taken out, so no emoji stays with an empty
                // list. With the user as 1, [2, 1] becomes [2], while [1] removes the chip.
                if (users.isEmpty())
                  reactions.removeAt(i);
                else
                  reactions.replace(i, chip);
                // Entry i may be gone by now, so the loop must not go on to use the old positions.
                break;
              }
              if (!found)
                reactions.append(QJsonObject{{"emoji", emoji}, {"user_ids", QJsonArray{myId_}}});
              m.insert("reactions", reactions);
              addEvent(id, QStringLiteral("message.updated"), m, true);
              return TestResponse::json(200, QJsonObject{{"ok", true}});
            });
  roomRoute("GET", "/api/v1/rooms/<id>/messages/<seq>/reactions",
            [this](const TestRequest& r, qint64 id) {
              const qint64 seq = r.params.value("seq").toLongLong();
              // This list is kept apart from the message's own "reactions": the route above does
              // not change it.
              const QList<QJsonObject> all = reactionPeople_.value(qMakePair(id, seq));
              const QString emoji = r.query.queryItemValue("emoji", QUrl::FullyDecoded);
              // A missing limit reads as 0 and is raised to 1; anything over 50 is cut to 50.
              // after is a position in the filtered list, not a user id, and is 0 when missing.
              const int limit = qBound(1, r.query.queryItemValue("limit").toInt(), 50);
              const int after = r.query.queryItemValue("after").toInt();
              QJsonObject counts;
              QStringList order;
              QList<QJsonObject> chosen;
              // The counts take in everyone, whichever emoji was asked for. Only chosen is
              // filtered, and it holds everyone when no emoji is named.
              for (const QJsonObject& person : all) {
                const QString e = person.value("emoji").toString();
                if (!counts.contains(e))
                  order.append(e);
                counts.insert(e, counts.value(e).toInt() + 1);
                if (emoji.isEmpty() || e == emoji)
                  chosen.append(person);
              }
              QJsonArray items;
              for (int i = after; i < chosen.size() && i < after + limit; ++i)
                items.append(chosen.at(i));
              // When there is more, the "next" sent below is the value for the following request's
              // after. With 5 chosen, after=2 and limit=2, the items are those at 2 and 3 and next
              // is "4"; after=4 then gives the last one and null.
              const bool more = after + limit < chosen.size();
              // Written by hand: the counts keep the order in which each emoji first came.
              QByteArray countsText = "{";
              for (const QString& e : order) {
                if (countsText.size() > 1)
                  countsText += ',';
                // QJsonDocument takes only an array or an object, so the emoji is wrapped in an
                // array to have it quoted and escaped. Cutting the first and last character then
                // drops the brackets: ["x"] becomes "x".
                countsText +=
                    QJsonDocument(QJsonArray{e}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
                countsText += ':' + QByteArray::number(counts.value(e).toInt());
              }
              countsText += '}';
              QByteArray body =
                  "{\"counts\":" + countsText +
                  ",\"items\":" + QJsonDocument(items).toJson(QJsonDocument::Compact) +
                  ",\"next\":" + (more ? '"' + QByteArray::number(after + limit) + '"' : "null") +
                  "}";
              // A QJsonObject keeps its keys sorted, which would lose the order of the counts. The
              // response is therefore made with an empty object and its body replaced by the
              // finished text.
              TestResponse response = TestResponse::json(200, QJsonObject());
              response.body = body;
              return response;
            });
  roomRoute("GET", "/api/v1/rooms/<id>/messages/<seq>/seen-by",
            [this](const TestRequest& r, qint64 id) {
              const qint64 seq = r.params.value("seq").toLongLong();
              return TestResponse::json(200, seenBy_.value(qMakePair(id, seq)));
            });
  // Stars are the user's own: nothing is announced.
  const auto star = [this](const TestRequest& r, qint64 id, bool starred) {
    const qint64 seq = r.params.value("seq").toLongLong();
    if (!messages_[id].contains(seq))
      return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("No message"));
    // Taken out first in both cases, so starring twice leaves one entry, moved to the end, and
    // taking back a star that is not there changes nothing.
    starred_[id].removeAll(seq);
    if (starred)
      starred_[id].append(seq);
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  };
  roomRoute("PUT", "/api/v1/rooms/<id>/messages/<seq>/star",
            [star](const TestRequest& r, qint64 id) { return star(r, id, true); });
  roomRoute("DELETE", "/api/v1/rooms/<id>/messages/<seq>/star",
            [star](const TestRequest& r, qint64 id) { return star(r, id, false); });
  // One message deleted, announced as an update with "deleted" true.
  roomRoute("DELETE", "/api/v1/rooms/<id>/messages/<seq>", [this](const TestRequest& r, qint64 id) {
    const qint64 seq = r.params.value("seq").toLongLong();
    if (!messages_[id].contains(seq))
      return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("No message"));
    // Here the seq is written down only once the message is known to exist, unlike in the route
    // that deletes several.
    deleted_[id].append(seq);
    QJsonObject m = messages_[id].value(seq);
    m.insert("deleted", true);
    m.insert("body", "");
    addEvent(id, QStringLiteral("message.updated"), m, true);
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  });
  // An edit of the user's own message: its new body and the time of the edit, announced as an
  // update.
  roomRoute("PATCH", "/api/v1/rooms/<id>/messages/<seq>", [this](const TestRequest& r, qint64 id) {
    const qint64 seq = r.params.value("seq").toLongLong();
    // The checks run in this order: a missing or deleted message is 404, someone else's is 403,
    // and a body that is not a string is 400. An empty string is accepted.
    if (!messages_[id].contains(seq) || messages_[id].value(seq).value("deleted").toBool())
      return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("No message"));
    QJsonObject m = messages_[id].value(seq);
    if (m.value("author_id").toInteger() != myId_)
      return TestResponse::error(403, QStringLiteral("forbidden"), QStringLiteral("Not yours"));
    const QJsonValue body = r.jsonObject().value("body");
    if (!body.isString())
      return TestResponse::error(400, QStringLiteral("bad_request"), QStringLiteral("No body"));
    m.insert("body", body);
    m.insert("edited_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    addEvent(id, QStringLiteral("message.updated"), m, true);
    return TestResponse::json(200, m);
  });
  // Forwards: each message becomes a new one in every room named that exists. A forward is
  // made once per client message id: the same id again (a reply that was lost, tried again)
  // changes nothing and is answered as the first was.
  server_.route("POST", "/api/v1/messages/forward", [this](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    const QJsonObject body = r.jsonObject();
    // Repeats are kept too, so a test can count the tries.
    forwards_.append(body);
    const QString clientId = body.value("client_msg_id").toString();
    // Has to be worked out before the id is inserted below, or the first request would look like a
    // repeat. A request without an id never counts as one.
    const bool again = !clientId.isEmpty() && forwardIds_.contains(clientId);
    if (!clientId.isEmpty())
      forwardIds_.insert(clientId);
    const qint64 from = body.value("from_room").toInteger();
    // A repeat walks an empty array: it makes no messages but still reaches the reply at the end.
    for (const QJsonValue to : again ? QJsonArray() : body.value("to_rooms").toArray()) {
      if (!rooms_.contains(to.toInteger()))
        continue;
      // Goes room by room and, within a room, in the order of the seqs sent: two rooms and three
      // seqs make six new messages. A seq that the source room does not hold is passed over.
      for (const QJsonValue seq : body.value("seqs").toArray()) {
        const QJsonObject m = messages_.value(from).value(seq.toInteger());
        if (m.isEmpty())
          continue;
        // Names the message that was forwarded directly. When that one is itself a forward, the
        // source is the user who forwarded it, not the first author.
        const QJsonObject source{
            {"author_name", m.value("author_name")}, {"room_id", from}, {"seq", m.value("seq")}};
        QJsonObject fields{{"author_id", myId_},
                           {"author_name", myName()},
                           {"body", m.value("body")},
                           {"attachments", m.value("attachments")},
                           {"meta", QJsonObject{{"forwarded_from", source}}}};
        datePosted(fields);
        addMessage(to.toInteger(), fields, true);
      }
    }
    const TestResponse done = TestResponse::json(200, QJsonObject{{"ok", true}});
    // Comes after the messages are made, so the work is done and only the answer is lost; a second
    // try with the same id then finds it done. One entry is used up per request, in order, repeats
    // included.
    if (!lostForwardReplies.isEmpty()) {
      const LostReply lost = lostForwardReplies.takeFirst();
      return lost == LostReply::CutOff ? done.cutOff(0) : TestResponse::dropped();
    }
    return done;
  });

  // A bot's button: the press is kept; the bot answers later over the realtime link.
  roomRoute("POST", "/api/v1/rooms/<id>/messages/<seq>/callback",
            [this](const TestRequest& r, qint64 id) {
              const qint64 seq = r.params.value("seq").toLongLong();
              // Presses on the same message gather in one list, in the order they came.
              callbacks_[qMakePair(id, seq)].append(r.jsonObject());
              if (!callbackAnswer_.isEmpty()) {
                // A copy is tagged, so callbackAnswer_ itself stays as set and serves the next
                // press too.
                QJsonObject frame = callbackAnswer_;
                frame.insert("t", "callback.answer");
                server_.sendFrame(frame);
              }
              return TestResponse::json(200, QJsonObject{{"ok", true}});
            });

  // Sharing with other organisations.
  roomRoute("GET", "/api/v1/rooms/<id>/federation", [this](const TestRequest&, qint64 id) {
    // A room whose sharing was never set is reported as not shared.
    return TestResponse::json(200, federation_.value(id, QJsonObject{{"shared", false}}));
  });
  roomRoute("POST", "/api/v1/rooms/<id>/federation/<action>",
            [this](const TestRequest& r, qint64 id) {
              const QString action = r.params.value("action");
              if (action != QLatin1String("accept") && action != QLatin1String("block"))
                return TestResponse::error(404, QStringLiteral("not_found"),
                                           QStringLiteral("No such action"));
              federationActions_[id].append(action);
              // A reference into federation_, so the changes below are stored directly; the
              // subscript makes an empty state when the room has none.
              QJsonObject& state = federation_[id];
              state.remove("request");
              // Both actions settle the request, but only a block ends the sharing, and it makes
              // the room read-only as well.
              if (action == QLatin1String("block")) {
                state.insert("ended", true);
                patchRoom(id, {{"read_only", true}});
              }
              return TestResponse::json(200, QJsonObject{{"ok", true}});
            });

  // Secret chats: the signed-in user starts one with another user; either side's client
  // accepts it, sets its timer or ends it. Each change is announced as "room.updated".
  server_.route("POST", "/api/v1/secret-chats", [this](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    const QJsonObject body = r.jsonObject();
    const qint64 peer = body.value("user_id").toInteger();
    if (peer < 1 || body.value("public_key").toString().isEmpty())
      return TestResponse::error(422, QStringLiteral("invalid"), QStringLiteral("user_id"));
    // A value of 1 or more is used as it stands, so it should not be the id of a room in use:
    // addRoom would replace that record. Otherwise the id is one past the highest known, 8 for
    // rooms 3 and 7.
    qint64 id = nextSecretRoom;
    if (id < 1)
      for (qint64 known : std::as_const(order_))
        id = qMax(id, known + 1);
    const QString name = users_.value(peer).value("display_name").toString();
    // Starts as "pending" with only the initiator's device and key; the accept action of the next
    // route adds the other side's.
    addRoom({{"id", id},
             {"type", "secret"},
             {"name", name},
             {"peer_id", peer},
             {"peer_name", name},
             {"member_count", 2},
             {"secret", QJsonObject{{"initiator", myId_},
                                    {"initiator_device", body.value("device_id")},
                                    {"initiator_key", body.value("public_key")},
                                    {"peer", peer},
                                    {"state", "pending"}}}});
    return TestResponse::json(200, QJsonObject{{"id", id}});
  });
  roomRoute("POST", "/api/v1/rooms/<id>/secret", [this](const TestRequest& r, qint64 id) {
    QJsonObject secret = rooms_.value(id).value("secret").toObject();
    if (rooms_.value(id).value("type").toString() != QLatin1String("secret"))
      return TestResponse::error(404, QStringLiteral("not_found"),
                                 QStringLiteral("No secret chat"));
    const QJsonObject body = r.jsonObject();
    const QString action = body.value("action").toString();
    // Only accept looks at the state it starts from: it leads from "pending" to "active", so a
    // second accept gets 409. The timer and the closing are taken in any state.
    if (action == QLatin1String("accept")) {
      if (secret.value("state").toString() != QLatin1String("pending"))
        return TestResponse::error(409, QStringLiteral("conflict"), QStringLiteral("Not pending"));
      secret.insert("peer_device", body.value("device_id"));
      secret.insert("peer_key", body.value("public_key"));
      secret.insert("state", "active");
    } else if (action == QLatin1String("ttl")) {
      secret.insert("ttl_seconds", body.value("ttl_seconds").toInt());
    } else if (action == QLatin1String("close")) {
      secret.insert("state", "closed");
    } else {
      return TestResponse::error(422, QStringLiteral("invalid"), QStringLiteral("action"));
    }
    // patchRoom merges only the room's top level, so secret has to be the whole object with its
    // old members, not just the changed ones.
    patchRoom(id, {{"secret", secret}});
    // The event has no data, so the new state has to be read from the room's record, which is why
    // the record is changed first. The event takes a seq like any other.
    if (announceSecretChanges)
      addEvent(id, QStringLiteral("room.updated"), {}, true);
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  });

  server_.route("POST", "/api/v1/users/online", [this](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    QJsonArray online;
    // The answer keeps the order in which the ids were asked for.
    for (const QJsonValue id : r.jsonObject().value("ids").toArray()) {
      if (online_.contains(id.toInteger()))
        online.append(id);
    }
    return TestResponse::json(200, QJsonObject{{"online", online}});
  });

  server_.route("GET", "/api/v1/users/<id>/channel", [this](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    const qint64 id = r.params.value("id").toLongLong();
    return TestResponse::json(200,
                              channels_.value(id, QJsonObject{{"posts", 0}, {"following", false}}));
  });

  // Search: the reply to one query can be held back (setSearchDelay).
  server_.route("GET", "/api/v1/search/messages", [this](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    // A delay set for exactly this text wins over the general one, so the reply to an early query
    // can come after the reply to a later one.
    const int delay =
        searchDelays_.value(r.query.queryItemValue("q", QUrl::FullyDecoded), searchDelayMs);
    return TestResponse::json(200, searchMessages(r.query)).withDelay(delay);
  });

  server_.route("GET", "/api/v1/users", [this](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    QJsonArray found;
    for (const QJsonObject& user : findUsers(r.query.queryItemValue("q", QUrl::FullyDecoded)))
      found.append(user);
    return TestResponse::json(200, found);
  });

  server_.route("POST", "/api/v1/contacts", [this](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    if (refuseContacts)
      return TestResponse::error(403, QStringLiteral("forbidden"),
                                 QStringLiteral("Contacts cannot be added now"));
    const QJsonObject body = r.jsonObject();
    if (body.value("phone").toString().trimmed().isEmpty())
      return TestResponse::error(400, QStringLiteral("bad_phone"), QStringLiteral("No number"));
    // Kept as it was sent, with the phone not trimmed. The DELETE route compares that text
    // exactly, so a contact is removed only under the same spelling.
    contacts_.append(body);
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  });

  server_.route("GET", "/api/v1/contacts", [this](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    QJsonArray list;
    for (const QJsonObject& contact : std::as_const(contacts_))
      list.append(contact);
    return TestResponse::json(200, list);
  });

  server_.route("DELETE", "/api/v1/contacts/<phone>", [this](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    const QString phone = r.params.value("phone");
    // Removes every contact with that number, and the answer is the same when there was none.
    contacts_.removeIf([&](const QJsonObject& c) { return c.value("phone").toString() == phone; });
    return TestResponse::json(200, QJsonObject{{"ok", true}});
  });

  server_.route("GET", "/api/v1/users/<id>", [this](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    const qint64 id = r.params.value("id").toLongLong();
    // Only users with a record are found; a name made up by userName does not make one.
    if (!users_.contains(id))
      return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("No such user"));
    return TestResponse::json(200, users_.value(id));
  });
}

} // namespace quorel::test
