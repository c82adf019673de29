#pragma once

// The open mini apps of one window: their sessions in opening order, the one in front, whether
// the set is minimised or full screen, and where the floating panel stands. Every operation
// replaces the whole value once (`changed` once); full screen is followed by the native window
// through the window calls, and the host leaving full screen is followed back without a call.
//
//   MiniAppsNotifier& apps = scope.read(miniAppsProvider);
//   std::shared_ptr<MiniAppSession> session = apps.open(launch); // same bot and address: reused
//   apps.setFullscreen(true);                                     // the window follows
//   apps.state().current();                                       // the session in front

#include "base/scope.h"
#include "features/miniapps/mini_app_session.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <memory>
#include <optional>

namespace quorel {

class WindowCalls;

/// The open mini apps of a window, as one value.
struct MiniApps
{
  /// Open sessions, oldest first.
  QList<std::shared_ptr<MiniAppSession>> apps;
  /// The id of the session in front.
  std::optional<qint64> active;
  /// Hidden behind the minimised bar.
  bool minimized = false;
  /// The apps take the whole window, and the window is full screen.
  bool fullscreen = false;
  /// The floating panel's place in logical pixels; none until it was first moved or resized.
  std::optional<QRectF> frame;

  /// The session whose id is `active`; the last one when none is; null without sessions.
  std::shared_ptr<MiniAppSession> current() const;
  /// The position of the session numbered `id` in `apps`, or -1.
  qsizetype indexOf(qint64 id) const;
};

class MiniAppsNotifier : public QObject
{
  Q_OBJECT
public:
  /// Starts with no apps and follows the host leaving full screen from now on.
  MiniAppsNotifier(Scope& scope, WindowCalls& window, QObject* parent = nullptr);

  const MiniApps& state() const { return state_; }

  /// Brings the session of the same bot and exactly the same address to the front (the rest
  /// of `launch` is not applied), or appends a new one; either way un-minimised. Returns it.
  std::shared_ptr<MiniAppSession> open(const MiniAppLaunch& launch);
  /// Removes `session`: the one that followed it (or the new last) takes its place in front.
  /// Closing the last one leaves full screen and starts over, keeping the panel's frame. A
  /// session not in the list changes nothing.
  void close(const MiniAppSession& session);
  /// Hides the set, leaving full screen first.
  void minimize();
  /// `session` in front, un-minimised.
  void show(const MiniAppSession& session);
  /// The panel's frame, as given (the caller fits it into the window).
  void setFrame(const QRectF& frame);
  /// Full screen on or off, un-minimised, and the window asked to follow; nothing when it
  /// already is so.
  void setFullscreen(bool on);
  /// The same value again, so that watchers read titles and labels anew.
  void retitle();

signals:
  void changed();

private:
  void replace(MiniApps next);
  void hostLeftFullscreen();

  QPointer<Scope> scope_;
  QPointer<WindowCalls> window_;
  MiniApps state_;
};

/// The open mini apps of this window.
extern const Provider<MiniAppsNotifier> miniAppsProvider;

} // namespace quorel
