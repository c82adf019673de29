#pragma once

// When the application counts as gone to the background: the moment at which chats opened
// with their code ask for it again. A pure rule over one change that the desktop reported:
//
//   goesAway(AwayChange::windows({QWindow::Windowed, QWindow::Hidden},
//                                {QWindow::Minimized, QWindow::Hidden}));     // true
//   goesAway(AwayChange::desktop(AwayChange::Kind::Sleep, false));            // false
//
// - The program's windows (main, room and mini-app windows): it goes away when the last of
//   them that was on screen is minimised or hidden (the tray's hide is a hide) or closes. A
//   window that merely loses the focus to another program stays on screen.
// - The platform's own application state, where it gives one: hidden or suspended. Inactive
//   (no window of the program has the focus) is not away.
// - The screen saver coming on, the login session being locked, the system about to sleep.
//   Their "off" halves (the saver going off, waking up) are not.

#include <QList>
#include <QWindow>

namespace quorel {

struct AwayChange
{
  enum class Kind
  {
    /// A window of the program was shown, minimised, restored, hidden, opened or closed.
    Windows,
    /// The platform's application state changed.
    ApplicationState,
    /// The screen saver came on (`on`) or went off.
    ScreenSaver,
    /// The login session was locked.
    SessionLock,
    /// The system is about to sleep (`on`) or woke up.
    Sleep,
  };

  Kind kind = Kind::Windows;
  /// Windows: every window of the program before and after the change.
  QList<QWindow::Visibility> before;
  QList<QWindow::Visibility> after;
  /// ApplicationState: the new state.
  Qt::ApplicationState state = Qt::ApplicationActive;
  /// ScreenSaver, SessionLock, Sleep: the flag of the desktop's signal.
  bool on = true;

  static AwayChange windows(QList<QWindow::Visibility> before, QList<QWindow::Visibility> after);
  static AwayChange application(Qt::ApplicationState state);
  static AwayChange desktop(Kind kind, bool on);
};

/// True when a window that stands so can be seen: neither hidden nor minimised.
bool onScreen(QWindow::Visibility visibility);

/// True when this change puts the application in the background.
bool goesAway(const AwayChange& change);

} // namespace quorel
