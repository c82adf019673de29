#pragma once

// UploadWorld: the server's resumable uploads and attachments on a TestServer, with faults.
//
//   UploadWorld uploads(server);
//   uploads.chunk = 4 * 1024 * 1024;                    // what POST /uploads names
//   uploads.faults.append({UploadWorld::Fault::DropMidChunk});  // for the next PATCH
//
// Routes (under /api/v1): POST /uploads {"name","mime","size",...} -> {"id","chunk"}; GET
// /uploads/<id> -> {"received"}; PATCH /uploads/<id> (Upload-Offset, raw bytes) ->
// {"received"}, 409 {"received"} when the offset is not what the server holds; POST
// /uploads/<id>/complete -> {"id"} (the attachment id); GET /media/uploads/<attachment id> (the
// bytes received, when keepBytes); PUT /attachments/<id>/cover; POST
// /attachments (multipart: file, width, height, duration_ms, preview) -> {"id", ...}; GET
// /media/attachments/<id> (the file of that form, with its type); GET /me/usage.
//
// Faults apply to PATCH requests, one per request, in order:
//   DropMidChunk  half of the chunk is kept, then the connection is cut before a reply
//   Conflict      409 {"received": what the server holds} whatever the offset
//   Busy          409 {"error": "busy"}
//   Forget        the upload is forgotten and the request answered 404
//   ServerError   500, nothing kept
//   Refuse        403, nothing kept
//   Slow          the reply comes after `delayMs`
//   NoId          (POST /attachments only) 200 with a record that has no integer "id"
//
// `attachmentFaults` apply the same way to POST /attachments, one per request, in order
// (ServerError, Refuse, Slow and NoId).

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>

namespace quorel::test {

class TestServer;
struct TestRequest;

/// The parts of a multipart/form-data body: name -> content; the file's name ("filename") and
/// type ("file-type") too.
QHash<QString, QByteArray> formParts(const TestRequest& r);

class UploadWorld : public QObject
{
  Q_OBJECT
public:
  enum class Fault
  {
    DropMidChunk,
    Conflict,
    Busy,
    Forget,
    ServerError,
    Refuse,
    Slow,
    NoId
  };
  struct FaultStep
  {
    Fault fault;
    int delayMs = 0;
  };
  struct Upload
  {
    QJsonObject created; // the body of POST /uploads
    qint64 size = 0;
    qint64 received = 0;
    QByteArray bytes; // when keepBytes
    qint64 attachmentId = 0;
  };

  explicit UploadWorld(TestServer& server, QObject* parent = nullptr);
  /// Takes its routes off the server: a request still coming in (an upload resumed while the
  /// window signs out) then finds none rather than a world that is gone.
  ~UploadWorld() override;

  /// The chunk size POST /uploads names; 0 names none.
  qint64 chunk = 1024 * 1024;
  /// Keep what arrives (tests compare it); off for large transfers.
  bool keepBytes = true;
  QList<FaultStep> faults;
  /// Faults of POST /attachments, one per request, in order.
  QList<FaultStep> attachmentFaults;
  /// When set, every answer of POST /attachments waits until it answers true (a slow upload
  /// whatever the machine's speed).
  std::function<bool()> attachmentHold;
  /// GET /me/usage.
  QJsonObject usage{{"upload_limit", 0}, {"storage_limit", 0}, {"storage_used", 0}};
  /// Not 200: GET /me/usage fails with this status.
  int usageStatus = 200;
  /// Above 0: GET /media/uploads/<id> sends this many bytes every 50 ms (a download that runs).
  qsizetype mediaPace = 0;

  QHash<QString, Upload> uploads() const { return uploads_; }
  /// The upload completed as `attachmentId`.
  Upload byAttachment(qint64 attachmentId) const;
  /// The attachment as a message carries it: id, name, mime, size and url (its bytes on this
  /// server), then what the upload told of it (duration_ms, waveform, preview, width,
  /// height); for a file posted to POST /attachments id, name, mime, size and url; empty for
  /// an id neither gave.
  QJsonObject attachmentRecord(qint64 attachmentId) const;
  /// Covers stored, by attachment id.
  QHash<qint64, QByteArray> covers() const { return covers_; }
  /// Multipart forms of POST /attachments: field name -> value (the file's bytes for "file"),
  /// plus "filename" and "file-type".
  QList<QHash<QString, QByteArray>> attachments() const { return attachments_; }
  /// The form of the POST /attachments answered with `id`; empty for another id.
  QHash<QString, QByteArray> attachmentForm(qint64 id) const
  {
    const qsizetype at = attachmentIndex_.value(id, -1);
    return at < 0 ? QHash<QString, QByteArray>{} : attachments_.at(at);
  }
  /// A completed upload of `bytes` as if it had been sent: its attachment id, whose bytes GET
  /// /media/uploads/<id> serves.
  qint64 addFile(const QString& name, const QString& mime, const QByteArray& bytes);
  /// Forgets an upload (its next request gets 404).
  void forget(const QString& id) { uploads_.remove(id); }

private:
  void installRoutes();

  TestServer& server_;
  // Gone while the server deletes its children (a world it owns): nothing to take off then.
  QPointer<QObject> serverAlive_;
  QList<int> routes_;
  QHash<QString, Upload> uploads_;
  QHash<qint64, QByteArray> covers_;
  QList<QHash<QString, QByteArray>> attachments_;
  QHash<qint64, qsizetype> attachmentIndex_;
  int nextUpload_ = 1;
  qint64 nextAttachment_ = 500;
};

} // namespace quorel::test
