#include "features/search/search_bot_apps.h"

#include "account/account_prefs.h"
#include "account/session_notifier.h"

namespace quorel {

namespace {

/// The signed-in account as its preference keys name it; empty when signed out.
QString accountOf(const SessionNotifier& session)
{
  return session.session() ? accountPrefKey(u"", *session.session()) : QString();
}

} // namespace

SearchBotApps::SearchBotApps(Scope& scope)
    : scope_(&scope)
{
  // Another account has other stored copies and other answers; new tokens change nothing.
  SessionNotifier& session = scope.read(sessionProvider);
  account_ = accountOf(session);
  connect(&session, &SessionNotifier::changed, this, [this, &session] {
    const QString account = accountOf(session);
    if (account == account_)
      return;
    account_ = account;
    if (entries_.isEmpty())
      return;
    entries_.clear();
    emit changed();
  });
  // The entries let go of the window before it goes.
  connect(&scope, &Scope::disposing, this, [this] { entries_.clear(); });
}

SearchBotApps::~SearchBotApps() = default;

std::optional<BotApp> SearchBotApps::app(qint64 bot,
                                         const std::function<std::optional<qint64>()>& directChat)
{
  if (const auto found = entries_.constFind(bot); found != entries_.cend())
    return (*found)->app();
  if (!scope_ || !scope_->isLive())
    return std::nullopt;
  std::shared_ptr<BotAppEntry> entry = scope_->read(botAppProvider, bot);
  connect(entry.get(), &BotAppEntry::changed, this, &SearchBotApps::changed);
  entries_.insert(bot, entry);
  entry->load(directChat ? directChat() : std::nullopt);
  return entry->app();
}

const Provider<SearchBotApps> searchBotAppsProvider{
    [](Scope& scope) { return std::make_unique<SearchBotApps>(scope); }, "searchBotApps"};

} // namespace quorel
