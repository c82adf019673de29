// ChatRepository: sending and the outbox.
//
// A message becomes a local row at once (negative seq: minus the send time in microseconds;
// state 1 waiting, 3 uploading, 2 failed), then goes to the server. Whichever of the reply
// and the realtime event is stored first replaces the local row (same client message id).
//
// Each room is one ordered queue: every post of a new message goes through drainRoom, which
// holds the room's turn and posts the room's waiting rows oldest first, so the server receives
// a room's messages in the order they were written. A row the server did not answer stops the
// room (it and the rows behind it wait for the 15-second flush; a 401, the session refused,
// counts as no answer: they wait for the next session); a row it refused, or one that
// cannot be sealed, ends failed and lets the rest go. A row the server keeps failing (500 and
// above, outboxServerFailures times) ends failed too, where it stands, so it holds the rest
// back only so long. A message whose files still upload here holds the rows behind it until
// its own upload path posts it. Rows are read again right before each post, so a message
// deleted meanwhile (here or in another window) never goes.
//
// What the local row notes in `meta` when it is written: whether its room is a secret chat
// ({"secret_room": true|false}; nothing when the cache did not know the room). The seal
// before each post goes by it, so a message to a secret chat whose room row left the cache
// meanwhile is sealed or fails, and never goes in the clear.

#include "base/log.h"
#include "chat/chat_repository.h"
#include "chat/sealed_bodies.h"
#include "net/api_error.h"
#include "net/json_read.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTimer>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// A send()'s place among the rows of its room: it waits for the send before it and, once its
/// own row is written (or it gave up before that), lets the next one go.
class RowTurn
{
public:
  explicit RowTurn(std::shared_ptr<SharedResult<void>>& last)
      : previous_(std::exchange(last, std::make_shared<SharedResult<void>>()))
      , mine_(last)
  {}
  ~RowTurn() { release(); }
  RowTurn(const RowTurn&) = delete;
  RowTurn& operator=(const RowTurn&) = delete;

  std::shared_ptr<SharedResult<void>> previous() const { return previous_; }
  void release()
  {
    if (!mine_)
      return;
    // On a later turn of the event loop, not inside this send's unwinding.
    QTimer::singleShot(0, [mine = std::move(mine_)] { mine->setValue(); });
    mine_.reset();
  }

private:
  std::shared_ptr<SharedResult<void>> previous_;
  std::shared_ptr<SharedResult<void>> mine_;
};

QCoro::Task<> afterTurn(std::shared_ptr<SharedResult<void>> previous)
{
  if (!previous || previous->isDone())
    co_return;
  SharedResult<void>::Awaiter waiting{previous};
  co_await waiting;
}

QString newClientId()
{
  return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

const QString kSecretRoom = u"secret_room"_s;

/// Whether a failed post went unanswered rather than refused: no answer, an answer that could
/// not be read, the server failing (500 and above), asking to come back later (429) or not
/// taking the session (401: the client's refresh did not help either, and the window is being
/// signed out). The message then waits in its place, for the next flush or the next session.
bool unanswered(const ApiError& e)
{
  return e.kind() != ApiError::Kind::BadResponse || e.status() < 400 || e.status() >= 500 ||
         e.status() == 429 || e.status() == 401;
}

/// The note a new local row keeps about its room: whether it is a secret chat, as far as the
/// cache knows when the row is written.
QString roomNote(const std::optional<db::Room>& room)
{
  if (!room)
    return {};
  const QJsonObject note{{kSecretRoom, room->type == u"secret"}};
  return QString::fromUtf8(QJsonDocument(note).toJson(QJsonDocument::Compact));
}

/// What a local row noted about its room; none when it noted nothing (or was written before
/// rows kept the note).
std::optional<bool> notedSecret(const db::Message& row)
{
  if (row.meta.isEmpty())
    return std::nullopt;
  const QJsonValue noted = QJsonDocument::fromJson(row.meta.toUtf8()).object().value(kSecretRoom);
  if (!noted.isBool())
    return std::nullopt;
  return noted.toBool();
}

/// The local rows of a room still to be posted, oldest first (local seqs fall with time).
db::Query waitingIn(qint64 roomId)
{
  return db::Query{u"\"room_id\" = ? AND \"seq\" < 0 AND \"state\" IN (1, 3)"_s,
                   {roomId},
                   u"\"created_at\" ASC, \"seq\" DESC"_s};
}

/// A file held in memory, and where its copy goes.
struct MemoryFile
{
  qsizetype index;
  QByteArray bytes;
};

/// Writes the copies (on a worker thread); the path of each, or an empty text where the write
/// failed.
QStringList writeCopies(const QString& folder, const QString& clientMsgId,
                        const QList<MemoryFile>& files)
{
  QStringList paths;
  const bool made = QDir().mkpath(folder);
  if (made)
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  for (const MemoryFile& f : files) {
    QString path;
    if (made) {
      // The client id is ours (a UUID); the index keeps two files of one message apart.
      int index = int(f.index);
      do {
        path = folder + u'/' + clientMsgId + u'-' + QString::number(index++);
      } while (QFile::exists(path));
      QSaveFile out(path);
      if (out.open(QIODevice::WriteOnly) && out.write(f.bytes) == f.bytes.size() && out.commit())
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
      else
        path.clear();
    }
    paths.append(path);
  }
  return paths;
}

} // namespace

