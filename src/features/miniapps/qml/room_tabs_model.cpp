/*
 * Two models over the tab list of one room, both fed by that room's RoomTabsNotifier.
 * RoomTabsModel offers the visible tabs and keeps a session for each tab opened so far;
 * RoomTabsPageModel lists hidden tabs too and edits the list. Each binds once it has both a scope
 * and a positive room id, whichever comes last, and rebuilds its rows when the notifier reports a
 * change. An edit copies the notifier's list, alters the copy and sends it whole through
 * arrange(), so the rows are never edited in place.
 */
#include "features/miniapps/qml/room_tabs_model.h"

#include "features/miniapps/mini_app_menus.h"
#include "features/miniapps/mini_app_session.h"
#include "kit/toasts.h"
#include "net/api_error_text.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QList<KeyedRows<RoomTabRow, qint64>::Role> roomTabRowRoles()
{
  // The written return type matters: without it the lambda would return a copy of the whole tab
  // for every role read.
  const auto tabOf = [](const RoomTabRow& row) -> const RoomTab& { return row.tab; };
  return {
      {Qt::UserRole + 1, "botId",
       [tabOf](const RoomTabRow& row) { return QVariant::fromValue(tabOf(row).botId); }},
      {Qt::UserRole + 2, "title",
       [tabOf](const RoomTabRow& row) { return QVariant(tabOf(row).title); }},
      {Qt::UserRole + 3, "icon",
       [tabOf](const RoomTabRow& row) { return QVariant(roomTabIcon(tabOf(row).icon)); }},
      {Qt::UserRole + 4, "name",
       [tabOf](const RoomTabRow& row) { return QVariant(tabOf(row).name); }},
      {Qt::UserRole + 5, "avatarUrl",
       [tabOf](const RoomTabRow& row) {
         // A missing address becomes an empty string, so the role holds a string in both cases.
         return QVariant(tabOf(row).avatarUrl.value_or(QString()));
       }},
      {Qt::UserRole + 6, "hidden",
       [tabOf](const RoomTabRow& row) { return QVariant(tabOf(row).hidden); }},
      {Qt::UserRole + 7, "selected", [](const RoomTabRow& row) { return QVariant(row.selected); }}};
}

} // namespace

RoomTabRowsModel::RoomTabRowsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(
          this, [](const RoomTabRow& row) { return row.tab.botId; }, roomTabRowRoles())
{}

RoomTabSessionsModel::RoomTabSessionsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, [](const RoomTabSessionRow& row) { return row.botId; },
            {{Qt::UserRole + 1, "botId",
              [](const RoomTabSessionRow& row) { return QVariant::fromValue(row.botId); }},
             {Qt::UserRole + 2, "session",
              [](const RoomTabSessionRow& row) {
                // The row's shared pointer keeps the session alive; the plain pointer given to QML
                // does not.
                return QVariant::fromValue(static_cast<QObject*>(row.session.get()));
              }},
             {Qt::UserRole + 3, "sessionId",
              [](const RoomTabSessionRow& row) {
                return QVariant::fromValue(row.session ? row.session->id() : 0);
              }},
             {Qt::UserRole + 4, "shown",
              [](const RoomTabSessionRow& row) { return QVariant(row.shown); }}})
{}

RoomTabsModel::RoomTabsModel(QObject* parent)
    : ScreenModel(parent)
{}

RoomTabsModel::~RoomTabsModel() = default;

void RoomTabsModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  bind();
}

void RoomTabsModel::setRoomId(qint64 roomId)
{
  if (roomId == roomId_)
    return;
  roomId_ = roomId;
  emit roomChanged();
  bind();
}

// Starts over for the current room, from attach() or setRoomId(). The old connection is cut first,
// or changes in the previous room would still rebuild this one. Sessions opened for the previous
// room are dropped, and the tab last shown in the new one waits in pending_ for the first
// rebuild().
void RoomTabsModel::bind()
{
  Scope* scope = scope_.get();
  if (!scope || roomId_ <= 0)
    return;
  disconnect(heard_);
  notifier_ = readRoomTabs(*scope, roomId_);
  heard_ = connect(notifier_.get(), &RoomTabsNotifier::changed, this, &RoomTabsModel::rebuild);
  opened_.clear();
  shown_.reset();
  pending_ = lastRoomTab(*scope, roomId_);
  built_ = false;
  rebuild();
}

bool RoomTabsModel::canManage() const
{
  return notifier_ && notifier_->state().canManage;
}

// Null means that no tab is in front and the messages are shown.
QObject* RoomTabsModel::shownSession() const
{
  for (const RoomTabSessionRow& row : opened_) {
    if (shown_ && row.botId == *shown_)
      return row.session.get();
  }
  return nullptr;
}

