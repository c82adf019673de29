/*
 * Turns a picked file into something that can be sent, in two ways. imageUploadOf passes most
 * files on by path and converts HEIC and HEIF to PNG, while preparePicture returns bytes together
 * with a matching upright image for use in memory. Reading and decoding run on workers, which
 * report an unreadable file as text in a small result struct; the awaiting coroutine turns that
 * text into UploadFailed. The picker coroutines at the end run the dialog first and then feed its
 * answer into these steps.
 */
#include "media/pick_image.h"

#include "base/log.h"
#include "kit/file_picker.h"
#include "media/images/picture_decode.h"

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// The text after the name's last ".", lower-cased; "" without one.
QString extensionOf(const QString& fileName)
{
  // "Photo.HEIC" gives "heic"; a name that ends in a dot gives "" just like one without a dot.
  const qsizetype dot = fileName.lastIndexOf(u'.');
  return dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
}

/// What the worker gives back: the PNG, or why the file could not be read.
struct Converted
{
  // Neither field set means that the file was read but gave no picture.
  std::optional<QByteArray> png;
  QString readError;
};

// Empty bytes mean that the encoding failed. The quality is set for JPEG only.
QByteArray encodedPicture(const QImage& image, bool png)
{
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, png ? "png" : "jpeg");
  if (!png)
    writer.setQuality(kPreparedQuality);
  if (!writer.write(image))
    return {};
  return out;
}

/// The name with its extension made `extension` ("photo.heic" -> "photo.png").
QString renamedTo(const QString& name, const QString& extension)
{
  // A dot in first place does not start an extension here: ".heic" becomes ".heic.png", not
  // ".png".
  const qsizetype dot = name.lastIndexOf(u'.');
  return (dot > 0 ? name.left(dot) : name) + u'.' + extension;
}

/// What the preparing worker gives back: the picture, or why the file could not be read.
struct PreparedOrError
{
  // As in Converted, both fields empty stand for a file that was read but not decoded.
  std::optional<PreparedPicture> picture;
  QString readError;
};

} // namespace

QString pickedImageMime(const QString& fileName)
{
  const QString ext = extensionOf(fileName);
  if (ext == u"png")
    return u"image/png"_s;
  if (ext == u"gif")
    return u"image/gif"_s;
  if (ext == u"webp")
    return u"image/webp"_s;
  // HEIC and HEIF names land here as well, a result preparePicture relies on when it decides
  // whether to rename.
  return u"image/jpeg"_s;
}

bool isHeifName(const QString& fileName)
{
  const QString ext = extensionOf(fileName);
  return ext == u"heic" || ext == u"heif";
}

std::optional<QByteArray> pictureToPng(const QByteArray& encoded, int maxWidth, qint64 maxPixels)
{
  // Zero or a negative limit, such as the default -1, selects kMaxDecodedPixels.
  const QImage decoded = decodeOriented(encoded, maxPixels > 0 ? maxPixels : kMaxDecodedPixels);
  if (decoded.isNull())
    return std::nullopt;
  // Scaled down only: a narrower picture keeps its size.
  const QImage image = decoded.width() > maxWidth
                           ? decoded.scaledToWidth(maxWidth, Qt::SmoothTransformation)
                           : decoded;
  // Scaling can itself give a null image, for example when maxWidth is 0.
  if (image.isNull())
    return std::nullopt;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image))
    return std::nullopt;
  return png;
}

QCoro::Task<std::optional<QByteArray>> toPng(QByteArray encoded, int maxWidth)
{
  try {
    // The bytes are moved into the job, so the worker owns them. Whatever it throws surfaces at
    // the co_await and is swallowed below, which makes a failure look the same as a picture that
    // does not decode.
    QFuture<std::optional<QByteArray>> converting = QtConcurrent::run(
        [bytes = std::move(encoded), maxWidth] { return pictureToPng(bytes, maxWidth); });
    co_return co_await converting;
  } catch (...) {
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<Upload>> imageUploadOf(QUrl picked)
{
  if (!picked.isLocalFile())
    throw UploadFailed("the picked picture is not a file on this computer");
  const QFileInfo info(picked.toLocalFile());
  const QString name = info.fileName();
  // The choice rests on the name alone. Other files are not opened here, so an unreadable one goes
  // unnoticed at this point.
  if (!isHeifName(name))
    co_return Upload{.name = name, .path = info.absoluteFilePath(), .mime = pickedImageMime(name)};

  // Read and converted on a worker: a 12-megapixel HEIC takes a while to decode.
  QFuture<Converted> converting = QtConcurrent::run([path = info.absoluteFilePath()] {
    Converted out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      out.readError = file.errorString();
      return out;
    }
    // An exception while converting is logged and leaves `png` empty, so it ends as none and not
    // as a read error.
    try {
      out.png = pictureToPng(file.readAll());
    } catch (const std::exception& error) {
      logFailure(u"image pick: "_s, QString::fromLocal8Bit(error.what()));
    }
    return out;
  });
  const Converted converted = co_await converting;
  // Checked before `png`, because a file that could not be opened leaves both without a picture
  // and only this text tells the cases apart.
  if (!converted.readError.isEmpty())
    throw UploadFailed(("the picked picture cannot be read: " + converted.readError).toStdString());
  if (!converted.png)
    co_return std::nullopt;
  // isHeifName accepted the name, so there is a last dot to cut at.
  const qsizetype dot = name.lastIndexOf(u'.');
  co_return Upload{
      .name = name.left(dot) + u".png"_s, .bytes = *converted.png, .mime = u"image/png"_s};
}

QCoro::Task<std::optional<Upload>> pickImage(Scope& scope)
{
  FilePicker& picker = scope.read(filePickerProvider);
  auto asking = picker.pickImageFile();
  const std::optional<QUrl> picked = co_await std::move(asking);
  if (!picked)
    co_return std::nullopt;
  auto reading = imageUploadOf(*picked);
  co_return co_await std::move(reading);
}

} // namespace quorel

