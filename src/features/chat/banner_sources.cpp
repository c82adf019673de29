/*
 * Keeps small per-window state in QObjects that signal their changes, and defines the providers
 * that build them. A setter signals only when its value really changes. The channel lookup answers
 * from memory at once; the first question about a person also starts a coroutine, which stores
 * what it learns and then signals, so the caller asks again on that signal.
 */
#include "features/chat/banner_sources.h"

#include "chat/repository_provider.h"

#include <QCoro/QCoroTask>

namespace quorel {

void WindowCall::setRoomId(qint64 roomId)
{
  if (roomId_ == roomId)
    return;
  roomId_ = roomId;
  emit changed();
}

PeerChannels::PeerChannels(UsersApi* api, ChatRepository* repository, QObject* parent)
    : QObject(parent)
    , api_(api)
    , repository_(repository)
{}

std::optional<ChannelInfo> PeerChannels::channelOf(qint64 peerId)
{
  if (const auto it = known_.constFind(peerId); it != known_.cend())
    return *it;
  if (!api_ || !repository_ || peerId <= 0 || asked_.contains(peerId))
    return std::nullopt;
  // Marked before the request goes out and not unmarked on failure, so repeated questions start no
  // second lookup.
  asked_.insert(peerId);
  // The lambda captures nothing: its closure is gone once channelOf() returns, while parameters
  // live on in the coroutine's frame.
  auto ask = [](QPointer<PeerChannels> self, UsersApi* api, qint64 peer) -> QCoro::Task<> {
    std::optional<ChannelInfo> info;
    try {
      info = co_await api->userChannel(peer, self);
    } catch (const std::exception&) {
      // unknown: the hint stays hidden
    }
    // The object may have been destroyed during the await.
    if (!self)
      co_return;
    if (info)
      self->known_.insert(peer, *info);
    // Emitted after a failure too; channelOf() then still gives nullopt.
    emit self->changed(peer);
  };
  ask(QPointer(this), api_, peerId);
  return std::nullopt;
}

void ClosedChannelHints::close(qint64 peerId)
{
  if (peerId <= 0 || people_.contains(peerId))
    return;
  people_.insert(peerId);
  emit changed();
}

const Provider<WindowCall> callProvider{[](Scope&) { return std::make_unique<WindowCall>(); },
                                        "windowCall"};

const Provider<PeerChannels> peerChannelsProvider{
    [](Scope& s) {
      ChatRepository* repository = s.read(repositoryProvider).get();
      return std::make_unique<PeerChannels>(&s.read(usersApiProvider), repository);
    },
    "peerChannels"};

const Provider<ClosedChannelHints> closedChannelHintsProvider{
    [](Scope&) { return std::make_unique<ClosedChannelHints>(); }, "closedChannelHints"};

} // namespace quorel
