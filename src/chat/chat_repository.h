#pragma once

// ChatRepository: the signed-in account's one client of the server in one window.
//
// It owns the account's cache (AppDb) and realtime link, applies every realtime frame to the
// cache strictly in arrival order on one serial chain, keeps rooms and history in step with
// the server, and tells screens through its signals about what lives in no table (typing,
// calls, notifications, feed posts, ...). Screens read rows through the watched queries of
// chat_providers.h and call the operations below; every operation that talks to the server
// throws ApiError, every database failure DbError.
//
//   ChatRepository* repo = scope.read(repositoryProvider).get(); // null while signed out
//   co_await repo->openRoom(roomId);
//   connect(repo, &ChatRepository::notification, this, &Notifier::show);
//
// The class is split over files by concern:
//   chat_repository.cpp         lifetime, streams, links, the serial chain, disposal guard
//   chat_repository_events.cpp  realtime frames: room and user events, typing, presence
//   chat_repository_sync.cpp    room list, resync, gap repair, history
//   chat_repository_read.cpp    read state, drafts, room settings, typing out, presence
//   chat_repository_account.cpp what the operations share: lists, pictures
//   chat_repository_rooms.cpp   rooms kept in the cache: open, create, change, delete, leave
//   chat_repository_locks.cpp   chat locks and protected bots
//   chat_repository_secret.cpp  secret chats: start, accept, close, timer, sealing for sending
//   chat_repository_send.cpp    sending and the outbox
//   chat_repository_uploads.cpp a message's files (resumable uploads) and attachments
//   chat_repository_messages.cpp edits, locations, story replies, new polls
//   chat_repository_media.cpp   display metadata of pictures and videos before they go
// Later concerns add their own chat_repository_<concern>.cpp. Operations that are one request
// each and keep nothing are typed API classes beside it (chat/api/: account, users, rooms,
// members, messages, links, calls, admin settings, ...).
//
// Lifetime: dispose() (or destruction) is final. It stops the timers, drops queued frames,
// cancels the requests in flight and closes the database; a coroutine of the repository
// that is still waiting then ends without touching it (every wait goes through live()).

#include "base/clock.h"
#include "base/shared_result.h"
#include "chat/upload.h"
#include "net/http_client.h"
#include "net/json_text.h"
#include "net/realtime/realtime_client.h"
#include "store/app_db.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace quorel {

class VideoFacility;
class RoomListReply;

namespace secret {
class SecretStore;
}

/// A new post in a personal channel or public community, announced to the feed.
struct FeedPost
{
  qint64 room = 0;
  qint64 seq = 0;
  QString roomName;
  QString roomAvatar; // empty when the room has none
};

/// Thrown out of a repository coroutine whose repository was disposed while it waited.
class RepositoryDisposed : public std::exception
{
public:
  const char* what() const noexcept override { return "repository disposed"; }
};

/// Awaits a task that was started without a waiter, so that its failure ends there:
/// `ignoreFailure(repo->refreshRoom(id));`
QCoro::Task<> ignoreFailure(QCoro::Task<> task);

/// A failure in a few words, for a log line.
QString describeFailure(const std::exception_ptr& error);

/// The settings of setPrefs; only what is given is changed.
struct RoomPrefs
{
  std::optional<bool> favorite = {};
  std::optional<bool> archived = {};
  std::optional<QString> notifyLevel = {};
  std::optional<QDateTime> muteUntil = {};
  bool clearMute = false;
};

/// What send() takes besides room, body and author.
struct SendOptions
{
  QList<Upload> files = {};
  bool noLinkPreview = false;
  std::optional<qint64> parentSeq = {};
};

/// The story a reply refers to (sendStoryReply).
struct StoryRef
{
  qint64 id = 0;
  std::optional<QString> thumb = {};
  bool video = false;
  QString caption = {};
};

/// A new poll (createPoll). `results`: "always", "after_vote" or "after_close".
struct PollDraft
{
  QString question;
  QStringList options = {};
  bool multiple = false;
  bool anonymous = false;
  QString results = QStringLiteral("always");
  std::optional<QDateTime> closesAt = {};
};

/// What createRoom sends besides type, name and members.
struct NewRoomOptions
{
  QString description = {};
  QString privacy = QStringLiteral("private");
  /// Unset: read-only exactly for a channel.
  std::optional<bool> readOnly = {};
  /// Further keys, sent after the others (and replacing any of them).
  OrderedJson extra = OrderedJson::object();
};

/// How a chat screen takes its room (ChatRepository::openRoom).
struct RoomOpening
{
  /// The screen marks read what it shows (markSeen) instead of the whole room at once: a room
  /// with unread messages stays unread where the user has not read yet, and its new messages
  /// are read at once only while nothing of it is unread.
  bool readsAsSeen = false;
};

