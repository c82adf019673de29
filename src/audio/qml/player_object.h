#pragma once

// The window's audio player for QML: the singleton `Player` of module Quorel.Audio. The
// now-playing bar, its volume popup and the playlist panel bind to it.
//
//   import Quorel.Audio
//   Text { text: Player.title; visible: Player.shown }
//   Text { text: Player.detailLine }          // "Sara  ·  00:05 / 01:05  ·  2 of 3"
//   MouseArea { onClicked: Player.pauseOrResume() }
//   ListView { model: Player.queue }          // PlaylistModel
//
// It shows the current track, or the last one while the bar folds away after the player was
// cleared. Every property follows `changed`, sent on each change of the player, of its
// engine's snapshot and of the interface language.

#include "audio/audio_controller.h"
#include "audio/qml/playlist_model.h"
#include "base/scope.h"
#include "l10n/language.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class PlayerObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(Player)
  QML_SINGLETON
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  Q_PROPERTY(QString cover READ cover NOTIFY changed)
  Q_PROPERTY(QVariantMap track READ trackJson NOTIFY changed)
  Q_PROPERTY(bool playing READ playing NOTIFY changed)
  Q_PROPERTY(bool hasLength READ hasLength NOTIFY changed)
  Q_PROPERTY(double progress READ progress NOTIFY changed)
  Q_PROPERTY(QString positionText READ positionText NOTIFY changed)
  Q_PROPERTY(QString lengthText READ lengthText NOTIFY changed)
  Q_PROPERTY(QString detailLine READ detailLine NOTIFY changed)
  Q_PROPERTY(int index READ index NOTIFY changed)
  Q_PROPERTY(int queueLength READ queueLength NOTIFY changed)
  Q_PROPERTY(bool hasNext READ hasNext NOTIFY changed)
  Q_PROPERTY(bool previousEnabled READ previousEnabled NOTIFY changed)
  Q_PROPERTY(bool panelNextEnabled READ panelNextEnabled NOTIFY changed)
  Q_PROPERTY(double speed READ speed NOTIFY changed)
  Q_PROPERTY(QString speedText READ speedText NOTIFY changed)
  Q_PROPERTY(bool volumeOff READ volumeOff NOTIFY changed)
  Q_PROPERTY(double sliderVolume READ sliderVolume NOTIFY changed)
  Q_PROPERTY(QString volumeIcon READ volumeIcon NOTIFY changed)
  Q_PROPERTY(int repeat READ repeat NOTIFY changed)
  Q_PROPERTY(QString repeatTip READ repeatTip NOTIFY changed)
  Q_PROPERTY(quorel::PlaylistModel* queue READ queue CONSTANT)

public:
  PlayerObject(AudioController& audio, Language& language, QObject* parent = nullptr);
  static PlayerObject* create(QQmlEngine* engine, QJSEngine*);

  bool shown() const { return bool(audio_.current()); }
  QString title() const { return shownTrack().title; }
  QString subtitle() const { return shownTrack().subtitle; }
  QString cover() const { return shownTrack().coverData(); }
  /// The shown track's JSON form (room_id and seq say where its message is).
  QVariantMap trackJson() const;
  bool playing() const { return audio_.playback().playing; }
  qint64 positionMs() const;
  qint64 lengthMs() const;
  /// Seeking needs a length.
  bool hasLength() const { return lengthMs() > 0; }
  double progress() const;
  QString positionText() const;
  QString lengthText() const;
  QString detailLine() const;
  int index() const { return audio_.index(); }
  int queueLength() const { return int(audio_.queue().size()); }
  bool hasNext() const { return audio_.hasNext(); }
  /// The bar's Previous: more than one track, or past the start.
  bool previousEnabled() const { return queueLength() > 1 || positionMs() > 0; }
  /// The panel's Next also counts the wrap of "repeat all".
  bool panelNextEnabled() const;
  double speed() const { return audio_.speed(); }
  QString speedText() const;
  bool volumeOff() const { return audio_.muted() || audio_.volume() == 0; }
  double sliderVolume() const { return volumeOff() ? 0.0 : audio_.volume(); }
  /// The icon's name: "volume_off", "volume_down" or "volume_up".
  QString volumeIcon() const;
  /// 0 off, 1 all, 2 one.
  int repeat() const { return int(audio_.repeat()); }
  QString repeatTip() const;
  PlaylistModel* queue() { return &queue_; }

  Q_INVOKABLE void pauseOrResume() { audio_.pauseOrResume(); }
  Q_INVOKABLE void previous() { audio_.previous(); }
  Q_INVOKABLE void next() { audio_.next(); }
  /// Seeks to `fraction` of the length; nothing while the length is unknown.
  Q_INVOKABLE void seekTo(double fraction);
  Q_INVOKABLE void cycleSpeed() { audio_.cycleSpeed(); }
  Q_INVOKABLE void setVolume(double volume) { audio_.setVolume(volume); }
  Q_INVOKABLE void toggleMute() { audio_.toggleMute(); }
  Q_INVOKABLE void cycleRepeat() { audio_.cycleRepeat(); }
  Q_INVOKABLE void playAt(int i) { audio_.playAt(i); }
  Q_INVOKABLE void stop() { audio_.stop(); }
  Q_INVOKABLE void panelOpened() { audio_.panelOpened(); }
  Q_INVOKABLE void panelClosed() { audio_.panelClosed(); }
  /// Whether the bar is compact at `width`.
  Q_INVOKABLE bool compactAt(double width) const;
  /// A touch at `x` over `width` as a fraction within 0..1.
  Q_INVOKABLE double fractionAt(double x, double width) const;

signals:
  void changed();

private:
  const Track& shownTrack() const;
  bool fa() const { return language_.isFa(); }

  AudioController& audio_;
  Language& language_;
  Track remembered_;
  PlaylistModel queue_;
};

extern const Provider<PlayerObject> playerObjectProvider;

} // namespace quorel
