/*
 * Builds the metadata sent with a media file by sorting it on its MIME type into a picture, audio
 * or video branch. Each branch hands the blocking decode to a worker thread and awaits it, so the
 * calling thread stays free. Pictures and video frames go through tinyPng, embedded audio covers
 * through squarePng, and both end in the same PNG data URI encoder. Failure travels as an empty
 * optional from the lowest helper up to the coroutine.
 */
#include "media/media_meta.h"

#include "base/log.h"
#include "l10n/format.h"
#include "media/id3.h"
#include "media/images/picture_decode.h"

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// A null image is answered with none, so callers can pass a decode result straight in without
// checking it first.
std::optional<QString> pngUri(const QImage& image)
{
  if (image.isNull())
    return std::nullopt;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG") || png.isEmpty())
    return std::nullopt;
  return u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64());
}

/// A reader over `encoded` that has read the picture's header; none when it is no picture.
struct Header
{
  // The reader points at the buffer and the buffer at these bytes, so the declaration order
  // matters: members are destroyed in reverse, and the reader goes first.
  QByteArray bytes;
  QBuffer buffer;
  QImageReader reader;
  // The size as shown, after any turn, and not the size as stored.
  QSize size;

  explicit Header(const QByteArray& encoded)
      : bytes(encoded)
      , buffer(&bytes)
  {
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    reader.setAutoTransform(true);
    // Only the header is read here. The Rotate90 bit is also set in Rotate270, so the one test
    // below covers both quarter turns.
    size = reader.size();
    // A picture turned by its EXIF orientation is shown turned.
    if (size.isValid() && (reader.transformation() & QImageIOHandler::TransformationRotate90))
      size.transpose();
  }
  bool valid() const { return size.isValid() && !size.isEmpty(); }

  /// Decodes at `target` (the picture as shown).
  QImage decode(QSize target)
  {
    // The reader scales before it turns, so the wanted size has to be swapped back to the stored
    // orientation. A picture stored 4000 x 3000 with a quarter turn has size 3000 x 4000; a target
    // of 18 x 24 is requested as 24 x 18 and comes out as 18 x 24.
    QSize scaled = target;
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
      scaled.transpose();
    reader.setScaledSize(scaled);
    return reader.read();
  }
};

// An unreadable file gives empty bytes, which the caller then treats like a picture that does not
// decode.
QByteArray readFile(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return file.readAll();
}

/// The first tag of an audio file: none without one or when it is larger than 8 MiB.
QByteArray id3Bytes(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  // The first 10 bytes are the tag's header, enough to learn its size without loading the audio.
  const QByteArray head = file.read(10);
  const std::optional<qint64> size = id3TagSize(head);
  if (!size || *size > kMaxId3Tag)
    return {};
  // Back to the start, because the result must include the header; the size does not count those
  // 10 bytes, hence the + 10.
  file.seek(0);
  return file.read(*size + 10);
}

} // namespace

