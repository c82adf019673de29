#pragma once

// Rooms of the media server that a test steers by hand, and tones it counts.
//
//   auto& rooms = w.scope.override(mediaRoomFactoryProvider, std::make_unique<FakeRooms>());
//   rooms.setUp = [](FakeMediaRoom& r) { r.holdConnect(); };   // each new room
//   ... start a call ...
//   rooms.last()->finishConnect();                              // or failConnect(error)
//
// A room records what it was asked (connects, microphone and camera switches, disconnects).
// An operation that is held waits until the test finishes it; a room deleted meanwhile makes it
// fail. Rooms are never deleted by the factory: `made` keeps track of them while they live.

#include "audio/sounds.h"
#include "base/shared_result.h"
#include "features/calls/media_room.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace quorel::test {

class FakeMediaRoom final : public MediaRoom
{
  Q_OBJECT
public:
  using Gate = std::shared_ptr<SharedResult<void>>;

  // ---- what it was asked ----
  QStringList connects; // "url token"
  /// Where the connects of every room go too (the factory's).
  QStringList* allConnects = nullptr;
  int* allDisconnects = nullptr;
  QList<bool> microphone;
  QList<bool> camera;
  QList<bool> screen;
  /// Every layout the page was given to draw.
  QList<QJsonObject> layouts;
  int audioStarts = 0;
  int disconnects = 0;

  // ---- how it answers ----
  std::optional<MediaError> connectError;
  bool audioFails = false;
  bool microphoneFails = false;
  bool cameraFails = false;
  bool screenFails = false;
  bool canPlay = true;
  QList<MediaParticipant> remote;

  void holdConnect() { connectGate_ = std::make_shared<SharedResult<void>>(); }
  void holdMicrophone() { microphoneGate_ = std::make_shared<SharedResult<void>>(); }
  void holdCamera() { cameraGate_ = std::make_shared<SharedResult<void>>(); }
  void finishConnect() { open(connectGate_); }
  /// The gates, for a test that finishes them after the room went (as a library may).
  Gate microphoneGate() const { return microphoneGate_; }
  Gate cameraGate() const { return cameraGate_; }
  static void open(Gate gate)
  {
    if (gate)
      gate->setValue();
  }
  bool connected() const { return connected_; }
  bool isDisconnected() const { return disconnects > 0; }

  /// A participant joins (the room's change and its event).
  void join(const MediaParticipant& p)
  {
    remote.append(p);
    emit changed();
    emit participantConnected();
  }
  void drop(const QString& reason)
  {
    connected_ = false;
    emit disconnected(reason);
  }

  QCoro::Task<> connect(QString url, QString token) override
  {
    QPointer<FakeMediaRoom> self(this);
    connects << url + u' ' + token;
    if (allConnects)
      *allConnects << url + u' ' + token;
    const std::optional<MediaError> error = connectError;
    QCoro::Task<> held = wait(connectGate_); // named (GCC 12)
    co_await std::move(held);
    if (!self)
      throw MediaError(MediaError::Kind::Other, QStringLiteral("RoomGone"));
    if (error)
      throw *error;
    connected_ = true;
  }
  QList<MediaParticipant> remoteParticipants() const override { return remote; }
  std::optional<MediaParticipant> localParticipant() const override
  {
    if (!connected_)
      return std::nullopt;
    return MediaParticipant{
        .identity = QStringLiteral("me"), .name = QStringLiteral("Me"), .local = true};
  }
  QCoro::Task<> startAudio() override
  {
    ++audioStarts;
    if (audioFails)
      throw MediaError(MediaError::Kind::Other, QStringLiteral("NotAllowedError"));
    co_return;
  }
  bool canPlaybackAudio() const override { return canPlay; }
  // A switch may complete after its room went: nothing of the room is touched then.
  QCoro::Task<> setMicrophoneEnabled(bool on) override
  {
    microphone << on;
    const bool fails = microphoneFails;
    QCoro::Task<> held = wait(microphoneGate_); // named (GCC 12)
    co_await std::move(held);
    if (fails)
      throw MediaError(MediaError::Kind::Other, QStringLiteral("NotAllowedError"));
  }
  QCoro::Task<> setCameraEnabled(bool on) override
  {
    camera << on;
    const bool fails = cameraFails;
    QCoro::Task<> held = wait(cameraGate_); // named (GCC 12)
    co_await std::move(held);
    if (fails)
      throw MediaError(MediaError::Kind::Other, QStringLiteral("NotAllowedError"));
  }
  QCoro::Task<> setScreenShareEnabled(bool on) override
  {
    screen << on;
    if (screenFails)
      throw MediaError(MediaError::Kind::Other, QStringLiteral("NotAllowedError"));
    co_return;
  }
  void showTiles(const QJsonObject& layout) override { layouts << layout; }
  QCoro::Task<> disconnect() override
  {
    ++disconnects;
    if (allDisconnects)
      ++*allDisconnects;
    connected_ = false;
    co_return;
  }

private:
  static QCoro::Task<> wait(Gate gate)
  {
    if (!gate)
      co_return;
    SharedResult<void>::Awaiter waiting{gate};
    co_await waiting;
  }
  bool connected_ = false;
  Gate connectGate_;
  Gate microphoneGate_;
  Gate cameraGate_;
};

class FakeRooms final : public MediaRoomFactory
{
public:
  std::function<void(FakeMediaRoom&)> setUp;
  QList<QPointer<FakeMediaRoom>> made;
  /// The connects of every room, also of rooms that went.
  QStringList connects;
  int disconnects = 0;

  std::unique_ptr<MediaRoom> make() override
  {
    auto room = std::make_unique<FakeMediaRoom>();
    room->allConnects = &connects;
    room->allDisconnects = &disconnects;
    if (setUp)
      setUp(*room);
    made << room.get();
    return room;
  }
  FakeMediaRoom* last() const { return made.isEmpty() ? nullptr : made.last().data(); }
  /// Rooms made and not disconnected (a room deleted after its disconnect does not count).
  int live() const
  {
    int n = 0;
    for (const QPointer<FakeMediaRoom>& r : made)
      n += (r && !r->isDisconnected()) ? 1 : 0;
    return n;
  }
};

/// Counts the tones instead of playing them.
class FakeSounds final : public Sounds
{
  Q_OBJECT
public:
  using Sounds::Sounds;

  int ringbackStarts = 0;
  int ringbackStops = 0;
  bool ringbackPlaying = false;
  int ringStarts = 0;
  int ringStops = 0;
  bool ringPlaying = false;

  void startRing() override
  {
    ++ringStarts;
    ringPlaying = true;
  }
  void stopRing() override
  {
    ++ringStops;
    ringPlaying = false;
  }

  void startRingback() override
  {
    ++ringbackStarts;
    ringbackPlaying = true;
  }
  void stopRingback() override
  {
    ++ringbackStops;
    ringbackPlaying = false;
  }
};

inline MediaParticipant person(const QString& identity, QList<MediaTrack> tracks = {})
{
  return {.identity = identity, .name = identity, .tracks = std::move(tracks)};
}

inline MediaTrack cameraTrack(bool muted = false)
{
  return {.sid = QStringLiteral("TR_cam"),
          .kind = QStringLiteral("video"),
          .source = QStringLiteral("camera"),
          .muted = muted,
          .subscribed = true};
}

inline MediaTrack screenTrack()
{
  return {.sid = QStringLiteral("TR_screen"),
          .kind = QStringLiteral("video"),
          .source = QStringLiteral("screen_share"),
          .subscribed = true};
}

} // namespace quorel::test
