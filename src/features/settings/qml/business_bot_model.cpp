/*
 * Shows the reply bot connected to the account and, for connecting one, a searchable list of bots.
 * Attaching reads the bot, and the end of that read starts the first search; later searches come
 * from changes of the query. An answer is filtered, kept in entries_ and mirrored as rows, and a
 * row's key leads back to its entry. Connecting takes two steps: tap() only emits the question,
 * and connectBot() sends once the view calls it with the same key. bot_ changes only on the
 * server's answers, and while it is set nothing can be connected.
 */
#include "features/settings/qml/business_bot_model.h"

#include "account/session_notifier.h"
#include "chat/api/account_api.h"
#include "chat/api/users_api.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "net/api_error.h"

#include <QHash>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// Connect and disconnect share a lane, apart from reads and searches, so typing in the search
// field does not cost a connect its answer.
enum BusinessBotLane
{
  kBotReadLane = 0,
  kBotActionLane = 1,
  kBotSearchLane = 2,
};

// A member that is absent or not a string gives "".
QString botText(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  return v.isString() ? v.toString() : QString();
}

/// The id as the directory gave it, as a key.
QString botKeyOf(const QJsonObject& entry)
{
  const QJsonValue id = entry.value("id"_L1);
  if (id.isString())
    return id.toString();
  // toInteger() keeps all digits: 1234567890 becomes "1234567890", where formatting the double
  // with its default precision would give "1.23457e+09". The number 42 and the text "42" share one
  // key.
  if (id.isDouble())
    return QString::number(id.toInteger());
  return {};
}

/// The bots the directory found that can be offered: bots only, never the one that makes
/// bots, each id once, in the server's order.
QList<QJsonObject> offeredBots(const QList<UserRecord>& found)
{
  QList<QJsonObject> out;
  QSet<QString> seen;
  for (const UserRecord& u : found) {
    // Only a JSON true counts; a missing member, 1 or "true" leaves the entry out.
    const QJsonValue isBot = u.record.value("is_bot"_L1);
    if (!isBot.isBool() || !isBot.toBool())
      continue;
    if (botText(u.record, "username"_L1).compare(u"BotFather", Qt::CaseInsensitive) == 0)
      continue;
    const QString key = botKeyOf(u.record);
    // An entry without a usable id could not be found again after a tap, so it is skipped. Ids 5,
    // 5, 7 give the entries 5 and 7, the first 5 winning.
    if (key.isEmpty() || seen.contains(key))
      continue;
    seen.insert(key);
    out << u.record;
  }
  return out;
}

} // namespace

BusinessBotModel::BusinessBotModel(QObject* parent)
    : ScreenModel(parent)
    , results_(new PageRowsModel(this))
{}

void BusinessBotModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  readBot();
}

void BusinessBotModel::toast(const QString& en, const QString& fa)
{
  const S* s = language();
  if (Toasts* toasts = scope_.read(toastsProvider); toasts && s)
    toasts->show(s->t(en, fa));
}

void BusinessBotModel::readBot()
{
  AccountApi* account = scope_.read(accountApiProvider);
  // With no account API there is nothing to wait for: the page counts as loaded, without a bot.
  if (!account) {
    loaded_ = true;
    emit changed();
    return;
  }
  run([account, owner = QPointer<QObject>(this)] { return account->businessBot(owner); },
      [this](const std::optional<QJsonObject>& bot) {
        // The answer may be empty, which means that no bot is connected. The search runs in that
        // case and with a bot alike.
        bot_ = bot;
        loaded_ = true;
        search();
      },
      {.busy = false,
       .failed =
           [this](const std::exception&) {
             // As if no bot were connected: the search is offered.
             loaded_ = true;
             search();
           },
       .lane = kBotReadLane});
}

// The text is compared untrimmed while search() trims it, so going from "ab" to "ab " searches
// again for "ab".
void BusinessBotModel::setQuery(const QString& query)
{
  if (query == query_)
    return;
  query_ = query;
  emit changed();
  search();
}