class ChatRepository : public QObject
{
  Q_OBJECT

public:
  using TokenSource = RealtimeClient::TokenSource;
  struct NewMessage;
  struct NewMessageOutcome;

  /// Takes the account's database. `api` is the account's HTTP client (base: the server +
  /// "/api/v1"); `token` yields a fresh access token for the realtime link. Nothing starts
  /// before start().
  ChatRepository(std::unique_ptr<db::AppDb> db, HttpClient& api, QString server, TokenSource token,
                 qint64 myId, Clock& clock, QObject* parent = nullptr);
  ~ChatRepository() override;

  // ---- what features use ----
  db::AppDb& db() { return *db_; }
  HttpClient& api() { return api_; }
  qint64 myId() const { return myId_; }
  const QString& server() const { return server_; }
  RealtimeClient& realtime() { return *realtime_; }
  Clock& clock() { return clock_; }

  /// The secret-chat store (keys, sealing, opening); none until the provider sets it.
  secret::SecretStore* secrets() const { return secrets_.get(); }
  void setSecrets(std::unique_ptr<secret::SecretStore> secrets);

  // ---- upload metadata (chat_repository_media.cpp) ----
  /// The window's video facility (facts and first frame of a video sent); until the provider
  /// sets it, videos go without them.
  void setVideoFacility(VideoFacility* video);
  /// Adds a file's preview, size, duration and cover before it goes (enrichUpload of
  /// data/media); the same upload when nothing applies. Never throws.
  QCoro::Task<Upload> enrichUpload(Upload upload);

  // ---- lifetime ----
  /// Starts the realtime link and the 15-second outbox timer.
  void start();
  /// Final: timers, queued frames and requests in flight end; the streams end
  /// (streamsClosed()); the database closes.
  void dispose();
  bool isDisposed() const { return !*alive_; }

  static constexpr int flushIntervalMs = 15'000;

  /// A link the server sent relative to itself, made absolute (see absoluteAddress).
  QString absolute(const QString& link) const;
  /// absolute() of a non-empty text; none for anything else.
  std::optional<QString> link(const QJsonValue& value) const;

  // ---- in-memory state read by screens ----
  const QSet<qint64>& onlineUsers() const { return onlineUsers_; }
  std::optional<qint64> openRoomId() const { return openRoomId_; }
  bool isVisible() const { return visible_; }

  // ---- realtime frames ----
  /// Appends the frame's handling to the serial chain; `text` is the frame as received, when
  /// known (stored JSON keeps the server's member order from it).
  void enqueue(const QJsonObject& frame, const QByteArray& text = {});
  /// Frames waiting on the chain (the one being handled not counted).
  int queuedFrames() const { return int(chain_.size()); }
  /// Jobs of the chain finished so far, failed ones included (for tests and diagnostics).
  quint64 handledJobs() const { return handledJobs_; }

  // ---- room list and history ----
  QCoro::Task<> refreshRooms();
  QCoro::Task<> refreshRoom(qint64 roomId);
  /// Stores a room record (and the peer of a direct chat) as a row; local columns stay.
  /// `text` is the record as received, when known.
  /// `keepPrefs`: the stored pin, archive and notification settings stay (the record is older
  /// than a change made here).
  QCoro::Task<> storeRoom(QJsonObject record, json::ReceivedText text = {}, bool keepPrefs = false);
  /// The Saved Messages room (refreshed); its id.
  QCoro::Task<qint64> savedRoom();
  /// After every "ready": the list, gap repair of synced rooms, the outbox, presence.
  QCoro::Task<> resync();
  /// The chat screen shows `roomId`: first load (on the chain) and read marks.
  QCoro::Task<> openRoom(qint64 roomId, RoomOpening how = {});
  void closeRoom(qint64 roomId);
  QCoro::Task<> setVisible(bool visible);
  /// One page of 50 older messages; true when the page was full (there may be more).
  QCoro::Task<bool> loadOlder(qint64 roomId);
  /// The messages around `seq`, when it is not stored.
  QCoro::Task<> loadAround(qint64 roomId, qint64 seq);
  /// The latest messages of a room, not stored.
  QCoro::Task<QList<db::Message>> previewMessages(qint64 roomId, int limit = 60);
  /// Empties the cache and resynchronises.
  QCoro::Task<> clearCache();

  /// New-message frames applied together at most, when they queue up.
  static constexpr int maxBatch = 256;
  static constexpr int historyPage = 50;
  static constexpr int repairPage = 200;
  static constexpr int reloadAfter = 500;