// ---- in-flight guard ----

ChatRepository::InFlight::InFlight(ChatRepository* repo, QString id)
    : alive_(repo->alive_)
    , repo_(repo)
    , id_(std::move(id))
{
  taken_ = !repo->inFlight_.contains(id_);
  if (taken_)
    repo->inFlight_.insert(id_);
}

ChatRepository::InFlight::~InFlight()
{
  if (taken_ && *alive_)
    repo_->inFlight_.remove(id_);
}

// ---- send ----

QCoro::Task<QString> ChatRepository::send(qint64 roomId, QString body, QString authorName,
                                          SendOptions options)
{
  const QString id = newClientId();
  const InFlight guard(this, id);
  if (options.noLinkPreview)
    linkPreviewOff_.insert(id);

  // Rows of a room are written in the order send() was called, also when copying an earlier
  // message's files to disk takes longer than writing a later text.
  RowTurn rowTurn(rowTurns_[roomId]);

  UploadList files;
  for (Upload& f : options.files)
    files.append(std::make_shared<Upload>(std::move(f)));
  // Files held only in memory go to the outbox folder first, so that a retry (also after a
  // restart) still has them; when that fails they stay in memory for this run.
  bool keptInMemory = false;
  if (std::any_of(files.cbegin(), files.cend(), [](const auto& f) { return f->inMemory(); }))
    keptInMemory = co_await live(keepOnDisk(id, files));
  co_await live(afterTurn(rowTurn.previous()));

  const QDateTime now = clock_.now().toUTC();
  // Minus the send time in microseconds; the clock counts milliseconds, so two messages sent
  // within one get seqs a microsecond apart instead of the same (which the table refuses).
  qint64 seq = -now.toMSecsSinceEpoch() * 1000;
  if (seq >= lastLocalSeq_)
    seq = lastLocalSeq_ - 1;
  lastLocalSeq_ = seq;
  db::MessagesCompanion row =
      db::MessagesCompanion::insert(roomId, seq, myId_, authorName, body, id, now);
  row.parentSeq = options.parentSeq;
  row.localFiles = localFilesText(snapshot(files));
  row.state = files.isEmpty() ? 1 : 3;
  const std::optional<db::Room> room = co_await live(db_->room(roomId));
  row.meta = roomNote(room);
  co_await live(db_->messages().insert(row));
  rowTurn.release();

  if (files.isEmpty()) {
    const Drained drained = co_await drainRoom(roomId, id);
    if (drained.ownFailure)
      std::rethrow_exception(drained.ownFailure);
    co_return id;
  }
  if (keptInMemory)
    memoryFiles_.insert(id, files);
  co_await uploadAndDeliver(roomId, id, files);
  co_return id;
}

QCoro::Task<std::optional<db::Message>> ChatRepository::localMessage(QString clientMsgId)
{
  const db::Query query{localRowOf(), {clientMsgId}};
  const QList<db::Message> rows = co_await live(db_->messages().select(query));
  if (rows.isEmpty())
    co_return std::nullopt;
  co_return rows.first();
}

// ---- a room's queue ----

QCoro::Task<> ChatRepository::enterRoom(qint64 roomId)
{
  const auto it = roomQueues_.find(roomId);
  if (it == roomQueues_.end()) {
    roomQueues_.emplace(roomId, RoomQueue{});
    co_return;
  }
  auto turn = std::make_shared<SharedResult<void>>();
  it->second.waiting.push_back(turn);
  SharedResult<void>::Awaiter waiting{turn};
  co_await waiting; // handed over by leaveRoomTurn
}

