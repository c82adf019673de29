// ChatRepository: realtime frames, applied one after another on the serial chain.

#include "base/log.h"
#include "chat/attachment_facts.h"
#include "chat/chat_repository.h"
#include "chat/record_mapping.h"
#include "chat/secret/secret.h"
#include "net/api_error.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

using db::DbConnection;

enum class Check
{
  NoRoom,  // not stored: the list is refreshed instead
  Applied, // already applied, or already counted in the room: nothing to do
  Gap,     // events are missing: repair
  InStep,  // the next event, or a newer one of a room never loaded
};

/// Where event `seq` stands against the room's sync point. A room never loaded has none:
/// there `last_seq` tells what the room row already holds (the list that stored it, or an
/// earlier event), so an event at or below it is not counted again.
Check checkEvent(const std::optional<db::Room>& room, qint64 seq)
{
  if (!room)
    return Check::NoRoom;
  const qint64 synced = room->syncedSeq;
  if (synced > 0 ? seq <= synced : seq <= room->lastSeq)
    return Check::Applied;
  if (synced > 0 && seq > synced + 1)
    return Check::Gap;
  return Check::InStep;
}

/// After an event: `last_seq` follows it (never backwards) and, for a loaded room, so does
/// `synced_seq`. A room never loaded keeps 0 until its first load.
void advanceRoom(DbConnection& c, qint64 roomId, qint64 seq, bool loaded)
{
  DbConnection::Statement st = c.prepare(
      loaded ? "UPDATE \"rooms\" SET \"last_seq\" = MAX(\"last_seq\", ?1), "
               "\"synced_seq\" = ?1 WHERE \"id\" = ?2"
             : "UPDATE \"rooms\" SET \"last_seq\" = MAX(\"last_seq\", ?1) WHERE \"id\" = ?2");
  st.bind(1, seq);
  st.bind(2, roomId);
  st.run();
}

bool isOneOf(const QString& value, std::initializer_list<const char16_t*> options)
{
  for (const char16_t* option : options) {
    if (value == QStringView(option))
      return true;
  }
  return false;
}

} // namespace

/// A new message as read on the interface thread, ready to be applied on the worker.
struct ChatRepository::NewMessage
{
  qint64 room = 0;
  qint64 seq = 0;
  QJsonObject data; // as received: announced so, a sealed body included
  json::ReceivedText dataText;
  std::exception_ptr error; // the event cannot be applied at all
  std::optional<db::MessagesCompanion> row;
  std::exception_ptr rowError;
  db::RoomsCompanion preview;
  std::exception_ptr previewError;
  bool needsOpening = false; // a sealed body the store has not opened yet
  bool managersOnly = false;
  bool mine = false;
  bool seen = false;        // the room is on screen in a visible window
  bool readsAsSeen = false; // its screen marks read what it shows (RoomOpening::readsAsSeen)
  bool mentioned = false;
  bool loadedEmpty = false; // the room was loaded while it had no messages at all
};

struct ChatRepository::NewMessageOutcome
{
  Check check = Check::NoRoom;
  bool needsOpening = false;
  std::optional<db::Room> room;
  std::exception_ptr error;
  /// Read as it came: seen, and when its screen marks what it shows, nothing of the room was
  /// unread before it.
  bool readNow = false;

  /// The event needs work off the worker before it can apply (a refresh, a repair, opening
  /// its body into the store's memory).
  bool stops() const { return check == Check::NoRoom || check == Check::Gap || needsOpening; }
};

