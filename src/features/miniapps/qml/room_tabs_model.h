#pragma once

// What a chat's tab strip, the stack of its tab pages and the management page show, from the
// chat's RoomTabsNotifier. The chat's model owns the tab shown and the sessions of the tabs
// opened so far (one per bot, alive until the chat closes or the tab stops being visible); the
// management page's model changes the tabs only through arrange and refresh.
//
//   RoomTabsModel { id: tabs; roomId: view.roomId }          // the chat
//   Repeater { model: tabs.tabs; delegate: Entry { onTapped: tabs.show(model.botId) } }
//   Repeater { model: tabs.sessions; delegate: MiniAppPage { session: model.session } }
//   RoomTabsPageModel { roomId: ... }   // a failed save: the toast, then the server's list

#include "base/keyed_list_model.h"
#include "base/screen_model.h"
#include "features/miniapps/room_tabs.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class MiniAppSession;

/// One tab as the strip and the management page draw it.
struct RoomTabRow
{
  RoomTab tab;
  bool selected = false;
  bool operator==(const RoomTabRow&) const = default;
};

/// Tabs keyed by bot id: botId, title, icon (roomTabIcon: "" for the bot's avatar), name,
/// avatarUrl, hidden, selected.
class RoomTabRowsModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ANONYMOUS
public:
  explicit RoomTabRowsModel(QObject* parent = nullptr);
  void setTabs(const QList<RoomTabRow>& tabs) { rows_.setRows(tabs); }

private:
  KeyedRows<RoomTabRow, qint64> rows_;
};

/// One opened tab's page: its bot, its session, whether it is the one shown.
struct RoomTabSessionRow
{
  qint64 botId = 0;
  std::shared_ptr<MiniAppSession> session;
  bool shown = false;
  bool operator==(const RoomTabSessionRow&) const = default;
};

/// The opened tabs' sessions in the order they were opened, keyed by bot id: botId, session,
/// sessionId, shown.
class RoomTabSessionsModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ANONYMOUS
public:
  explicit RoomTabSessionsModel(QObject* parent = nullptr);
  void setSessions(const QList<RoomTabSessionRow>& sessions) { rows_.setRows(sessions); }

private:
  KeyedRows<RoomTabSessionRow, qint64> rows_;
};

/// A chat's tabs: the strip's entries, the tab shown and the opened sessions.
class RoomTabsModel : public ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY roomChanged)
  /// The visible tabs, in the chat's order.
  Q_PROPERTY(quorel::RoomTabRowsModel* tabs READ tabs CONSTANT)
  Q_PROPERTY(quorel::RoomTabSessionsModel* sessions READ sessions CONSTANT)
  Q_PROPERTY(int count READ count NOTIFY changed)
  Q_PROPERTY(bool canManage READ canManage NOTIFY changed)
  /// The bot of the tab shown; 0 while the messages show.
  Q_PROPERTY(double shown READ shownValue NOTIFY changed)
  Q_PROPERTY(bool tabShown READ tabShown NOTIFY changed)
  /// The shown tab's MiniAppSession; null while the messages show.
  Q_PROPERTY(QObject* shownSession READ shownSession NOTIFY changed)
  /// The shown tab's app wants its back control; followed as the app changes it.
  Q_PROPERTY(bool backVisible READ backVisible NOTIFY changed)
  /// Some tab was opened: the stack of pages stands over the chat.
  Q_PROPERTY(bool hasSessions READ hasSessions NOTIFY changed)

public:
  explicit RoomTabsModel(QObject* parent = nullptr);
  ~RoomTabsModel() override;

  void attach(Scope& scope) override;

  qint64 roomId() const { return roomId_; }
  void setRoomId(qint64 roomId);
  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double roomId) { setRoomId(qint64(roomId)); }
  RoomTabRowsModel* tabs() { return &tabs_; }
  RoomTabSessionsModel* sessions() { return &sessions_; }
  int count() const { return int(tabs_.rowCount()); }
  bool canManage() const;
  qint64 shown() const { return shown_.value_or(0); }
  double shownValue() const { return double(shown()); }
  bool backVisible() const;
  bool tabShown() const { return shown_.has_value(); }
  QObject* shownSession() const;
  bool hasSessions() const { return !opened_.isEmpty(); }

  /// Shows the tab of `botId` (0: the messages). A bot without a visible tab changes nothing.
  Q_INVOKABLE void show(double botId) { showTab(qint64(botId)); }
  void showTab(qint64 botId);
  /// After the chat's first frame: asks the server for the tabs.
  Q_INVOKABLE void refresh();
  /// The strip's "More": the shown session's mini-app menu at `at` (window coordinates).
  Q_INVOKABLE void openMenu(QPointF at);
  /// The strip's back control: the shown session's back.
  Q_INVOKABLE void back();

signals:
  void roomChanged();
  void changed();

private:
  void bind();
  void rebuild();

  qint64 roomId_ = 0;
  std::shared_ptr<RoomTabsNotifier> notifier_;
  QMetaObject::Connection heard_;
  /// The tab remembered for the chat, to show on the first build.
  std::optional<qint64> pending_;
  bool built_ = false;
  std::optional<qint64> shown_;
  QList<RoomTabSessionRow> opened_;
  RoomTabRowsModel tabs_;
  RoomTabSessionsModel sessions_;
};

/// The management page of a chat's tabs: every tab, hidden ones included; each change saves the
/// whole list at once, and a failed save says so and brings the server's list back.
class RoomTabsPageModel : public ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY roomChanged)
  Q_PROPERTY(quorel::RoomTabRowsModel* tabs READ tabs CONSTANT)
  Q_PROPERTY(int count READ count NOTIFY changed)

public:
  explicit RoomTabsPageModel(QObject* parent = nullptr);
  ~RoomTabsPageModel() override;

  void attach(Scope& scope) override;

  qint64 roomId() const { return roomId_; }
  void setRoomId(qint64 roomId);
  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double roomId) { setRoomId(qint64(roomId)); }
  RoomTabRowsModel* tabs() { return &tabs_; }
  int count() const { return int(tabs_.rowCount()); }

  /// The tab at `from` taken out and put at `to` of the list without it.
  Q_INVOKABLE void move(int from, int to);
  /// The switch of a tab: on while it is visible.
  Q_INVOKABLE void setVisible(double botId, bool visible);
  /// A rename: the text trimmed becomes the custom title ("" : the bot's own title).
  Q_INVOKABLE void rename(double botId, const QString& title);
  /// What the rename prompt starts with: the custom title, and the bot's title as its hint.
  Q_INVOKABLE QString customTitle(double botId) const;
  Q_INVOKABLE QString botTitle(double botId) const;

signals:
  void roomChanged();
  void changed();

private:
  void bind();
  void rebuild();
  void save(QList<RoomTab> tabs);
  static QCoro::Task<> saveRoomTabs(QPointer<RoomTabsPageModel> page,
                                    std::shared_ptr<RoomTabsNotifier> notifier,
                                    QList<RoomTab> tabs);
  std::optional<RoomTab> tabOf(qint64 botId) const;

  qint64 roomId_ = 0;
  std::shared_ptr<RoomTabsNotifier> notifier_;
  QMetaObject::Connection heard_;
  RoomTabRowsModel tabs_;
};

} // namespace quorel
