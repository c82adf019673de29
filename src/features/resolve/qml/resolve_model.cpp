#include "features/resolve/qml/resolve_model.h"

#include "account/account_slot.h"
#include "base/log.h"
#include "base/ordered_json.h"
#include "chat/api/links_api.h"
#include "chat/api/users_api.h"
#include "chat/repository_provider.h"
#include "features/composer/attach_menu.h"
#include "features/composer/attach_sheets.h"
#include "features/miniapps/apps_tab.h"
#include "features/resolve/link_listener.h"
#include "features/resolve/qml/chat_actions.h"
#include "features/resolve/qml/open_targets.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "net/api_error.h"
#include "net/http_types.h"
#include "shell/route_facts.h"
#include "shell/windows/mini_app_launch.h"

#include <QJsonArray>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QString roomAddress(qint64 room)
{
  return u"/rooms/"_s + QString::number(room);
}

} // namespace

ResolveModel::ResolveModel(QObject* parent)
    : ScreenModel(parent)
{}

void ResolveModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(accountSlotProvider), &AccountSlot::changed, this,
          &ResolveModel::accountChanged);
  connect(&scope, &Scope::invalidated, this, [this](const ProviderBase* provider) {
    if (provider == &repositoryProvider)
      accountChanged();
  });
  schedule();
}

void ResolveModel::accountChanged()
{
  if (!awaitingAccount_)
    return;
  awaitingAccount_ = false;
  schedule();
}

void ResolveModel::setArgs(const QVariantMap& args)
{
  if (args_ == args)
    return;
  args_ = args;
  // The page is kept from one resolve address to the next: every new address starts over.
  supersede();
  failed_ = false;
  emit changed();
  schedule();
}

void ResolveModel::schedule()
{
  // Right after the page is built, once per address.
  if (!scope_ || scheduled_ || name().isEmpty())
    return;
  scheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    scheduled_ = false;
    resolveNow();
  });
}

void ResolveModel::close()
{
  if (Scope* scope = scope_.get())
    appBack(*scope);
}

void ResolveModel::go(const QString& location, const Call& call)
{
  if (call.current())
    appGo(scope(), location);
}

void ResolveModel::resolveNow()
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  if (!repo) {
    // Signed out: the router shows the sign-in screen and replays the link after it, which may
    // come before the account's repository is there.
    if (scope_)
      awaitingAccount_ = true;
    emit finished();
    return;
  }
  run([this, repo = QPointer(repo),
       request = ResolveRequest::fromArgs(args_)] { return open(repo, request, currentCall()); },
      [this] { emit finished(); },
      {.failed =
           [this](const std::exception& e) {
             if (dynamic_cast<const ApiError*>(&e))
               failed_ = true;
             else
               // The repository went away, or its cache failed: nothing is shown for it.
               logFailure(u"resolve: "_s, QString::fromUtf8(e.what()));
             emit finished();
           },
       .cancelled =
           [this] {
             // The account was replaced under the request (the sign-in that replayed the link):
             // once more on the new one.
             awaitingAccount_ = true;
             accountChanged();
             emit finished();
           }});
}

QCoro::Task<> ResolveModel::open(QPointer<ChatRepository> repo, ResolveRequest r, Call call)
{
  QPointer<ResolveModel> self(this);
  LinksApi links(repo->api());
  if (!r.post.isEmpty()) {
    auto asking = links.postByCode(r.post, repo.data());
    const PostAddress post = co_await asking;
    if (self)
      go(u"/post/"_s + QString::number(post.room) + u'/' + QString::number(post.seq), call);
    co_return;
  }
  auto resolving = links.resolve(r.name, repo.data());
  const ResolvedName answer = co_await resolving;
  if (!self || !repo || !call.current())
    co_return;
  if (answer.kind == ResolvedName::Kind::User) {
    auto user = openUser(repo, r, answer.record, call);
    co_await user;
    co_return;
  }
  const QJsonObject& room = answer.record;
  if (room.value(u"member"_s).toBool())
    go(roomAddress(room.value(u"id"_s).toInteger()), call);
  else
    // The room's page replaces this one; nothing more is done here afterwards.
    openPublicRoom(scope(), room);
}

