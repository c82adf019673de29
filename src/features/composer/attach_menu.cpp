/*
 * Decides in which chats an attachment-menu bot can be used, caches the account's list of such
 * bots, and adds, removes or opens one. AttachMenu::load() fills the cache and invalidate() marks
 * it stale; a generation counter ties the two together when they overlap. toggleAttachBot() stores
 * the change on the server first and then invalidates the cache, so the next load() fetches the
 * new list.
 */
#include "features/composer/attach_menu.h"

#include "base/scope_link.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "net/api_error.h"
#include "shell/windows/mini_app_launch.h"

#include <QPointer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

QString kindOf(const db::Room& room, qint64 botId)
{
  if (room.type == u"group")
    return u"groups"_s;
  if (room.type == u"channel")
    return u"channels"_s;
  if (room.type == u"dm" || room.type == u"saved") {
    // Tested before the bots/users split, because the bot's own chat would otherwise count as
    // "bots".
    if (room.peerId && *room.peerId == botId)
      return u"self"_s;
    return room.peerIsBot ? u"bots"_s : u"users"_s;
  }
  return {};
}

bool worksIn(const AttachMenuBot& bot, const db::Room& room)
{
  // A bot without an id is compared as 0. An empty kind fits no bot, whatever its list holds.
  const QString kind = kindOf(room, bot.botId.value_or(0));
  return !kind.isEmpty() && bot.chats.contains(kind);
}

bool fitsAttachChat(const AttachMenuBot& bot, const db::Room& room, const QSet<QString>& requested)
{
  // "self" is refused even if both the request and the bot list it.
  const QString kind = kindOf(room, bot.botId.value_or(0));
  return !kind.isEmpty() && kind != u"self"_s && requested.contains(kind) &&
         bot.chats.contains(kind);
}

qreal attachCardLeft(qreal anchorX, qreal windowWidth)
{
  // The inner max keeps the upper bound from falling below 8, since std::clamp is undefined when
  // its bounds cross. In a window 1000 wide the bound is 624, so an anchor at 700 gives 692,
  // clamped to 624; in one 300 wide both bounds are 8.
  const qreal right = std::max<qreal>(8, windowWidth - 376);
  return std::clamp<qreal>(anchorX - 8, 8, right);
}

AttachMenu::AttachMenu(Scope& scope, QObject* parent)
    : QObject(parent)
    , scope_(scope)
{}

QCoro::Task<QList<AttachMenuBot>> AttachMenu::load()
{
  if (loaded_)
    co_return bots_;
  // The menu, the repository and the generation can all change while the request is out, so they
  // are tracked from before it.
  QPointer<AttachMenu> self(this);
  const int generation = generation_;
  QPointer<ChatRepository> repo = scope_.read(repositoryProvider).get();
  QList<AttachMenuBot> bots;
  if (repo) {
    try {
      auto reading =
          UsersApi(repo->api())
              .attachMenu(
                  [repo](const QString& link) { return repo ? repo->absolute(link) : link; }, this);
      bots = co_await reading;
    } catch (const std::exception&) {
      // The empty list is stored like a real answer below, so a failed read is repeated only after
      // invalidate().
      bots.clear(); // no bot tiles
    }
  }
  // Without the object no member may be touched; the caller still gets the answer from the local
  // list.
  if (!self)
    co_return bots;
  // An invalidate() while the request was out makes this answer stale.
  if (generation_ == generation) {
    bots_ = bots;
    loaded_ = true;
    emit changed();
  }
  // A stale answer is returned to its own caller but not cached, and loaded_ stays as invalidate()
  // left it.
  co_return bots;
}

void AttachMenu::invalidate()
{
  // bots_ keeps its old content until a later load() replaces it. The new generation number stops
  // a request already under way from marking the cache as loaded.
  loaded_ = false;
  ++generation_;
}

const Provider<AttachMenu> attachMenuProvider{
    [](Scope& scope) { return std::make_unique<AttachMenu>(scope); }, "attachMenu"};