  // ---- read state, drafts, settings, typing, presence ----
  QCoro::Task<> markRead(qint64 roomId, qint64 seq);
  /// The open room's chat screen (opened with `readsAsSeen`) shows its messages up to `seq`:
  /// they are read, what is newer stays unread (the unread count falls to what is left after
  /// `seq`, the marked-unread flag goes). Nothing for a room not open here or a seq read
  /// already; while the window is hidden the seq waits for it to show. The server is told
  /// the newest seq, one request at a time.
  QCoro::Task<> markSeen(qint64 roomId, qint64 seq);
  QCoro::Task<> markUnread(qint64 roomId);
  QCoro::Task<> saveDraft(qint64 roomId, QString text);
  /// Patches the room's row at once, then the server. When the server refuses or cannot be
  /// reached, the row gets back the values the patch replaced and the failure is rethrown.
  QCoro::Task<> setPrefs(qint64 roomId, RoomPrefs prefs);
  /// Sends a typing notice, at most one per 3 s for the whole repository.
  void sendTyping(qint64 roomId);
  /// Who is typing in the room, in the order they started.
  QList<qint64> typingUsers(qint64 roomId) const;
  QCoro::Task<> refreshOnline();

  static constexpr int typingExpiryMs = 5'000;
  static constexpr int typingThrottleMs = 3'000;
  static constexpr int refreshDelayMs = 2'000;

  // ---- secret chats (chat_repository_secret.cpp) ----
  // Each needs the secret-chat store (secrets()); without one they throw NoSecretKey.
  /// A new secret chat with `userId`; its room id. The private key is stored first: when the
  /// credential store refuses it, the server is not asked (SecureStoreError).
  QCoro::Task<qint64> startSecretChat(qint64 userId);
  /// This device accepts a pending chat (the key first, as for start). A second call while
  /// one is in flight does nothing.
  QCoro::Task<> acceptSecretChat(qint64 roomId);
  QCoro::Task<> closeSecretChat(qint64 roomId);
  /// The self-destruct timer, in seconds.
  QCoro::Task<> setSecretTimer(qint64 roomId, int seconds);
  /// What a body is sealed for: a new message (an empty body stays empty) or an edit (sealed
  /// even when empty).
  enum class BodyUse
  {
    Send,
    Edit
  };
  /// The body as it is posted to `roomId`: sealed in a secret chat (NoSecretKey when this
  /// device has no key for it), unchanged in a room known to be another kind. A room the cache
  /// does not hold (opened from a link before the room list has it; left, deleted, no longer
  /// listed, cleared) is asked about on the server first (GET /rooms/<id>, not stored); when
  /// the server cannot be reached that ApiError is thrown, and when it does not tell (the
  /// room is not there for this account) the room could be a secret chat: UnknownRoomKind, a
  /// NoSecretKey. The outbox calls it right before each post (with what the message noted
  /// about its room when it was written), the edit operation before its PATCH.
  QCoro::Task<QString> sealBody(qint64 roomId, QString text, BodyUse use = BodyUse::Send);

  // ---- sending and the outbox (chat_repository_send.cpp) ----
  /// Inserts the local row (negative seq; state 1, or 3 with files) and makes the first
  /// delivery (with files: the uploads, then the delivery). Refusals and network failures
  /// end in the row's state, not here; database failures and a failed seal of a message
  /// without files throw. The new message's client id: localMessage() tells how it went.
  QCoro::Task<QString> send(qint64 roomId, QString body, QString authorName,
                            SendOptions options = {});
  /// The local row of a client message id (state 1 waiting, 2 failed, 3 uploading); none
  /// once the server's row replaced it (or the row was deleted).
  QCoro::Task<std::optional<db::Message>> localMessage(QString clientMsgId);
  /// Delivers the waiting rows, room by room in the order they were written (every 15 s and
  /// after a resync); a room stops at its first message the server did not answer.
  QCoro::Task<> flushPending();
  /// Answers of 500 and above a waiting message takes before it ends failed: until then it
  /// holds its room's later messages back, keeping their order.
  static constexpr int outboxServerFailures = 5;
  /// Sends a failed local message again.
  QCoro::Task<> retry(db::Message row);
  /// The user deleted a local message: its row, its upload and the files kept for it go.
  QCoro::Task<> discardLocal(db::Message row);
  /// Where files held in memory are kept for their message until the server accepts it;
  /// by default beside the account's cache.
  QString outboxFolder() const;
  void setOutboxFolder(QString folder) { outboxFolder_ = std::move(folder); }
  /// Removes kept files older than an hour whose message has no local row any more (it was
  /// stored by the server through the realtime event, or deleted meanwhile). Runs at start.
  QCoro::Task<> sweepOutbox();
  /// The account's own folder for recordings (voice notes) until their message is sent: made
  /// private to the user (0700) beside the account's cache.
  QString recordingsFolder() const;
  /// Removes recordings older than an hour that no local message (waiting, uploading or
  /// failed) names among its files: one delivered, discarded or left by an earlier run. Runs at
  /// start.
  QCoro::Task<> sweepRecordings();
  /// Takes up the messages with files an earlier run left unfinished (uploading, or uploaded
  /// and not yet posted; their files all on disk): each upload resumes from the server's
  /// offset and the message is then delivered with its own client id.
  /// Runs at start.
  QCoro::Task<> resumeUploads();

