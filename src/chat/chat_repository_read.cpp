// ChatRepository: read state, drafts, room settings, typing and presence.
//
// Local changes come first and stay when the request fails, so lists never wait for the
// server.

#include "account/session.h"
#include "base/ordered_json.h"
#include "chat/chat_repository.h"
#include "net/api_error.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

QCoro::Task<> ChatRepository::markReadIfUnread(qint64 roomId)
{
  const std::optional<db::Room> room = co_await live(db_->room(roomId));
  if (room && (room->unread > 0 || room->markedUnread))
    co_await markRead(roomId, room->lastSeq);
}

QCoro::Task<> ChatRepository::markRead(qint64 roomId, qint64 seq)
{
  co_await live(db_->patchRoom(
      roomId,
      db::RoomsCompanion{.lastReadSeq = seq, .unread = 0, .mentions = 0, .markedUnread = false}));
  try {
    co_await live(api_.post(roomPath(roomId, u"/read"), OrderedJson::object().insert("seq", seq),
                            requestOptions()));
  } catch (const ApiError& e) {
    if (!e.isHttpError())
      throw;
  }
}

QCoro::Task<> ChatRepository::markSeen(qint64 roomId, qint64 seq)
{
  if (openRoomId_ != roomId || !openReadsAsSeen_ || seq <= 0)
    co_return;
  if (!visible_) {
    seenWhileHidden_ = std::max(seq, seenWhileHidden_.value_or(0));
    co_return;
  }
  const std::optional<db::Room> room = co_await live(db_->room(roomId));
  if (!room || (seq <= room->lastReadSeq && !room->markedUnread))
    co_return;
  // What is left unread is what came after the seq seen (as the unread divider counts it); a
  // mention mark stays while anything is unread.
  const qint64 readTo = std::max(seq, room->lastReadSeq);
  const qint64 left = std::clamp<qint64>(room->lastSeq - readTo, 0, room->unread);
  co_await live(db_->patchRoom(roomId, db::RoomsCompanion{.lastReadSeq = readTo,
                                                          .unread = left,
                                                          .mentions = left > 0 ? room->mentions : 0,
                                                          .markedUnread = false}));
  // One request at a time per room; a later seq goes once it is answered.
  if (const auto posting = seenPosts_.find(roomId); posting != seenPosts_.end()) {
    posting.value() = std::max(readTo, posting.value().value_or(0));
    co_return;
  }
  seenPosts_.insert(roomId, std::nullopt);
  std::optional<qint64> next = readTo;
  while (next) {
    try {
      co_await live(api_.post(roomPath(roomId, u"/read"),
                              OrderedJson::object().insert("seq", *next), requestOptions()));
    } catch (const RepositoryDisposed&) {
      throw;
    } catch (const ApiError& e) {
      if (!e.isHttpError()) {
        seenPosts_.remove(roomId);
        throw;
      }
    }
    next = seenPosts_.take(roomId);
    if (next)
      seenPosts_.insert(roomId, std::nullopt);
  }
}

QCoro::Task<> ChatRepository::markUnread(qint64 roomId)
{
  co_await live(db_->patchRoom(roomId, db::RoomsCompanion{.markedUnread = true}));
  try {
    co_await live(api_.post(roomPath(roomId, u"/unread"), OrderedJson(), requestOptions()));
    co_await refreshRoom(roomId);
    // The server's counters now carry the mark.
    co_await live(db_->patchRoom(roomId, db::RoomsCompanion{.markedUnread = false}));
  } catch (const RepositoryDisposed&) {
    throw;
  } catch (...) {
    // The local mark stays: the room keeps showing as unread.
  }
}

QCoro::Task<> ChatRepository::saveDraft(qint64 roomId, QString text)
{
  // The change is a named value: GCC 12 destroys a braced temporary of a co_await expression
  // twice, which gave the draft's text back once too often.
  db::RoomsCompanion change{.draft = std::move(text)};
  co_await live(db_->patchRoom(roomId, std::move(change)));
}

