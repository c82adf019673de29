#pragma once

// The audio engine of this platform: Qt Multimedia's player (GStreamer underneath), one player
// per engine, made when the first track opens (a window that never plays pays nothing for it).
// See AudioEngine for the contract.

#include "audio/audio_engine.h"

#include <QAudioOutput>
#include <QMediaPlayer>

#include <memory>

namespace quorel {

class NativeAudioEngine final : public AudioEngine
{
  Q_OBJECT
public:
  explicit NativeAudioEngine(QObject* parent = nullptr);
  ~NativeAudioEngine() override;

  void open(const QString& url) override;
  void play() override;
  void pause() override;
  void seek(Micros position) override;
  void setVolume(double volume) override;
  void setSpeed(double speed) override;
  void setLoop(bool on) override;
  void unload() override;

  /// The address the player is given for a track's url: local paths become file URLs.
  static QUrl sourceOf(const QString& url);

private:
  void sync();
  void onError(QMediaPlayer::Error error, const QString& message);
  /// The player, made on first use with the volume, speed and loop set so far.
  QMediaPlayer& player();

  std::unique_ptr<QAudioOutput> output_;
  std::unique_ptr<QMediaPlayer> player_;
  double volume_ = 1.0;
  double speed_ = 1.0;
  std::optional<QString> url_;
  bool failed_ = false;
  bool loop_ = false;
  bool opening_ = false;
  quint64 generation_ = 0;
};

} // namespace quorel