void BusinessBotModel::search()
{
  UsersApi* users = scope_.read(usersApiProvider);
  if (!users)
    return;
  // The newest search wins: run() drops the answer of any search it replaced.
  run([users, q = query_.trimmed(),
       owner = QPointer<QObject>(this)] { return users->directoryUsers(q, owner); },
      [this](const QList<UserRecord>& found) { showResults(offeredBots(found)); },
      {.busy = false, .failed = [](const std::exception&) {}, .lane = kBotSearchLane});
}

void BusinessBotModel::showResults(QList<QJsonObject> entries)
{
  // Entries and rows are replaced together, with keys from the same botKeyOf(), so a shown row can
  // be traced to its entry.
  entries_ = std::move(entries);
  QList<PageRow> rows;
  for (const QJsonObject& e : std::as_const(entries_)) {
    const QString username = botText(e, "username"_L1);
    rows.append({.key = botKeyOf(e),
                 .title = botText(e, "display_name"_L1),
                 .subtitle = username.isEmpty() ? QString() : u'@' + username,
                 .icon = {},
                 .color = {},
                 .avatar = botText(e, "avatar_url"_L1),
                 .trailing = {}});
  }
  results_->setRows(rows);
}

// The pointer leads into entries_ and is good only until showResults() replaces the list; callers
// use it up before they return.
const QJsonObject* BusinessBotModel::entryOf(const QString& key) const
{
  for (const QJsonObject& e : entries_) {
    if (botKeyOf(e) == key)
      return &e;
  }
  return nullptr;
}

// An empty map without a bot. The picture's address is made absolute through the session; with no
// session it stays as the record has it.
QVariantMap BusinessBotModel::botMap() const
{
  if (!bot_)
    return {};
  const QString username = botText(*bot_, "username"_L1);
  QString avatar = botText(*bot_, "avatar_url"_L1);
  if (const SessionNotifier* notifier = scope_.read(sessionProvider);
      notifier && notifier->session() && !avatar.isEmpty())
    avatar = notifier->session()->absolute(avatar);
  return {{u"name"_s, botText(*bot_, "name"_L1)},
          {u"username"_s, username.isEmpty() ? QString() : u'@' + username},
          {u"avatar"_s, avatar}};
}

void BusinessBotModel::tap(const QString& key)
{
  const QJsonObject* entry = entryOf(key);
  const S* s = language();
  if (!entry || !s || busy() || bot_)
    return;
  const QString username = botText(*entry, "username"_L1);
  emit connectAsked(
      key, s->t(u"Connect reply bot"_s, u"اتصال ربات پاسخگو"_s),
      s->t(
          u"@"_s + username +
              u" will read your direct messages and may answer them on your behalf."_s,
          u"@"_s + username +
              u" پیام‌های خصوصی شما را می‌خواند و ممکن است از طرف شما پاسخ دهد."_s));
}

void BusinessBotModel::connectBot(const QString& key)
{
  // Looked up afresh, since a search may have replaced the results while the question was open; a
  // key no longer listed does nothing.
  const QJsonObject* entry = entryOf(key);
  AccountApi* account = scope_.read(accountApiProvider);
  if (!entry || !account || busy() || bot_)
    return;
  // The id goes out as the JSON value the directory gave, number or string, not as the row's text
  // key. It is copied, so a later search cannot disturb it.
  run([account, id = entry->value("id"_L1),
       owner = QPointer<QObject>(this)] { return account->setBusinessBot(id, owner); },
      [this](const std::optional<QJsonObject>& bot) {
        // An answer without a bot counts as a refusal, with the same message as a failed request.
        if (bot)
          bot_ = bot;
        else
          toast(u"This bot can't be connected."_s, u"این ربات قابل اتصال نیست."_s);
      },
      {.failed =
           [this](const std::exception&) {
             toast(u"This bot can't be connected."_s, u"این ربات قابل اتصال نیست."_s);
           },
       .lane = kBotActionLane});
}

void BusinessBotModel::disconnectBot()
{
  AccountApi* account = scope_.read(accountApiProvider);
  if (!account || busy() || !bot_)
    return;
  run([account, owner = QPointer<QObject>(this)] { return account->removeBusinessBot(owner); },
      [this] { bot_.reset(); },
      {.failed =
           [this](const std::exception&) { toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s); },
       .lane = kBotActionLane});
}

} // namespace quorel
