#pragma once

// The main window's player in the desktop's media controls: the org.mpris.MediaPlayer2
// service on the session bus. Desktops show its track (title, sender, cover, position) and
// route the media keys and their buttons to it.
//
//   publishNowPlaying(scope);   // the main window, before its player is first read
//
// The bus name (org.mpris.MediaPlayer2.quorel, or with ".instance<pid>" when another copy
// holds it) is owned while a track is loaded and given up when the player is cleared, so the
// controls and the media keys go back to other players when nothing plays here. Calls of the
// controls become the player's command words (mpris_mapping.h); Raise brings the window
// forward when the host offers that; Quit is not offered. A cover is written to a private
// file (the runtime folder) that the controls read by its file: URL, and removed again.

#include "audio/mpris_mapping.h"
#include "audio/now_playing.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorel {

class MprisPlayerAdaptor;

class MprisNowPlaying : public QObject, public NowPlaying
{
  Q_OBJECT
public:
  /// What the host program offers: whether it can bring the window forward, and doing so.
  struct Host
  {
    std::function<bool()> canRaise;
    std::function<void()> raise;
  };

  /// `coverFolder`: a private folder for the cover file; without one no cover is shown.
  MprisNowPlaying(QDBusConnection bus, QString coverFolder, Host host, QObject* parent = nullptr);
  ~MprisNowPlaying() override;

  void update(const Info& info) override;
  void clear() override;
  void onCommand(CommandHandler handler) override;
  void progress(std::chrono::microseconds position,
                std::optional<std::chrono::microseconds> duration) override;
  void seeked(std::chrono::microseconds position) override;

  /// The bus name owned now; empty while nothing plays (or before the bus answered).
  const QString& ownedName() const { return ownedName_; }

  // ---- for the bus adaptors ----
  const std::optional<MprisTrack>& track() const { return track_; }
  /// The player interface's properties as last announced.
  const QVariantMap& shown() const { return shown_; }
  /// A method call of the player interface.
  void call(const QString& method, const QVariantList& arguments);
  bool canRaise() const;
  void raise();

signals:
  /// The bus name was taken or given up (ownedName()).
  void ownedNameChanged();

private:
  void show();
  void publish();
  void requestName(const QString& name);
  void releaseName();
  QString placeCover(const QString& dataUri);
  void dropCover();

  QDBusConnection bus_;
  QString coverFolder_;
  Host host_;
  CommandHandler handler_;
  MprisPlayerAdaptor* player_ = nullptr;
  std::optional<MprisTrack> track_;
  QVariantMap shown_;
  bool registered_ = false;
  bool requesting_ = false;
  QString ownedName_;
  QString coverData_;
  QString coverPath_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class Scope;

/// Makes the window's now-playing hooks the session-bus player (the main window only).
void publishNowPlaying(Scope& scope);

} // namespace quorel
