#include "host/host.h"

#include "base/method_channel.h"
#include "base/scope.h"
#include "features/away/away_watch.h"
#include "features/away/desktop_signals.h"
#include "host/clipboard_read.h"
#include "host/host_ids.h"
#include "host/system_tray_view.h"
#include "host/window_control.h"
#include "host/window_geometry.h"
#include "shell/qml/app_main.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QIcon>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel::host {

struct Host::Extra
{
  qint64 id = 0;
  QString argument;
  std::unique_ptr<AppWindow> window;
};

QIcon applicationIcon()
{
  return QIcon(u":/quorel/host/app.quorel.Quorel.svg"_s);
}

namespace {

// Windows of the host: a frame change is written this long after the last one.
constexpr int kSaveFrameDelayMs = 400;

QList<QRect> screenAreas()
{
  QList<QRect> areas;
  for (QScreen* screen : QGuiApplication::screens())
    areas.append(screen->availableGeometry());
  return areas;
}

} // namespace

Host::Host(HostOptions options, QObject* parent)
    : QObject(parent)
    , options_(std::move(options))
{
  Q_ASSERT(options_.settings);
  QGuiApplication::setWindowIcon(applicationIcon());
  if (!options_.trayView) {
    auto view = std::make_unique<SystemTrayView>(applicationIcon());
    options_.trayView = view.get();
    ownTrayView_ = std::move(view);
  }
  if (!options_.badge) {
    ownBadge_ = std::make_unique<DBusLauncherBadge>(QDBusConnection::sessionBus(), kDesktopId);
    options_.badge = ownBadge_.get();
  }
  // Chats opened with their code lock again when the screen locks or the system sleeps.
  if (!options_.desktopSignals) {
    ownDesktopSignals_ = std::make_unique<DBusDesktopSignals>(QDBusConnection::sessionBus(),
                                                              QDBusConnection::systemBus());
    options_.desktopSignals = ownDesktopSignals_.get();
  }
  AwayWatch::instance().listen(*options_.desktopSignals);
  tray_ = std::make_unique<Tray>(*options_.trayView, *options_.badge);
  if (auto* view = dynamic_cast<SystemTrayView*>(options_.trayView))
    view->attach(*tray_);
  connect(tray_.get(), &Tray::openWindowRequested, this, &Host::raiseMainWindow);
  connect(tray_.get(), &Tray::quitRequested, this, &Host::quit);
  connect(&links_, &Links::raiseRequested, this, &Host::raiseMainWindow);
  // However the application ends (the tray, a shortcut, the session), windows really close.
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
    tray_->setQuitting();
    rememberFrame();
  });

  saveFrame_ = new QTimer(this);
  saveFrame_->setSingleShot(true);
  saveFrame_->setInterval(kSaveFrameDelayMs);
  connect(saveFrame_, &QTimer::timeout, this, &Host::rememberFrame);
}

Host::~Host()
{
  rememberFrame();
  // Extra windows first; each view goes before its scope (AppWindow sees to that).
  extras_.clear();
  main_.reset();
}

QString Host::frameKey()
{
  return u"QuorelMainWindow"_s;
}

QWindow* Host::mainQWindow() const
{
  return main_ ? main_->window() : nullptr;
}

bool Host::start()
{
  // The main window's view starts without window arguments.
  main_ = std::make_unique<AppWindow>(QStringList{});
  if (options_.prepareWindow)
    options_.prepareWindow(*main_);
  registerPlugins(*main_);
  WindowController& control = installChannels(*main_);
  MethodChannels& channels = main_->scope().read(methodChannelsProvider);
  links_.install(channels.channel(channel_names::links));
  channels.channel(channel_names::tray)
      .setHandler(
          [tray = QPointer<Tray>(tray_.get())](const QString& method, const QVariant& argument) {
            return tray ? tray->handle(method, argument) : MethodResult::done();
          });
  if (!main_->load())
    return false;
  QQuickWindow* window = main_->window();
  control.setWindow(window);

  // The screen area of this start: the primary screen's, else the first screen's, else the
  // window's own frame as loaded.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    startupArea_ = screen->availableGeometry();
  else if (!QGuiApplication::screens().isEmpty())
    startupArea_ = QGuiApplication::screens().constFirst()->availableGeometry();
  else
    startupArea_ = window->geometry();

  window->setMinimumSize(kMainMinimumSize);
  window->setTitle(kDefaultTitle);
  window->setGeometry(loadedFrame());
  watchWindow(window);
  for (auto signal :
       {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
    connect(window, signal, saveFrame_, qOverload<>(&QTimer::start));
  window->show();
  return true;
}

QRect Host::loadedFrame() const
{
  const QRect stored = options_.settings->value(frameKey()).toRect();
  return restoredFrame(stored, screenAreas(), startupArea_).value_or(firstStartFrame(startupArea_));
}

void Host::rememberFrame()
{
  QWindow* window = mainQWindow();
  // Only a plain frame is kept: not a minimised, maximised or full-screen one.
  if (!window || window->windowStates() != Qt::WindowNoState || !window->isVisible())
    return;
  options_.settings->setValue(frameKey(), window->geometry());
  options_.settings->sync();
}

void Host::registerPlugins(AppWindow& window)
{
  // Everything else the views use of the platform comes with Qt inside App (audio, files,
  // notifications, web views, ...). The multi-window service is the host's.
  window.scope()
      .read(methodChannelsProvider)
      .channel(channel_names::multiWindow)
      .setHandler([self = QPointer<Host>(this)](const QString& method, const QVariant& argument) {
        return self ? handleMultiWindowCall(*self, method, argument) : MethodResult::done();
      });
}

WindowController& Host::installChannels(AppWindow& window)
{
  MethodChannels& channels = window.scope().read(methodChannelsProvider);
  channels.channel(channel_names::clipboard).setHandler([](const QString& method, const QVariant&) {
    return handleClipboardCall(QGuiApplication::clipboard()->mimeData(), method);
  });
  return *new WindowController(channels.channel(channel_names::window));
}

void Host::watchWindow(QWindow* window)
{
  window->installEventFilter(this);
  // Quitting from any window, as from an application menu.
  auto* shortcut = new QShortcut(QKeySequence::Quit, window);
  connect(shortcut, &QShortcut::activated, this, &Host::quit);
  connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
    if (!visible)
      QTimer::singleShot(0, this, &Host::quitWhenNothingLeft);
  });
}

