/*
 * Turns a microphone take into an encoded draft that can be played, deleted or sent. Three members
 * mark the stage: recorder_ while a take runs, encoding_ while ffmpeg works and draft_ once the
 * result is ready; a new take needs all three clear. The level samples and seconds gathered during
 * the take become the draft's waveform and duration. files_ lists the paths still owned here, and
 * the destructor deletes whatever is left in it.
 */
#include "features/composer/voice_notes.h"

#include "audio/waveform_codec.h"
#include "features/composer/composer_rules.h"
#include "features/composer/voice_recorder.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace quorel {

VoiceNotes::VoiceNotes(Clock& clock, RecorderFactory makeRecorder, QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , makeRecorder_(std::move(makeRecorder))
{}

VoiceNotes::~VoiceNotes()
{
  // A running take is dropped; files not handed on go with the composer.
  if (recorder_)
    recorder_->stop();
  recorder_.reset();
  for (const QString& file : std::as_const(files_))
    QFile::remove(file);
}

void VoiceNotes::removeFile(const QString& path)
{
  if (path.isEmpty())
    return;
  QFile::remove(path);
  files_.removeAll(path);
}

bool VoiceNotes::startRecording()
{
  microphoneMissing_ = false;
  // Refusing during encoding also protects samples_: the suspended stopRecording() reads it for
  // the waveform after its wait, and a new take would clear it.
  if (recorder_ || draft_ || encoding_)
    return false;
  std::unique_ptr<VoiceRecorder> recorder = makeRecorder_ ? makeRecorder_() : nullptr;
  if (!recorder)
    return false;
  const QString folder = folder_.isEmpty() ? voiceFolder() : folder_;
  const QString path =
      folder + u"/voice-"_s + QString::number(clock_.now().toMSecsSinceEpoch()) + u".pcm"_s;
  if (!recorder->start(path)) {
    microphoneMissing_ = !recorder->hasMicrophone();
    return false;
  }
  files_.append(path);
  recorder_ = std::move(recorder);
  samples_.clear();
  elapsedMs_ = 0;
  connect(recorder_.get(), &VoiceRecorder::level, this, [this](double dbfs) {
    samples_.append(dbfs);
    emit level(dbfs);
  });
  // A microphone lost in the middle ends the take as a stop.
  connect(recorder_.get(), &VoiceRecorder::lost, this, [this] { stopRecording(false); });
  ticker_ = clock_.createTimer();
  connect(ticker_.get(), &ClockTimer::timeout, this, [this] {
    // Only full ticks count: a take stopped after 2.9 seconds has an elapsedMs_ of 2000.
    elapsedMs_ += 1000;
    emit changed();
  });
  ticker_->start(1000);
  emit changed();
  return true;
}

QCoro::Task<> VoiceNotes::stopRecording(bool discard)
{
  if (!recorder_)
    co_return;
  // Neither a tick nor a sample arrives after this point.
  ticker_.reset();
  disconnect(recorder_.get(), nullptr, this, nullptr);
  const std::optional<QString> raw = recorder_->stop();
  recorder_.reset();
  const qint64 elapsed = elapsedMs_;
  const int samples = int(samples_.size());
  emit changed();
  if (discard || !composer::keepsTake(raw.has_value(), elapsed, samples)) {
    if (raw)
      removeFile(*raw);
    co_return;
  }
  const qint64 madeAt = clock_.now().toMSecsSinceEpoch();
  const QString name = composer::voiceFileName(madeAt);
  const QString out = QFileInfo(*raw).absolutePath() + u'/' + name;
  files_.append(out);
  encoding_ = true;
  emit changed();
  // The object may be destroyed while ffmpeg runs, so the code after the wait uses only locals
  // until self is checked.
  QPointer<VoiceNotes> self(this);
  const QString ffmpeg = ffmpeg_;
  const QString pcm = *raw;
  const bool ok = co_await encodeVoiceNote(ffmpeg, pcm, out);
  QFile::remove(pcm);
  // The destructor has already tried to delete this output, but ffmpeg may have written it since,
  // so it is deleted again.
  if (!self) {
    QFile::remove(out);
    co_return;
  }
  files_.removeAll(pcm);
  encoding_ = false;
  if (!ok) {
    removeFile(out);
    emit changed();
    emit failed();
    co_return;
  }
  draft_ = Upload{.name = name,
                  .path = out,
                  .mime = u"audio/mp4"_s,
                  .durationMs = composer::voiceDurationMs(elapsed),
                  .waveform = encodeWaveform(samples_)};
  emit changed();
}

void VoiceNotes::discardDraft()
{
  if (!draft_)
    return;
  removeFile(draft_->path.value_or(QString()));
  draft_.reset();
  emit changed();
}

std::optional<Upload> VoiceNotes::takeDraft()
{
  // Moving from an optional leaves it engaged, so the reset is what empties draft_ and lets a new
  // take start.
  std::optional<Upload> draft = std::move(draft_);
  draft_.reset();
  // Leaving files_ is what passes ownership on: the destructor no longer deletes this file.
  if (draft && draft->path)
    files_.removeAll(*draft->path);
  emit changed();
  return draft;
}

} // namespace quorel