  // ---- uploads and attachments (chat_repository_uploads.cpp) ----
  /// One file alone (posts, stories, ads, ...): the server's attachment record, with
  /// "cover": true when a cover was stored. Its requests belong to `owner` when given (deleting
  /// it cancels them), else to the repository. Throws ApiError or UploadFailed.
  QCoro::Task<QJsonObject> uploadAttachment(Upload upload,
                                            std::function<void(double)> onProgress = {},
                                            QPointer<QObject> owner = {});
  /// "too_large", "quota_exceeded" or none (also when the check itself fails).
  QCoro::Task<std::optional<QString>> uploadProblem(QList<Upload> files);
  /// The upload fraction of a message while its files go, else none (progressChanged tells).
  std::optional<double> uploadProgress(const QString& clientMsgId) const;
  /// Stops the message's upload; the message ends failed and a retry resumes it.
  void cancelUpload(const QString& clientMsgId);
  /// Uploads waiting out a back-off right now (for tests and diagnostics).
  int pausedUploads() const { return int(pauses_.size()); }

  static constexpr qint64 defaultChunk = 1 << 20;
  /// The largest chunk taken from the server (memory per upload depends on it).
  static constexpr qint64 maxChunk = 8 << 20;
  static constexpr int maxBusyWaits = 30;
  static constexpr int maxRetries = 7;
  /// Answers in a row that do not move the offset forward before the file fails.
  static constexpr int maxStalls = 5;
  static constexpr int busyWaitMs = 2'000;
  static constexpr int chunkSendTimeoutMs = 120'000;
  static constexpr int chunkReceiveTimeoutMs = 60'000;

  // ---- message operations (chat_repository_messages.cpp) ----
  // Deletions, forwards, reactions, bot buttons and polls are MessagesApi's (chat/api/). No
  // local row here: the realtime events bring the change, except where the reply (the new
  // message) is stored. Every failure reaches the caller.
  /// A secret room's new body goes sealed, an empty one too.
  QCoro::Task<> edit(qint64 roomId, qint64 seq, QString body);
  /// Stores the reply. An accuracy of 0 or none is not sent.
  QCoro::Task<> sendLocation(qint64 roomId, double latitude, double longitude,
                             std::optional<double> accuracy = {},
                             std::optional<qint64> parentSeq = {});
  /// Stores the reply.
  QCoro::Task<> sendStoryReply(qint64 roomId, QString body, StoryRef story);
  /// Stores the reply (the poll's message).
  QCoro::Task<> createPoll(qint64 roomId, PollDraft poll);

  // ---- stickers (chat_repository_stickers.cpp) ----
  /// Sends the sticker `stickerId` ("parent_seq" always present, null without a reply) and
  /// stores the reply. No local row and no retry: a failure stores nothing and reaches the
  /// caller.
  QCoro::Task<> sendSticker(qint64 roomId, qint64 stickerId, std::optional<qint64> parentSeq = {});

  // ---- rooms that go through the cache (chat_repository_rooms.cpp): a room that comes back
  // is stored, a changed one read again, a deleted or left one dropped. The account, other
  // users, members and the messages screens ask about are the API classes' (chat/api/). Every
  // failure of the server (or a reply of the wrong shape) is raised. ----
  /// People a room could not take (their privacy settings), each as text.
  using NotAddedCallback = std::function<void(const QStringList& notAdded)>;

  /// The direct chat with `userId` (stored); the Saved Messages room for the account itself.
  QCoro::Task<qint64> openDirect(qint64 userId);
  QCoro::Task<qint64> createRoom(QString type, QString name, QList<qint64> members,
                                 NotAddedCallback onNotAdded, NewRoomOptions options = {});
  QCoro::Task<> updateRoom(qint64 roomId, OrderedJson fields);
  /// The room's new picture (PUT, a form with the field "file"), or none to remove it
  /// (DELETE); the room is read again afterwards. Throws UploadFailed when the file cannot be
  /// read.
  QCoro::Task<> setRoomAvatar(qint64 roomId, std::optional<Upload> upload);
  /// The room's row goes after the server accepted; its messages stay, those still waiting to
  /// go end failed.
  QCoro::Task<> deleteRoom(qint64 roomId);
  QCoro::Task<> leaveRoom(qint64 roomId);
  /// The room's new invite key.
  QCoro::Task<QString> rotateInvite(qint64 roomId);

