#include "shell/qml/app_main.h"

#include "account/session_notifier.h"
#include "account/stored_session.h"
#include "audio/mpris_now_playing.h"
#include "audio/sounds.h"
#include "base/log.h"
#include "base/prefs_store.h"
#include "base/qml_scope.h"
#include "base/scope.h"
#include "features/away/away_watch.h"
#include "features/resolve/qml/name_resolver.h"
#include "features/update/installers.h"
#include "kit/navigator.h"
#include "kit/qml/window_file_picker.h"
#include "kit/qml/window_handoff.h"
#include "l10n/language.h"
#include "l10n/local_time.h"
#include "media/downloads/download_handoff.h"
#include "shell/qml/account_route_facts.h"
#include "shell/qml/feature_list.h"
#include "shell/qml/shell_object.h"
#include "shell/referral.h"
#include "shell/window_role.h"
#include "shell/windows/window_links.h"
#include "ui/qml/bidi_arrow_keys.h"
#include "ui/qml/theme_object.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

std::function<bool()>& pendingUpdateHook()
{
  // A downloaded, verified update installs before the main window exists.
  static std::function<bool()> hook = [] { return applyPendingUpdate(); };
  return hook;
}

/// The main window's services, as the features added them (shell/qml/feature_list.h). They close
/// in the reverse order of their start.
struct MainWindowParts
{
  ~MainWindowParts()
  {
    while (!services.empty())
      services.pop_back();
  }
  std::vector<std::shared_ptr<void>> services;
};

inline const Provider<MainWindowParts> mainWindowPartsProvider{
    [](Scope& scope) {
      auto parts = std::make_unique<MainWindowParts>();
      for (const WindowService& service : shellFeatures().mainWindowServices())
        parts->services.push_back(service.start(scope));
      return parts;
    },
    "mainWindowParts"};

/// The stored session, waited for before the window is built.
StartSession storedSession(Scope& scope)
{
  QEventLoop loop;
  bool done = false;
  StartSession start;
  auto wait = [](SecureStore store, QEventLoop& loop, bool& done,
                 StartSession& start) -> QCoro::Task<> {
    auto task = loadStartSession(std::move(store));
    start = co_await task;
    done = true;
    loop.quit();
  };
  wait(scope.read(secureStoreProvider), loop, done, start);
  if (!done)
    loop.exec();
  return start;
}

QUrl rootOf(const WindowRole& role)
{
  switch (role.kind) {
  case WindowRole::Kind::Room:
    return QUrl(u"qrc:/Quorel/Shell/RoomWindow.qml"_s);
  case WindowRole::Kind::MiniApp:
    return QUrl(u"qrc:/Quorel/Shell/MiniAppWindow.qml"_s);
  case WindowRole::Kind::Main:
    break;
  }
  return QUrl(u"qrc:/Quorel/Shell/Main.qml"_s);
}

} // namespace

void setPendingUpdateHook(std::function<bool()> hook)
{
  pendingUpdateHook() = std::move(hook);
}

