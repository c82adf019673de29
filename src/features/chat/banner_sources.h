#pragma once

// What the chat page's banners follow besides the room row, one of each per window:
//
// - `callProvider`: the call this window is in, reduced to its room (0 while it is in none).
//   The calls subsystem sets it as its calls start and end; the active-call banner hides while
//   this window is in the room's own call.
// - `peerChannelsProvider`: a person's public channel, asked of the server once per person
//   and kept for as long as the account's repository stays the same (a new account or server
//   makes a new one); without a repository, or when the request fails, it knows nothing.
// - `closedChannelHintsProvider`: the people whose channel hint was closed in this window. It
//   lives in memory only, for as long as the window runs.
//
//   PeerChannels& channels = scope.read(peerChannelsProvider);
//   connect(&channels, &PeerChannels::changed, this, [this](qint64 peer) { ... });
//   const std::optional<ChannelInfo> info = channels.channelOf(peerId); // starts the lookup

#include "base/scope.h"
#include "chat/api/users_api.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <optional>

namespace quorel {

class ChatRepository;

class WindowCall : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;

  /// The room whose call this window is in; 0 for none.
  qint64 roomId() const { return roomId_; }
  void setRoomId(qint64 roomId);

signals:
  void changed();

private:
  qint64 roomId_ = 0;
};

class PeerChannels : public QObject
{
  Q_OBJECT
public:
  /// Without `repository` nothing is asked and nothing is known.
  PeerChannels(UsersApi* api, ChatRepository* repository, QObject* parent = nullptr);

  /// The person's channel once the server told it; none before, and on failure. The first
  /// question about a person starts the one lookup.
  std::optional<ChannelInfo> channelOf(qint64 peerId);
  /// Lookups started so far.
  int lookups() const { return int(asked_.size()); }

signals:
  /// The lookup of `peerId` ended.
  void changed(qint64 peerId);

private:
  UsersApi* api_;
  QPointer<ChatRepository> repository_;
  QSet<qint64> asked_;
  QHash<qint64, ChannelInfo> known_;
};

class ClosedChannelHints : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;

  const QSet<qint64>& people() const { return people_; }
  void close(qint64 peerId);

signals:
  void changed();

private:
  QSet<qint64> people_;
};

extern const Provider<WindowCall> callProvider;
extern const Provider<PeerChannels> peerChannelsProvider;
extern const Provider<ClosedChannelHints> closedChannelHintsProvider;

} // namespace quorel