// Brings sessions, selection and rows into line with the notifier's state. The order matters:
// shown_ is corrected before the rows are made, because their selected and shown flags are worked
// out from it.
void RoomTabsModel::rebuild()
{
  if (!notifier_)
    return;
  const RoomTabsState& state = notifier_->state();
  // Sessions of tabs no longer visible go; the tab shown with them returns to the messages.
  opened_.removeIf([&](const RoomTabSessionRow& row) { return !state.visibleTab(row.botId); });
  if (shown_ && !state.visibleTab(*shown_))
    shown_.reset();
  // Runs once per bind(). With 7 remembered and tab 7 visible, showTab(7) opens its session, sets
  // shown_ and calls rebuild() again; that inner call finds built_ set, skips this block and fills
  // the rows, so the outer one has nothing left to do.
  if (!built_) {
    built_ = true;
    if (const std::optional<qint64> again = std::exchange(pending_, std::nullopt);
        again && state.visibleTab(*again)) {
      showTab(*again);
      return;
    }
  }
  QList<RoomTabRow> rows;
  for (const RoomTab& tab : state.visible())
    rows.append({.tab = tab, .selected = shown_ && *shown_ == tab.botId});
  tabs_.setTabs(rows);
  // Sessions not in front stay in the list with shown false, so their pages are still there when
  // the person returns to them.
  for (RoomTabSessionRow& row : opened_)
    row.shown = shown_ && *shown_ == row.botId;
  sessions_.setSessions(opened_);
  emit changed();
}

// Puts a tab in front, or the messages when botId is zero or less. A bot whose tab is not visible
// changes nothing. Both successful paths store the choice for the room and end in rebuild(), which
// updates the flags.
void RoomTabsModel::showTab(qint64 botId)
{
  Scope* scope = scope_.get();
  if (!scope || !notifier_)
    return;
  if (botId <= 0) {
    shown_ = rememberRoomTab(*scope, roomId_, std::nullopt);
    rebuild();
    return;
  }
  const std::optional<RoomTab> tab = notifier_->state().visibleTab(botId);
  if (!tab)
    return;
  // Showing 7, then 9, then 7 again creates two sessions; the third call finds the row of 7 and
  // reuses it.
  const bool opened =
      std::any_of(opened_.cbegin(), opened_.cend(),
                  [botId](const RoomTabSessionRow& row) { return row.botId == botId; });
  if (!opened) {
    std::shared_ptr<MiniAppSession> session = newMiniAppSession(*scope, {.botId = tab->botId,
                                                                         .url = tab->url,
                                                                         .botName = tab->name,
                                                                         .roomId = roomId_,
                                                                         .from = MiniAppFrom::tab,
                                                                         .startParam = QString(),
                                                                         .buttonText = tab->title});
    // backVisible() is read from the session, so its change is passed on as the model's own
    // changed signal; the rows need no rebuild.
    connect(session.get(), &MiniAppSession::backVisibleChanged, this, &RoomTabsModel::changed);
    opened_.append({.botId = botId, .session = std::move(session), .shown = false});
  }
  shown_ = rememberRoomTab(*scope, roomId_, botId);
  rebuild();
}

void RoomTabsModel::refresh()
{
  if (notifier_)
    notifier_->refresh();
}

bool RoomTabsModel::backVisible() const
{
  // The cast gives null for a null pointer, so with the messages in front the answer is false.
  auto* session = qobject_cast<MiniAppSession*>(shownSession());
  return session && session->backVisible();
}

void RoomTabsModel::openMenu(QPointF at)
{
  Scope* scope = scope_.get();
  auto* session = qobject_cast<MiniAppSession*>(shownSession());
  if (scope && session)
    scope->read(miniAppMenusProvider).showMiniAppMenu(session->id(), at);
}

void RoomTabsModel::back()
{
  auto* session = qobject_cast<MiniAppSession*>(shownSession());
  // onBack() returns a callable that may be empty; the second pair of brackets runs it.
  if (session && session->onBack())
    session->onBack()();
}

RoomTabsPageModel::RoomTabsPageModel(QObject* parent)
    : ScreenModel(parent)
{}

RoomTabsPageModel::~RoomTabsPageModel() = default;

void RoomTabsPageModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  bind();
}

void RoomTabsPageModel::setRoomId(qint64 roomId)
{
  if (roomId == roomId_)
    return;
  roomId_ = roomId;
  emit roomChanged();
  bind();
}

