/*
 * Passes window, platform and desktop changes through goesAway and remembers whether the
 * application is away. Window changes are gathered into one queued judgement that compares the
 * last known visibilities with the current ones, while the other sources reach consider()
 * directly. A change that does not mean going away leads to a check for return.
 */
#include "features/away/away_watch.h"

#include "features/away/desktop_signals.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace quorel {

AwayWatch::AwayWatch(QObject* parent)
    : QObject(parent)
{
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(app, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { consider(AwayChange::application(state)); });
  // A window can become active without changing its visibility, so focus changes also check for a
  // return.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(app, &QGuiApplication::focusWindowChanged, this, &AwayWatch::lookBack);
}

AwayWatch& AwayWatch::instance()
{
  // The QPointer turns null when the application object deletes its child, so no dangling watch is
  // returned.
  static QPointer<AwayWatch> watch;
  if (!watch)
    watch = new AwayWatch(QCoreApplication::instance());
  return *watch;
}

void AwayWatch::watchWindow(QWindow* window)
{
  if (!window || windows_.contains(window))
    return;
  windows_.append(window);
  connect(window, &QWindow::visibilityChanged, this, &AwayWatch::windowsChanged);
  connect(window, &QObject::destroyed, this, &AwayWatch::windowsChanged);
  windowsChanged();
}

void AwayWatch::listen(DesktopSignals& desktop)
{
  using Kind = AwayChange::Kind;
  connect(&desktop, &DesktopSignals::screenSaverChanged, this,
          [this](bool active) { consider(AwayChange::desktop(Kind::ScreenSaver, active)); });
  connect(&desktop, &DesktopSignals::sessionLocked, this,
          [this] { consider(AwayChange::desktop(Kind::SessionLock, true)); });
  connect(&desktop, &DesktopSignals::sleepChanged, this,
          [this](bool sleeping) { consider(AwayChange::desktop(Kind::Sleep, sleeping)); });
}

void AwayWatch::consider(const AwayChange& change)
{
  // wentAway is emitted for every such change, even when already away: a lock followed by sleep
  // emits it twice. cameBack follows once.
  if (goesAway(change)) {
    away_ = true;
    emit wentAway();
    return;
  }
  lookBack();
}

void AwayWatch::lookBack()
{
  if (!away_)
    return;
  for (const QPointer<QWindow>& window : std::as_const(windows_)) {
    if (window && onScreen(window->visibility()) && window->isActive()) {
      away_ = false;
      emit cameBack();
      return;
    }
  }
}

void AwayWatch::windowsChanged()
{
  if (judging_)
    return;
  // Further changes before the queued call runs share that one judgement.
  judging_ = true;
  QMetaObject::invokeMethod(this, &AwayWatch::judgeWindows, Qt::QueuedConnection);
}

void AwayWatch::judgeWindows()
{
  judging_ = false;
  // A destroyed window drops out here but still stands in judged_, so closing the last visible one
  // compares {Windowed} with an empty list and counts as away.
  windows_.removeIf([](const QPointer<QWindow>& window) { return window.isNull(); });
  QList<QWindow::Visibility> now;
  now.reserve(windows_.size());
  for (const QPointer<QWindow>& window : std::as_const(windows_))
    now.append(window->visibility());
  AwayChange change = AwayChange::windows(judged_, now);
  // Stored before consider() emits, so that a slot calling windows() sees the new state.
  judged_ = std::move(now);
  consider(change);
}

} // namespace quorel