QCoro::Task<> ResolveModel::openUser(QPointer<ChatRepository> repo, ResolveRequest r,
                                     QJsonObject user, Call call)
{
  QPointer<ResolveModel> self(this);
  const qint64 id = user.value(u"id"_s).toInteger();
  UserAction action =
      userAction(r, user.value(u"is_bot"_s).toBool(), user.value(u"messages_closed"_s).toBool());
  // A link from outside may not act as the user unasked; declined, the chat opens.
  if (actsForUser(action) && scope().read(outsideLinksProvider).take(r.name)) {
    const S& s = scope().read(languageProvider).s();
    const QString message = s.t(u"This link will send a message to @"_s + r.name +
                                    u" or open its app for you. Continue?"_s,
                                u"این پیوند از طرف شما به @"_s + r.name +
                                    u" پیام خواهد فرستاد یا برنامه آن را باز خواهد کرد. ادامه؟"_s);
    auto asking = confirmInWindow(scope(), message, s.t(u"Continue"_s, u"ادامه"_s));
    const bool yes = co_await asking;
    if (!self || !repo || !call.current())
      co_return;
    if (!yes)
      action = UserAction::OpenPerson;
  }
  switch (action) {
  case UserAction::BotApp: {
    auto app = openBotApp(repo, r, id, call);
    co_await app;
    break;
  }
  case UserAction::StartAttach: {
    auto attach = startAttach(repo, r, id, call);
    co_await attach;
    break;
  }
  case UserAction::BotReviews: {
    auto opening = repo->openDirect(id);
    const qint64 room = co_await opening;
    if (!self || !call.current())
      co_return;
    go(roomAddress(room), call);
    // The chat's page replaces this one: the reviews sheet is the window's, and this page's
    // work ends with the chat.
    Scope& window = scope();
    showAppReviews(window, QPointer<QObject>(&window.read(rootNavigatorProvider)), r.name,
                   QString());
    break;
  }
  case UserAction::BotStart: {
    auto opening = repo->openDirect(id);
    const qint64 room = co_await opening;
    if (!self || !repo)
      co_return;
    auto sending = repo->send(room, u"/start "_s + r.start.trimmed(), QString());
    co_await sending;
    if (self)
      go(roomAddress(room), call);
    break;
  }
  case UserAction::Profile:
    go(profileAddress(scope().read(routeFactsProvider).userPath(id), r.review, r.apply), call);
    break;
  case UserAction::OpenPerson: {
    auto opening = openPerson(scope(), id, QPointer<QObject>(this));
    co_await opening;
    break;
  }
  }
}

QCoro::Task<> ResolveModel::openBotApp(QPointer<ChatRepository> repo, ResolveRequest r, qint64 bot,
                                       Call call)
{
  QPointer<ResolveModel> self(this);
  auto reading = UsersApi(repo->api()).user(bot, repo.data());
  const UserRecord user = co_await reading;
  const QString url = botAppUrl(user.record.value(u"bot_info"_s).toObject(), r.app, r.hasApp);
  if (!self || !repo)
    co_return;
  auto opening = repo->openDirect(bot);
  const qint64 room = co_await opening;
  if (!self || !call.current())
    co_return;
  // The bot's chat opens either way; the user is told when the app does not.
  go(roomAddress(room), call);
  const S& s = scope().read(languageProvider).s();
  if (url.isEmpty()) {
    scope()
        .read(toastsProvider)
        .show(r.hasApp ? s.t(u"This bot has no such app"_s,
                             u"این ربات چنین برنامه‌ای ندارد"_s)
                       : s.t(u"This bot has no app"_s,
                             u"این ربات برنامه‌ای ندارد"_s));
    co_return;
  }
  // The chat's page replaces this one: what follows uses the window, not the page.
  const ScopeLink window = scope_;
  auto launching = openMiniApp(scope(), {.botId = bot,
                                         .url = url,
                                         .botName = QString(),
                                         .roomId = room,
                                         .from = MiniAppFrom::link,
                                         .startParam = r.startapp});
  const bool opened = co_await launching;
  if (Scope* shown = window.get(); shown && !opened)
    shown->read(toastsProvider)
        .show(shown->read(languageProvider)
                  .s()
                  .t(u"The app could not be opened"_s, u"برنامه باز نشد"_s));
}

QCoro::Task<> ResolveModel::startAttach(QPointer<ChatRepository> repo, ResolveRequest r, qint64 bot,
                                        Call call)
{
  QPointer<ResolveModel> self(this);
  // A bot that offers no attachment-menu app is not an error: its chat opens instead.
  std::optional<AttachMenuBot> attachBot;
  try {
    auto reading = UsersApi(repo->api()).attachMenuBot(bot, repo.data());
    attachBot = co_await reading;
  } catch (const ApiError& e) {
    if (e.isCancelled())
      throw;
  }
  if (!self || !repo || !call.current())
    co_return;
  bool usable = attachBot.has_value() && attachBot->added;
  if (attachBot && !usable) {
    // Adding the bot to the attachment menu is asked first.
    if (!attachBot->botId)
      attachBot->botId = bot;
    auto adding = toggleAttachBot(scope(), *attachBot, true);
    usable = co_await adding;
    if (!self || !repo || !call.current())
      co_return;
  }
  // With kinds to choose from, the user picks the chat; else the bot's own chat is the chat.
  const QStringList kinds = chooseKinds(r.choose);
  qint64 room = 0;
  if (usable && !kinds.isEmpty()) {
    auto picking = pickAttachChat(scope(), *attachBot, QSet<QString>(kinds.begin(), kinds.end()));
    const std::optional<qint64> picked = co_await picking;
    if (!self || !call.current())
      co_return;
    if (!picked) {
      go(u"/"_s, call);
      co_return;
    }
    room = *picked;
  } else {
    auto opening = repo->openDirect(bot);
    room = co_await opening;
  }
  if (!self || !call.current())
    co_return;
  go(roomAddress(room), call);
  if (!usable)
    co_return;
  const ScopeLink window = scope_;
  auto launching = openMiniApp(scope(), {.botId = attachBot->botId.value_or(bot),
                                         .url = attachBot->url,
                                         .botName = attachBot->name,
                                         .roomId = room,
                                         .from = MiniAppFrom::attach,
                                         .startParam = r.startattach});
  const bool opened = co_await launching;
  if (Scope* shown = window.get(); shown && !opened)
    shown->read(toastsProvider)
        .show(shown->read(languageProvider)
                  .s()
                  .t(u"The app could not be opened"_s, u"برنامه باز نشد"_s));
}

} // namespace quorel