namespace quorel {

std::optional<PreparedPicture> preparePicture(const QByteArray& encoded, const QString& name,
                                              int maxWidth)
{
  // The decoded image is already upright, so every width below is that of the picture as shown.
  const QImage upright = decodeOriented(encoded);
  if (upright.isNull())
    return std::nullopt;
  const bool heif = isHeif(encoded);
  const bool wide = upright.width() > maxWidth;
  // An orientation other than 1 means that the stored pixels are turned. Such bytes cannot be
  // kept, as they would no longer match the upright image beside them.
  const bool turned = !heif && exifOrientation(encoded) != 1;
  PreparedPicture out;
  out.name = name;
  out.image = wide ? upright.scaledToWidth(maxWidth, Qt::SmoothTransformation) : upright;
  if (out.image.isNull())
    return std::nullopt;
  // The original bytes survive only if nothing changed. With maxWidth 1600, an upright JPEG 1200
  // wide is kept byte for byte, while one of 4000 x 3000 is encoded again at 1600 x 1200.
  if (!wide && !turned && !heif) {
    out.bytes = encoded;
    out.mime = pickedImageMime(name);
    return out;
  }
  // JPEG has no alpha channel, so a picture with one needs PNG to keep its transparency.
  const bool png = heif || out.image.hasAlphaChannel();
  out.bytes = encodedPicture(out.image, png);
  if (out.bytes.isEmpty())
    return std::nullopt;
  out.mime = png ? u"image/png"_s : u"image/jpeg"_s;
  // The name changes only when its extension would give another type. A wide "a.webp" without
  // alpha becomes "a.jpg", "a.heic" becomes "a.png", and "a.jpeg" encoded as JPEG keeps its name.
  if (out.mime != pickedImageMime(name))
    out.name = renamedTo(name, png ? u"png"_s : u"jpg"_s);
  return out;
}

QCoro::Task<std::optional<PreparedPicture>> preparePictureFile(QString path, int maxWidth)
{
  // Path and width are captured by value, since the job runs on another thread.
  QFuture<PreparedOrError> preparing = QtConcurrent::run([path, maxWidth] {
    PreparedOrError out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      out.readError = file.errorString();
      return out;
    }
    try {
      // Only the file's own name is passed on, without its folders.
      out.picture = preparePicture(file.readAll(), QFileInfo(path).fileName(), maxWidth);
    } catch (const std::exception& error) {
      logFailure(u"picture: "_s, QString::fromLocal8Bit(error.what()));
    }
    return out;
  });
  PreparedOrError prepared = co_await preparing;
  if (!prepared.readError.isEmpty())
    throw UploadFailed(("the picture cannot be read: " + prepared.readError).toStdString());
  co_return std::move(prepared.picture);
}

QCoro::Task<std::optional<QList<QUrl>>> pickMedia(Scope& scope, int limit)
{
  FilePicker& picker = scope.read(filePickerProvider);
  auto asking = picker.pickFiles(/*media=*/true);
  std::optional<QList<QUrl>> picked = co_await std::move(asking);
  // A negative limit keeps the whole choice. With a limit of 10, 12 files are cut to the first 10;
  // a limit of 0 leaves an empty list, which is still distinct from the none of a dismissal.
  if (picked && limit >= 0 && picked->size() > limit)
    picked->resize(limit);
  co_return picked;
}

QCoro::Task<std::optional<PreparedPicture>> pickPicture(Scope& scope, int maxWidth)
{
  FilePicker& picker = scope.read(filePickerProvider);
  auto asking = picker.pickImageFile();
  const std::optional<QUrl> picked = co_await std::move(asking);
  if (!picked)
    co_return std::nullopt;
  if (!picked->isLocalFile())
    throw UploadFailed("the picked picture is not a file on this computer");
  auto preparing = preparePictureFile(picked->toLocalFile(), maxWidth);
  std::optional<PreparedPicture> picture = co_await std::move(preparing);
  // Unlike pickImage, this throws for a picture that does not decode, so none means just that the
  // dialog was dismissed.
  if (!picture)
    throw UploadFailed("the picked picture does not decode");
  co_return picture;
}

} // namespace quorel
