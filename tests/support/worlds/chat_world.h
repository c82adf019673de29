#pragma once

// ChatWorld: a chat server's rooms, messages and per-room event sequences on a TestServer.
//
//   TestServer server;
//   ChatWorld world(server);                      // installs the chat routes and /rt
//   world.addRoom({{"id", 7}, {"type", "group"}, {"name", "Team"}});
//   world.addMessage(7, {{"author_id", 2}, {"body", "hi"}});  // event 1, silently
//   world.pushMessage(7, {{"author_id", 2}, {"body", "new"}}); // event 2, sent over /rt
//   world.pushEvent(7, "member.joined", {{"user_id", 5}});     // event 3, sent over /rt
//
// Every change of a room is an event with the room's next sequence number; `last_seq` of the
// room record is the newest. Messages are stored by seq and served by the history routes;
// the event log serves gap repair. Frames can be withheld (`sendEvent` false) to make gaps.
//
// Routes (under /api/v1): GET /rooms, /rooms/<id>, /rooms/<id>/messages (limit, before,
// around), /rooms/<id>/events (after, limit), /rooms/<id>/starred, /rooms/<id>/members,
// /rooms/<id>/pins (messages with "pinned_at", newest first), /rooms/<id>/mentions,
// /rooms/<id>/files (messages with attachments), /me/saved, POST
// /rooms/<id>/messages/delete (each an update with "deleted"), /rooms/<id>/leave (refused to
// the owner with 403), POST
// /rooms/<id>/messages (deduplicated by client_msg_id; by the account, named as addUser gave
// its record, "Me" without one; "attachment_ids" become attachment records (attachmentRecord),
// a "story" a story's answer; a "location" makes a message of that kind with it in its meta,
// a "quote" {"room_id", "seq"} puts the quoted message's card in its meta: room_id, seq,
// room_name, body and its first attachment as "media"), POST
// /rooms/<id>/read, /rooms/<id>/unread, PATCH /rooms/<id>/prefs (favorite, archived,
// notify_level, mute_until and feed_only kept in the room record), GET /contacts (the contacts
// added, see addContact), DELETE /contacts/<phone>, PUT and DELETE
// /rooms/<id>/messages/<seq>/pin (each an update of the message over /rt), GET
// /users/<id>/channel, POST /users/online, GET /users?q= (see findUsers), POST /contacts (see
// addedContacts), GET /rooms/<id>/federation (the state set by setFederation, else
// {"shared": false}) and POST /rooms/<id>/federation/accept and .../block (see setFederation),
// POST /rooms/<id>/messages/<seq>/callback (a bot's button: the body kept, and the bot's answer
// sent over /rt when setCallbackAnswer gave one), POST /rooms/<id>/messages/<seq>/reactions (the
// user's reaction toggled, an update over /rt) and GET .../reactions (see setReactionPeople),
// GET .../seen-by (see setSeenBy), PUT and DELETE .../star, DELETE /rooms/<id>/messages/<seq>
// (an update with "deleted"), PATCH /rooms/<id>/messages/<seq> (the user's own message: its
// "body" and "edited_at", an update; 403 for another's), POST /messages/forward (see forwards;
// one forward per client_msg_id), POST /secret-chats (a pending secret chat the signed-in user
// starts with `user_id`) and POST /rooms/<id>/secret ("accept" with the accepting device's
// `device_id` and `public_key`, "ttl" with `ttl_seconds`, "close"; 409 for accepting a chat that
// is not pending) and GET /search/messages (see searchMessages). With an authorizer set,
// requests without an accepted bearer token get 401.
//
// Realtime (/rt): {"t":"auth","token":...} with an accepted token is answered by
// {"t":"ready","machine":machine()} (unless autoReady is off), with a refused one by a close
// with kTokenRefused (4401); {"t":"ping"} by "pong" (unless answerPings is off).
// presence.watch and typing frames are kept in TestServer's frame log.

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUrlQuery>

#include <functional>

class QWebSocket;

namespace quorel::test {

class TestServer;
struct TestRequest;
struct TestResponse;

class ChatWorld : public QObject
{
  Q_OBJECT

public:
  using Authorizer = std::function<bool(const QByteArray& token)>;
  /// The close code of a socket whose auth frame carried a refused token.
  static constexpr int kTokenRefused = 4401;