namespace {

using NewMessage = ChatRepository::NewMessage;
using NewMessageOutcome = ChatRepository::NewMessageOutcome;

/// Applies a new message in one transaction: reads the room, stores the message when the
/// room is loaded, updates preview and counters, and moves the room's sequence numbers.
NewMessageOutcome applyNewMessage(DbConnection& c, const NewMessage& m)
{
  NewMessageOutcome out;
  out.room = c.selectOne<db::Room>({u"\"id\" = ?"_s, {m.room}});
  out.check = checkEvent(out.room, m.seq);
  if (out.check != Check::InStep)
    return out;
  if (m.error) {
    out.error = m.error;
    return out;
  }
  if (m.needsOpening) {
    out.needsOpening = true;
    return out;
  }
  const db::Room& r = *out.room;
  const bool loaded = r.syncedSeq > 0 || m.loadedEmpty;
  try {
    c.transaction([&] {
      if (loaded) {
        if (m.rowError)
          std::rethrow_exception(m.rowError);
        records::upsertServerMessage(c, *m.row);
      }
      if (!m.managersOnly) {
        if (m.previewError)
          std::rethrow_exception(m.previewError);
        db::RoomsCompanion patch = m.preview;
        out.readNow = m.seen && (!m.readsAsSeen || (r.unread == 0 && !r.markedUnread));
        const bool quiet = m.mine || out.readNow;
        patch.unread = r.unread + (quiet ? 0 : 1);
        patch.mentions = r.mentions + (m.mentioned && !quiet ? 1 : 0);
        c.update(patch, u"\"id\" = ?"_s, {m.room});
      }
      advanceRoom(c, m.room, m.seq, loaded);
    });
  } catch (...) {
    out.error = std::current_exception();
  }
  return out;
}

bool listContains(const QJsonValue& list, qint64 id)
{
  for (const QJsonValue v : list.toArray()) {
    if (json::exactInteger(v) == id)
      return true;
  }
  return false;
}

} // namespace

QCoro::Task<> ChatRepository::handle(QJsonObject f, json::ReceivedText text)
{
  const QString t = f.value(u"t").toString();
  if (t == u"explore.activity") {
    const QJsonValue data = f.value(u"data");
    if (data.isObject() && streamsOpen())
      emit exploreActivity(data.toObject());
  } else if (t == u"ready") {
    co_await resync();
  } else if (t == u"evt") {
    co_await onRoomEvent(std::move(f), std::move(text));
  } else if (t == u"uevt") {
    co_await onUserEvent(std::move(f));
  } else if (t == u"typing") {
    onTyping(json::requireInteger(f, u"room"), json::requireInteger(f, u"user"));
  } else if (t == u"read") {
    co_await onRead(std::move(f));
  } else if (t == u"presence") {
    co_await onPresence(std::move(f));
  } else if (t == u"profile") {
    const QJsonValue data = f.value(u"data");
    if (!data.isNull() && !data.isUndefined())
      co_await onProfile(json::object(data, u"profile data"));
  } else if (t == u"call") {
    if (streamsOpen())
      emit callSignal(f);
  } else if (t == u"poll") {
    if (const std::optional<qint64> poll = json::exactInteger(f.value(u"poll")))
      if (streamsOpen())
        emit pollChanged(*poll);
  } else if (t == u"callback.answer") {
    if (streamsOpen())
      emit callbackAnswer(f);
  }
}

// ---- room events ----

QCoro::Task<> ChatRepository::onRoomEvent(QJsonObject f, json::ReceivedText text)
{
  const qint64 roomId = json::requireInteger(f, u"room");
  const qint64 seq = json::requireInteger(f, u"seq");
  if (f.value(u"type") == u"message.new"_s) {
    co_await onNewMessage(roomId, seq, std::move(f), std::move(text));
    co_return;
  }
  const std::optional<db::Room> room = co_await live(db_->room(roomId));
  switch (checkEvent(room, seq)) {
  case Check::NoRoom:
    co_await refreshRooms();
    co_return;
  case Check::Applied:
    co_return;
  case Check::Gap:
    co_await repair(roomId, room->syncedSeq);
    co_return;
  case Check::InStep:
    break;
  }
  const QString type = json::requireText(f, u"type");
  const QJsonObject data = json::requireObject(f, u"data");
  co_await apply(roomId, seq, type, data, text.member("data"_L1), *room);
  co_await finishEvent(roomId, seq, room->syncedSeq > 0 || loadedEmpty_.contains(roomId));
}

QCoro::Task<> ChatRepository::finishEvent(qint64 roomId, qint64 seq, bool loaded)
{
  const auto advance = [roomId, seq, loaded](DbConnection& c) {
    advanceRoom(c, roomId, seq, loaded);
  };
  co_await live(db_->run(advance));
}

