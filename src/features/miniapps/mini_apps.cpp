/*
 * Keeps a window's open mini apps as one value and changes it by copy, edit and replace, so a
 * listener to changed does not see a half-made state. Full screen runs both ways: operations here
 * store the flag first and then call the window, while an exit reported by the window only updates
 * the flag. With the flag already false when the window is asked to leave, a report of that exit
 * changes nothing more.
 */
#include "features/miniapps/mini_apps.h"

#include "shell/windows/window_calls.h"

#include <algorithm>

namespace quorel {

std::shared_ptr<MiniAppSession> MiniApps::current() const
{
  if (apps.isEmpty())
    return nullptr;
  if (active) {
    if (const qsizetype i = indexOf(*active); i >= 0)
      return apps.at(i);
  }
  // Also the answer when active names an id that is not in the list.
  return apps.constLast();
}

qsizetype MiniApps::indexOf(qint64 id) const
{
  for (qsizetype i = 0; i < apps.size(); ++i) {
    if (apps.at(i)->id() == id)
      return i;
  }
  return -1;
}

MiniAppsNotifier::MiniAppsNotifier(Scope& scope, WindowCalls& window, QObject* parent)
    : QObject(parent)
    , scope_(&scope)
    , window_(&window)
{
  // If the window still holds this callback after the notifier is destroyed, the guarded pointer
  // is null and the call does nothing.
  window.onPlatformFullscreenExit([self = QPointer<MiniAppsNotifier>(this)] {
    if (self)
      self->hostLeftFullscreen();
  });
}

std::shared_ptr<MiniAppSession> MiniAppsNotifier::open(const MiniAppLaunch& launch)
{
  MiniApps next = state_;
  const auto same = std::find_if(next.apps.cbegin(), next.apps.cend(), [&](const auto& session) {
    return session->launch().botId == launch.botId && session->launch().url == launch.url;
  });
  std::shared_ptr<MiniAppSession> session;
  if (same != next.apps.cend()) {
    session = *same;
  } else {
    // Only a new session needs the scope, for its number; a matching one is returned even after
    // the scope has gone.
    if (!scope_ || !scope_->isLive())
      return nullptr;
    session = newMiniAppSession(*scope_, launch);
    next.apps.append(session);
  }
  next.active = session->id();
  next.minimized = false;
  replace(std::move(next));
  return session;
}

void MiniAppsNotifier::close(const MiniAppSession& session)
{
  const qsizetype index = state_.indexOf(session.id());
  if (index < 0)
    return;
  MiniApps next = state_;
  next.apps.removeAt(index);
  if (!next.apps.isEmpty()) {
    // After the removal, index points at the follower. With 5, 7, 9 open, closing 7 while in front
    // gives index 1, session 9; closing 9 gives min(2, 1), session 7. Closing one that is not in
    // front leaves active alone.
    if (next.active == session.id())
      next.active = next.apps.at(std::min(index, next.apps.size() - 1))->id();
    replace(std::move(next));
    return;
  }
  // Read before replace, which resets the flag.
  const bool leaveFullscreen = state_.fullscreen;
  MiniApps fresh;
  fresh.frame = state_.frame;
  replace(std::move(fresh));
  if (leaveFullscreen && window_)
    window_->setPlatformFullscreen(false);
}

void MiniAppsNotifier::minimize()
{
  const bool leaveFullscreen = state_.fullscreen;
  MiniApps next = state_;
  next.fullscreen = false;
  next.minimized = true;
  replace(std::move(next));
  if (leaveFullscreen && window_)
    window_->setPlatformFullscreen(false);
}

void MiniAppsNotifier::show(const MiniAppSession& session)
{
  MiniApps next = state_;
  next.active = session.id();
  next.minimized = false;
  replace(std::move(next));
}

void MiniAppsNotifier::setFrame(const QRectF& frame)
{
  MiniApps next = state_;
  next.frame = frame;
  replace(std::move(next));
}

void MiniAppsNotifier::setFullscreen(bool on)
{
  if (on == state_.fullscreen)
    return;
  MiniApps next = state_;
  next.fullscreen = on;
  next.minimized = false;
  replace(std::move(next));
  if (window_)
    window_->setPlatformFullscreen(on);
}

void MiniAppsNotifier::retitle()
{
  // The argument is taken by value, so state_ is copied before it is assigned to.
  replace(state_);
}

void MiniAppsNotifier::replace(MiniApps next)
{
  state_ = std::move(next);
  emit changed();
}

void MiniAppsNotifier::hostLeftFullscreen()
{
  // The window has already left: following it needs no call back.
  if (!state_.fullscreen)
    return;
  MiniApps next = state_;
  next.fullscreen = false;
  replace(std::move(next));
}

const Provider<MiniAppsNotifier> miniAppsProvider{
    [](Scope& s) { return std::make_unique<MiniAppsNotifier>(s, s.read(windowCallsProvider)); },
    "miniApps"};

} // namespace quorel
