#pragma once

// WebMediaRoom: a call's room in the window's media page (MediaHost), made by the default
// mediaRoomFactoryProvider.
//
// Each command goes to the page and waits for its answer; the page's snapshots of the room
// are kept as the participants, its events become the room's signals. A room whose page went
// away (its renderer ended, or the account's host was replaced) has lost its media: a
// connected one says `disconnected` with the reason "RENDERER_GONE", and every later command
// fails. connect() refuses any address that is not ws, wss, http or https before it reaches
// the page, and admits the address's host to the page's requests until disconnect().

#include "features/calls/media_room.h"
#include "platform/web/media_host.h"

#include <QPointer>
#include <QUrl>

namespace quorel {

class WebMediaRoom final : public MediaRoom
{
  Q_OBJECT
public:
  /// The reason of a disconnect because the page went away.
  static constexpr const char* pageLostReason = "RENDERER_GONE";

  explicit WebMediaRoom(MediaHost* host, QObject* parent = nullptr);
  ~WebMediaRoom() override;

  QCoro::Task<> connect(QString url, QString token) override;
  QList<MediaParticipant> remoteParticipants() const override { return remote_; }
  std::optional<MediaParticipant> localParticipant() const override { return local_; }
  QCoro::Task<> startAudio() override;
  bool canPlaybackAudio() const override { return canPlay_; }
  QCoro::Task<> setMicrophoneEnabled(bool on) override;
  QCoro::Task<> setCameraEnabled(bool on) override;
  QCoro::Task<> setScreenShareEnabled(bool on) override;
  void showTiles(const QJsonObject& layout) override;
  QCoro::Task<> disconnect() override;

  /// The room's id in its page.
  int pageRoom() const { return id_; }

private:
  void onMessage(int room, const QJsonObject& message);
  void onPageLost();
  void takeSnapshot(const QJsonObject& message);
  QCoro::Task<> command(MediaCommand command);

  QPointer<MediaHost> host_;
  int id_ = 0;
  bool connected_ = false;
  bool gone_ = false;
  bool canPlay_ = true;
  QUrl admitted_;
  QList<MediaParticipant> remote_;
  std::optional<MediaParticipant> local_;
};

} // namespace quorel
