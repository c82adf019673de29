#pragma once

// The road every batch of files takes before it is sent: videos and photos that can be made
// smaller are measured behind a "Preparing…" card, the user picks a video quality and whether
// photos are compressed, the chosen work runs one item at a time under a progress dialog that
// can be cancelled, and every file gets its display metadata.
//
//   auto prompts = std::make_shared<NavUploadPrompts>(scope, askingItem);
//   std::optional<QList<Upload>> ready =
//       co_await prepareUploads(prompts, &scope.read(videoFacilityProvider), files);
//   if (ready) co_await repo->send(room, caption, author, {.files = *ready});
//
// prepareUploads gives the files in the order they were given, or none when the user
// cancelled or the asking screen went away before asking. A file that cannot be made smaller
// goes as it was. An error while measuring (a file that is gone) reaches the caller.
// The screen side (sheet, card, dialog) is an UploadPrompts; tests give their own.

#include "chat/upload.h"
#include "media/video_facility.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quorel {

/// What was measured of the files before asking; every field 0 when nothing of its kind was.
struct UploadMeasure
{
  qint64 imageBytes = 0;
  qint64 imageCount = 0;
  qint64 imageEstimate = 0;
  qint64 videoBytes = 0;
  qint64 videoCount = 0;
  /// The largest shorter side over the measured videos; 0 when none could be measured.
  qint64 videoLines = 0;
  qint64 videoMs = 0;

  bool operator==(const UploadMeasure&) const = default;
};

/// The user's answer in the quality sheet; no video size means the original.
struct QualityChoice
{
  bool compressImages = false;
  std::optional<VideoSize> video;

  bool operator==(const QualityChoice&) const = default;
};

/// The upload's own MIME type, else the one of its name, else empty.
QString mimeOf(const Upload& upload);
/// A video on disk ("video/..." with a path); one held only in memory is left alone.
bool isVideoUpload(const Upload& upload);
/// A photo compressImage may make smaller.
bool isCompressiblePhoto(const Upload& upload);

/// The length of the bytes in memory, else of the file, else 0 (no bytes and no path).
/// Throws UploadFailed when the file cannot be read.
qint64 sizeOf(const Upload& upload);

/// Measures the videos (facts asked all at once, without a frame) and the photos (their
/// lengths). Throws UploadFailed when a file is gone.
QCoro::Task<UploadMeasure> measureUploads(QPointer<VideoFacility> video, QList<Upload> videos,
                                          QList<Upload> photos);

/// The compression dialog's state: the item being processed and how far it is.
class CompressionProgress : public QObject
{
  Q_OBJECT
  Q_PROPERTY(int index READ index NOTIFY changed)
  Q_PROPERTY(double fraction READ fraction NOTIFY changed)
  Q_PROPERTY(int count READ count CONSTANT)
  Q_PROPERTY(bool cancelled READ cancelled NOTIFY cancelRequested)

public:
  explicit CompressionProgress(int count, QObject* parent = nullptr);

  int index() const { return index_; }
  double fraction() const { return fraction_; }
  int count() const { return count_; }
  bool cancelled() const { return cancelled_; }

  /// Moves to (index, fraction); no signal when nothing changes.
  void set(int index, double fraction);
  /// The dialog's Cancel.
  Q_INVOKABLE void cancel();

signals:
  void changed();
  void cancelRequested();

private:
  int index_ = 0;
  double fraction_ = 0.0;
  int count_ = 0;
  bool cancelled_ = false;
};

/// What prepareUploads asks of the screen it runs for.
class UploadPrompts
{
public:
  virtual ~UploadPrompts() = default;
  /// Whether the asking screen is still shown.
  virtual bool present() const = 0;
  /// The modal "Preparing…" card, opened and closed.
  virtual void openPreparing() = 0;
  virtual void closePreparing() = 0;
  /// The quality sheet; none when it was dismissed.
  virtual QCoro::Task<std::optional<QualityChoice>> askQuality(UploadMeasure measure) = 0;
  /// Opens the compression dialog over `progress` (its Cancel calls progress->cancel()).
  virtual void openProgress(CompressionProgress* progress) = 0;
  /// Closes the dialog when it is still open and waits until it is gone.
  virtual QCoro::Task<> closeProgress() = 0;
};

/// Runs `action` behind the "Preparing…" card: its result, or its error rethrown; the card
/// is closed either way.
template <typename T>
QCoro::Task<T> withPreparing(std::shared_ptr<UploadPrompts> prompts, QCoro::Task<T> action)
{
  prompts->openPreparing();
  std::exception_ptr error;
  std::optional<T> result;
  try {
    result.emplace(co_await std::move(action));
  } catch (...) {
    error = std::current_exception();
  }
  prompts->closePreparing();
  if (error)
    std::rethrow_exception(error);
  co_return std::move(*result);
}

/// The worker of runWithProgress: (upload, progress callback, cancelled test) -> replacement.
using UploadWorker =
    std::function<QCoro::Task<Upload>(Upload, std::function<void(double)>, std::function<bool()>)>;

/// Processes `items` one after another under the compression dialog; the replacement of each
/// processed item by its position in `items`, or none when the user cancelled. `onCancel`
/// stops running work (the video facility's cancelCompression).
QCoro::Task<std::optional<QMap<int, Upload>>>
runWithProgress(std::shared_ptr<UploadPrompts> prompts, QList<Upload> items, UploadWorker worker,
                std::function<void()> onCancel);

/// The whole preparation; see the top of this file.
QCoro::Task<std::optional<QList<Upload>>> prepareUploads(std::shared_ptr<UploadPrompts> prompts,
                                                         QPointer<VideoFacility> video,
                                                         QList<Upload> uploads);

} // namespace quorel
