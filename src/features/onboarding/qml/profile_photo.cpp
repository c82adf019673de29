/*
 * Turns a picture file into a ready-made multipart request and leaves the sending to the caller.
 * The size is tested before the read, so an oversized file is never loaded into memory.
 */
#include "features/onboarding/qml/profile_photo.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace quorel {

std::optional<HttpRequest> avatarUpload(const QString& path)
{
  QFile file(path);
  // A missing file has size 0 and passes the first test; open() is what turns it away. A file of
  // exactly kMaxAvatarBytes is still accepted.
  if (file.size() > kMaxAvatarBytes || !file.open(QIODevice::ReadOnly))
    return std::nullopt;
  const QByteArray bytes = file.readAll();
  const QMimeType type = QMimeDatabase().mimeTypeForData(bytes); // by content, not by name
  if (!type.name().startsWith(u"image/"))
    return std::nullopt;

  // The boundary must not occur within the picture's own bytes, hence the 64 random bits in hex.
  const QByteArray boundary =
      "quorel-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
  // The file's own name stays on this machine: the form names it by its type only.
  const QByteArray fileName = "photo." + type.preferredSuffix().toLatin1();
  QByteArray body;
  body += "--" + boundary + "\r\n";
  body += "Content-Disposition: form-data; name=\"file\"; filename=\"" + fileName + "\"\r\n";
  body += "Content-Type: " + type.name().toLatin1() + "\r\n\r\n";
  body += bytes;
  body += "\r\n--" + boundary + "--\r\n";

  HttpRequest request;
  request.method = "PUT";
  request.path = u"/me/avatar"_s;
  request.body = body;
  request.contentType = "multipart/form-data; boundary=" + boundary;
  return request;
}

} // namespace quorel
