/*
 * Presents the window's mini-app state to QML as a tab list and values of the front app, and turns
 * clicks, drags and resizes into calls on the notifier. The notifier holds the state: actions
 * change it there, and its changed signal comes back through refresh, which rebuilds the tabs and
 * tells the bindings. Without a scope, getters fall back to defaults and those calls are skipped.
 */
#include "features/miniapps/qml/mini_app_shell_model.h"

#include "features/miniapps/mini_app_menus.h"
#include "features/miniapps/mini_app_pointer.h"
#include "features/miniapps/mini_apps.h"
#include "kit/layout_rules.h"

using namespace Qt::StringLiterals;

namespace quorel {

// Rows are keyed by session id, so a renamed or newly active tab keeps its key; a row without a
// session gets key 0.
MiniAppTabsModel::MiniAppTabsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, [](const MiniAppTabRow& row) { return row.session ? row.session->id() : 0; },
            {{SessionIdRole, "sessionId",
              [](const MiniAppTabRow& row) {
                return QVariant::fromValue(row.session ? row.session->id() : 0);
              }},
             {SessionRole, "session",
              [](const MiniAppTabRow& row) {
                return QVariant::fromValue(static_cast<QObject*>(row.session.get()));
              }},
             {LabelRole, "label", [](const MiniAppTabRow& row) { return QVariant(row.label); }},
             {ActiveRole, "active", [](const MiniAppTabRow& row) { return QVariant(row.active); }}})
{}

MiniAppShellModel::MiniAppShellModel(QObject* parent)
    : ScreenModel(parent)
{}

MiniAppShellModel::~MiniAppShellModel() = default;

void MiniAppShellModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(miniAppsProvider), &MiniAppsNotifier::changed, this,
          &MiniAppShellModel::refresh);
  // The first refresh is called by hand, because apps may be open already and the signal reports
  // just later changes.
  refresh();
}

MiniAppsNotifier* MiniAppShellModel::apps() const
{
  Scope* scope = scope_.get();
  return scope ? &scope->read(miniAppsProvider) : nullptr;
}

void MiniAppShellModel::refresh()
{
  MiniAppsNotifier* notifier = apps();
  if (!notifier)
    return;
  const MiniApps& state = notifier->state();
  const std::shared_ptr<MiniAppSession> front = state.current();
  QList<MiniAppTabRow> rows;
  for (const std::shared_ptr<MiniAppSession>& session : state.apps) {
    rows.append({.session = session, .label = session->label(), .active = session == front});
    // A page learning its bot's name renames its tab.
    if (!watched_.contains(session.get())) {
      // Connected once per session: refresh runs on each change, and without this record every run
      // would add another connection and a single rename would refresh several times.
      watched_.append(session.get());
      connect(session.get(), &MiniAppSession::titleChanged, this, &MiniAppShellModel::refresh);
      connect(session.get(), &MiniAppSession::backVisibleChanged, this,
              &MiniAppShellModel::backChanged);
    }
  }
  watched_.removeAll(nullptr);
  tabs_.setTabs(rows);
  emit changed();
  // backVisible depends on which app is in front, so a switch of tabs must announce it as well as
  // a session's own change.
  emit backChanged();
}

std::shared_ptr<MiniAppSession> MiniAppShellModel::sessionOf(qint64 id) const
{
  MiniAppsNotifier* notifier = apps();
  if (!notifier)
    return nullptr;
  const MiniApps& state = notifier->state();
  const qsizetype i = state.indexOf(id);
  return i < 0 ? nullptr : state.apps.at(i);
}

int MiniAppShellModel::count() const
{
  MiniAppsNotifier* notifier = apps();
  return notifier ? int(notifier->state().apps.size()) : 0;
}

QObject* MiniAppShellModel::currentObject() const
{
  MiniAppsNotifier* notifier = apps();
  return notifier ? notifier->state().current().get() : nullptr;
}

qint64 MiniAppShellModel::currentId() const
{
  MiniAppsNotifier* notifier = apps();
  const std::shared_ptr<MiniAppSession> front = notifier ? notifier->state().current() : nullptr;
  return front ? front->id() : 0;
}

