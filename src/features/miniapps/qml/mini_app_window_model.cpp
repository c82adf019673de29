/*
 * Links the window to the shared list of mini apps in both directions. Launches, the first one or
 * a line from the socket, go into the notifier's open(), and its changed signal comes back through
 * followApps(), which sets the title and decides when the window closes. attach() has to come
 * first: the other steps reach their services through the scope and do nothing without one.
 */
#include "features/miniapps/qml/mini_app_window_model.h"

#include "features/miniapps/mini_app_chrome.h"
#include "features/miniapps/mini_apps.h"
#include "shell/windows/mini_app_launch.h"
#include "shell/windows/window_calls.h"
#include "shell/windows/windows_io.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace quorel {

MiniAppWindowModel::MiniAppWindowModel(QObject* parent)
    : ScreenModel(parent)
{}

MiniAppWindowModel::~MiniAppWindowModel() = default;

void MiniAppWindowModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  MiniAppsNotifier& apps = scope.read(miniAppsProvider);
  connect(&apps, &MiniAppsNotifier::changed, this, &MiniAppWindowModel::followApps);
  // Only noted, not acted on: a window that attaches with no apps stays open until it has had one.
  hadApps_ = !apps.state().apps.isEmpty();
  retitle();
  QPointer<MiniAppWindowModel> self(this);
  listening_ = scope.read(windowsIoProvider).listenMiniAppLaunches([self](const QString& line) {
    if (self)
      self->received(line);
  });
  // The listening property notifies through launchChanged as well, so this publishes the result of
  // the listen call.
  emit launchChanged();
}

void MiniAppWindowModel::firstFrame()
{
  Scope* scope = scope_.get();
  // A call before attach() returns without setting opened_, so it does not use up the single
  // opening.
  if (opened_ || !scope)
    return;
  opened_ = true;
  if (const std::optional<MiniAppLaunch> first = MiniAppLaunch::fromJson(launch_.toUtf8()))
    scope->read(miniAppsProvider).open(*first);
}

void MiniAppWindowModel::received(const QString& line)
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject())
    return;
  const std::optional<MiniAppLaunch> launch = MiniAppLaunch::fromJson(document.object());
  if (!launch)
    return;
  scope->read(miniAppsProvider).open(*launch);
  // Asked for again because open() runs other code, after which the scope may be gone.
  if (Scope* still = scope_.get())
    still->read(windowCallsProvider).activateOwnWindow();
}

void MiniAppWindowModel::followApps()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  const bool hasApps = !scope->read(miniAppsProvider).state().apps.isEmpty();
  const bool emptied = hadApps_ && !hasApps;
  hadApps_ = hasApps;
  retitle();
  if (emptied)
    scope->read(windowsIoProvider).closeOwnWindow();
}

void MiniAppWindowModel::retitle()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  const std::shared_ptr<MiniAppSession> front = scope->read(miniAppsProvider).state().current();
  if (titled_ != front.get()) {
    // Otherwise a session that left the front would go on calling retitle(), and would be
    // connected twice on its return.
    if (titled_)
      disconnect(titled_, nullptr, this, nullptr);
    titled_ = front.get();
    if (titled_)
      connect(titled_, &MiniAppSession::titleChanged, this, &MiniAppWindowModel::retitle);
  }
  const QString title = miniAppWindowTitle(front.get());
  // title_ starts empty, so titleSet_ lets a first title that is also empty reach the window.
  if (titleSet_ && title == title_)
    return;
  titleSet_ = true;
  title_ = title;
  scope->read(windowCallsProvider).setOwnWindowTitle(title_);
  emit titleChanged();
}

} // namespace quorel
