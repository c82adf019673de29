#pragma once

// CallController (`callControllerProvider`): the one room call of a window.
//
//   CallController& call = scope.read(callControllerProvider);
//   call.start(roomId, /*ring=*/true, /*video=*/false);   // the call page, each time it opens
//   if (const std::optional<CallState>& s = call.state()) ... // none while there is no call
//   connect(&call, &CallController::changed, ...);          // the state or the participants
//   connect(&call, &CallController::ended, ...);            // the media connection was lost
//   call.hangUp();
//
// start() asks the chat server to join (POST /rooms/<id>/call, ringing the others when `ring`
// with ringback for at most 60 s), keeps the call alive every 30 s (/call/ping), connects the
// room on the media server with the address and token the server gave, then plays the call's
// audio and turns the microphone and, for a video call, the camera on (never in a listen-only
// call). A failure leaves the state with its `error` ("closed" when the server's code is
// "calls_closed", "network" when the media or signalling connection failed, "failed"
// otherwise) and the room in place until hangUp(), which always tells the server
// (/call/end, not waited for). A start for the room of the current call does nothing; one for
// another room ends the current call first. The media server dropping the connection clears
// the state and says `ended`: movedElsewhere when the same user joined elsewhere, else
// disconnected; hangUp() says nothing.
//
// Each step after an await goes on only while its room is still the current one (a newer
// start or a hang-up replaced it), so an older start never touches a newer call. The window's
// call room (`callProvider`, WindowCall) follows the state: its room, 0 without a call.

#include "base/clock.h"
#include "base/scope.h"
#include "features/calls/media_room.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace quorel {

class Sounds;
class WindowCall;

/// A room call as it stands; a new one replaces the old on every change.
struct CallState
{
  qint64 roomId = 0;
  bool connected = false;
  bool mic = true;
  bool camera = false;
  bool screen = false;
  bool listenOnly = false;
  bool audioBlocked = false;
  /// "closed", "network" or "failed"; none while the call has not failed.
  std::optional<QString> error{};
  /// When the media connection came up (local time).
  std::optional<QDateTime> since{};

  /// The fields a copy may change; each one not given keeps its value (so `error` and
  /// `since` are set, never cleared, by a copy).
  struct Changes
  {
    std::optional<bool> connected{};
    std::optional<bool> mic{};
    std::optional<bool> camera{};
    std::optional<bool> screen{};
    std::optional<bool> listenOnly{};
    std::optional<bool> audioBlocked{};
    std::optional<QString> error{};
    std::optional<QDateTime> since{};
  };
  CallState copyWith(const Changes& changes) const;

  bool operator==(const CallState&) const = default;
};

/// Why a call ended without a hang-up.
enum class CallEnd
{
  /// The same user joined the call elsewhere (another device or another running copy).
  movedElsewhere,
  /// Any other loss of the media connection.
  disconnected,
};
/// "CallEnd.movedElsewhere", "CallEnd.disconnected".
QString callEndText(CallEnd end);

class CallController : public QObject
{
  Q_OBJECT
public:
  static constexpr int keepAliveMs = 30'000;
  static constexpr int ringbackLimitMs = 60'000;
  /// More other cameras than this, and the user's own camera is refused.
  static constexpr int maxOtherCameras = 4;
  /// The media server's reason when the same user joined elsewhere.
  static constexpr const char* duplicateIdentity = "DUPLICATE_IDENTITY";

  CallController(Scope& scope, Clock& clock, Sounds& sounds, MediaRoomFactory& rooms,
                 WindowCall& windowCall, QObject* parent = nullptr);
  /// Releases the room, its timers and tones; tells the server nothing.
  ~CallController() override;

  const std::optional<CallState>& state() const { return state_; }

  QCoro::Task<> start(qint64 roomId, bool ring, bool video);
  QCoro::Task<> hangUp();
  QCoro::Task<> setMic(bool on);
  /// False when the camera was refused (listen-only, or too many other cameras).
  QCoro::Task<bool> setCamera(bool on);
  /// Records only that the screen is shared (the call page shares it).
  void setScreen(bool on);
  /// Switches the room's screen share (without screen audio) and records it with setScreen;
  /// a failure records it as off. Nothing without a room or before the room connected.
  QCoro::Task<> shareScreen(bool on);
  /// Has the room's page draw the call's tiles (calls::tilesLayout); nothing without a room.
  void showTiles(const QJsonObject& layout);
  /// Asks again to play the call's audio.
  QCoro::Task<> enableAudio();

  /// The local participant first (once connected), then the others in the order they became
  /// known; empty without a room.
  QList<MediaParticipant> participants() const;
  /// Others that show a camera (a screen share or a muted camera does not count).
  int otherCameras() const;
  /// The ringback tone plays for this call.
  bool ringingBack() const { return ringback_; }

signals:
  /// The state changed, or the room's participants did.
  void changed();
  void ended(quorel::CallEnd end);

private:
  bool isCurrent(quint64 serial) const { return room_ && serial_ == serial; }
  /// Awaits a switch of one of the user's own tracks: whether it is on afterwards (off when
  /// the switch failed), or none when the call it was asked in is over or the controller went.
  QCoro::Task<std::optional<bool>> switchOwn(QCoro::Task<> switching, bool on);
  void setState(std::optional<CallState> state);
  void patch(const CallState::Changes& changes);
  void teardown();
  void stopRingback();
  void onDisconnected(quint64 serial, const QString& reason);
  void sendEnd(qint64 roomId);
  void sendPing(qint64 roomId);

  Scope& scope_;
  Clock& clock_;
  Sounds& sounds_;
  MediaRoomFactory& rooms_;
  QPointer<WindowCall> windowCall_;
  std::optional<CallState> state_;
  std::unique_ptr<MediaRoom> room_;
  /// Tells the rooms of starts apart: each new room gets the next one.
  quint64 serial_ = 0;
  std::unique_ptr<ClockTimer> keepAlive_;
  QList<QMetaObject::Connection> subscription_;
  bool ringback_ = false;
  std::unique_ptr<ClockTimer> ringbackTimer_;
};

extern const Provider<CallController> callControllerProvider;

} // namespace quorel
