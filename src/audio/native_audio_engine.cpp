/*
 * Drives one lazily made QMediaPlayer and turns its state into snapshots. Commands act on the
 * player, whose signals come back through sync(), which rebuilds the snapshot from url_, failed_,
 * loop_ and the player's state instead of patching the last one. While opening_ is set sync() does
 * nothing, so a source swap shows no half-way states. generation_ counts opens and unloads, which
 * lets open() notice that its track was replaced while it was still running.
 */
#include "audio/native_audio_engine.h"

#include "base/log.h"

#include <QDir>

#include <algorithm>

namespace quorel {

std::unique_ptr<AudioEngine> createAudioEngine()
{
  return std::make_unique<NativeAudioEngine>();
}

NativeAudioEngine::NativeAudioEngine(QObject* parent)
    : AudioEngine(parent)
{}

NativeAudioEngine::~NativeAudioEngine()
{
  // The signals are cut before stop(), since a state change it reports would otherwise run sync()
  // on an engine being destroyed.
  if (player_) {
    player_->disconnect(this);
    player_->stop();
  }
}

QMediaPlayer& NativeAudioEngine::player()
{
  if (!player_) {
    output_ = std::make_unique<QAudioOutput>();
    output_->setVolume(float(volume_));
    player_ = std::make_unique<QMediaPlayer>();
    // The player keeps a bare pointer to the output; output_ is declared before player_ and so is
    // destroyed after it.
    player_->setAudioOutput(output_.get());
    player_->setPlaybackRate(speed_);
    player_->setLoops(loop_ ? QMediaPlayer::Infinite : QMediaPlayer::Once);
    QMediaPlayer* p = player_.get();
    connect(p, &QMediaPlayer::playbackStateChanged, this, &NativeAudioEngine::sync);
    connect(p, &QMediaPlayer::mediaStatusChanged, this, &NativeAudioEngine::sync);
    connect(p, &QMediaPlayer::positionChanged, this, &NativeAudioEngine::sync);
    connect(p, &QMediaPlayer::durationChanged, this, &NativeAudioEngine::sync);
    connect(p, &QMediaPlayer::errorOccurred, this, &NativeAudioEngine::onError);
  }
  return *player_;
}

QUrl NativeAudioEngine::sourceOf(const QString& url)
{
  const QUrl parsed(url);
  // "/tmp/a#1.ogg" has no scheme and is absolute, so it becomes a file URL with "#" kept as part
  // of the name. An address with a scheme passes through as parsed.
  if (parsed.scheme().isEmpty() && QDir::isAbsolutePath(url))
    return QUrl::fromLocalFile(url);
  return parsed;
}

void NativeAudioEngine::open(const QString& url)
{
  const quint64 ticket = ++generation_;
  url_ = url;
  failed_ = false;
  AudioSnapshot starting;
  starting.url = url;
  starting.playing = true;
  starting.loading = true;
  setSnapshot(starting);
  if (generation_ != ticket)
    return; // a listener opened or unloaded something else meanwhile
  // The player's own reports while the source is swapped would only contradict the snapshot
  // just published; it is rebuilt once the new source is set.
  opening_ = true;
  player().setSource(sourceOf(url));
  opening_ = false;
  if (generation_ != ticket)
    return;
  // An error reported during setSource() has set failed_ while opening_ held sync() back, so the
  // failure is published here and play() is skipped.
  if (failed_) {
    sync();
    return;
  }
  player_->play();
  if (generation_ == ticket)
    sync();
}

void NativeAudioEngine::play()
{
  if (!url_)
    return;
  if (player().mediaStatus() == QMediaPlayer::EndOfMedia)
    player_->setPosition(0);
  player_->play();
}

void NativeAudioEngine::pause()
{
  if (player_)
    player_->pause();
}

void NativeAudioEngine::seek(Micros position)
{
  if (!url_)
    return;
  // The player counts in whole milliseconds: 1,500,900 µs becomes 1500. A negative position
  // becomes 0, and the upper limit applies only once the duration is known.
  qint64 ms = std::max<qint64>(0, position.count() / 1000);
  if (player().duration() > 0)
    ms = std::min(ms, player_->duration());
  player_->setPosition(ms);
}

void NativeAudioEngine::setVolume(double volume)
{
  volume_ = std::clamp(volume, 0.0, 1.0);
  if (output_)
    output_->setVolume(float(volume_));
}

void NativeAudioEngine::setSpeed(double speed)
{
  speed_ = speed;
  if (player_)
    player_->setPlaybackRate(speed);
}

void NativeAudioEngine::setLoop(bool on)
{
  loop_ = on;
  if (player_)
    player_->setLoops(on ? QMediaPlayer::Infinite : QMediaPlayer::Once);
  // Completion depends on loop_, so the snapshot is rebuilt even if the player reports nothing.
  sync();
}

void NativeAudioEngine::unload()
{
  ++generation_;
  url_.reset();
  failed_ = false;
  opening_ = true;
  if (player_) {
    player_->stop();
    player_->setSource(QUrl());
  }
  opening_ = false;
  sync();
}

void NativeAudioEngine::onError(QMediaPlayer::Error error, const QString& message)
{
  // After the first error of a track, later ones are ignored until open() or unload() resets
  // failed_. With url_ already cleared, errors raised while unloading are dropped too.
  if (error == QMediaPlayer::NoError || !url_ || failed_)
    return;
  logFailure(u"audio: ", message);
  failed_ = true;
  if (!opening_)
    sync();
}

void NativeAudioEngine::sync()
{
  if (opening_)
    return;
  if (!url_) {
    setSnapshot(AudioSnapshot::idle());
    return;
  }
  const QMediaPlayer& p = player();
  const QMediaPlayer::MediaStatus status = p.mediaStatus();
  AudioSnapshot next;
  next.url = url_;
  // With looping on, the end of the media does not count as completion.
  next.completed = status == QMediaPlayer::EndOfMedia && !loop_;
  next.playing = p.playbackState() == QMediaPlayer::PlayingState && !next.completed;
  next.loading = status == QMediaPlayer::LoadingMedia || status == QMediaPlayer::BufferingMedia ||
                 status == QMediaPlayer::StalledMedia;
  next.failed = failed_;
  next.position = Micros(p.position() * 1000);
  if (p.duration() > 0)
    next.duration = Micros(p.duration() * 1000);
  setSnapshot(next);
}

} // namespace quorel
