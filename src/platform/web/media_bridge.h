#pragma once

// MediaBridge: the one object the media page sees over its web channel ("quorelMedia").
//
// The application steers the page through the signals below (the page connects to them);
// the page answers with post(origin, key, message), a JSON object per message (the channel
// reads it once, with the call itself). The token of a
// call crosses only as an argument of connectRoom: it is never part of an address, a stored
// value or a log line.
//
// Everything the channel publishes of this object is what the page may use, so it has no
// properties and no other methods: what arrives goes to the receiver the host set.

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <functional>

namespace quorel {

class MediaBridge : public QObject
{
  Q_OBJECT
public:
  /// The name the bridge has on the page's channel.
  static constexpr const char* channelName = "quorelMedia";

  using Receiver =
      std::function<void(const QString& origin, const QString& key, const QJsonValue& message)>;

  explicit MediaBridge(Receiver receiver, QObject* parent = nullptr);

  /// A message of the page: its origin, the key it was loaded with and a JSON object (any
  /// other value is of the wrong shape).
  Q_INVOKABLE void post(const QString& origin, const QString& key, const QJsonValue& message);

signals:
  // Commands to the page. Each names the page's room and the request the page answers.
  void connectRoom(int room, int request, const QString& url, const QString& token);
  void startAudio(int room, int request);
  void setMicrophone(int room, int request, bool on);
  void setCamera(int room, int request, bool on);
  /// Shares the screen without its sound, or stops sharing it.
  void setScreenShare(int room, int request, bool on);
  /// Draws the room's tiles ({"columns", "tiles"}) in the page; not answered.
  void showTiles(int room, const QJsonObject& layout);
  /// Disconnects the room and forgets it; answered also when the page knows no such room.
  void disconnectRoom(int room, int request);
  /// A command to one of the page's phone agents ({"op", ...}: start with the settings, stop,
  /// call, answer, terminate, dtmf, hold, mute); not answered: the agent reports what follows.
  void phone(int agent, const QJsonObject& command);

private:
  Receiver receiver_;
};

} // namespace quorel
