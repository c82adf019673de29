/*
 * Turns uploads into the JSON kept in a message row and back, and answers small questions about
 * their content. localFilesText() and toLocal() write, localFileObjects() and fromLocal() read, so
 * key names must agree in both directions. The memory content and the cover are not written: an
 * upload without a path comes back with nothing to send, and size() then gives -1.
 */
#include "chat/upload.h"

#include "net/json_read.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

template <typename T> OrderedJson orNull(const std::optional<T>& v)
{
  return v ? OrderedJson(*v) : OrderedJson();
}

} // namespace

OrderedJson Upload::toLocal() const
{
  // Only content in memory has its size written; a file on disk gets null, and size() asks the
  // disk each time.
  return OrderedJson::object()
      .insert(u"name"_s, name)
      .insert(u"path"_s, orNull(path))
      .insert(u"mime"_s, orNull(mime))
      .insert(u"size"_s, bytes ? OrderedJson(qint64(bytes->size())) : OrderedJson())
      .insert(u"duration_ms"_s, orNull(durationMs))
      .insert(u"waveform"_s, orNull(waveform))
      .insert(u"preview"_s, orNull(preview))
      .insert(u"width"_s, orNull(width))
      .insert(u"height"_s, orNull(height))
      .insert(u"upload_id"_s, orNull(uploadId))
      .insert(u"attachment_id"_s, orNull(attachmentId));
}

Upload Upload::fromLocal(const QJsonObject& o)
{
  Upload u{.name = json::requireText(o, u"name")};
  u.path = json::optNullableText(o, u"path");
  u.mime = json::optNullableText(o, u"mime");
  u.waveform = json::optNullableText(o, u"waveform");
  u.preview = json::optNullableText(o, u"preview");
  u.uploadId = json::optNullableText(o, u"upload_id");
  u.durationMs = json::optNullableInteger(o, u"duration_ms");
  u.width = json::optNullableInteger(o, u"width");
  u.height = json::optNullableInteger(o, u"height");
  u.attachmentId = json::optNullableInteger(o, u"attachment_id");
  return u;
}

Upload Upload::withMeta(std::optional<QString> newPreview, Meta meta) const
{
  Upload copy = *this;
  // An absent preview keeps the old one, so this method cannot clear it.
  if (newPreview)
    copy.preview = std::move(newPreview);
  if (meta.cover)
    copy.cover = std::move(meta.cover);
  if (meta.durationMs)
    copy.durationMs = meta.durationMs;
  if (meta.width)
    copy.width = meta.width;
  if (meta.height)
    copy.height = meta.height;
  return copy;
}

qint64 Upload::size() const
{
  // Empty content in memory still counts as content and gives 0, not -1.
  if (bytes)
    return bytes->size();
  if (!path)
    return -1;
  const QFileInfo info(*path);
  return info.isFile() ? info.size() : -1;
}

QByteArray mediaType(const std::optional<QString>& mime)
{
  if (!mime || !mime->contains(u'/'))
    return {};
  // The "/" found above guarantees two pieces, so at(1) is valid; "image/" just has an empty
  // second one.
  const QStringList pieces = mime->split(u'/');
  return (pieces.at(0) + u'/' + pieces.at(1)).toUtf8();
}

QString localFilesText(const QList<Upload>& files)
{
  OrderedJson list = OrderedJson::array();
  for (const Upload& f : files)
    list.append(f.toLocal());
  return QString::fromUtf8(list.toJson());
}

QList<QJsonObject> localFileObjects(const QString& text)
{
  QList<QJsonObject> out;
  // Text that does not parse gives a null document, whose array() is empty.
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
  for (const QJsonValue v : doc.array()) {
    if (v.isObject())
      out.append(v.toObject());
  }
  return out;
}

} // namespace quorel
