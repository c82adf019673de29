/*
 * Plays a server's file uploads from memory in two ways: in chunks (create, send at an offset,
 * complete) and as a single multipart form. Both draw attachment ids from one counter, so an id
 * names one file whichever way it came, and attachmentRecord looks in both stores. Tests steer the
 * replies through queued faults, a hold, pacing and a usage status, which the handlers read at
 * request time. As the handlers point back to the world, its destructor removes them while the
 * server lives.
 */
#include "support/worlds/upload_world.h"

#include "test_server.h"

#include <QtCore/QJsonArray>

namespace quorel::test {

namespace {

TestResponse missing()
{
  return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("no such upload"));
}

} // namespace

// Returns each part's content under its field name, plus "filename" and "file-type" taken from the
// part headers; if several parts carry those, the last wins. Without a boundary the result is
// empty, and a malformed body yields the parts read before the break.
QHash<QString, QByteArray> formParts(const TestRequest& r)
{
  QHash<QString, QByteArray> out;
  const QByteArray type = r.header("Content-Type");
  const qsizetype at = type.indexOf("boundary=");
  if (at < 0)
    return out;
  // Everything after "boundary=" is used, so it must be the last parameter and unquoted.
  const QByteArray boundary = "--" + type.mid(at + 9);
  qsizetype pos = r.body.indexOf(boundary);
  while (pos >= 0) {
    pos += boundary.size();
    // Two dashes straight after the boundary mark the end of the form.
    if (r.body.mid(pos, 2) == "--")
      break;
    pos += 2; // CRLF
    const qsizetype headEnd = r.body.indexOf("\r\n\r\n", pos);
    if (headEnd < 0)
      break;
    const QByteArray head = r.body.mid(pos, headEnd - pos);
    // The line break before a boundary belongs to the boundary, not to the content. Searching for
    // both together lets binary content hold line breaks of its own.
    const qsizetype next = r.body.indexOf("\r\n" + boundary, headEnd + 4);
    if (next < 0)
      break;
    // With headEnd at 100 and next at 150 the content starts at 104 and is 46 bytes long.
    const QByteArray content = r.body.mid(headEnd + 4, next - headEnd - 4);
    QString name;
    for (const QByteArray& line : head.split('\n')) {
      const QByteArray l = line.trimmed();
      if (l.toLower().startsWith("content-disposition:")) {
        // `filename="` also contains this text, so the name must come before the filename in the
        // header.
        const qsizetype n = l.indexOf("name=\"");
        name = QString::fromUtf8(l.mid(n + 6, l.indexOf('"', n + 6) - n - 6));
        const qsizetype f = l.indexOf("filename=\"");
        if (f >= 0)
          out.insert(QStringLiteral("filename"), l.mid(f + 10, l.indexOf('"', f + 10) - f - 10));
      } else if (l.toLower().startsWith("content-type:")) {
        out.insert(QStringLiteral("file-type"), l.mid(13).trimmed());
      }
    }
    out.insert(name, content);
    // Steps over the line break only, leaving `pos` on the boundary that the loop skips at its
    // start.
    pos = next + 2;
  }
  return out;
}

UploadWorld::UploadWorld(TestServer& server, QObject* parent)
    : QObject(parent)
    , server_(server)
    , serverAlive_(&server)
{
  installRoutes();
}

UploadWorld::~UploadWorld()
{
  if (!serverAlive_)
    return;
  for (const int route : std::as_const(routes_))
    server_.removeRoute(route);
}

// Returns a copy, or a default Upload when nothing matches. Unfinished uploads have attachment id
// 0, so callers must treat 0 as not found.
UploadWorld::Upload UploadWorld::byAttachment(qint64 attachmentId) const
{
  for (const Upload& u : uploads_) {
    if (u.attachmentId == attachmentId)
      return u;
  }
  return {};
}