bool Host::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() != QEvent::Close)
    return QObject::eventFilter(watched, event);
  if (watched == mainQWindow()) {
    rememberFrame();
    if (tray_->hidesMainWindowOnClose()) {
      event->ignore();
      mainQWindow()->hide();
      return true;
    }
    return false;
  }
  // An extra window that closes is gone: its view and scope go with it.
  for (const auto& extra : extras_) {
    if (extra->window && extra->window->window() == watched) {
      const qint64 id = extra->id;
      QTimer::singleShot(0, this, [this, id] {
        std::erase_if(extras_, [id](const auto& e) { return e->id == id; });
        quitWhenNothingLeft();
      });
      break;
    }
  }
  return false;
}

void Host::quitWhenNothingLeft()
{
  // Without a tray to come back from, a process without a visible window is of no use.
  if (tray_->canBringBack() || tray_->quitting())
    return;
  if (QWindow* window = mainQWindow(); window && window->isVisible())
    return;
  for (const auto& extra : extras_) {
    if (extra->window && extra->window->window() && extra->window->window()->isVisible())
      return;
  }
  quit();
}

void Host::quit()
{
  tray_->setQuitting();
  rememberFrame();
  if (options_.exitApplication)
    options_.exitApplication();
  else
    QCoreApplication::quit();
}

void Host::raiseMainWindow()
{
  WindowController::bringToFront(mainQWindow());
}

void Host::open(const OpenRequest& request)
{
  // Files go to the application's share-in layer, links to its router.
  links_.share(request.files);
  links_.open(request.links);
}

QList<AppWindow*> Host::extraAppWindows() const
{
  QList<AppWindow*> windows;
  for (const auto& extra : extras_)
    windows.append(extra->window.get());
  return windows;
}

QList<ExtraWindowInfo> Host::extraWindows() const
{
  QList<ExtraWindowInfo> list;
  for (const auto& extra : extras_)
    list.append({extra->id, extra->argument});
  return list;
}

qint64 Host::createWindow(const QString& argument)
{
  const qint64 id = nextId_++;
  auto extra = std::make_unique<Extra>();
  extra->id = id;
  extra->argument = argument;
  extra->window =
      std::make_unique<AppWindow>(QStringList{u"multi_window"_s, QString::number(id), argument});
  AppWindow& app = *extra->window;
  if (options_.prepareWindow)
    options_.prepareWindow(app);
  registerPlugins(app);
  WindowController& control = installChannels(app);
  if (!app.load()) {
    qWarning("quorel: window %lld did not load", id);
    return -1;
  }
  QQuickWindow* window = app.window();
  control.setWindow(window);
  window->setMinimumSize(kExtraMinimumSize);
  window->setTitle(kDefaultTitle);

  // Centred on the main window while it is on screen, else on the start's screen area; each
  // visible extra window moves the next one a step further.
  QWindow* main = mainQWindow();
  const QRect reference = main && main->isVisible() ? main->geometry() : startupArea_;
  int visible = 0;
  for (const auto& other : extras_) {
    if (other->window && other->window->window() && other->window->window()->isVisible())
      ++visible;
  }
  window->setGeometry(extraWindowFrame(reference, startupArea_, cascadeIndex(visible)));
  watchWindow(window);
  extras_.push_back(std::move(extra));
  window->show();
  window->raise();
  window->requestActivate();
  return id;
}

bool Host::showWindow(qint64 id)
{
  for (const auto& extra : extras_) {
    if (extra->id == id && extra->window) {
      WindowController::bringToFront(extra->window->window());
      return true;
    }
  }
  return false;
}

} // namespace quorel::host
