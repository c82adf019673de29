#pragma once

// The window's side of extra windows and of the sockets between windows.
//
//   WindowsIo& io = scope.read(windowsIoProvider);
//   io.openRoomWindow(42);                  // its window, or the one already open, in front
//   co_await io.openMiniAppWindow(launch);  // onto the mini-app window's socket, else a window
//   bool delivered = co_await io.sendToMainWindow(line);
//
// Sockets live in the private runtime folder (privateRuntimeFolder): "quorel-main.sock" (the
// main window), "quorel-miniapps.sock" (the mini-app window) and one
// "quorel-room-<process id>-<n>.sock" per room window (n drawn once per window). Only the
// process holding the instance lock serves the main window's socket. Windows are opened
// through the host's "quorel/multi_window" channel.

#include "base/clock.h"
#include "base/method_channel.h"
#include "base/scope.h"
#include "shell/windows/local_lines.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace quorel {

class WindowsIo : public QObject
{
  Q_OBJECT
public:
  /// `folder` holds the sockets (none work when it is empty); `servesMainSocket` says whether
  /// this process may bind the main window's socket.
  WindowsIo(Clock& clock, MethodChannels& channels, QString folder, bool servesMainSocket,
            QObject* parent = nullptr);
  ~WindowsIo() override;

  const QString& folder() const { return folder_; }
  QString mainSocketPath() const;
  QString miniAppSocketPath() const;
  /// This window's own room-window socket path (the same on every call).
  QString roomSocketPath() const;
  /// Whether `path` names a socket file directly inside the folder.
  bool isOwnSocketPath(const QString& path) const;

  // ---- windows ----
  /// Brings the extra window made with `argument` to the front, or creates it. False (and a
  /// "window: " line logged) when the host could not do it.
  bool openWindow(const QString& argument);
  /// Opens the room's window on the next turn of the event loop and returns at once.
  void openRoomWindow(qint64 roomId);
  /// Hands the launch to the mini-app window; when none listens, opens one with it. False
  /// when neither could be done.
  QCoro::Task<bool> openMiniAppWindow(QString launchJson);
  /// Asks the host to close this window.
  void closeOwnWindow();

  // ---- lines ----
  QCoro::Task<bool> sendToMainWindow(QByteArray line);
  QCoro::Task<bool> sendToRoomWindow(QString path, QByteArray line);
  /// Sends without waiting; `done` (may be empty) gets the outcome unless this goes first.
  void post(const QString& path, const QByteArray& line, std::function<void(bool)> done);

  /// Binds the main window's socket (only in the process holding the instance lock). False
  /// when nothing listens; a failure is logged with "main window socket: ".
  bool listenFromRoomWindows(LocalLineServer::Handler handler);
  /// Binds the mini-app window's socket; a failure is logged with "mini app window: ".
  bool listenMiniAppLaunches(LocalLineServer::Handler handler);
  /// Binds this window's room socket: its path, or none (logged with "room window socket: ").
  std::optional<QString> listenAsRoomWindow(LocalLineServer::Handler handler);

private:
  bool listenAt(const QString& path, LocalLineServer::Handler handler, QStringView area);
  QCoro::Task<bool> send(QString path, QByteArray line);

  Clock& clock_;
  MethodChannels& channels_;
  QString folder_;
  bool servesMainSocket_ = false;
  quint32 roomSocketNumber_ = 0;
  std::vector<std::unique_ptr<LocalLineServer>> servers_;
};

/// The window's sockets and extra windows: the private runtime folder, the main socket only
/// in the lock holder. Tests override it with a folder of their own.
std::unique_ptr<WindowsIo> makeWindowsIo(Scope& scope);
extern const Provider<WindowsIo> windowsIoProvider;

} // namespace quorel
