#include "features/calls/call_controller.h"

#include "audio/sounds.h"
#include "base/log.h"
#include "chat/api/calls_api.h"
#include "chat/repository_provider.h"
#include "features/chat/banner_sources.h"
#include "net/api_error.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// What the "call: " line says of a failure: never a message that may carry an address with
/// its token.
QString describeFailure(const std::exception& error)
{
  if (const auto* media = dynamic_cast<const MediaError*>(&error))
    return media->describe();
  if (const auto* api = dynamic_cast<const ApiError*>(&error))
    return api->describe();
  return u"unexpected failure"_s;
}

QString errorOf(const std::exception& error)
{
  if (apiErrorCode(error) == "calls_closed"_L1)
    return u"closed"_s;
  if (const auto* media = dynamic_cast<const MediaError*>(&error);
      media && media->isConnectionFailure())
    return u"network"_s;
  return u"failed"_s;
}

/// Disconnects a room that is no longer the call's and deletes it once that is done.
QCoro::Task<> dispose(std::unique_ptr<MediaRoom> owned)
{
  QPointer<MediaRoom> room(owned.release());
  try {
    QCoro::Task<> leaving = room->disconnect();
    co_await std::move(leaving);
  } catch (...) {
    // Over either way.
  }
  if (room)
    room->deleteLater();
}

/// Stops a timer and lets it go once the event loop is back (it may be the one firing).
void drop(std::unique_ptr<ClockTimer>& timer)
{
  if (!timer)
    return;
  timer->stop();
  timer.release()->deleteLater();
}

} // namespace

CallState CallState::copyWith(const Changes& c) const
{
  CallState next = *this;
  next.connected = c.connected.value_or(connected);
  next.mic = c.mic.value_or(mic);
  next.camera = c.camera.value_or(camera);
  next.screen = c.screen.value_or(screen);
  next.listenOnly = c.listenOnly.value_or(listenOnly);
  next.audioBlocked = c.audioBlocked.value_or(audioBlocked);
  if (c.error)
    next.error = c.error;
  if (c.since)
    next.since = c.since;
  return next;
}

QString callEndText(CallEnd end)
{
  switch (end) {
  case CallEnd::movedElsewhere:
    return u"CallEnd.movedElsewhere"_s;
  case CallEnd::disconnected:
    break;
  }
  return u"CallEnd.disconnected"_s;
}