  /// Installs the routes on `server`; `myId` is the signed-in user.
  explicit ChatWorld(TestServer& server, qint64 myId = 1, QObject* parent = nullptr);
  ~ChatWorld() override;

  TestServer& server() { return server_; }
  qint64 myId() const { return myId_; }

  // ---- rooms ----
  /// Adds or replaces a room record ("id" required). Missing "type", "name", "role" and
  /// "last_read_seq" get "group", "Room <id>", "member" and 0. "last_seq" is always the
  /// room's newest event.
  void addRoom(QJsonObject record);
  /// Changes members of a stored room record.
  void patchRoom(qint64 roomId, const QJsonObject& members);
  void removeRoom(qint64 roomId);
  bool hasRoom(qint64 roomId) const { return rooms_.contains(roomId); }
  /// The room record as the server sends it: with "last_seq", and unless the record sets them,
  /// "last_message", "last_message_at" (its time) and "member_count" (the members set for the
  /// room; else 2 in a direct or secret chat, 1 in Saved Messages, and otherwise everyone who
  /// wrote in it and the user).
  QJsonObject roomRecord(qint64 roomId) const;
  QList<qint64> roomIds() const { return order_; }
  void setSavedRoom(qint64 roomId) { savedRoom_ = roomId; }

  // ---- messages and events ----
  /// A full message record for `roomId` with `seq`; `fields` override the defaults.
  QJsonObject messageRecord(qint64 roomId, qint64 seq, const QJsonObject& fields = {}) const;
  /// Stores a new message as the room's next event ("message.new") and returns its record.
  /// With `sendEvent`, the "evt" frame goes to every connected client (and with countsUnread
  /// the room's counters follow).
  QJsonObject addMessage(qint64 roomId, const QJsonObject& fields = {}, bool sendEvent = false);
  QJsonObject pushMessage(qint64 roomId, const QJsonObject& fields = {})
  {
    return addMessage(roomId, fields, true);
  }
  /// Appends an event (any type) and returns its seq. A "message.updated" event stores its
  /// data as the message.
  qint64 addEvent(qint64 roomId, const QString& type, const QJsonObject& data,
                  bool sendEvent = false);
  qint64 pushEvent(qint64 roomId, const QString& type, const QJsonObject& data = {})
  {
    return addEvent(roomId, type, data, true);
  }
  /// Appends `count` message events without sending them (a gap for the client to repair).
  void addSilentMessages(qint64 roomId, int count);
  /// The "evt" frame of a stored event.
  QJsonObject eventFrame(qint64 roomId, qint64 seq) const;
  qint64 lastSeq(qint64 roomId) const;
  QMap<qint64, QJsonObject> messages(qint64 roomId) const { return messages_.value(roomId); }
  void setStarred(qint64 roomId, QList<qint64> seqs) { starred_[roomId] = std::move(seqs); }
  /// GET /rooms/<id>/members answers these (an empty list by default).
  void setMembers(qint64 roomId, const QJsonArray& members) { members_[roomId] = members; }
  QJsonArray members(qint64 roomId) const { return members_.value(roomId); }
  /// The messages GET /rooms/<id>/mentions lists.
  void setMentions(qint64 roomId, QList<qint64> seqs) { mentions_[roomId] = std::move(seqs); }
  /// The seqs POST /rooms/<id>/messages/delete was given, in the order given.
  QList<qint64> deleted(qint64 roomId) const { return deleted_.value(roomId); }

  // ---- reactions, viewers, stars and forwards ----
  /// The people GET /rooms/<id>/messages/<seq>/reactions lists ({display_name, avatar_url,
  /// username, emoji}), in order: pages of `limit` (at most 50) after the cursor `after` (the
  /// index of the next person, as text; `next` null on the last page), only those of `emoji`
  /// when given; `counts` per emoji in the order each first appears.
  void setReactionPeople(qint64 roomId, qint64 seq, QList<QJsonObject> people)
  {
    reactionPeople_[qMakePair(roomId, seq)] = std::move(people);
  }
  /// What GET /rooms/<id>/messages/<seq>/seen-by answers (an empty list by default).
  void setSeenBy(qint64 roomId, qint64 seq, const QJsonArray& viewers)
  {
    seenBy_[qMakePair(roomId, seq)] = viewers;
  }
  /// The bodies POST /messages/forward took, oldest first (each forwarded message is added to
  /// every room of `to_rooms` that exists).
  QList<QJsonObject> forwards() const { return forwards_; }
  /// How the replies of the next forwards are lost, one per forward: the forward is made, then
  /// the reply is cut off after its headers (`CutOff`) or the connection is dropped before any
  /// byte of it (`Dropped`).
  enum class LostReply
  {
    CutOff,
    Dropped
  };
  QList<LostReply> lostForwardReplies;

