#pragma once

// The program's one watch on whether it has gone to the background (see away_rule.h for when):
// its windows, the platform's application state, and what the desktop says of the screen and
// of sleep. After going away it comes back once a window of the program is on screen and
// active again.
//
//   AwayWatch& away = AwayWatch::instance();
//   away.watchWindow(rootWindow);        // every window of the program, as it is made
//   away.listen(desktopSignals);         // the host: the desktop's D-Bus signals
//   connect(&away, &AwayWatch::wentAway, repo, &ChatRepository::relock);
//   connect(&away, &AwayWatch::cameBack, lock, &ScreenLock::cameBack);
//
// Windows are judged once a change has settled (on the next turn of the event loop), so a
// window hidden while another one is shown in the same turn does not count as away. The other
// sources count at once.

#include "features/away/away_rule.h"

#include <QObject>
#include <QPointer>

namespace quorel {

class DesktopSignals;

class AwayWatch : public QObject
{
  Q_OBJECT
public:
  explicit AwayWatch(QObject* parent = nullptr);

  /// The program's watch: made on first use, it lives as long as the application object.
  static AwayWatch& instance();

  /// Counts `window` among the program's windows until it is destroyed.
  void watchWindow(QWindow* window);
  /// Hears `desktop` as well, for as long as it lives.
  void listen(DesktopSignals& desktop);

  /// How the watched windows stood when last judged.
  QList<QWindow::Visibility> windows() const { return judged_; }

signals:
  /// The application has just gone to the background.
  void wentAway();
  /// After wentAway(): a window of the program is on screen and active again.
  void cameBack();

private:
  void consider(const AwayChange& change);
  void lookBack();
  void windowsChanged();
  void judgeWindows();

  QList<QPointer<QWindow>> windows_;
  QList<QWindow::Visibility> judged_;
  bool judging_ = false;
  bool away_ = false;
};

} // namespace quorel