CallController::CallController(Scope& scope, Clock& clock, Sounds& sounds, MediaRoomFactory& rooms,
                               WindowCall& windowCall, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , clock_(clock)
    , sounds_(sounds)
    , rooms_(rooms)
    , windowCall_(&windowCall)
{}

CallController::~CallController()
{
  teardown();
  if (windowCall_)
    windowCall_->setRoomId(0);
}

void CallController::setState(std::optional<CallState> state)
{
  state_ = std::move(state);
  if (windowCall_)
    windowCall_->setRoomId(state_ ? state_->roomId : 0);
  emit changed();
}

void CallController::patch(const CallState::Changes& changes)
{
  if (state_)
    setState(state_->copyWith(changes));
}

QCoro::Task<> CallController::start(qint64 roomId, bool ring, bool video)
{
  QPointer<CallController> self(this);
  // 1. Back to the call that runs (or failed) in this room.
  if (state_ && state_->roomId == roomId && room_)
    co_return;
  // 2. Another call (or a failed one) ends first.
  if (state_) {
    QCoro::Task<> ending = hangUp();
    co_await std::move(ending);
    if (!self)
      co_return;
  }
  // 3. Signed out: nothing.
  if (!scope_.read(repositoryProvider).get())
    co_return;
  // A start that went past step 2 meanwhile made its own room: it ends before this one
  // begins, so no room is left without a disconnect.
  if (state_) {
    QCoro::Task<> ending = hangUp();
    co_await std::move(ending);
    if (!self)
      co_return;
  }
  // A room the public ids did not know: nothing to ask the server.
  if (roomId <= 0) {
    setState(CallState{.roomId = roomId, .camera = video, .error = u"failed"_s});
    co_return;
  }

  // 4.-5. This call's room, listened to before anything else.
  room_ = rooms_.make();
  const quint64 mine = ++serial_;
  MediaRoom* room = room_.get();
  subscription_ << connect(room, &MediaRoom::changed, this, &CallController::changed);
  subscription_ << connect(room, &MediaRoom::disconnected, this,
                           [this, mine](const QString& reason) { onDisconnected(mine, reason); });
  subscription_ << connect(room, &MediaRoom::audioPlaybackChanged, this,
                           [this, mine](bool playing) {
                             if (isCurrent(mine))
                               patch({.audioBlocked = !playing});
                           });
  subscription_ << connect(room, &MediaRoom::participantConnected, this,
                           &CallController::stopRingback);
  setState(CallState{.roomId = roomId, .mic = true, .camera = video});

  // 6. Ringback while the others are rung, for a minute at most.
  if (ring) {
    ringback_ = true;
    sounds_.startRingback();
    ringbackTimer_ = clock_.createTimer();
    ringbackTimer_->setSingleShot(true);
    connect(ringbackTimer_.get(), &ClockTimer::timeout, this, &CallController::stopRingback);
    ringbackTimer_->start(ringbackLimitMs);
  }

  try {
    // 7. The server's answer, only for a call that is still this one.
    // Each wait's task is named first (GCC 12 may destroy a temporary of a co_await
    // expression twice).
    QCoro::Task<CallJoin> joining =
        scope_.read(callsApiProvider).joinCall(roomId, ring, video, this);
    const CallJoin join = co_await std::move(joining);
    if (!self || !isCurrent(mine))
      co_return;
    // 8.
    if (join.listenOnly)
      patch({.mic = false, .camera = false, .listenOnly = true});
    // 9. Kept alive from here to the teardown; a failed keep-alive changes nothing.
    keepAlive_ = clock_.createTimer();
    connect(keepAlive_.get(), &ClockTimer::timeout, this, [this, roomId] { sendPing(roomId); });
    keepAlive_->start(keepAliveMs);
    // 10.-11.
    QCoro::Task<> connecting = room->connect(join.url, join.token);
    co_await std::move(connecting);
    if (!self || !isCurrent(mine))
      co_return;
    // 12.-13.
    if (!room->remoteParticipants().isEmpty())
      stopRingback();
    patch({.connected = true, .since = clock_.now().toLocalTime()});
    // 14.
    try {
      QCoro::Task<> playing = room->startAudio();
      co_await std::move(playing);
    } catch (const std::exception&) {
      // Blocked playback shows as audioBlocked.
    }
    if (!self || !isCurrent(mine))
      co_return;
    patch({.audioBlocked = !room->canPlaybackAudio()});
    // 15.
    if (state_->listenOnly)
      co_return;
    // 16.
    bool micOn = true;
    try {
      QCoro::Task<> switching = room->setMicrophoneEnabled(true);
      co_await std::move(switching);
    } catch (const std::exception&) {
      micOn = false;
    }
    if (!self || !isCurrent(mine))
      co_return;
    if (!micOn)
      patch({.mic = false});
    // 17. A refusal is silent here: the state shows the camera off.
    if (video) {
      QCoro::Task<bool> camera = setCamera(true);
      co_await std::move(camera);
    }
  } catch (const std::exception& error) {
    if (!self)
      co_return;
    logFailure(u"call: ", describeFailure(error));
    if (!isCurrent(mine))
      co_return;
    stopRingback();
    patch({.error = errorOf(error)});
  }
}

QCoro::Task<> CallController::hangUp()
{
  const std::optional<CallState> was = state_;
  teardown();
  setState(std::nullopt);
  if (was && was->roomId > 0 && scope_.read(repositoryProvider).get())
    sendEnd(was->roomId);
  co_return;
}

void CallController::sendEnd(qint64 roomId)
{
  // Not waited for; it goes out even when the window closes meanwhile.
  [](CallsApi& api, qint64 id) -> QCoro::Task<> {
    try {
      QCoro::Task<> ending = api.endCall(id);
      co_await std::move(ending);
    } catch (const std::exception&) {
      // Nothing to do: the call is over here.
    }
  }(scope_.read(callsApiProvider), roomId);
}

void CallController::sendPing(qint64 roomId)
{
  [](CallsApi& api, qint64 id, QObject* owner) -> QCoro::Task<> {
    try {
      QCoro::Task<> pinging = api.pingCall(id, owner);
      co_await std::move(pinging);
    } catch (const std::exception&) {
      // The next one may get through.
    }
  }(scope_.read(callsApiProvider), roomId, this);
}

QCoro::Task<> CallController::setMic(bool on)
{
  if (!room_ || !room_->localParticipant())
    co_return;
  if (on && state_ && state_->listenOnly)
    co_return;
  QPointer<CallController> self(this);
  const quint64 mine = serial_;
  try {
    QCoro::Task<> switching = room_->setMicrophoneEnabled(on);
    co_await std::move(switching);
  } catch (const std::exception&) {
    // The state shows what was asked for.
  }
  if (!self || !isCurrent(mine))
    co_return;
  patch({.mic = on});
}

QCoro::Task<bool> CallController::setCamera(bool on)
{
  if (!room_ || !room_->localParticipant())
    co_return true;
  if (on) {
    if (state_ && state_->listenOnly)
      co_return false;
    if (otherCameras() > maxOtherCameras) {
      patch({.camera = false});
      co_return false;
    }
  }
  QPointer<CallController> self(this);
  QCoro::Task<std::optional<bool>> switching = switchOwn(room_->setCameraEnabled(on), on);
  const std::optional<bool> value = co_await std::move(switching);
  if (self && value)
    self->patch({.camera = *value});
  co_return true;
}

void CallController::setScreen(bool on)
{
  patch({.screen = on});
}

QCoro::Task<> CallController::shareScreen(bool on)
{
  if (!room_ || !room_->localParticipant())
    co_return;
  QPointer<CallController> self(this);
  QCoro::Task<std::optional<bool>> switching = switchOwn(room_->setScreenShareEnabled(on), on);
  const std::optional<bool> value = co_await std::move(switching);
  if (self && value)
    self->setScreen(*value);
}

QCoro::Task<std::optional<bool>> CallController::switchOwn(QCoro::Task<> switching, bool on)
{
  QPointer<CallController> self(this);
  const quint64 mine = serial_;
  bool value = on;
  try {
    co_await std::move(switching);
  } catch (const std::exception&) {
    value = false;
  }
  if (!self || !self->isCurrent(mine))
    co_return std::nullopt;
  co_return value;
}

void CallController::showTiles(const QJsonObject& layout)
{
  if (room_)
    room_->showTiles(layout);
}

QCoro::Task<> CallController::enableAudio()
{
  if (!room_)
    co_return;
  QPointer<CallController> self(this);
  const quint64 mine = serial_;
  try {
    QCoro::Task<> playing = room_->startAudio();
    co_await std::move(playing);
  } catch (const std::exception&) {
    // Still blocked: the flag below says so.
  }
  if (!self || !isCurrent(mine))
    co_return;
  patch({.audioBlocked = !room_->canPlaybackAudio()});
}

QList<MediaParticipant> CallController::participants() const
{
  QList<MediaParticipant> people;
  if (!room_)
    return people;
  if (std::optional<MediaParticipant> me = room_->localParticipant())
    people.append(std::move(*me));
  people.append(room_->remoteParticipants());
  return people;
}

int CallController::otherCameras() const
{
  if (!room_)
    return 0;
  const QList<MediaParticipant> others = room_->remoteParticipants();
  return int(std::count_if(others.begin(), others.end(),
                           [](const MediaParticipant& p) { return p.showsCamera(); }));
}

void CallController::onDisconnected(quint64 serial, const QString& reason)
{
  if (!isCurrent(serial))
    return;
  teardown();
  setState(std::nullopt);
  emit ended(reason == QLatin1StringView(duplicateIdentity) ? CallEnd::movedElsewhere
                                                            : CallEnd::disconnected);
}

void CallController::teardown()
{
  stopRingback();
  drop(keepAlive_);
  for (const QMetaObject::Connection& c : std::as_const(subscription_))
    disconnect(c);
  subscription_.clear();
  if (room_)
    dispose(std::move(room_));
}

void CallController::stopRingback()
{
  drop(ringbackTimer_);
  if (ringback_) {
    ringback_ = false;
    sounds_.stopRingback();
  }
}

const Provider<CallController> callControllerProvider{
    [](Scope& s) {
      return std::make_unique<CallController>(s, s.read(clockProvider), s.read(soundsProvider),
                                              s.read(mediaRoomFactoryProvider),
                                              s.read(callProvider));
    },
    "callController"};

} // namespace quorel
