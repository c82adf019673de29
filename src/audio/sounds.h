#pragma once

// The window's short sounds: the new-message sound and the two call tones.
//
//   Sounds& sounds = scope.read(soundsProvider);
//   sounds.message();        // at most once every 3 s
//   sounds.startRing();      // incoming call, loops until stopRing()
//   sounds.startRingback();  // outgoing call ringing the others, loops at 0.7 until stopRingback()
//
// They bypass the audio player and its media focus: they sound over whatever plays. Each sound
// has its own player, made on first use and kept. Failures never reach the caller; they are
// logged as "message sound: ", "ringtone: " or "ringback: ". The tones are virtual, so a test
// can count them with a Sounds of its own.

#include "base/clock.h"
#include "base/scope.h"

#include <QObject>
#include <QSoundEffect>
#include <QUrl>

#include <memory>
#include <optional>

namespace quorel {

class Sounds : public QObject
{
  Q_OBJECT
public:
  /// The bundled assets (resources under :/assets/sounds).
  static QUrl messageAsset();
  static QUrl ringAsset();
  static QUrl ringbackAsset();

  explicit Sounds(Clock& clock, QObject* parent = nullptr);
  ~Sounds() override;

  /// The new-message sound at 0.6, unless one played less than 3 s ago (a failed play counts).
  void message();
  /// Loops the ring tone from its start; a ring already sounding starts over.
  virtual void startRing();
  virtual void stopRing();
  /// Loops the ringback tone from its start at 0.7.
  virtual void startRingback();
  virtual void stopRingback();

  /// The players, once made (tests look at them).
  QSoundEffect* messagePlayer() const { return message_.get(); }
  QSoundEffect* ringPlayer() const { return ring_.get(); }
  QSoundEffect* ringbackPlayer() const { return ringback_.get(); }

private:
  QSoundEffect& player(std::unique_ptr<QSoundEffect>& slot, const QUrl& asset,
                       const QString& logPrefix);
  void start(std::unique_ptr<QSoundEffect>& slot, const QUrl& asset, const QString& logPrefix,
             std::optional<float> volume);
  static void stop(const std::unique_ptr<QSoundEffect>& slot);

  Clock& clock_;
  std::optional<qint64> lastMessageMs_;
  std::unique_ptr<QSoundEffect> message_;
  std::unique_ptr<QSoundEffect> ring_;
  std::unique_ptr<QSoundEffect> ringback_;
};

extern const Provider<Sounds> soundsProvider;

} // namespace quorel
