#include "features/away/away_rule.h"

#include <algorithm>

namespace quorel {

AwayChange AwayChange::windows(QList<QWindow::Visibility> before, QList<QWindow::Visibility> after)
{
  AwayChange change;
  change.before = std::move(before);
  change.after = std::move(after);
  return change;
}

AwayChange AwayChange::application(Qt::ApplicationState state)
{
  AwayChange change;
  change.kind = Kind::ApplicationState;
  change.state = state;
  return change;
}

AwayChange AwayChange::desktop(Kind kind, bool on)
{
  AwayChange change;
  change.kind = kind;
  change.on = on;
  return change;
}

bool onScreen(QWindow::Visibility visibility)
{
  return visibility != QWindow::Hidden && visibility != QWindow::Minimized;
}

bool goesAway(const AwayChange& change)
{
  switch (change.kind) {
  case AwayChange::Kind::Windows:
    // Away only on the step from something on screen to nothing: windows that were all
    // minimised or hidden already went away when the last of them left the screen.
    return std::ranges::any_of(change.before, onScreen) &&
           std::ranges::none_of(change.after, onScreen);
  case AwayChange::Kind::ApplicationState:
    return change.state == Qt::ApplicationHidden || change.state == Qt::ApplicationSuspended;
  case AwayChange::Kind::ScreenSaver:
  case AwayChange::Kind::SessionLock:
  case AwayChange::Kind::Sleep:
    return change.on;
  }
  return false;
}

} // namespace quorel