ChatRepository::NewMessage ChatRepository::prepareNewMessage(qint64 roomId, qint64 seq,
                                                             const QJsonObject& frame,
                                                             const json::ReceivedText& text) const
{
  NewMessage m;
  m.room = roomId;
  m.seq = seq;
  try {
    m.data = json::requireObject(frame, u"data");
    m.dataText = text.member("data"_L1);
  } catch (...) {
    m.error = std::current_exception();
  }
  const QJsonObject& d = m.data;
  const QJsonValue meta = d.value(u"meta");
  m.managersOnly = d.value(u"kind") == u"system"_s && meta.isObject() &&
                   meta.toObject().value(u"managers_only") == QJsonValue(true);
  m.mine = json::exactInteger(d.value(u"author_id")) == myId_;
  m.seen = openRoomId_ == roomId && visible_;
  m.readsAsSeen = m.seen && openReadsAsSeen_;
  m.mentioned = listContains(d.value(u"mentions"), myId_);
  m.loadedEmpty = loadedEmpty_.contains(roomId);
  const QJsonValue body = d.value(u"body");
  m.needsOpening = secrets_ && body.isString() && SealedBodies::isSealed(body.toString()) &&
                   !secrets_->cachedPlain(roomId, body.toString());
  prepareRows(m);
  return m;
}

void ChatRepository::prepareRows(NewMessage& m) const
{
  // Row and preview keep a sealed body sealed.
  const QJsonObject& d = m.data;
  try {
    m.row = records::messageRow(d, m.dataText);
    m.rowError = {};
  } catch (...) {
    m.rowError = std::current_exception();
  }
  try {
    m.preview = db::RoomsCompanion{
        .lastMessageAt = records::requireDate(d, u"created_at"),
        .hidden = false,
        .preview = records::previewOf(d, m.dataText),
        .previewKind = json::optText(d, u"kind", u"text"_s),
        .previewAuthor = json::optNullableInteger(d, u"author_id"),
        .previewAuthorName = json::optText(d, u"author_name"),
    };
    m.previewError = {};
  } catch (...) {
    m.previewError = std::current_exception();
  }
}

QCoro::Task<> ChatRepository::onNewMessage(qint64 roomId, qint64 seq, QJsonObject f,
                                           json::ReceivedText text)
{
  NewMessage m = prepareNewMessage(roomId, seq, f, text);
  if (m.needsOpening) {
    // The store opens the body first, so that the list and the chat show it in plain text
    // from the moment the row and the preview change.
    co_await learnPlain(m.data);
    m.needsOpening = false;
  }
  // Named before the wait (GCC 12 may destroy a temporary of a co_await expression twice).
  const auto applyJob = [m](DbConnection& c) { return applyNewMessage(c, m); };
  const NewMessageOutcome out = co_await live(db_->run(applyJob));
  switch (out.check) {
  case Check::NoRoom:
    co_await refreshRooms();
    co_return;
  case Check::Gap:
    co_await repair(roomId, out.room->syncedSeq);
    co_return;
  case Check::Applied:
  case Check::InStep:
    break;
  }
  announceNewMessage(m, out);
}

QCoro::Task<std::vector<std::exception_ptr>>
ChatRepository::applyNewMessages(std::vector<ReceivedFrame> frames)
{
  std::vector<NewMessage> batch;
  batch.reserve(frames.size());
  for (const auto& [f, text] : frames) {
    const std::optional<qint64> roomId = json::exactInteger(f.value(u"room"));
    const std::optional<qint64> seq = json::exactInteger(f.value(u"seq"));
    if (!roomId || !seq)
      break; // that one fails on its own
    batch.push_back(prepareNewMessage(*roomId, *seq, f, text));
  }
  std::vector<std::exception_ptr> finished;
  if (batch.empty())
    co_return finished;
  // One transaction for the run, each message in its own savepoint; the run stops at the
  // first message that needs a refresh, a repair or its body opened.
  const auto applyAll = [batch](DbConnection& c) {
    std::vector<NewMessageOutcome> outs;
    c.transaction([&] {
      for (const NewMessage& m : batch) {
        outs.push_back(applyNewMessage(c, m));
        if (outs.back().stops())
          break;
      }
    });
    return outs;
  };
  std::vector<NewMessageOutcome> outs;
  try {
    outs = co_await live(db_->run(applyAll));
  } catch (const db::DbError&) {
    co_return finished; // nothing committed: each frame goes alone
  }
  for (size_t i = 0; i < outs.size() && !outs[i].stops(); ++i) {
    try {
      announceNewMessage(batch[i], outs[i]);
      finished.push_back({});
    } catch (...) {
      finished.push_back(std::current_exception());
    }
  }
  co_return finished;
}

