/*
 * Reads, keeps and updates the bots' tabs of one chat. RoomTabsNotifier starts from the account's
 * stored text, then passes each readable server answer through takeOver, which parses it, replaces
 * the state through set and stores the raw text. set emits changed only when the state differs.
 * Parsing is tolerant of odd text members but gives up the whole answer when a tab has no integer
 * bot id. readRoomTabs ties a notifier's life to the window's scope, and RoomTabMemory separately
 * remembers which tab a chat was left on.
 */
#include "features/miniapps/room_tabs.h"

#include "account/account_prefs.h"
#include "account/session_notifier.h"
#include "base/prefs_store.h"
#include "chat/api/rooms_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "net/api_error.h"
#include "net/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// A text member: missing or null is empty; another JSON value is its text form.
QString roomTabText(const QJsonObject& json, QLatin1StringView key)
{
  // A number where text is expected does not fail the tab: 12 comes out as "12". Only null and
  // absent members become empty.
  const QJsonValue v = json.value(key);
  if (v.isString())
    return v.toString();
  if (v.isNull() || v.isUndefined())
    return {};
  return QString::fromUtf8(OrderedJson(v).toJson());
}

// Writes an absent value as JSON null, so that "no avatar" and an empty address stay different in
// the output.
OrderedJson roomTabTextOrNull(const std::optional<QString>& text)
{
  return text ? OrderedJson(*text) : OrderedJson(nullptr);
}

} // namespace

RoomTab RoomTab::fromJson(const QJsonObject& json)
{
  // The bot id identifies the tab, so this is the one member whose absence throws;
  // RoomTabsState::fromJson catches it and rejects the answer.
  const std::optional<qint64> bot = json::exactInteger(json.value("bot_id"_L1));
  if (!bot)
    throw ApiError::format(u"room tab without an integer bot_id"_s);
  RoomTab tab;
  tab.botId = *bot;
  tab.url = roomTabText(json, "url"_L1);
  tab.title = roomTabText(json, "title"_L1);
  tab.icon = roomTabText(json, "icon"_L1);
  tab.name = roomTabText(json, "name"_L1);
  // Left unset rather than empty when the member is missing or null, which matches the null that
  // toJson writes for it.
  const QJsonValue avatar = json.value("avatar_url"_L1);
  if (!avatar.isNull() && !avatar.isUndefined())
    tab.avatarUrl = roomTabText(json, "avatar_url"_L1);
  // Strict comparison: 1 or "true" leaves the tab visible.
  tab.hidden = json.value("hidden"_L1) == QJsonValue(true);
  tab.customTitle = roomTabText(json, "custom_title"_L1);
  tab.botTitle = roomTabText(json, "bot_title"_L1);
  return tab;
}

OrderedJson RoomTab::toJson() const
{
  return OrderedJson::object()
      .insert(u"bot_id"_s, botId)
      .insert(u"url"_s, url)
      .insert(u"title"_s, title)
      .insert(u"icon"_s, icon)
      .insert(u"name"_s, name)
      .insert(u"avatar_url"_s, roomTabTextOrNull(avatarUrl))
      .insert(u"hidden"_s, hidden)
      .insert(u"custom_title"_s, customTitle)
      .insert(u"bot_title"_s, botTitle);
}

RoomTab RoomTab::changed(const QString& custom, bool hide) const
{
  RoomTab copy = *this;
  copy.customTitle = custom;
  copy.hidden = hide;
  // Keeps title in step with the two it derives from. With botTitle "Tasks", custom "Sprint" gives
  // "Sprint", and an empty custom gives "Tasks" again.
  copy.title = custom.isEmpty() ? botTitle : custom;
  return copy;
}

QList<RoomTab> RoomTabsState::visible() const
{
  QList<RoomTab> out;
  for (const RoomTab& tab : tabs) {
    if (!tab.hidden)
      out.append(tab);
  }
  return out;
}

