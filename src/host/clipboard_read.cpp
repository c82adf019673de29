/*
 * Turns clipboard contents into a map holding either file paths or PNG bytes. Files are looked for
 * first and end the search; an image is tried only when there are none. Finding nothing usable
 * gives the empty map, not an error.
 */
#include "host/clipboard_read.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel::host {

namespace {

QStringList localFiles(const QMimeData& data)
{
  QStringList paths;
  if (!data.hasUrls())
    return paths;
  for (const QUrl& url : data.urls()) {
    // Only file addresses count; a web address on the clipboard is no file.
    if (url.isLocalFile() && !url.toLocalFile().isEmpty())
      paths.append(url.toLocalFile());
  }
  return paths;
}

QImage clipboardImage(const QMimeData& data)
{
  if (data.hasImage()) {
    const QImage image = qvariant_cast<QImage>(data.imageData());
    // The data may announce an image that still converts to a null one; the raw formats below then
    // get their turn.
    if (!image.isNull())
      return image;
  }
  // Raw image bytes under their own type (image/png, image/jpeg, ...), in offered order.
  for (const QString& format : data.formats()) {
    if (!format.startsWith(u"image/"))
      continue;
    QImage image;
    // Bytes that Qt cannot decode are passed over, so the first format that decodes wins.
    if (image.loadFromData(data.data(format)))
      return image;
  }
  return {};
}

} // namespace

QVariantMap readClipboard(const QMimeData* data)
{
  if (!data)
    return {};
  const QStringList files = localFiles(*data);
  if (!files.isEmpty())
    return {{u"files"_s, files}};
  const QImage image = clipboardImage(*data);
  if (image.isNull())
    return {};
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // The image is encoded anew as PNG whatever format it came in, so the receiver handles a single
  // format.
  if (!image.save(&buffer, "PNG") || png.isEmpty())
    return {};
  return {{u"png"_s, png}};
}

MethodResult handleClipboardCall(const QMimeData* data, const QString& method)
{
  if (method != u"read")
    return MethodResult::notImplemented();
  return MethodResult::done(readClipboard(data));
}

} // namespace quorel::host
