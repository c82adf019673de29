/*
 * Drives one room in the media page and mirrors its state. Requests go out through command(),
 * which waits for the page's answer and turns a refusal into a MediaError; state comes back
 * through onMessage(), as whole snapshots or single events. The host is held weakly, as it or the
 * room may vanish during a wait. onPageLost() sets gone_ for good, after which commands fail and
 * messages are ignored. The address admitted in connect() is released by disconnect(), or else by
 * the destructor.
 */
#include "features/calls/web_media_room.h"

#include "base/log.h"
#include "platform/web/media_host.h"
#include "platform/web/web_rules.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace quorel {

WebMediaRoom::WebMediaRoom(MediaHost* host, QObject* parent)
    : MediaRoom(parent)
    , host_(host)
{
  // Without a host the object still exists, but command() throws "PageGone".
  if (!host)
    return;
  id_ = host->openRoom();
  QObject::connect(host, &MediaHost::roomMessage, this, &WebMediaRoom::onMessage);
  QObject::connect(host, &MediaHost::pageLost, this, &WebMediaRoom::onPageLost);
  // The account's host went: so did this room's media.
  QObject::connect(host, &QObject::destroyed, this, &WebMediaRoom::onPageLost);
}

WebMediaRoom::~WebMediaRoom()
{
  // Covers a room destroyed without disconnect(), which empties admitted_ after its own release,
  // so the address is not released twice.
  if (host_ && !admitted_.isEmpty())
    host_->release(admitted_);
}

QCoro::Task<> WebMediaRoom::command(MediaCommand command)
{
  // Taken before the wait, because the room can be deleted while the page answers. Members may be
  // touched afterwards only if this pointer still holds.
  QPointer<WebMediaRoom> self(this);
  if (gone_ || !host_)
    throw MediaError(MediaError::Kind::Other, u"PageGone"_s);
  command.room = id_;
  // Named before the wait (GCC 12 may destroy a temporary of a co_await expression twice).
  QCoro::Task<MediaReply> sent = host_->send(std::move(command));
  const MediaReply reply = co_await std::move(sent);
  if (!self)
    throw MediaError(MediaError::Kind::Other, u"RoomGone"_s);
  if (!reply.ok)
    throw MediaError::fromJson(reply.message.value(u"error").toObject());
  // The answer may carry the playback state; when it is absent or not a boolean, the last known
  // value stays.
  const QJsonValue canPlay = reply.message.value(u"canPlay");
  if (canPlay.isBool())
    canPlay_ = canPlay.toBool();
}

QCoro::Task<> WebMediaRoom::connect(QString url, QString token)
{
  QPointer<WebMediaRoom> self(this);
  const QUrl address(url);
  // Nothing but the media server's web addresses reaches the page.
  if (!web::isCallAddress(address))
    throw MediaError(MediaError::Kind::Other, u"UnusableAddress"_s);
  // Admitted before the command is sent, because the page needs the address to connect. admitted_
  // records what is still to be released, so it stays set when the connect fails.
  if (host_ && admitted_.isEmpty()) {
    admitted_ = address;
    host_->admit(address);
  }
  QCoro::Task<> sent =
      command({.op = MediaCommand::Op::Connect, .url = std::move(url), .token = std::move(token)});
  co_await std::move(sent);
  // The page can be lost before this line runs. onPageLost() has then already finished, and
  // setting true regardless would leave a dead room marked as connected.
  if (self)
    connected_ = !gone_;
}

QCoro::Task<> WebMediaRoom::startAudio()
{
  QCoro::Task<> sent = command({.op = MediaCommand::Op::StartAudio});
  co_await std::move(sent);
}

QCoro::Task<> WebMediaRoom::setMicrophoneEnabled(bool on)
{
  QCoro::Task<> sent = command({.op = MediaCommand::Op::Microphone, .on = on});
  co_await std::move(sent);
}

QCoro::Task<> WebMediaRoom::setCameraEnabled(bool on)
{
  QCoro::Task<> sent = command({.op = MediaCommand::Op::Camera, .on = on});
  co_await std::move(sent);
}

