/*
 * Sorts a batch into videos, photos and the rest, measures the first two, asks for a quality and
 * runs the chosen work item by item. Replacements go back into the original list through
 * remembered positions, and then the whole list is enriched. The dialog and the running work share
 * one CompressionProgress, which runWithProgress owns. The coroutines take their lists by value,
 * so the data stays alive across each suspension.
 */
#include "features/composer/prepare_uploads.h"

#include "base/log.h"
#include "l10n/format.h"
#include "media/enrich_upload.h"
#include "media/image_compress.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

using namespace Qt::StringLiterals;

namespace quorel {

QString mimeOf(const Upload& upload)
{
  // An empty type counts as a missing one, so the name decides in both cases.
  if (upload.mime && !upload.mime->isEmpty())
    return *upload.mime;
  return mimeFromName(upload.name).value_or(QString());
}

bool isVideoUpload(const Upload& upload)
{
  // measureUploads and the worker in prepareUploads dereference the path of a video unchecked, so
  // this test must keep requiring one.
  return upload.path && mimeOf(upload).startsWith(u"video/"_s);
}

bool isCompressiblePhoto(const Upload& upload)
{
  return compressibleImage(mimeOf(upload));
}

qint64 sizeOf(const Upload& upload)
{
  // Bytes in memory win over a path, even when they are empty.
  if (upload.bytes)
    return upload.bytes->size();
  if (!upload.path)
    return 0;
  const QFileInfo file(*upload.path);
  // QFileInfo reports size 0 for a missing file, so without this test a vanished file would be
  // measured as an empty one.
  if (!file.isFile())
    throw UploadFailed("the file is gone: " + upload.name.toStdString());
  return file.size();
}

QCoro::Task<UploadMeasure> measureUploads(QPointer<VideoFacility> video, QList<Upload> videos,
                                          QList<Upload> photos)
{
  UploadMeasure measure;
  // Every video's facts are asked at once (tasks start when made), then read in order.
  std::vector<QCoro::Task<std::optional<VideoFacts>>> asking;
  // Without a facility `asking` stays empty, the index test below fails for each video, and the
  // videos are counted by file size alone.
  if (video) {
    for (const Upload& v : std::as_const(videos))
      asking.push_back(nativeVideoInfo(*video, *v.path, false));
  }
  for (qsizetype i = 0; i < videos.size(); ++i) {
    std::optional<VideoFacts> facts;
    if (size_t(i) < asking.size())
      facts = co_await std::move(asking[size_t(i)]);
    ++measure.videoCount;
    // A video without facts still adds to the count and the bytes, but not to the duration or the
    // lines.
    if (!facts) {
      measure.videoBytes += sizeOf(videos[i]);
      continue;
    }
    measure.videoBytes += facts->size;
    measure.videoMs += facts->durationMs;
    // The shorter side makes portrait and landscape comparable: 1920x1080 and 720x1280 give 1080
    // and 720, so the result is 1080.
    measure.videoLines =
        std::max<qint64>(measure.videoLines, std::min(facts->width, facts->height));
  }
  for (const Upload& photo : std::as_const(photos)) {
    const qint64 bytes = sizeOf(photo);
    ++measure.imageCount;
    measure.imageBytes += bytes;
    measure.imageEstimate += estimateCompressedImage(bytes, photo.width, photo.height);
  }
  co_return measure;
}

CompressionProgress::CompressionProgress(int count, QObject* parent)
    : QObject(parent)
    , count_(count)
{}

void CompressionProgress::set(int index, double fraction)
{
  fraction = std::clamp(fraction, 0.0, 1.0);
  // A new object already stands at (0, 0.0), so the first set(0, 0.0) of a run emits nothing.
  if (index == index_ && fraction == fraction_)
    return;
  index_ = index;
  fraction_ = fraction;
  emit changed();
}

void CompressionProgress::cancel()
{
  // Later calls are ignored, so cancelRequested is emitted at most once and the running work is
  // stopped once.
  if (cancelled_)
    return;
  cancelled_ = true;
  emit cancelRequested();
}

QCoro::Task<std::optional<QMap<int, Upload>>>
runWithProgress(std::shared_ptr<UploadPrompts> prompts, QList<Upload> items, UploadWorker worker,
                std::function<void()> onCancel)
{
  // The coroutine owns the progress object and keeps it until closeProgress has finished, because
  // the dialog holds only a raw pointer to it.
  auto progress = std::make_unique<CompressionProgress>(int(items.size()));
  QObject::connect(progress.get(), &CompressionProgress::cancelRequested, progress.get(),
                   [onCancel] {
                     if (onCancel)
                       onCancel();
                   });
  prompts->openProgress(progress.get());
  QMap<int, Upload> results;
  // A worker may keep its callbacks longer than this run lasts. Once the object is gone, progress
  // reports are dropped and the cancelled test answers true.
  const QPointer<CompressionProgress> state(progress.get());
  // A cancel does not break the await below: the current worker has to return first, and only then
  // does the loop stop.
  for (int i = 0; i < int(items.size()) && !progress->cancelled(); ++i) {
    progress->set(i, 0.0);
    auto working = worker(
        items[i],
        [state, i](double fraction) {
          if (state)
            state->set(i, fraction);
        },
        [state] { return !state || state->cancelled(); });
    results.insert(i, co_await working);
  }
  // Read before the dialog closes, so a cancel during the last item discards the results, but one
  // arriving while the dialog is closing does not.
  const bool cancelled = progress->cancelled();
  auto closing = prompts->closeProgress();
  co_await closing;
  if (cancelled)
    co_return std::nullopt;
  co_return results;
}

namespace {

QCoro::Task<QList<Upload>> enrichAll(QList<Upload> uploads, QPointer<VideoFacility> video)
{
  // All the tasks are made before the first is awaited, and awaiting them in sequence keeps the
  // order of the input whichever finishes first.
  std::vector<QCoro::Task<Upload>> enriching;
  for (const Upload& upload : std::as_const(uploads))
    enriching.push_back(enrichUpload(upload, video.data()));
  QList<Upload> out;
  for (auto& task : enriching)
    out.append(co_await std::move(task));
  co_return out;
}

} // namespace

QCoro::Task<std::optional<QList<Upload>>> prepareUploads(std::shared_ptr<UploadPrompts> prompts,
                                                         QPointer<VideoFacility> video,
                                                         QList<Upload> uploads)
{
  QList<Upload> videos, photos;
  // The original index of each video and photo. For [document, photo, video] videoAt is [2] and
  // photoAt is [1]; with both kinds chosen, items is [video, photo] and positions is [2, 1], so
  // result 0 replaces uploads[2].
  QList<int> videoAt, photoAt;
  for (int i = 0; i < int(uploads.size()); ++i) {
    if (isVideoUpload(uploads[i])) {
      videos << uploads[i];
      videoAt << i;
    } else if (isCompressiblePhoto(uploads[i])) {
      photos << uploads[i];
      photoAt << i;
    }
  }

  if ((!videos.isEmpty() || !photos.isEmpty()) && prompts->present()) {
    auto measuring = withPreparing(prompts, measureUploads(video, videos, photos));
    const UploadMeasure measure = co_await measuring;
    if (!prompts->present())
      co_return std::nullopt;
    auto asking = prompts->askQuality(measure);
    const std::optional<QualityChoice> choice = co_await asking;
    if (!choice)
      co_return std::nullopt;

    QList<Upload> items;
    QList<int> positions;
    if (choice->video) {
      items << videos;
      positions << videoAt;
    }
    if (choice->compressImages) {
      items << photos;
      positions << photoAt;
    }
    // When nothing was chosen, or the screen went away after the answer, the originals go on to
    // enrichment instead of being dropped.
    if (!items.isEmpty() && prompts->present()) {
      // Transcodes made so far; removed when the user cancels.
      auto produced = std::make_shared<QStringList>();
      const std::optional<VideoSize> size = choice->video;
      // The worker leaves the cancelled test unused; a cancel reaches a running transcode through
      // the onCancel callback given to runWithProgress.
      UploadWorker worker = [video, size, produced](Upload upload,
                                                    std::function<void(double)> progress,
                                                    std::function<bool()>) -> QCoro::Task<Upload> {
        if (!isVideoUpload(upload)) {
          auto compressing = compressImage(std::move(upload));
          co_return co_await compressing;
        }
        // The facility is held weakly and may disappear between two items; the video then goes out
        // as it was.
        if (!video || !size)
          co_return upload;
        auto transcoding = compressVideo(*video, *upload.path, std::move(progress), *size);
        const std::optional<QString> output = co_await transcoding;
        if (!output)
          co_return upload;
        // Shared with the code after the run, which needs the paths even though a cancelled run
        // returns no results.
        produced->append(*output);
        // Only name, path and type are set: fields describing the old file are not carried over to
        // the transcoded one.
        co_return Upload{.name = mp4Name(upload.name), .path = *output, .mime = u"video/mp4"_s};
      };
      auto running = runWithProgress(prompts, items, std::move(worker), [video] {
        if (video)
          video->cancelCompression();
      });
      const std::optional<QMap<int, Upload>> done = co_await running;
      if (!done) {
        for (const QString& path : std::as_const(*produced))
          QFile::remove(path);
        co_return std::nullopt;
      }
      for (auto it = done->begin(); it != done->end(); ++it)
        uploads[positions[it.key()]] = it.value();
    }
  }

  // The screen matters only for the card here; without it the files are still enriched and
  // returned.
  if (prompts->present()) {
    auto enriching = withPreparing(prompts, enrichAll(std::move(uploads), video));
    co_return co_await enriching;
  }
  auto enriching = enrichAll(std::move(uploads), video);
  co_return co_await enriching;
}

} // namespace quorel