  // ---- search ----
  /// What GET /search/messages answers for `q`, `room`, `author`, `from` and `to` (each but q
  /// optional): the messages, not deleted, whose body holds q with the white space around it
  /// removed, in any case (every message for an empty q), of that room and author, made at or
  /// after `from` and before `to` (ISO-8601 times); newest first, each as {"message": record,
  /// "room_name": name}.
  QJsonArray searchMessages(const QUrlQuery& query) const;
  /// The reply to a search whose `q` is exactly `query` (as sent, untrimmed) waits this many
  /// milliseconds, so replies can arrive out of order; other searches wait `searchDelayMs`.
  void setSearchDelay(const QString& query, int ms) { searchDelays_[query] = ms; }
  int searchDelayMs = 0;

  // ---- bots' buttons ----
  /// The bodies posted to POST /rooms/<id>/messages/<seq>/callback, oldest first (each press
  /// is answered {"ok": true}).
  QList<QJsonObject> callbacks(qint64 roomId, qint64 seq) const
  {
    return callbacks_.value(qMakePair(roomId, seq));
  }
  /// After each press the bot answers over /rt with {"t": "callback.answer"} and these
  /// members (text, alert, url, bot, bot_name); an empty object sends no answer.
  void setCallbackAnswer(const QJsonObject& answer) { callbackAnswer_ = answer; }

  // ---- sharing with other organisations ----
  /// What GET /rooms/<id>/federation answers. An accept drops its `request`; a block drops it
  /// too, ends the sharing (`ended` true) and makes the room read-only.
  void setFederation(qint64 roomId, const QJsonObject& state) { federation_[roomId] = state; }
  QJsonObject federation(qint64 roomId) const { return federation_.value(roomId); }
  /// The answers posted to a room ("accept", "block"), oldest first.
  QStringList federationActions(qint64 roomId) const { return federationActions_.value(roomId); }

  // ---- secret chats ----
  /// The room POST /secret-chats makes; below 1, the one after the highest room id.
  qint64 nextSecretRoom = 0;
  /// Each change of a secret chat (accept, ttl, close) is announced as a "room.updated" event.
  bool announceSecretChanges = true;

  // ---- members, direct chats, new groups and the call log ----
  // PUT /rooms/<id>/members/<user>/role {role} and DELETE /rooms/<id>/members/<user> change the
  // list GET /rooms/<id>/members answers (404 for someone not in it); POST /rooms/<id>/members
  // {user_ids} adds each user (named from addUser) but those of `privateUsers`, answered as
  // {"not_added": [their names]}, or refuses them all with 403 "limit_reached" when the room
  // would hold more than `memberLimit` (0: no limit). POST /rooms/dm {user_id} answers the
  // direct chat with that user, made (named from addUser) when there is none; POST /rooms
  // {type, name, members, ...} makes a room the user owns, its `not_added` as for members.
  // GET /calls answers the call log. Every body is in the server's request log.
  /// Refuse role changes and removals (403) while set.
  bool refuseMemberChanges = false;
  qsizetype memberLimit = 0;
  QSet<qint64> privateUsers;
  void setCalls(const QJsonArray& calls) { calls_ = calls; }

  // ---- users ----
  void setOnline(qint64 userId, bool online);
  QSet<qint64> online() const { return online_; }
  void addUser(const QJsonObject& record);
  /// The record addUser stored (empty for an unknown user).
  QJsonObject user(qint64 userId) const { return users_.value(userId); }
  /// What GET /users/<id>/channel answers for the user (by default a person without one:
  /// {"posts": 0, "following": false}).
  void setUserChannel(qint64 userId, const QJsonObject& channel) { channels_[userId] = channel; }
  /// What GET /users?q= answers: the users whose "phone" is the query (blanks and dashes left
  /// out of both) or whose username or display name holds it, the signed-in user left out, in
  /// the order of their ids.
  QList<QJsonObject> findUsers(const QString& query) const;

