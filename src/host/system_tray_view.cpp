#include "host/system_tray_view.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel::host {

namespace {
// How often a missing tray host is looked for again (X11 trays announce nothing we hear).
constexpr int kPollMs = 5000;
} // namespace

SystemTrayView::SystemTrayView(QIcon icon, QObject* parent)
    : QObject(parent)
    , icon_(std::move(icon))
    , menu_(std::make_unique<QMenu>())
{
  open_ = menu_->addAction(QString());
  menu_->addSeparator();
  quit_ = menu_->addAction(QString());
  quit_->setShortcut(QKeySequence::Quit);

  // A status notifier host that restarts (a panel crash, a new session of the shell) forgets
  // its items; Qt registers ours again with the new watcher. A host that appears or leaves
  // changes whether the main window may hide to the tray.
  auto* watcher =
      new QDBusServiceWatcher(u"org.kde.StatusNotifierWatcher"_s, QDBusConnection::sessionBus(),
                              QDBusServiceWatcher::WatchForOwnerChange, this);
  connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &SystemTrayView::hostChanged);
  poll_ = new QTimer(this);
  poll_->setInterval(kPollMs);
  connect(poll_, &QTimer::timeout, this, &SystemTrayView::hostChanged);
  lastAvailable_ = available();
  poll_->start();
}

SystemTrayView::~SystemTrayView() = default;

void SystemTrayView::attach(Tray& tray)
{
  tray_ = &tray;
  connect(open_, &QAction::triggered, &tray, &Tray::openWindow);
  connect(quit_, &QAction::triggered, &tray, &Tray::quit);
}

void SystemTrayView::hostChanged()
{
  const bool now = available();
  if (now == lastAvailable_)
    return;
  lastAvailable_ = now;
  if (tray_)
    tray_->availabilityChanged();
}

bool SystemTrayView::available() const
{
  return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayView::create()
{
  if (item_)
    return;
  item_ = std::make_unique<QSystemTrayIcon>(icon_);
  item_->setContextMenu(menu_.get());
  // A click on the icon opens the main window, as the menu's first entry does.
  connect(item_.get(), &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            if (tray_ && reason == QSystemTrayIcon::Trigger)
              tray_->openWindow();
          });
  item_->show();
}

void SystemTrayView::setToolTip(const QString& text)
{
  if (item_)
    item_->setToolTip(text);
}

void SystemTrayView::setMenu(const QString& openTitle, const QString& quitTitle)
{
  open_->setText(openTitle);
  quit_->setText(quitTitle);
}

} // namespace quorel::host