QJsonObject UploadWorld::attachmentRecord(qint64 attachmentId) const
{
  // Form attachments are looked up first; -1 stands for an id that is not among them.
  if (const qsizetype at = attachmentIndex_.value(attachmentId, -1); at >= 0) {
    const QHash<QString, QByteArray>& form = attachments_.at(at);
    return QJsonObject{{"id", attachmentId},
                       {"name", QString::fromUtf8(form.value(QStringLiteral("filename")))},
                       {"mime", QString::fromUtf8(form.value(QStringLiteral("file-type")))},
                       {"size", form.value(QStringLiteral("file")).size()},
                       {"url", QStringLiteral("/media/attachments/%1").arg(attachmentId)}};
  }
  const Upload upload = byAttachment(attachmentId);
  // The first test is needed because id 0 would match an upload that has not been completed.
  if (attachmentId <= 0 || upload.attachmentId != attachmentId)
    return {};
  QJsonObject record{{"id", attachmentId},
                     {"name", upload.created.value("name")},
                     {"mime", upload.created.value("mime")},
                     {"size", upload.size},
                     {"url", QStringLiteral("/media/uploads/%1").arg(attachmentId)}};
  // These keys come from the creation request and are copied only if it gave them a value other
  // than null.
  for (const char* key : {"duration_ms", "waveform", "preview", "width", "height"}) {
    const QJsonValue told = upload.created.value(QLatin1String(key));
    if (!told.isUndefined() && !told.isNull())
      record.insert(QLatin1String(key), told);
  }
  return record;
}

// Stores an upload that is already complete, with size and received equal and an attachment id at
// once. The bytes are stored whatever `keepBytes` says, though the media route still checks it.
qint64 UploadWorld::addFile(const QString& name, const QString& mime, const QByteArray& bytes)
{
  const QString id = QStringLiteral("up-%1").arg(nextUpload_++);
  const qint64 attachmentId = nextAttachment_++;
  uploads_.insert(id, Upload{QJsonObject{{"name", name}, {"mime", mime}, {"size", bytes.size()}},
                             bytes.size(), bytes.size(), bytes, attachmentId});
  return attachmentId;
}