void ChatRepository::leaveRoomTurn(qint64 roomId)
{
  const auto it = roomQueues_.find(roomId);
  if (it == roomQueues_.end())
    return;
  if (it->second.waiting.empty()) {
    roomQueues_.erase(it);
    return;
  }
  std::shared_ptr<SharedResult<void>> next = std::move(it->second.waiting.front());
  it->second.waiting.pop_front();
  // The next one goes on a later turn of the event loop, not inside this one's unwinding.
  QMetaObject::invokeMethod(
      this, [next] { next->setValue(); }, Qt::QueuedConnection);
}

QCoro::Task<ChatRepository::Drained> ChatRepository::drainRoom(qint64 roomId, QString own)
{
  co_await live(enterRoom(roomId));
  const RoomTurn turn(this, roomId);
  std::exception_ptr ownFailure;
  QSet<QString> passed; // rows this drain has handled or leaves to someone else
  for (;;) {
    // The rows ahead of the next one are all among those passed: no more need be read.
    db::Query query = waitingIn(roomId);
    query.limit = int(passed.size()) + 1;
    const QList<db::Message> rows = co_await live(db_->messages().select(query));
    const auto next = std::find_if(rows.cbegin(), rows.cend(), [&](const db::Message& m) {
      return !passed.contains(m.clientMsgId);
    });
    if (next == rows.cend())
      break;
    const db::Message row = *next;
    passed.insert(row.clientMsgId); // each row once per drain, whatever becomes of it
    const bool withFiles = row.state == 3 || !localFileObjects(row.localFiles).isEmpty();
    QList<qint64> attachmentIds;
    if (withFiles) {
      const auto ready = readyFiles_.constFind(row.clientMsgId);
      if (ready != readyFiles_.cend() && row.state == 1) {
        attachmentIds = *ready;
      } else if (cancelTokens_.contains(row.clientMsgId)) {
        break; // its files still upload here: the rows behind it wait for it
      } else {
        // Files of an earlier run or of another window: their upload path (a retry) posts
        // them.
        continue;
      }
    }

    Delivery delivery = Delivery::Gone;
    std::exception_ptr failure;
    try {
      delivery = co_await postRow(row, attachmentIds);
    } catch (const RepositoryDisposed&) {
      throw;
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      // Not sealed (no key on this device yet), or the reply could not be stored: the row
      // does not hold up the others.
      if (row.clientMsgId == own)
        ownFailure = failure;
      else
        logFailure(u"outbox: "_s, describeFailure(failure));
      continue;
    }
    if (delivery == Delivery::Unreached) {
      if (withFiles) {
        serverFailures_.remove(row.clientMsgId);
        co_await setLocalState(row.clientMsgId, 2); // a message with files does not wait
      }
      break;
    }
  }
  co_return Drained{ownFailure};
}

QCoro::Task<> ChatRepository::drainInBackground(qint64 roomId)
{
  const Drained drained = co_await drainRoom(roomId);
  if (drained.ownFailure)
    std::rethrow_exception(drained.ownFailure);
}

// ---- one post ----