void ChatRepository::announceNewMessage(const NewMessage& m, const NewMessageOutcome& out)
{
  if (out.check != Check::InStep)
    return;
  if (out.error)
    std::rethrow_exception(out.error);
  const db::Room& r = *out.room;
  const QJsonObject& d = m.data;
  if (m.managersOnly) {
    if (r.role == u"owner" || r.role == u"admin")
      refetchMessage(m.room, m.seq);
    return;
  }
  const QString kind = d.value(u"kind").toString();
  const QJsonValue parent = d.value(u"parent_seq");
  const bool postKind = d.contains(u"kind") && isOneOf(kind, {u"text", u"poll", u"location"});
  const bool feedRoom = (r.type == u"channel" && r.personalOf.has_value()) ||
                        (r.type == u"community" && !r.username.isEmpty());
  if (!m.mine && (parent.isNull() || parent.isUndefined()) && postKind && feedRoom && streamsOpen())
    emit feedPost(FeedPost{m.room, m.seq, r.name, r.avatarUrl.value_or(QString())});
  if (out.readNow && !m.mine)
    ignoreFailure(markRead(m.room, m.seq));
  if (!m.mine && !m.seen && kind != u"system") {
    const bool muted = r.notifyLevel == u"none" || (r.notifyLevel == u"mentions" && !m.mentioned);
    if (streamsOpen())
      emit notification(QJsonObject{{u"room"_s, m.room}, {u"message"_s, d}, {u"muted"_s, muted}});
  }
}

QCoro::Task<> ChatRepository::apply(qint64 roomId, qint64 seq, QString type, QJsonObject data,
                                    json::ReceivedText dataText, db::Room room)
{
  Q_UNUSED(seq);
  if (type == u"message.updated"_s) {
    if (room.syncedSeq > 0)
      co_await upsertMsg(data, dataText);
    if (json::exactInteger(data.value(u"seq"_s)) == room.lastSeq ||
        json::isTrue(data, u"deleted"_s))
      refreshLater(roomId);
  } else if (type == u"room.updated"_s || type == u"member.role"_s) {
    co_await refreshRoom(roomId);
  } else if (type == u"member.joined"_s || type == u"member.left"_s) {
    refreshLater(roomId);
    if (streamsOpen())
      emit tabChanged(roomId);
  } else if (type == u"room.tabs"_s) {
    if (streamsOpen())
      emit tabChanged(roomId);
  } else if (type == u"room.deleted"_s) {
    // (Lists are built before a co_await: GCC 12 rejects initializer lists inside one.)
    const QVariantList args{roomId};
    co_await live(db_->rooms().remove(u"\"id\" = ?"_s, args));
    co_await failWaiting(roomId);
  }
}

void ChatRepository::refreshLater(qint64 roomId)
{
  if (isDisposed() || refreshTimers_.contains(roomId))
    return;
  std::unique_ptr<ClockTimer> timer = clock_.createTimer();
  timer->setSingleShot(true);
  connect(timer.get(), &ClockTimer::timeout, this, [this, roomId] {
    auto it = refreshTimers_.find(roomId);
    if (it == refreshTimers_.end())
      return;
    it->second.release()->deleteLater(); // it is the sender: not deleted in its own signal
    refreshTimers_.erase(it);
    ignoreFailure(refreshRoom(roomId));
  });
  timer->start(refreshDelayMs);
  refreshTimers_.emplace(roomId, std::move(timer));
}

QCoro::Task<> ChatRepository::refetchMessage(qint64 roomId, qint64 seq)
{
  try {
    QUrlQuery query;
    query.addQueryItem(u"around"_s, QString::number(seq));
    query.addQueryItem(u"limit"_s, u"1"_s);
    const Received reply =
        co_await receive("GET", roomPath(roomId, u"/messages"), {}, requestOptions(query));
    const QJsonArray list = reply.json.toArray();
    const QList<json::ReceivedText> texts = reply.text.elements();
    for (qsizetype i = 0; i < list.size(); ++i) {
      const QJsonObject record = list.at(i).toObject();
      if (json::exactInteger(record.value(u"seq")) == seq)
        co_await upsertMsg(record, texts.value(i));
    }
  } catch (...) {
    // Never fails: a manager simply keeps the form the event brought.
  }
}

// ---- user events and the rest ----