  /// The stored message shows the new state at once, and keeps it when the request fails.
  QCoro::Task<> setStarred(qint64 roomId, qint64 seq, bool starred);

  // ---- chat locks and protected bots (chat_repository_locks.cpp). Codes never stay on this
  // device: the server checks every one. ----
  /// Locked rooms, and when the server removes a lock whose code was reported forgotten.
  const QHash<qint64, std::optional<QDateTime>>& roomLocks() const { return roomLocks_; }
  const QSet<qint64>& protectedBots() const { return protectedBots_; }
  /// Locked and not opened with its code since the last relock.
  bool isLocked(qint64 roomId) const;
  /// A direct chat with one of the server's protected bots.
  bool isProtectedChat(const db::Room& room) const;
  /// GET /me/locks; a failure leaves the table as it was.
  QCoro::Task<> refreshLocks();
  QCoro::Task<> refreshProtectedBots();
  /// None when the code was right, else an error code: "wait:<seconds>", "wrong_pin",
  /// "not_locked", another server code, or "error" (no answer, or no code in it).
  QCoro::Task<std::optional<QString>> unlockRoom(qint64 roomId, QString code);
  QCoro::Task<std::optional<QString>> setRoomLock(qint64 roomId, QString code,
                                                  std::optional<QString> current = {});
  QCoro::Task<std::optional<QString>> removeRoomLock(qint64 roomId, QString code);
  /// When the server will remove the lock (local time); none on any failure.
  QCoro::Task<std::optional<QDateTime>> forgotRoomLock(qint64 roomId);
  /// Every unlocked room asks for its code again (the application went to the background).
  void relock();

signals:
  // The broadcast streams; nothing is emitted after dispose().
  void callSignal(const QJsonObject& frame);
  void callbackAnswer(const QJsonObject& frame);
  void exploreActivity(const QJsonObject& data);
  /// {"room": id, "message": the record as received, "muted": bool}
  void notification(const QJsonObject& notification);
  void feedPost(const quorel::FeedPost& post);
  void pollChanged(qint64 pollId);
  void tabChanged(qint64 roomId);
  void lockChanged();
  void progressChanged(const QString& clientMsgId);
  /// Who types in the room changed (typingUsers()).
  void typingChanged(qint64 roomId);
  /// dispose(): every stream above has ended.
  void streamsClosed();

private:
  // ---- the serial chain (chat_repository.cpp) ----
  struct ChainJob
  {
    std::function<QCoro::Task<>()> run = {};
    QString type = {}; // for the failure line
    std::function<void()> done = {};
    QJsonObject frame = {};       // the realtime frame, when the job handles one
    json::ReceivedText text = {}; // the frame as received
  };
  static bool isNewMessage(const ChainJob& job);
  void appendToChain(ChainJob job);
  QCoro::Task<> drain();

  /// The task, ending in RepositoryDisposed instead of its own outcome when the repository
  /// was disposed meanwhile. Every wait of a repository coroutine goes through it.
  template <typename T> QCoro::Task<T> live(QCoro::Task<T>&& task)
  {
    return guarded(alive_, std::move(task));
  }
  template <typename T>
  static QCoro::Task<T> guarded(std::shared_ptr<const bool> alive, QCoro::Task<T> task);
  /// Request options that cancel the request on disposal.
  RequestOptions requestOptions(QUrlQuery query = {}) const;
  /// Emits only while the streams are open.
  bool streamsOpen() const { return *alive_; }

  // ---- events (chat_repository_events.cpp) ----
  /// A frame with its text as received.
  using ReceivedFrame = std::pair<QJsonObject, json::ReceivedText>;
  QCoro::Task<> handle(QJsonObject frame, json::ReceivedText text);
  QCoro::Task<> onRoomEvent(QJsonObject frame, json::ReceivedText text);
  QCoro::Task<> onNewMessage(qint64 roomId, qint64 seq, QJsonObject frame, json::ReceivedText text);
  /// Applies a run of queued new-message frames in one transaction; the failures of the
  /// frames it finished, in order (it may finish fewer than it was given).
  QCoro::Task<std::vector<std::exception_ptr>> applyNewMessages(std::vector<ReceivedFrame> frames);
  NewMessage prepareNewMessage(qint64 roomId, qint64 seq, const QJsonObject& frame,
                               const json::ReceivedText& text) const;
  void prepareRows(NewMessage& m) const;
  /// Feed post, read mark and notification of an applied new message; rethrows its failure.
  void announceNewMessage(const NewMessage& m, const NewMessageOutcome& out);
  QCoro::Task<> apply(qint64 roomId, qint64 seq, QString type, QJsonObject data,
                      json::ReceivedText dataText, db::Room room);
  QCoro::Task<> finishEvent(qint64 roomId, qint64 seq, bool inStep);
  QCoro::Task<> onUserEvent(QJsonObject frame);
  QCoro::Task<> onRead(QJsonObject frame);
  void onTyping(qint64 roomId, qint64 userId);
  QCoro::Task<> onPresence(QJsonObject frame);
  QCoro::Task<> onProfile(QJsonObject data);
  void refreshLater(qint64 roomId);
  QCoro::Task<> refetchMessage(qint64 roomId, qint64 seq);
  /// The room is gone for this account (left, deleted): its messages still waiting or
  /// uploading here end failed, and their uploads stop (chat_repository_send.cpp).
  QCoro::Task<> failWaiting(qint64 roomId);