  // ---- contacts ----
  /// The bodies POST /contacts took ({"phone", "name"}), oldest first.
  QList<QJsonObject> addedContacts() const { return contacts_; }
  /// A contact GET /contacts lists ({phone, name, user}).
  void addContact(const QJsonObject& contact) { contacts_.append(contact); }
  /// POST /contacts is refused (403) while set.
  bool refuseContacts = false;

  // ---- realtime ----
  void setAuthorizer(Authorizer authorizer) { authorizer_ = std::move(authorizer); }
  void setMachine(const QString& machine) { machine_ = machine; }
  QString machine() const { return machine_; }
  bool autoReady = true;
  /// A message the client posts is announced over /rt as well.
  bool sendMessageEvents = true;
  /// The rooms' counters follow what comes live, as a server's do: another's message is one
  /// more unread (a mention too when it names the user), and what the user posts reads the room
  /// up to it. Off, they stay as addRoom and patchRoom set them.
  bool countsUnread = false;
  /// The attachment record a posted "attachment_ids" entry becomes, as the server keeps it
  /// (UploadWorld::attachmentRecord); {"id": id} when none is set or it knows none.
  std::function<QJsonObject(qint64 attachmentId)> attachmentRecord;
  /// The reply to a posted message comes after this many milliseconds.
  int postDelayMs = 0;
  /// When set, the time a message the client posts or forwards is dated with (ISO-8601);
  /// otherwise it is dated by its seq, as the room's other messages.
  std::function<QString()> postedAt;
  bool answerPings = true;
  /// Sends {"t":"ready","machine":...} to every connected client.
  void sendReady();
  /// Auth frames received, oldest first (their tokens).
  QStringList authTokens() const { return authTokens_; }

  /// Server-side state changed by the client.
  QHash<qint64, qint64> readMarks() const { return readMarks_; }

signals:
  /// The client posted a new message to `roomId` (a repeated client message id is not new);
  /// `message` is the stored record.
  void posted(qint64 roomId, const QJsonObject& message);

private:
  bool authorized(const TestRequest& r) const;
  void installRoutes();
  void installPeopleRoutes();
  /// What a message quoting the post `ref` ({"room_id", "seq"}) keeps of it.
  QJsonObject quoteCard(const QJsonObject& ref) const;
  /// The id after the highest room id.
  qint64 nextRoomId() const;
  /// The user's name as addUser gave it ("User <id>" for someone unknown).
  QString userName(qint64 userId) const;
  /// The signed-in user's name on what they post.
  QString myName() const;
  /// Sets "created_at" of what the client posts from postedAt, when set.
  void datePosted(QJsonObject& fields) const;
  /// A route of one known room (`<id>` in the pattern), for a signed-in client: other requests
  /// get 401, an unknown room 404.
  using RoomHandler = std::function<TestResponse(const TestRequest&, qint64 roomId)>;
  void roomRoute(const QByteArray& method, const QString& pattern, RoomHandler handler);
  void onFrame(QWebSocket* socket, const QString& text);

  TestServer& server_;
  qint64 myId_;
  QHash<qint64, QJsonObject> rooms_;
  QList<qint64> order_;
  QHash<qint64, QMap<qint64, QJsonObject>> messages_;
  QHash<qint64, QList<QJsonObject>> events_;
  QHash<qint64, QList<qint64>> starred_;
  QHash<qint64, QJsonArray> members_;
  QJsonArray calls_;
  QHash<qint64, QList<qint64>> mentions_;
  QHash<qint64, QList<qint64>> deleted_;
  QHash<QString, int> searchDelays_;
  QHash<qint64, QJsonObject> federation_;
  QHash<QPair<qint64, qint64>, QList<QJsonObject>> callbacks_;
  QHash<QPair<qint64, qint64>, QList<QJsonObject>> reactionPeople_;
  QHash<QPair<qint64, qint64>, QJsonArray> seenBy_;
  QList<QJsonObject> forwards_;
  QSet<QString> forwardIds_;
  QJsonObject callbackAnswer_;
  QHash<qint64, QStringList> federationActions_;
  QHash<qint64, QJsonObject> users_;
  QHash<qint64, QJsonObject> channels_;
  QList<QJsonObject> contacts_;
  QHash<qint64, qint64> readMarks_;
  QSet<qint64> online_;
  qint64 savedRoom_ = 0;
  Authorizer authorizer_;
  QString machine_ = QStringLiteral("machine-1");
  QStringList authTokens_;
  QDateTime start_ = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
};

} // namespace quorel::test