QCoro::Task<> ChatRepository::onUserEvent(QJsonObject f)
{
  const QString type = json::requireText(f, u"type");
  if (type == u"star") {
    const QJsonObject d = json::requireObject(f, u"data");
    co_await live(db_->patchMessage(json::requireInteger(d, u"room"),
                                    json::requireInteger(d, u"seq"),
                                    db::MessagesCompanion{.starred = json::isTrue(d, u"starred")}));
  } else if (type == u"profile") {
    const QJsonValue data = f.value(u"data");
    if (!data.isNull() && !data.isUndefined())
      co_await onProfile(json::object(data, u"profile data"));
  } else if (type == u"locks") {
    co_await refreshLocks();
  } else {
    co_await refreshRooms();
  }
}

QCoro::Task<> ChatRepository::onRead(QJsonObject f)
{
  const qint64 roomId = json::requireInteger(f, u"room");
  const qint64 seq = json::requireInteger(f, u"seq");
  if (json::exactInteger(f.value(u"user")) == myId_)
    co_return;
  // Receipts of direct chats only, and never backwards.
  const QVariantList args{roomId, seq};
  co_await live(db_->rooms().update(
      db::RoomsCompanion{.peerReadSeq = seq},
      u"\"id\" = ? AND \"type\" = 'dm' AND COALESCE(\"peer_read_seq\", 0) < ?"_s, args));
}

void ChatRepository::onTyping(qint64 roomId, qint64 userId)
{
  if (userId == myId_ || isDisposed())
    return;
  auto& entry = typingTimers_[roomId];
  auto it =
      std::find_if(entry.begin(), entry.end(), [&](const auto& e) { return e.first == userId; });
  if (it == entry.end()) {
    std::unique_ptr<ClockTimer> timer = clock_.createTimer();
    timer->setSingleShot(true);
    connect(timer.get(), &ClockTimer::timeout, this, [this, roomId, userId] {
      auto room = typingTimers_.find(roomId);
      if (room == typingTimers_.end())
        return;
      auto& users = room->second;
      auto user = std::find_if(users.begin(), users.end(),
                               [&](const auto& e) { return e.first == userId; });
      if (user == users.end())
        return;
      user->second.release()->deleteLater(); // the sender: not deleted in its own signal
      users.erase(user);
      if (users.empty())
        typingTimers_.erase(room);
      if (streamsOpen())
        emit typingChanged(roomId);
    });
    entry.emplace_back(userId, std::move(timer));
    it = std::prev(entry.end());
  }
  it->second->start(typingExpiryMs); // a user typing again keeps his place
  if (streamsOpen())
    emit typingChanged(roomId);
}

QCoro::Task<> ChatRepository::onPresence(QJsonObject f)
{
  const qint64 userId = json::requireInteger(f, u"user");
  const bool online = json::isTrue(f, u"online");
  if (online)
    onlineUsers_.insert(userId);
  else
    onlineUsers_.remove(userId);
  const QList<qint64> ids{userId};
  co_await live(db_->setOnline(ids, online));
}

QCoro::Task<> ChatRepository::onProfile(QJsonObject p)
{
  const qint64 userId = json::requireInteger(p, u"user_id");
  const db::Query byId(u"\"id\" = ?"_s, QVariantList{userId});
  const std::optional<db::User> stored = co_await live(db_->users().selectOne(byId));
  db::UsersCompanion row{
      .id = userId,
      .username =
          json::optNullableText(p, u"username").value_or(stored ? stored->username : QString()),
      .displayName = json::optNullableText(p, u"display_name")
                         .value_or(stored ? stored->displayName : QString()),
      .statusText = json::optText(p, u"status_text"),
      .presence = json::optText(p, u"presence", u"online"_s),
      .online = onlineUsers_.contains(userId),
  };
  const QJsonValue avatar = p.value(u"avatar_id");
  if (avatar.isNull() || avatar.isUndefined())
    row.avatarUrl = db::Change<QString>::null();
  co_await live(db_->upsertUser(row));
  // The direct chats with this user bring the new name and avatar.
  const db::Query byPeer(u"\"peer_id\" = ?"_s, QVariantList{userId});
  const QList<db::Room> rooms = co_await live(db_->rooms().select(byPeer));
  for (const db::Room& room : rooms)
    co_await refreshRoom(room.id);
}

} // namespace quorel