QCoro::Task<> WebMediaRoom::setScreenShareEnabled(bool on)
{
  QCoro::Task<> sent = command({.op = MediaCommand::Op::Screen, .on = on});
  co_await std::move(sent);
}

void WebMediaRoom::showTiles(const QJsonObject& layout)
{
  if (host_ && !gone_)
    host_->showTiles(id_, layout);
}

QCoro::Task<> WebMediaRoom::disconnect()
{
  QPointer<WebMediaRoom> self(this);
  // Cleared before the wait, so that a "disconnected" event or the loss of the page in the
  // meantime does not emit `disconnected` for an end requested here.
  connected_ = false;
  if (host_ && !gone_) {
    try {
      QCoro::Task<> sent = command({.op = MediaCommand::Op::Disconnect});
      co_await std::move(sent);
    } catch (const MediaError&) {
      // Gone or not, the room is over.
    }
  }
  // Reached whether the page agreed, failed or was gone already. `self` is tested first because
  // command() also throws when the room was deleted during the wait.
  if (self && host_ && !admitted_.isEmpty()) {
    host_->release(admitted_);
    admitted_.clear();
  }
}

void WebMediaRoom::onMessage(int room, const QJsonObject& message)
{
  // The host's signal carries the id of the room it concerns, and messages for other rooms are
  // passed over.
  if (room != id_ || gone_)
    return;
  if (message.value(u"t").toString() == "snapshot"_L1) {
    takeSnapshot(message);
    return;
  }
  const QString event = message.value(u"event").toString();
  if (event == "disconnected"_L1 && message.value(u"reason").isString()) {
    // The flag is lowered before the signal, so a repeated event emits nothing and a handler
    // already sees the room as not connected.
    const bool was = connected_;
    connected_ = false;
    if (was)
      emit disconnected(message.value(u"reason").toString());
  } else if (event == "playback"_L1 && message.value(u"playing").isBool()) {
    canPlay_ = message.value(u"playing").toBool();
    emit audioPlaybackChanged(canPlay_);
  } else if (event == "participantConnected"_L1) {
    emit participantConnected();
  } else {
    logFailure(u"media page: ", u"a message of the wrong shape was skipped"_s);
  }
}

void WebMediaRoom::takeSnapshot(const QJsonObject& message)
{
  const QJsonValue remote = message.value(u"remote");
  const QJsonValue local = message.value(u"local");
  const QJsonValue canPlay = message.value(u"canPlay");
  // A snapshot is taken whole or not at all. It is read into local variables first, so if the
  // second of three remote entries is malformed, the participants from the previous snapshot all
  // stay.
  bool fits = remote.isArray() && canPlay.isBool();
  QList<MediaParticipant> people;
  if (fits) {
    const QJsonArray list = remote.toArray();
    people.reserve(list.size());
    for (const QJsonValue entry : list) {
      std::optional<MediaParticipant> p = MediaParticipant::fromJson(entry, false);
      if (!p) {
        fits = false;
        break;
      }
      people.append(std::move(*p));
    }
  }
  std::optional<MediaParticipant> me;
  // A null or missing `local` is valid and leaves no local participant; one that is present but
  // unreadable rejects the snapshot.
  if (fits && !local.isNull() && !local.isUndefined()) {
    me = MediaParticipant::fromJson(local, true);
    fits = me.has_value();
  }
  if (!fits) {
    logFailure(u"media page: ", u"a message of the wrong shape was skipped"_s);
    return;
  }
  remote_ = std::move(people);
  local_ = std::move(me);
  canPlay_ = canPlay.toBool();
  emit changed();
}

void WebMediaRoom::onPageLost()
{
  // The host can report both a lost page and its own destruction; the second report stops here.
  if (gone_)
    return;
  // Set before the signal below, so a handler that calls disconnect() sends no command to the lost
  // page.
  gone_ = true;
  const bool was = connected_;
  connected_ = false;
  remote_.clear();
  local_.reset();
  if (was)
    emit disconnected(QString::fromLatin1(pageLostReason));
}

} // namespace quorel
