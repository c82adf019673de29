/*
 * Records the default microphone into a raw sample file and has ffmpeg turn that file into an AAC
 * voice note. start() opens the file and the audio source, readAvailable() appends the incoming
 * bytes and derives the levels from them, and stop() closes both and returns the path. The raw
 * file has no header, so the format set in start() and the input arguments given to ffmpeg must
 * agree.
 */
#include "features/composer/voice_recorder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QCoroProcess>
#include <QDir>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

QString voiceFolder()
{
  QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  if (base.isEmpty())
    base = QDir::tempPath() + u"/quorel-"_s + qEnvironmentVariable("USER");
  const QString folder = base + u"/voice"_s;
  QDir().mkpath(folder);
  // Applied on every call, so a folder that already existed with wider permissions is narrowed
  // too.
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return folder;
}

double peakDbfs(const qint16* samples, qsizetype count)
{
  int peak = 0;
  // Widened to int before abs(): the lowest sample, -32768, has no positive counterpart in 16
  // bits. It yields 32768, which is exactly 0 dBFS.
  for (qsizetype i = 0; i < count; ++i)
    peak = std::max(peak, std::abs(int(samples[i])));
  // The logarithm of zero is minus infinity, so silence gets the floor directly. The smallest
  // other peak, 1, gives about -90.3 dB, and 16384 gives about -6.
  if (peak == 0)
    return -160;
  return std::max(-160.0, 20 * std::log10(peak / 32768.0));
}

VoiceRecorder::VoiceRecorder(QObject* parent)
    : QObject(parent)
{}

VoiceRecorder::~VoiceRecorder()
{
  if (recording_)
    stop();
}

bool VoiceRecorder::hasMicrophone() const
{
  return !QMediaDevices::defaultAudioInput().isNull();
}

bool VoiceRecorder::start(const QString& path)
{
  if (recording_)
    return false;
  const QAudioDevice device = QMediaDevices::defaultAudioInput();
  if (device.isNull())
    return false;
  QAudioFormat format;
  format.setSampleRate(kSampleRate);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!device.isFormatSupported(format))
    return false;
  file_.setFileName(path);
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  source_ = std::make_unique<QAudioSource>(device, format);
  input_ = source_->start();
  // The file was already created above, so a source that fails to start must take it along for the
  // caller to find nothing left behind.
  if (!input_ || source_->error() != QAudio::NoError) {
    source_.reset();
    file_.close();
    file_.remove();
    return false;
  }
  path_ = path;
  written_ = 0;
  windowPeak_ = 0;
  windowSamples_ = 0;
  recording_ = true;
  connect(input_, &QIODevice::readyRead, this, &VoiceRecorder::readAvailable);
  connect(source_.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
    // A device that goes away stops the source with an error: the take ends there.
    if (recording_ && state == QAudio::StoppedState && source_ &&
        source_->error() != QAudio::NoError)
      emit lost();
  });
  return true;
}

void VoiceRecorder::readAvailable()
{
  if (!recording_ || !input_)
    return;
  const QByteArray bytes = input_->readAll();
  if (bytes.isEmpty())
    return;
  file_.write(bytes);
  written_ += bytes.size();
  const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
  const qsizetype count = bytes.size() / 2;
  // 44,100 samples a second times 100 ms makes 4410 samples for one level.
  const int perWindow = kSampleRate * kLevelMs / 1000;
  for (qsizetype i = 0; i < count; ++i) {
    windowPeak_ = std::max(windowPeak_, double(std::abs(int(samples[i]))));
    // The window carries over between reads, because chunks need not match its size: a first read
    // of 6000 samples emits one level and leaves 1590 counted towards the next. A window still
    // unfinished at stop() emits nothing.
    if (++windowSamples_ == perWindow) {
      emit level(windowPeak_ == 0 ? -160.0
                                  : std::max(-160.0, 20 * std::log10(windowPeak_ / 32768.0)));
      windowPeak_ = 0;
      windowSamples_ = 0;
    }
  }
}

std::optional<QString> VoiceRecorder::stop()
{
  if (!recording_)
    return std::nullopt;
  // No level after this point: the caller reads its samples now.
  recording_ = false;
  if (input_)
    disconnect(input_, nullptr, this, nullptr);
  if (source_) {
    disconnect(source_.get(), nullptr, this, nullptr);
    source_->stop();
    source_.reset();
  }
  file_.close();
  // Nothing was captured, so the empty file is removed here and the caller has no path to clean
  // up.
  if (written_ == 0) {
    file_.remove();
    return std::nullopt;
  }
  return path_;
}

QStringList voiceEncodeArguments(const QString& pcm, const QString& out)
{
  const QString rate = QString::number(VoiceRecorder::kSampleRate);
  // Position matters to ffmpeg: the format, rate and channel options before -i describe the
  // headerless input, those after it the output. The explicit mp4 format keeps the container
  // independent of the output's file name, and -y lets an existing file be overwritten without a
  // prompt.
  return {u"-nostdin"_s,
          u"-hide_banner"_s,
          u"-loglevel"_s,
          u"error"_s,
          u"-y"_s,
          u"-f"_s,
          u"s16le"_s,
          u"-ar"_s,
          rate,
          u"-ac"_s,
          u"1"_s,
          u"-i"_s,
          pcm,
          u"-c:a"_s,
          u"aac"_s,
          u"-b:a"_s,
          u"64k"_s,
          u"-ar"_s,
          rate,
          u"-ac"_s,
          u"1"_s,
          u"-movflags"_s,
          u"+faststart"_s,
          u"-f"_s,
          u"mp4"_s,
          out};
}

QCoro::Task<bool> encodeVoiceNote(QString ffmpeg, QString pcm, QString out)
{
  QProcess process;
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  const bool started = co_await qCoro(process).start(ffmpeg, voiceEncodeArguments(pcm, out));
  bool ok = false;
  if (started) {
    co_await qCoro(process).waitForFinished(std::chrono::minutes(10));
    ok = process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
    // Still running means the ten minutes ran out. The process is killed and given up to a second
    // to exit before the partial output is deleted below.
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(1000);
    }
  }
  if (!ok)
    QFile::remove(out);
  co_return ok;
}

} // namespace quorel
