#pragma once

// The voice draft's own player: not the window's playback queue, one per composer. The first
// toggle loads the take and plays it; later toggles pause, play on, or start again from the
// beginning once it finished. Seeking works only once it is loaded.
//
//   VoicePreview preview;            // the platform's player, made on the first toggle
//   preview.setSource(path, 3500);   // a new draft: unloaded, at the start
//   preview.toggle();                // plays
//   preview.seek(0.5);               // the middle

#include "audio/audio_engine.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace quorel {

class VoicePreview : public QObject
{
  Q_OBJECT
  /// The take was loaded into the player by a first toggle.
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  /// It plays and has not reached the end (the button shows pause).
  Q_PROPERTY(bool playing READ playing NOTIFY changed)
  /// How much has played, 0 to 1 (0 until loaded).
  Q_PROPERTY(double progress READ progress NOTIFY changed)

public:
  using EngineFactory = std::function<std::unique_ptr<AudioEngine>()>;

  /// Without a factory the platform's player is used.
  explicit VoicePreview(EngineFactory make = {}, QObject* parent = nullptr);
  ~VoicePreview() override;

  /// A new take to preview (`durationMs` until the player knows its length); unloads the old.
  void setSource(const QString& path, qint64 durationMs);
  /// Stops and forgets the take.
  void stop();

  bool loaded() const { return loaded_; }
  bool playing() const;
  double progress() const;

  Q_INVOKABLE void toggle();
  /// Moves to `fraction` (0 to 1) of the take; nothing before the first toggle.
  Q_INVOKABLE void seek(double fraction);

signals:
  void changed();

private:
  AudioEngine& engine();
  double lengthMicros() const;

  EngineFactory make_;
  std::unique_ptr<AudioEngine> engine_;
  QString path_;
  qint64 durationMs_ = 0;
  bool loaded_ = false;
};

} // namespace quorel
