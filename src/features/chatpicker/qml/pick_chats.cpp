/*
 * Pushes the picker panel on the root navigator, waits for the route's answer and turns it into
 * room ids. Nullopt stands for a locked `from`, a push that gave no route and an answer that is
 * not a list. The bots' keyboards reach the same function through a registered callback, without a
 * kind filter or a source chat.
 */
#include "features/chatpicker/qml/pick_chats.h"

#include "chat/lock_state.h"
#include "features/chat/keyboard_stand_ins.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"

#include <QJSValue>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

QCoro::Task<std::optional<QList<qint64>>>
pickChatsToSend(Scope& scope, std::optional<QSet<QString>> allow, qint64 from)
{
  if (anyLocked(scope, {from}))
    co_return std::nullopt;
  QVariantMap properties;
  if (allow) {
    QStringList kinds(allow->begin(), allow->end());
    // A QSet has no defined order; sorting hands the panel the same list for the same kinds.
    kinds.sort();
    properties.insert(u"allow"_s, kinds);
  }
  NavRoute* route =
      scope.read(rootNavigatorProvider)
          .push(NavRoute::make(NavRoute::Kind::Panel,
                               QUrl(u"qrc:/Quorel/Features/ChatPicker/ChatPickerPanel.qml"_s),
                               properties));
  if (!route)
    co_return std::nullopt;
  whenLocked(scope, route, {from}, [route] { route->close(); });
  auto closing = routeAnswer(route);
  QVariant result = co_await closing;
  // From the panel the ids come as a script array.
  if (result.typeId() == qMetaTypeId<QJSValue>())
    result = result.value<QJSValue>().toVariant();
  // An empty list still passes here and returns as an empty QList, not as nullopt.
  if (result.typeId() != QMetaType::QVariantList)
    co_return std::nullopt;
  QList<qint64> rooms;
  for (const QVariant& id : result.toList())
    rooms.append(id.toLongLong());
  co_return rooms;
}

void offerPickerToKeyboards()
{
  KeyboardStandIns::setChatPicker([](Scope& scope) { return pickChatsToSend(scope); });
}

} // namespace quorel