bool MiniAppShellModel::backVisible() const
{
  MiniAppsNotifier* notifier = apps();
  const std::shared_ptr<MiniAppSession> front = notifier ? notifier->state().current() : nullptr;
  return front && front->backVisible();
}

bool MiniAppShellModel::minimized() const
{
  MiniAppsNotifier* notifier = apps();
  return notifier && notifier->state().minimized;
}

bool MiniAppShellModel::fullscreen() const
{
  MiniAppsNotifier* notifier = apps();
  return notifier && notifier->state().fullscreen;
}

void MiniAppShellModel::setWindowSize(const QSizeF& size)
{
  if (size == window_)
    return;
  window_ = size;
  emit changed();
}

bool MiniAppShellModel::floating() const
{
  return isWide(window_.width()) && !fullscreen();
}

QRectF MiniAppShellModel::panel() const
{
  MiniAppsNotifier* notifier = apps();
  return miniAppPanelFrame(notifier ? notifier->state().frame : std::nullopt, window_);
}

void MiniAppShellModel::show(qint64 sessionId)
{
  if (const std::shared_ptr<MiniAppSession> session = sessionOf(sessionId))
    apps()->show(*session);
}

void MiniAppShellModel::close(qint64 sessionId)
{
  if (const std::shared_ptr<MiniAppSession> session = sessionOf(sessionId))
    apps()->close(*session);
}

void MiniAppShellModel::minimize()
{
  if (MiniAppsNotifier* notifier = apps())
    notifier->minimize();
}

void MiniAppShellModel::toggleFullscreen()
{
  if (MiniAppsNotifier* notifier = apps())
    notifier->setFullscreen(!notifier->state().fullscreen);
}

void MiniAppShellModel::back()
{
  MiniAppsNotifier* notifier = apps();
  const std::shared_ptr<MiniAppSession> front = notifier ? notifier->state().current() : nullptr;
  // front is a copy of the shared pointer, so the session outlives its handler even if that
  // handler closes it.
  if (front && front->onBack())
    front->onBack()();
}

// Runs the front app's own close handler, unlike close(), which goes straight to the notifier;
// without a handler nothing happens.
void MiniAppShellModel::closeCurrent()
{
  MiniAppsNotifier* notifier = apps();
  const std::shared_ptr<MiniAppSession> front = notifier ? notifier->state().current() : nullptr;
  if (front && front->onClose())
    front->onClose()();
}

void MiniAppShellModel::openMenu(QPointF at)
{
  Scope* scope = scope_.get();
  const qint64 id = currentId();
  if (scope && id)
    scope->read(miniAppMenusProvider).showMiniAppMenu(id, at);
}

void MiniAppShellModel::setPointerBusy(bool busy)
{
  if (Scope* scope = scope_.get())
    scope->read(miniAppPointerBusyProvider).setBusy(busy);
}

void MiniAppShellModel::dragBy(qreal dx, qreal dy)
{
  MiniAppsNotifier* notifier = apps();
  if (!notifier)
    return;
  // Each step starts from the current panel, so dx and dy are the movement since the last call,
  // not since the drag began.
  notifier->setFrame(miniAppFit(panel().translated(dx, dy), window_));
}

// Must come before the first resizeBy, which builds on working_, and be paired with resizeEnd, or
// the pointer stays marked busy.
void MiniAppShellModel::resizeStart()
{
  working_ = panel();
  setPointerBusy(true);
}

void MiniAppShellModel::resizeBy(int handle, qreal dx, qreal dy)
{
  MiniAppsNotifier* notifier = apps();
  // The handle arrives as a plain int; values outside 0 to bottomLeft are refused before the cast
  // to the enum.
  if (!notifier || handle < 0 || handle > int(MiniAppHandle::bottomLeft))
    return;
  const std::optional<QRectF> next =
      miniAppResized(MiniAppHandle(handle), working_, QPointF(dx, dy));
  if (!next)
    return;
  // The unfitted rectangle is kept while the fitted one is shown, so if fitting pushes the panel
  // back by 10, the next step still counts those 10 instead of losing them.
  working_ = *next;
  notifier->setFrame(miniAppFit(*next, window_));
}

void MiniAppShellModel::resizeEnd()
{
  setPointerBusy(false);
}

} // namespace quorel