QCoro::Task<ChatRepository::Delivery> ChatRepository::postRow(db::Message row,
                                                              QList<qint64> attachmentIds)
{
  QString body;
  {
    // A secret room's body goes sealed. A message whose seal fails (no key on this device yet:
    // the peer has not accepted; or a room of a kind neither the cache nor the server tells) is
    // marked failed, so it never holds up the messages behind it; the user retries it once the
    // chat has a key. A seal that could not ask the server about the room waits like a post
    // the server did not answer.
    std::exception_ptr failure;
    std::optional<ApiError> notAsked;
    try {
      body = co_await sealFor(row.roomId, row.body, BodyUse::Send, notedSecret(row));
    } catch (const RepositoryDisposed&) {
      throw;
    } catch (const ApiError& e) {
      if (unanswered(e))
        notAsked = e;
      else
        failure = std::current_exception();
    } catch (...) {
      failure = std::current_exception();
    }
    if (notAsked)
      co_return co_await notTaken(row, *notAsked);
    if (failure) {
      serverFailures_.remove(row.clientMsgId);
      co_await setLocalState(row.clientMsgId, 2);
      std::rethrow_exception(failure);
    }
  }

  // Right before the post: the row is still there and still waiting (the user may have
  // deleted it, here or in another window, or cancelled its upload).
  const std::optional<db::Message> current = co_await localMessage(row.clientMsgId);
  if (!current || current->state != 1 || discarded_.contains(row.clientMsgId) ||
      uploadCancelled(row.clientMsgId))
    co_return Delivery::Gone;

  OrderedJson request =
      OrderedJson::object()
          .insert(u"client_msg_id"_s, row.clientMsgId)
          .insert(u"body"_s, body)
          .insert(u"parent_seq"_s, row.parentSeq ? OrderedJson(*row.parentSeq) : nullptr);
  if (!attachmentIds.isEmpty()) {
    OrderedJson ids = OrderedJson::array();
    for (qint64 a : std::as_const(attachmentIds))
      ids.append(a);
    request.insert(u"attachment_ids"_s, ids);
  }
  if (linkPreviewOff_.contains(row.clientMsgId))
    request.insert(u"no_link_preview"_s, true);

  Received reply;
  std::optional<ApiError> failure;
  try {
    reply = co_await receive("POST", roomPath(row.roomId, u"/messages"), request, requestOptions());
  } catch (const ApiError& e) {
    failure = e;
  }
  if (failure) {
    // 429 asks to come back later and 401 refuses the session, not the message: it waits, like
    // one that did not reach the server, and keeps its place before the room's later messages.
    if (unanswered(*failure))
      co_return co_await notTaken(row, *failure);
    serverFailures_.remove(row.clientMsgId);
    co_await setLocalState(row.clientMsgId, 2);
    co_return Delivery::Refused;
  }
  serverFailures_.remove(row.clientMsgId);
  linkPreviewOff_.remove(row.clientMsgId);
  if (!attachmentIds.isEmpty())
    memoryFiles_.remove(row.clientMsgId);
  // Stored first: the server's row takes what the local one knew of its files (their sizes on
  // disk among them).
  co_await upsertMsg(json::object(reply.json, u"message record"), reply.text);
  // Accepted: what was kept for a retry is no longer needed. A refusal keeps it all.
  if (!attachmentIds.isEmpty())
    removeKeptFiles(row.clientMsgId);
  co_return Delivery::Stored;
}

QCoro::Task<ChatRepository::Delivery> ChatRepository::notTaken(db::Message row, ApiError failure)
{
  // No answer, or "come back later", says nothing against the message: it waits, without
  // limit. A server that fails it time after time is another matter: after
  // outboxServerFailures such answers the message ends failed (the user retries it), and the
  // room's later messages go on.
  const bool serverFailed =
      failure.kind() == ApiError::Kind::BadResponse && failure.status() >= 500;
  if (!serverFailed || ++serverFailures_[row.clientMsgId] < outboxServerFailures)
    co_return Delivery::Unreached;
  serverFailures_.remove(row.clientMsgId);
  co_await setLocalState(row.clientMsgId, 2);
  co_return Delivery::Refused;
}

QCoro::Task<> ChatRepository::setLocalState(QString clientMsgId, int state)
{
  const db::MessagesCompanion change{.state = state};
  const QVariantList args{clientMsgId};
  co_await live(db_->messages().update(change, localRowOf(), args));
}

QString ChatRepository::localRowOf()
{
  return u"\"client_msg_id\" = ? AND \"seq\" < 0"_s;
}

QCoro::Task<> ChatRepository::failWaiting(qint64 roomId)
{
  const db::Query query = waitingIn(roomId);
  const QList<db::Message> rows = co_await live(db_->messages().select(query));
  for (const db::Message& row : rows)
    cancelUpload(row.clientMsgId);
  const db::MessagesCompanion failed{.state = 2};
  co_await live(db_->messages().update(failed, query.where, query.args));
}

// ---- the outbox ----

QCoro::Task<> ChatRepository::flushPending()
{
  if (flushing_ || isDisposed())
    co_return;
  flushing_ = true;
  const std::shared_ptr<const bool> alive = alive_;
  struct Flag
  {
    std::shared_ptr<const bool> alive;
    bool& flag;
    ~Flag()
    {
      if (*alive)
        flag = false;
    }
  } const flag{alive, flushing_};

  const QList<db::Message> rows = co_await live(db_->pendingMessages());
  QList<qint64> rooms; // by their oldest waiting message
  for (const db::Message& row : rows) {
    if (!rooms.contains(row.roomId))
      rooms.append(row.roomId);
  }
  for (const qint64 room : std::as_const(rooms)) {
    // Every row's failure is logged by the drain; one room's stop does not hold the others.
    const Drained drained = co_await drainRoom(room);
    Q_UNUSED(drained);
  }
}

