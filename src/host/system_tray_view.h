#pragma once

// The tray item on the desktop: a QSystemTrayIcon (a StatusNotifierItem where the desktop has
// a status notifier host, else an icon in the X11 system tray).

#include "host/tray.h"

#include <QIcon>
#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace quorel::host {

class SystemTrayView : public QObject, public TrayView
{
  Q_OBJECT
public:
  explicit SystemTrayView(QIcon icon, QObject* parent = nullptr);
  ~SystemTrayView() override;

  /// Connects the menu, a click on the icon and changes of the tray host to `tray`.
  void attach(Tray& tray);

  bool available() const override;
  void create() override;
  void setToolTip(const QString& text) override;
  void setMenu(const QString& openTitle, const QString& quitTitle) override;

private:
  void hostChanged();

  QIcon icon_;
  Tray* tray_ = nullptr;
  std::unique_ptr<QMenu> menu_;
  QAction* open_ = nullptr;
  QAction* quit_ = nullptr;
  std::unique_ptr<QSystemTrayIcon> item_;
  QTimer* poll_ = nullptr;
  bool lastAvailable_ = false;
};

} // namespace quorel::host
