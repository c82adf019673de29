// ChatRepository: uploads and attachments.
//
// A message's files go one after another through the resumable upload protocol: create
// (POST /uploads), chunks (PATCH /uploads/{id} with Upload-Offset), complete (POST
// /uploads/{id}/complete), then the cover. "upload_id" and "attachment_id" reach the row's
// `local_files` as soon as they are known, so a retry (also after a restart) asks the server
// for the offset and goes on from there. Chunks stream from the file through one open handle
// (BodyDevice): a file is never read whole into memory.
//
// Faults: a 409 with "received" moves the offset (a bounded number of times without
// progress); a busy 409 waits 2 s (at most 30 times); no answer or a 5xx backs off 1, 2, 4 ...
// 64 s (at most 7 times); any other status below 500 ends the file; an offset outside
// 0...size ends the file. One counter serves busy waits and back-offs; an accepted chunk
// resets it.

#include "base/log.h"
#include "base/shared_result.h"
#include "chat/chat_repository.h"
#include "chat/upload_form.h"
#include "net/api_error.h"
#include "net/body_device.h"
#include "net/json_read.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace quorel {

struct ChatRepository::UploadToken
{
  bool cancelled = false;
  /// Parent of the message's requests: deleting it cancels them. A child of requests_, so
  /// disposal cancels them too.
  QPointer<QObject> owner;
};

namespace {

/// An offset the server named; outside 0...size it ends the file.
qint64 offsetIn(const QJsonValue& value, qint64 size)
{
  const std::optional<qint64> received = json::exactInteger(value);
  if (!received)
    throw ApiError::format(u"the upload reply has no offset"_s);
  if (*received < 0 || *received > size)
    throw UploadFailed("the server named an upload offset outside the file");
  return *received;
}

bool isBusy(const QJsonObject& body)
{
  const QJsonValue error = body.value(u"error");
  return error == u"busy"_s || error.toObject().value(u"code") == u"busy"_s;
}

} // namespace

// ---- a message's files ----

QCoro::Task<> ChatRepository::uploadAndDeliver(qint64 roomId, QString clientMsgId, UploadList files)
{
  const std::shared_ptr<const bool> alive = alive_;
  auto token = std::make_shared<UploadToken>();
  token->owner = new QObject(requests_.get());
  cancelTokens_.insert(clientMsgId, token);

  bool failed = false;
  bool drained = false;
  std::exception_ptr failure;
  try {
    QList<qint64> sizes;
    qint64 total = 0;
    for (const std::shared_ptr<Upload>& f : std::as_const(files)) {
      qint64 size = f->size();
      if (size < 0 && !f->attachmentId)
        throw UploadFailed("a file of the message cannot be read");
      sizes.append(std::max<qint64>(0, size));
      total += sizes.back();
    }
    qint64 done = 0;
    QList<qint64> attachmentIds;
    for (qsizetype i = 0; i < files.size(); ++i) {
      const qint64 base = done;
      const auto progress = [this, alive, clientMsgId, base, total](qint64 bytes) {
        if (!*alive)
          return;
        progress_.insert(clientMsgId, total > 0 ? double(base + bytes) / double(total) : 1.0);
        emit progressChanged(clientMsgId);
      };
      const auto persist = [this, clientMsgId, files] {
        return saveLocalFiles(clientMsgId, files);
      };
      QCoro::Task<qint64> one = uploadOne(files[i], sizes[i], token, progress, persist);
      attachmentIds.append(co_await one);
      if (sizes[i] == 0)
        progress(0); // an empty file is done at once
      done += sizes[i];
      co_await saveLocalFiles(clientMsgId, files);
    }
    // Cancelled (or deleted) while the last file or its cover went: nothing is posted.
    checkCancelled(*token);
    // The post takes its place in the room's queue: the room's older waiting messages go
    // first.
    readyFiles_.insert(clientMsgId, attachmentIds);
    co_await setLocalState(clientMsgId, 1);
    drained = true;
    const Drained posted = co_await drainRoom(roomId, clientMsgId);
    if (posted.ownFailure)
      std::rethrow_exception(posted.ownFailure);
    // Still waiting: held behind a message the server did not answer, or not answered itself.
    // A message with files does not wait for the flush.
    const std::optional<db::Message> left = co_await localMessage(clientMsgId);
    failed = left && left->state == 1;
  } catch (const RepositoryDisposed&) {
    throw;
  } catch (...) {
    failed = true;
    failure = std::current_exception();
  }
  if (failure)
    logFailure(u"upload failed: "_s, describeFailure(failure));
  progress_.remove(clientMsgId);
  readyFiles_.remove(clientMsgId);
  if (cancelTokens_.value(clientMsgId) == token)
    cancelTokens_.remove(clientMsgId);
  delete token->owner.data();
  if (failed)
    co_await setLocalState(clientMsgId, 2);
  // Messages written after this one waited for its upload; without a post of its own
  // nothing took them further.
  if (!drained)
    ignoreFailure(drainInBackground(roomId));
}