  // ---- sync (chat_repository_sync.cpp) ----
  /// Opens a record's sealed body into the store's memory (the record keeps it sealed).
  QCoro::Task<> learnPlain(const QJsonObject& message);
  /// Stores one message record (`_upsertMsg`); `text` is the record as received, when known.
  QCoro::Task<> upsertMsg(QJsonObject message, json::ReceivedText text = {});
  /// Stores message records in one transaction; `then` runs in it after them. `texts` are
  /// the records as received, in the same order, when known.
  QCoro::Task<> storeMessages(QJsonArray records, QList<json::ReceivedText> texts,
                              std::function<void(db::DbConnection&)> then = {});
  QCoro::Task<> repair(qint64 roomId, qint64 after);
  QCoro::Task<> reload(qint64 roomId);
  QCoro::Task<> loadLatest(qint64 roomId);
  QCoro::Task<> loadStars(qint64 roomId);
  QCoro::Task<> firstLoad(qint64 roomId);
  QString roomPath(qint64 roomId, QStringView tail = {}) const;

  // ---- read state (chat_repository_read.cpp) ----
  QCoro::Task<> markReadIfUnread(qint64 roomId);

  // ---- secret chats (chat_repository_secret.cpp) ----
  /// sealBody, knowing what the message noted about its room when it was written (none:
  /// nothing; the room's row alone then tells, and a room without one gets nothing plain).
  QCoro::Task<QString> sealFor(qint64 roomId, QString text, BodyUse use,
                               std::optional<bool> notedSecret);
  /// The room's type as the server tells it; none when its answer names no room for this
  /// account. An answer that did not come (no connection, a time-out, 429, 500 and above) is
  /// thrown.
  QCoro::Task<std::optional<QString>> roomTypeOnServer(qint64 roomId);

  // ---- sending (chat_repository_send.cpp) ----
  enum class Delivery
  {
    Stored,    // the server took it
    Refused,   // 400..499, or failed by the server too often: the row is failed
    Unreached, // no answer, or the server failed: the row is unchanged
    Gone       // deleted, cancelled or no longer waiting before the post: nothing was sent
  };
  using UploadList = QList<std::shared_ptr<Upload>>;
  /// Holds a client message id as being delivered while it lives (taken() false when
  /// someone else already does).
  class InFlight
  {
  public:
    InFlight(ChatRepository* repo, QString id);
    ~InFlight();
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
    bool taken() const { return taken_; }

  private:
    std::shared_ptr<const bool> alive_;
    ChatRepository* repo_;
    QString id_;
    bool taken_ = false;
  };
  /// Posts the waiting messages of a room one at a time in the order they were written, with
  /// the room's turn held. It stops at the first message the server did not answer (that one
  /// and those behind it wait; one with files ends failed) and at a message whose files are
  /// still uploading here (its upload goes on from there). A refused message, or one whose
  /// seal fails, ends failed and does not hold the rest. The failure of `own`'s seal is
  /// handed back; others are logged.
  struct Drained
  {
    std::exception_ptr ownFailure; // none when `own` went, waits, or was not met
  };
  QCoro::Task<Drained> drainRoom(qint64 roomId, QString own = {});
  /// Seals and posts one waiting row, unless it went (or stopped waiting) meanwhile: it is
  /// read again right before the post.
  QCoro::Task<Delivery> postRow(db::Message row, QList<qint64> attachmentIds);
  /// Starts a drain nobody waits for (messages held behind an upload that ended failed).
  QCoro::Task<> drainInBackground(qint64 roomId);
  /// One delivery to a room at a time: waits for the room's turn (FIFO), which lasts until
  /// the RoomTurn made after it goes.
  QCoro::Task<> enterRoom(qint64 roomId);
  void leaveRoomTurn(qint64 roomId);
  class RoomTurn
  {
  public:
    RoomTurn(ChatRepository* repo, qint64 roomId)
        : alive_(repo->alive_)
        , repo_(repo)
        , roomId_(roomId)
    {}
    ~RoomTurn()
    {
      if (*alive_)
        repo_->leaveRoomTurn(roomId_);
    }
    RoomTurn(const RoomTurn&) = delete;
    RoomTurn& operator=(const RoomTurn&) = delete;