// As in RoomTabsModel, the old connection goes before the new notifier is taken. No sessions or
// remembered tab are involved here, so the rows can be filled at once.
void RoomTabsPageModel::bind()
{
  Scope* scope = scope_.get();
  if (!scope || roomId_ <= 0)
    return;
  disconnect(heard_);
  notifier_ = readRoomTabs(*scope, roomId_);
  heard_ = connect(notifier_.get(), &RoomTabsNotifier::changed, this, &RoomTabsPageModel::rebuild);
  rebuild();
}

void RoomTabsPageModel::rebuild()
{
  QList<RoomTabRow> rows;
  if (notifier_) {
    // Takes the full list rather than visible(), since a hidden tab must be listed here to be
    // shown again.
    for (const RoomTab& tab : notifier_->state().tabs)
      rows.append({.tab = tab, .selected = false});
  }
  tabs_.setTabs(rows);
  emit changed();
}

// Returns a copy, which stays valid when the notifier's list is replaced.
std::optional<RoomTab> RoomTabsPageModel::tabOf(qint64 botId) const
{
  if (!notifier_)
    return std::nullopt;
  for (const RoomTab& tab : notifier_->state().tabs) {
    if (tab.botId == botId)
      return tab;
  }
  return std::nullopt;
}

void RoomTabsPageModel::move(int from, int to)
{
  if (!notifier_)
    return;
  QList<RoomTab> tabs = notifier_->state().tabs;
  // Both ends must be existing positions, and `to` is the final index. From A B C D, move(0, 2)
  // takes A out, leaving B C D, and puts it at 2: B C A D. The largest `to`, 3, is then the end of
  // the shortened list, which insert() still accepts.
  if (from < 0 || from >= tabs.size() || to < 0 || to >= tabs.size() || from == to)
    return;
  // Taken out, then put in its place in the list without it.
  tabs.insert(to, tabs.takeAt(from));
  save(std::move(tabs));
}

// The id comes as a double, the number type of QML's script, which holds whole numbers exactly up
// to 2^53. The tab stores the opposite flag, so visible is negated, and its custom title is passed
// back unchanged.
void RoomTabsPageModel::setVisible(double botValue, bool visible)
{
  const auto botId = qint64(botValue);
  if (!notifier_)
    return;
  QList<RoomTab> tabs = notifier_->state().tabs;
  for (RoomTab& tab : tabs) {
    if (tab.botId == botId)
      tab = tab.changed(tab.customTitle, !visible);
  }
  save(std::move(tabs));
}

// Spaces around the title are cut, so a title of spaces alone is stored as an empty custom title.
// The hidden flag is carried over as it was.
void RoomTabsPageModel::rename(double botValue, const QString& title)
{
  const auto botId = qint64(botValue);
  if (!notifier_)
    return;
  QList<RoomTab> tabs = notifier_->state().tabs;
  for (RoomTab& tab : tabs) {
    if (tab.botId == botId)
      tab = tab.changed(title.trimmed(), tab.hidden);
  }
  save(std::move(tabs));
}

// Empty both for an unknown bot and for a tab whose custom title is empty.
QString RoomTabsPageModel::customTitle(double botValue) const
{
  const auto botId = qint64(botValue);
  const std::optional<RoomTab> tab = tabOf(botId);
  return tab ? tab->customTitle : QString();
}

QString RoomTabsPageModel::botTitle(double botValue) const
{
  const auto botId = qint64(botValue);
  const std::optional<RoomTab> tab = tabOf(botId);
  return tab ? tab->botTitle : QString();
}

void RoomTabsPageModel::save(QList<RoomTab> tabs)
{
  if (notifier_)
    saveRoomTabs(QPointer<RoomTabsPageModel>(this), notifier_, std::move(tabs));
}

// The parameters are taken by value because they must live in the coroutine's frame: save()
// returns at the first wait and its own list is gone by then. The shared pointer keeps the
// notifier alive until the end, while the guarded pointer lets the page close in the meantime.
QCoro::Task<> RoomTabsPageModel::saveRoomTabs(QPointer<RoomTabsPageModel> page,
                                              std::shared_ptr<RoomTabsNotifier> notifier,
                                              QList<RoomTab> tabs)
{
  try {
    co_await notifier->arrange(std::move(tabs));
  } catch (const std::exception& e) {
    // A cancelled request ends quietly, with neither a message nor a refresh.
    if (const auto* error = dynamic_cast<const ApiError*>(&e); error && error->isCancelled())
      co_return;
    // Said while the page is open; the server's list then undoes the change on screen.
    if (page) {
      Scope* scope = page->scope_.get();
      // The message needs the page's language as well as its scope; without either it is left out.
      if (const S* s = page->language(); scope && s)
        scope->read(toastsProvider).show(somethingWentWrong(*s));
    }
    // Outside the page check, so the list is fetched again even when the page has closed.
    notifier->refresh();
  }
}

} // namespace quorel