void UploadWorld::installRoutes()
{
  routes_ << server_.route("POST", "/api/v1/uploads", [this](const TestRequest& r) {
    const QJsonObject body = r.jsonObject();
    if (!body.value("name").isString() || !body.value("size").isDouble())
      return TestResponse::error(422, QStringLiteral("invalid"), QStringLiteral("name, size"));
    const QString id = QStringLiteral("up-%1").arg(nextUpload_++);
    // The whole request is kept for later records. Nothing is received yet, and attachment id 0
    // means not completed.
    uploads_.insert(id, Upload{body, body.value("size").toInteger(), 0, {}, 0});
    QJsonObject reply{{"id", id}};
    if (chunk > 0)
      reply.insert("chunk", chunk);
    return TestResponse::json(200, reply);
  });

  routes_ << server_.route("GET", "/api/v1/uploads/<id>", [this](const TestRequest& r) {
    const auto it = uploads_.constFind(r.params.value("id"));
    if (it == uploads_.cend())
      return missing();
    return TestResponse::json(200, QJsonObject{{"received", it->received}});
  });

  routes_ << server_.route("PATCH", "/api/v1/uploads/<id>", [this](const TestRequest& r) {
    const QString id = r.params.value("id");
    auto it = uploads_.find(id);
    if (it == uploads_.end())
      return missing();
    // Taken only after the id is found, so a request for an unknown upload uses up no fault. Slow
    // with no delay is the ordinary case.
    const FaultStep step = faults.isEmpty() ? FaultStep{Fault::Slow, 0} : faults.takeFirst();
    switch (step.fault) {
    case Fault::Conflict:
      return TestResponse::json(409, QJsonObject{{"received", it->received}});
    case Fault::Busy:
      return TestResponse::json(409, QJsonObject{{"error", "busy"}});
    case Fault::Forget:
      // The upload is really gone, so later requests for it also answer 404.
      uploads_.erase(it);
      return missing();
    case Fault::ServerError:
      return TestResponse::error(500, QStringLiteral("internal"), QStringLiteral("try later"));
    case Fault::Refuse:
      return TestResponse::error(403, QStringLiteral("forbidden"), QStringLiteral("no"));
    // These go on to the normal path: the first two are handled below, and NoId has no effect on
    // chunks.
    case Fault::DropMidChunk:
    case Fault::Slow:
    case Fault::NoId:
      break;
    }
    bool ok = false;
    const qint64 offset = r.header("Upload-Offset").toLongLong(&ok);
    // A chunk must start exactly where the last one ended. A missing or unreadable offset gets the
    // same reply, which tells the client where to resume.
    if (!ok || offset != it->received)
      return TestResponse::json(409, QJsonObject{{"received", it->received}});
    QByteArray bytes = r.body;
    // Half the chunk is counted although the reply gets cut off: of 10 bytes 5 are stored, and the
    // client has to ask for the offset to learn that.
    if (step.fault == Fault::DropMidChunk)
      bytes.truncate(bytes.size() / 2);
    // Bytes beyond the declared size are dropped: with 90 of 100 received, a chunk of 20 adds 10.
    bytes.truncate(std::max<qint64>(0, it->size - it->received));
    it->received += bytes.size();
    // `received` advances either way, so an upload can complete without its content being held.
    if (keepBytes)
      it->bytes += bytes;
    if (step.fault == Fault::DropMidChunk)
      return TestResponse::json(200, QJsonObject{{"received", it->received}}).cutOff(0);
    return TestResponse::json(200, QJsonObject{{"received", it->received}}).withDelay(step.delayMs);
  });

  routes_ << server_.route("POST", "/api/v1/uploads/<id>/complete", [this](const TestRequest& r) {
    auto it = uploads_.find(r.params.value("id"));
    if (it == uploads_.end())
      return missing();
    if (it->received != it->size)
      return TestResponse::error(409, QStringLiteral("incomplete"), QStringLiteral("incomplete"));
    // The id is given once, so completing again returns the same one.
    if (it->attachmentId == 0)
      it->attachmentId = nextAttachment_++;
    return TestResponse::json(200, QJsonObject{{"id", it->attachmentId}});
  });

  routes_ << server_.route("GET", "/media/uploads/<id>", [this](const TestRequest& r) {
    const Upload upload = byAttachment(r.params.value("id").toLongLong());
    // Without kept bytes there is nothing to serve, even for a completed upload.
    if (upload.attachmentId == 0 || !keepBytes)
      return missing();
    const QByteArray mime = upload.created.value("mime").toString().toUtf8();
    TestResponse reply{200, {{"Content-Type", mime}}, upload.bytes};
    if (mediaPace > 0) {
      reply.paceBytes = mediaPace;
      reply.paceMs = 50;
    }
    return reply;
  });

  routes_ << server_.route("GET", "/media/attachments/<id>", [this](const TestRequest& r) {
    const qsizetype at = attachmentIndex_.value(r.params.value("id").toLongLong(), -1);
    if (at < 0)
      return missing();
    const QHash<QString, QByteArray>& form = attachments_.at(at);
    return TestResponse{
        200, {{"Content-Type", form.value(QStringLiteral("file-type"))}}, form.value("file")};
  });

  routes_ << server_.route("PUT", "/api/v1/attachments/<id>/cover", [this](const TestRequest& r) {
    // The id is not looked up, so a cover is accepted for any number, and a second one replaces
    // the first.
    covers_.insert(r.params.value("id").toLongLong(), r.body);
    return TestResponse::empty(204);
  });

  routes_ << server_.route("POST", "/api/v1/attachments", [this](const TestRequest& r) {
    const QHash<QString, QByteArray> parts = formParts(r);
    if (!parts.contains(QStringLiteral("file")))
      return TestResponse::error(422, QStringLiteral("invalid"), QStringLiteral("file"));
    // A form without a file is refused before this, so it uses up no fault and is not held.
    const FaultStep step =
        attachmentFaults.isEmpty() ? FaultStep{Fault::Slow, 0} : attachmentFaults.takeFirst();
    const auto held = [this](TestResponse reply) {
      return attachmentHold ? reply.heldUntil(attachmentHold) : reply;
    };
    if (step.fault == Fault::ServerError)
      return held(TestResponse::error(500, QStringLiteral("internal"), QStringLiteral("later")));
    if (step.fault == Fault::Refuse)
      return held(TestResponse::error(403, QStringLiteral("forbidden"), QStringLiteral("no")));
    const QString name = QString::fromUtf8(parts.value("filename"));
    // The id is a string instead of a number, and nothing is stored. Faults not tested here end in
    // an ordinary success.
    if (step.fault == Fault::NoId)
      return held(TestResponse::json(200, QJsonObject{{"id", "soon"}, {"name", name}}));
    attachments_.append(parts);
    const qint64 id = nextAttachment_++;
    // The index points at the entry just appended, 0 for the first. Nothing in this code removes
    // from `attachments_`, so positions stay valid.
    attachmentIndex_.insert(id, attachments_.size() - 1);
    return held(
        TestResponse::json(
            200, QJsonObject{{"id", id}, {"name", name}, {"size", parts.value("file").size()}})
            .withDelay(step.delayMs));
  });

  routes_ << server_.route("GET", "/api/v1/me/usage", [this](const TestRequest&) {
    if (usageStatus != 200)
      return TestResponse::error(usageStatus, QStringLiteral("failed"), QStringLiteral("failed"));
    return TestResponse::json(200, usage);
  });
}

} // namespace quorel::test
