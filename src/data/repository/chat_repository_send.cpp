// ChatRepository: sending and the outbox.
//
// A message becomes a local row at once (negative seq: minus the send time in microseconds;
// state 1 waiting, 3 uploading, 2 failed), then goes to the server. Whichever of the reply
// and the realtime event is stored first replaces the local row (same client message id).
// Rows without files that could not reach the server wait for the 15-second flush; rows with
// files go through the upload path (chat_repository_uploads.cpp).
//
// An id is delivered by one operation at a time (inFlight_): the flush leaves alone a message
// that send, retry or an earlier flush is still delivering, so this client never posts a
// message twice at once.

#include "core/log.h"
#include "data/api_error.h"
#include "data/json_read.h"
#include "data/repository/chat_repository.h"
#include "data/repository/sealed_bodies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QString newClientId()
{
  return QUuid::createUuid().toString(QUuid::WithoutBraces);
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

  UploadList files;
  for (Upload& f : options.files)
    files.append(std::make_shared<Upload>(std::move(f)));
  // Files held only in memory go to the outbox folder first, so that a retry (also after a
  // restart) still has them; when that fails they stay in memory for this run.
  bool keptInMemory = false;
  for (const std::shared_ptr<Upload>& f : std::as_const(files)) {
    if (f->inMemory() && !keepOnDisk(id, *f))
      keptInMemory = true;
  }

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
  co_await live(db_->messages().insert(row));

  if (files.isEmpty()) {
    co_await deliver(roomId, body, id, options.parentSeq);
    co_return id;
  }
  if (keptInMemory)
    memoryFiles_.insert(id, files);
  co_await uploadAndDeliver(roomId, body, id, options.parentSeq, files);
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

// ---- deliver ----

QCoro::Task<ChatRepository::Delivery> ChatRepository::deliver(qint64 roomId, QString body,
                                                              QString clientMsgId,
                                                              std::optional<qint64> parentSeq,
                                                              QList<qint64> attachmentIds)
{
  {
    // A secret room's body goes sealed. A message whose seal fails (no key on this device yet:
    // the peer has not accepted) is marked failed, so it never holds up the messages behind it;
    // the user retries it once the chat has a key. The error reaches the caller.
    std::exception_ptr failure;
    try {
      body = co_await sealBody(roomId, body);
    } catch (const RepositoryDisposed&) {
      throw;
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      co_await setLocalState(clientMsgId, 2);
      std::rethrow_exception(failure);
    }
  }

  OrderedJson request = OrderedJson::object()
                            .insert(u"client_msg_id"_s, clientMsgId)
                            .insert(u"body"_s, body)
                            .insert(u"parent_seq"_s, parentSeq ? OrderedJson(*parentSeq) : nullptr);
  if (!attachmentIds.isEmpty()) {
    OrderedJson ids = OrderedJson::array();
    for (qint64 a : std::as_const(attachmentIds))
      ids.append(a);
    request.insert(u"attachment_ids"_s, ids);
  }
  if (linkPreviewOff_.contains(clientMsgId))
    request.insert(u"no_link_preview"_s, true);

  Received reply;
  std::optional<ApiError> failure;
  try {
    reply = co_await receive("POST", roomPath(roomId, u"/messages"), request, requestOptions());
  } catch (const ApiError& e) {
    failure = e;
  }
  if (failure) {
    if (failure->kind() != ApiError::Kind::BadResponse || failure->status() < 400 ||
        failure->status() >= 500)
      co_return Delivery::Unreached;
    co_await setLocalState(clientMsgId, 2);
    co_return Delivery::Refused;
  }
  linkPreviewOff_.remove(clientMsgId);
  co_await upsertMsg(json::object(reply.json, u"message record"), reply.text);
  co_return Delivery::Stored;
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
  for (const db::Message& row : rows) {
    if (!localFileObjects(row.localFiles).isEmpty())
      continue; // their delivery belongs to the upload path
    const InFlight guard(this, row.clientMsgId);
    if (!guard.taken())
      continue; // send, retry or another run is delivering it right now
    try {
      co_await deliver(row.roomId, row.body, row.clientMsgId, row.parentSeq);
    } catch (const RepositoryDisposed&) {
      throw;
    } catch (const std::exception& e) {
      // One message that cannot go (no key for its secret chat yet) does not hold up the
      // others.
      logFailure(u"outbox: "_s, QString::fromUtf8(e.what()));
    }
  }
}

// ---- retry and discard ----

QCoro::Task<> ChatRepository::retry(db::Message row)
{
  const InFlight guard(this, row.clientMsgId);
  if (!guard.taken() || !row.isLocal())
    co_return;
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
    co_await uploadAndDeliver(row.roomId, row.body, row.clientMsgId, row.parentSeq, files);
    co_return;
  }
  if (memoryFiles_.contains(row.clientMsgId)) {
    const UploadList kept = memoryFiles_.value(row.clientMsgId);
    for (qsizetype i = 0; i < std::min(kept.size(), stored.size()); ++i) {
      kept[i]->uploadId = json::optNullableText(stored[i], u"upload_id");
      kept[i]->attachmentId = json::optNullableInteger(stored[i], u"attachment_id");
    }
    co_await live(db_->patchMessage(row.roomId, row.seq, uploading));
    co_await uploadAndDeliver(row.roomId, row.body, row.clientMsgId, row.parentSeq, kept);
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
  co_await deliver(row.roomId, row.body, row.clientMsgId, row.parentSeq);
}

QCoro::Task<> ChatRepository::discardLocal(db::Message row)
{
  if (!row.isLocal())
    co_return;
  cancelUpload(row.clientMsgId);
  memoryFiles_.remove(row.clientMsgId);
  linkPreviewOff_.remove(row.clientMsgId);
  const QVariantList args{row.roomId, row.seq};
  co_await live(db_->messages().remove(u"\"room_id\" = ? AND \"seq\" = ?"_s, args));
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

bool ChatRepository::keepOnDisk(const QString& clientMsgId, Upload& file)
{
  const QString folder = outboxFolder();
  if (!QDir().mkpath(folder))
    return false;
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The client id is ours (a UUID); the index keeps two files of one message apart.
  int index = 0;
  QString path;
  do {
    path = folder + u'/' + clientMsgId + u'-' + QString::number(index++);
  } while (QFile::exists(path));
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(*file.bytes) != file.bytes->size() ||
      !out.commit())
    return false;
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  file.path = path;
  file.bytes.reset();
  return true;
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

QList<Upload> ChatRepository::snapshot(const UploadList& files)
{
  QList<Upload> out;
  out.reserve(files.size());
  for (const std::shared_ptr<Upload>& f : files)
    out.append(*f);
  return out;
}

} // namespace quorel
