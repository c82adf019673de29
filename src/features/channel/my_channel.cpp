/*
 * Answers the room of the account's main channel and makes the channel first when there is none,
 * either directly or through the dialog. The work is one coroutine, so the scope, the repository
 * and the calling item can go away at a co_await; they are held as weak pointers and tested again
 * before later use. Exceptions inside the try block end in one catch, which drops cancellations
 * quietly, logs and toasts the rest, and answers none.
 */
#include "features/channel/my_channel.h"

#include "account/session_notifier.h"
#include "base/log.h"
#include "chat/api/users_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "net/api_error.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

void toast(QPointer<Scope> scope, const QPointer<QObject>& context, const QString& en,
           const QString& fa)
{
  // Callers get here after a co_await, when either may be gone; without the calling item nothing
  // is shown.
  if (!scope || !context)
    return;
  scope->read(toastsProvider).show(scope->read(languageProvider).s().t(en, fa));
}

} // namespace

QCoro::Task<std::optional<qint64>> ensureMyChannel(Scope& scope, QPointer<QObject> context)
{
  QPointer<Scope> guard(&scope);
  QPointer<ChatRepository> repo = scope.read(repositoryProvider).get();
  if (!repo)
    co_return std::nullopt;
  UsersApi& users = scope.read(usersApiProvider);
  try {
    const ChannelInfo mine = co_await users.myChannel(context);
    if (mine.roomId)
      co_return mine.roomId;
    if (!guard || !context)
      co_return std::nullopt;
    std::optional<qint64> room;
    const SessionNotifier& session = guard->read(sessionProvider);
    if (session.session() && !session.session()->profile.username.isEmpty()) {
      const ChannelInfo made = co_await users.createMyChannel({}, context);
      room = made.roomId;
    } else {
      NavRoute* dialog =
          guard->read(rootNavigatorProvider)
              .push(NavRoute::make(NavRoute::Kind::Dialog,
                                   QUrl(u"qrc:/Quorel/Features/Channel/NewMainChannel.qml"_s)));
      const QVariant answer = co_await routeAnswer(dialog);
      // Cancelled or dismissed: nothing, quietly.
      if (!answer.isValid() || answer.isNull())
        co_return std::nullopt;
      // An answer without roomId converts to 0 here, which the check below turns into a failure.
      room = answer.toMap().value(u"roomId"_s).toLongLong();
    }
    if (!room || *room <= 0)
      throw ApiError::format(u"the channel came without a room"_s);
    toast(guard, context, u"Your public channel is made and is your main channel"_s,
          u"کانال عمومی شما ساخته شد و کانال اصلی‌تان است"_s);
    // The channel exists by now, but the repository may have gone during the awaits; the throw
    // leads to the catch, so the answer is none.
    if (!repo)
      throw RepositoryDisposed();
    co_await repo->refreshRooms();
    co_return room;
  } catch (const std::exception& e) {
    const auto* api = dynamic_cast<const ApiError*>(&e);
    if (api && api->isCancelled())
      co_return std::nullopt;
    logFailure(u"my channel: "_s, api ? api->describe() : QString::fromUtf8(e.what()));
    toast(guard, context, u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
  }
  co_return std::nullopt;
}

} // namespace quorel