void initApplication()
{
  cacheLocalTimeZone();
  QCoreApplication::setOrganizationName(QStringLiteral("Quorel"));
  QCoreApplication::setApplicationName(QStringLiteral("Quorel"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Quorel"));
}

AppWindow::AppWindow(const QStringList& arguments, QObject* parent)
    : QObject(parent)
    , arguments_(arguments)
    , scope_(std::make_unique<Scope>())
{}

AppWindow::~AppWindow()
{
  // The view goes first: it may still hold objects of the scope.
  endEngineThreads(engine_.get());
  engine_.reset();
  scope_.reset();
}

bool AppWindow::load()
{
  // 1. The engine, attached to the window's scope before anything loads.
  engine_ = std::make_unique<QQmlApplicationEngine>();
  attachScope(engine_.get(), scope_.get());
  engine_->addImportPath(QStringLiteral("qrc:/"));

  // 2. The window's sound player (its tones load on first use). 3. Glass needs no warm-up:
  // its shaders are compiled at build time.
  scope_->read(soundsProvider);

  // 5. The window's role (read before 4: only the main window applies an update).
  QString unusable;
  const WindowRole role = WindowRole::fromArguments(arguments_, &unusable);
  if (!unusable.isEmpty()) {
    logFailure(u"mini app window: ", unusable);
    return false;
  }
  // 4. A pending update ends the program before any window content exists.
  if (role.isMain() && pendingUpdateHook() && pendingUpdateHook()()) {
    exitRequested_ = true;
    return false;
  }
  if (!scope_->has(windowRoleProvider))
    scope_->override(windowRoleProvider, std::make_unique<WindowRole>(role));

  // 6. The process's one preferences store, unless the caller gave the window another.
  if (!scope_->has(sharedPrefsProvider))
    scope_->override(sharedPrefsProvider,
                     std::make_unique<SharedPrefs>(PrefsStore::open(PrefsStore::defaultPath())));
  // 7. The referral code.
  scope_->read(referralProvider);
  // 8-9. The stored session (none on any failure; the window says so when the credential
  // store could not be read), and the router's view of the account.
  if (!scope_->has(initialSessionProvider)) {
    StartSession start = storedSession(*scope_);
    scope_->override(initialSessionProvider,
                     std::make_unique<std::optional<Session>>(std::move(start.session)));
    if (!scope_->has(initialSessionUnreadProvider))
      scope_->override(initialSessionUnreadProvider,
                       std::make_unique<InitialSessionUnread>(InitialSessionUnread{start.unread}));
  }
  if (!scope_->has(routeFactsProvider))
    scope_->override(routeFactsProvider, makeAccountRouteFacts(*scope_));

  // Finished downloads go to the user through this window's dialogs.
  if (!scope_->has(downloadHandoffProvider))
    scope_->override(downloadHandoffProvider,
                     std::make_unique<WindowHandoff>(scope_->read(rootNavigatorProvider),
                                                     scope_->read(languageProvider),
                                                     &scope_->read(fileChooserPortalProvider)));

  // Files to send are chosen in this window's file dialog.
  if (!scope_->has(filePickerProvider))
    scope_->override(filePickerProvider,
                     std::make_unique<WindowFilePicker>(scope_->read(rootNavigatorProvider),
                                                        scope_->read(languageProvider),
                                                        &scope_->read(fileChooserPortalProvider)));

  // Mentions in formatted text open the page of the name the server knows.
  installNameResolver(*scope_);

  // 10-12. The root of the window's role.
  if (role.isMain())
    startMainWindow();
  else if (role.isRoomWindow())
    // Its socket, its hello to the main window and its audio relay.
    startRoomWindowLink(*scope_);
  else
    // The mini-app window keeps the system's text scale.
    scope_->read(themeProvider).setFollowsTextSize(false);
  engine_->load(rootOf(role));
  QQuickWindow* root = window();
  if (!root)
    return false;
  // Whether the program is in the background depends on all of its windows.
  AwayWatch::instance().watchWindow(root);
  // Visual arrow keys in right-to-left fields; the window owns the filter.
  new BidiArrowKeys(root,
                    [scope = scope_.get()] { return scope->read(languageProvider).rightToLeft(); });
  return true;
}

void AppWindow::startMainWindow()
{
  // The desktop's media controls show and steer this window's player (before it is built).
  publishNowPlaying(*scope_);
  scope_->read(mainWindowPartsProvider);
}

QQuickWindow* AppWindow::window() const
{
  if (!engine_ || engine_->rootObjects().isEmpty())
    return nullptr;
  return qobject_cast<QQuickWindow*>(engine_->rootObjects().constFirst());
}

QQmlApplicationEngine& AppWindow::engine()
{
  return *engine_;
}

Scope& AppWindow::scope()
{
  return *scope_;
}

} // namespace quorel