// ---- retry and discard ----

QCoro::Task<> ChatRepository::retry(db::Message row)
{
  const InFlight guard(this, row.clientMsgId);
  if (!guard.taken() || !row.isLocal())
    co_return;
  // The user's retry starts the count of the server's failures afresh.
  serverFailures_.remove(row.clientMsgId);
  const QList<QJsonObject> stored = localFileObjects(row.localFiles);
  const db::MessagesCompanion uploading{.state = 3};
  const bool allOnDisk =
      !stored.isEmpty() && std::all_of(stored.cbegin(), stored.cend(), [](const QJsonObject& o) {
        return o.value(u"path").isString();
      });

  if (allOnDisk) {
    UploadList files;
    for (const QJsonObject& o : stored)
      files.append(std::make_shared<Upload>(Upload::fromLocal(o)));
    co_await live(db_->patchMessage(row.roomId, row.seq, uploading));
    co_await uploadAndDeliver(row.roomId, row.clientMsgId, files);
    co_return;
  }
  if (memoryFiles_.contains(row.clientMsgId)) {
    const UploadList kept = memoryFiles_.value(row.clientMsgId);
    for (qsizetype i = 0; i < std::min(kept.size(), stored.size()); ++i) {
      kept[i]->uploadId = json::optNullableText(stored[i], u"upload_id");
      kept[i]->attachmentId = json::optNullableInteger(stored[i], u"attachment_id");
    }
    co_await live(db_->patchMessage(row.roomId, row.seq, uploading));
    co_await uploadAndDeliver(row.roomId, row.clientMsgId, kept);
    co_return;
  }
  if (!stored.isEmpty()) {
    // Files that only an earlier run held in memory: the message cannot be sent again.
    const QVariantList args{row.roomId, row.seq};
    co_await live(db_->messages().remove(u"\"room_id\" = ? AND \"seq\" = ?"_s, args));
    co_return;
  }
  const db::MessagesCompanion waiting{.state = 1};
  co_await live(db_->patchMessage(row.roomId, row.seq, waiting));
  // It takes its place among the room's waiting messages by when it was written.
  const Drained drained = co_await drainRoom(row.roomId, row.clientMsgId);
  if (drained.ownFailure)
    std::rethrow_exception(drained.ownFailure);
}

QCoro::Task<> ChatRepository::discardLocal(db::Message row)
{
  if (!row.isLocal())
    co_return;
  // A delivery that read the row just before this removal sees the mark before it posts.
  discarded_.insert(row.clientMsgId);
  cancelUpload(row.clientMsgId);
  memoryFiles_.remove(row.clientMsgId);
  linkPreviewOff_.remove(row.clientMsgId);
  serverFailures_.remove(row.clientMsgId);
  const QVariantList args{row.roomId, row.seq};
  co_await live(db_->messages().remove(u"\"room_id\" = ? AND \"seq\" = ?"_s, args));
  discarded_.remove(row.clientMsgId);
  removeKeptFiles(row.clientMsgId);
}

// ---- files kept for the outbox ----

QString ChatRepository::outboxFolder() const
{
  if (!outboxFolder_.isEmpty())
    return outboxFolder_;
  const QFileInfo cache(db_->filePath());
  return cache.absolutePath() + u"/outbox-"_s + cache.completeBaseName();
}

QCoro::Task<bool> ChatRepository::keepOnDisk(QString clientMsgId, UploadList files)
{
  // A pasted picture or a recording can be large: the interface thread does not wait for the
  // disk (the bytes are shared with the worker, not copied).
  QList<MemoryFile> inMemory;
  for (qsizetype i = 0; i < files.size(); ++i) {
    if (files[i]->inMemory())
      inMemory.append(MemoryFile{i, *files[i]->bytes});
  }
  const QString folder = outboxFolder();
  QFuture<QStringList> writing = QtConcurrent::run(
      [folder, clientMsgId, inMemory] { return writeCopies(folder, clientMsgId, inMemory); });
  const QStringList paths = co_await writing;
  bool keptInMemory = false;
  for (qsizetype i = 0; i < inMemory.size(); ++i) {
    Upload& file = *files[inMemory[i].index];
    if (paths.value(i).isEmpty()) {
      keptInMemory = true;
      continue;
    }
    file.path = paths[i];
    file.bytes.reset();
  }
  co_return keptInMemory;
}