QCoro::Task<qint64> ChatRepository::uploadOne(std::shared_ptr<Upload> file, qint64 size,
                                              std::shared_ptr<UploadToken> token,
                                              std::function<void(qint64)> progress,
                                              std::function<QCoro::Task<>()> persist)
{
  if (file->attachmentId) {
    progress(size);
    co_return *file->attachmentId;
  }

  qint64 offset = 0;
  qint64 chunk = defaultChunk;
  if (file->uploadId) {
    std::optional<ApiError> failure;
    try {
      offset = co_await askOffset(*file->uploadId, size, token);
    } catch (const ApiError& e) {
      failure = e;
    }
    if (failure) {
      if (failure->kind() != ApiError::Kind::BadResponse || failure->status() != 404)
        throw *failure;
      file->uploadId.reset(); // the server forgot it: the file starts again
      offset = 0;
    }
  }
  if (!file->uploadId) {
    OrderedJson create = OrderedJson::object()
                             .insert(u"name"_s, file->name)
                             .insert(u"mime"_s, file->mime.value_or(u"application/octet-stream"_s))
                             .insert(u"size"_s, size);
    if (file->durationMs)
      create.insert(u"duration_ms"_s, *file->durationMs);
    if (file->waveform)
      create.insert(u"waveform"_s, *file->waveform);
    if (file->preview)
      create.insert(u"preview"_s, *file->preview);
    if (file->width)
      create.insert(u"width"_s, *file->width);
    if (file->height)
      create.insert(u"height"_s, *file->height);
    checkCancelled(*token);
    const RequestOptions options{.owner = token->owner.data()};
    const QJsonValue reply = co_await live(api_.post(u"/uploads"_s, create, options));
    const QJsonObject created = json::object(reply, u"upload");
    file->uploadId = json::requireText(created, u"id");
    chunk = chunkSize(created.value(u"chunk"));
    co_await persist();
    offset = 0;
  }

  std::shared_ptr<QFile> handle;
  if (!file->inMemory()) {
    handle = std::make_shared<QFile>(file->path.value_or(QString()));
    if (!handle->open(QIODevice::ReadOnly))
      throw UploadFailed("a file of the message cannot be read");
  }
  const QString path = u"/uploads/"_s + pathSegment(*file->uploadId);
  int attempts = 0; // busy waits and back-offs since the last accepted chunk
  int stalls = 0;   // answers in a row that did not move the offset forward
  const auto moveTo = [&](qint64 received) {
    if (received > offset)
      stalls = 0;
    else if (++stalls > maxStalls)
      throw UploadFailed("the server keeps the upload from moving on");
    offset = received;
  };

  while (offset < size) {
    checkCancelled(*token);
    const qint64 length = std::min(chunk, size - offset);
    HttpRequest request;
    request.method = "PATCH";
    request.path = path;
    request.owner = token->owner.data();
    request.contentType = "application/octet-stream";
    request.setHeader("Upload-Offset", QByteArray::number(offset));
    request.sendTimeoutMs = chunkSendTimeoutMs;
    request.receiveTimeoutMs = chunkReceiveTimeoutMs;
    request.bodyDevice = [handle, bytes = file->bytes, offset, length] {
      auto device = std::make_unique<BodyDevice>();
      if (handle)
        device->addFile(handle, offset, length);
      else
        device->addBytes(*bytes, offset, length);
      device->open(QIODevice::ReadOnly);
      return std::unique_ptr<QIODevice>(std::move(device));
    };
    request.onUploadProgress = [progress, offset](qint64 sent, qint64) { progress(offset + sent); };

    std::optional<ApiError> failure;
    try {
      const HttpResponse response = co_await live(api_.send(request));
      moveTo(offsetIn(json::object(response.json, u"upload").value(u"received"), size));
      progress(offset);
      attempts = 0;
      continue;
    } catch (const ApiError& e) {
      failure = e;
    }
    if (failure->isCancelled())
      throw *failure;
    const bool answered = failure->kind() == ApiError::Kind::BadResponse;
    const QJsonObject body = failure->body().toObject();
    if (answered && failure->status() == 409 && json::exactInteger(body.value(u"received"))) {
      moveTo(offsetIn(body.value(u"received"), size));
      continue;
    }
    int waitMs = 0;
    if (answered && failure->status() == 409 && isBusy(body)) {
      if (++attempts > maxBusyWaits)
        throw *failure;
      waitMs = busyWaitMs;
    } else if (answered && failure->status() < 500) {
      throw *failure;
    } else {
      if (++attempts > maxRetries)
        throw *failure;
      waitMs = 1000 << (attempts - 1);
    }
    co_await pause(waitMs);
    try {
      offset = co_await askOffset(*file->uploadId, size, token);
    } catch (const ApiError& e) {
      if (e.isCancelled())
        throw;
      // the offset stays; the next chunk tells
    }
  }
  handle.reset();

  checkCancelled(*token);
  const RequestOptions options{.owner = token->owner.data()};
  const QJsonValue completed = co_await live(api_.post(path + u"/complete"_s, {}, options));
  file->attachmentId = json::requireInteger(json::object(completed, u"upload"), u"id");
  // The cover is the message's request too: a cancellation stops it.
  co_await sendCover(file->attachmentId, file->cover, token->owner.data());
  co_return *file->attachmentId;
}

