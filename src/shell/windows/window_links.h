#pragma once

// The conversation between the main window and room windows (lines in relay_lines.h).
//
// The main window's root starts it once:
//
//   startMainWindowListener(scope);   // plays what room windows ask, tells them what it plays
//
// a room window's root when it starts:
//
//   startRoomWindowLink(scope);       // binds its socket, says hello, relays its play requests
//
// A room window hands every play request of its AudioController to the main window and shows
// the main window's playback (AudioController::elsewhere). When a request cannot be
// delivered it plays it itself, and so every later one.

#include "audio/audio_controller.h"
#include "base/scope.h"
#include "shell/windows/windows_io.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <optional>

namespace quorel {

/// The main window's side.
class MainWindowLink : public QObject
{
  Q_OBJECT
public:
  MainWindowLink(WindowsIo& io, AudioController& audio, QObject* parent = nullptr);

  /// Listens on the main window's socket (once; later calls give the first answer).
  bool start();
  bool isListening() const { return listening_; }

  /// One line from a room window: a "reply" path inside the sockets' folder is remembered
  /// (and told the current playback), a "play" request is played.
  void handleLine(const QString& line);
  /// The room windows' socket paths, in the order they announced themselves.
  const QStringList& roomWindowSockets() const { return sockets_; }

private:
  void tellRoomWindows();

  WindowsIo& io_;
  AudioController& audio_;
  QStringList sockets_;
  std::optional<QByteArray> lastNow_;
  bool started_ = false;
  bool listening_ = false;
  bool watching_ = false;
};

/// A room window's side.
class RoomWindowLink : public QObject
{
  Q_OBJECT
public:
  RoomWindowLink(WindowsIo& io, AudioController& audio, QObject* parent = nullptr);

  /// Installs the relay, binds the window's socket and says hello (once).
  void start();
  /// The window's socket path; none until bound, and for good when binding failed.
  const std::optional<QString>& replyPath() const { return replyPath_; }
  WindowsIo& io() { return io_; }

  /// One line from the main window: a "now" report is shown.
  void handleLine(const QString& line);

private:
  WindowsIo& io_;
  AudioController& audio_;
  std::optional<QString> replyPath_;
  bool started_ = false;
};

extern const Provider<MainWindowLink> mainWindowLinkProvider;

extern const Provider<RoomWindowLink> roomWindowLinkProvider;

/// The main window's root calls this when it starts: the main window's socket (only in the
/// process holding the instance lock) and its answers to room windows.
MainWindowLink& startMainWindowListener(Scope& scope);
/// A room window's root calls this when it starts (its tray item does nothing from then on).
RoomWindowLink& startRoomWindowLink(Scope& scope);

} // namespace quorel
