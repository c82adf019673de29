/*
 * Works out how a batch of uploads is presented before it is sent, and keeps that for the sheet.
 * Free functions classify uploads by MIME type, choose the layout, make names fit to show and find
 * a preview and a size. SendFilesState combines them: the title is fixed at construction, while
 * body() and items() are computed from the stored uploads at each call. For content, bytes in
 * memory come before the file on disk, and pictures fall back to the upload's data URI preview.
 */
#include "features/composer/send_files.h"

#include "features/composer/prepare_uploads.h"
#include "l10n/format.h"
#include "l10n/text_direction.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

bool uploadIsImage(const Upload& upload)
{
  return mimeOf(upload).startsWith(u"image/"_s);
}

bool uploadIsVideo(const Upload& upload)
{
  return mimeOf(upload).startsWith(u"video/"_s);
}

FilesBody filesBodyOf(const QList<Upload>& uploads)
{
  // all_of is true for an empty list, hence the separate test; an empty batch gets the Files body.
  // One photo gives SingleMedium, a photo and a video give Media, and a photo with a PDF gives
  // Files.
  const bool allMedia =
      !uploads.isEmpty() && std::all_of(uploads.begin(), uploads.end(), [](const Upload& u) {
        return uploadIsImage(u) || uploadIsVideo(u);
      });
  if (!allMedia)
    return FilesBody::Files;
  return uploads.size() == 1 ? FilesBody::SingleMedium : FilesBody::Media;
}

QString filesTitle(const QList<Upload>& uploads, const S& s)
{
  if (uploads.size() == 1)
    return uploads.first().name;
  return QString::number(uploads.size()) + s.t(u" files"_s, u" فایل"_s);
}

std::optional<QString> badgeText(const QString& name)
{
  const qsizetype dot = name.lastIndexOf(u'.');
  // -1 means no dot and 0 a leading one, as in ".profile"; neither counts as an extension.
  if (dot <= 0)
    return std::nullopt;
  const QString extension = name.mid(dot + 1);
  // "photo.jpeg" gives "JPEG" and "a.tar.gz" gives "GZ", while "notes." (empty) and "x.torrent" (7
  // characters) give none.
  if (extension.isEmpty() || extension.size() > 5)
    return std::nullopt;
  return extension.toUpper();
}

QString shownFileName(const QString& name)
{
  QString out;
  for (const QChar c : name) {
    const char16_t u = c.unicode();
    // Covers the Unicode bidi embeddings and overrides (202A to 202E), the isolates (2066 to 2069)
    // and the three directional marks.
    const bool control = (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) ||
                         u == 0x200E || u == 0x200F || u == 0x061C;
    if (control)
      out += u"<U+"_s + QString::number(u, 16).toUpper() + u">"_s;
    else
      out += c;
  }
  // The isolate pair is added after the loop, which would otherwise spell it out as marks. The
  // result is for display and no longer matches the name on disk.
  return QChar(0x2066) + out + QChar(0x2069);
}

namespace {

std::optional<QByteArray> previewBytes(const Upload& upload)
{
  const QString prefix = u"data:"_s;
  if (!upload.preview || !upload.preview->startsWith(prefix))
    return std::nullopt;
  const qsizetype comma = upload.preview->indexOf(u',');
  // Everything before the first comma is the header, and it must end in ";base64"; a
  // percent-encoded data URI is turned down.
  if (comma < 0 || !upload.preview->left(comma).endsWith(u";base64"_s))
    return std::nullopt;
  // Aborting on errors makes a malformed preview fail as a whole, where the default would skip bad
  // characters and return damaged bytes.
  auto decoded = QByteArray::fromBase64Encoding(upload.preview->mid(comma + 1).toLatin1(),
                                                QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.isEmpty())
    return std::nullopt;
  return decoded.decoded;
}

/// A picture the view can draw: a file address for a file on disk, else a data URI.
QString imageAddressOf(const Upload& upload)
{
  if (uploadIsImage(upload)) {
    if (upload.bytes)
      return u"data:"_s + mimeOf(upload) + u";base64,"_s +
             QString::fromLatin1(upload.bytes->toBase64());
    if (upload.path)
      return QUrl::fromLocalFile(*upload.path).toString();
  }
  // The decoded bytes serve only as a check here; the view gets the original URI.
  if (const std::optional<QByteArray> bytes = previewBytes(upload))
    return *upload.preview;
  return {};
}

} // namespace

std::optional<QByteArray> uploadImageOf(const Upload& upload)
{
  if (uploadIsImage(upload)) {
    if (upload.bytes)
      return *upload.bytes;
    if (upload.path) {
      QFile file(*upload.path);
      // A file that cannot be opened falls through to the preview instead of ending the search.
      if (file.open(QIODevice::ReadOnly))
        return file.readAll();
    }
  }
  return previewBytes(upload);
}

std::optional<qint64> shownSizeOf(const Upload& upload)
{
  // Empty bytes in memory give 0, a known size, and not none.
  if (upload.bytes)
    return upload.bytes->size();
  if (upload.path) {
    const QFileInfo file(*upload.path);
    if (file.isFile())
      return file.size();
  }
  return std::nullopt;
}

// title_ reads the member uploads_, which is declared before it and already filled; the parameter
// of nearly the same name has been moved from by then.
SendFilesState::SendFilesState(QList<Upload> uploads, QString initial, const S& s,
                               std::function<SendKey()> sendKey, QObject* parent)
    : QObject(parent)
    , uploads_(std::move(uploads))
    , initial_(std::move(initial))
    , title_(uploads_.size() == 1 ? shownFileName(uploads_.first().name) : filesTitle(uploads_, s))
    , fa_(s.isFa())
    , sendKey_(std::move(sendKey))
{}

QString SendFilesState::body() const
{
  switch (filesBodyOf(uploads_)) {
  case FilesBody::SingleMedium:
    return u"single"_s;
  case FilesBody::Media:
    return u"media"_s;
  case FilesBody::Files:
    break;
  }
  return u"files"_s;
}

QVariantList SendFilesState::items() const
{
  QVariantList items;
  for (const Upload& upload : uploads_) {
    const std::optional<qint64> size = shownSizeOf(upload);
    items.append(QVariantMap{{u"name"_s, shownFileName(upload.name)},
                             {u"image"_s, imageAddressOf(upload)},
                             {u"video"_s, uploadIsVideo(upload)},
                             {u"badge"_s, badgeText(upload.name).value_or(QString())},
                             {u"size"_s, size ? formatSize(*size, fa_) : QString()}});
  }
  return items;
}

bool SendFilesState::sendsOnKey(int key, int modifiers, bool autoRepeat) const
{
  // Calling an empty std::function would throw, so without a reader the mode is Enter.
  const SendKey mode = sendKey_ ? sendKey_() : SendKey::enter;
  return sendsMessage(key, Qt::KeyboardModifiers(modifiers), autoRepeat, mode);
}

} // namespace quorel
