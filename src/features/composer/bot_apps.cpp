/*
 * Finds the Mini App behind a bot's menu button, remembers it per account and opens it.
 * BotAppEntry starts from the stored preferences, and load() asks the server, updates the stored
 * button for that room and signals a change. openBotApp() checks the address, makes sure there is
 * a room and launches the app.
 */
#include "features/composer/bot_apps.h"

#include "account/account_prefs.h"
#include "account/session_notifier.h"
#include "base/log.h"
#include "base/prefs_store.h"
#include "chat/api/messages_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/composer/composer_rules.h"
#include "shell/windows/mini_app_launch.h"

#include <QJsonDocument>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

namespace composer {

std::optional<BotApp> botAppOf(const QJsonObject& menuButton)
{
  if (!webAppMenuButton(menuButton))
    return std::nullopt;
  const QString text = menuButton.value("text").toString();
  const QString url = menuButton.value("web_app").toObject().value("url").toString();
  // Trimming serves only this test; the label is returned with its spaces.
  if (text.trimmed().isEmpty() || url.isEmpty())
    return std::nullopt;
  return BotApp{text, url};
}

// Searches the menu buttons stored for this bot in any room and returns the one from the lowest
// room id, so the result does not depend on the order of the keys.
std::optional<BotApp> storedBotApp(const PrefsStore& prefs, qint64 bot,
                                   const QString& accountSuffix)
{
  // The closing underscore keeps bot 7 from matching the keys of bot 70.
  const QString prefix = u"bot_menu_"_s + QString::number(bot) + u'_';
  std::optional<qint64> lowest;
  std::optional<BotApp> found;
  for (const QString& key : prefs.keys()) {
    if (!key.startsWith(prefix) || !key.endsWith(accountSuffix))
      continue;
    bool number = false;
    // What remains between prefix and suffix is the room id: with bot 7 and the suffix "_a", the
    // key "bot_menu_7_12_a" gives 12.
    const qint64 room =
        QStringView(key)
            .sliced(prefix.size(), key.size() - prefix.size() - accountSuffix.size())
            .toLongLong(&number);
    if (!number || (lowest && *lowest < room))
      continue;
    const std::optional<QJsonObject> stored =
        storedObject(prefs.getString(key).value_or(QString()));
    if (const std::optional<BotApp> app = stored ? botAppOf(*stored) : std::nullopt) {
      // Only an entry with a usable app lowers the bound, so a broken one in room 3 does not hide
      // a good one in room 12.
      lowest = room;
      found = app;
    }
  }
  return found;
}

std::optional<QString> openableAppAddress(const QString& url, const QString& server)
{
  const QUrl own(server);
  QUrl address(url);
  // A single leading slash is a path on the server. Two slashes name a host of their own and are
  // not resolved against it.
  if (url.startsWith(u'/') && !url.startsWith(u"//"))
    address = own.resolved(QUrl(url));
  if (!address.isValid() || address.host().isEmpty())
    return std::nullopt;
  // Https is accepted on any host.
  if (address.scheme() == u"https")
    return address.toString();
  // Other schemes pass only for the server itself, with scheme, host and port all equal. If the
  // server runs on plain http at port 8080, "/app" passes, while the same host at port 9090 is
  // refused.
  if (address.scheme() == own.scheme() && address.host() == own.host() &&
      address.port() == own.port())
    return address.toString();
  return std::nullopt;
}

} // namespace composer

namespace {

/// What the account adds to its preference keys; empty when signed out.
QString accountSuffix(Scope& scope)
{
  const SessionNotifier& session = scope.read(sessionProvider);
  // An empty base name leaves just the part that the account adds.
  return session.session() ? accountPrefKey(u"", *session.session()) : QString();
}

} // namespace

BotAppEntry::BotAppEntry(Scope& scope, qint64 bot)
    : scope_(&scope)
    , bot_(bot)
{
  // The stored app is available at once, before load() has asked the server.
  const QString suffix = accountSuffix(scope);
  const SharedPrefs& prefs = scope.read(sharedPrefsProvider);
  if (!suffix.isEmpty() && prefs.store)
    app_ = composer::storedBotApp(*prefs, bot, suffix);
}

void BotAppEntry::load(std::optional<qint64> room)
{
  // No room is a valid request for the bot in general, but a room that is given must have a
  // positive id.
  if (loading_ || (room && *room <= 0) || !scope_ || !scope_->isLive())
    return;
  loading_ = true;
  fetch(room);
}

QCoro::Task<> BotAppEntry::fetch(std::optional<qint64> room)
{
  const QPointer<BotAppEntry> self(this);
  QJsonObject answer;
  try {
    auto asking = scope_->read(messagesApiProvider).menuButton(bot_, room, this);
    answer = co_await asking;
  } catch (const std::exception&) {
    co_return; // what was known stays
  }
  // `self` comes first: scope_ is a member and may be read only while this entry exists.
  if (!self || !scope_ || !scope_->isLive())
    co_return;
  // Kept as the composer keeps it, so the chat's menu button shows the same at once.
  const std::optional<QJsonObject> kept = composer::webAppMenuButton(answer);
  const SharedPrefs& prefs = scope_->read(sharedPrefsProvider);
  // Only an answer for a particular room is stored. One without a web app removes the key, so
  // storedBotApp() no longer finds the old button there.
  if (const QString suffix = accountSuffix(*scope_); room && !suffix.isEmpty() && prefs.store) {
    const QString key = composer::botMenuKey(bot_, *room) + suffix;
    if (kept)
      prefs->set(key, QString::fromUtf8(QJsonDocument(*kept).toJson(QJsonDocument::Compact)));
    else
      prefs->remove(key);
  }
  set(kept ? composer::botAppOf(*kept) : std::nullopt);
}

void BotAppEntry::set(const std::optional<BotApp>& app)
{
  // An answer equal to the stored app causes no signal.
  if (app == app_)
    return;
  app_ = app;
  emit changed();
}

const FamilyProvider<BotAppEntry, qint64> botAppProvider{
    [](Scope& scope, const qint64& bot) { return std::make_unique<BotAppEntry>(scope, bot); },
    "botApp"};

QCoro::Task<bool> openBotApp(Scope& scope, qint64 bot, BotApp app, QString botName,
                             std::optional<qint64> roomId)
{
  // The scope may end while the direct chat is being opened, so the launch goes through this
  // guard.
  const QPointer<Scope> guard(&scope);
  QPointer<ChatRepository> repo = scope.read(repositoryProvider).get();
  if (!repo)
    co_return false;
  // Checked before openDirect(), so a refused address does not open a chat.
  const std::optional<QString> address = composer::openableAppAddress(app.url, repo->server());
  if (!address)
    co_return false;
  // Without a room the app is launched for the direct chat with the bot, whose id comes from the
  // repository.
  if (!roomId) {
    try {
      auto opening = repo->openDirect(bot);
      roomId = co_await opening;
    } catch (const std::exception& e) {
      logFailure(u"bot app: ", QString::fromUtf8(e.what()));
      co_return false;
    }
    if (!guard || !guard->isLive())
      co_return false;
  }
  auto launching = openMiniApp(*guard, {.botId = bot,
                                        .url = *address,
                                        .botName = botName,
                                        .roomId = roomId,
                                        .from = MiniAppFrom::menu,
                                        .startParam = QString(),
                                        .buttonText = app.text});
  co_return co_await launching;
}

} // namespace quorel