  private:
    std::shared_ptr<const bool> alive_;
    ChatRepository* repo_;
    qint64 roomId_;
  };
  /// A post of `row` the server did not take and did not refuse (`failure`): Unreached, or
  /// Refused (the row failed) once the server has failed it outboxServerFailures times.
  QCoro::Task<Delivery> notTaken(db::Message row, ApiError failure);
  /// Sets the state of the local row of a client message id.
  QCoro::Task<> setLocalState(QString clientMsgId, int state);
  /// The condition of the local row of a client message id (one argument).
  static QString localRowOf();
  /// Writes the files held in memory into the outbox folder on a worker thread and points
  /// them at their copies; true when one of them could not be written (it stays in memory).
  QCoro::Task<bool> keepOnDisk(QString clientMsgId, UploadList files);
  void removeKeptFiles(const QString& clientMsgId);
  static QList<Upload> snapshot(const UploadList& files);

  // ---- message operations (chat_repository_messages.cpp) ----
  QString messagePath(qint64 roomId, qint64 seq, QStringView tail = {}) const;
  /// Posts a new message and stores the server's reply.
  QCoro::Task<> postAndStore(QString path, OrderedJson body);

  // ---- uploads (chat_repository_uploads.cpp) ----
  struct UploadToken;
  /// Uploads the message's files one after another, then posts it in its place in the room's
  /// queue. Every failure ends in the row's state 2.
  QCoro::Task<> uploadAndDeliver(qint64 roomId, QString clientMsgId, UploadList files);
  QCoro::Task<qint64> uploadOne(std::shared_ptr<Upload> file, qint64 size,
                                std::shared_ptr<UploadToken> token,
                                std::function<void(qint64)> progress,
                                std::function<QCoro::Task<>()> persist);
  QCoro::Task<qint64> askOffset(QString uploadId, qint64 size, std::shared_ptr<UploadToken> token);
  static void checkCancelled(const UploadToken& token);
  /// The user cancelled the upload of the message (its token says so).
  bool uploadCancelled(const QString& clientMsgId) const;
  static qint64 chunkSize(const QJsonValue& value);
  /// Waits on the window's clock; disposal ends the wait for good.
  QCoro::Task<> pause(int ms);
  QCoro::Task<> saveLocalFiles(QString clientMsgId, UploadList files);
  /// PUT of a cover; `owner` holds the request (an upload's token cancels it).
  QCoro::Task<bool> sendCover(std::optional<qint64> attachmentId, std::optional<QByteArray> cover,
                              QObject* owner);
  // ---- operations (chat_repository_account.cpp, _rooms.cpp, _locks.cpp) ----
  /// GET of a list.
  QCoro::Task<QJsonArray> getList(QString path, QStringView what, QUrlQuery query = {});
  /// PUT of a picture as the form part "file" to `path`, or DELETE without one; the reply.
  QCoro::Task<QJsonValue> sendAvatar(QString path, std::optional<Upload> upload);
  /// A reply's decoded body and its text as received.
  struct Received
  {
    QJsonValue json = QJsonValue(QJsonValue::Undefined);
    json::ReceivedText text;
    /// The body was left unparsed for the caller (see `readsJson`); `json` is undefined and
    /// `body` is the whole body.
    HttpResponse::JsonLeft left = HttpResponse::JsonLeft::No;
    QByteArray body;
  };
  /// A request through the API client, like its verbs, whose answer keeps the body's text.
  /// `onBody` is told the body of a 2xx reply before it is parsed (HttpRequest::onBody). With
  /// `readsJson` the caller reads the body itself (HttpRequest::callerReadsJson).
  QCoro::Task<Received> receive(QByteArray method, QString path, OrderedJson body,
                                RequestOptions options,
                                std::function<void(const QByteArray&)> onBody = {},
                                bool readsJson = false);
  /// Stores a room list in one transaction (see RoomListReply): the rooms listed, their
  /// peers, and the rooms no longer listed removed; `keepPrefs` keep their stored settings.
  QCoro::Task<> writeRoomList(std::shared_ptr<RoomListReply> reply, QSet<qint64> keepPrefs);
  /// Refuses the room lists whose transactions may still wait for their word (disposal).
  void refuseListsInFlight();
  /// Stores the room record of a reply; its id.
  QCoro::Task<qint64> storeRoomReply(Received reply);
  /// Rooms whose settings were changed here after the stamp `asked`.
  QSet<qint64> prefsChangedSince(quint64 asked) const;
  /// The outcome of a lock request as an error code (none on success).
  QCoro::Task<std::optional<QString>> lockCall(QByteArray method, QString path, OrderedJson body);
  void announceLocks();

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::unique_ptr<db::AppDb> db_;
  HttpClient& api_;
  QString server_;
  qint64 myId_;
  Clock& clock_;
  std::unique_ptr<RealtimeClient> realtime_;
  std::unique_ptr<secret::SecretStore> secrets_;
  QPointer<VideoFacility> video_;
  // Parent of every request in flight: deleting it cancels them.
  std::unique_ptr<QObject> requests_;