void ChatRepository::removeKeptFiles(const QString& clientMsgId)
{
  QDir folder(outboxFolder());
  if (!folder.exists())
    return;
  const QStringList names = folder.entryList({clientMsgId + u"-*"_s}, QDir::Files);
  for (const QString& name : names)
    folder.remove(name);
}

QCoro::Task<> ChatRepository::sweepOutbox()
{
  const QDir folder(outboxFolder());
  if (!folder.exists())
    co_return;
  const QDateTime hourAgo = clock_.now().addSecs(-3600);
  const QFileInfoList files = folder.entryInfoList(QDir::Files);
  if (files.isEmpty())
    co_return;
  const db::Query locals{u"\"seq\" < 0"_s};
  const QList<db::Message> rows = co_await live(db_->messages().select(locals));
  QSet<QString> waiting;
  for (const db::Message& m : rows)
    waiting.insert(m.clientMsgId);
  for (const QFileInfo& f : files) {
    const QString id = f.fileName().section(u'-', 0, -2);
    if (f.lastModified() < hourAgo && !waiting.contains(id))
      QFile::remove(f.filePath());
  }
}

QString ChatRepository::recordingsFolder() const
{
  const QFileInfo cache(db_->filePath());
  const QString folder = cache.absolutePath() + u"/recordings-"_s + cache.completeBaseName();
  QDir().mkpath(folder);
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return folder;
}

QCoro::Task<> ChatRepository::sweepRecordings()
{
  const QDir folder(recordingsFolder());
  const QDateTime hourAgo = clock_.now().addSecs(-3600);
  QFileInfoList old;
  for (const QFileInfo& f : folder.entryInfoList(QDir::Files)) {
    // A young one may be recorded, or about to be sent, in another window right now.
    if (f.lastModified() < hourAgo)
      old.append(f);
  }
  if (old.isEmpty())
    co_return;
  const db::Query locals{u"\"seq\" < 0"_s};
  const QList<db::Message> rows = co_await live(db_->messages().select(locals));
  QSet<QString> named;
  for (const db::Message& m : rows) {
    for (const QJsonObject& file : localFileObjects(m.localFiles)) {
      if (const QJsonValue path = file.value(u"path"); path.isString())
        named.insert(QFileInfo(path.toString()).absoluteFilePath());
    }
  }
  for (const QFileInfo& f : std::as_const(old)) {
    if (!named.contains(f.absoluteFilePath()))
      QFile::remove(f.filePath());
  }
}

QCoro::Task<> ChatRepository::resumeUploads()
{
  // Nothing uploads here yet: a row with files still uploading (3), or uploaded and waiting
  // for its post (1), was left so by an earlier run that ended mid-way (killed, crashed). The
  // flush passes such rows by; without this they would wait for ever.
  const db::Query uploading{u"\"seq\" < 0 AND \"state\" IN (1, 3)"_s, {}, u"\"created_at\" ASC"_s};
  const QList<db::Message> rows = co_await live(db_->messages().select(uploading));
  for (const db::Message& row : rows) {
    if (cancelTokens_.contains(row.clientMsgId))
      continue; // taken up meanwhile
    const QList<QJsonObject> files = localFileObjects(row.localFiles);
    if (files.isEmpty())
      continue; // a text: the flush delivers it
    const bool allOnDisk = std::all_of(files.cbegin(), files.cend(), [](const QJsonObject& o) {
      return o.value(u"path").isString();
    });
    if (!allOnDisk)
      continue; // its files were only in memory: the user's retry settles it
    try {
      co_await retry(row);
    } catch (const RepositoryDisposed&) {
      throw;
    } catch (...) {
      logFailure(u"outbox: "_s, describeFailure(std::current_exception()));
    }
  }
}

QList<Upload> ChatRepository::snapshot(const UploadList& files)
{
  QList<Upload> out;
  out.reserve(files.size());
  for (const std::shared_ptr<Upload>& f : files)
    out.append(*f);
  return out;
}

} // namespace quorel
