/*
 * Plays a queue of tracks on one engine and keeps the system's media display and the audio focus
 * in step with it. User actions and display commands end in the same few operations, and a new
 * track goes through open(), which hands the engine its settings and publishes the track. The
 * engine answers with snapshots, which onEngine() filters by URL and uses to detect failure and
 * the end of a track. With a relay set, toggle() offers the track to another window first and
 * plays here only if that fails.
 */
#include "audio/audio_controller.h"

#include <QPointer>

#include <algorithm>
#include <array>

using namespace std::chrono_literals;

namespace quorel {

namespace {

constexpr Micros kRestartWindow = 3s;
constexpr double kUnmuteVolume = 0.6;
constexpr std::array<double, 4> kSpeeds{0.5, 1.0, 1.5, 2.0};

} // namespace

AudioController::AudioController(std::unique_ptr<AudioEngine> engine, MediaFocus& focus,
                                 NowPlaying& nowPlaying, QObject* parent)
    : QObject(parent)
    , engine_(std::move(engine))
    , focus_(focus)
    , nowPlaying_(nowPlaying)
{
  // The controller handles the snapshot first, so listeners of playbackChanged already see the
  // queue and track that result from it.
  connect(engine_.get(), &AudioEngine::snapshotChanged, this, [this] {
    onEngine();
    emit playbackChanged();
  });
  // The handler stays with nowPlaying_, which outlives this object, hence the guarded pointer
  // instead of a bare this.
  nowPlaying_.onCommand([self = QPointer(this)](const QString& word, std::optional<qint64> ms) {
    if (self)
      self->command(word, ms);
  });
}

AudioController::~AudioController()
{
  // Disconnected first, so that a snapshot caused by unload() cannot run onEngine() during
  // destruction.
  engine_->disconnect(this);
  focus_.release(this);
  engine_->unload();
  // The system's display outlives the player; it must not go on showing a track nobody plays.
  if (current_)
    nowPlaying_.clear();
}

// ---- opening and clearing ----

void AudioController::open(int i)
{
  if (i < 0 || i >= queue_.size())
    return;
  index_ = i;
  ended_ = false;
  current_ = queue_[i];
  focus_.take(this, [this] { yieldFocus(); });
  nowPlaying_.prepareSession();
  nowPlaying_.activate();
  // Loop, speed and volume are kept here and given to the engine before each open, so a new track
  // starts with the current settings.
  engine_->setLoop(repeat_ == TrackRepeat::one);
  engine_->setSpeed(speed_);
  engine_->setVolume(effectiveVolume());
  engine_->open(current_->url);
  emit changed();
  publish();
}

void AudioController::clear()
{
  engine_->unload();
  queue_.clear();
  index_ = -1;
  current_.reset();
  nowPlaying_.clear();
  emit changed();
}

void AudioController::publish()
{
  if (!current_) {
    nowPlaying_.clear();
    return;
  }
  const AudioSnapshot& s = playback();
  nowPlaying_.update({current_->title, current_->subtitle, s.duration, s.position, s.playing,
                      speed_, hasNext(), index_ > 0, current_->url, current_->coverData()});
}

void AudioController::yieldFocus()
{
  // Pauses the engine directly, since pause() would also release the focus that is just being
  // taken over.
  if (playback().playing)
    engine_->pause();
}

// ---- the engine's reports ----

void AudioController::onEngine()
{
  // A copy, because clear() and onEnded() below can change the engine's snapshot while this one is
  // still in use. A snapshot for another URL, such as a late one from the track before, is
  // ignored.
  const AudioSnapshot s = playback();
  if (!current_ || s.url != current_->url)
    return;
  if (s.failed) {
    // Copied before clear() resets current_, as the signal still needs the track.
    const Track track = *current_;
    clear();
    emit failed(track);
    return;
  }
  if (!s.completed) {
    ended_ = false;
  } else if (!ended_) {
    // Completed snapshots can repeat, so this flag lets onEnded() run once per end. A snapshot
    // that is not completed, a seek or a new open() arms it again.
    ended_ = true;
    onEnded();
  }
  // The end handling may have opened another track; publish what holds now.
  const AudioSnapshot& now = playback();
  if (!current_ || now.url != current_->url)
    return;
  // The full track data is published only when playing flips; other snapshots just move the
  // progress.
  if (now.playing != publishedPlaying_) {
    publishedPlaying_ = now.playing;
    publish();
  }
  nowPlaying_.progress(now.position, now.duration);
}

void AudioController::onEnded()
{
  // Repeat-one has no branch here because the engine does the looping. With three tracks and
  // index_ 2 there is no next one, so repeat-all opens 0.
  if (hasNext()) {
    open(index_ + 1);
  } else if (repeat_ == TrackRepeat::all && !queue_.isEmpty()) {
    open(0);
  } else if (openPanels_ < 1) {
    clear();
  } else {
    // An open playlist keeps showing the queue, the last track back at its start.
    restart();
    emit changed();
    publish();
  }
}

// ---- operations ----

void AudioController::playFrom(const Track& track, const QList<Track>& list)
{
  // Choosing the track that is already current toggles it and leaves the queue as it is; `list` is
  // not used then.
  if (isCurrent(track.url)) {
    pauseOrResume();
    return;
  }
  const qsizetype found = indexOfUrl(list, track.url);
  if (found < 0) {
    queue_ = {track};
    open(0);
  } else {
    queue_ = list;
    open(int(found));
  }
}

QCoro::Task<> AudioController::toggle(Track track, TrackQueueLoader loader)
{
  if (relay_)
    return toggleRemote(std::move(track), std::move(loader));
  return toggleLocal(std::move(track), std::move(loader));
}

QCoro::Task<> AudioController::toggleLocal(Track track, TrackQueueLoader loader)
{
  if (isCurrent(track.url)) {
    pauseOrResume();
    co_return;
  }
  // Playback starts before the surrounding queue is known.
  queue_ = {track};
  open(0);
  if (!loader)
    co_return;
  // The controller may be destroyed while the loader runs, so no member is touched after the wait
  // until this pointer is checked.
  QPointer self(this);
  QList<Track> loaded;
  try {
    loaded = co_await loader();
  } catch (...) {
    co_return; // the single track goes on
  }
  if (!self)
    co_return;
  const qsizetype found = indexOfUrl(loaded, track.url);
  if (found < 0 || !isCurrent(track.url))
    co_return; // something else was started meanwhile
  // The queue is swapped around the playing track without open(), so the sound is not interrupted.
  // If the track is at 4 in the loaded list, index_ goes from 0 to 4 and next() then opens 5.
  queue_ = loaded;
  index_ = int(found);
  current_ = queue_[index_];
  emit changed();
  publish();
}

QCoro::Task<> AudioController::toggleRemote(Track track, TrackQueueLoader loader)
{
  QPointer self(this);
  // This copy keeps the relay alive across the waits and shows afterwards whether relay_ was
  // replaced meanwhile; a newer relay is not removed.
  const std::shared_ptr<PlaybackRelay> relay = relay_;
  QList<Track> list{track};
  if (loader) {
    try {
      list = co_await loader();
    } catch (...) {
      list = {track};
    }
    if (!self)
      co_return;
  }
  bool delivered = false;
  try {
    delivered = co_await relay->play(track, list);
  } catch (...) {
    delivered = false;
  }
  if (!self || delivered)
    co_return;
  // The main window cannot be reached: this window plays from now on.
  if (relay_ == relay)
    setRelay(nullptr);
  playFrom(track, list);
}

void AudioController::pauseOrResume()
{
  if (playback().playing)
    pause();
  else
    resume();
}

void AudioController::resume()
{
  if (!current_)
    return;
  // Playing again after the end must arm the end handling, or the second end would go unnoticed.
  if (playback().completed)
    ended_ = false;
  focus_.take(this, [this] { yieldFocus(); });
  engine_->play();
}

void AudioController::pause()
{
  engine_->pause();
  focus_.release(this);
}

void AudioController::playAt(int i)
{
  if (i == index_ && current_)
    pauseOrResume();
  else
    open(i);
}

void AudioController::next()
{
  // Wraps around only with more than one track; unlike onEnded(), a single track under repeat-all
  // is not opened again.
  if (hasNext())
    open(index_ + 1);
  else if (repeat_ == TrackRepeat::all && queue_.size() > 1)
    open(0);
}

void AudioController::previous()
{
  // At 2 s into track 4 this opens track 3; at 10 s, or on track 0, it goes back to the start of
  // the current one.
  if (playback().position <= kRestartWindow && index_ > 0)
    open(index_ - 1);
  else
    restart();
}

void AudioController::restart()
{
  engine_->seek(Micros(0));
  if (current_)
    nowPlaying_.seeked(Micros(0));
}

void AudioController::seek(Micros position)
{
  // Seeking back from the end means the track can end a second time.
  ended_ = false;
  engine_->seek(position);
  if (current_)
    nowPlaying_.seeked(position);
}

void AudioController::setVolume(double volume)
{
  volume_ = std::clamp(volume, 0.0, 1.0);
  // Setting a volume also unmutes, so the engine gets volume_ itself. Out-of-range input is
  // clamped: 1.4 becomes 1.0.
  muted_ = false;
  engine_->setVolume(volume_);
  emit changed();
}

void AudioController::toggleMute()
{
  // A volume of 0 counts as muted. From volume_ 0 and muted_ false, the toggle therefore leaves
  // muted_ false and raises the volume to 0.6, so that something is heard.
  const bool wasMuted = muted_ || volume_ == 0;
  muted_ = !wasMuted;
  if (!muted_ && volume_ == 0)
    volume_ = kUnmuteVolume;
  engine_->setVolume(effectiveVolume());
  emit changed();
}

void AudioController::cycleRepeat()
{
  switch (repeat_) {
  case TrackRepeat::off:
    repeat_ = TrackRepeat::all;
    break;
  case TrackRepeat::all:
    repeat_ = TrackRepeat::one;
    break;
  case TrackRepeat::one:
    repeat_ = TrackRepeat::off;
    break;
  }
  engine_->setLoop(repeat_ == TrackRepeat::one);
  emit changed();
  publish();
}

void AudioController::cycleSpeed()
{
  const auto* it = std::find(kSpeeds.begin(), kSpeeds.end(), speed_);
  // Steps to the next entry and wraps: 1.5 gives 2.0, and 2.0 gives 0.5. A speed that is not in
  // the table, such as 1.25, also goes to 0.5.
  const double next = it == kSpeeds.end() || it + 1 == kSpeeds.end() ? kSpeeds.front() : *(it + 1);
  setSpeed(next);
}

void AudioController::setSpeed(double speed)
{
  speed_ = speed;
  engine_->setSpeed(speed);
  emit changed();
  publish();
}

void AudioController::stop()
{
  focus_.release(this);
  clear();
}

void AudioController::command(const QString& word, std::optional<qint64> milliseconds)
{
  // Unknown words, and a seek without a position, do nothing.
  if (word == u"play") {
    if (!playback().playing)
      resume();
  } else if (word == u"pause") {
    pause();
  } else if (word == u"toggle") {
    pauseOrResume();
  } else if (word == u"stop") {
    stop();
  } else if (word == u"next") {
    next();
  } else if (word == u"previous") {
    previous();
  } else if (word == u"seek" && milliseconds) {
    // The display counts in milliseconds, the engine in microseconds: 1500 becomes 1500000.
    seek(Micros(*milliseconds * 1000));
  }
}

void AudioController::panelOpened()
{
  // A count, not a flag, since several panels can be open; above zero it makes onEnded() keep the
  // queue. Each call needs its matching panelClosed().
  ++openPanels_;
}

void AudioController::panelClosed()
{
  --openPanels_;
}

// ---- between windows ----

void AudioController::setRelay(std::shared_ptr<PlaybackRelay> relay)
{
  if (relay == relay_)
    return;
  relay_ = std::move(relay);
  emit relayChanged();
}

void AudioController::setElsewhere(const std::optional<ElsewhereState>& state)
{
  if (state == elsewhere_)
    return;
  elsewhere_ = state;
  emit elsewhereChanged();
}

void AudioController::applyNow(const NowState& now)
{
  // No URL means the other window has no current track, whatever its playing flag says.
  if (!now.url)
    setElsewhere(std::nullopt);
  else
    setElsewhere(ElsewhereState{now.playing, *now.url});
}

NowState AudioController::now() const
{
  if (!current_)
    return {};
  return {current_->url, playback().playing};
}

const Provider<AudioController> audioProvider{
    [](Scope& scope) {
      return std::make_unique<AudioController>(createAudioEngine(), scope.read(mediaFocusProvider),
                                               scope.read(nowPlayingProvider));
    },
    "audio"};

} // namespace quorel