QCoro::Task<> ChatRepository::setPrefs(qint64 roomId, RoomPrefs prefs)
{
  std::exception_ptr failure;
  db::RoomsCompanion local;
  OrderedJson body = OrderedJson::object();
  if (prefs.favorite) {
    local.favorite = *prefs.favorite;
    body.insert("favorite", *prefs.favorite);
  }
  if (prefs.archived) {
    local.archived = *prefs.archived;
    body.insert("archived", *prefs.archived);
  }
  if (prefs.notifyLevel) {
    local.notifyLevel = *prefs.notifyLevel;
    body.insert("notify_level", *prefs.notifyLevel);
  }
  if (prefs.clearMute) {
    local.muteUntil = db::Change<QDateTime>::null();
    body.insert("mute_until", isoUtc(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)));
  } else if (prefs.muteUntil) {
    local.muteUntil = *prefs.muteUntil;
    body.insert("mute_until", isoUtc(*prefs.muteUntil));
  }
  if (local == db::RoomsCompanion{}) {
    co_await live(api_.patch(roomPath(roomId, u"/prefs"), body, requestOptions()));
    co_return;
  }
  // What the patch replaces, to put back when the server does not take the change.
  const std::optional<db::Room> before = co_await live(db_->room(roomId));
  prefsChangedAt_.insert(roomId, ++prefsClock_);
  co_await live(db_->patchRoom(roomId, local));
  try {
    co_await live(api_.patch(roomPath(roomId, u"/prefs"), body, requestOptions()));
  } catch (const RepositoryDisposed&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure)
    co_return;
  if (before) {
    db::RoomsCompanion restore;
    if (local.favorite.present())
      restore.favorite = before->favorite;
    if (local.archived.present())
      restore.archived = before->archived;
    if (local.notifyLevel.present())
      restore.notifyLevel = before->notifyLevel;
    if (local.muteUntil.present())
      restore.muteUntil = before->muteUntil;
    co_await live(db_->patchRoom(roomId, restore));
  }
  std::rethrow_exception(failure);
}

void ChatRepository::sendTyping(qint64 roomId)
{
  const qint64 now = clock_.monotonicMs();
  if (now - lastTypingSentMs_ < typingThrottleMs)
    return;
  // Recorded even when the link drops the frame, so the next 3 s stay quiet either way.
  lastTypingSentMs_ = now;
  realtime_->send(QJsonObject{{u"t"_s, u"typing"_s}, {u"room"_s, roomId}});
}

QList<qint64> ChatRepository::typingUsers(qint64 roomId) const
{
  QList<qint64> users;
  const auto it = typingTimers_.find(roomId);
  if (it != typingTimers_.end()) {
    for (const auto& entry : it->second)
      users.append(entry.first);
  }
  return users;
}

QCoro::Task<> ChatRepository::refreshOnline()
{
  const QList<db::Room> rooms = co_await live(db_->rooms().select());
  QList<qint64> ids;
  for (const db::Room& room : rooms) {
    if (room.peerId && !ids.contains(*room.peerId))
      ids.append(*room.peerId);
  }
  if (ids.isEmpty())
    co_return;
  QJsonArray asked;
  for (qint64 id : std::as_const(ids))
    asked.append(id);
  QJsonValue reply;
  try {
    reply = co_await live(api_.post(u"/users/online"_s, OrderedJson::object().insert("ids", asked),
                                    requestOptions()));
  } catch (const ApiError& e) {
    if (e.isHttpError())
      co_return; // quietly: nothing changes, no watch is asked for
    throw;
  }
  QList<qint64> online;
  for (const QJsonValue v : json::object(reply, u"online users").value(u"online").toArray()) {
    if (const std::optional<qint64> id = json::exactInteger(v))
      online.append(*id);
  }
  onlineUsers_ = QSet<qint64>(online.begin(), online.end());
  // Named before the wait (GCC 12 may destroy a temporary of a co_await expression twice).
  const auto job = [ids, online](db::DbConnection& c) {
    for (qint64 id : ids)
      c.update(db::UsersCompanion{.online = false}, u"\"id\" = ?"_s, {id});
    for (qint64 id : online)
      c.update(db::UsersCompanion{.online = true}, u"\"id\" = ?"_s, {id});
  };
  co_await live(db_->transaction(job));
  realtime_->send(QJsonObject{{u"t"_s, u"presence.watch"_s}, {u"ids"_s, asked}});
}

} // namespace quorel
