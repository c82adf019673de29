/*
 * Presents the audio controller to QML as properties computed on demand, with one signal to
 * refresh them all. Controller and language signals lead to changed(), and a current track is
 * copied to remembered_ on the way, which shownTrack() falls back to once nothing is current.
 * Control calls go on to the controller, while texts and limits come largely from the player_view
 * functions.
 */
#include "audio/qml/player_object.h"

#include "audio/player_view.h"
#include "base/qml_scope.h"
#include "l10n/format.h"

#include <QJSEngine>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorel {

// Both references are kept for the object's whole life, so the controller and the language must
// outlive it.
PlayerObject::PlayerObject(AudioController& audio, Language& language, QObject* parent)
    : QObject(parent)
    , audio_(audio)
    , language_(language)
    , queue_(audio, language)
{
  // The track is remembered before changed() is emitted, because bindings read the properties
  // again during the signal.
  const auto update = [this] {
    if (audio_.current())
      remembered_ = *audio_.current();
    emit changed();
  };
  connect(&audio_, &AudioController::changed, this, update);
  connect(&audio_, &AudioController::playbackChanged, this, &PlayerObject::changed);
  connect(&language_, &Language::changed, this, &PlayerObject::changed);
  // A track that was already current before the connections were made would otherwise be missed.
  if (audio_.current())
    remembered_ = *audio_.current();
}

PlayerObject* PlayerObject::create(QQmlEngine* engine, QJSEngine*)
{
  auto* player = &scopeOf(engine).read(playerObjectProvider);
  // The provider made the object in a unique_ptr. Without this mark the QML engine would take
  // ownership of the singleton as well and delete it on its own.
  QJSEngine::setObjectOwnership(player, QJSEngine::CppOwnership);
  return player;
}

const Track& PlayerObject::shownTrack() const
{
  return audio_.current() ? *audio_.current() : remembered_;
}

QVariantMap PlayerObject::trackJson() const
{
  return shownTrack().toJson().toJsonValue().toObject().toVariantMap();
}

qint64 PlayerObject::positionMs() const
{
  // The remembered track may still be shown here, but a position belongs to a current track only.
  if (!audio_.current())
    return 0;
  return audio_.playback().position.count() / 1000;
}

qint64 PlayerObject::lengthMs() const
{
  return trackLengthMs(audio_.playback(), shownTrack());
}

double PlayerObject::progress() const
{
  const qint64 length = lengthMs();
  return length > 0 ? std::clamp(double(positionMs()) / double(length), 0.0, 1.0) : 0.0;
}

QString PlayerObject::positionText() const
{
  return formatDuration(std::chrono::milliseconds(positionMs()), fa());
}

QString PlayerObject::lengthText() const
{
  return formatDuration(std::chrono::milliseconds(lengthMs()), fa());
}

QString PlayerObject::detailLine() const
{
  return barDetailLine(shownTrack(), positionMs(), lengthMs(), index(), queueLength(), fa());
}

bool PlayerObject::panelNextEnabled() const
{
  // The wrap needs a second track to go to, so "repeat all" with a queue of one does not enable
  // the button.
  return hasNext() || (audio_.repeat() == TrackRepeat::all && queueLength() > 1);
}

QString PlayerObject::speedText() const
{
  return speedLabel(audio_.speed());
}

QString PlayerObject::volumeIcon() const
{
  // The qualifier is needed because this member function hides the free function of the same name.
  switch (quorel::volumeIcon(audio_.volume(), audio_.muted())) {
  case VolumeIcon::off:
    return u"volume_off"_s;
  case VolumeIcon::down:
    return u"volume_down"_s;
  case VolumeIcon::up:
    break;
  }
  return u"volume_up"_s;
}

QString PlayerObject::repeatTip() const
{
  const S& s = language_.s();
  switch (audio_.repeat()) {
  case TrackRepeat::off:
    return s.t(u"Repeat: off"_s, u"تکرار: خاموش"_s);
  case TrackRepeat::all:
    return s.t(u"Repeat the list"_s, u"تکرار همه"_s);
  case TrackRepeat::one:
    break;
  }
  return s.t(u"Repeat this track"_s, u"تکرار همین ترک"_s);
}

void PlayerObject::seekTo(double fraction)
{
  const qint64 length = lengthMs();
  if (length <= 0)
    return;
  // A fraction of 0.25 over 65000 ms gives 16250 ms, passed on as 16,250,000 µs. The clamp keeps a
  // drag past either end within the track.
  audio_.seek(Micros(qint64(std::clamp(fraction, 0.0, 1.0) * double(length)) * 1000));
}

bool PlayerObject::compactAt(double width) const
{
  return barIsCompact(width);
}

double PlayerObject::fractionAt(double x, double width) const
{
  return touchFraction(x, width);
}

const Provider<PlayerObject> playerObjectProvider{[](Scope& scope) {
                                                    return std::make_unique<PlayerObject>(
                                                        scope.read(audioProvider),
                                                        scope.read(languageProvider));
                                                  },
                                                  "playerObject"};

} // namespace quorel