std::optional<RoomTab> RoomTabsState::visibleTab(qint64 botId) const
{
  for (const RoomTab& tab : tabs) {
    if (tab.botId == botId && !tab.hidden)
      return tab;
  }
  return std::nullopt;
}

std::optional<RoomTabsState> RoomTabsState::fromJson(const QJsonObject& json)
{
  RoomTabsState state;
  state.canManage = json.value("can_manage"_L1) == QJsonValue(true);
  const QJsonValue list = json.value("tabs"_L1);
  // An answer without tabs is still an answer: the management right read above is returned with an
  // empty list.
  if (list.isNull() || list.isUndefined())
    return state;
  if (!list.isArray())
    return std::nullopt;
  // The two kinds of bad element differ: one that is no object is skipped, while an object without
  // a bot id discards the tabs already read, so a caller never gets a shortened list.
  try {
    for (const QJsonValue entry : list.toArray()) {
      if (entry.isObject())
        state.tabs.append(RoomTab::fromJson(entry.toObject()));
    }
  } catch (const ApiError&) {
    return std::nullopt;
  }
  return state;
}

RoomTabsState RoomTabsState::fromStored(const QString& text)
{
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
  if (!doc.isObject())
    return {};
  return fromJson(doc.object()).value_or(RoomTabsState());
}

QString roomTabIcon(const QString& name)
{
  static const QStringList known{u"calendar"_s, u"tasks"_s,   u"board"_s, u"notes"_s, u"files"_s,
                                 u"chart"_s,    u"invoice"_s, u"form"_s,  u"link"_s};
  if (name.isEmpty())
    return {};
  // The match is exact, case included: "board" stays "board", while "Board" or "rocket" gives
  // "apps".
  return known.contains(name) ? name : u"apps"_s;
}

QString roomTabsKey(qint64 roomId)
{
  // Room 42 gives "room_tabs_42"; the constructor then passes it through accountPrefKey with the
  // session.
  return u"room_tabs_"_s + QString::number(roomId);
}

RoomTabsNotifier::RoomTabsNotifier(Scope& scope, qint64 roomId)
    : roomId_(roomId)
{
  const AccountRepository& account = scope.read(repositoryProvider);
  repo_ = account.get();
  const SessionNotifier& session = scope.read(sessionProvider);
  const SharedPrefs& prefs = scope.read(sharedPrefsProvider);
  prefs_ = prefs.store;
  // Signed out, the key stays empty, and that alone switches off both reading the copy below and
  // writing it in takeOver.
  if (session.session())
    key_ = accountPrefKey(roomTabsKey(roomId), *session.session());
  if (repo_) {
    // The signal carries the room that changed, so each notifier filters for its own. The task
    // refresh returns can be dropped here because refresh catches its own failures.
    connect(repo_, &ChatRepository::tabChanged, this, [this](qint64 room) {
      if (room == roomId_)
        refresh();
    });
  }
  if (prefs_ && !key_.isEmpty())
    state_ = RoomTabsState::fromStored(prefs_->getString(key_).value_or(QString()));
}

QCoro::Task<> RoomTabsNotifier::refresh()
{
  if (!repo_ || repo_->isDisposed())
    co_return;
  // The notifier may be destroyed while the answer is awaited, so members are touched afterwards
  // only through this guarded pointer.
  const QPointer<RoomTabsNotifier> self(this);
  try {
    auto asking = RoomsApi(*repo_).tabs(roomId_, this);
    // Taken as it comes (GCC 12 destroys the awaited value twice when it is assigned on).
    const RoomTabsAnswer answer = co_await asking;
    if (self)
      takeOver(answer.object, answer.text);
  } catch (const std::exception&) {
    // the tabs known stay
  }
}

