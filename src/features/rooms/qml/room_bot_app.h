#pragma once

// The menu app of the bot of a chats-list row (RoomBotApp of Quorel.Features.Rooms): for a
// bot's direct chat it finds the bot in the cache, follows the bot's menu-button app
// (botAppProvider, asked of the server once with this room) and opens it in the mini-app
// window with this room.
//
//   RoomBotApp { id: app; roomId: tile.roomId }
//   SmallAction { visible: app.available; label: S.t("Open", "اجرا"); onPressed: app.open() }

#include "base/scope_link.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class BotAppEntry;

class RoomBotApp : public QObject, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  /// The bot's direct chat (0: none).
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY roomIdChanged)
  /// The bot has a menu app.
  Q_PROPERTY(bool available READ available NOTIFY changed)
  /// The bot's id once found (0 before).
  Q_PROPERTY(double botId READ botIdValue NOTIFY changed)

public:
  explicit RoomBotApp(QObject* parent = nullptr);
  ~RoomBotApp() override;

  void attach(Scope& scope);

  qint64 roomId() const { return roomId_; }
  void setRoomId(qint64 id);
  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double id) { setRoomId(qint64(id)); }
  bool available() const;
  qint64 botId() const { return botId_; }
  double botIdValue() const { return double(botId_); }

  /// Opens the app in the mini-app window with this room; nothing while there is none.
  Q_INVOKABLE void open();

  void classBegin() override {}
  void componentComplete() override;

signals:
  void roomIdChanged();
  void changed();

private:
  void follow();
  QCoro::Task<> findBot(qint64 room, quint64 generation);

  ScopeLink scope_;
  qint64 roomId_ = 0;
  qint64 botId_ = 0;
  QString botName_;
  std::shared_ptr<BotAppEntry> app_;
  quint64 generation_ = 0;
};

} // namespace quorel
