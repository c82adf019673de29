/*
 * Turns the player's state into what one voice card shows, and the card's presses and seeks into
 * calls on the player. Refreshing, pressing and seeking do nothing until attach has supplied the
 * player. From then on the player's change signals lead to refresh, which derives a new view and
 * emits stateChanged only if something differs.
 */
#include "audio/qml/voice_card_model.h"

#include "audio/waveform_codec.h"
#include "base/qml_scope.h"
#include "base/scope.h"
#include "l10n/format.h"

#include <QJsonObject>
#include <QQmlEngine>

namespace quorel {

namespace {

constexpr int kFailureWaitMs = 20'000;

} // namespace

VoiceCardModel::VoiceCardModel(QObject* parent)
    : QObject(parent)
{}

VoiceCardModel::~VoiceCardModel() = default;

void VoiceCardModel::componentComplete()
{
  // An owner in C++ may have attached already; a second attach would double the connections.
  if (audio_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(scope->read(audioProvider), scope->read(languageProvider), scope->read(clockProvider));
}

void VoiceCardModel::attach(AudioController& audio, Language& language, Clock& clock)
{
  audio_ = &audio;
  language_ = &language;
  clock_ = &clock;
  // The player, the language and the clock are the window's and may go first: a waiting timer
  // of the clock goes with the player.
  connect(&audio, &QObject::destroyed, this, [this] {
    failureWait_.reset();
    clock_ = nullptr;
  });
  connect(&audio, &AudioController::changed, this, &VoiceCardModel::refresh);
  connect(&audio, &AudioController::relayChanged, this, &VoiceCardModel::refresh);
  connect(&audio, &AudioController::elsewhereChanged, this, &VoiceCardModel::refresh);
  connect(&audio, &AudioController::failed, this, &VoiceCardModel::onFailed);
  // Position ticks redraw the current card only.
  connect(&audio, &AudioController::playbackChanged, this, [this] {
    if (current_)
      refresh();
  });
  // Only the digits of timeText depend on the language. The view stays equal, so refresh would
  // send nothing.
  connect(&language, &Language::changed, this, &VoiceCardModel::stateChanged);
  refresh();
}

void VoiceCardModel::setTrackJson(const QVariantMap& json)
{
  if (json == trackJson_)
    return;
  trackJson_ = json;
  Track track;
  try {
    track = Track::fromJson(QJsonObject::fromVariantMap(json));
  } catch (const TrackJsonError&) {
    // A track that does not read still replaces the previous one, so the card does not keep acting
    // on the old track.
    track = Track();
  }
  setTrack(track);
}

void VoiceCardModel::setTrack(const Track& track)
{
  track_ = track;
  levels_.clear();
  for (const double level : decodeWaveform(track_.waveformData(), track_.url))
    levels_.append(level);
  emit trackChanged();
  refresh();
}

void VoiceCardModel::setQueue(QObject* queue)
{
  if (queue == queue_)
    return;
  queue_ = queue;
  emit queueChanged();
}

QString VoiceCardModel::timeText() const
{
  return formatDuration(std::chrono::milliseconds(view_.timeMs), language_ && language_->isFa());
}

void VoiceCardModel::refresh()
{
  if (!audio_)
    return;
  const bool current = track_.valid() && audio_->isCurrent(track_.url);
  const std::optional<ElsewhereState> remote =
      audio_->hasRelay() ? audio_->elsewhere() : std::nullopt;
  const VoiceCardView view = voiceCardView(track_, current, audio_->playback(), remote);
  if (current == current_ && view == view_)
    return;
  current_ = current;
  view_ = view;
  emit stateChanged();
}

void VoiceCardModel::press()
{
  if (!audio_ || !clock_ || !track_.valid())
    return;
  // Waiting starts before the request, so a failure during it is caught.
  failureWait_ = clock_->createTimer();
  failureWait_->setSingleShot(true);
  // Nothing is connected to the expiry: onFailed only asks whether the timer is still active. A
  // new press replaces the timer, so the wait counts from the last press.
  failureWait_->start(kFailureWaitMs);
  TrackQueueLoader loader;
  if (auto* source = qobject_cast<TrackQueueSource*>(queue_.data())) {
    // The loader may run after the queue object is destroyed, so it holds a guarded pointer and
    // throws if that is null.
    loader = [source = QPointer(source)]() -> QCoro::Task<QList<Track>> {
      if (!source)
        throw std::runtime_error("the card's queue is gone");
      co_return co_await source->load();
    };
  }
  audio_->toggle(track_, std::move(loader));
}

void VoiceCardModel::onFailed(const Track& track)
{
  if (!failureWait_ || !failureWait_->isActive() || track.url != track_.url)
    return;
  // Ended before the signal, so one press reports at most one failure.
  failureWait_.reset();
  emit failed();
}

void VoiceCardModel::seekTo(double fraction)
{
  if (!audio_ || !current_)
    return;
  const qint64 length = view_.lengthMs;
  // A drag past the edge is clamped to the ends. At 0.25 of a 60000 ms track the target is 15000
  // ms, passed on as 15000000 microseconds.
  audio_->seek(Micros(qint64(std::clamp(fraction, 0.0, 1.0) * double(length)) * 1000));
}

} // namespace quorel