QCoro::Task<> RoomTabsNotifier::arrange(QList<RoomTab> tabs)
{
  if (!repo_ || repo_->isDisposed())
    co_return;
  const QPointer<RoomTabsNotifier> self(this);
  // Built before the list is moved into the state. Each place carries customTitle, not title;
  // otherwise a bot's own title would be sent as the chat's custom one.
  QList<RoomTabPlace> places;
  places.reserve(tabs.size());
  for (const RoomTab& tab : tabs)
    places.append({.botId = tab.botId, .title = tab.customTitle, .hidden = tab.hidden});
  set({.canManage = state_.canManage, .tabs = std::move(tabs)});
  // A failure throws from the await, past takeOver, and the list set above stays in the state
  // until a later answer replaces it.
  auto sending = RoomsApi(*repo_).arrangeTabs(roomId_, std::move(places), this);
  const RoomTabsAnswer answer = co_await sending;
  if (self)
    takeOver(answer.object, answer.text);
}

void RoomTabsNotifier::takeOver(const QJsonObject& answer, const QString& text)
{
  std::optional<RoomTabsState> state = RoomTabsState::fromJson(answer);
  if (!state)
    return; // a tab that cannot be read spoils the whole answer
  set(std::move(*state));
  // Written even when set found nothing new. An answer that could not be read has returned
  // earlier, so it never overwrites the copy.
  if (prefs_ && !key_.isEmpty())
    prefs_->set(key_, text);
}

void RoomTabsNotifier::set(RoomTabsState state)
{
  // An answer that confirms the list arrange has already shown ends here, without a second changed
  // signal.
  if (state == state_)
    return;
  state_ = std::move(state);
  emit changed();
}

const FamilyProvider<RoomTabsNotifier, qint64> roomTabsProvider{
    [](Scope& scope, const qint64& roomId) {
      return std::make_unique<RoomTabsNotifier>(scope, roomId);
    },
    "roomTabs"};

namespace {

/// Holds every chat's notifier read in the window, so that each lives as long as the scope;
/// built again (empty) with the account.
class RoomTabsKept
{
public:
  // Keeping the same notifier again replaces its own entry, so repeated reads do not grow the
  // table. The held pointer also prevents its address, the key, from being reused.
  void keep(const std::shared_ptr<RoomTabsNotifier>& notifier) { kept_[notifier.get()] = notifier; }

private:
  QHash<const RoomTabsNotifier*, std::shared_ptr<RoomTabsNotifier>> kept_;
};

const Provider<RoomTabsKept> roomTabsKeptProvider{[](Scope& scope) {
                                                    // The value is not used; the read ties this store to
                                                    // the account, so that notifiers of the previous
                                                    // account are let go with it.
                                                    scope.read(repositoryProvider);
                                                    return std::make_unique<RoomTabsKept>();
                                                  },
                                                  "roomTabsKept"};

} // namespace

std::shared_ptr<RoomTabsNotifier> readRoomTabs(Scope& scope, qint64 roomId)
{
  std::shared_ptr<RoomTabsNotifier> notifier = scope.read(roomTabsProvider, roomId);
  scope.read(roomTabsKeptProvider).keep(notifier);
  return notifier;
}

std::optional<qint64> RoomTabMemory::remember(qint64 roomId, std::optional<qint64> botId)
{
  // Messages are recorded by having no entry, so last answers the same for a chat left on its
  // messages and one never recorded.
  if (botId)
    shown_.insert(roomId, *botId);
  else
    shown_.remove(roomId);
  return botId;
}

std::optional<qint64> RoomTabMemory::last(qint64 roomId) const
{
  const auto it = shown_.constFind(roomId);
  return it == shown_.constEnd() ? std::nullopt : std::optional<qint64>(*it);
}

const Provider<RoomTabMemory> roomTabMemoryProvider{
    [](Scope&) { return std::make_unique<RoomTabMemory>(); }, "roomTabMemory"};

std::optional<qint64> rememberRoomTab(Scope& scope, qint64 roomId, std::optional<qint64> botId)
{
  return scope.read(roomTabMemoryProvider).remember(roomId, botId);
}

std::optional<qint64> lastRoomTab(Scope& scope, qint64 roomId)
{
  return scope.read(roomTabMemoryProvider).last(roomId);
}

} // namespace quorel
