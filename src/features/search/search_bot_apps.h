#pragma once

// The menu-button apps of the bots global search shows, one entry per bot for the window's
// life: the stored copy is read when a bot first shows, and the server is asked once (with the
// bot's direct chat when the account has one), however often the rows are made again or search
// is opened again. A change of account forgets them.
//
//   SearchBotApps& apps = scope.read(searchBotAppsProvider);
//   std::optional<BotApp> app = apps.app(botId, directChat);   // directChat() names the room
//   connect(&apps, &SearchBotApps::changed, ...);               // an entry's app came or went

#include "base/scope.h"
#include "features/composer/bot_apps.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorel {

class SearchBotApps : public QObject
{
  Q_OBJECT
public:
  explicit SearchBotApps(Scope& scope);
  ~SearchBotApps() override;

  /// The app of `bot`, as far as it is known. The first call for a bot makes its entry and asks
  /// the server, with the room `directChat` names (the bot's direct chat) when there is one.
  std::optional<BotApp> app(qint64 bot,
                            const std::function<std::optional<qint64>()>& directChat = {});

signals:
  /// The app of some bot came, changed or went.
  void changed();

private:
  QPointer<Scope> scope_;
  QString account_;
  QHash<qint64, std::shared_ptr<BotAppEntry>> entries_;
};

/// One per window.
extern const Provider<SearchBotApps> searchBotAppsProvider;

} // namespace quorel
