#pragma once

// Bots' menu-button web apps, as the chats list and global search offer them ("Open"), and
// their opening in the mini-app window.
//
// A bot's app is what the account knows of its menu button: the copy the composer keeps per
// room ("bot_menu_<bot>_<room>", kept only when it opens a web app), and a fresh load from the
// server when a screen asks for it: with one of the bot's rooms when it knows one (the chats
// list), else the bot's own button (global search). One entry per bot id while someone holds
// it; it tells its holders when the app comes, changes or goes.
//
//   std::shared_ptr<BotAppEntry> app = scope.read(botAppProvider, botId);
//   app->load(roomId);                            // once per entry; failures keep what was known
//   connect(app.get(), &BotAppEntry::changed, ...); // app->app(): text and address, or none
//   openBotApp(scope, botId, *app->app(), u"Shop"_s, roomId);

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace quorel {

class PrefsStore;

/// A bot's menu-button app: the button's text and the app's address.
struct BotApp
{
  QString text;
  QString url;
  bool operator==(const BotApp&) const = default;
};

namespace composer {

/// The app of a menu button as the server sends it: a "web_app" button with a text and an
/// address; none otherwise.
std::optional<BotApp> botAppOf(const QJsonObject& menuButton);

/// The app the composer stored for `bot` in any room, under keys that end in
/// `accountSuffix` (what the account adds to its preference keys); none when nothing is stored.
/// With several rooms stored, the one of the lowest room id.
std::optional<BotApp> storedBotApp(const PrefsStore& prefs, qint64 bot,
                                   const QString& accountSuffix);

/// Where an app's address opens: an address on the account's `server` as a path is made
/// absolute; only https, or the account's own server, opens. None for anything else.
std::optional<QString> openableAppAddress(const QString& url, const QString& server);

} // namespace composer

/// One bot's menu-button app in a window.
class BotAppEntry : public QObject
{
  Q_OBJECT
public:
  /// Starts with the app stored for the bot by this window's account.
  BotAppEntry(Scope& scope, qint64 bot);

  qint64 bot() const { return bot_; }
  const std::optional<BotApp>& app() const { return app_; }

  /// Asks the server for the bot's menu button in `room`, the first time only; the answer is
  /// stored as the composer stores it. Without a room (no chat with the bot yet) the bot's own
  /// button is asked for, and the answer only held. A failure leaves everything as it was.
  void load(std::optional<qint64> room);

signals:
  void changed();

private:
  QCoro::Task<> fetch(std::optional<qint64> room);
  void set(const std::optional<BotApp>& app);

  QPointer<Scope> scope_;
  qint64 bot_;
  std::optional<BotApp> app_;
  bool loading_ = false;
};

/// A bot's menu-button app by bot id.
extern const FamilyProvider<BotAppEntry, qint64> botAppProvider;

/// Opens `app` of `bot` in the mini-app window, from its menu button: nothing without a
/// repository or with an address that may not open; without `roomId` the direct chat with the
/// bot is opened first to get one. True when the launch was handed over.
QCoro::Task<bool> openBotApp(Scope& scope, qint64 bot, BotApp app, QString botName,
                             std::optional<qint64> roomId = std::nullopt);

} // namespace quorel
