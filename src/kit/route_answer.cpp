/*
 * Turns a route's signals into one awaited value: closing supplies the answer, destruction an
 * invalid one, and a null route gives an invalid one without waiting.
 */
#include "kit/route_answer.h"

#include "base/shared_result.h"

#include <memory>

namespace quorel {

QCoro::Task<QVariant> routeAnswer(QPointer<NavRoute> route)
{
  if (!route)
    co_return QVariant();
  // Both connections share ownership, so a late signal still finds it.
  auto answer = std::make_shared<SharedResult<QVariant>>();
  QObject::connect(route.data(), &NavRoute::closed, route.data(),
                   [answer](const QVariant& result) { answer->setValue(result); });
  QObject::connect(route.data(), &QObject::destroyed, [answer] { answer->setValue(QVariant()); });
  SharedResult<QVariant>::Awaiter waiting{answer};
  co_return co_await waiting;
}

} // namespace quorel