QCoro::Task<qint64> ChatRepository::askOffset(QString uploadId, qint64 size,
                                              std::shared_ptr<UploadToken> token)
{
  checkCancelled(*token);
  const RequestOptions options{.owner = token->owner.data()};
  const QJsonValue reply = co_await live(api_.get(u"/uploads/"_s + pathSegment(uploadId), options));
  co_return offsetIn(json::object(reply, u"upload").value(u"received"), size);
}

void ChatRepository::checkCancelled(const UploadToken& token)
{
  if (token.cancelled || !token.owner)
    throw ApiError::cancelled();
}

bool ChatRepository::uploadCancelled(const QString& clientMsgId) const
{
  const std::shared_ptr<UploadToken> token = cancelTokens_.value(clientMsgId);
  return token && (token->cancelled || !token->owner);
}

qint64 ChatRepository::chunkSize(const QJsonValue& value)
{
  const qint64 named = json::exactInteger(value).value_or(defaultChunk);
  if (named <= 0)
    return defaultChunk;
  return std::min(named, maxChunk);
}

QCoro::Task<> ChatRepository::pause(int ms)
{
  auto result = std::make_shared<SharedResult<bool>>();
  std::unique_ptr<ClockTimer> timer = clock_.createTimer();
  timer->setSingleShot(true);
  connect(timer.get(), &ClockTimer::timeout, timer.get(), [result] { result->setValue(true); });
  timer->start(ms);
  ClockTimer* raw = timer.get();
  pauses_.push_back(std::move(timer));
  // Disposal destroys the timer: this wait then never ends, and nothing here runs again.
  SharedResult<bool>::Awaiter waiting{result};
  co_await waiting;
  const auto it =
      std::find_if(pauses_.begin(), pauses_.end(), [raw](const auto& t) { return t.get() == raw; });
  if (it != pauses_.end()) {
    it->release()->deleteLater(); // we are inside its signal
    pauses_.erase(it);
  }
}

QCoro::Task<> ChatRepository::saveLocalFiles(QString clientMsgId, UploadList files)
{
  const db::MessagesCompanion change{.localFiles = localFilesText(snapshot(files))};
  const QVariantList args{clientMsgId};
  co_await live(db_->messages().update(change, localRowOf(), args));
}

