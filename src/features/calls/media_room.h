#pragma once

// MediaRoom: one call's room on the media server, as the call controller relies on it.
//
//   std::unique_ptr<MediaRoom> room = scope.read(mediaRoomFactoryProvider).make();
//   connect(room.get(), &MediaRoom::changed, ...);          // listen before connecting
//   co_await room->connect(url, token);                     // throws MediaError
//   room->remoteParticipants();                             // in the order they became known
//   co_await room->setMicrophoneEnabled(true);              // throws MediaError
//   co_await room->disconnect();                            // then the room is deleted
//
// A new room is not connected. Its signals are of this room only: `changed` on every change
// of participants, tracks, speaking or levels; `disconnected` with the media server's reason
// when a connected room lost its connection (never for connect failures); the audio playback
// state; a participant that joined. The local participant exists once connected.
// disconnect() completes also when the room never connected or is gone already, and never
// throws.
//
// The rooms of the application run in the media page (WebMediaRoom); tests give their own
// factory.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace quorel {

/// A track a participant publishes.
struct MediaTrack
{
  QString sid;
  /// "audio" or "video".
  QString kind;
  /// "camera", "microphone", "screen_share", "screen_share_audio" or "unknown".
  QString source;
  bool muted = false;
  /// The track itself is here (a remote one is subscribed).
  bool subscribed = false;

  /// A camera that shows: video, not a screen share, not muted.
  bool showsCamera() const;
  bool operator==(const MediaTrack&) const = default;
};

/// A participant as the room last described them.
struct MediaParticipant
{
  QString identity;
  QString name;
  bool local = false;
  bool speaking = false;
  /// 0 silent .. 1 loud.
  double audioLevel = 0;
  QList<MediaTrack> tracks{};

  bool showsCamera() const;
  bool operator==(const MediaParticipant&) const = default;

  /// A person of the media page's snapshots; none when a member has the wrong type.
  static std::optional<MediaParticipant> fromJson(const QJsonValue& json, bool local);
};

/// How connecting failed: the media connection, the signalling connection, or anything else.
class MediaError : public std::exception
{
public:
  enum class Kind
  {
    Media,
    Signal,
    Other,
  };

  MediaError(Kind kind, QString errorClass, QString reason = {});
  /// The page's error object ({"kind", "class", "reason"}); anything else is Other.
  static MediaError fromJson(const QJsonObject& error);

  Kind kind() const { return kind_; }
  const QString& errorClass() const { return class_; }
  const QString& reason() const { return reason_; }
  /// A media-connection or signalling-connection failure.
  bool isConnectionFailure() const { return kind_ != Kind::Other; }
  /// "<kind> <class>[ <reason>]": what a log may say of it.
  QString describe() const;
  const char* what() const noexcept override { return what_.constData(); }

private:
  Kind kind_;
  QString class_;
  QString reason_;
  QByteArray what_;
};

class MediaRoom : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;

  /// Connects with the media server's address and token. Throws MediaError.
  virtual QCoro::Task<> connect(QString url, QString token) = 0;
  virtual QList<MediaParticipant> remoteParticipants() const = 0;
  /// None before the room connected.
  virtual std::optional<MediaParticipant> localParticipant() const = 0;
  /// Starts playing the call's audio. Throws MediaError.
  virtual QCoro::Task<> startAudio() = 0;
  /// False while the platform blocks playback.
  virtual bool canPlaybackAudio() const = 0;
  /// Throw MediaError.
  virtual QCoro::Task<> setMicrophoneEnabled(bool on) = 0;
  virtual QCoro::Task<> setCameraEnabled(bool on) = 0;
  /// Shares the screen (no screen audio) or stops sharing it. Throws MediaError.
  virtual QCoro::Task<> setScreenShareEnabled(bool on) = 0;
  /// Where the room's media is drawn, has it draw these tiles ({"columns", "tiles"}); a room
  /// drawn nowhere ignores it.
  virtual void showTiles(const QJsonObject& layout) { Q_UNUSED(layout) }
  virtual QCoro::Task<> disconnect() = 0;

signals:
  void changed();
  void disconnected(const QString& reason);
  void audioPlaybackChanged(bool playing);
  void participantConnected();
};

/// Makes the rooms of calls.
class MediaRoomFactory
{
public:
  virtual ~MediaRoomFactory() = default;
  virtual std::unique_ptr<MediaRoom> make() = 0;
};

/// The window's rooms: in its media page (MediaHost), unless a test gives its own.
extern const Provider<MediaRoomFactory> mediaRoomFactoryProvider;

} // namespace quorel
