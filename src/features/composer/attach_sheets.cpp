/*
 * Opens the sheet of fitting chats for a bot and waits for the room the user picks. An
 * AttachChatPicker filters the rooms and feeds the sheet, and the route's answer becomes the
 * result.
 */
#include "features/composer/attach_sheets.h"

#include "features/composer/attach_chat_picker.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "l10n/language.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

QCoro::Task<std::optional<qint64>> pickAttachChat(Scope& scope, AttachMenuBot bot,
                                                  QSet<QString> requested)
{
  // Owned by this coroutine while the sheet holds only a bare pointer, so it has to live until the
  // answer.
  auto picker = std::make_unique<AttachChatPicker>(std::move(bot), std::move(requested),
                                                   scope.read(languageProvider).s());
  picker->follow(scope);
  QPointer<NavRoute> route =
      scope.read(rootNavigatorProvider)
          .push(NavRoute::make(NavRoute::Kind::Sheet,
                               QUrl(u"qrc:/Quorel/Features/Composer/AttachChatSheet.qml"_s),
                               {{u"picker"_s, QVariant::fromValue<QObject*>(picker.get())}}));
  if (!route)
    co_return std::nullopt;
  route->setName(u"attachChat"_s);
  auto answering = routeAnswer(route);
  const QVariant answer = co_await answering;
  bool ok = false;
  const qint64 room = answer.toLongLong(&ok);
  // Room ids are positive: 42 is returned as it is, while no answer, 0 or a value that is not a
  // number gives nullopt.
  if (!answer.isValid() || !ok || room <= 0)
    co_return std::nullopt;
  co_return room;
}

} // namespace quorel