QCoro::Task<bool> ChatRepository::sendCover(std::optional<qint64> attachmentId,
                                            std::optional<QByteArray> cover, QObject* owner)
{
  if (!attachmentId || !cover || !owner)
    co_return false;
  HttpRequest request;
  request.method = "PUT";
  request.path = u"/attachments/"_s + QString::number(*attachmentId) + u"/cover"_s;
  request.owner = owner;
  request.contentType = "application/octet-stream";
  request.bodyDevice = [bytes = *cover] {
    auto device = std::make_unique<BodyDevice>();
    device->addBytes(bytes);
    device->open(QIODevice::ReadOnly);
    return std::unique_ptr<QIODevice>(std::move(device));
  };
  try {
    co_await live(api_.send(request));
    co_return true;
  } catch (const RepositoryDisposed&) {
    throw;
  } catch (...) {
    co_return false;
  }
}

// ---- what screens read and do ----

std::optional<double> ChatRepository::uploadProgress(const QString& clientMsgId) const
{
  const auto it = progress_.constFind(clientMsgId);
  if (it == progress_.cend())
    return std::nullopt;
  return *it;
}

void ChatRepository::cancelUpload(const QString& clientMsgId)
{
  const std::shared_ptr<UploadToken> token = cancelTokens_.value(clientMsgId);
  if (!token)
    return;
  token->cancelled = true;
  delete token->owner.data(); // running requests end at once as cancelled
}

QCoro::Task<std::optional<QString>> ChatRepository::uploadProblem(QList<Upload> files)
{
  try {
    const QJsonObject usage =
        json::object(co_await live(api_.get(u"/me/usage"_s, requestOptions())), u"usage");
    const auto number = [&](QStringView key) {
      return json::truncatedInteger(usage.value(key)).value_or(0);
    };
    const qint64 uploadLimit = number(u"upload_limit");
    const qint64 storageLimit = number(u"storage_limit");
    const qint64 storageUsed = number(u"storage_used");
    qint64 sum = 0;
    for (const Upload& f : std::as_const(files)) {
      const qint64 size = f.size();
      if (size < 0)
        co_return std::nullopt;
      if (uploadLimit > 0 && size > uploadLimit)
        co_return u"too_large"_s;
      sum += size;
    }
    if (storageLimit > 0 && storageUsed + sum > storageLimit)
      co_return u"quota_exceeded"_s;
  } catch (const RepositoryDisposed&) {
    throw;
  } catch (...) {
  }
  co_return std::nullopt;
}

// ---- a stand-alone attachment ----

QCoro::Task<QJsonObject> ChatRepository::uploadAttachment(Upload upload,
                                                          std::function<void(double)> onProgress,
                                                          QPointer<QObject> owner)
{
  const bool owned = !owner.isNull();
  const QString mime = upload.mime.value_or(QString());
  if (!upload.preview && (mime.startsWith(u"image/"_s) || mime.startsWith(u"video/"_s)))
    upload = co_await enrichUpload(std::move(upload));

  QList<std::pair<QByteArray, QByteArray>> fields;
  if (upload.width)
    fields.append({"width", QByteArray::number(*upload.width)});
  if (upload.height)
    fields.append({"height", QByteArray::number(*upload.height)});
  if (upload.durationMs)
    fields.append({"duration_ms", QByteArray::number(*upload.durationMs)});
  if (upload.preview)
    fields.append({"preview", upload.preview->toUtf8()});
  // An owner gone while the preview was made: the upload is cancelled before it starts.
  if (owned && !owner)
    throw ApiError::cancelled();
  QObject* holder = owned ? owner.data() : requests_.get();
  HttpRequest request = fileForm("POST", u"/attachments"_s, upload, fields);
  request.owner = holder;
  if (onProgress) {
    request.onUploadProgress = [onProgress](qint64 sent, qint64 total) {
      onProgress(total < 1 ? 0.0 : double(sent) / double(total));
    };
  }
  const HttpResponse response = co_await live(api_.send(request));
  QJsonObject reply = json::object(response.json, u"attachment");
  const bool covered = co_await sendCover(json::optNullableInteger(reply, u"id"), upload.cover,
                                          owned ? owner.data() : requests_.get());
  if (covered)
    reply.insert(u"cover"_s, true);
  co_return reply;
}

} // namespace quorel
