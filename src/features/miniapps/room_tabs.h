#pragma once

// Bots' tabs inside a chat: the bots of a chat may each offer one mini app as a tab of it (a
// calendar, a task board, ...). The server keeps the chat's list; the window keeps one notifier
// per chat that starts from the account's copy of the last answer, so the strip shows at once,
// and asks the server again when the chat opens and whenever the server announces a change.
//
//   std::shared_ptr<RoomTabsNotifier> tabs = readRoomTabs(scope, roomId);
//   tabs->state().visible();                    // the tabs the strip shows, in the chat's order
//   tabs->refresh();                            // never fails; what was known stays
//   co_await tabs->arrange(newList);            // shown at once, then the server's answer
//   rememberRoomTab(scope, roomId, botId);      // the tab the chat shows when it opens again
//
// The copy is the answer's text as it came, under the account's "room_tabs_<room id>".

#include "base/ordered_json.h"
#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace quorel {

class ChatRepository;
class PrefsStore;

/// One bot's tab of a chat.
struct RoomTab
{
  /// The bot that offers the tab; the tab's identity within the chat.
  qint64 botId = 0;
  QString url;
  /// What the tab is called: the chat's own title when it has one, else the bot's.
  QString title;
  /// An icon name (roomTabIcon); empty: the bot's avatar stands for it.
  QString icon;
  /// The bot's name.
  QString name;
  std::optional<QString> avatarUrl;
  bool hidden = false;
  /// The chat's own title for the tab; empty when none.
  QString customTitle;
  /// The title the bot gives its tab.
  QString botTitle;

  /// Requires an integer `bot_id`; other texts missing or null are empty, and a text member
  /// holding another JSON value is taken in its text form. `hidden` only when exactly true.
  /// Throws ApiError::format.
  static RoomTab fromJson(const QJsonObject& json);
  /// The nine members, in the order of the record.
  OrderedJson toJson() const;
  /// A copy with another custom title and hidden flag; its title is the custom title when there
  /// is one, else the bot's.
  RoomTab changed(const QString& custom, bool hide) const;

  bool operator==(const RoomTab&) const = default;
};

/// What a chat's tabs are: whether the user may manage them, and every tab in the chat's order,
/// hidden ones included. The empty state: not managed, no tabs.
struct RoomTabsState
{
  bool canManage = false;
  QList<RoomTab> tabs;

  /// The tabs not hidden, in order.
  QList<RoomTab> visible() const;
  /// The visible tab of `botId`; none when it is hidden or not there.
  std::optional<RoomTab> visibleTab(qint64 botId) const;

  /// An answer of the server: `can_manage` exactly true, the objects of `tabs` (missing or null:
  /// none; elements that are no object skipped). None when it cannot be read: `tabs` of
  /// another kind, or a tab without an integer bot id.
  static std::optional<RoomTabsState> fromJson(const QJsonObject& json);
  /// The kept copy: text that is no JSON object, or that cannot be read, is the empty state.
  static RoomTabsState fromStored(const QString& text);

  bool operator==(const RoomTabsState&) const = default;
};

/// What a tab's icon name shows: one of the nine names of the table ("calendar", "tasks",
/// "board", "notes", "files", "chart", "invoice", "form", "link"), "apps" (a grid of apps) for
/// any other name, "" for an empty name (the bot's avatar).
QString roomTabIcon(const QString& name);

/// The preferences key of a chat's kept tabs, before the account's part.
QString roomTabsKey(qint64 roomId);

/// One chat's tabs in a window.
class RoomTabsNotifier : public QObject
{
  Q_OBJECT
public:
  /// Starts from the account's kept copy; hears the repository's tab changes of `roomId`.
  RoomTabsNotifier(Scope& scope, qint64 roomId);

  qint64 roomId() const { return roomId_; }
  const RoomTabsState& state() const { return state_; }

  /// Asks the server for the tabs; an object answer that can be read replaces state and copy.
  /// Every failure leaves both as they were. Nothing signed out.
  QCoro::Task<> refresh();
  /// Shows `tabs` (the same management right) at once, then sends them as the chat's new order,
  /// titles and hidden flags; the answer replaces state and copy. Throws the call's ApiError.
  /// Nothing signed out.
  QCoro::Task<> arrange(QList<RoomTab> tabs);

signals:
  void changed();

private:
  void takeOver(const QJsonObject& answer, const QString& text);
  void set(RoomTabsState state);

  const qint64 roomId_;
  QPointer<ChatRepository> repo_;
  std::shared_ptr<PrefsStore> prefs_;
  /// The account's key of the copy; empty signed out.
  QString key_;
  RoomTabsState state_;
};

/// The chat's tabs by room id; built again when the account changes.
extern const FamilyProvider<RoomTabsNotifier, qint64> roomTabsProvider;

/// The notifier of `roomId`, kept for as long as the window's scope (and its account) lasts.
std::shared_ptr<RoomTabsNotifier> readRoomTabs(Scope& scope, qint64 roomId);

/// The tab each chat of the window was left on (none: its messages). Only in memory: a new
/// start opens every chat on its messages.
class RoomTabMemory
{
public:
  std::optional<qint64> remember(qint64 roomId, std::optional<qint64> botId);
  std::optional<qint64> last(qint64 roomId) const;

private:
  QHash<qint64, qint64> shown_;
};

extern const Provider<RoomTabMemory> roomTabMemoryProvider;

/// Records the tab shown in `roomId` (none: the messages) and gives it back.
std::optional<qint64> rememberRoomTab(Scope& scope, qint64 roomId, std::optional<qint64> botId);
std::optional<qint64> lastRoomTab(Scope& scope, qint64 roomId);

} // namespace quorel
