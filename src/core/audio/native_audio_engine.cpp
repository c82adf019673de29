/*
 * Plays one source at a time through QMediaPlayer and publishes its state as snapshots. The
 * player's signals lead to sync(), which rebuilds the whole snapshot from the player, `url_`,
 * `failed_` and `loop_`. While `opening_` is set, sync() does nothing, so a source can be swapped
 * without publishing states in between; whoever sets it must clear it and then call sync().
 */
#include "core/audio/native_audio_engine.h"

#include "core/log.h"

#include <QDir>

#include <algorithm>

namespace quorel {

std::unique_ptr<AudioEngine> createAudioEngine()
{
  return std::make_unique<NativeAudioEngine>();
}

NativeAudioEngine::NativeAudioEngine(QObject* parent)
    : AudioEngine(parent)
{
  player_.setAudioOutput(&output_);
  connect(&player_, &QMediaPlayer::playbackStateChanged, this, &NativeAudioEngine::sync);
  connect(&player_, &QMediaPlayer::mediaStatusChanged, this, &NativeAudioEngine::sync);
  connect(&player_, &QMediaPlayer::positionChanged, this, &NativeAudioEngine::sync);
  connect(&player_, &QMediaPlayer::durationChanged, this, &NativeAudioEngine::sync);
  connect(&player_, &QMediaPlayer::errorOccurred, this, &NativeAudioEngine::onError);
}

NativeAudioEngine::~NativeAudioEngine()
{
  // Disconnecting comes first, since stop() can emit a state change that would run sync() during
  // destruction.
  player_.disconnect(this);
  player_.stop();
}

QUrl NativeAudioEngine::sourceOf(const QString& url)
{
  const QUrl parsed(url);
  if (parsed.scheme().isEmpty() && QDir::isAbsolutePath(url))
    return QUrl::fromLocalFile(url);
  return parsed;
}

void NativeAudioEngine::open(const QString& url)
{
  // Listeners may call open() or unload() from within a snapshot. Either raises the counter, so a
  // ticket that no longer matches tells this call to leave the newer source alone.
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
  player_.setSource(sourceOf(url));
  opening_ = false;
  if (generation_ != ticket)
    return;
  // An error raised during setSource() was only noted by onError(), so it is published here and
  // play() is skipped.
  if (failed_) {
    sync();
    return;
  }
  player_.play();
  if (generation_ == ticket)
    sync();
}

void NativeAudioEngine::play()
{
  if (!url_)
    return;
  if (player_.mediaStatus() == QMediaPlayer::EndOfMedia)
    player_.setPosition(0);
  player_.play();
}

void NativeAudioEngine::pause()
{
  player_.pause();
}

void NativeAudioEngine::seek(Micros position)
{
  if (!url_)
    return;
  // Microseconds are cut to whole milliseconds: 1,500,999 becomes 1500, and a negative position 0.
  // The upper limit applies only once the duration is known.
  qint64 ms = std::max<qint64>(0, position.count() / 1000);
  if (player_.duration() > 0)
    ms = std::min(ms, player_.duration());
  player_.setPosition(ms);
}

void NativeAudioEngine::setVolume(double volume)
{
  output_.setVolume(float(std::clamp(volume, 0.0, 1.0)));
}

void NativeAudioEngine::setSpeed(double speed)
{
  player_.setPlaybackRate(speed);
}

void NativeAudioEngine::setLoop(bool on)
{
  loop_ = on;
  player_.setLoops(on ? QMediaPlayer::Infinite : QMediaPlayer::Once);
  sync();
}

void NativeAudioEngine::unload()
{
  // Makes an open() still on the call stack give up instead of playing.
  ++generation_;
  url_.reset();
  failed_ = false;
  opening_ = true;
  player_.stop();
  player_.setSource(QUrl());
  opening_ = false;
  sync();
}

void NativeAudioEngine::onError(QMediaPlayer::Error error, const QString& message)
{
  // Only the first error of a source is logged and published; open() and unload() reset the flag.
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
  const QMediaPlayer::MediaStatus status = player_.mediaStatus();
  AudioSnapshot next;
  next.url = url_;
  // A looping source never counts as completed, and a completed one never as playing.
  next.completed = status == QMediaPlayer::EndOfMedia && !loop_;
  next.playing = player_.playbackState() == QMediaPlayer::PlayingState && !next.completed;
  next.loading = status == QMediaPlayer::LoadingMedia || status == QMediaPlayer::BufferingMedia ||
                 status == QMediaPlayer::StalledMedia;
  next.failed = failed_;
  next.position = Micros(player_.position() * 1000);
  if (player_.duration() > 0)
    next.duration = Micros(player_.duration() * 1000);
  setSnapshot(next);
}

} // namespace quorel
