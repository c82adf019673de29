#pragma once

// A composer's voice note: recording (elapsed whole seconds, a level sample every 100 ms), then
// a draft to play, delete or send.
//
//   VoiceNotes voice(clock, [] { return std::make_unique<VoiceRecorder>(); });
//   if (!voice.startRecording())
//     toast(voice.microphoneMissing() ? "There is no microphone…" : "Microphone access is off…");
//   co_await voice.stopRecording(false);        // a draft when the take was long enough
//   std::optional<Upload> note = voice.takeDraft();   // goes to the composer's file sending
//
// A take shorter than a second with fewer than eight samples is dropped. Raw takes are
// encoded by ffmpeg when they stop; every file is removed on cancel, delete, a dropped take and
// when the composer ends, unless it was handed on (the sender removes it once the server has
// it).

#include "base/clock.h"
#include "chat/upload.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorel {

class VoiceRecorder;

class VoiceNotes : public QObject
{
  Q_OBJECT
public:
  using RecorderFactory = std::function<std::unique_ptr<VoiceRecorder>()>;

  VoiceNotes(Clock& clock, RecorderFactory makeRecorder, QObject* parent = nullptr);
  ~VoiceNotes() override;

  /// The encoder (ffmpeg's path; from the PATH by default).
  void setFfmpeg(QString ffmpeg) { ffmpeg_ = std::move(ffmpeg); }
  /// Where takes go (voiceFolder() by default).
  void setFolder(QString folder) { folder_ = std::move(folder); }

  bool recording() const { return recorder_ != nullptr; }
  /// Whole seconds of the running take, in milliseconds.
  qint64 elapsedMs() const { return elapsedMs_; }
  const QList<double>& samples() const { return samples_; }
  /// The take is being encoded after it stopped.
  bool encoding() const { return encoding_; }
  const std::optional<Upload>& draft() const { return draft_; }

  /// Starts a take; false when the microphone cannot be used (nothing changes then).
  bool startRecording();
  /// The last take that could not start found no microphone on the device.
  bool microphoneMissing() const { return microphoneMissing_; }
  /// Ends the take: with `discard`, or when too short, no draft; else the encoded draft.
  QCoro::Task<> stopRecording(bool discard = false);
  /// Drops the draft and its file.
  void discardDraft();
  /// The draft handed on for sending (its file now the sender's).
  std::optional<Upload> takeDraft();

signals:
  void changed();
  /// The running take's level of the last 100 ms, in dBFS.
  void level(double dbfs);
  /// The take could not be encoded: no draft.
  void failed();

private:
  void removeFile(const QString& path);

  Clock& clock_;
  RecorderFactory makeRecorder_;
  QString ffmpeg_ = QStringLiteral("ffmpeg");
  QString folder_;
  std::unique_ptr<VoiceRecorder> recorder_;
  std::unique_ptr<ClockTimer> ticker_;
  bool microphoneMissing_ = false;
  qint64 elapsedMs_ = 0;
  QList<double> samples_;
  bool encoding_ = false;
  std::optional<Upload> draft_;
  /// Files this object made and still owns.
  QStringList files_;
};

} // namespace quorel
