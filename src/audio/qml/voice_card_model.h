#pragma once

// The state of one voice card (a voice note or music file in a message bubble), for QML:
//
//   VoiceCardModel {
//       id: card
//       track: ({ url: attachment.url, title: author, subtitle: "Voice message",
//                 duration_ms: attachment.duration_ms, waveform: attachment.waveform })
//       queue: run                  // optional TrackQueueSource
//       onFailed: toast("This audio could not be played.")
//   }
//   Button { onClicked: card.press(); icon: card.playing ? "pause" : "play_arrow" }
//
// `track` takes the track's JSON form. The card follows the window's player: only the current
// card redraws on position ticks. In a room window that hands its playback to the main window
// it shows the main window's play state instead.

#include "audio/audio_controller.h"
#include "audio/player_view.h"
#include "audio/track_queue_source.h"
#include "base/clock.h"
#include "l10n/language.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class VoiceCardModel : public QObject, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QVariantMap track READ trackJson WRITE setTrackJson NOTIFY trackChanged)
  Q_PROPERTY(QObject* queue READ queue WRITE setQueue NOTIFY queueChanged)
  Q_PROPERTY(QString cover READ cover NOTIFY trackChanged)
  Q_PROPERTY(QList<qreal> levels READ levels NOTIFY trackChanged)
  Q_PROPERTY(bool current READ current NOTIFY stateChanged)
  Q_PROPERTY(bool playing READ playing NOTIFY stateChanged)
  Q_PROPERTY(double progress READ progress NOTIFY stateChanged)
  Q_PROPERTY(QString timeText READ timeText NOTIFY stateChanged)
  Q_PROPERTY(bool canSeek READ canSeek NOTIFY stateChanged)

public:
  explicit VoiceCardModel(QObject* parent = nullptr);
  ~VoiceCardModel() override;

  /// For C++ owners and tests: the player, language and clock of the window.
  void attach(AudioController& audio, Language& language, Clock& clock);

  QVariantMap trackJson() const { return trackJson_; }
  void setTrackJson(const QVariantMap& json);
  void setTrack(const Track& track);
  const Track& track() const { return track_; }
  QObject* queue() const { return queue_; }
  void setQueue(QObject* queue);
  QString cover() const { return track_.coverData(); }
  QList<qreal> levels() const { return levels_; }
  bool current() const { return current_; }
  bool playing() const { return view_.playing; }
  double progress() const { return view_.progress; }
  QString timeText() const;
  /// The waveform seeks only on the current card.
  bool canSeek() const { return current_; }

  /// The play/pause button. A failure of this track within 20 s sends `failed`.
  Q_INVOKABLE void press();
  /// A tap or drag on the waveform at `fraction` of its width (current card only).
  Q_INVOKABLE void seekTo(double fraction);

  void classBegin() override {}
  void componentComplete() override;

signals:
  void trackChanged();
  void queueChanged();
  void stateChanged();
  /// The pressed track could not be played.
  void failed();

private:
  void refresh();
  void onFailed(const Track& track);

  QPointer<AudioController> audio_;
  QPointer<Language> language_;
  Clock* clock_ = nullptr;
  QVariantMap trackJson_;
  Track track_;
  QList<qreal> levels_;
  QPointer<QObject> queue_;
  bool current_ = false;
  VoiceCardView view_;
  std::unique_ptr<ClockTimer> failureWait_;
};

} // namespace quorel
