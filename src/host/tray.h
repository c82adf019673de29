#pragma once

// The tray item ("quorel/tray") and the launcher badge.
//
// The application sends "setup" (menu titles and tooltip) and "setCount" (the unread count).
// The item appears at the first "setup", and only where the desktop has a tray; from then on
// closing the main window only hides it, as long as the tray is there to bring it back and
// the application is not quitting.

#include "base/method_channel.h"

#include <QObject>
#include <QString>

namespace quorel::host {

class LauncherBadge;

/// The tray item as the desktop shows it.
class TrayView
{
public:
  virtual ~TrayView() = default;
  /// A tray host is running (a status notifier host or a system tray).
  virtual bool available() const = 0;
  /// Shows the item with the application icon. Called once.
  virtual void create() = 0;
  virtual void setToolTip(const QString& text) = 0;
  /// The menu: `openTitle`, a separator, `quitTitle`.
  virtual void setMenu(const QString& openTitle, const QString& quitTitle) = 0;
};

class Tray : public QObject
{
  Q_OBJECT
public:
  Tray(TrayView& view, LauncherBadge& badge, QObject* parent = nullptr);

  /// One call on "quorel/tray":
  ///   "setup"    {"open", "quit", "tooltip"}: titles change only to given strings; the
  ///              tooltip is "Quorel" when not a string; then the item is shown.
  ///   "setCount" {"count"}: an integer, else 0.
  MethodResult handle(const QString& method, const QVariant& argument);

  /// The item exists (shown at least once on a desktop with a tray).
  bool installed() const { return installed_; }
  bool quitting() const { return quitting_; }
  /// The item exists and a tray host shows it: the main window can be brought back.
  bool canBringBack() const;
  /// Closing the main window only hides it.
  bool hidesMainWindowOnClose() const { return canBringBack() && !quitting_; }

  const QString& openTitle() const { return openTitle_; }
  const QString& quitTitle() const { return quitTitle_; }
  /// The tooltip as shown: the application's text, then the count's title (" 7").
  QString toolTip() const { return toolTipText_ + title_; }

  void show(const QString& toolTipText);
  void setCount(qint64 count);
  /// Termination has begun; never undone.
  void setQuitting() { quitting_ = true; }

  /// The menu's entries.
  void openWindow();
  void quit();

  /// The view reports that a tray host appeared or went away.
  void availabilityChanged();

  /// The count as shown: "" below 1, the number up to 999, "999+" from 1000.
  static QString countLabel(qint64 count);

Q_SIGNALS:
  void openWindowRequested();
  void quitRequested();

private:
  void refresh();

  TrayView& view_;
  LauncherBadge& badge_;
  bool installed_ = false;
  bool quitting_ = false;
  /// "setup" came while no tray host was there: the item appears when one does.
  bool waitingForHost_ = false;
  QString openTitle_;
  QString quitTitle_;
  QString toolTipText_;
  QString title_;
};

} // namespace quorel::host
