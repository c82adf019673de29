#pragma once

// What a receiver needs to draw a file before downloading it: a tiny preview picture (a PNG
// data URI, 24 pixels on its longer side), the pixel size, the duration, and for videos the
// first frame as a cover. Pictures are decoded on worker threads at the size they are needed.
//
//   MediaSource source{.name = u"clip.mp4"_s, .path = path};
//   if (std::optional<MediaMeta> meta = co_await mediaMetaOf(source, &video))
//     upload = upload.withMeta(meta->preview, {...});
//
// Nothing here throws: a picture that does not decode, a damaged ID3 tag or a video the
// facility cannot read gives no metadata (logged as "media meta: ..." where it is a failure).

#include "media/video_facility.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace quorel {

/// The file to describe.
struct MediaSource
{
  QString name;
  std::optional<QString> path = {};
  std::optional<QByteArray> bytes = {};
  std::optional<QString> mime = {};
};

struct MediaMeta
{
  std::optional<QString> preview;
  std::optional<QByteArray> cover;
  std::optional<qint64> durationMs;
  std::optional<qint64> width;
  std::optional<qint64> height;
};

/// The longer side of a preview.
inline constexpr int kPreviewSide = 24;
/// A cover preview longer than this many characters is made smaller.
inline constexpr int kMaxCoverPreview = 8000;

/// Preview and facts of a picture, an audio file's cover, or a video; none when nothing
/// applies or it failed. Without a video facility, videos get nothing.
QCoro::Task<std::optional<MediaMeta>> mediaMetaOf(MediaSource source, VideoFacility* video);

/// A picture decoded at 24 pixels on its longer side, as a data URI, with the picture's own
/// size. Runs on the calling thread (callers put it on a worker).
struct TinyPreview
{
  QString dataUri;
  QSize size;
};
std::optional<TinyPreview> tinyPng(const QByteArray& encoded);

/// An n x n centre crop of a picture decoded with its shorter side n, as a data URI.
std::optional<QString> squarePng(const QByteArray& encoded, int side);

/// The square preview of an audio file's embedded cover: sides 64, 52, 40, 32 until it is at
/// most 8000 characters; none without a cover. Reads only the ID3 tag of a file on disk.
std::optional<QString> audioCover(const MediaSource& source);

} // namespace quorel