  std::optional<qint64> openRoomId_;
  /// The open room's screen marks read what it shows (RoomOpening::readsAsSeen).
  bool openReadsAsSeen_ = false;
  /// The newest seq the open room's screen showed while the window was hidden.
  std::optional<qint64> seenWhileHidden_;
  /// Rooms whose read mark is on its way to the server, and the seq to send after it.
  QHash<qint64, std::optional<qint64>> seenPosts_;
  bool visible_ = true;
  std::unique_ptr<ClockTimer> flushTimer_;
  std::deque<ChainJob> chain_;
  bool draining_ = false;
  quint64 handledJobs_ = 0;
  // Per room, who types, in the order they started, each with his expiry.
  std::unordered_map<qint64, std::vector<std::pair<qint64, std::unique_ptr<ClockTimer>>>>
      typingTimers_;
  qint64 lastTypingSentMs_ = std::numeric_limits<qint64>::min() / 2;
  QSet<qint64> onlineUsers_;
  QHash<qint64, std::optional<QDateTime>> roomLocks_;
  QSet<qint64> unlockedRooms_;
  QSet<qint64> loadedEmpty_; // rooms loaded this session while they had no messages
  // Settings the user changed here (pin, archive, notifications), stamped in the order made: a
  // room list asked for before a change carries the settings from before it, so it keeps them.
  quint64 prefsClock_ = 0;
  QHash<qint64, quint64> prefsChangedAt_;
  // Room lists being written, whose transactions may wait for the word on their reply.
  QList<std::weak_ptr<RoomListReply>> listsInFlight_;
  QSet<qint64> protectedBots_;
  QSet<qint64> accepting_; // secret chats whose accept is in flight
  std::unordered_map<qint64, std::unique_ptr<ClockTimer>> refreshTimers_;

  // Sending and uploads.
  bool flushing_ = false;
  qint64 lastLocalSeq_ = 0; // the seq of the latest local row made here
  QSet<QString> inFlight_;
  // Per room, whether a delivery holds its turn and who waits for it, in order.
  struct RoomQueue
  {
    std::deque<std::shared_ptr<SharedResult<void>>> waiting;
  };
  std::unordered_map<qint64, RoomQueue> roomQueues_;
  // Per room, the latest send() whose row may not be written yet (chat_repository_send.cpp).
  std::unordered_map<qint64, std::shared_ptr<SharedResult<void>>> rowTurns_;
  // Messages whose files are all uploaded: their attachment ids, until they are posted.
  QHash<QString, QList<qint64>> readyFiles_;
  // Messages the user deleted whose row is being removed right now.
  QSet<QString> discarded_;
  QSet<QString> linkPreviewOff_;
  // Waiting messages the server answered with 500 and above, and how often (notTaken).
  QHash<QString, int> serverFailures_;
  QHash<QString, UploadList> memoryFiles_;
  QHash<QString, std::shared_ptr<UploadToken>> cancelTokens_;
  QHash<QString, double> progress_;
  std::vector<std::unique_ptr<ClockTimer>> pauses_;
  QString outboxFolder_;
};

// ---- templates ----

template <typename T>
QCoro::Task<T> ChatRepository::guarded(std::shared_ptr<const bool> alive, QCoro::Task<T> task)
{
  std::exception_ptr error;
  if constexpr (std::is_void_v<T>) {
    try {
      co_await std::move(task);
    } catch (...) {
      error = std::current_exception();
    }
    if (!*alive)
      throw RepositoryDisposed();
    if (error)
      std::rethrow_exception(error);
  } else {
    std::optional<T> value;
    try {
      value.emplace(co_await std::move(task));
    } catch (...) {
      error = std::current_exception();
    }
    if (!*alive)
      throw RepositoryDisposed();
    if (error)
      std::rethrow_exception(error);
    co_return std::move(*value);
  }
}

} // namespace quorel

Q_DECLARE_METATYPE(quorel::FeedPost)
