/*
 * Plays the message sound and two looping call tones, each through its own QSoundEffect. player
 * makes an effect on first use; message limits how often it sounds, while the tones share start
 * and stop.
 */
#include "audio/sounds.h"

#include "base/log.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

constexpr qint64 kMessageGapMs = 3000;

} // namespace

QUrl Sounds::messageAsset()
{
  return QUrl(u"qrc:/assets/sounds/message.wav"_s);
}

QUrl Sounds::ringAsset()
{
  return QUrl(u"qrc:/assets/sounds/ring.wav"_s);
}

QUrl Sounds::ringbackAsset()
{
  return QUrl(u"qrc:/assets/sounds/ringback.wav"_s);
}

Sounds::Sounds(Clock& clock, QObject* parent)
    : QObject(parent)
    , clock_(clock)
{}

Sounds::~Sounds() = default;

QSoundEffect& Sounds::player(std::unique_ptr<QSoundEffect>& slot, const QUrl& asset,
                             const QString& logPrefix)
{
  if (!slot) {
    slot = std::make_unique<QSoundEffect>();
    QSoundEffect* effect = slot.get();
    connect(effect, &QSoundEffect::statusChanged, this, [effect, logPrefix] {
      if (effect->status() == QSoundEffect::Error)
        logFailure(logPrefix, u"cannot play "_s + effect->source().toString());
    });
  }
  // Set after the status handler is connected, so an error while loading is logged too.
  if (slot->source().isEmpty())
    slot->setSource(asset);
  return *slot;
}

void Sounds::message()
{
  const qint64 now = clock_.monotonicMs();
  // After a sound at 10000 ms, one at 12999 is dropped and one at 13000 plays. Dropped calls do
  // not move the mark, so a steady stream still sounds now and then.
  if (lastMessageMs_ && now - *lastMessageMs_ < kMessageGapMs)
    return;
  lastMessageMs_ = now;
  QSoundEffect& effect = player(message_, messageAsset(), u"message sound: "_s);
  effect.stop();
  effect.setVolume(0.6f);
  effect.play();
}

void Sounds::start(std::unique_ptr<QSoundEffect>& slot, const QUrl& asset, const QString& logPrefix,
                   std::optional<float> volume)
{
  QSoundEffect& effect = player(slot, asset, logPrefix);
  effect.setLoopCount(QSoundEffect::Infinite);
  // Without a volume the effect keeps the one it has.
  if (volume)
    effect.setVolume(*volume);
  // Stopped first so that a tone already looping starts again from its beginning.
  effect.stop();
  effect.play();
}

void Sounds::stop(const std::unique_ptr<QSoundEffect>& slot)
{
  // Stopping a tone that was never started makes no player.
  if (slot)
    slot->stop();
}

void Sounds::startRing()
{
  start(ring_, ringAsset(), u"ringtone: "_s, std::nullopt);
}

void Sounds::stopRing()
{
  stop(ring_);
}

void Sounds::startRingback()
{
  start(ringback_, ringbackAsset(), u"ringback: "_s, 0.7f);
}

void Sounds::stopRingback()
{
  stop(ringback_);
}

const Provider<Sounds> soundsProvider{
    [](Scope& scope) { return std::make_unique<Sounds>(scope.read(clockProvider)); }, "sounds"};

} // namespace quorel
