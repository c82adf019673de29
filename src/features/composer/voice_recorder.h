#pragma once

// Voice notes: the microphone recorded into a private file, its level every 100 ms, and the
// take encoded once it stops.
//
//   VoiceRecorder recorder;
//   if (!recorder.start(voiceFolder() + u"/voice-1.pcm"_s)) ...   // no input device opens
//   connect(&recorder, &VoiceRecorder::level, ...);               // dBFS, every 100 ms
//   const std::optional<QString> pcm = recorder.stop();
//   const bool ok = co_await encodeVoiceNote(u"ffmpeg"_s, *pcm, out);   // AAC-LC in .m4a
//
// The input is 44.1 kHz, mono, 16-bit, with no gain, echo or noise processing. Qt has no
// microphone permission to ask on this platform: "allowed" means an input device opened.
// Recordings live in voiceFolder(), private to the user; whoever made a file removes it.

#include "base/clock.h"
#include "base/screen_model.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QAudioSource;
class QIODevice;

namespace quorel {

/// A folder private to the user for recordings (created 0700).
QString voiceFolder();

/// The level of 16-bit samples: their peak in decibels relative to full scale, at least -160.
double peakDbfs(const qint16* samples, qsizetype count);

class VoiceRecorder : public QObject
{
  Q_OBJECT
public:
  static constexpr int kSampleRate = 44'100;
  static constexpr int kLevelMs = 100;

  explicit VoiceRecorder(QObject* parent = nullptr);
  ~VoiceRecorder() override;

  /// The device has an input to record from at all (no input is not a refusal: there is
  /// nothing to allow).
  virtual bool hasMicrophone() const;
  /// Starts recording raw samples into `path`; false when no input device opens or the file
  /// cannot be written (nothing is left behind then).
  virtual bool start(const QString& path);
  /// Stops: the file's path, or none when nothing was recorded. Levels stop before it returns.
  virtual std::optional<QString> stop();
  bool recording() const { return recording_; }

signals:
  /// The level of the last 100 ms, in dBFS.
  void level(double dbfs);
  /// The input went away in the middle of a take (the take ends as if stopped).
  void lost();

private:
  void readAvailable();

  std::unique_ptr<QAudioSource> source_;
  QPointer<QIODevice> input_;
  QFile file_;
  QString path_;
  bool recording_ = false;
  qint64 written_ = 0;
  double windowPeak_ = 0;
  int windowSamples_ = 0;
};

/// The arguments of ffmpeg that encode raw samples at `pcm` into a voice note at `out`.
QStringList voiceEncodeArguments(const QString& pcm, const QString& out);

/// Encodes `pcm` into `out` with `ffmpeg` (AAC-LC, 64 kbit/s, 44.1 kHz, mono, .m4a with the
/// index first); false on any failure (the partial output is removed).
QCoro::Task<bool> encodeVoiceNote(QString ffmpeg, QString pcm, QString out);

} // namespace quorel
