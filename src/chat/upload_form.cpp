/*
 * Builds a multipart request in two byte strings, one before and one after the file's content, and
 * joins them with that content only when the request's bodyDevice is called. A file on disk is
 * opened up front, so an unreadable one throws here and not while sending.
 */
#include "chat/upload_form.h"

#include "net/body_device.h"

#include <QFile>
#include <QMimeDatabase>
#include <QRandomGenerator>

#include <memory>

namespace quorel {

namespace {

/// Text safe inside a quoted header parameter.
QByteArray quotedParameter(const QString& text)
{
  QByteArray out = text.toUtf8();
  // Line breaks would end the header and a quote would end the parameter: `a"b.png` becomes
  // `a%22b.png`.
  out.replace('\r', "").replace('\n', "").replace('"', "%22").replace('\\', "%5C");
  return out;
}

} // namespace

HttpRequest fileForm(QByteArray method, QString path, const Upload& upload,
                     const QList<std::pair<QByteArray, QByteArray>>& fields)
{
  QByteArray type = mediaType(upload.mime);
  if (type.isEmpty()) {
    // Matching by extension needs only the name, so it also works for content in memory.
    const QMimeType guessed =
        QMimeDatabase().mimeTypeForFile(upload.name, QMimeDatabase::MatchExtension);
    type = guessed.isDefault() ? QByteArrayLiteral("application/octet-stream")
                               : guessed.name().toUtf8();
  }
  std::shared_ptr<QFile> handle;
  if (!upload.inMemory()) {
    // A missing path becomes an empty file name, which fails to open.
    handle = std::make_shared<QFile>(upload.path.value_or(QString()));
    if (!handle->open(QIODevice::ReadOnly))
      throw UploadFailed("the file cannot be read");
  }

  const QByteArray boundary =
      "quorel-" + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
  QByteArray head = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; " +
                    "filename=\"" + quotedParameter(upload.name) + "\"\r\nContent-Type: " + type +
                    "\r\n\r\n";
  // This line break ends the file's content; the next boundary must start on its own line.
  QByteArray tail = "\r\n";
  for (const auto& [name, value] : fields)
    tail += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
            value + "\r\n";
  tail += "--" + boundary + "--\r\n";

  HttpRequest request;
  request.method = std::move(method);
  request.path = std::move(path);
  request.contentType = "multipart/form-data; boundary=" + boundary;
  // The captures are copies because the function runs after this call has returned; without a
  // handle, `bytes` is set.
  request.bodyDevice = [head, tail, handle, bytes = upload.bytes] {
    auto device = std::make_unique<BodyDevice>();
    device->addBytes(head);
    if (handle)
      device->addFile(handle, 0, handle->size());
    else
      device->addBytes(*bytes);
    device->addBytes(tail);
    device->open(QIODevice::ReadOnly);
    return std::unique_ptr<QIODevice>(std::move(device));
  };
  return request;
}

} // namespace quorel