std::optional<TinyPreview> tinyPng(const QByteArray& encoded)
{
  // Keeps the proportions: 4000 x 3000 becomes 24 x 18. A very long strip such as 5000 x 100 would
  // round to a height of 0, so the shorter side is held at 1 or more.
  auto previewSize = [](QSize size) {
    if (size.width() >= size.height())
      return QSize(kPreviewSide, std::max(1, int(std::lround(double(kPreviewSide) * size.height() /
                                                             size.width()))));
    return QSize(std::max(1, int(std::lround(double(kPreviewSide) * size.width() / size.height()))),
                 kPreviewSide);
  };
  // HEIC/HEIF: libheif decodes it whole (rotation applied), then it is scaled.
  if (isHeif(encoded)) {
    const QImage full = decodeHeif(encoded);
    if (full.isNull())
      return std::nullopt;
    const QImage small =
        full.scaled(previewSize(full.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const std::optional<QString> uri = pngUri(small);
    if (!uri)
      return std::nullopt;
    return TinyPreview{*uri, full.size()};
  }
  Header header(encoded);
  if (!header.valid())
    return std::nullopt;
  // This is the full shown size, reported to the receiver; only the preview is decoded small.
  const QSize size = header.size;
  const std::optional<QString> uri = pngUri(header.decode(previewSize(size)));
  if (!uri)
    return std::nullopt;
  return TinyPreview{*uri, size};
}

std::optional<QString> squarePng(const QByteArray& encoded, int side)
{
  Header header(encoded);
  if (!header.valid() || side < 1)
    return std::nullopt;
  const QSize size = header.size;
  const int shorter = std::min(size.width(), size.height());
  const int longer = std::max(size.width(), size.height());
  // Scaling the shorter side to exactly `side` makes the picture cover the square. For 300 x 200
  // and side 64 the longer side becomes 96, and the valid() check above rules out a division by
  // zero.
  const int scaledLonger = int(std::lround(double(side) * longer / shorter));
  const QSize target =
      size.width() <= size.height() ? QSize(side, scaledLonger) : QSize(scaledLonger, side);
  const QImage decoded = header.decode(target);
  if (decoded.isNull())
    return std::nullopt;
  QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  // The negative offset centres the overhang: 96 x 64 on a 64 canvas is drawn at x = -16, so 16
  // columns are cut on each side.
  painter.drawImage(QPointF(-(decoded.width() - side) / 2.0, -(decoded.height() - side) / 2.0),
                    decoded);
  // Painting must be finished before the canvas is read for encoding.
  painter.end();
  return pngUri(canvas);
}

std::optional<QString> audioCover(const MediaSource& source)
{
  QByteArray bytes;
  // Bytes in memory win over a path, and they are passed on whole; only a file on disk is cut down
  // to its tag.
  if (source.bytes)
    bytes = *source.bytes;
  else if (source.path)
    bytes = id3Bytes(*source.path);
  if (bytes.isEmpty())
    return std::nullopt;
  const std::optional<QByteArray> cover = id3Cover(bytes);
  if (!cover)
    return std::nullopt;
  // The limit applies to the whole address. Its prefix takes 22 characters and Base64 turns 3
  // bytes into 4 characters, so a PNG of up to 5982 bytes fits into 8000.
  for (const int side : {64, 52, 40, 32}) {
    const std::optional<QString> uri = squarePng(*cover, side);
    if (!uri)
      return std::nullopt; // the picture does not decode
    if (uri->size() <= kMaxCoverPreview)
      return uri;
  }
  return std::nullopt;
}

QCoro::Task<std::optional<MediaMeta>> mediaMetaOf(MediaSource source, VideoFacility* video)
{
  // An empty MIME type counts as missing, and the name decides instead. If that fails too, the
  // string is empty, no branch matches and the answer is none.
  const QString mime = source.mime && !source.mime->isEmpty()
                           ? *source.mime
                           : mimeFromName(source.name).value_or(QString());
  try {
    if (mime.startsWith(u"image/"_s) && !mime.contains(u"svg"_s)) {
      // The job holds its own copy of the source, so the worker does not depend on the coroutine's
      // frame.
      auto job = [source]() -> std::optional<TinyPreview> {
        const QByteArray bytes = source.bytes  ? *source.bytes
                                 : source.path ? readFile(*source.path)
                                               : QByteArray();
        return tinyPng(bytes);
      };
      QFuture<std::optional<TinyPreview>> making = QtConcurrent::run(job);
      const std::optional<TinyPreview> tiny = co_await making;
      if (!tiny) {
        logFailure(u"media meta: "_s, u"the picture cannot be decoded"_s);
        co_return std::nullopt;
      }
      co_return MediaMeta{tiny->dataUri, std::nullopt, std::nullopt, tiny->size.width(),
                          tiny->size.height()};
    }
    // Audio whose name starts with "voice-" is passed over and gets no metadata.
    if (mime.startsWith(u"audio/"_s) && !source.name.startsWith(u"voice-"_s)) {
      auto job = [source] { return audioCover(source); };
      QFuture<std::optional<QString>> making = QtConcurrent::run(job);
      const std::optional<QString> cover = co_await making;
      if (!cover)
        co_return std::nullopt;
      co_return MediaMeta{*cover, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    }
    if (mime.startsWith(u"video/"_s) && source.path && video) {
      auto asking = nativeVideoInfo(*video, *source.path);
      const std::optional<VideoFacts> facts = co_await asking;
      if (!facts)
        co_return std::nullopt;
      std::optional<QString> preview;
      if (facts->frame) {
        const QByteArray frame = *facts->frame;
        auto job = [frame] { return tinyPng(frame); };
        QFuture<std::optional<TinyPreview>> making = QtConcurrent::run(job);
        const std::optional<TinyPreview> tiny = co_await making;
        // A frame that does not decode costs only the preview; the frame itself, the duration and
        // the size are still returned.
        if (tiny)
          preview = tiny->dataUri;
      }
      co_return MediaMeta{preview, facts->frame, facts->durationMs, facts->width, facts->height};
    }
  } catch (const std::exception& error) {
    logFailure(u"media meta: "_s, QString::fromStdString(error.what()));
  }
  co_return std::nullopt;
}

} // namespace quorel