namespace {

/// The yes/no dialog over the window with a title, a message and the confirm button.
QCoro::Task<bool> confirmAdding(Scope& scope, QString title, QString message, QString confirm)
{
  QPointer<NavRoute> route =
      scope.read(rootNavigatorProvider)
          .push(NavRoute::make(NavRoute::Kind::Dialog, QUrl(u"qrc:/Quorel/Kit/ConfirmDialog.qml"_s),
                               {{u"title"_s, title},
                                {u"message"_s, message},
                                {u"confirmText"_s, confirm},
                                {u"danger"_s, false}}));
  if (!route)
    co_return false;
  route->setName(u"attachConfirm"_s);
  auto answering = routeAnswer(route);
  const QVariant answer = co_await answering;
  // Only a true bool is a yes; a dialog closed with no answer or another type counts as no.
  co_return answer.typeId() == QMetaType::Bool&& answer.toBool();
}

} // namespace

QCoro::Task<bool> toggleAttachBot(Scope& scope, AttachMenuBot bot, bool added)
{
  // The scope may go away during the question or the request, so after the first co_await it is
  // reached only through this link. `scope` and `s` are used only before that point.
  ScopeLink link;
  link.attach(scope);
  const S& s = scope.read(languageProvider).s();
  const QString name = bot.name;
  // The language is read when the toast is shown, so a switch made during the wait takes effect.
  // With the scope gone, nothing is shown.
  auto toast = [&link](const QString& en, const QString& fa) {
    if (Scope* live = link.get())
      live->read(toastsProvider).show(live->read(languageProvider).s().t(en, fa));
  };
  if (added) {
    // The Persian message in short pieces (the formatter counts its width unevenly).
    const QString persian = u"این ربات در منوی + کنار نوشتن پیام"_s +
                            u" می‌آید و مینی‌اپ آن را"_s +
                            u" در گفتگوها باز می‌کنید."_s +
                            u" مینی‌اپ‌ها را سازندگان"_s +
                            u" ربات‌ها ساخته‌اند و کورل"_s +
                            u" مسئول آن‌ها نیست."_s;
    auto asking = confirmAdding(
        scope,
        s.t(u"Add "_s + name + u" to the attachment menu?"_s,
            name + u" به منوی پیوست اضافه شود؟"_s),
        s.t(u"The bot will be in the + menu next to the message box, and its Mini App opens in "
            u"your chats. Mini Apps are made by the bots' developers; Quorel is not responsible "
            u"for them."_s,
            persian),
        s.t(u"Add"_s, u"افزودن"_s));
    const bool yes = co_await asking;
    if (!yes)
      co_return false;
  }
  try {
    Scope* live = link.get();
    QPointer<ChatRepository> repo = live ? live->read(repositoryProvider).get() : nullptr;
    // Thrown so that a missing scope, repository or bot id ends in the same toast and false result
    // as a refused request.
    if (!repo || !bot.botId)
      throw ApiError::format(u"signed out"_s);
    auto storing = UsersApi(repo->api()).setInAttachMenu(*bot.botId, added, repo.data());
    co_await storing;
    // Reached only once the server has accepted the change; a failure leaves the cached list
    // valid.
    if (Scope* after = link.get())
      after->read(attachMenuProvider).invalidate();
  } catch (const std::exception&) {
    toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
    co_return false;
  }
  if (added)
    toast(name + u" was added to the attachment menu"_s, name + u" به منوی پیوست اضافه شد"_s);
  else
    toast(u"Removed from the attachment menu"_s, u"از منوی پیوست برداشته شد"_s);
  co_return true;
}

void openAttachBot(Scope& scope, const AttachMenuBot& bot, qint64 room)
{
  // The lambda captures nothing and takes the launch as a parameter: parameters live in the
  // coroutine's frame, while captures would die with the temporary lambda at the end of this
  // statement.
  [](Scope& scope, MiniAppLaunch launch) -> QCoro::Task<> {
    auto opening = openMiniApp(scope, std::move(launch));
    co_await opening;
  }(scope, {.botId = bot.botId.value_or(0),
            .url = bot.url,
            .botName = bot.name,
            .roomId = room,
            .from = MiniAppFrom::attach,
            .startParam = QString(),
            .buttonText = QString()});
}

} // namespace quorel
