/*
 * Shrinks photos before they are sent and makes small JPEG thumbnails. The synchronous functions
 * decode, scale and encode on the calling thread and return none on failure. The two coroutines
 * run them on a worker thread and turn a failure into the unchanged upload or a missing thumbnail.
 * The size estimate is arithmetic only and does not look at the picture.
 */
#include "media/image_compress.h"

#include "base/log.h"
#include "media/images/picture_decode.h"

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QFile>
#include <QImageWriter>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// A negative quality leaves the writer's default in place, as the PNG path does.
std::optional<QByteArray> encode(const QImage& image, const char* format, int quality)
{
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality >= 0)
    writer.setQuality(quality);
  if (!writer.write(image) || out.isEmpty())
    return std::nullopt;
  return out;
}

/// Everything from the last "." on removed, unless that dot is the first character.
QString stem(const QString& name)
{
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot > 0 ? name.left(dot) : name;
}

} // namespace

bool compressibleImage(const QString& mime)
{
  // Matching parts of the type also covers longer forms such as "image/svg+xml". The comparison is
  // case-sensitive, so the type is expected in lower case.
  return mime.startsWith(u"image/"_s) && !mime.contains(u"gif"_s) && !mime.contains(u"svg"_s) &&
         !mime.contains(u"heic"_s);
}

qint64 estimateCompressedImage(qint64 bytes, std::optional<qint64> width,
                               std::optional<qint64> height)
{
  if (!width || !height || *width <= 0 || *height <= 0)
    return std::llround(double(bytes) * 0.35);
  const double w = double(*width);
  const double h = double(*height);
  // Capped at 1 so that small pictures are not counted as enlarged. The factor applies to both
  // sides, hence its square below: 4096 x 3072 gives 0.5, so 2048 * 1536 * 0.18 = 566231 bytes.
  const double s = std::clamp(double(kCompressedSide) / std::max(w, h), 0.0, 1.0);
  const qint64 e = std::llround(w * h * s * s * 0.18);
  return std::min(e, bytes);
}

std::optional<CompressedPicture> compressPicture(const QByteArray& encoded)
{
  QImage image = decodeOriented(encoded);
  if (image.isNull())
    return std::nullopt;
  // Only the longer side is set and the other follows in proportion: 4000 x 3000 becomes 2048 x
  // 1536. Smaller pictures keep their size.
  if (std::max(image.width(), image.height()) > kCompressedSide) {
    // Smooth scaling down averages the source pixels under each target pixel.
    image = image.height() > image.width()
                ? image.scaledToHeight(kCompressedSide, Qt::SmoothTransformation)
                : image.scaledToWidth(kCompressedSide, Qt::SmoothTransformation);
    if (image.isNull())
      return std::nullopt;
  }
  // This asks about the pixel format, not the pixels: an opaque picture stored with an alpha
  // channel becomes a PNG too.
  const bool png = image.hasAlphaChannel();
  std::optional<QByteArray> bytes =
      png ? encode(image, "png", -1) : encode(image, "jpeg", kCompressedJpegQuality);
  if (!bytes)
    return std::nullopt;
  return CompressedPicture{std::move(*bytes), png};
}

std::optional<QByteArray> thumbJpeg(const QByteArray& encoded, int side)
{
  const QImage image = decodeOriented(encoded);
  if (image.isNull() || side < 1)
    return std::nullopt;
  const QImage small = image.height() > image.width()
                           ? image.scaledToHeight(side, Qt::FastTransformation)
                           : image.scaledToWidth(side, Qt::FastTransformation);
  if (small.isNull())
    return std::nullopt;
  // JPEG has no transparency, so the alpha channel is dropped before encoding.
  return encode(small.convertToFormat(QImage::Format_RGB32), "jpeg", kThumbJpegQuality);
}

QString compressedName(const QString& name, bool png)
{
  return stem(name) + (png ? u".png"_s : u".jpg"_s);
}

QCoro::Task<Upload> compressImage(Upload upload)
{
  // Past this check at least one source is set, which the job relies on when it dereferences
  // `path`.
  if (!upload.bytes && !upload.path) {
    logFailure(u"image compress: "_s, u"the photo has no content"_s);
    co_return upload;
  }
  struct Outcome
  {
    qint64 inputSize = 0;
    std::optional<CompressedPicture> picture;
    QString error;
  };
  // The job holds its own copies, so the worker thread does not reach into this coroutine's
  // `upload`.
  auto job = [bytes = upload.bytes, path = upload.path]() -> Outcome {
    Outcome outcome;
    try {
      QByteArray input;
      if (bytes) {
        input = *bytes;
      } else {
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly)) {
          outcome.error = u"the file cannot be read: "_s + file.errorString();
          return outcome;
        }
        input = file.readAll();
      }
      // The size actually read is the yardstick for whether compression gained anything.
      outcome.inputSize = input.size();
      outcome.picture = compressPicture(input);
    } catch (const std::exception& error) {
      outcome.error = QString::fromLocal8Bit(error.what());
    }
    return outcome;
  };
  QFuture<Outcome> running = QtConcurrent::run(job);
  Outcome outcome;
  try {
    outcome = co_await running;
  } catch (const std::exception& error) {
    outcome.error = QString::fromLocal8Bit(error.what());
  }
  if (!outcome.error.isEmpty()) {
    // Reached for a file that cannot be opened or an exception; bytes that merely fail to decode
    // are not logged here.
    logFailure(u"image compress: "_s, outcome.error);
    co_return upload;
  }
  // Undecodable bytes or no gain: the photo goes as it is.
  if (!outcome.picture || outcome.picture->bytes.size() >= outcome.inputSize)
    co_return upload;
  const bool png = outcome.picture->png;
  // No path is set, so the new upload's content is the bytes in memory and not the old file.
  co_return Upload{.name = compressedName(upload.name, png),
                   .bytes = std::move(outcome.picture->bytes),
                   .mime = png ? u"image/png"_s : u"image/jpeg"_s};
}

QCoro::Task<std::optional<QString>> thumbDataUri(QByteArray bytes)
{
  try {
    QFuture<std::optional<QByteArray>> making =
        QtConcurrent::run([bytes] { return thumbJpeg(bytes, kThumbSide); });
    // Awaiting may rethrow what the worker threw; the catch below turns it into none.
    const std::optional<QByteArray> jpeg = co_await making;
    if (!jpeg)
      co_return std::nullopt;
    co_return u"data:image/jpeg;base64,"_s + QString::fromLatin1(jpeg->toBase64());
  } catch (...) {
  }
  co_return std::nullopt;
}

} // namespace quorel
